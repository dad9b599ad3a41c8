/*
 * Lets the player choose between two or three answers shown as panels that drop in from above.
 * Init and Appear bring them in, Main takes a touch or a confirm request, and Decide blinks the
 * chosen one, slides it up, sets the message and pops the level. A save or a trip to the status
 * window pushes another level and comes back through FromSave or FromStatus. The layout in Rno_3
 * and the choice in k.Mess.cursol must survive that trip, since the later steps read them again.
 */
#include "subwindow/sw_select.h"

#include <array>
#include <string>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "platform/render/shader.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_select_cursor.h"
#include "subwindow/sw_stack.h"
#include "tables/engine/model_tables.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tables/generated/engine_trial_data.h"

namespace kx::subwindow {

using namespace kx::engine;

namespace {

constexpr std::uint8_t kBarButtons = 64, kBarOff = 6;
constexpr std::int16_t kPanelStart = -100, kPanelGone = -50, kPanelLeft = -24;
constexpr std::int32_t kPanelDepth = 0x4000;
constexpr std::uint32_t kDecideSe = 2;
constexpr int kEdge = 16;  // a touch this close to a panel's side misses it
constexpr std::uint8_t kBlinkFrames = 20;
constexpr std::uint8_t kLayoutKey = 252;  // bad layouts' key among the logged bad steps

constexpr std::uint16_t kTint = 4;

struct Answer {
  int x, y, w, h;
};

// A layout past the table (a damaged save) reads as two answers.
std::uint8_t Layout(Korvex& k, const ROUTINE& level) {
  if (level.Rno_3 <= 1) return level.Rno_3;
  if (detail::FirstBadStep(k, kLayoutKey, level.Rno_3))
    plat::LogError("choice window: layout " + std::to_string(level.Rno_3) + " does not exist; two answers");
  return 0;
}
int Answers(Korvex& k, const ROUTINE& level) { return Layout(k, level) + 2; }

Answer AnswerRect(Korvex& k, const ROUTINE& level, int a) {
  // The table holds three rows per layout: the third answer of layout 1 is row 1 * 3 + 2 = 5.
  const auto& r = kx::tables::sw_select_tp_tbl[static_cast<std::size_t>(Layout(k, level) * 3 + a)];
  return {r.x, r.y, r.w, r.h};
}

std::uint8_t& Cursol(Korvex& k) { return k.Mess.cursol; }
// The main window's cursor, kept to the answers there are.
int Chosen(Korvex& k, const ROUTINE& level) { return Cursol(k) < Answers(k, level) ? Cursol(k) : 0; }

void CursorOn(Korvex& k, const ROUTINE& level, int a) {
  const Answer r = AnswerRect(k, level, a);
  Set_select_cursor(k.SwWk.sw_cur, r.x + 9, r.y + 1, 238, 30, false);
}

// The level as the window resumes it after a side trip. The layout stays with it: written as 0,
// a three-way choice would come back with two answers and lose a cursor on the third.
std::uint32_t Resume(const ROUTINE& level, std::uint8_t step) { return SwRno(SW_SELECT, step, 0, level.Rno_3); }

void Goto(ROUTINE& level, std::uint8_t step, std::uint8_t sub = 0) {
  level.Rno_1 = step;
  level.Rno_2 = sub;
}

RTN_3D& Panel(ROUTINE& level, int i) { return level.rtn3d[static_cast<std::size_t>(i)]; }

// Moves the three panels down towards their answers; true once all are there.
bool PanelsDown(Korvex& k, ROUTINE& level, int speed) {
  bool all = true;
  for (int i = 0; i < 3; ++i) {
    RTN_3D& p = Panel(level, i);
    const int to = AnswerRect(k, level, i).y;
    // A panel within 8 of its goal snaps to it on the next call, which also takes back an
    // overshoot: at speed 16 with goal 40, 28 moves to 44 and then to 40. The third panel counts
    // even when only two answers are drawn.
    if (p.y < to - 8) {
      p.y = static_cast<std::int16_t>(p.y + speed);
      all = false;
    } else {
      p.y = static_cast<std::int16_t>(to);
    }
  }
  return all;
}

void AskButtons(Korvex& k, SUB_WINDOW_WK& sw) {
  SetObjDispFlag(k, sw, SW_BTN_REQ_SELECT);
  sw.bar_req = kBarButtons;
}

bool OverLuminol(const SUB_WINDOW_WK& sw) {
  // At level 0 there is no level below and stack - 1u would wrap, hence the first test.
  return sw.stack >= 1 && sw.stack < SUB_WINDOW_WK::STACK_NUM && sw.Rtn[sw.stack - 1u].Rno_0 == SW_LUMINOL;
}

void LoadPlates(Korvex& k, const kx::script::SELECT_MESS_WK& sel) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (sel.sel_plate[i] == SW_SELECT_NO_PLATE) continue;
    // A plate past the texture table yields no key: that panel's texture is left as it is and the
    // others still load.
    if (const auto key = SelectTexture(sel.sel_plate[i])) k.Tex.KX_LoadTexture(*key, kx::tables::cho_name[i], 0);
  }
}

void Init(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  kx::script::SELECT_MESS_WK sel;
  k.GetSelectData(sel);
  if (top.Rno_2 != 0) {
    // Goto leaves Rno_3 alone, so the layout chosen in the first call stays valid for the later
    // steps.
    if (CheckObjOut(sw)) Goto(top, SW_SELECT_APPEAR);
    return;
  }
  // Equal first plates: the same choice asked again, its layout and textures still there.
  if (sel.sel_plate[0] != sel.sel_plate[1]) {
    if (sel.sel_flag > 1)
      plat::LogError("choice window: layout " + std::to_string(sel.sel_flag) + " does not exist; two answers");
    top.Rno_3 = sel.sel_flag > 1 ? 0 : sel.sel_flag;
    LoadPlates(k, sel);
  }
  // Cleared on a repeated choice too, so no panel keeps the tint or the hidden state of the last
  // pick.
  top.ClearRtn3D();
  for (int i = 0; i < 3; ++i) Panel(top, i).y = kPanelStart;
  LoadCursorCorners(k);
  sw.sw_cur.Rno_0 = SELECT_CURSOR_INIT;
  Cursol(k) = 0;
  CursorOn(k, top, 0);
  if (OverLuminol(sw)) {
    SetObjDispFlag(k, sw, SW_BTN_REQ_DISP_OFF);
    sw.bar_req = kBarOff;
  } else {
    AskButtons(k, sw);
  }
  top.Rno_2 = 1;
}

// Settled: the window takes touches again and the cursor zooms to the highlighted answer.
void Settle(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  sw.busy = 0;
  // A request made while the panels came in is discarded here, not answered late.
  sw.req = 0;
  SubwDelTpCheckRect(k, top);
  sw.sw_cur.Rno_1 = 1;
  CursorOn(k, top, Chosen(k, top));
  Goto(top, SW_SELECT_MAIN);
}

void Appear(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  if (top.Rno_2 == 0) {
    if (PanelsDown(k, top, 8)) top.Rno_2 = 1;
    return;
  }
  if (CheckObjIn(sw) && sw.bar_req == 0) Settle(k, sw);
}

void Leaving(Korvex& k, SUB_WINDOW_WK& sw) {
  SubwDelTpCheckRect(k, sw.Top());
  sw.busy = 3;
}

void HideCursor(SUB_WINDOW_WK& sw) {
  sw.sw_cur.Rno_0 = SELECT_CURSOR_EXIT;
  sw.sw_cur.disp_off = 1;
}

void Pick(Korvex& k, SUB_WINDOW_WK& sw, int a) {
  ROUTINE& top = sw.Top();
  k.Se_play(kDecideSe);
  Panel(top, a).pallet = 1;
  Goto(top, SW_SELECT_DECIDE);
}

// The window waits for the routine's own request; another one is logged and dropped, and
// the window stays busy.
void WaitFor(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t own) {
  if (sw.req == 0 || sw.req == own) return;
  DropRequest(k, sw);
  sw.busy = 3;
}

void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  if (k.Gwk.Rno_0 == Korvex::RNO0_SAVE) {
    Leaving(k, sw);
    WaitFor(k, sw, SW_REQ_SAVE);
    if (sw.req == SW_REQ_SAVE) {
      HideCursor(sw);
      // Read before the push, after which Top is the save window's level; that level gets the same
      // tex_no, but only if the push succeeded.
      const std::uint8_t tex = top.tex_no;
      if (SwPush(sw, Resume(top, SW_SELECT_FROM_SAVE), SwRno(SW_SAVE))) sw.Top().tex_no = tex;
      return;
    }
  } else if (k.Gwk.Rno_0 == Korvex::RNO0_STATUS) {
    Leaving(k, sw);
    WaitFor(k, sw, SW_REQ_STATUS);
    if (sw.req == SW_REQ_STATUS) {
      HideCursor(sw);
      Goto(top, SW_SELECT_TO_STATUS);
      return;
    }
  } else if (sw.req != 0) {
    Leaving(k, sw);
    // A confirm request takes the highlighted answer; any other is dropped, and the window stays
    // in this step.
    if (sw.req != SW_REQ_SELECT_EXIT) {
      DropRequest(k, sw);
    } else {
      Pick(k, sw, Chosen(k, top));
      return;
    }
  } else {
    for (int i = 0; i < Answers(k, top); ++i) {
      const Answer r = AnswerRect(k, top, i);
      // The side margins come off both ends: for a panel at 0 and 256 wide the touch area starts
      // at 16 and is 224 wide.
      if (!k.TP_Check_Click(static_cast<std::uint16_t>(r.x + kEdge), static_cast<std::uint16_t>(r.y),
                            static_cast<std::uint16_t>(r.w - 2 * kEdge), static_cast<std::uint16_t>(r.h)))
        continue;
      Cursol(k) = static_cast<std::uint8_t>(i);
      sw.busy = 3;
      for (int j = 0; j < 3; ++j) Panel(top, j).pallet = 0;
      Pick(k, sw, i);
      return;
    }
  }
  if (sw.sw_cur.Rno_0 == SELECT_CURSOR_MAIN) {
    const Answer r = AnswerRect(k, top, Chosen(k, top));
    Set_select_cursor(sw.sw_cur, r.x + 9, r.y + 1, 238, 30, true);
  }
}

void Decide(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  RTN_3D& chosen = Panel(top, Chosen(k, top));
  switch (top.Rno_2) {
    case 0:
      if (sw.sw_cur.Rno_0 != SELECT_CURSOR_MAIN) return;
      chosen.timer = 0;
      top.Rno_2 = 1;
      return;
    case 1:
      if (chosen.timer >= kBlinkFrames) {
        top.Rno_2 = 2;
        return;
      }
      // Over 20 frames the panel blinks twice: timer 0 to 5 hides it, 6 to 9 shows it, 10 to 15
      // hides it, 16 to 19 shows it.
      chosen.disp_off = chosen.timer % 10 <= 5 ? 1 : 0;
      ++chosen.timer;
      return;
    case 2:
      // All are hidden first and the chosen one is then shown again, so it leaves alone whichever
      // it is.
      for (int i = 0; i < 3; ++i) Panel(top, i).disp_off = 1;
      chosen.disp_off = 0;
      sw.sw_cur.disp_off = 1;
      top.Rno_2 = 3;
      return;
    default:
      // From y 40 the panel rises by 8 for eight calls to -24; the ninth sets the message and
      // pops.
      if (chosen.y > kPanelLeft) {
        chosen.y = static_cast<std::int16_t>(chosen.y - 8);
        return;
      }
      k.SetSelectMessage(k.Get_Active_Mess());
      SwPop(k, sw, false);
      return;
  }
}

void ToStatus(Korvex&, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  bool gone = true;
  for (int i = 0; i < 3; ++i) {
    RTN_3D& p = Panel(top, i);
    // Tested before the move, so the push comes one call after the last panel reached -50. From
    // 40: 24, 8, -8, -24, -40, then -50 because -56 is past the limit.
    if (p.y >= kPanelGone + 1) gone = false;
    p.y = static_cast<std::int16_t>(p.y - 16 < kPanelGone + 1 ? kPanelGone : p.y - 16);
  }
  if (!gone) return;
  // A nonzero value is 2 during the trip and FromStatus puts it back to 1; 0 stays 0.
  if (sw.tantei_tukituke != 0) sw.tantei_tukituke = 2;
  const std::uint8_t tex = top.tex_no;
  if (SwPush(sw, Resume(top, SW_SELECT_FROM_STATUS), SwRno(SW_STATUS))) sw.Top().tex_no = tex;
}

void FromStatus(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      // The panels left the screen for this trip, so they come down first, at twice the speed of
      // Appear; buttons and cursor follow.
      if (!PanelsDown(k, top, 16)) return;
      AskButtons(k, sw);
      top.Rno_2 = 1;
      return;
    case 1:
      if (!CheckObjOut(sw)) return;
      sw.sw_cur.Rno_0 = SELECT_CURSOR_INIT;
      CursorOn(k, top, Chosen(k, top));
      top.Rno_2 = 2;
      return;
    default:
      if (!CheckObjIn(sw) || sw.bar_req != 0) return;
      if (sw.tantei_tukituke == 2) sw.tantei_tukituke = 1;
      Settle(k, sw);
      return;
  }
}

void FromSave(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      // Main pushed the save window without moving the panels, so only the buttons and the cursor
      // are brought back.
      AskButtons(k, sw);
      sw.sw_cur.Rno_0 = SELECT_CURSOR_INIT;
      CursorOn(k, top, Chosen(k, top));
      top.Rno_2 = 1;
      return;
    case 1:
      if (CheckObjOut(sw)) top.Rno_2 = 2;
      return;
    default:
      // Both fades must have ended as well, or the window would take touches during a fade.
      if (!CheckObjIn(sw) || sw.bar_req != 0 || k.Gwk.Fade_status != 0 || k.Gwk.Fade_status2 != 0) return;
      Settle(k, sw);
      return;
  }
}

// Steps of the window by its level's Rno_1.
constexpr std::array<void (*)(Korvex&, SUB_WINDOW_WK&), 7> kSteps = {Init,     Appear,     Main,    Decide,
                                                                     ToStatus, FromStatus, FromSave};

void DrawPanels(Korvex& k, ROUTINE& level) {
  using kx::graphics::KorvexPoly;
  for (int i = 0; i < Answers(k, level); ++i) {
    const RTN_3D& p = Panel(level, i);
    if (p.disp_off != 0) continue;
    const auto& poly = kx::tables::select_3d_tbl[static_cast<std::size_t>(i)];
    const std::string_view name = kx::tables::cho_name[static_cast<std::size_t>(i)];
    // An untinted panel removes the overwrite explicitly, so a tint from an earlier pick does not
    // stay on the texture.
    if (p.pallet != 0)
      k.Tex.KX_TexPlttOverWrite(name, CLUT_To_Monochrome, 31, kTint);
    else
      k.Tex.KX_TexPlttOverWrite(name, nullptr, 0, 0);
    const Answer r = AnswerRect(k, level, i);
    k.Poly.disp_touch_panel_poly5(static_cast<float>(r.x), static_cast<float>(p.y), r.w, r.h, kPanelDepth, poly.sp_id,
                                  KorvexPoly::ROW, KorvexPoly::ROW, KorvexPoly::ROW, KorvexPoly::ROW, 0, 4096, 0, 31,
                                  0);
  }
}

}  // namespace

void CLUT_To_Monochrome(kx::graphics::PolyRenderer& r, std::uint16_t, std::uint16_t) {
  static const plat::render::Shader* shader = plat::render::FindShader("Custom/Monoclome");
  r.SetShader(shader);
  r.SetBlend(0);
  r.SetColor({1, 1, 0.5f, 1});
}

std::optional<std::uint16_t> SelectTexture(std::uint16_t plate) {
  if (plate >= kx::tables::SelectTextureTbl.size()) {
    plat::LogError("choice window: plate " + std::to_string(plate) + " has no texture; nothing is loaded");
    return std::nullopt;
  }
  return kx::tables::SelectTextureTbl[plate];
}

void sw_select(Korvex& k, SUB_WINDOW_WK& sw) {
  RunStep(k, kSteps, SW_SELECT, sw.Top().Rno_1, k, sw);
  // A pop leaves another window on top: only the choice window draws its panels.
  if (sw.Top().Rno_0 == SW_SELECT) DrawPanels(k, sw.Top());
  // Runs after a push or pop as well, so the cursor still acts on the state the step gave it, such
  // as EXIT.
  select_cursor_proc(k, sw.sw_cur);
}

}  // namespace kx::subwindow
