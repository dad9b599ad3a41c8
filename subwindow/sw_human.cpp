/*
 * Runs the portrait card list as a step machine: sw_human calls the step named by the top level's
 * Rno_1, then draws the list if it, or a page window over it, is on top. Rno_2 holds the phase
 * inside a step, and Rno_3 carries the mode to the drawing and the result. The steps write
 * positions, sizes and flags into the level's panel slots and sw.note, and the drawing reads them
 * back. Init leads through Appear to Main, where A opens a page and X presents the card. A closed
 * page comes back through FromDetail, and a finished present closes the list in HumanPresentEnd.
 */
#include "subwindow/sw_human.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_note_page.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_stack.h"
#include "tables/generated/engine_models_data.h"
#include "tables/generated/engine_subwindow_data.h"

namespace kx::subwindow {

using namespace kx::engine;
namespace tb = kx::tables;

namespace {

// The chosen profile card while its page opens; not saved.
struct HumanCursorWk {
  std::int16_t x = 0, y = 0;
};
HumanCursorWk& HumanCursor(Korvex& k) { return k.libraryStates.Get<HumanCursorWk>(); }

// Values for sw.bar_req. The steps that write one later wait until bar_req reads 0 again before
// they go on.
constexpr std::uint8_t kBarSelect = 78, kBarPlane = 4;
constexpr std::uint32_t kSeCursor = 1, kSeDecide = 2, kSePage = 8, kSeDetail = 9, kSeQuestion = 34,
                        kSeQuestionBrevan = 39;
// DISPCNT2 bit that ToDetail sets when a print mode opens a page. FromDetail clears it in every
// mode, so the two must stay paired.
constexpr std::uint32_t kLowerBg3 = 0x800;
// Parked position of the tab (y) and the side panel (x). The slide helpers must land on exactly
// this value, because Leave and Thrust compare with ==.
constexpr std::int16_t kAway = -50;
// Target y of the chosen card in ToDetail. The smaller one applies only to questions in the USA
// language, where the header band is drawn too.
constexpr int kCardLine = 62, kCardLineUsa = 38;

RTN_3D& Slot(ROUTINE& level, int n) { return level.rtn3d[static_cast<std::size_t>(n)]; }
RTN_3D& Cursor(ROUTINE& level) { return Slot(level, HUMAN_CURSOR_SLOT); }

// Resets Rno_2 by default, so the next step starts at its first phase. Rno_3 is left alone, which
// is how the mode survives every change of step.
void Goto(ROUTINE& level, std::uint8_t step, std::uint8_t sub = 0) {
  level.Rno_1 = step;
  level.Rno_2 = sub;
}
// True for modes 0 to 6, so footprints count as print modes here too.
bool PrintModes(std::uint8_t mode) { return mode < HUMAN_MODE_QUESTION; }
bool ButtonsSettled(const SUB_WINDOW_WK& sw) { return CheckObjIn(sw) && sw.bar_req == 0; }
bool Usa(const Korvex& k) { return k.Gwk.Language_flag == Korvex::LANGUAGE_USA; }

// A cursor past the eighth card is held at 7, so the table is not read beyond that entry.
void PlaceCursor(ROUTINE& level, unsigned cursor) {
  const tb::RECT& r = tb::cur_rect_tbl[std::min(cursor, 7u)];
  Cursor(level).x = r.x;
  Cursor(level).y = r.y;
}

// The card page's layout of the first step, also brought back when the page window closes:
// otherwise the sliding page would still cover the cards.
void CardLayout(ROUTINE& level, unsigned cursor) {
  RTN_3D& frame = Slot(level, HUMAN_FRAME_SLOT);
  frame.x = 32, frame.y = 36, frame.w = static_cast<std::int16_t>(tb::status_3d_tbl[0].rect.w), frame.h = 19;
  frame.timer = 0;
  RTN_3D& cursorSlot = Cursor(level);
  PlaceCursor(level, cursor);
  cursorSlot.w = 10, cursorSlot.flag = 0;
  // x = 255 puts the page at the right edge, ready to slide in again. Clearing flag lets the card
  // list be drawn, since dispSwHumanListCom skips it while flag is set.
  RTN_3D& page = Slot(level, HUMAN_PAGE_SLOT);
  page.x = 255, page.disp_off = 1, page.flag = 0;
  Slot(level, HUMAN_BAND_SLOT).h = 0, Slot(level, HUMAN_BAND_SLOT).disp_off = 1;
  RTN_3D& side = Slot(level, HUMAN_SIDE_SLOT);
  side.y = 56, side.h = 96;
}

// Modes 0 to 3 get the HUMAN set, 4 to 6 the ASHIATO set, and 7 and above the HUMAN2 set.
std::uint8_t ButtonSet(std::uint8_t mode) {
  if (mode < HUMAN_MODE_FOOT) return SW_BTN_REQ_HUMAN;
  return PrintModes(mode) ? SW_BTN_REQ_ASHIATO : SW_BTN_REQ_HUMAN2;
}

// Phase 0 hides the old buttons, loads the textures and parks the panels. Phase 1 waits until the
// buttons are out before it asks for this mode's set, so the two sets do not overlap.
void Init(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SW_NOTE& n = sw.note;
  if (top.Rno_2 == 0) {
    n.man_page = 0, n.current_mode = 1, n.man_cursor = 0;
    SubwDelTpCheckRect(k, top);
    SetObjDispFlag(k, sw, SW_BTN_REQ_HIDE);
    k.Tex.KX_LoadTexture(1, "sai_101", 255);
    k.Tex.KX_LoadTexture(2, "sai_102", 0);
    set_human_tex(k, sw);
    set_note_tex(k, sw, 1);
    set_nolb_tex(k, sw, 1);
    set_ntdt_tex(k, sw, 1);
    top.ClearRtn3D();
    CardLayout(top, 0);
    // CardLayout leaves the cursor's disp_off alone, so it is hidden here. Main shows it again.
    Cursor(top).disp_off = 1;
    Slot(top, HUMAN_TAB_SLOT).y = kAway;
    Slot(top, HUMAN_SIDE_SLOT).x = kAway;
    n.rotate = 90;
    top.Rno_2 = 1;
  } else if (CheckObjOut(sw)) {
    SetObjDispFlag(k, sw, ButtonSet(top.Rno_3));
    sw.bar_req = kBarSelect;
    k.Se_play(kSePage);
    Goto(top, RNO1_HUMANLIST_APPEAR);
  }
  // Runs in both phases, so the call that sets 90 already leaves 80, and the cards may be fully
  // turned before Appear begins. rotate is unsigned, so the test has to come before the
  // subtraction or it would wrap.
  n.rotate = static_cast<std::uint16_t>(n.rotate <= 10 ? 0 : n.rotate - 10);
}

// Moves by 8 and stops at 0 without passing it: from -50 through -42, -34, -26, -18, -10 and -2 to
// 0, seven calls.
void SlideIn(std::int16_t& v) { v = static_cast<std::int16_t>(v < -8 ? v + 8 : 0); }

void Appear(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SW_NOTE& n = sw.note;
  if (top.Rno_2 == 0) {
    std::int16_t& tab = Slot(top, HUMAN_TAB_SLOT).y;
    std::int16_t& side = Slot(top, HUMAN_SIDE_SLOT).x;
    SlideIn(tab);
    SlideIn(side);
    n.rotate = static_cast<std::uint16_t>(n.rotate < 11 ? 0 : n.rotate - 10);
    if (tab == 0 && side == 0 && n.rotate == 0) top.Rno_2 = 1;
    return;
  }
  // Touch entry and key input start only after the buttons and the bar have settled. Until then
  // the level stays in this phase.
  if (!ButtonsSettled(sw)) return;
  sw.busy = 0, sw.req = 0;
  human_tp_entry(k, sw);
  Goto(top, RNO1_HUMANLIST_MAIN);
}

// Right and left wrap within the row; up and down swap the rows.
std::uint8_t MovedCursor(std::uint8_t c, std::uint16_t trg) {
  // Cards 0 to 3 are the upper row and 4 to 7 the lower, so 3 goes to 0 and 7 to 4. Right is
  // tested before left, and both before up and down, so a diagonal press moves sideways only.
  if (trg & Korvex::PAD_KEY_RIGHT) return static_cast<std::uint8_t>(c == 3 ? 0 : c == 7 ? 4 : c + 1);
  if (trg & Korvex::PAD_KEY_LEFT) return static_cast<std::uint8_t>(c == 4 ? 7 : c == 0 ? 3 : c - 1);
  return static_cast<std::uint8_t>(c > 3 ? c - 4 : c + 4);
}

// Common exit from Main to an animated step. The touch rectangles go first, so touches cannot
// change the card while it moves, and busy stays 3 until a later step clears it.
void Decide(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& top, std::uint8_t step) {
  SubwDelTpCheckRect(k, top);
  sw.busy = 3;
  if (PrintModes(top.Rno_3)) set_human_it_tex(k, sw, sw.note.man_cursor);
  Goto(top, step);
}

void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SW_NOTE& n = sw.note;
  const std::uint8_t mode = top.Rno_3;
  const std::uint16_t trg = k.Joy.trg;
  constexpr std::uint16_t kDirections =
      Korvex::PAD_KEY_RIGHT | Korvex::PAD_KEY_LEFT | Korvex::PAD_KEY_UP | Korvex::PAD_KEY_DOWN;
  // A touch takes precedence over the direction keys in the same frame. man_cursor is used as it
  // stands; only the textures and the sound follow here, and the request is cleared so that it is
  // handled once.
  if (sw.cursor_change == NOTE_CURSOR_TOUCHED) {
    if (PrintModes(mode)) set_human_it_tex(k, sw, n.man_cursor);
    sw.cursor_change = 0;
    k.Se_play(kSeCursor);
  } else if (trg & kDirections) {
    n.man_cursor = MovedCursor(n.man_cursor, trg);
    if (PrintModes(mode)) set_human_it_tex(k, sw, n.man_cursor);
    k.Se_play(kSeCursor);
  }
  // The cursor hidden by Init appears on the first frame without a touch on the screen. Nothing in
  // Main hides it again.
  if (!k.TP_Check_On(0, 0, 255, 192)) Cursor(top).disp_off = 0;
  PlaceCursor(top, n.man_cursor);
  if (trg & Korvex::PAD_BUTTON_A) {
    k.Se_play(kSeDetail);
    // Remembers where the card sits now, since ToDetail glides this copy to a different place than
    // the cursor slot.
    HumanCursor(k).x = Cursor(top).x, HumanCursor(k).y = Cursor(top).y;
    Decide(k, sw, top, PrintModes(mode) ? RNO1_HUMANLIST_TODETAIL : RNO1_HUMANLIST_TODETAIL2);
  } else if (trg & Korvex::PAD_BUTTON_X) {
    Decide(k, sw, top, RNO1_HUMANLIST_THRUST);
  }
  // B is the back button's key: the list is left by presenting only.
}

// Steps by 8 and then jumps to the parked value: 0, -8, -16, -24, -32, -40, -50. At -50 another
// call gives -50 again, so repeated calls are harmless.
void SlideAwayY(std::int16_t& v) { v = static_cast<std::int16_t>(v - 8 < -41 ? kAway : v - 8); }
// The wider limit lets x reach -56 before it is set back to -50, so from 0 this takes eight calls
// where the tab takes six.
void SlideAwayX(std::int16_t& v) { v = static_cast<std::int16_t>(v - 8 < -57 ? kAway : v - 8); }
// +10 up to 90; true when it was already at 80 or more.
bool TurnAway(std::uint16_t& rotate) {
  // Read before the addition: the call that goes from 70 to 80 still returns false, and the next
  // one sets 90 and returns true. From 0 that is the ninth call.
  const bool late = rotate >= 80;
  rotate = static_cast<std::uint16_t>(rotate >= 80 ? 90 : rotate + 10);
  return late;
}

void Leave(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      Cursor(top).disp_off = 1;
      SetObjDispFlag(k, sw, SW_BTN_REQ_HIDE);
      top.Rno_2 = 1;
      break;
    case 1: {
      std::int16_t& tab = Slot(top, HUMAN_TAB_SLOT).y;
      std::int16_t& side = Slot(top, HUMAN_SIDE_SLOT).x;
      SlideAwayY(tab);
      SlideAwayX(side);
      // TurnAway has to stay first in this condition. Behind the other tests, short-circuiting
      // would hold the rotation until both panels were away.
      if (TurnAway(sw.note.rotate) && tab == kAway && side == kAway) top.Rno_2 = 2;
      break;
    }
    case 2:
      if (!ButtonsSettled(sw)) break;
      SwPop(k, sw, false);
      // Top() is fetched again because the pop has uncovered the window below. It is that window's
      // phase which is set to 3, not the list's.
      sw.Top().Rno_2 = 3;
      break;
    default: break;
  }
}

// v += (t - v) / 5, truncating towards zero.
void Glide(std::int16_t& v, int t) { v = static_cast<std::int16_t>(v + (t - v) / 5); }
bool Near(int v, int t) { return v != t && v >= t - 8 && v <= t + 8; }

// Serves both TODETAIL and TODETAIL2 and tells them apart by Rno_1. Phase 0 moves all the parts at
// once and ends when the slowest is in place; phase 1 waits briefly and then opens the page
// window.
void ToDetail(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  const bool question = top.Rno_1 == RNO1_HUMANLIST_TODETAIL2;
  const bool band = question && Usa(k);
  if (!question) k.Reg.DISPCNT2 |= kLowerBg3;
  RTN_3D& frame = Slot(top, HUMAN_FRAME_SLOT);
  RTN_3D& cursor = Cursor(top);
  RTN_3D& page = Slot(top, HUMAN_PAGE_SLOT);
  RTN_3D& header = Slot(top, HUMAN_BAND_SLOT);
  if (top.Rno_2 == 0) {
    const int line = band ? kCardLineUsa : kCardLine;
    page.disp_off = 0, header.disp_off = 0;
    // From 255 the page takes ten steps of 24 to reach 15, and the eleventh call sets 0. Only then
    // does flag stop the drawing of the card list, which the page now replaces.
    if (page.x > 24) {
      page.x = static_cast<std::int16_t>(page.x - 24);
    } else {
      page.x = 0;
      page.flag = 1;
    }
    Glide(cursor.x, 19);
    Glide(cursor.y, line);
    // Brings x to exactly 19 from either side. For example, 30 glides to 28 and is moved to 20,
    // and the next call sets 19. Without this, x would stall a few pixels away and the step would
    // never end.
    if (cursor.x >= 8 && cursor.x <= 10) cursor.x = static_cast<std::int16_t>(cursor.x + 8);
    else if ((cursor.x >= 11 && cursor.x <= 18) || (cursor.x >= 20 && cursor.x <= 27)) cursor.x = 19;
    else if (cursor.x >= 28 && cursor.x <= 30) cursor.x = static_cast<std::int16_t>(cursor.x - 8);
    if (Near(cursor.y, line)) cursor.y = static_cast<std::int16_t>(line);
    if (!question) {
      HumanCursorWk& chosen = HumanCursor(k);
      Glide(chosen.x, 190);
      Glide(chosen.y, 82);
      std::int16_t& x = chosen.x;
      if (x >= 179 && x <= 189) x = static_cast<std::int16_t>(x > 181 ? 190 : x + 8);
      else if (x >= 191 && x <= 201) x = static_cast<std::int16_t>(x - 8);
      if (Near(chosen.y, 82)) chosen.y = 82;
    }
    frame.x = static_cast<std::int16_t>(std::min(frame.x + 8, 96));
    // Shrinks by 8 but never goes below 133: 142 gives 134, then 133.
    frame.w = static_cast<std::int16_t>(frame.w >= 142 ? frame.w - 8 : 133);
    const int frameY = band ? 38 : 62;
    frame.y = static_cast<std::int16_t>(band ? std::max(frame.y - 2, frameY) : std::min(frame.y + 8, frameY));
    // The frame opens downwards only after it and the page have arrived. Its height goes 27, 35,
    // 43, 51, 59, 66, and the header band needs the same six calls to reach 48.
    if (frame.x == 96 && frame.w == 133 && frame.y == frameY && page.x == 0) {
      frame.h = static_cast<std::int16_t>(std::min(frame.h + 8, 66));
      if (band) header.h = static_cast<std::int16_t>(std::min(header.h + 8, 48));
    }
    // Once the card has arrived, its width starts growing at frame height 51: 18, then 26 at 59
    // and 34 at 66, so card and frame finish in the same call.
    if (cursor.x == 19 && cursor.y == line && frame.h > 44)
      cursor.w = static_cast<std::int16_t>(std::min(cursor.w + 8, 34));
    RTN_3D& side = Slot(top, HUMAN_SIDE_SLOT);
    side.y = static_cast<std::int16_t>(side.y <= 96 ? 64 : side.y - 32);
    side.h = static_cast<std::int16_t>(side.h <= 96 ? 64 : side.h - 32);
    if (frame.h == 66 && cursor.w == 34 && (!band || header.h == 48)) {
      if (!band) cursor.flag = 1;
      frame.timer = 1;
      top.Rno_2 = 1;
    }
    return;
  }
  if (frame.timer != 0) {
    // With timer at 1 this holds the finished picture for one call before the page window is
    // pushed.
    --frame.timer;
    return;
  }
  // Copied by value before the push, since both levels need it. The list is given FROMDETAIL as
  // its step, so it restores its layout when the page closes.
  const std::uint8_t mode = top.Rno_3;
  SwPush(sw, SwRno(SW_HUMAN, RNO1_HUMANLIST_FROMDETAIL, 0, mode), SwRno(SW_HUMAN_DETAIL, 0, 0, mode));
}

void FromDetail(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      set_human_tex(k, sw);
      k.Reg.DISPCNT2 &= ~kLowerBg3;
      // man_cursor is read again here, so the cursor comes back on the card it names now, even if
      // that changed while the page was open.
      CardLayout(top, sw.note.man_cursor);
      top.Rno_2 = 4;
      break;
    case 4:
      sw.bar_req = kBarSelect;
      OBJ_DISP_OFF(sw, SW_OBJ_BTN03);
      top.Rno_2 = 5;
      break;
    case 5:
      if (!CheckObjOut(sw) || sw.bar_req != 0) break;
      sw.busy = 0, sw.req = 0;
      human_tp_entry(k, sw);
      Goto(top, RNO1_HUMANLIST_MAIN);
      break;
    default: break;
  }
}

// 8 a frame towards the target, snapping within 8.
void Toward(std::int16_t& v, int t) {
  // Every distance of 8 or less snaps, so v cannot swing around the target.
  if (v >= t - 8 && v <= t + 8) v = static_cast<std::int16_t>(t);
  else v = static_cast<std::int16_t>(v + (v < t ? 8 : -8));
}

void Thrust(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  const std::uint8_t mode = top.Rno_3;
  RTN_3D& cursor = Cursor(top);
  RTN_3D& frame = Slot(top, HUMAN_FRAME_SLOT);
  switch (top.Rno_2) {
    case 0:
      HumanPresentStart(k, mode);
      cursor.disp_off = 1;
      OBJ_DISP_OFF(sw, SW_OBJ_S2D002);
      OBJ_DISP_OFF(sw, SW_OBJ_S2D003);
      top.Rno_2 = 1;
      [[fallthrough]];
    case 1: {
      // A question's present starts fades on both screens, and nothing moves until both are over.
      if (k.Gwk.Fade_status != 0 || k.Gwk.Fade_status2 != 0) break;
      Toward(cursor.x, 96);
      Toward(cursor.y, 64);
      cursor.w = static_cast<std::int16_t>(std::min(cursor.w + 8, 34));
      std::int16_t& tab = Slot(top, HUMAN_TAB_SLOT).y;
      std::int16_t& side = Slot(top, HUMAN_SIDE_SLOT).x;
      tab = static_cast<std::int16_t>(std::max(tab - 8, static_cast<int>(kAway)));
      side = static_cast<std::int16_t>(std::max(side - 8, static_cast<int>(kAway)));
      // Called outside the condition below, so the cards turn on every frame whatever the other
      // parts are doing.
      const bool late = TurnAway(sw.note.rotate);
      if (late && cursor.x == 96 && cursor.y == 64 && cursor.w == 34 && tab == kAway && side == kAway) {
        // The card list stops being drawn and the single portrait takes over at the cursor's
        // position.
        Slot(top, HUMAN_PAGE_SLOT).flag = 1;
        cursor.flag = 1;
        frame.timer = 10;
        top.Rno_2 = 2;
      }
      break;
    }
    case 2:
      if (frame.timer != 0) {
        --frame.timer;
        break;
      }
      // After ten waiting calls the portrait rises from y 64 by 16 a call. The seventh reaches
      // -48, where it is switched off and parked at -64.
      cursor.y = static_cast<std::int16_t>(cursor.y - 16);
      if (cursor.y <= -48) {
        cursor.y = -64;
        cursor.flag = 0;
        top.Rno_2 = 3;
      }
      break;
    case 3:
      // Waits for the present mark that HumanPresentStart set for a question. The buttons and the
      // bar are changed only after it is gone.
      if (k.KX_FindObjWork(HUMAN_PRESENT_OBJ) != nullptr) break;
      SubwDelTpCheckRect(k, top);
      SetObjDispFlag(k, sw, SW_BTN_REQ_HIDE);
      sw.bar_req = kBarPlane;
      top.Rno_2 = 4;
      break;
    case 4:
      if (!CheckObjOut(sw) || sw.bar_req != 0) break;
      // Pops this level, so nothing may use top, cursor or frame afterwards.
      HumanPresentEnd(k, sw, mode, 1);
      break;
    default: break;
  }
}

using Step = void (*)(Korvex&, SUB_WINDOW_WK&);
// Indexed by Rno_1, so the order must match the RNO1_HUMANLIST constants. ToDetail appears twice,
// at 4 and 7.
constexpr std::array<Step, 8> sw_human_list_proc_tbl = {Init,     Appear,     Main,   Leave,
                                                        ToDetail, FromDetail, Thrust, ToDetail};

// Height comes from the caller and not from the table, which lets the header band grow while its
// width and texture area stay fixed.
void Panel(Korvex& k, const tb::SW_3D_POLY& poly, int x, int y, int h, std::int32_t z) {
  const auto& info = tb::tp_poly_info_tbl[static_cast<std::size_t>(poly.sp_id)];
  using kx::graphics::KorvexPoly;
  constexpr int R = KorvexPoly::ROW;
  k.Poly.DispPolyCommon(poly.sp_id, static_cast<float>(x), static_cast<float>(y), z, poly.rect.w, h, 0, 0, 0, 4096,
                        info.u, info.v, info.w, info.h, 31, R, R, R, false, -1, false);
}

void dispSwHumanListCom(Korvex& k, SUB_WINDOW_WK& sw, const ROUTINE& r, bool detailOnTop) {
  const SW_NOTE& n = sw.note;
  // The tab shows only while the cards stand flat. It is also left out while a print mode's page
  // opens, but returns once the page window is on top.
  if ((r.Rno_1 != RNO1_HUMANLIST_TODETAIL || detailOnTop) && n.rotate == 0) {
    const auto& tab = tb::status_3d_tbl2[std::min<std::size_t>(n.current_mode, 1)];
    Panel(k, tab, tab.rect.x, tab.rect.y, tab.rect.h, 0x5000);
  }
  const RTN_3D& page = r.rtn3d[HUMAN_PAGE_SLOT];
  // rotate is in degrees and is converted to 65536 units a turn, so 90 becomes 16384.
  if (page.flag == 0) k.Poly.DispStatusList(0, 0, 0, n.rotate * 65536 / 360, 0, 0, 4096, NOTE_PAGE_ENTRIES, false);
  const RTN_3D& cursor = r.rtn3d[HUMAN_CURSOR_SLOT];
  if (cursor.disp_off == 0) dispCursorPoly3(k, cursor.x, cursor.y, tb::status_3d_tbl3[0]);
  if (cursor.flag == 1) {
    using kx::graphics::KorvexPoly;
    constexpr int R = KorvexPoly::ROW;
    k.Poly.DispPolyCommon(static_cast<int>(tb::TP_MAN_ICN), static_cast<float>(cursor.x + 2),
                          static_cast<float>(cursor.y + 2), 0x4000, 64, 64, 0, 0, 0, 4096, 0, 0, 256, 256, 31, R, R,
                          R, false, -1, false);
  }
}

}  // namespace

std::uint8_t HumanMode(const SUB_WINDOW_WK& sw) { return sw.Top().Rno_3; }

void set_human_tex(Korvex& k, SUB_WINDOW_WK& sw) {
  set_man_tex(k, sw);
  if (PrintModes(HumanMode(sw))) set_human_it_tex(k, sw, sw.note.man_cursor);
}

void set_human_it_tex(Korvex& k, SUB_WINDOW_WK& sw, unsigned cursor) {
  set_finger_tex(k, sw, 1, cursor);
  set_note_tex(k, sw, 1);
  set_nolb_tex(k, sw, 1);
}

void set_human_eff_tex(Korvex& k, SUB_WINDOW_WK& sw) {
  if (PrintModes(HumanMode(sw))) set_human_it_tex_eff(k, sw, sw.note.next_cursor);
}

// Loads the same three kinds of texture as set_human_it_tex but passes 0 and 3 where that passes
// 1. set_human_eff_tex calls it with next_cursor instead of the current card.
void set_human_it_tex_eff(Korvex& k, SUB_WINDOW_WK& sw, unsigned cursor) {
  set_finger_tex(k, sw, 0, cursor);
  set_note_tex(k, sw, 3);
  set_nolb_tex(k, sw, 3);
}

void set_human_it_tex2(Korvex&, SUB_WINDOW_WK&) {}
void set_human_itc_tex(Korvex&, SUB_WINDOW_WK&) {}
void set_human_it_tex_eff2(Korvex&, SUB_WINDOW_WK&) {}

void HumanPresentStart(Korvex& k, std::uint8_t mode) {
  if (PrintModes(mode)) {
    k.Se_play(kSeDecide);
    return;
  }
  k.Obj.KX_ObjSet(HUMAN_PRESENT_OBJ);
  k.Se_play((k.Gwk.Status_flag[0] & Korvex::STSF_BREVAN) ? kSeQuestionBrevan : kSeQuestion);
  // Thrust checks the status of both fades before it moves anything, so they have to be started
  // together here.
  k.Fade.Fade_set(3, 1, 4, 31);
  k.Fade.Fade_set2(3, 1, 4, 31);
}

void HumanPresentEnd(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t mode, int levels) {
  // Taken before the windows close, because the result is worked out from it afterwards.
  const std::uint8_t cursor = sw.note.man_cursor;
  if (PrintModes(mode)) {
    sw.req = 0, sw.busy = 0;
    for (int i = 0; i < levels; ++i) SwPop(k, sw, false);
    k.SwFlag = cursor;
    return;
  }
  for (int i = 0; i < levels; ++i) SwPop(k, sw, false);
  // The windows are already closed at this point, so a mode without a row still leaves the list
  // and only the message is missing.
  if (mode >= tb::human_info.size()) {
    // The answer table has a row per question mode; past it there is no answer to give.
    plat::LogError("profiles: mode " + std::to_string(mode) + " has no answer row; no message is set");
    return;
  }
  // Indexed by the mode itself, not by mode minus 7. Modes 0 to 6 returned above, so their rows
  // are not read here.
  const auto& row = tb::human_info[mode];
  // The card's position is translated through human_idx_tbl before the comparison, so correct_no
  // holds a value from that table and not a card position.
  const bool right = row.correct_no == tb::human_idx_tbl[std::min<std::size_t>(cursor, 15)];
  k.Message_set(right ? row.mes_no_true : row.mes_no_false);
  k.Gwk.Mess_move_flag = 1;
  k.Mess.Mess_trans_flag = 1;
}

void sw_human(Korvex& k, SUB_WINDOW_WK& sw) {
  RunStep(k, sw_human_list_proc_tbl, SW_HUMAN, sw.Top().Rno_1, k, sw);
  // Read after the step has run, because the step may have pushed the page or popped the list.
  // After a pop to another window nothing is drawn.
  const std::uint8_t top = sw.Top().Rno_0;
  if (top == SW_HUMAN || top == SW_HUMAN_DETAIL) disp_sw_human_list(k, sw);
}

void disp_sw_human_list(Korvex& k, SUB_WINDOW_WK& sw) {
  const bool detailOnTop = sw.Top().Rno_0 == SW_HUMAN_DETAIL;
  // With the page on top the list is one level down, so stack 0 would index before the array.
  if (detailOnTop && sw.stack == 0) return;
  const ROUTINE& r = detailOnTop ? sw.Rtn[sw.stack - 1] : sw.Top();
  // Before Init's first phase has run, the slots and textures are not set up for this list, so
  // nothing is drawn from them.
  if (r.Rno_0 != SW_HUMAN || (r.Rno_1 == RNO1_HUMANLIST_INIT && r.Rno_2 == 0)) return;
  dispSwHumanListCom(k, sw, r, detailOnTop);
  const std::uint8_t mode = r.Rno_3;
  if (PrintModes(mode)) {
    // disp_sw_human_list: the comparison's label.
    if (r.Rno_1 != RNO1_HUMANLIST_THRUST)
      k.Sprite.sprite_disp(mode < HUMAN_MODE_FOOT ? 58 : 87, 40, 112, 0, 0, false);
    return;
  }
  // disp_sw_human_list2: the page sliding in, and the second layout's header band.
  const RTN_3D& page = r.rtn3d[HUMAN_PAGE_SLOT];
  // ToDetail clears disp_off when the slide begins. page.x is added to each panel's own x, so the
  // whole page moves as one and rests at its table positions when page.x is 0.
  if (page.disp_off == 0) {
    for (const auto& p : tb::status_3d_tbl5)
      Panel(k, p, p.rect.x + page.x, p.rect.y, p.rect.h, p.sp_id == 35 ? 0x4000 : 0x5000);
  }
  const RTN_3D& header = r.rtn3d[HUMAN_BAND_SLOT];
  if (Usa(k) && header.disp_off == 0) {
    for (const auto& p : tb::detail_3d_tbl4) Panel(k, p, p.rect.x, p.rect.y, header.h, 0x7000);
  }
}

}  // namespace kx::subwindow
