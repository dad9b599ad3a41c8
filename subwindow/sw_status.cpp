/*
 * Runs the list window of the court record: it flips in, lets the player browse items or profiles,
 * and then opens the detail, flies a presented entry off, or returns to the window below.
 * sw_status picks a function by the top level's Rno_1 and draws afterwards; functions with several
 * phases count them in Rno_2, which Goto resets. Pages and cursors live in sw.note, panel
 * positions and timers in the level's rtn3d slots. Input is taken again only once the buttons have
 * settled, busy is 0 and the touch rectangles are registered.
 */
#include "subwindow/sw_status.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_note_page.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_stack.h"
#include "tables/generated/engine_models_data.h"
#include "tables/generated/engine_subwindow_data.h"
#include "engine/court_record_links.h"

namespace kx::subwindow {

using namespace kx::engine;
namespace tb = kx::tables;

namespace {

constexpr std::uint8_t kTalkWindow = 10;
constexpr std::uint8_t kBarStatus = 14, kBarStatusAdd = 20, kBarStatusForce = 22, kBarThrust2 = 28,
                       kBarThrust3 = 30;
constexpr std::uint32_t kSeCursor = 1, kSeDecide = 2, kSeCancel = 3, kSeModeChange = 8, kSeDetail = 9;
constexpr std::uint16_t kCutInDone = 0xFFFC;  // the cut-in's signal that lets a demanded present through
constexpr std::uint8_t kTantei = 4, kTanteiSlock = 11, kTanteiPresent = 9;
constexpr std::uint16_t kDirections = 0xF0;
constexpr std::uint16_t kPadX = 0x400;
constexpr int kArrowLeftX = 20, kArrowRightX = 222, kArrowY = 84;
constexpr std::int16_t kAway = -50;
constexpr std::int16_t kThrustX = 96, kThrustY = 64, kThrustW = 34;

RTN_3D& Slot(ROUTINE& level, int n) { return level.rtn3d[static_cast<std::size_t>(n)]; }
RTN_3D& Cursor(ROUTINE& level) { return Slot(level, NOTE_CURSOR_SLOT); }

void Goto(ROUTINE& level, std::uint8_t step, std::uint8_t sub = 0) {
  level.Rno_1 = step;
  level.Rno_2 = sub;
}

bool Presenting(const Korvex& k) {
  return k.Gwk.Rno_3 == STATUS_OPEN_TRIAL || k.Gwk.Rno_3 == STATUS_OPEN_INVESTIGATION;
}
bool Sts(const Korvex& k, std::uint32_t bit) { return (k.Gwk.Status_flag[0] & bit) != 0; }
// The gate used before input is accepted again: the buttons have arrived and no bar change is
// still pending.
bool ButtonsSettled(const SUB_WINDOW_WK& sw) { return CheckObjIn(sw) && sw.bar_req == 0; }

// A cursor past the page's eight places uses the last rectangle instead of reading beyond the
// table.
const tb::RECT& CursorRect(unsigned cursor) { return tb::cur_rect_tbl[std::min(cursor, 7u)]; }
void PlaceCursor(ROUTINE& level, unsigned cursor) {
  const tb::RECT& r = CursorRect(cursor);
  Cursor(level).x = r.x;
  Cursor(level).y = r.y;
}

// At level 0 there is nothing to return to, so only the rectangles go and the window stays. SwPop
// would log that case and replace the window with the idle one.
void Pop(Korvex& k, SUB_WINDOW_WK& sw) {
  if (sw.stack > 0) SwPop(k, sw, false);
  else SubwDelTpCheckRect(k, sw.Top());
}

// +step each frame until the value would pass the end, then the end.
void Advance(std::uint16_t& v, int step, int end) { v = static_cast<std::uint16_t>(std::min<int>(v + step, end)); }
// From -50 this gives -42, -34, -26, -18, -10 and then 0, so the panel is in after six frames.
void SlideIn(std::int16_t& v) { v = static_cast<std::int16_t>(v + 8 > -9 ? 0 : v + 8); }
// From 0 the value reaches -40 after five frames and becomes -50 on the sixth. Further calls leave
// it at -50, which SlotsAway relies on.
void SlideAwayY(std::int16_t& v) { v = static_cast<std::int16_t>(v - 8 < -41 ? kAway : v - 8); }
// The bound differs from the vertical one: from 0 it runs down to -56 and then goes to -50 on the
// eighth frame. At -50 the next value, -58, is below -57, so it stays there.
void SlideAwayX(std::int16_t& v) { v = static_cast<std::int16_t>(v - 8 < -57 ? kAway : v - 8); }
bool SlotsAway(ROUTINE& level) {
  return Slot(level, STATUS_SLIDE_Y_SLOT).y == kAway && Slot(level, STATUS_SLIDE_X_SLOT).x == kAway;
}


// Has to run before OpenOnAddedEntry, which falls back on item_page_max.
void ResetPages(Korvex& k, SW_NOTE& n) {
  n.item_page = n.item_cursor = n.man_page = n.man_cursor = 0;
  n.r_appear_flag = 1;
  n.item_page_max = static_cast<std::uint8_t>(NoteLastPage(NoteCount(k, NOTE_ITEM)));
  n.man_page_max = static_cast<std::uint8_t>(NoteLastPage(NoteCount(k, NOTE_MAN)));
}

// The added entry's place; with no match the last entry, and 0 on an empty list.
void OpenOnAddedEntry(Korvex& k, SW_NOTE& n) {
  const int count = NoteCount(k, NOTE_ITEM);
  for (int i = 0; i < count; ++i) {
    if (NoteEntry(k, NOTE_ITEM, i) != k.Gwk.Get_note_id) continue;
    // With eight entries to a page, index 10 is page 1, place 2.
    n.item_page = static_cast<std::uint8_t>(i / NOTE_PAGE_ENTRIES);
    n.item_cursor = static_cast<std::uint8_t>(i % NOTE_PAGE_ENTRIES);
    return;
  }
  n.item_page = n.item_page_max;
  // For 11 entries the last page holds 3, so the cursor goes to place 2.
  const int on = NoteOnPage(count, n.item_page);
  n.item_cursor = static_cast<std::uint8_t>(on == NOTE_PAGE_ENTRIES ? 7 : std::max(on - 1, 0));
}

// Puts both sliding panels at -50, the value Appear slides them in from, and hides the cursor
// until browsing starts. The slots are shared: later steps reuse the timer slot and the horizontal
// slide slot as counters.
void SetPanels(ROUTINE& level) {
  level.ClearRtn3D();
  RTN_3D& timer = Slot(level, STATUS_TIMER_SLOT);
  timer.x = 32, timer.y = 36, timer.w = static_cast<std::int16_t>(tb::status_3d_tbl[0].rect.w), timer.h = 19;
  RTN_3D& cursor = Cursor(level);
  cursor.x = tb::cur_rect_tbl[0].x, cursor.y = tb::cur_rect_tbl[0].y, cursor.w = 10, cursor.disp_off = 1;
  RTN_3D& language = Slot(level, STATUS_LANGUAGE_SLOT);
  language.x = 255, language.disp_off = 1;
  Slot(level, 3).h = 0, Slot(level, 3).disp_off = 1;
  Slot(level, STATUS_SLIDE_Y_SLOT).y = kAway;
  RTN_3D& x = Slot(level, STATUS_SLIDE_X_SLOT);
  x.x = kAway, x.y = 56, x.h = 96;
}

// Stops at exactly 180, since Appear waits for that value.
void AppearRotate(SW_NOTE& n) { n.rotate = static_cast<std::uint16_t>(n.rotate >= 170 ? 180 : n.rotate + 10); }

void Init(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SW_NOTE& n = sw.note;
  // The set-up below runs once and leaves Rno_2 at 1. Later frames come here and keep turning the
  // list while the previous window's buttons leave.
  if (top.Rno_2 != 0) {
    AppearRotate(n);
    if (CheckObjOut(sw)) Goto(top, STATUS_LIST_RO1_APPEAR);
    return;
  }
  const std::uint8_t mode = k.Gwk.Rno_3;
  ResetPages(k, n);
  if (mode == STATUS_OPEN_ADDED) {
    n.current_mode = 0;
    OpenOnAddedEntry(k, n);
    top.Rno_3 = STATUS_OPEN_ADDED;
    sw.note_add = 1;
  } else if (sw.tantei_tukituke == 1) {
    // Back from a shown entry's reply: on the entry shown, unless that slot has emptied.
    const int pos = n.item_page_old * NOTE_PAGE_ENTRIES + n.item_cursor_old;
    // 255 marks an empty place. An entry may have gone from the record since it was shown, and
    // then the list opens on its first page.
    if (NoteEntry(k, NOTE_ITEM, pos) != 255) n.item_page = n.item_page_old, n.item_cursor = n.item_cursor_old;
  }
  // Cleared on every opening, so the remembered place is used once only.
  sw.tantei_tukituke = 0;
  SubwDelTpCheckRect(k, top);
  // The order sets the priority: a forced record first, then the STSF_SITEKI_SLOCK case, then
  // presenting, then plain browsing. The STSF_SITEKI test further down can still replace the bar
  // chosen here.
  if (sw.status_force != 0) {
    SetObjDispFlag(k, sw, SW_BTN_REQ_STATUS);
    OBJ_DISP_OFF(sw, SW_OBJ_BTN03);
    sw.bar_req = kBarStatusForce;
  } else if (Sts(k, Korvex::STSF_SITEKI_SLOCK)) {
    SetObjDispFlag(k, sw, SW_BTN_REQ_ATTACK_SLOCK);
    sw.bar_req = kBarThrust2;
  } else if (Presenting(k)) {
    SetObjDispFlag(k, sw, SW_BTN_REQ_ATTACK);
    sw.bar_req = kBarThrust2;
  } else {
    n.current_mode = 0;
    SetObjDispFlag(k, sw, SW_BTN_REQ_STATUS);
    if (mode == STATUS_OPEN_ADDED) {
      OBJ_DISP_OFF(sw, SW_OBJ_BTN03);
      OBJ_DISP_OFF(sw, SW_OBJ_BTN07);
      sw.bar_req = kBarStatusAdd;
    } else {
      sw.bar_req = kBarStatus;
    }
  }
  // While it appears, current_mode names the list that is not the target: the target flips in.
  n.current_mode = 1;
  n.r_appear_flag = 1;
  if (Sts(k, Korvex::STSF_SITEKI)) {
    OBJ_DISP_OFF(sw, SW_OBJ_BTN03);
    sw.bar_req = kBarThrust3;
  }
  // Here the profiles are the target, so the mode is 0 until Appear sets it to 1 and clears the
  // flag.
  if (Sts(k, Korvex::STSF_SITEKI_MAN)) {
    n.current_mode = 0;
    OBJ_DISP_OFF(sw, SW_OBJ_S2D003);
    OBJ_DISP_ON(sw, SW_OBJ_S2D002);
  }
  LoadAllTextures(k, sw);
  SetPanels(top);
  // At 90 degrees the list is edge-on and neither side is drawn, so the turn starts from nothing.
  // The call below already moves it to 100 in this frame.
  n.rotate = 90;
  top.Rno_2 = 1;
  AppearRotate(n);
}

void Appear(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SW_NOTE& n = sw.note;
  if (top.Rno_2 == 0) {
    RTN_3D& y = Slot(top, STATUS_SLIDE_Y_SLOT);
    RTN_3D& x = Slot(top, STATUS_SLIDE_X_SLOT);
    SlideIn(y.y);
    SlideIn(x.x);
    Advance(n.rotate, 10, 180);
    // The slides and the turn end on different frames, so all three must be at their end values
    // before the mode changes.
    if (y.y != 0 || x.x != 0 || n.rotate != 180) return;
    if (Sts(k, Korvex::STSF_SITEKI_MAN)) {
      n.current_mode = 1;
      k.Gwk.Status_flag[0] &= ~Korvex::STSF_SITEKI_MAN;
    } else {
      n.current_mode = 0;
    }
    n.r_appear_flag = 0;
    // Going from 180 to 0 does not show: the target was drawn as the other side at 180 + 180
    // degrees, and now it is the current list at 0.
    n.rotate = 0;
    top.Rno_2 = 1;
    return;
  }
  if (!ButtonsSettled(sw)) return;
  // An added entry and the tutorial branch off before the touch rectangles are registered, so
  // neither is browsed by touch from here.
  if (k.Gwk.Rno_3 == STATUS_OPEN_ADDED) {
    Goto(top, STATUS_LIST_RO1_ADD);
    return;
  }
  if (sw.tutorial != 0) {
    set_sw_obj_reaction(k, sw, SW_OBJ_BTN03, 1);
    set_sw_obj_reaction(k, sw, SW_OBJ_BTN07, 1);
    Goto(top, STATUS_LIST_RO1_TUTORIAL);
    return;
  }
  sw.busy = 0;
  if (sw.req == SW_REQ_SELECT) {
    // The request is left set on purpose, so it is cleared only after this return.
    Pop(k, sw);  // the choice window below takes the request
    return;
  }
  sw.req = 0;
  status_tp_entry(k, sw);
  PlaceCursor(top, n.item_cursor);
  Cursor(top).disp_off = 0;
  Goto(top, STATUS_LIST_RO1_MAIN);
}

void LogDropped(const char* what, std::uint8_t req) {
  plat::LogError(std::string("court record: ") + what + " " + std::to_string(req) + "; dropped");
}

// Request 27: the fly-off, or the cut back to the cross-examination's court window.
void HandOver(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& top) {
  SubwDelTpCheckRect(k, top);
  sw.busy = 3;
  Cursor(top).disp_off = 1;
  const std::uint8_t below = sw.stack > 0 ? sw.Rtn[sw.stack - 1].Rno_0 : SW_IDLE;
  // The levels above the court window are dropped in one go, and level 0 resumes at step 6 without
  // the fly-off.
  if (below == SW_QUEST) {
    sw.stack = 0;
    ROUTINE& court = sw.Rtn[0];
    court.Rno_1 = 6, court.Rno_2 = 0, court.Rno_3 = 0;
    return;
  }
  if (sw.Rtn[0].Rno_0 == SW_TANTEI) {
    const GLOBAL_WK& g = k.Gwk;
    // Rno_3 tells the last phase of Thrust where to go: 5 and 2 turn this level into the talk
    // window, and 1 and 3 close it. Only 2 also sets the reply message.
    top.Rno_3 = (g.Rno_0 == kTantei && g.Rno_1 == kTanteiSlock) ? 5 : (g.Rno_1 == 7 ? 3 : 2);
  } else if (below == SW_HOUTEI) {
    top.Rno_3 = 1;
  } else {
    // Nothing would take the presented entry: the list goes on browsing.
    LogDropped("nothing takes a presented entry over window", below);
    // Undoes the start of this function: the rectangles were deleted, the cursor hidden and busy
    // raised, and without all four lines the list would stay deaf.
    sw.req = 0;
    sw.busy = 0;
    Cursor(top).disp_off = 0;
    status_tp_entry(k, sw);
    return;
  }
  OBJ_DISP_OFF(sw, SW_OBJ_S2D003);
  OBJ_DISP_OFF(sw, SW_OBJ_S2D002);
  // Goto writes only Rno_1 and Rno_2, so the destination put in Rno_3 above survives.
  Goto(top, STATUS_LIST_RO1_THRUST);
}


void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  const int list = CurrentList(sw);
  // A sub-step other than 0 means the buttons are still moving. Nothing is browsed meanwhile, but
  // the present check goes on running.
  if (top.Rno_2 != 0) {
    if (Presenting(k)) PresentCheck(k);
    if (ButtonsSettled(sw)) sw.busy = 0, top.Rno_2 = 0;
    return;
  }
  if (sw.req == 0) {
    const auto state = k.TpWk.state;
    // While the panel is touched the pad's directions are removed, so that both cannot move the
    // cursor in one frame.
    if (state == TP_WK::TP_HOLD || state == TP_WK::TP_TOUCH) k.Joy.trg &= static_cast<std::uint16_t>(~kDirections);
    else Cursor(top).disp_off = 0;
    sw_cursor_ctrl(k, sw);
  }
  PlaceCursor(top, NoteCursor(sw, list));
  // The cursor control may have switched this level to another step. The requests and keys below
  // belong to browsing and must not be handled then.
  if (top.Rno_1 != STATUS_LIST_RO1_MAIN) return;
  const std::uint8_t req = sw.req;
  if (req == SW_REQ_STATUS_SETU) {
    changeRno(k, sw, top, STATUS_LIST_RO1_TO_DETAIL);
    k.Se_play(kSeDetail);
    return;
  }
  if (req == SW_REQ_STATUS_TUKITUKERU) {
    HandOver(k, sw, top);
    return;
  }
  if (req != 0 && req != SW_REQ_STATUS_EXIT) {
    // Left pending it would stop the cursor control for good.
    LogDropped("no row for request", req);
    sw.req = 0;
  }
  const std::uint16_t trg = k.Joy.trg;
  const bool b = (trg & Korvex::PAD_BUTTON_B) != 0;
  // Tested before the general exit, because this case sets its own game routine instead of
  // restoring the saved one.
  if (b && Sts(k, Korvex::STSF_SITEKI_SLOCK)) {
    changeRno(k, sw, top, STATUS_LIST_RO1_LEAVE);
    Korvex::SET_RNO_0123(k.Gwk, kTantei, kTanteiSlock, 7, 0);
    k.Se_play(kSeCancel);
  } else if (req == SW_REQ_STATUS_EXIT || (b && !Sts(k, Korvex::STSF_SITEKI) && sw.status_force == 0)) {
    changeRno(k, sw, top, STATUS_LIST_RO1_LEAVE);
    // The saved routine is replaced first, so that the restore on the next line picks up this one.
    if (k.Gwk.Rno_3 == STATUS_OPEN_INVESTIGATION) Korvex::SET_RNO_ForceBackUp(k.Gwk, kTantei, kTanteiPresent, 3, 0);
    k.SET_RNO_FromBackUp();
    k.Se_play(kSeCancel);
  } else if (Presenting(k)) {
    k.St.now_file = list == NOTE_MAN ? STATUS_WK::NOW_FILE_NAME : STATUS_WK::NOW_FILE_ITEM;
    // A flat index into the list: page 1, place 3 is 1 * 8 + 3 = 11. PresentedEntry reads the list
    // at the same index.
    k.St.page_now = static_cast<std::uint8_t>(NotePage(sw, list) * NOTE_PAGE_ENTRIES + NoteCursor(sw, list));
    PresentCheck(k);
  } else if ((trg & Korvex::PAD_BUTTON_R) && k.Joy.on == Korvex::PAD_BUTTON_R) {
    k.Se_play(kSeModeChange);
    changeRno(k, sw, top, STATUS_LIST_RO1_MODE_CHANGE);
  } else if ((trg & kPadX) && (sw.obj_flag[SW_OBJ_BTN15] & SW_OBJ_FLAG_DISP)) {
    k.Se_play(kSeDecide);
    changeRno(k, sw, top, STATUS_LIST_RO1_THRUST);
    // Set after changeRno, which leaves Rno_3 alone; 4 makes Thrust end in the SW_LUMINOL window.
    top.Rno_3 = 4;
  }
}

void Leave(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SW_NOTE& n = sw.note;
  switch (top.Rno_2) {
    case 0:
      OBJ_DISP_OFF(sw, SW_OBJ_S2D003);
      OBJ_DISP_OFF(sw, SW_OBJ_S2D002);
      Cursor(top).disp_off = 1;
      top.Rno_2 = 1;
      break;
    case 1:
      SlideAwayY(Slot(top, STATUS_SLIDE_Y_SLOT).y);
      SlideAwayX(Slot(top, STATUS_SLIDE_X_SLOT).x);
      Advance(n.rotate, 10, 90);
      // From 0 the turn needs nine frames to reach 90, one more than the longer slide, so it is
      // the turn that ends this phase.
      if (SlotsAway(top) && n.rotate == 90) top.Rno_2 = 2;
      break;
    case 2:
      Pop(k, sw);
      n.current_mode = 0;
      n.r_appear_flag = 0;
      if (sw.note_add == 1) {
        k.Mess.status |= Korvex::MES_ST_RT_GO;
        // Top() is read after the pop, so the parameter goes to the window below and not to this
        // one.
        sw.Top().Rno_3 = 1;
      }
      break;
    default: break;
  }
}

void ModeChange(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SW_NOTE& n = sw.note;
  // Read afresh on every call. In phase 0 it describes the list being left, but after phase 1 has
  // changed the mode it describes the new one, which is why phase 2 shows that list's object.
  const bool profiles = CurrentList(sw) == NOTE_MAN;
  switch (top.Rno_2) {
    case 0:
      FlipButtons(sw, profiles);
      Cursor(top).disp_off = 1;
      n.rotate = 0;
      top.Rno_2 = 1;
      break;
    case 1:
      n.rotate = static_cast<std::uint16_t>(n.rotate + 10);
      // Takes 18 frames of 10 degrees. The drawing changes from one list to the other on the way,
      // after 90.
      if (n.rotate < 180) break;
      n.rotate = 0;
      n.current_mode = static_cast<std::uint8_t>(1 - CurrentList(sw));
      top.Rno_2 = 2;
      break;
    case 2:
      if (!CheckObjOut(sw)) break;
      SetObjDispPrevFlag(sw);
      OBJ_DISP_ON(sw, profiles ? SW_OBJ_S2D002 : SW_OBJ_S2D003);
      top.Rno_2 = 3;
      break;
    case 3:
      if (!ButtonsSettled(sw)) break;
      sw.busy = 0;
      status_tp_entry(k, sw);
      Goto(top, STATUS_LIST_RO1_MAIN);
      break;
    default: break;
  }
}

void Add(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  // The horizontal slide slot has done its work by now and serves as the marker of the new entry.
  RTN_3D& marker = Slot(top, STATUS_SLIDE_X_SLOT);
  STATUS_WK& st = k.St;
  switch (top.Rno_2) {
    case 0: {
      const tb::RECT& r = CursorRect(sw.note.item_cursor);
      marker.x = r.x, marker.y = r.y;
      marker.timer = STATUS_ADD_BLINK_FRAMES;
      top.Rno_2 = 1;
      break;
    }
    case 1:
      if (marker.timer == 0) {
        top.Rno_2 = 2;
        break;
      }
      --marker.timer;
      // Changes every five frames: timer values 9 to 5 hide the marker and 4 to 0 show it, so it
      // ends visible.
      marker.disp_off = (marker.timer / 5) % 2 == 1 ? 1 : 0;
      break;
    case 2:
      sw.busy = 0;
      sw.req = 0;
      top.Rno_2 = 3;
      break;
    case 3: {
      // Nothing is taken until the panel stands still and the message is waiting for the player.
      if (st.bg_x_speed != 0 || !(k.Mess.status & Korvex::MES_ST_RT_WAIT)) break;
      const bool go = (k.Joy.trg & (Korvex::PAD_BUTTON_A | Korvex::PAD_BUTTON_B)) != 0 || sw.real_fast_mes == 1 ||
                      k.TP_Check_Click(0, 24, 255, 144);
      if (!go) break;
      k.Se_play(kSeDecide);
      st.BgSlideOut();
      top.Rno_2 = 4;
      break;
    }
    case 4:
      // The window leaves only after the panel has finished sliding out.
      if (st.bg_x_speed == 0) Goto(top, STATUS_LIST_RO1_LEAVE);
      break;
    default: break;
  }
}

void ToDetail(Korvex&, SUB_WINDOW_WK& sw) {
  Slot(sw.Top(), STATUS_TIMER_SLOT).timer = 0;
  // The list stays on the level below with FROM_DETAIL as its step, and disp_sw_status_list goes
  // on drawing it from there under the detail.
  SwPush(sw, SwRno(SW_STATUS, STATUS_LIST_RO1_FROM_DETAIL), SwRno(SW_STATUS_DETAIL));
}

void FromDetail(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  const auto list = static_cast<std::uint8_t>(CurrentList(sw));
  switch (top.Rno_2) {
    case 0:
      // The list's textures are set again before its buttons return. The jump from 0 to 5 is only
      // a phase number; there are no phases between.
      set_item_tex(k, sw);
      set_man_tex(k, sw);
      set_nolb_tex(k, sw, list);
      set_ntdt_tex(k, sw, list);
      top.Rno_2 = 5;
      break;
    case 5:
      if (!CheckObjOut(sw)) break;
      // The same priority as in Init without the added entry, which never opens the detail. The
      // two flag tests below then adjust the result.
      if (sw.status_force != 0) {
        SetObjDispFlag(k, sw, SW_BTN_REQ_STATUS);
        OBJ_DISP_OFF(sw, SW_OBJ_BTN03);
        sw.bar_req = kBarStatusForce;
      } else if (Presenting(k)) {
        SetObjDispFlag(k, sw, SW_BTN_REQ_ATTACK);
        sw.bar_req = kBarThrust2;
      } else {
        SetObjDispFlag(k, sw, SW_BTN_REQ_STATUS);
        sw.bar_req = kBarStatus;
      }
      if (Sts(k, Korvex::STSF_SITEKI_SLOCK)) OBJ_DISP_ON(sw, SW_OBJ_BTN2A), OBJ_DISP_OFF(sw, SW_OBJ_BTN03);
      if (Sts(k, Korvex::STSF_SITEKI)) OBJ_DISP_OFF(sw, SW_OBJ_BTN03), sw.bar_req = kBarThrust3;
      // When not presenting, the mode button has to match the list the player left, which may be
      // the profiles.
      if (!Presenting(k)) {
        SetObjDispPrevFlag(sw);
        if (list == NOTE_MAN) {
          OBJ_DISP_OFF(sw, SW_OBJ_BTN07), OBJ_DISP_ON(sw, SW_OBJ_BTN13), OBJ_DISP_ON(sw, SW_OBJ_S2D002);
        } else {
          OBJ_DISP_ON(sw, SW_OBJ_BTN07), OBJ_DISP_OFF(sw, SW_OBJ_BTN13);
        }
      }
      top.Rno_2 = 6;
      break;
    case 6:
      if (!ButtonsSettled(sw)) break;
      sw.busy = 0;
      sw.req = 0;
      // Registered only when the buttons are in place, so a touch cannot act on one that is still
      // moving.
      status_tp_entry(k, sw);
      Goto(top, STATUS_LIST_RO1_MAIN);
      break;
    default: break;
  }
}

// One axis of the fly-off toward its target: 8 a frame, snapping within 8.
void Toward(std::int16_t& v, std::int16_t target) {
  // Without the snap, a distance that is not a multiple of 8 would swing round the target and
  // Thrust would wait for an equality that never comes.
  if (v >= target - 8 && v <= target + 8) v = target;
  else v = static_cast<std::int16_t>(v + (v < target ? 8 : -8));
}

std::uint8_t PresentedEntry(Korvex& k) {
  const auto list = k.St.NowFile();
  // An index past the end of the list gives 255, the same value that marks an empty place.
  return k.St.page_now < list.size() ? list[k.St.page_now] : 255;
}

void Thrust(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SW_NOTE& n = sw.note;
  RTN_3D& icon = Cursor(top);
  RTN_3D& timer = Slot(top, STATUS_TIMER_SLOT);
  switch (top.Rno_2) {
    case 0:
      Toward(icon.x, kThrustX);
      Toward(icon.y, kThrustY);
      // From the 10 set by SetPanels the width goes 18, 26, 34 and then stays at 34.
      icon.w = static_cast<std::int16_t>(icon.w + 8 > 30 ? kThrustW : icon.w + 8);
      SlideAwayY(Slot(top, STATUS_SLIDE_Y_SLOT).y);
      SlideAwayX(Slot(top, STATUS_SLIDE_X_SLOT).x);
      Advance(n.rotate, 10, 90);
      if (n.rotate == 90 && icon.x == kThrustX && icon.y == kThrustY && icon.w == kThrustW && SlotsAway(top)) {
        // Turns on the drawing of the entry's picture in place of the frame; the timer then holds
        // it still for ten frames.
        icon.flag = 1;
        timer.timer = 10;
        top.Rno_2 = 1;
      }
      break;
    case 1:
      if (timer.timer != 0) {
        --timer.timer;
        break;
      }
      // From 64 the picture climbs 16 a frame and passes the top at -48 on the seventh frame.
      icon.y = static_cast<std::int16_t>(icon.y - 16);
      if (icon.y < -47) {
        icon.y = -64;
        icon.flag = 0;
        top.Rno_2 = 2;
      }
      break;
    case 2:
      sw.req = 0;
      sw.busy = 0;
      // Rno_3 was set by HandOver, or by Main for the X button, before this step began.
      switch (top.Rno_3) {
        case 1:
        case 3: Pop(k, sw); break;
        case 2: {
          // Remembered with tantei_tukituke so that Init can reopen the list on the shown entry
          // after the reply.
          n.item_page_old = n.item_page;
          n.item_cursor_old = n.item_cursor;
          sw.tantei_tukituke = 1;
          // The talk window takes over this level instead of being pushed, so the stack keeps its
          // height and closing it does not come back here.
          SetRno(top, SwRno(kTalkWindow));
          auto& check = k.CourtRecord().tantei_show_check;
          if (check) k.Message_set(check(k, PresentedEntry(k)));
          k.Mess_window_set(5);
          break;
        }
        case 4: top.Rno_2 = 3; break;
        case 5: SetRno(top, SwRno(kTalkWindow)); break;
        default:
          Pop(k, sw);
          k.Gwk.Rno_1 = 1;
          break;
      }
      break;
    case 3:
      Slot(top, STATUS_LANGUAGE_SLOT).disp_off = 1;
      SetRno(top, SwRno(SW_LUMINOL));
      break;
    default: break;
  }
}

// The tutorial's walk: pages to the right, then along the row, then down, then the detail.
void Tutorial(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  // The timer slot paces the walk and the horizontal slide slot counts pages and then columns.
  RTN_3D& pace = Slot(top, STATUS_TIMER_SLOT);
  RTN_3D& count = Slot(top, STATUS_SLIDE_X_SLOT);
  const std::uint8_t target = TutorialTarget(sw.tutorial);
  // If the target is not in the list, the walk ends on the first entry.
  int i = 0;
  for (int j = 0; j < NoteCount(k, NOTE_ITEM); ++j) {
    if (NoteEntry(k, NOTE_ITEM, j) == target) {
      i = j;
      break;
    }
  }
  // Index 13 gives page 1 and place 5, that is column 1, row 1: one page turn, one step right and
  // one step down.
  const int page = i / NOTE_PAGE_ENTRIES, c = i % NOTE_PAGE_ENTRIES, column = c % 4, row = c / 4;
  auto waiting = [&] {
    if (pace.timer == 0) return false;
    --pace.timer;
    return true;
  };
  auto step = [&](int by) {
    k.Se_play(kSeCursor);
    sw.note.item_cursor = static_cast<std::uint8_t>(sw.note.item_cursor + by);
    PlaceCursor(top, sw.note.item_cursor);
    note_cursor_set(k, sw, sw.note.item_cursor);
    pace.timer = STATUS_TUTORIAL_PACE;
  };
  // Only the second row needs the step down; otherwise the walk goes straight on to the detail.
  const std::uint8_t afterColumn = row == 1 ? 3 : 4;
  switch (top.Rno_2) {
    case 0:
      pace.timer = STATUS_TUTORIAL_PACE;
      Cursor(top).disp_off = 0;
      Cursor(top).flag = 0;
      count.flag = 0;
      top.Rno_2 = 1;
      break;
    case 1:
      if (waiting()) break;
      pace.timer = STATUS_TUTORIAL_PACE;
      if (count.flag != page) {
        ++count.flag;
        pageChangeSet(top, PG_MOVE_R);
        break;
      }
      Cursor(top).disp_off = 0;
      // The counter is used again for the columns, so the page count must be cleared first.
      count.flag = 0;
      top.Rno_2 = column != 0 ? 2 : afterColumn;
      break;
    case 2:
      if (waiting()) break;
      step(1);
      if (++count.flag == column) top.Rno_2 = afterColumn;
      break;
    case 3:
      if (waiting()) break;
      // A row has four places, so adding 4 moves straight down.
      step(4);
      top.Rno_2 = 4;
      break;
    case 4:
      if (waiting()) break;
      k.Se_play(kSeDetail);
      Goto(top, STATUS_LIST_RO1_TO_DETAIL);
      break;
    default: break;
  }
}

using Step = void (*)(Korvex&, SUB_WINDOW_WK&);
// The position in the table is the Rno_1 value that runs the function, so a row that is moved or
// inserted must be matched by the step constants.
constexpr std::array<Step, 11> sw_status_list_proc_tbl = {Init,      Appear,     Main,   Leave,
                                                          sw_status_list_page_change, ModeChange,
                                                          Add,       ToDetail,   FromDetail, Thrust,
                                                          Tutorial};

// A touch-panel polygon at its own rectangle's place and size.
void Panel(Korvex& k, const tb::SW_3D_POLY& poly, int x, int y, std::int32_t z) {
  const auto& info = tb::tp_poly_info_tbl[static_cast<std::size_t>(poly.sp_id)];
  using kx::graphics::KorvexPoly;
  constexpr int R = KorvexPoly::ROW;
  k.Poly.DispPolyCommon(poly.sp_id, static_cast<float>(x), static_cast<float>(y), z, poly.rect.w, poly.rect.h, 0, 0,
                        0, 4096, info.u, info.v, info.w, info.h, 31, R, R, R, false, -1, false);
}

void DrawList(Korvex& k, int list, int x, int xang, bool ownNames, int page) {
  const int entries = NoteOnPage(NoteCount(k, list), page);
  // The page sliding in passes ownNames as false, which turns this flag round: a page of items is
  // then drawn with item false, apart from the one sliding out.
  const bool item = (list == NOTE_ITEM) == ownNames;
  k.Poly.DispStatusList(x, 0, 0, xang, 0, 0, 4096, entries, item);
}

// A full turn is 65536 units, so 90 degrees is 16384.
int Angle(int degrees) { return degrees * 65536 / 360; }

}  // namespace

void LoadAllTextures(Korvex& k, SUB_WINDOW_WK& sw) {
  k.Tex.KX_LoadTexture(2, "sai_102", 0);
  set_item_tex(k, sw);
  set_man_tex(k, sw);
  // Both lists are prepared whichever is shown, because a flip draws one and then the other.
  for (std::uint8_t list : {0, 1}) {
    set_notes_tex(k, sw, list);
    set_ntdt_tex(k, sw, list);
  }
}

void PresentCheck(Korvex& k) {
  // With STSF_SITEKI set, an entry is not taken before the cut-in has given its signal.
  if (Sts(k, Korvex::STSF_SITEKI) && k.Mess.op_work[7] != kCutInDone) return;
  if (k.CourtRecord().status_tukitukeru) k.CourtRecord().status_tukitukeru(k);
}

void FlipButtons(SUB_WINDOW_WK& sw, bool profiles) {
  SetObjDispPrevFlag(sw);
  // The flag names the list being left, so the profiles' object goes off and the button for the
  // items' side comes on.
  if (profiles) {
    OBJ_DISP_ON(sw, SW_OBJ_BTN07), OBJ_DISP_OFF(sw, SW_OBJ_BTN13), OBJ_DISP_OFF(sw, SW_OBJ_S2D002);
  } else {
    OBJ_DISP_OFF(sw, SW_OBJ_BTN07), OBJ_DISP_ON(sw, SW_OBJ_BTN13), OBJ_DISP_OFF(sw, SW_OBJ_S2D003);
  }
}

void changeRno(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& level, std::uint8_t rno) {
  // Frees the rectangles before the step changes, so that no touch meant for the old step arrives
  // in the new one. Rno_3 is untouched, and callers may set it afterwards.
  SubwDelTpCheckRect(k, level);
  sw.busy = 3;
  Goto(level, rno);
}

std::uint8_t TutorialTarget(std::uint8_t tutorial) {
  static constexpr std::array<std::uint8_t, 4> kTargets = {16, 17, 0, 69};
  // A number outside 1 to 4 gives entry 0, the same as tutorial 3.
  return tutorial >= 1 && tutorial <= 4 ? kTargets[tutorial - 1u] : 0;
}

void sw_status(Korvex& k, SUB_WINDOW_WK& sw) {
  RunStep(k, sw_status_list_proc_tbl, SW_STATUS, sw.Top().Rno_1, k, sw);
  disp_sw_status_list(k, sw);
}

void disp_sw_status_list(Korvex& k, SUB_WINDOW_WK& sw) {
  const ROUTINE* chosen = nullptr;
  const ROUTINE& top = sw.Top();
  if (top.Rno_0 == SW_STATUS) {
    // Before Init has run, the panel slots and pages are not set up for this opening, so nothing
    // is drawn.
    if (top.Rno_1 == 0 && top.Rno_2 == 0) return;
    chosen = &top;
  } else if (top.Rno_0 == SW_STATUS_DETAIL && sw.stack > 0) {
    chosen = &sw.Rtn[sw.stack - 1];
  }
  if (!chosen) return;
  const ROUTINE& r = *chosen;
  const SW_NOTE& n = sw.note;
  const int list = CurrentList(sw);
  // During a page change two pages are visible at once: the current one sliding out and next_page
  // sliding in.
  if (r.Rno_1 == STATUS_LIST_RO1_PAGE_CHANGE && r.Rno_2 == 1) {
    DrawList(k, list, SlideOutX(k), 0, true, NotePage(sw, list));
    DrawList(k, list, SlideInX(k), 0, false, n.next_page);
  } else {
    if (r.Rno_1 != STATUS_LIST_RO1_PAGE_CHANGE && n.rotate == 0) {
      // While the window appears, the current list is the one that is not the target, so the tab
      // is chosen the other way round.
      const int tab = n.r_appear_flag == 1 ? 1 - list : list;
      const auto& poly = tb::status_3d_tbl2[static_cast<std::size_t>(tab)];
      Panel(k, poly, poly.rect.x, poly.rect.y, 0x5000);
    }
    const bool japanese = k.Gwk.Language_flag == 0;
    if (!japanese || r.rtn3d[STATUS_LANGUAGE_SLOT].flag != 1) {
      // Up to 89 degrees the current list is seen. From 91 the other list is drawn half a turn
      // further, so that it stands upright when the turn reaches 180. At exactly 90 neither is
      // drawn.
      if (n.rotate <= 89) DrawList(k, list, 0, Angle(n.rotate), true, NotePage(sw, list));
      if (n.rotate >= 91)
        DrawList(k, 1 - list, 0, Angle(n.rotate + 180), true, NotePage(sw, 1 - list));
    }
  }
  // The last page number is 0 when everything fits on one page, and then there is nothing for the
  // arrows to do.
  const bool pages = (list == NOTE_MAN ? n.man_page_max : n.item_page_max) != 0;
  if (pages && (r.Rno_1 == STATUS_LIST_RO1_MAIN || r.Rno_1 == STATUS_LIST_RO1_TUTORIAL)) {
    disp_poly_page_l(k, kArrowLeftX, kArrowY, 0x7000, 0, 1);
    disp_poly_page_r(k, kArrowRightX, kArrowY, 0x7000, 0, 1);
  }
  const RTN_3D& cursor = r.rtn3d[NOTE_CURSOR_SLOT];
  if (cursor.disp_off == 0) Panel(k, tb::status_3d_tbl3[0], cursor.x, cursor.y, 0x5000);
  // Independent of disp_off: during the fly-off the frame is hidden while the picture still moves
  // with the cursor's position.
  if (cursor.flag == 1) {
    using kx::graphics::KorvexPoly;
    constexpr int R = KorvexPoly::ROW;
    const auto poly = list == NOTE_MAN ? tb::TP_MAN_ICN : tb::TP_ITEM_ICN;
    k.Poly.DispPolyCommon(static_cast<int>(poly), static_cast<float>(cursor.x + 2), static_cast<float>(cursor.y + 2),
                          0x4000, 64, 64, 0, 0, 0, 4096, 0, 0, 256, 256, 31, R, R, R, false, -1, false);
  }
}

}  // namespace kx::subwindow
