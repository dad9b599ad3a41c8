/*
 * Moves and draws the frame that marks the highlighted answer. A caller starts a zoom with
 * Set_select_cursor, and calc_select_cursor then carries the rectangle one frame at a time from
 * the whole 256 x 192 screen to the target. select_cursor_proc runs the step named by Rno_0 and
 * draws straight afterwards, so the picture shows the position just computed. All state lives in
 * the caller's SW_CURSOR, and the appear step waits until something other than these steps sets
 * Rno_1 to 1.
 */
#include "subwindow/sw_select_cursor.h"

#include <array>
#include <string_view>

#include "engine/korvex.h"
#include "subwindow/sw_stack.h"
#include "tables/generated/engine_models_data.h"
#include "tables/generated/texture3d_paths_data.h"

namespace kx::subwindow {

using kx::engine::SW_CURSOR;

namespace {

constexpr std::uint8_t kCursorKey = 253;  // its steps' key among the logged bad steps
constexpr std::int32_t kCursorDepth = 0x7000;
constexpr int kCorner = 16;
constexpr std::string_view kCornerTexture = "sai_1f";

// Set_select_cursor does not clear the timer. A new zoom needs it back at 0, or calc_select_cursor
// would land on the target in its first frame.
void Init(SW_CURSOR& c) {
  c.disp_off = 1;
  c.Rno_1 = c.Rno_2 = 0;
  c.timer = 0;
  c.flag = 0;
  c.now_x = 0, c.now_y = 0, c.now_w = 256, c.now_h = 192;
  c.Rno_0 = SELECT_CURSOR_APPEAR;
}

void Appear(SW_CURSOR& c) {
  if (c.Rno_1 != 1) return;
  c.disp_off = 0;
  if (!calc_select_cursor(c)) return;
  c.Rno_0 = SELECT_CURSOR_MAIN;
  c.Rno_1 = 0;
}

void Main(SW_CURSOR&) {}

void Exit(SW_CURSOR& c) { c.disp_off = 1; }

constexpr std::array<void (*)(SW_CURSOR&), 4> kSteps = {Init, Appear, Main, Exit};

std::int16_t S16(int v) { return static_cast<std::int16_t>(v); }

}  // namespace

void Set_select_cursor(SW_CURSOR& c, int x, int y, int w, int h, bool jump) {
  // A jump leaves the target and the steps alone, so it must not be used to start a zoom.
  if (jump) {
    c.now_x = S16(x), c.now_y = S16(y), c.now_w = S16(w), c.now_h = S16(h);
    return;
  }
  c.x = S16(x), c.y = S16(y), c.w = S16(w), c.h = S16(h);
  c.now_x = 0, c.now_y = 0, c.now_w = 256, c.now_h = 192;
  // C++ division truncates towards zero, as the steps need.
  c.add_x0 = S16(x / SEL_CUR_FRAME);
  c.add_y0 = S16(y / SEL_CUR_FRAME);
  // These are the steps of the right and bottom edges, not of the size. With x = 16 and w = 224
  // the left edge moves +4 and the right edge -4 a frame, so the width loses 8 a frame: 256 - 32 =
  // 224.
  c.add_x1 = S16((x + w - 256) / SEL_CUR_FRAME);
  c.add_y1 = S16((y + h - 192) / SEL_CUR_FRAME);
}

bool calc_select_cursor(SW_CURSOR& c) {
  c.now_x = S16(c.now_x + c.add_x0);
  c.now_y = S16(c.now_y + c.add_y0);
  c.now_w = S16(c.now_w + c.add_x1 - c.add_x0);
  c.now_h = S16(c.now_h + c.add_y1 - c.add_y0);
  ++c.timer;
  if (c.timer < SEL_CUR_FRAME) return false;
  // The truncated steps fall short by up to three units: the last frame lands on the target.
  c.now_x = c.x, c.now_y = c.y, c.now_w = c.w, c.now_h = c.h;
  return true;
}

void LoadCursorCorners(Korvex& k) {
  if (k.Tex.KX_FindTextureByName(kCornerTexture) == nullptr)
    k.Tex.KX_LoadTexture(kx::tables::CKEY3D_TEX_SAI_1F, kCornerTexture, kx::graphics::KorvexTexture::GROUP_RESIDENT);
}

void disp_cursor_corners(Korvex& k, int left, int top, int right, int bottom) {
  using namespace kx::tables;
  // Each piece is placed by its top left corner, so the right and bottom ones start 16 units
  // before the edge.
  const int r = right - kCorner, b = bottom - kCorner;
  const std::array<std::array<int, 3>, 4> corners = {{{static_cast<int>(TP_CUR_U_L), left, top},
                                                      {static_cast<int>(TP_CUR_U_R), r, top},
                                                      {static_cast<int>(TP_CUR_D_L), left, b},
                                                      {static_cast<int>(TP_CUR_D_R), r, b}}};
  for (const auto& [tp, x, y] : corners)
    k.Poly.disp_touch_panel_poly5(static_cast<float>(x), static_cast<float>(y), kCorner, kCorner, kCursorDepth, tp,
                                  kx::graphics::KorvexPoly::ROW, kx::graphics::KorvexPoly::ROW,
                                  kx::graphics::KorvexPoly::ROW, kx::graphics::KorvexPoly::ROW, 0, 4096, 0, 31, 0);
}

void disp_select_cursor(Korvex& k, const SW_CURSOR& c) {
  if (c.disp_off != 0) return;
  // The corners sit 5 units inside the rectangle's sides.
  disp_cursor_corners(k, c.now_x + 5, c.now_y, c.now_x + c.now_w - 5, c.now_y + c.now_h);
}

void select_cursor_proc(Korvex& k, SW_CURSOR& c) {
  RunStep(k, kSteps, kCursorKey, c.Rno_0, c);
  disp_select_cursor(k, c);
}

std::uint8_t SelectCursorStep(std::uint8_t sel, bool up, int count) {
  if (count <= 0) return sel;
  // A row past the end also wraps to the last one: with three rows, up from 0 or from 7 gives 2.
  if (up) return static_cast<std::uint8_t>(sel == 0 || sel >= count ? count - 1 : sel - 1);
  return static_cast<std::uint8_t>(sel + 1 >= count ? 0 : sel + 1);
}

}  // namespace kx::subwindow
