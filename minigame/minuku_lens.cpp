// The lens: the close-up's pan, glide and pad moves, its jitter, the eye's stretch, the swirl
// behind it and the habit's hit test.
#include <algorithm>
#include <cmath>

#include "display/nitro/fx_math.h"
#include "minigame/mg_frame.h"
#include "minigame/minuku.h"
#include "tables/engine/minigame_tables.h"

namespace kx::minigame {
namespace {

using kx::nitro::NitroFx;
using kx::engine::TP_WK;

constexpr int CENTER_X = 128, CENTER_Y = 80, DEAD_ZONE = 16;
constexpr float LENS_CENTRE_Y = 81;
constexpr std::uint16_t DRAG_X = 0, DRAG_Y = 0, DRAG_W = 255, DRAG_H = 168;

// A charId without a row gets zero limits, which pin bgDrag's pan at 0.
kx::tables::MARKER_TBL Limits(const SUBW_MINUKU_WORK& w) {
  const auto* m = kx::tables::ScrMax(w.charId);
  return m ? *m : kx::tables::MARKER_TBL{0, 0, 0, 0};
}
// std::clamp is undefined when lo exceeds hi, so an inverted pair collapses to lo: limits 10 and 4
// give 10.
std::int16_t Clamp(int v, int lo, int hi) { return static_cast<std::int16_t>(std::clamp(v, lo, std::max(lo, hi))); }
// One axis of the glide: a quarter of what is left, all of it once 4 or less would remain.
int GlideStep(std::int16_t& remain) {
  int s = remain / 4;
  // Without this the tail would stall, since 3 / 4 is 0. From 40 the steps run 10, 7, 5, 4; with 5
  // left, a step of 1 would leave 4, so all 5 go.
  if (std::abs(remain - s) <= 4) s = remain;
  remain = static_cast<std::int16_t>(remain - s);
  return s;
}

}  // namespace

bool DemoMode(const Korvex& k) { return k.SwWk.Top().Rno_3 != 0; }

void ApplyMinukuUpcutOFS(Korvex& k) {
  const SUBW_MINUKU_WORK* w = sw_mnk(k);
  if (!w) return;
  k.Reg.BG2HOFS2 = 0, k.Reg.BG2VOFS2 = 0;
  // The pan is carried by the layer's position, negated because a growing scr_x slides the picture
  // left.
  if (auto* g = k.G2(); g && g->BG[2]) g->BG[2]->SetPos(-w->scr_x - 64.0f, -w->scr_y - 32.0f, true);
}

void eyeMove(Korvex& k) {
  SUBW_MINUKU_WORK* w = sw_mnk(k);
  if (!w) return;
  // eyetime flips between 0 and 1, so the jitter advances on every second call.
  const bool advance = w->eyetime == 0;
  w->eyetime ^= 1;
  if (advance) w->eyeofsx = (w->eyeofsx + 1) & 3, w->eyeofsy = (w->eyeofsy + 1) & 3;
  k.Reg.BG0HOFS2 = static_cast<std::uint16_t>(w->x_ofs + w->eyeofsx);
  k.Reg.BG0VOFS2 = static_cast<std::uint16_t>(w->y_ofs + w->eyeofsy + 4);
  auto& eff = w->cacmn[0];
  // Uses the offsets before they decay below, as the registers did, so effect and lens stay
  // together; the sign is opposite because a larger scroll offset shifts a layer left.
  eff.info.posX = static_cast<std::int16_t>(128 - w->x_ofs), eff.info.posY = static_cast<std::int16_t>(90 - w->y_ofs);
  if (w->x_ofs != 0) w->x_ofs = static_cast<std::int16_t>(w->x_ofs + (w->x_ofs > 0 ? -1 : 1));
  if (w->y_ofs != 0) w->y_ofs = static_cast<std::int16_t>(w->y_ofs + (w->y_ofs > 0 ? -1 : 1));
  if (w->syutyudisp) k.KX_CellAnimSeqMove(eff), k.KX_CellAnimRegistOT(eff);
}

std::int32_t MinukuEyeScale(std::uint16_t win0v2) {
  // The closing moves window 0 on past its closed bottom while a button slides.
  const int b = std::min(win0v2 & 0xff, 80);
  // With 4096 as 1.0, a window bottom of 32 gives 4096, 56 gives 2048, and 80 gives 1 rather than
  // 0, so that 1/v stays finite.
  return std::max((80 - b) * 4096 / 48, 1);
}

void minukuBGExtra(Korvex& k) {
  const std::int32_t v = MinukuEyeScale(k.Reg.WIN0V2);
  auto* g = k.G2();
  if (!g || !g->BGExtra) return;
  // Rows (1, 0) and (0, 1/v) about (128, 81): the picture keeps its width and opens from the
  // line at y 81, so its top moves down by 81 (1 - v) while it is squeezed.
  const float sy = static_cast<float>(v) / 4096.0f;
  g->BGExtra->SetWrapMode(plat::render::WrapMode::Clamp);
  g->BGExtra->SetScale(1.0f, sy);
  g->BGExtra->SetPos(-128, -96 + LENS_CENTRE_Y * (1.0f - sy), true);
}

void touchMoveCheck(Korvex& k) {
  const auto& t = k.TpWk;
  if (k.TP_Check_On(BTN_TP_X, BTN_TP_Y, BTN_TP_W, BTN_TP_H)) return;
  if (t.state != TP_WK::TP_TOUCH && t.state != TP_WK::TP_HOLD) return;
  if (t.y < 1 || t.y > 167) return;
  const int dx = t.x - CENTER_X, dy = t.y - CENTER_Y;
  if (dx * dx + dy * dy <= DEAD_ZONE * DEAD_ZONE) return;
  const int d = Sw_GetTouchDir(k, CENTER_X, CENTER_Y);
  // Eight sectors of 8192 run from up through right, down and left. Sectors 0 and 4 get no
  // sideways key, 2 and 6 no vertical one: 16384 gives o 2, RIGHT alone; 8192 gives o 1, UP and
  // RIGHT.
  const int o = (d + 2048) >> 13;
  std::uint16_t keys = 0;
  if ((d + 2048) & 0x6000) keys |= d < 30720 ? Korvex::PAD_KEY_RIGHT : Korvex::PAD_KEY_LEFT;
  if ((o + 2) & 3) keys |= ((o + 2) & 4) ? Korvex::PAD_KEY_DOWN : Korvex::PAD_KEY_UP;
  if (keys) k.TpTouchButtonCommon(keys);
}

void bgDrag(Korvex& k) {
  SUBW_MINUKU_WORK* w = sw_mnk(k);
  if (!w) return;
  const auto& t = k.TpWk;
  const auto L = Limits(*w);
  // A new touch cancels a running glide; mictrans then tells a drag from a tap when the pen lifts.
  if (t.state == TP_WK::TP_TOUCH) w->mictrans = 0, w->char_x = 0, w->char_y = 0;
  std::int16_t dw = 0, dh = 0;
  if (k.TP_Check_Drag(DRAG_X, DRAG_Y, DRAG_W, DRAG_H, dw, dh)) {
    if (dw != 0 || dh != 0) w->mictrans = 1;
    w->scr_x = Clamp(kx::nitro::TruncToInt32(t.vec_x * 1.5f + w->scr_x), L.posx, L.posx2);
    w->scr_y = Clamp(kx::nitro::TruncToInt32(t.vec_y * 1.5f + w->scr_y), L.posy, L.posy2);
  }
  if (k.TP_Check_Off(DRAG_X, DRAG_Y, DRAG_W, DRAG_H) && w->mictrans == 0) {
    // A tap brings the touched point to the middle: x 168 leaves 40 to go, the first 10 of it
    // added below in this call.
    w->char_x = static_cast<std::int16_t>(t.x - CENTER_X);
    w->char_y = static_cast<std::int16_t>(t.y - CENTER_Y);
  }
  // The remainder shrinks even while the clamp holds the pan, so a glide into the edge still ends.
  if (w->char_x != 0) w->scr_x = Clamp(w->scr_x + GlideStep(w->char_x), L.posx, L.posx2);
  if (w->char_y != 0) w->scr_y = Clamp(w->scr_y + GlideStep(w->char_y), L.posy, L.posy2);
  ApplyMinukuUpcutOFS(k);
}

void bgMove(Korvex& k, std::uint32_t joy) {
  SUBW_MINUKU_WORK* w = sw_mnk(k);
  if (!w) return;
  const auto L = Limits(*w);
  if (joy & Korvex::PAD_KEY_UP) {
    if (L.posy < w->scr_y && w->scr_y > 2) w->scr_y = static_cast<std::int16_t>(w->scr_y - 2);
    // The lean grows even with the pan at its limit; testing before adding 2 keeps it within 7,
    // and eyeMove takes it back by 1 a call.
    if (w->y_ofs <= 5) w->y_ofs = static_cast<std::int16_t>(w->y_ofs + 2);
  } else if (joy & Korvex::PAD_KEY_DOWN) {
    if (w->scr_y < L.posy2) w->scr_y = static_cast<std::int16_t>(w->scr_y + 2);
    if (w->y_ofs >= -5) w->y_ofs = static_cast<std::int16_t>(w->y_ofs - 2);
  }
  if (joy & Korvex::PAD_KEY_RIGHT) {
    if (w->scr_x < L.posx2) w->scr_x = static_cast<std::int16_t>(w->scr_x + 2);
    if (w->x_ofs >= -5) w->x_ofs = static_cast<std::int16_t>(w->x_ofs - 2);
  } else if (joy & Korvex::PAD_KEY_LEFT) {
    if (L.posx < w->scr_x) w->scr_x = static_cast<std::int16_t>(w->scr_x - 2);
    if (w->x_ofs <= 5) w->x_ofs = static_cast<std::int16_t>(w->x_ofs + 2);
  }
  ApplyMinukuUpcutOFS(k);
}

bool kuseHitCheck(const Korvex& k) {
  const SUBW_MINUKU_WORK* w = sw_mnk(k);
  if (!w) return false;
  const auto* row = kx::tables::MinukuPoint(w->ansId);
  if (!row) return false;
  const int x = w->scr_x, y = w->scr_y;
  if (row->type == 1) {
    const int dx = x - row->tbl[0], dy = y - row->tbl[1], r = row->tbl[2];
    return dx * dx + dy * dy <= r * r;
  }
  const auto s = [&](int i) { return static_cast<int>(static_cast<std::int16_t>(row->tbl[static_cast<std::size_t>(i)])); };
  // Borders are left out here, unlike the circle's rim: left 10 and width 30 hit for x 11 to 39.
  return s(0) < x && x < s(0) + s(2) && s(1) < y && y < s(1) + s(3);
}

void rotbg(Korvex& k) {
  const SUBW_MINUKU_WORK* w = sw_mnk(k);
  if (!w) return;
  auto& r = k.Rot_bg.rotbg[1];
  r.offset_H = static_cast<std::int16_t>(NitroFx::FX_MUL(w->scr_x * 4096, BG3_SPDH) / 4096);
  r.offset_V = static_cast<std::int16_t>(NitroFx::FX_MUL(w->scr_y * 4096, BG3_SPDV) / 4096);
  const int angle = r.rotate_now & 0xffff;
  // The matrix maps screen to picture, hence the inverse: scale 8192, twice the size, gives inv
  // 2048, half a picture pixel per screen pixel.
  const std::int32_t s = NitroFx::FX_SinIdx(angle), c = NitroFx::FX_CosIdx(angle), inv = NitroFx::FX_Inv(r.scale);
  kx::nitro::MtxFx22 m;
  m.a = {(inv * c) >> 12, (inv * s) >> 12, (-inv * s) >> 12, (inv * c) >> 12};
  std::array<std::uint32_t, 4> out{};
  NitroFx::G2x_SetBGyAffine_(out, m, r.x_0, r.y_0, r.offset_H, r.offset_V);
  k.Reg.BG3PA2 = static_cast<std::uint16_t>(out[0]), k.Reg.BG3PB2 = static_cast<std::uint16_t>(out[0] >> 16);
  k.Reg.BG3PC2 = static_cast<std::uint16_t>(out[1]), k.Reg.BG3PD2 = static_cast<std::uint16_t>(out[1] >> 16);
  k.Reg.BG3X2 = out[2], k.Reg.BG3Y2 = out[3];
}

}  // namespace kx::minigame
