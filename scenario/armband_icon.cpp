// The armband icon: two touch-panel polygons that slide down from the touch screen's top edge
// while the icon is available and back up when not; grey while the perceive mode is disabled.
#include "scenario/armband_icon.h"

#include <algorithm>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/render/shader.h"
#include "tables/generated/cell_objects_data.h"

namespace kx::scenario {

using kx::nitro::OBJ_WORK;

namespace {

constexpr std::uint16_t TEX_ICON = 311, TEX_BASE = 306;
constexpr const char* kIconName = "udewaicon";
constexpr const char* kBaseName = "udewabase";
constexpr int TP_UDEWAICON = 164, TP_UDEWAICON_BASE = 224;
// The slide runs from 0 (away) to 20 (fully out), so it takes five calls of Set09 each way.
constexpr std::uint32_t SLIDE_OUT = 20, SLIDE_STEP = 4;
using kx::engine::SW_SAVE;
constexpr std::uint8_t RNO1_INTRO = 1;
constexpr std::uint8_t BAR_REQ_INTRO = 88;
// Matches neither state, 0 or 1, so the next updateUdewaColor cannot return early.
constexpr std::uint32_t PLTT_FORCE = 255;
constexpr int ICON_X = 101;
// The ten frames lie in two rows of five, 960 x 256 texels in all, and are drawn at a quarter of
// their size.
constexpr int ICON_FRAMES = 10, ICON_COLS = 5, ICON_W = 192, ICON_H = 128;
constexpr int BASE_W = 216, BASE_H = 80, BASE_PRESSED_U = 216;
constexpr std::int32_t DEPTH_ICON = 7 * 4096, DEPTH_BASE = 4 * 4096, SCALE_ONE = 4096;
constexpr int ALPHA_FULL = 31;
constexpr std::uint16_t MONO_LEVEL = 31;

bool Enabled(const Korvex& k) { return (k.Gwk.Status_flag[0] & Korvex::STSF_MINUKU_ENABLE) != 0; }

void Monochrome(kx::graphics::PolyRenderer& r, std::uint16_t level, std::uint16_t) {
  r.SetShader(plat::render::FindShader("Custom/Monoclome"));
  r.SetBlend(static_cast<float>(level) / 31.0f);
}

// The window on top asks for the icon: the cross-examination and save windows in steps 2 to 4.
bool WindowWantsIcon(const Korvex& k) {
  const auto& r = k.SwWk.Top();
  return (r.Rno_0 == kx::engine::SW_QUEST || r.Rno_0 == SW_SAVE) && r.Rno_1 >= 2 && r.Rno_1 <= 4;
}

}  // namespace

void UdewaIconLoad(Korvex& k) {
  // Looked up by name first, so calling this again does not load a texture twice.
  if (!k.Tex.KX_FindTextureByName(kIconName)) k.Tex.KX_LoadTexture(TEX_ICON, kIconName, 0);
  if (!k.Tex.KX_FindTextureByName(kBaseName)) k.Tex.KX_LoadTexture(TEX_BASE, kBaseName, 0);
}

void updateUdewaColor(Korvex& k, OBJ_WORK& w) {
  const std::uint32_t s = Enabled(k) ? 1 : 0;
  // The last applied state is kept in the work, so the textures are rewritten only when the mode
  // changes.
  if (s == w.free32().udewa_pltt_stat()) return;
  w.free32().set_udewa_pltt_stat(s);
  for (const char* name : {kIconName, kBaseName}) {
    if (s == 1)
      k.Tex.KX_TexPlttOverWrite(name, nullptr, 0, 0);
    else
      k.Tex.KX_TexPlttOverWrite(name, Monochrome, MONO_LEVEL, 0);
  }
  w.pTgt = nullptr;
}

// Answers 1 when the icon is taken, by the X button or by a touch, and only while it is fully out
// and not in its intro. Any other button in Joy.on refuses the click.
int UdewaIconClickCheck(Korvex& k) {
  if ((k.Joy.on & ~Korvex::PAD_BUTTON_X) != 0) return 0;
  if (!Enabled(k)) return 0;
  OBJ_WORK* w = k.KX_FindObjWork(kx::tables::OBJID_MINUWAKU);
  if (!w || w->rno1 == RNO1_INTRO || w->free32().udewa_y() != SLIDE_OUT) return 0;
  const bool x = k.SingleKeyCheck(Korvex::PAD_BUTTON_X);
  // The touch area is 54 x 20, the size at which the base is drawn.
  if (!x && !k.TP_Check_Click(ICON_X, 0, BASE_W / 4, BASE_H / 4)) return 0;
  // Set09 reads this flag on its next call and starts the pressed look and the slide back.
  w->free32().set_udewa_click(1);
  return 1;
}

void Set09(Korvex& k, OBJ_WORK& w) {
  auto f = w.free32();
  if (w.rno0 == 0 || (w.be_flag & OBJ_WORK::BE_RELOADED)) {
    // A restore does not hold the textures or the colours applied to them.
    w.be_flag &= ~OBJ_WORK::BE_RELOADED;
    UdewaIconLoad(k);
    // The stored state may already be 0, which would leave reloaded textures without their grey.
    if (!Enabled(k)) f.set_udewa_pltt_stat(PLTT_FORCE);
  }
  if (w.rno0 == 0) {
    k.KX_CellAnimSetObjMode(w.pCellAnim, 2);
    f.set_udewa_y(0);
    w.cnt0 = 0;
    w.rno0 = 1;
    // A work that starts with rno1 set plays the intro: the icon counts as wanted whatever window
    // is on top, and clicks are refused.
    if (w.rno1 != 0) {
      k.SwWk.bar_req = BAR_REQ_INTRO;
      w.rno1 = RNO1_INTRO;
    }
  }
  const bool touched = f.udewa_click() != 0;
  const bool wanted = w.rno1 != 0 || touched || WindowWantsIcon(k);
  // Retreat is the default. A touched icon is still wanted, for its colour and registers, but
  // keeps this negative step.
  int step = -static_cast<int>(SLIDE_STEP);
  w.be_flag &= ~OBJ_WORK::BE_TRANS;  // only the polygons are drawn
  if (wanted) {
    updateUdewaColor(k, w);
    k.Reg.WININ2 = 0x3F3F;
    k.Reg.WINOUT2 = 0x213F;
    k.Reg.DISPCNT2 |= 0x8000;  // object window on
    k.Reg.BLDCNT2 |= 0x20;
    if (!touched) step = SLIDE_STEP;
  }
  // Worked out as signed, since 0 - 4 would wrap in the unsigned field; the clamp then holds it at
  // 0, and 20 + 4 at 20.
  const int y = std::clamp(static_cast<int>(f.udewa_y()) + step, 0, static_cast<int>(SLIDE_OUT));
  f.set_udewa_y(static_cast<std::uint32_t>(y));

  int u = 0, v = 0, baseU = 0;
  // While disabled, the first frame and the unpressed base are shown and the animation stands
  // still.
  if (Enabled(k)) {
    // Moves on one frame every eighth timer tick, or on every call once touched. Frame 7 is column
    // 2 of row 1, so u is 384 and v is 128.
    if (touched || (k.Gwk.System_timer & 7) == 0) w.cnt0 = static_cast<std::uint8_t>((w.cnt0 + 1) % ICON_FRAMES);
    if (touched) baseU = BASE_PRESSED_U;
    u = (w.cnt0 % ICON_COLS) * ICON_W;
    v = (w.cnt0 / ICON_COLS) * ICON_H;
  }
  using P = kx::graphics::KorvexPoly;
  const float top = static_cast<float>(y - static_cast<int>(SLIDE_OUT));
  // Once touched, the icon stays at 0 while the base slides up behind it.
  k.Poly.DispPolyCommon(TP_UDEWAICON, ICON_X, touched ? 0.0f : top, DEPTH_ICON, 48, 32, 0, 0, 0, SCALE_ONE, u, v,
                        ICON_W, ICON_H, ALPHA_FULL, P::ROW, P::ROW, P::ROW, false, -1, false);
  k.Poly.DispPolyCommon(TP_UDEWAICON_BASE, ICON_X, top, DEPTH_BASE, BASE_W / 4, BASE_H / 4, 0, 0, 0, SCALE_ONE, baseU,
                        0, BASE_W, BASE_H, ALPHA_FULL, P::ROW, P::ROW, P::ROW, false, -1, false);
}

}  // namespace kx::scenario
