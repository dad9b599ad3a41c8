#pragma once
// The fifty touch buttons of the lower screen: sprite, resting place (1024 x 768 units), touch
// rectangle (256 x 192 units), slide, the touch handler's name and the key that also shows
// the button pressed. Rows are indexed by button number.
#include <array>
#include <cstdint>
#include <string_view>

#include "display/nitro/geometry_records.h"

namespace kx::subwindow {

using RECT = kx::nitro::RECT;

inline constexpr std::uint8_t OBJ_MOVE_U = 0, OBJ_MOVE_D = 1, OBJ_MOVE_L = 2, OBJ_MOVE_R = 3, OBJ_MOVE_NONE = 4;
inline constexpr std::uint8_t TP_CHECK_CLICK = 0, TP_CHECK_ON = 1;

struct SW_OBJ_INFO {
  std::uint32_t sp_id = 0;
  std::uint8_t plt = 0;
  std::int16_t x = 0, y = 0;
  RECT rect{};
  std::uint8_t dir = OBJ_MOVE_NONE;
  std::int8_t speed = 0;
  std::uint8_t time = 0;
  std::string_view proc;  // empty: display only
  std::uint8_t proc_trg = TP_CHECK_CLICK;
  std::uint16_t reaction_btn = 0;
};

inline constexpr int SW_OBJ_NUM = 50;

// Button numbers with a behaviour of their own.
enum SW_OBJ : std::uint8_t {
  SW_OBJ_BTN02 = 0, SW_OBJ_BTN03, SW_OBJ_BTN04, SW_OBJ_BTN04_2, SW_OBJ_BTN05, SW_OBJ_BTN06, SW_OBJ_BTN07,
  SW_OBJ_BTN08, SW_OBJ_BTN0A, SW_OBJ_BTN0C, SW_OBJ_BTN0D, SW_OBJ_BTN0E, SW_OBJ_BTN0E_2, SW_OBJ_BTN0F,
  SW_OBJ_BTN10, SW_OBJ_BTN13, SW_OBJ_BTN14, SW_OBJ_BTN15, SW_OBJ_BTN18, SW_OBJ_BTN28, SW_OBJ_BTN29,
  SW_OBJ_BTN2A, SW_OBJ_BTN2B, SW_OBJ_BTN2C, SW_OBJ_BTN2D, SW_OBJ_S2D002, SW_OBJ_S2D003, SW_OBJ_S2D011,
  SW_OBJ_S2D01F, SW_OBJ_S2D00C, SW_OBJ_S2D020, SW_OBJ_S2D004_0, SW_OBJ_S2D004_1, SW_OBJ_S2D004_2,
  SW_OBJ_S2D00D, SW_OBJ_S2D013_0, SW_OBJ_S2D013_1, SW_OBJ_S2D014, SW_OBJ_S2D015, SW_OBJ_S2D016,
  SW_OBJ_S2D017, SW_OBJ_S2D017_1, SW_OBJ_S2D018, SW_OBJ_S2D019, SW_OBJ_S2D01A, SW_OBJ_S2D01A_1,
  SW_OBJ_S2D01B_0, SW_OBJ_S2D01B_1, SW_OBJ_S2D0AA, SW_OBJ_BTN31
};
static_assert(SW_OBJ_BTN31 == SW_OBJ_NUM - 1);

extern const std::array<SW_OBJ_INFO, SW_OBJ_NUM> sw_obj_info_tbl;

}  // namespace kx::subwindow
