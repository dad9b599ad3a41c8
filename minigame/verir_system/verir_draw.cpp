/*
 * Draws the windows, button and ball of the current age from layout rows. Each row gives a
 * texture, a size and a base position, to which the caller adds the moving offset. drawWinBase
 * chooses the rows by the status bits, and the small draw helpers turn each row into one polygon
 * call.
 */
#include <cstdlib>

#include "minigame/verir_system/verir_display.h"
#include "tables/engine/forensic_tables.h"
#include "tables/engine/model_tables.h"
#include "tables/generated/engine_forensic_data.h"

namespace kx::minigame {

namespace {

namespace t = kx::tables;
using kx::graphics::KorvexPoly;
constexpr int R = KorvexPoly::ROW;
constexpr std::int32_t ONE = 4096;
constexpr int ALPHA_OPAQUE = 31;
constexpr int BALL_MIRROR_X = 218;
constexpr std::uint32_t SHOWN = 0x40000000, FINAL_PANEL = 0x20000000, NO_BUTTON = 0x10000000;

void Panel(Korvex& k, const VERIR_WIN_PARAM& row, int wx, int wy, int alpha) {
  const PanelArea a = MirroredArea(row);
  k.Poly.DispPolyCommon(row.tp_no, static_cast<float>(wx + row.baseX), static_cast<float>(wy + row.baseY),
                        row.baseZ * 2048, a.w, a.h, 0, 0, 0, ONE, a.u, a.v, a.tw, a.th, alpha, R, R, R, false, -1,
                        false);
}

// The ball stands mirrored across the button while it left the present.
void Ball(Korvex& k, const VERIR_WIN_PARAM& row, const kx::engine::RTN_3D& ball) {
  const int x = ball.flag != 0 ? BALL_MIRROR_X - ball.x : ball.x;
  draw_panel(k, row, x, ball.y);
}

}  // namespace

// A negative size starts at the far edge and runs backwards: u 64 and tw 32 become u 96 and tw
// -32. An unknown tp_no leaves the area at zero.
PanelArea MirroredArea(const VERIR_WIN_PARAM& row) {
  PanelArea a{std::abs(row.w), std::abs(row.h), 0, 0, 0, 0};
  if (const t::TOUCH_PANEL_POLY_INFO* p = t::TpPolyInfo(row.tp_no)) a.u = p->u, a.v = p->v, a.tw = p->w, a.th = p->h;
  if (row.w < 0) a.u += a.tw, a.tw = -a.tw;
  if (row.h < 0) a.v += a.th, a.th = -a.th;
  return a;
}

void draw_panel(Korvex& k, const VERIR_WIN_PARAM& row, int wx, int wy) { Panel(k, row, wx, wy, ALPHA_OPAQUE); }

void draw_panel_alpha(Korvex& k, const VERIR_WIN_PARAM& row, int wx, int wy, int alpha) {
  Panel(k, row, wx, wy, alpha == 0 ? ALPHA_OPAQUE : alpha);
}

void draw_panel_as_obj(Korvex& k, const VERIR_WIN_PARAM& row, int wx, int wy) {
  k.Poly.disp_panel_poly_as_obj(static_cast<float>(wx + row.baseX), static_cast<float>(wy + row.baseY), row.tp_no,
                                std::abs(row.w), std::abs(row.h), 0, 0, 0, ONE, 0, 0, 1);
}

void draw_hand_sub(Korvex& k, const VERIR_WIN_PARAM& row, int x, int y, int z, int alpha, int angle,
                   std::int32_t scale) {
  // Unlike the other panels, the row's width and height keep their signs here, and an alpha of 0
  // is passed on unchanged.
  k.Poly.draw_flat_panel(static_cast<float>(x + row.baseX), static_cast<float>(y + row.baseY), row.w, row.h,
                         z * -2048, row.tp_no, R, R, R, R, angle, scale, 0, alpha, 0);
}

void drawWinBase(Korvex& k, const VERIR_SYSTEM_WK& w, const ROUTINE& prtn) {
  const std::size_t age = w.age != 0 ? 1 : 0;
  const auto& L = t::win_param_tbl[age];
  const auto& btn = prtn.rtn3d[1];
  const auto& ball = prtn.rtn3d[4];
  if (w.status & SHOWN) {
    draw_panel(k, L[0], w.win[age].posX, w.win[age].posY);
    if (w.status & NO_BUTTON) return;
    draw_panel(k, L[5], btn.x, btn.y);
    // Exactly one of three goes over the button: row 6 while bit 1 is clear, row 7 when it is set
    // without bit 4, and the ball when both are set.
    if ((w.status & 1u) == 0) draw_panel(k, L[6], btn.x, btn.y);
    else if ((w.status & 4u) == 0) draw_panel(k, L[7], btn.x, btn.y);
    else Ball(k, L[8], ball);
  } else if (w.status & FINAL_PANEL) {
    draw_panel_as_obj(k, t::win_param_dai3[0], w.win[0].posX, w.win[0].posY);
  } else if (w.status & 4u) {
    // With neither window shown the ball is drawn alone, and its row follows ball.flag rather than
    // the current age.
    Ball(k, t::win_param_tbl[ball.flag != 0 ? 1 : 0][8], ball);
  }
}

void drawStartDemoWin(Korvex& k, const ROUTINE& prtn) {
  const auto& r = prtn.rtn3d[0];
  draw_hand_sub(k, t::win_param_demo[0], r.x, r.y, 4, r.flag, 0, r.scale);
}

}  // namespace kx::minigame
