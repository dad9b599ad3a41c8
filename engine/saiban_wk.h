#pragma once
// The trial routine's work; the trial routine and the court opcode fill it in.
#include <cstdint>
#include <string_view>

namespace kx::engine {

struct SAIBAN_WK {
  std::uint8_t move_status_flag = 0;
  std::uint8_t wait_timer = 0;  // frames left of a press or present cut-in
  std::uint8_t pos_y_yusaburu = 0;
  std::uint8_t pos_y_tukitukeru = 0;
  std::uint16_t pos_x_rest = 0;
  std::uint8_t add = 0;  // step of the testimony banner's exit slide
  std::uint8_t dm00 = 0;

  static constexpr std::string_view kSerialName = "SAIBAN_WK";
  template <class V>
  void Visit(V& v) {
    v("move_status_flag", move_status_flag);
    v("wait_timer", wait_timer);
    v("pos_y_yusaburu", pos_y_yusaburu);
    v("pos_y_tukitukeru", pos_y_tukitukeru);
    v("pos_x_rest", pos_x_rest);
    v("add", add);
    v("dm00", dm00);
  }

  void Clear() { *this = SAIBAN_WK{}; }
  void CopyTo(SAIBAN_WK& dest) const { dest = *this; }
};

}  // namespace kx::engine
