#pragma once
// The engine-side state of one screen's large background picture (BG3): element 0 of the
// engine's pair is the story screen, element 1 the touch screen. Fields the display does not
// read stay for the save format.
#include <array>
#include <cstdint>
#include <string_view>

namespace kx::nitro {

struct BG_WK {
  static constexpr std::int8_t BG_FLAG_SP_RYUCHIJO = 1, BG_FLAG_SP_SCROLL = 2, BG_FLAG_UP_CUT = 4,
                               BG_FLAG_SP_DARK = 8;

  std::uint8_t Bg_trans_flag = 0;  // 1 BG0, 4 BG2, 8 BG3
  std::uint8_t win_type = 0;       // 0 story screen, 1 touch screen
  std::uint16_t* pBg2_scr = nullptr;  // not saved
  std::uint16_t* pBg3_scr = nullptr;  // not saved
  std::uint16_t Bg256_no = 0;
  std::uint16_t Bg256_load_no = 0;
  std::uint16_t Bg256_no_old = 0;
  std::uint8_t Bg256_subwin_flag = 0;
  std::uint8_t color_depth = 0;
  std::uint16_t width = 0, height = 0;
  std::uint32_t attr = 0;
  std::int8_t Bg256_rno_0 = 0;  // 0 idle, 1 set requested, 7 expanded, 11 black requested
  std::int8_t Bg256_SP_Flag = 0;
  std::uint8_t Bg256_scroll_flag = 0;
  std::int8_t Bg256_stop_line = 0;
  std::int16_t Bg256_scroll_x = 0, Bg256_scroll_y = 0;
  std::int16_t Bg256_pos_x = 0, Bg256_pos_y = 0;
  std::uint16_t Bg256_add = 0;
  std::int16_t Bg256_dir = 0;
  std::int8_t Bg256_scroll_speed_x = 0, Bg256_scroll_speed_y = 0;
  std::int8_t Bg256_next_line = 0;
  std::int8_t Bg256_buff_pos = 0;
  std::uint32_t Bg256_buff_addr = 0;
  std::array<std::uint32_t, 7> Bg256_offset{};
  std::array<std::uint8_t, 4> u_work{};  // u_work[0]: the deferred set's palette escape

  // The screen-buffer references are the engine's and stay out of the files.
  static constexpr std::string_view kSerialName = "BG_WK";
  template <class V>
  void Visit(V& v) {
    v("Bg_trans_flag", Bg_trans_flag);
    v("win_type", win_type);
    v("Bg256_no", Bg256_no);
    v("Bg256_load_no", Bg256_load_no);
    v("Bg256_no_old", Bg256_no_old);
    v("Bg256_subwin_flag", Bg256_subwin_flag);
    v("color_depth", color_depth);
    v("width", width);
    v("height", height);
    v("attr", attr);
    v("Bg256_rno_0", Bg256_rno_0);
    v("Bg256_SP_Flag", Bg256_SP_Flag);
    v("Bg256_scroll_flag", Bg256_scroll_flag);
    v("Bg256_stop_line", Bg256_stop_line);
    v("Bg256_scroll_x", Bg256_scroll_x);
    v("Bg256_scroll_y", Bg256_scroll_y);
    v("Bg256_pos_x", Bg256_pos_x);
    v("Bg256_pos_y", Bg256_pos_y);
    v("Bg256_add", Bg256_add);
    v("Bg256_dir", Bg256_dir);
    v("Bg256_scroll_speed_x", Bg256_scroll_speed_x);
    v("Bg256_scroll_speed_y", Bg256_scroll_speed_y);
    v("Bg256_next_line", Bg256_next_line);
    v("Bg256_buff_pos", Bg256_buff_pos);
    v("Bg256_buff_addr", Bg256_buff_addr);
    v("Bg256_offset", Bg256_offset);
    v("u_work", u_work);
  }

  void Clear() { *this = BG_WK{}; }
  void CopyTo(BG_WK& dst) const { dst = *this; }
  BG_WK Clone() const { return *this; }
};

}  // namespace kx::nitro
