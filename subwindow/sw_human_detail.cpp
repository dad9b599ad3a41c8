/*
 * Steps one profile page through opening, idle, page turn and presenting, with the top level's
 * Rno_1 picking the handler and Rno_2 its sub-step. A call of sw_human_detail runs one step first
 * and then draws, so an offset changed by a step shows in the same frame. The steps talk to the
 * drawing code through the level's rtn3d slots, which the drawing only reads. During a turn both
 * man_cursor and next_cursor matter: the old page is drawn from the first, the new one from the
 * second, and they become equal only when the slide is over.
 */
#include "subwindow/sw_human_detail.h"

#include <algorithm>
#include <array>

#include "engine/korvex.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_human.h"
#include "subwindow/sw_note_page.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_stack.h"
#include "tables/generated/engine_models_data.h"
#include "tables/generated/engine_subwindow_data.h"

namespace kx::subwindow {

using namespace kx::engine;
namespace tb = kx::tables;

namespace {

constexpr std::uint8_t kBarSelectDetail = 80, kBarPlane = 4;
constexpr std::uint32_t kSeCancel = 3, kSePage = 8;
constexpr std::uint32_t kLowerBg3 = 0x800;
// Slot 1 flag: a page back slides the page off to the right, a page on to the left.
constexpr std::uint8_t kPageBack = 1, kPageOn = 255;
// Poly of person 0's portrait; DrawPage adds the person, so persons 0 to 7 use polys 59 to 66.
constexpr int kPortrait = 59;

RTN_3D& Slot(ROUTINE& level, int n) { return level.rtn3d[static_cast<std::size_t>(n)]; }

void Goto(ROUTINE& level, std::uint8_t step, std::uint8_t sub = 0) {
  level.Rno_1 = step;
  level.Rno_2 = sub;
}
bool PrintModes(std::uint8_t mode) { return mode < HUMAN_MODE_QUESTION; }
// Both halves count: the buttons must be in and the bar request taken back to 0 before a step may
// hand control to the player.
bool ButtonsSettled(const SUB_WINDOW_WK& sw) { return CheckObjIn(sw) && sw.bar_req == 0; }
bool Usa(const Korvex& k) { return k.Gwk.Language_flag == Korvex::LANGUAGE_USA; }

// Puts the slots back to an unmoved page. The page slot's disp_off is not written here, so the
// choice of the single-page drawing relies on the clear leaving it 0. The 48 is the height Thrust
// counts down in steps of 16.
void PageAtRest(ROUTINE& level) {
  level.ClearRtn3D();
  Slot(level, HUMAN_DETAIL_SLIDE_SLOT).disp_off = 1;
  Slot(level, HUMAN_DETAIL_PAGE_SLOT).h = 48;
}

void Init(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      PageAtRest(top);
      top.Rno_2 = 1;
      break;
    case 1:
      SetObjDispPrevFlag(sw);
      OBJ_DISP_ON(sw, SW_OBJ_BTN03);
      sw.bar_req = kBarSelectDetail;
      top.Rno_2 = 2;
      break;
    case 2:
      // Input is released only after the buttons have settled; until then busy keeps its value and
      // the touch areas are not entered.
      if (!ButtonsSettled(sw)) break;
      sw.busy = 0, sw.req = 0;
      status_tp_entry(k, sw);
      Goto(top, RNO1_HUMANDETAIL_MAIN);
      break;
    default: break;
  }
}

// The 8 is added first because % keeps the sign in C++: -1 becomes 7, and 8 becomes 0. It holds
// for n down to -8.
std::uint8_t Wrap(int n) { return static_cast<std::uint8_t>((n + 8) % 8); }

// Starts a turn but leaves man_cursor alone, since the old page is still drawn from it while it
// slides. busy stays 3 until the last sub-step of PageChange.
void ChangePage(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& top, int n) {
  k.Se_play(kSePage);
  top.flag = Wrap(n);
  SubwDelTpCheckRect(k, top);
  sw.busy = 3;
  Goto(top, RNO1_HUMANDETAIL_PAGE_CHANGE);
}

// The drag along the swipe area; -1 a page back, +1 on, 0 none.
int Swipe(Korvex& k, ROUTINE& top) {
  // In this slot flag marks a drag under way, y is the last touch x, w the latest movement and h
  // the sum so far. DrawPage adds h to part of the page, so that part follows the finger.
  RTN_3D& s = Slot(top, HUMAN_DETAIL_SWIPE_SLOT);
  if (!k.TP_Check_On(HUMAN_SWIPE_X, HUMAN_SWIPE_Y, HUMAN_SWIPE_W, HUMAN_SWIPE_H)) {
    // Outside the area the drag is forgotten, and the part that followed it returns to its place.
    s.flag = 0, s.h = 0;
    return 0;
  }
  const auto x = static_cast<std::int16_t>(k.TpWk.x);
  // The first frame takes the touch as its origin, so w is 0 and the page does not jump.
  if (s.flag == 0) s.flag = 1, s.y = x, s.h = 0;
  s.w = static_cast<std::int16_t>(x - s.y);
  s.y = x;
  s.h = static_cast<std::int16_t>(s.h + s.w);
  // Touches at 100, 105 and 110 give sums of 0, 5 and 10; the 10 passes the limit, is cut to 8 and
  // turns a page back. PageChange starts its slide from that value.
  if (s.h >= 9) {
    s.h = 8;
    return -1;
  }
  if (s.h <= -9) {
    s.h = -8;
    return 1;
  }
  return 0;
}

void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SW_NOTE& n = sw.note;
  const int a = n.man_cursor;
  const std::uint16_t trg = k.Joy.trg;
  RTN_3D& slide = Slot(top, HUMAN_DETAIL_SLIDE_SLOT);
  int step = 0;
  // Keys go before the drag: on a frame with a left or right press Swipe is not run.
  if (trg & Korvex::PAD_KEY_RIGHT) step = 1;
  else if (trg & Korvex::PAD_KEY_LEFT) step = -1;
  else step = Swipe(k, top);
  if (step != 0) {
    // The direction must be stored before the turn starts, because PageChange reads it on every
    // sliding frame.
    slide.flag = step > 0 ? kPageOn : kPageBack;
    n.next_cursor = Wrap(a + step);
    ChangePage(k, sw, top, a + step);
    return;
  }
  const bool b = (trg & Korvex::PAD_BUTTON_B) != 0, x = (trg & Korvex::PAD_BUTTON_X) != 0;
  if (!b && !x) return;
  SubwDelTpCheckRect(k, top);
  sw.busy = 3;
  // B wins when B and X are pressed together.
  if (b) {
    k.Se_play(kSeCancel);
    SwPop(k, sw, false);  // the list resumes at its return step
  } else {
    Goto(top, RNO1_HUMANDETAIL_THRUST);
  }
}

// Three sub-steps: load the textures, slide both pages, then make the new page the resting one.
void PageChange(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  RTN_3D& slide = Slot(top, HUMAN_DETAIL_SLIDE_SLOT);
  RTN_3D& swipe = Slot(top, HUMAN_DETAIL_SWIPE_SLOT);
  switch (top.Rno_2) {
    case 0:
      set_human_tex(k, sw);
      set_human_eff_tex(k, sw);
      // The slide carries on from where the drag left the page.
      slide.x = swipe.h;
      top.Rno_2 = 1;
      break;
    case 1: {
      slide.disp_off = 0;
      // Switches sw_human_detail to the two-page drawing, from this very frame.
      Slot(top, HUMAN_DETAIL_PAGE_SLOT).disp_off = 1;
      const bool toRight = slide.flag == kPageBack;
      bool done = false;
      if (toRight) {
        // y stays 256 behind x, so the new page's edge touches the old one's. From 0 the slide
        // takes 16 frames; from a drag of 8 it also takes 16, the last one going from 248 and
        // being cut at 256.
        slide.x = static_cast<std::int16_t>(std::min(slide.x + 16, 256));
        slide.y = static_cast<std::int16_t>(slide.x - 256);
        done = slide.x == 256;
      } else {
        slide.x = static_cast<std::int16_t>(std::max(slide.x - 16, -256));
        slide.y = static_cast<std::int16_t>(slide.x + 256);
        done = slide.x == -256;
      }
      // Modulo 16, adding 12 is the same as taking off 4: the value runs 0, 12, 8, 4 one way and
      // 0, 4, 8, 12 the other.
      swipe.rotate[0] = static_cast<std::uint16_t>((swipe.rotate[0] + (toRight ? 12 : -12)) & 0xF);
      if (done) top.Rno_2 = 2;
      break;
    }
    case 2:
      if (!ButtonsSettled(sw)) break;
      sw.busy = 0;
      slide.disp_off = 1;
      // At this point the new page stands at offset 0 through next_cursor. Moving the cursor and
      // clearing the slots in the same frame lets the single-page drawing take over without a
      // jump.
      sw.note.man_cursor = sw.note.next_cursor;
      set_human_tex(k, sw);
      SetObjDispPrevFlag(sw);
      sw.bar_req = kBarSelectDetail;
      status_tp_entry(k, sw);
      PageAtRest(top);
      Goto(top, RNO1_HUMANDETAIL_MAIN);
      break;
    default: break;
  }
}

// Plays the presenting in six sub-steps: start it, bring the panel in, move the icon, slide the
// page off, wait for the buttons and the presenting object, then end it. The mode in Rno_3 is
// untouched by Goto and so still holds here.
void Thrust(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  const std::uint8_t mode = top.Rno_3;
  RTN_3D& panel = Slot(top, HUMAN_DETAIL_PANEL_SLOT);
  RTN_3D& slide = Slot(top, HUMAN_DETAIL_SLIDE_SLOT);
  RTN_3D& page = Slot(top, HUMAN_DETAIL_PAGE_SLOT);
  RTN_3D& icon = Slot(top, HUMAN_DETAIL_ICON_SLOT);
  // Moves the page 16 a call and holds it at 352, which takes 22 calls from 0.
  auto slideOff = [&] { slide.x = static_cast<std::int16_t>(slide.x >= 336 ? 352 : slide.x + 16); };
  switch (top.Rno_2) {
    case 0:
      if (PrintModes(mode)) k.Reg.DISPCNT2 &= ~kLowerBg3;
      HumanPresentStart(k, mode);
      OBJ_DISP_OFF(sw, SW_OBJ_S2D002);
      OBJ_DISP_OFF(sw, SW_OBJ_S2D003);
      SetObjDispPrevFlag(sw);
      top.Rno_2 = 1;
      break;
    case 1: {
      if (k.Gwk.Fade_status != 0 || k.Gwk.Fade_status2 != 0) break;
      // The band closes only for the USA language in modes above 2. It needs three frames from 48,
      // as the panel does for 0, 8, 16, 24, so both end together.
      const bool band = Usa(k) && mode > 2;
      if (band) page.h = static_cast<std::int16_t>(std::max(page.h - 16, 0));
      panel.x = static_cast<std::int16_t>(panel.x < 16 ? panel.x + 8 : 24);
      if ((!band || page.h == 0) && panel.x == 24) {
        panel.timer = 0;
        top.Rno_2 = 2;
      }
      break;
    }
    case 2:
      if (panel.timer != 0) {
        --panel.timer;
        break;
      }
      slideOff();
      // The icon goes 16, 32, 48 and then 64, after which a wait of 10 frames is set for the next
      // sub-step.
      if (icon.x < 48) {
        icon.x = static_cast<std::int16_t>(icon.x + 16);
      } else {
        icon.x = 64;
        panel.timer = 10;
        top.Rno_2 = 3;
      }
      break;
    case 3: {
      // While the timer runs this stays true, but the page has not reached 352 yet, so the step
      // cannot end early. The page enters at 64, is at 224 after the wait and at 336 when the icon
      // reaches -112; the next frame brings 352 and -128 together.
      bool finished = true;
      if (panel.timer != 0) {
        --panel.timer;
      } else if (icon.y > -112) {
        icon.y = static_cast<std::int16_t>(icon.y - 16);
        finished = false;
      } else {
        icon.y = -128;
      }
      slideOff();
      if (slide.x == 352 && finished) top.Rno_2 = 4;
      break;
    }
    case 4:
      // The presenting object must be gone as well as the buttons before the bar is changed.
      if (!CheckObjOut(sw) || k.KX_FindObjWork(HUMAN_PRESENT_OBJ) != nullptr) break;
      sw.req = 0, sw.busy = 0;
      SubwDelTpCheckRect(k, top);
      SetObjDispFlag(k, sw, SW_BTN_REQ_DISP_OFF);
      sw.bar_req = kBarPlane;
      top.Rno_2 = 5;
      break;
    case 5:
      if (!CheckObjOut(sw) || sw.bar_req != 0) break;
      HumanPresentEnd(k, sw, mode, 2);
      break;
    default: break;
  }
}

using Step = void (*)(Korvex&, SUB_WINDOW_WK&);
// The order must match the RNO1_HUMANDETAIL_ values, where Thrust is 2 and PageChange 3.
constexpr std::array<Step, 4> sw_human_detail_proc_tbl = {Init, Main, Thrust, PageChange};

void PolyAt(Korvex& k, int poly, const tb::RECT& rect, int dx, int dy) {
  const auto& info = tb::tp_poly_info_tbl[static_cast<std::size_t>(poly)];
  using kx::graphics::KorvexPoly;
  constexpr int R = KorvexPoly::ROW;
  k.Poly.DispPolyCommon(poly, static_cast<float>(rect.x + dx), static_cast<float>(rect.y + dy), 0, rect.w, rect.h, 0,
                        0, 0, 4096, info.u, info.v, info.w, info.h, 31, R, R, R, false, -1, false);
}

// One person's page, shifted by dx; `person` picks the portrait.
void DrawPage(Korvex& k, const ROUTINE& r, int dx, unsigned person) {
  const RTN_3D& panel = r.rtn3d[HUMAN_DETAIL_PANEL_SLOT];
  const RTN_3D& swipe = r.rtn3d[HUMAN_DETAIL_SWIPE_SLOT];
  const RTN_3D& icon = r.rtn3d[HUMAN_DETAIL_ICON_SLOT];
  for (const auto& p : tb::detail_3d_human_tbl) PolyAt(k, p.sp_id, p.rect, dx, panel.y);
  // Only these polys take the drag offset; the others move with the page alone.
  for (const auto& p : tb::detail_3d_human_tbl8) PolyAt(k, p.sp_id, p.rect, swipe.h + dx, 0);
  PolyAt(k, 72, tb::detail_3d_human_tbl6[0].rect, dx, 0);
  PolyAt(k, 73, tb::detail_3d_human_tbl2[0].rect, dx, 0);
  PolyAt(k, 71, tb::detail_3d_human_tbl5[0].rect, dx + icon.x, icon.y);
  if (!PrintModes(r.Rno_3)) return;
  // The cap at 7 keeps the poly inside the portraits. The portrait moves half as fast again as the
  // icon: 64 becomes 96.
  PolyAt(k, kPortrait + static_cast<int>(std::min(person, 7u)), tb::detail_3d_human_tbl4[0].rect,
         dx + icon.x * 3 / 2, 0);
}

void DrawLabelAndArrows(Korvex& k, const ROUTINE& r) {
  const std::uint8_t mode = r.Rno_3;
  if (PrintModes(mode) && r.Rno_1 != RNO1_HUMANDETAIL_THRUST)
    k.Sprite.sprite_disp(mode < HUMAN_MODE_FOOT ? 58 : 87, 40, 368, 0, 0, false);
  // The arrows show only where a page can be turned, so they vanish during a slide or a
  // presenting.
  if (r.Rno_1 != RNO1_HUMANDETAIL_MAIN) return;
  const auto& left = tb::status_human_tp_tbl[0];
  const auto& right = tb::status_human_tp_tbl[1];
  disp_poly_page_l(k, left.x, left.y, 0x7000, k.TP_Check_On(left.x, left.y, left.w, left.h) ? 1 : 0, 1);
  disp_poly_page_r(k, right.x, right.y, 0x7000, k.TP_Check_On(right.x, right.y, right.w, right.h) ? 1 : 0, 1);
}

}  // namespace

// The top level is fetched anew after the step because a step may have popped it.
void sw_human_detail(Korvex& k, SUB_WINDOW_WK& sw) {
  RunStep(k, sw_human_detail_proc_tbl, SW_HUMAN_DETAIL, sw.Top().Rno_1, k, sw);
  if (sw.Top().Rno_0 != SW_HUMAN_DETAIL) return;  // closed this frame: the list draws itself
  if (sw.Top().rtn3d[HUMAN_DETAIL_PAGE_SLOT].disp_off == 0) disp_sw_human_detail(k, sw);
  else disp_sw_human_detail_page_change(k, sw);
}

void disp_sw_human_detail(Korvex& k, SUB_WINDOW_WK& sw) {
  const ROUTINE& r = sw.Top();
  DrawPage(k, r, r.rtn3d[HUMAN_DETAIL_SLIDE_SLOT].x, sw.note.man_cursor);
  DrawLabelAndArrows(k, r);
}

void disp_sw_human_detail_page_change(Korvex& k, SUB_WINDOW_WK& sw) {
  const ROUTINE& r = sw.Top();
  const RTN_3D& slide = r.rtn3d[HUMAN_DETAIL_SLIDE_SLOT];
  DrawPage(k, r, slide.x, sw.note.man_cursor);
  DrawPage(k, r, slide.y, sw.note.next_cursor);
  DrawLabelAndArrows(k, r);
}

}  // namespace kx::subwindow
