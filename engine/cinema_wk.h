#pragma once
// The cinema film's work; the cinema player fills it in and a reset zeroes it whole.
#include <cstdint>
#include <string_view>

namespace kx::engine {

struct CINEMA_WK {
  static constexpr std::uint16_t CINEMA_ST_JMP_MASK = 15;  // the state; the other bits are flags

  std::uint16_t set_type = 0;  // 0 story screen BG2, 1 touch screen BG3
  std::uint16_t film_no = 0;
  std::uint8_t bg_no = 0;
  std::uint8_t sw = 0;  // 2 once the film reached its end
  std::uint8_t step0 = 0;
  std::uint8_t step1 = 0;
  std::uint8_t plt = 0;
  std::uint8_t win_type = 0;
  std::int16_t frame_add = 0;
  std::int16_t frame_top = 0;
  std::int16_t frame_end = 0;  // 0 or less: until the end of the file
  float frame_now = 0;
  std::int16_t frame_set = 0;  // a frame named by the script, read by the restore
  std::uint16_t status = 0;
  std::uint32_t freame_cnt = 0;

  static constexpr std::string_view kSerialName = "CINEMA_WK";
  template <class V>
  void Visit(V& v) {
    v("set_type", set_type);
    v("film_no", film_no);
    v("bg_no", bg_no);
    v("sw", sw);
    v("step0", step0);
    v("step1", step1);
    v("plt", plt);
    v("win_type", win_type);
    v("frame_add", frame_add);
    v("frame_top", frame_top);
    v("frame_end", frame_end);
    v("frame_now", frame_now);
    v("frame_set", frame_set);
    v("status", status);
    v("freame_cnt", freame_cnt);
  }

  void Clear() { *this = CINEMA_WK{}; }
  void CopyTo(CINEMA_WK& dest) const { dest = *this; }
};

}  // namespace kx::engine
