#pragma once
// The secret lock's display record, saved with the global work.
#include <cstdint>
#include <string_view>

namespace kx::nitro {

struct SLOCK_CTRL {
  std::uint8_t status = 0;  // display step, SLOCK_STAT_
  std::uint8_t be = 0;      // SLOCK_BE_
  std::uint8_t rno0 = 0, rno1 = 0;
  std::uint16_t cnt = 0, timer = 0;
  std::uint16_t bg_no = 0;  // story picture set again at the exit
  std::uint8_t bgm_no = 0;

  static constexpr std::string_view kSerialName = "Korvex::SLOCK_CTRL";
  template <class V>
  void Visit(V& v) {
    v("status", status);
    v("be", be);
    v("rno0", rno0);
    v("rno1", rno1);
    v("cnt", cnt);
    v("timer", timer);
    v("bg_no", bg_no);
    v("bgm_no", bgm_no);
  }

  void Clear() { *this = SLOCK_CTRL{}; }
};

}  // namespace kx::nitro
