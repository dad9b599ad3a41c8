// The chronicle windows' panels on the touch screen: a choice line that opens and closes
// vertically, brightens while chosen and draws its check box, and the single large panel of
// the third window.
#include <array>
#include <optional>

#include "engine/korvex.h"
#include "scenario/scene_object_programs.h"
#include "tables/engine/display_tables.h"
#include "tables/engine/forensic_records.h"
#include "tables/engine/model_tables.h"
#include "tables/generated/cell_objects_data.h"

namespace kx::scenario {

namespace t = kx::tables;
using Layer = kx::nitro::KorvexSystemLayer;
using kx::engine::VERIR_SYSTEM_WK;
using kx::engine::VERIR_WINDOW_WK;
using kx::graphics::KorvexPoly;
using kx::nitro::TextureSet;
using kx::nitro::VNS_CellRegInfo;
using Placement = t::VERIR_WIN_PARAM;

namespace {

// A choice's sel_stat: 1 closes the panel, changes its text and reopens it, 2 is the rest that
// follows, 3 runs the tick until it turns to 4, and 5 makes the large panel blink.
constexpr std::uint8_t SEL_OPENING = 1, SEL_CHECKING = 3, SEL_CHECKED = 4, SEL_DAI3_CHOSEN = 5, SEL_OPEN = 2;
constexpr std::uint8_t PANEL_OPEN = 12, DAI3_LEVEL = 8, CHECK_FRAMES = 90, SW_RNO1_BLINK = 8;
constexpr std::int32_t EDGE_SCALE_X = 2990;

constexpr Placement kSelectBG2 = {-8, -8, 1, 16, 16, 183};
// The ticked box, the tick's four frames, the chosen mark.
constexpr std::array<Placement, 6> kCheckBox = {{{-8, -8, 3, 16, 16, 181},
                                                 {-8, -8, 3, 16, 16, 177},
                                                 {-8, -8, 3, 16, 16, 178},
                                                 {-8, -8, 3, 16, 16, 179},
                                                 {-8, -8, 3, 16, 16, 180},
                                                 {-8, -8, 2, 16, 16, 176}}};

// The work's free words. Word 0 is both OpenStep's phase and the tick's started flag, word 1 the
// tick's countdown; each use has to leave word 0 at 0 for the next.
std::uint32_t Word(OBJ_WORK& w, std::size_t i) { return w.free32().Get(i); }
void SetWord(OBJ_WORK& w, std::size_t i, std::uint32_t v) { w.free32().Set(i, v); }

void Texture(VNS_CellRegInfo& info, const std::optional<TextureSet>& set) {
  if (set && info.drawer) info.drawer->SetTexture(*set);
}
void Texture(OBJ_WORK& w, const std::optional<TextureSet>& set) {
  if (set && w.pCellAnim.animCtrl) w.pCellAnim.animCtrl->SetTexture(*set);
}

void ShowText(Korvex& k, OBJ_WORK& w, const VERIR_SYSTEM_WK& sys, std::uint16_t cell) {
  k.KX_CellAnimSeqSet(w.pCellAnim, sys.seqID);
  w.pCellAnim.info.cellIdx = cell;
}

// Cell 1 cloned twice as the edges, then cell 2 for the line itself.
void MakeEdges(Korvex& k, OBJ_WORK& w, std::array<VNS_CellRegInfo, 2>& edges) {
  w.pCellAnim.info.cellIdx = 1;
  for (auto& e : edges) e = k.KX_CellRegInfoClone(w.pCellAnim.info, w.pCellAnim.seqId);
  w.pCellAnim.info.cellIdx = 2;
}

// The line closes to nothing, takes its text and opens again; true when it is open.
bool OpenStep(Korvex& k, OBJ_WORK& w, const VERIR_SYSTEM_WK& sys, std::uint16_t cell) {
  // Word 0 at 0 closes, at 1 opens. From cnt0 12 the twelfth call reaches 0 and changes the text
  // while the line is shut; the twenty-fourth is back at 12 and returns true.
  if (Word(w, 0) == 0) {
    if (w.cnt0 > 0) --w.cnt0;
    if (w.cnt0 == 0) {
      SetWord(w, 0, 1);
      ShowText(k, w, sys, cell);
    }
    return false;
  }
  if (w.cnt0 < PANEL_OPEN) ++w.cnt0;
  if (w.cnt0 < PANEL_OPEN) return false;
  SetWord(w, 0, 0);
  return true;
}

// Opened by cnt0 twelfths, about the cell's own middle.
void RegisterOpened(Korvex& k, OBJ_WORK& w) {
  auto& info = w.pCellAnim.info;
  if (w.cnt0 == PANEL_OPEN) {
    info.rsMode = 0;
  } else {
    // cnt0 6 gives 6 * 4096 / 12 = 2048, half the height with 4096 as one.
    info.rsMode = 3;
    info.scaleX = 4096;
    info.scaleY = w.cnt0 * 4096 / PANEL_OPEN;
    Layer::VnsCellAffineCalc(info.mtx, info.scaleX, info.scaleY, 0);
  }
  k.KX_CellAnimRegistOT(w.pCellAnim);
}

VERIR_SYSTEM_WK* System(OBJ_WORK& w) { return w.pPrt.Get<VERIR_SYSTEM_WK>(); }

}  // namespace

void draw_panel_set15(Korvex& k, const Placement& p, int x, int y) {
  k.Poly.DispPolyCommon(p.tp_no, static_cast<float>(x + p.baseX), static_cast<float>(y + p.baseY), p.baseZ * 4096, p.w,
                        p.h, 0, 0, 0, 4096, KorvexPoly::ROW, KorvexPoly::ROW, KorvexPoly::ROW, KorvexPoly::ROW, 31, 0, 0,
                        0, true, 0, false);
}

// Like draw_panel_set15, but with the alpha of the panel's own table row; no row, or a row with
// alpha 0, draws at 31.
void draw_panel3(Korvex& k, const Placement& p, int x, int y, int /*unused*/) {
  const auto* row = t::TpPolyInfo(p.tp_no);
  const int alpha = row && row->alpha != 0 ? row->alpha : 31;
  k.Poly.DispPolyCommon(p.tp_no, static_cast<float>(x + p.baseX), static_cast<float>(y + p.baseY), p.baseZ * 4096, p.w,
                        p.h, 0, 0, 0, 4096, KorvexPoly::ROW, KorvexPoly::ROW, KorvexPoly::ROW, KorvexPoly::ROW, alpha, 0,
                        0, 0, true, 0, false);
}

void drawSelectBG2(Korvex& k, int x, int y, std::uint8_t state) {
  if (state != SEL_OPENING) draw_panel_set15(k, kSelectBG2, x, y);
}

// Timer 0 to 3 takes entry 1 and 12 to 15 entry 4, so the tick goes round in 16 frames. The chosen
// mark is added to either box or stands without one, but not in state 1.
void drawCheckBox(Korvex& k, int x, int y, std::uint8_t state, bool chosen) {
  if (state == SEL_OPENING) return;
  if (state == SEL_CHECKED) draw_panel_set15(k, kCheckBox[0], x, y);
  // The tick animates, a frame every fourth frame.
  if (state == SEL_CHECKING) draw_panel_set15(k, kCheckBox[1 + ((k.Gwk.System_timer >> 2) & 3)], x, y);
  if (chosen) draw_panel3(k, kCheckBox[5], x, y, 0);
}

// One line's work: rno1 is the line, sys->age the window. It advances the brightness and the
// line's state, then places the pieces. cnt0 is how far the line is open, cnt1 its brightness
// level.
void Set15(Korvex& k, OBJ_WORK& w) {
  VERIR_SYSTEM_WK* sys = System(w);
  const std::uint8_t n = w.rno1;
  if (!sys || sys->age >= sys->win.size() || n >= 4) return;
  VERIR_WINDOW_WK& W = sys->win[sys->age];
  auto& edges = W.line[n];
  // A copy: a state changed below is acted on from the next call, while this one still draws the
  // old.
  const std::uint8_t s = W.sel_stat[n];
  const bool chosen = n == W.cursor;
  const std::uint32_t timer = k.Gwk.System_timer;
  if (w.rno0 == 0) {
    w.rno0 = 1;
    MakeEdges(k, w, edges);
    w.cnt0 = PANEL_OPEN;
    if (s > SEL_OPENING) ShowText(k, w, *sys, n);
    w.cnt1 = chosen ? t::Set15_PALETTE_MAX : 0;
    for (auto& e : edges) {
      e.rsMode = 1;
      e.scaleX = EDGE_SCALE_X;
      e.scaleY = 4096;
      Layer::VnsCellAffineCalc(e.mtx, EDGE_SCALE_X, 4096, 0);
    }
  }

  if (chosen) {
    const auto& top = k.SwWk.Top();
    std::optional<TextureSet> tex = sys->selectedTexture;
    // Outside the blink step, or with the pulse flag set, the level climbs on even frames to the
    // maximum. In the blink step it is held there once Rno_2 is 2 or more, and before that flips
    // between 0 and the maximum every fourth frame.
    if ((W.status & VERIR_WINDOW_WK::kPulseSelected) != 0 || top.Rno_1 != SW_RNO1_BLINK) {
      if ((timer & 1) == 0 && w.cnt1 < t::Set15_PALETTE_MAX) w.cnt1 += t::Set15_PALETTE_INTERVAL;
    } else if (top.Rno_2 >= 2) {
      w.cnt1 = t::Set15_PALETTE_MAX;
    } else if ((timer & 3) == 0) {
      w.cnt1 = w.cnt1 != 0 ? 0 : t::Set15_PALETTE_MAX;
      // tex starts from the selected set in each call, so this flash of the other set lasts one
      // call; the edges take no part in it.
      if (w.cnt1 == t::Set15_PALETTE_MAX) tex = sys->unselectedTexture;
    }
    if (sys->selectedTexture)
      for (auto& e : edges) Texture(e, sys->selectedTexture);
    Texture(w, tex);
  } else {
    // A line no longer chosen drops to the start level at once and fades from there.
    if (w.cnt1 > t::Set15_PALETTE_MIN_START) w.cnt1 = t::Set15_PALETTE_MIN_START;
    if ((timer & 1) == 0 && w.cnt1 > t::Set15_PALETTE_MIN) w.cnt1 -= t::Set15_PALETTE_INTERVAL;
    if (sys->unselectedTexture) {
      for (auto& e : edges) Texture(e, sys->unselectedTexture);
      Texture(w, sys->unselectedTexture);
    }
  }
  // Level 0 gives -0.5 and level 15 gives 15 * 0.6 / 15 - 0.5 = 0.1.
  if (w.pCellAnim.animCtrl)
    w.pCellAnim.animCtrl->SetBrightnessSoft(static_cast<float>(w.cnt1) * 0.6f / 15.0f - 0.5f);

  if (s == SEL_CHECKING) {
    if (Word(w, 0) == 0) {
      // This call only sets 90; the next 90 count it down, so the state turns to 4 on the 91st.
      SetWord(w, 1, CHECK_FRAMES);
      SetWord(w, 0, 1);
    } else {
      SetWord(w, 1, Word(w, 1) - 1);
      if (Word(w, 1) == 0) {
        SetWord(w, 0, 0);
        W.sel_stat[n] = SEL_CHECKED;
      }
    }
  } else if (s == SEL_OPENING) {
    if (OpenStep(k, w, *sys, n)) W.sel_stat[n] = SEL_OPEN;
  }

  // The steps above run even while the windows are not drawn, so an opening or a tick also
  // finishes hidden.
  if ((sys->status & VERIR_SYSTEM_WK::kWindowsDrawn) == 0) return;
  auto& info = w.pCellAnim.info;
  info.posX = static_cast<std::int16_t>(W.posX + 16);
  info.posY = static_cast<std::int16_t>(W.posY + 40 + 34 * n);
  // At 0 the height would scale to nothing, so a closed line is not registered; its edges still
  // are.
  if (w.cnt0 != 0) RegisterOpened(k, w);
  edges[0].posX = edges[1].posX = W.posX;
  // The edges keep cnt0 away from the middle: 24 apart when open, 12 at half, together when
  // closed.
  edges[0].posY = static_cast<std::int16_t>(info.posY - w.cnt0);
  edges[1].posY = static_cast<std::int16_t>(info.posY + w.cnt0);
  for (auto& e : edges) k.VnsCellRegistOT(&e);
  drawSelectBG2(k, W.posX + 10, info.posY, s);
  drawCheckBox(k, W.posX + 10, info.posY, s, chosen);
}

// The large panel works on win[0] and its first sel_stat. cnt1 is no brightness here: 8 picks the
// unselected texture set, 9 the selected one.
void Set17(Korvex& k, OBJ_WORK& w) {
  VERIR_SYSTEM_WK* sys = System(w);
  if (!sys) return;
  VERIR_WINDOW_WK& W = sys->win[0];
  const std::uint8_t s = W.sel_stat[0];
  if (w.rno0 == 0) {
    w.rno0 = 1;
    w.cnt0 = PANEL_OPEN;
    w.cnt1 = DAI3_LEVEL;
    MakeEdges(k, w, W.line[0]);
    ShowText(k, w, *sys, 0);
    // The texture sets come from the panels' own cells when the mode has none yet.
    auto take = [&](std::uint16_t id, std::optional<TextureSet>& set) {
      // A set the mode already has is kept. Otherwise a work is made just to read its texture set,
      // and is put back even when it has no controller.
      if (set) return;
      if (OBJ_WORK* o = k.Obj.KX_ObjSet(id)) {
        if (o->pCellAnim.animCtrl) set = o->pCellAnim.animCtrl->GetTextureSet();
        k.KX_PutObjWork(o);
      }
    };
    take(t::OBJID_VERIR_NP, sys->unselectedTexture);
    take(t::OBJID_VERIR_GP, sys->selectedTexture);
  }
  if (s == SEL_OPENING) {
    if (OpenStep(k, w, *sys, 1) && w.rno1 < W.sel_stat.size()) W.sel_stat[w.rno1] = SEL_OPEN;
  } else if (s == SEL_DAI3_CHOSEN) {
    if ((k.Gwk.System_timer & 3) == 0) w.cnt1 = w.cnt1 == DAI3_LEVEL ? DAI3_LEVEL + 1 : DAI3_LEVEL;
  } else {
    w.cnt1 = DAI3_LEVEL;
  }
  Texture(w, w.cnt1 == DAI3_LEVEL + 1 ? sys->selectedTexture : sys->unselectedTexture);
  if ((sys->status & VERIR_SYSTEM_WK::kThirdViewDrawn) == 0) return;
  w.pCellAnim.info.posX = static_cast<std::int16_t>(W.posX + 128);
  w.pCellAnim.info.posY = static_cast<std::int16_t>(W.posY + 96);
  if (w.cnt0 != 0) RegisterOpened(k, w);
}

}  // namespace kx::scenario
