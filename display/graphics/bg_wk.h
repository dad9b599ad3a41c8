#pragma once
// The engine-side state of one screen's large background picture (BG3): element 0 of the
// engine's pair is the story screen, element 1 the touch screen. Fields the display does not
// read stay for the save format.
#include <array>
#include <cstdint>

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

  void Clear() { *this = BG_WK{}; }
  void CopyTo(BG_WK& dst) const { dst = *this; }
  BG_WK Clone() const { return *this; }
};

}  // namespace kx::nitro
