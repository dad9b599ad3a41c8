/*
 * Holds the constant table that describes each lower-screen button: its sprite, placement, touch
 * rectangle, move direction, touch handler and key bit. The row's index is the button's number, so
 * inserting or removing a row renumbers all that follow. Several rows are equal, such as 2, 3, 11
 * and 12, and must stay separate because each answers to its own number. Too many rows would not
 * compile, but missing ones would be filled with zeros without an error.
 */
#include "subwindow/sw_obj_info.h"

#include "tables/generated/engine_display_data.h"

namespace kx::subwindow {

namespace {
using namespace kx::tables;
// Each key is a single bit, used in a row's last column. It goes with the handler of the same row:
// kA with A, kX with X, kR with R, kL with L and kBack with B. Rows without a handler have 0, and
// so does the kStart row, so change handler and key together.
constexpr std::uint16_t A = 0x1, B = 0x2, R = 0x100, L = 0x200, X = 0x400;
// LT and RT are spelled with two letters because L and R already name key bits above; mixing them
// up would still compile, as all are plain integers. The side buttons point inward: row 7 at x 0
// uses RT, and row 8, which ends at 240 + 15 = 255, uses LT. The one row with NONE also has 0 in
// the two columns after it.
constexpr std::uint8_t U = OBJ_MOVE_U, D = OBJ_MOVE_D, LT = OBJ_MOVE_L, RT = OBJ_MOVE_R, NONE = OBJ_MOVE_NONE;
// Handlers are bound by name, so a misspelt string still compiles and must be checked against the
// registered names. The views point at string literals, which live for the whole run, so the table
// can keep them without copying. Rows that have no handler use an empty view.
constexpr std::string_view kA = "TpTouchButtonA", kX = "TpTouchButtonX", kR = "TpTouchButtonR",
                           kL = "TpTouchButtonL", kBack = "TpTouchBackButton", kStart = "TpTouchButtonInterruption";
}  // namespace

// Rows by button number; every rectangle is in touch units and checked as a click.
const std::array<SW_OBJ_INFO, SW_OBJ_NUM> sw_obj_info_tbl = {{
    {SPRITE_BTN02, 2, 176, 160, {176, 172, 80, 20}, U, 4, 6, kA, TP_CHECK_CLICK, A},
    {SPRITE_BTN14, 2, 8, 672, {0, 162, 36, 32}, U, 16, 8, kBack, TP_CHECK_CLICK, B},
    {SPRITE_BTN0E, 2, 404, 0, {101, 0, 54, 20}, D, 16, 8, kX, TP_CHECK_CLICK, X},
    {SPRITE_BTN0E, 2, 404, 0, {101, 0, 54, 20}, D, 16, 8, kX, TP_CHECK_CLICK, X},
    {SPRITE_BTN05, 2, 912, 8, {218, 0, 37, 28}, D, 16, 8, kR, TP_CHECK_CLICK, R},
    {SPRITE_BTN05, 2, 912, 8, {218, 0, 37, 28}, D, 16, 6, kR, TP_CHECK_CLICK, R},
    {SPRITE_BTN07, 2, 864, 8, {210, 0, 45, 28}, D, 16, 8, kR, TP_CHECK_CLICK, R},
    {SPRITE_BTN08, 2, 0, 312, {0, 78, 18, 36}, RT, 16, 5, kL, TP_CHECK_CLICK, L},
    {SPRITE_BTN0A, 2, 960, 312, {240, 78, 15, 36}, LT, 16, 5, kL, TP_CHECK_CLICK, L},
    {SPRITE_BTN0C, 2, 696, 488, {166, 117, 52, 21}, NONE, 0, 0, kA, TP_CHECK_CLICK, A},
    {SPRITE_BTN0D, 2, 404, 0, {101, 0, 54, 26}, D, 16, 5, kA, TP_CHECK_CLICK, A},
    {SPRITE_BTN0E, 2, 404, 0, {101, 0, 54, 20}, D, 16, 8, kX, TP_CHECK_CLICK, X},
    {SPRITE_BTN0E, 2, 404, 0, {101, 0, 54, 20}, D, 16, 8, kX, TP_CHECK_CLICK, X},
    {SPRITE_BTN0F, 2, 856, 312, {214, 78, 34, 34}, D, 16, 8, kR, TP_CHECK_CLICK, R},
    {SPRITE_BTN10, 2, 32, 312, {8, 78, 34, 34}, D, 16, 8, kL, TP_CHECK_CLICK, L},
    {SPRITE_BTN13, 2, 864, 8, {210, 0, 45, 28}, D, 16, 8, kR, TP_CHECK_CLICK, R},
    {SPRITE_BTN14, 2, 8, 672, {0, 162, 36, 32}, U, 16, 8, kBack, TP_CHECK_CLICK, B},
    {SPRITE_BTN15, 2, 404, 0, {101, 0, 54, 20}, D, 16, 8, kX, TP_CHECK_CLICK, X},
    {SPRITE_BTN18, 2, 176, 160, {176, 160, 80, 30}, U, 4, 8, kA, TP_CHECK_CLICK, A},
    {SPRITE_BTN28, 2, 404, 0, {101, 0, 54, 20}, D, 16, 8, kX, TP_CHECK_CLICK, X},
    {SPRITE_BTN29, 2, 404, 0, {101, 0, 54, 20}, D, 16, 8, kA, TP_CHECK_CLICK, A},
    {SPRITE_BTN14, 2, 8, 672, {0, 162, 36, 32}, U, 16, 8, kBack, TP_CHECK_CLICK, B},
    {SPRITE_BTN14, 2, 8, 672, {0, 162, 36, 32}, U, 16, 8, kBack, TP_CHECK_CLICK, B},
    {SPRITE_BTN2C, 2, 896, 336, {224, 84, 30, 24}, D, 16, 8, kR, TP_CHECK_CLICK, R},
    {SPRITE_BTN2D, 2, 8, 336, {2, 84, 30, 24}, D, 16, 8, kL, TP_CHECK_CLICK, L},
    {SPRITE_S2D002, 6, 40, 112, {10, 28, 64, 14}, U, 16, 4, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D003, 6, 40, 112, {10, 28, 64, 14}, U, 16, 4, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D011, 6, 40, 112, {10, 28, 64, 14}, U, 16, 0, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D01F, 6, 32, 0, {32, 0, 32, 32}, D, 4, 8, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D00C, 6, 32, 0, {32, 0, 32, 32}, D, 4, 8, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D020, 6, 32, 0, {32, 0, 32, 32}, D, 4, 8, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D004, 6, 80, 16, {80, 16, 32, 16}, D, 4, 8, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D004, 6, 144, 16, {144, 16, 32, 16}, D, 4, 8, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D004, 6, 208, 16, {208, 16, 32, 16}, D, 4, 8, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D00D, 6, 64, 0, {64, 0, 16, 32}, D, 4, 8, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D013, 8, 80, 0, {80, 0, 32, 16}, D, 4, 0, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D013, 9, 168, 0, {168, 0, 32, 16}, D, 4, 0, {}, TP_CHECK_CLICK, 0},
    {SPRITE_BTN14, 2, 8, 672, {0, 162, 36, 32}, U, 16, 8, kBack, TP_CHECK_CLICK, B},
    {SPRITE_S2D015, 8, 176, 160, {176, 160, 80, 32}, U, 4, 8, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D016, 9, 0, 0, {0, 0, 80, 32}, D, 4, 0, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D017, 10, 88, 0, {88, 0, 80, 32}, D, 4, 0, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D017, 10, 88, 0, {88, 0, 80, 32}, D, 4, 8, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D018, 10, 88, 0, {88, 0, 80, 32}, D, 4, 0, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D019, 9, 0, 0, {0, 0, 80, 32}, D, 4, 0, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D01A, 10, 88, 0, {88, 0, 80, 32}, D, 4, 0, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D01A, 10, 88, 0, {88, 0, 80, 32}, D, 4, 8, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D01B, 9, 80, 0, {80, 0, 32, 16}, D, 4, 0, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D01B, 10, 168, 0, {168, 0, 32, 16}, D, 4, 0, {}, TP_CHECK_CLICK, 0},
    {SPRITE_S2D0AA, 6, 40, 112, {10, 28, 64, 14}, U, 16, 0, {}, TP_CHECK_CLICK, 0},
    {SPRITE_BTN31, 0, 8, 8, {0, 0, 38, 28}, D, 16, 8, kStart, TP_CHECK_CLICK, 0},
}};

}  // namespace kx::subwindow
