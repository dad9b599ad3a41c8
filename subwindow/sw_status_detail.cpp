/*
 * Runs the court record's detail window, where one entry of the current list is shown as a panel
 * that can be paged, turned to the other list, examined or presented. Each frame sw_status_detail
 * runs the step named by the level's Rno_1 and then draws; a step counts its own phases in Rno_2.
 * The steps and the drawing share the level's rtn3d slots, which hold positions, timers and hide
 * flags. A step that leaves browsing drops the touch rectangles and sets busy to 3; the step that
 * comes back waits for the buttons to settle, clears busy and enters the rectangles again before
 * Main runs.
 */
#include "subwindow/sw_status_detail.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "script/message_manager.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_note_page.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_stack.h"
#include "subwindow/sw_status.h"
#include "tables/engine/evidence_tables.h"
#include "tables/generated/engine_evidence_data.h"
#include "tables/generated/engine_models_data.h"
#include "tables/generated/engine_subwindow_data.h"
#include "engine/court_record_links.h"
#include "engine/evidence_links.h"

namespace kx::subwindow {

using namespace kx::engine;
using kx::nitro::BG_WK;
namespace tb = kx::tables;

namespace {

constexpr std::uint32_t kSeDecide = 2, kSeCancel = 3, kSeModeChange = 8, kSeStep = 11;
constexpr std::uint8_t kTalkWindow = 10;
// In the detail and thrust pairs the first number is for an entry that can be examined and the
// second for one that can't; in the special pair the first is for a row of type 1.
constexpr std::uint8_t kBarDetail0 = 16, kBarDetail1 = 18, kBarThrust0 = 24, kBarThrust1 = 26, kBarSpecial0 = 32,
                       kBarSpecial1 = 34;
// The next-page keys are a subset of the page-turn keys: a press in 0xF1 with no bit of 0x91,
// which leaves 0x60, turns back.
constexpr std::uint16_t kPageTurnKeys = 0xF1, kNextPageKeys = 0x91;
constexpr std::uint8_t kBtnBack = SW_OBJ_BTN03, kBtnProfiles = SW_OBJ_BTN07, kBtnExamine = SW_OBJ_BTN0C,
                       kBtnEvidence = SW_OBJ_BTN13, kBtnLuminol = SW_OBJ_BTN15, kBtnSlock = SW_OBJ_BTN2A,
                       kTabProfiles = SW_OBJ_S2D002, kTabEvidence = SW_OBJ_S2D003, kBtnScrollL = SW_OBJ_BTN08,
                       kBtnScrollR = SW_OBJ_BTN0A;
// A background with this number, its top bit masked off, is not loaded from the package before it
// is set.
constexpr std::uint16_t kBgLoaded = 4095;
constexpr int kSpecialBg = 13;
// The lower screen's layers in its display control: BG1 holds the detail's frame, BG3 the view.
constexpr std::uint32_t kLowerBg1 = 0x200, kLowerBg3 = 0x800;
constexpr int kArrowLeftX = 20, kArrowRightX = 222, kArrowYUsa = 68, kArrowYJapan = 84;

// Returns a reference into the level itself, so what a step writes here is still there next frame
// and is what the drawing reads. The index is not checked.
RTN_3D& Slot(ROUTINE& level, int n) { return level.rtn3d[static_cast<std::size_t>(n)]; }

// Starts a step at its first phase unless told otherwise. Rno_3 is left alone on purpose of use:
// HandOver puts the way out there before it goes to the thrust step.
void Goto(ROUTINE& level, std::uint8_t step, std::uint8_t sub = 0) {
  level.Rno_1 = step;
  level.Rno_2 = sub;
}
bool Presenting(const Korvex& k) {
  return k.Gwk.Rno_3 == STATUS_OPEN_TRIAL || k.Gwk.Rno_3 == STATUS_OPEN_INVESTIGATION;
}
bool Sts(const Korvex& k, std::uint32_t bit) { return (k.Gwk.Status_flag[0] & bit) != 0; }
// The gate at the end of a transition: the buttons have come in and the bar request has been taken
// back to 0. Until then a step just breaks and tries again next frame.
bool ButtonsSettled(const SUB_WINDOW_WK& sw) { return CheckObjIn(sw) && sw.bar_req == 0; }
bool Shown(const SUB_WINDOW_WK& sw, int n) { return (sw.obj_flag[static_cast<std::size_t>(n)] & SW_OBJ_FLAG_DISP) != 0; }
bool Usa(const Korvex& k) { return k.Gwk.Language_flag == Korvex::LANGUAGE_USA; }

// The way out of browsing into another step. No rectangle may stay active while the panel moves,
// and busy stays 3 until the step that ends the transition clears it.
void Leave(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& top, std::uint8_t step) {
  SubwDelTpCheckRect(k, top);
  sw.busy = 3;
  Goto(top, step);
}

int EntryCount(const Korvex& k, const SUB_WINDOW_WK& sw) { return NoteCount(k, CurrentList(sw)); }
// Turns page and cursor into one position in the list: page times entries per page, plus the
// cursor. An id of 255 stands for a position without an entry.
std::uint8_t CursorId(Korvex& k, SUB_WINDOW_WK& sw) {
  const int list = CurrentList(sw);
  return NoteEntry(k, list, NotePage(sw, list) * NOTE_PAGE_ENTRIES + NoteCursor(sw, list));
}

void ExamineButton(Korvex& k, SUB_WINDOW_WK& sw) {
  if (CheckSetumei(k, sw)) OBJ_DISP_ON(sw, kBtnExamine);
  else OBJ_DISP_OFF(sw, kBtnExamine);
}


// Hands control back to the list window below. The caller has to drop the rectangles and set busy
// first, because after the pop the top level is no longer the detail.
void ToList(Korvex& k, SUB_WINDOW_WK& sw) {
  SetEnableNTDT(k, false);
  k.Gwk.Rno_1 = 1;
  if (sw.stack > 0) SwPop(k, sw, false);
}


// Starts both fades and returns at once. The way to the model waits for Fade_status2 to reach 0
// before it opens its window; the mixer and movie ways open theirs straight away.
void FadeBothOut(Korvex& k) {
  k.Fade.Fade_set2(2, 1, 1, 31);
  k.Fade.Fade_set(2, 1, 1, 31);
}

// Parks the detail at its return step and opens a window above it.
void OpenAbove(SUB_WINDOW_WK& sw, std::uint8_t window) {
  SwPush(sw, SwRno(SW_STATUS_DETAIL, DETAIL_RO1_BACK), SwRno(window));
  // The top level is now the opened window, so it is that window's flag that is cleared, not the
  // detail's.
  sw.Top().flag = 0;
}

// Has to run before OpenAbove, since it drops the rectangles of the top level, which must still be
// the detail. The hook is optional, and the id is cut to 8 bits for it.
void KeepTexturesForModel(Korvex& k, SUB_WINDOW_WK& sw, std::uint16_t objid) {
  k.Tex.KX_PushTexture();
  if (k.Evidence().Set_evidence_id)
    k.Evidence().Set_evidence_id(static_cast<std::uint8_t>(objid));
  SubwDelTpCheckRect(k, sw.Top());
}

// Phase 0 sets the slots up, phase 1 asks for buttons and bar, phase 2 waits for them and picks
// the first real step.
void Init(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SW_NOTE& n = sw.note;
  switch (top.Rno_2) {
    case 0:
      top.ClearRtn3D();
      Slot(top, DETAIL_SLIDE_SLOT).disp_off = 1;
      Slot(top, DETAIL_PANEL_SLOT).disp_off = 0;
      if (sw.tantei_tukituke == 1) {
        // Reopened after a shown entry's reply: the panel starts set aside.
        n.current_mode = 0;
        // The remembered entry may have left the list since; 255 at its place sends the cursor to
        // the first entry of the first page.
        const int pos = n.item_page_old * NOTE_PAGE_ENTRIES + n.item_cursor_old;
        const bool kept = NoteEntry(k, NOTE_ITEM, pos) != 255;
        n.item_page = kept ? n.item_page_old : 0;
        n.item_cursor = kept ? n.item_cursor_old : 0;
        n.rotate = 0;
        LoadAllTextures(k, sw);
        // These are the resting values at the end of the presenting movement (24, -48, 352), so
        // that ThrustBack can run them back to 0.
        Slot(top, DETAIL_PRESENT_SLOT).x = 24, Slot(top, DETAIL_PRESENT_SLOT).h = -48;
        Slot(top, DETAIL_SLIDE_SLOT).x = 352;
        Slot(top, DETAIL_OFFSET_SLOT).x = 352;
        k.Gwk.Rno_1 = 8;
      }
      top.Rno_2 = 1;
      break;
    case 1:
      SetObjDispPrevFlag(sw);
      if (CheckSetumei(k, sw)) OBJ_DISP_ON(sw, kBtnExamine);
      if (Sts(k, Korvex::STSF_SITEKI_SLOCK)) OBJ_DISP_OFF(sw, kBtnSlock);
      if (Sts(k, Korvex::STSF_SITEKI) || Sts(k, Korvex::STSF_SITEKI_SLOCK) || sw.status_force != 0)
        OBJ_DISP_ON(sw, kBtnBack);
      SetBarReq(k, sw, SW_STATUS_DETAIL);
      SetEnableNTDT(k, true);
      top.Rno_2 = 2;
      break;
    case 2:
      if (!ButtonsSettled(sw)) break;
      // Clearing req here throws away a request that was made while the window was still opening.
      sw.busy = 0, sw.req = 0;
      status_tp_entry(k, sw);
      // The tutorial goes before a reopening. The reopening mark is cleared as it is used, so the
      // next opening starts in Main.
      if (sw.tutorial != 0) {
        set_sw_obj_reaction(k, sw, kBtnExamine, 1);
        Goto(top, DETAIL_RO1_TUTORIAL);
      } else if (sw.tantei_tukituke == 1) {
        sw.tantei_tukituke = 0;
        Goto(top, DETAIL_RO1_THRUST_BACK);
      } else {
        Goto(top, DETAIL_RO1_MAIN);
      }
      break;
    default: break;
  }
}

// The slide target as the level's flag: a page move with its cursor wish, or an entry.
std::uint8_t SlideTarget(Korvex& k, SUB_WINDOW_WK& sw, int next) {
  const int list = CurrentList(sw);
  const int count = EntryCount(k, sw);
  const int page = NotePage(sw, list), last = NoteLastPage(count);
  const int onPage = NoteOnPage(count, page);
  // Past the left end: a single page wraps to its own last entry (5 entries, next -1, gives 4).
  // With more pages it moves a page back, or from the first to the last, and the low nibble 7
  // wishes for the cursor's place there.
  if (next < 0) {
    if (last == 0) return static_cast<std::uint8_t>(onPage - 1);
    return page > 0 ? PG_MOVE_L | 7 : PG_MOVE_BOTTOM | 7;
  }
  // Past the right end: a single page wraps to entry 0 (5 entries, next 5, gives 0). With more
  // pages it moves on, or from the last to the first, with the cursor wish 0.
  if (next >= onPage) {
    if (last == 0) return 0;
    return page < last ? PG_MOVE_R : PG_MOVE_TOP;
  }
  // A move inside the page carries no page-move bits, so PageChange takes the value as the cursor
  // itself.
  return static_cast<std::uint8_t>(next);
}

// The swipe detector; the new cursor, or the current one while no step is due.
int Swipe(Korvex& k, ROUTINE& top, int cur) {
  // In the swipe slot flag means a touch is being followed, y is the last touch x, w the last
  // difference and h the distance so far. The drawing adds h to the panel's x, so the panel
  // follows the finger and springs back when the touch ends.
  RTN_3D& swipe = Slot(top, DETAIL_SWIPE_SLOT);
  RTN_3D& slide = Slot(top, DETAIL_SLIDE_SLOT);
  if (!k.TP_Check_On(DETAIL_SWIPE_X, DETAIL_SWIPE_Y, DETAIL_SWIPE_W, DETAIL_SWIPE_H)) {
    swipe.flag = 0, swipe.h = 0;
    return cur;
  }
  const auto x = static_cast<std::int16_t>(k.TpWk.x);
  // The first frame of a touch only notes where it began; otherwise the distance would jump by the
  // gap to the previous touch.
  if (swipe.flag == 0) {
    swipe.flag = 1, swipe.y = x, swipe.h = 0;
    return cur;
  }
  swipe.w = static_cast<std::int16_t>(x - swipe.y);
  swipe.y = x;
  swipe.h = static_cast<std::int16_t>(swipe.h + swipe.w);
  // A step is due after 9 pixels either way. A touch at 100, then 105, then 110 gives h 5, then
  // 10: h is held at 8, the slide comes from the left and the previous entry is chosen. PageChange
  // starts its slide from that 8.
  if (swipe.h > 8) {
    slide.flag = 1, swipe.h = 8;
    return cur - 1;
  }
  if (swipe.h <= -9) {
    slide.flag = -1, swipe.h = -8;
    return cur + 1;
  }
  return cur;
}

void LogDropped(std::uint8_t req) {
  plat::LogError("court record detail: no row for request " + std::to_string(req) + "; dropped");
}

// Request 27: whoever below takes the presented entry.
void HandOver(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& top) {
  // The detail is on top with the list under it, so the window that may take the entry is two
  // levels down. A shallower stack counts as idle.
  const std::uint8_t under = sw.stack >= 2 ? sw.Rtn[sw.stack - 2].Rno_0 : SW_IDLE;
  if (under == SW_QUEST) {
    SetEnableNTDT(k, false);
    // Cuts the stack down to its bottom level, which goes on at its step 6; the list and the
    // detail are dropped without a pop.
    sw.stack = 0;
    ROUTINE& court = sw.Rtn[0];
    court.Rno_1 = 6, court.Rno_2 = 0, court.Rno_3 = 0;
    return;
  }
  if (sw.Rtn[0].Rno_0 == SW_TANTEI) {
    const GLOBAL_WK& g = k.Gwk;
    // Rno_3 tells the last phase of Thrust how to leave: 5 turns this level into the talk window,
    // 3 drops two levels, 2 pops to the talk window with the entry's message.
    top.Rno_3 = (g.Rno_0 == 4 && g.Rno_1 == 11) ? 5 : (g.Rno_1 == 7 ? 3 : 2);
  } else if (under == SW_HOUTEI) {
    top.Rno_3 = 1;
  } else {
    // Nothing takes the entry: the detail goes on browsing.
    plat::LogError("court record detail: nothing takes a presented entry over window " + std::to_string(under));
    sw.req = 0, sw.busy = 0;
    status_tp_entry(k, sw);
    return;
  }
  SetEnableNTDT(k, false);
  Goto(top, DETAIL_RO1_THRUST);
}

// The row's type decides what examining means: a model, the mixer, a movie or a full-screen view.
// A type 0 row without a model, or one in the profiles, just returns and browsing goes on.
void Examine(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& top) {
  k.Se_play(kSeDecide);
  const tb::NOTE_DATA& row = NoteRow(k, CursorId(k, sw));
  switch (row.type) {
    case 0:
      if (CurrentList(sw) != NOTE_ITEM || row.objid == 0) return;
      KeepTexturesForModel(k, sw, row.objid);
      FadeBothOut(k);
      // Main's phase 1 waits for the fade to end and then opens the 3D window.
      top.Rno_2 = 1;
      return;
    case DETAIL_TYPE_MIXER:
      FadeBothOut(k);
      k.SwFlag = 9;
      OpenAbove(sw, SW_MIXER);
      return;
    case DETAIL_TYPE_MOVIE:
      FadeBothOut(k);
      OpenAbove(sw, SW_VXMOVIE);
      SetEnableNTDT(k, false);
      return;
    default:
      if (tb::StatusExtBg(row.type) == nullptr) return;  // logged by the table
      Leave(k, sw, top, DETAIL_RO1_SPECIAL);
      return;
  }
}

// At most one action is taken per frame, in this order: a step to another entry, a request from
// the touch rectangles, then the keys. Phases 1 and 2 come first and hold browsing back.
void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  const int list = CurrentList(sw);
  if (top.Rno_2 == 1) {
    if (k.Gwk.Fade_status2 != 0) return;
    SetEnableNTDT(k, false);
    OpenAbove(sw, SW_STATUS_3D);
    return;
  }
  if (top.Rno_2 == 2) {
    if (Presenting(k)) PresentCheck(k);
    if (ButtonsSettled(sw)) sw.busy = 0, top.Rno_2 = 0;
    return;
  }
  const int cur = NoteCursor(sw, list);
  int next = cur;
  const std::uint16_t trg = k.Joy.trg;
  if (EntryCount(k, sw) >= 2 && sw.req == 0) {
    // The slide's flag says which way the panel moves, apart from the target worked out below; so
    // a wrap from the last entry to the first still slides in the direction of the key or the
    // finger.
    if (trg & Korvex::PAD_KEY_RIGHT) next = cur + 1, Slot(top, DETAIL_SLIDE_SLOT).flag = -1;
    else if (trg & Korvex::PAD_KEY_LEFT) next = cur - 1, Slot(top, DETAIL_SLIDE_SLOT).flag = 1;
    else next = Swipe(k, top, cur);
  }
  if (next != cur) {
    k.Se_play(kSeStep);
    // The target is kept in the level's flag until PageChange has finished its slide and applies
    // it.
    top.flag = SlideTarget(k, sw, next);
    Leave(k, sw, top, DETAIL_RO1_PAGE_CHANGE);
    return;
  }
  // In the USA language a tap on this 14 by 14 spot switches the text panel on or off.
  if (Usa(k) && k.TP_Check_Click(121, 115, 14, 14)) SetEnableNTDT(k, !k.disp_detail_ntdt);
  const std::uint8_t req = sw.req;
  if (req == SW_REQ_STATUS_TUKITUKERU || req == SW_REQ_STATUS_SETU_EXIT) {
    SubwDelTpCheckRect(k, top);
    sw.busy = 3;
    if (req == SW_REQ_STATUS_TUKITUKERU) {
      HandOver(k, sw, top);
      if (top.Rno_1 == DETAIL_RO1_MAIN && sw.Top().Rno_0 == SW_STATUS_DETAIL && sw.busy == 3) {
        // Nothing below took it: back to browsing, the rectangles again.
        sw.req = 0, sw.busy = 0;
        status_tp_entry(k, sw);
      }
      return;
    }
    k.Se_play(kSeCancel);
    OBJ_DISP_OFF(sw, kBtnExamine);
    ToList(k, sw);
    return;
  }
  if (req != 0) {
    // Left pending it would stop the stepping for good.
    LogDropped(req);
    sw.req = 0;
  }
  // The key counts only while the examine button is shown, so it can't do what the button doesn't
  // offer.
  if ((trg & Korvex::PAD_BUTTON_A) && Shown(sw, kBtnExamine)) {
    Examine(k, sw, top);
  } else if (trg & Korvex::PAD_BUTTON_B) {
    SubwDelTpCheckRect(k, top);
    sw.busy = 3;
    k.Se_play(kSeCancel);
    ToList(k, sw);
  } else if (!Presenting(k)) {
    // R has to be newly pressed and the only key held; R together with another key doesn't change
    // the list.
    if ((trg & Korvex::PAD_BUTTON_R) && k.Joy.on == Korvex::PAD_BUTTON_R) {
      Leave(k, sw, top, DETAIL_RO1_MODE_CHANGE);
      k.Se_play(kSeModeChange);
    } else if ((trg & Korvex::PAD_BUTTON_X) && Shown(sw, kBtnLuminol)) {
      k.Se_play(kSeDecide);
      Leave(k, sw, top, DETAIL_RO1_THRUST);
      // Set after Leave, which resets the step and its phase but not Rno_3. The value 4 makes
      // Thrust end in the luminol window.
      top.Rno_3 = 4;
    }
  } else {
    // Publishes the list and the flat position of the shown entry before the check; Thrust later
    // reads page_now again to find the entry that was shown.
    k.St.now_file = list == NOTE_MAN ? STATUS_WK::NOW_FILE_NAME : STATUS_WK::NOW_FILE_ITEM;
    k.St.page_now = static_cast<std::uint8_t>(NotePage(sw, list) * NOTE_PAGE_ENTRIES + cur);
    PresentCheck(k);
  }
}

// Slides the old panel out and the new one in, and applies the move only after that, so the cursor
// names the old entry while the panels move.
void PageChange(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SW_NOTE& n = sw.note;
  RTN_3D& slide = Slot(top, DETAIL_SLIDE_SLOT);
  RTN_3D& swipe = Slot(top, DETAIL_SWIPE_SLOT);
  const int list = CurrentList(sw);
  switch (top.Rno_2) {
    case 0:
      set_eff_notes_tex(k, sw, n.current_mode);
      set_ntdt_tex(k, sw, n.current_mode);
      // The slide goes on from where the finger left the panel, so it doesn't jump back to the
      // middle first.
      slide.x = swipe.h;
      top.Rno_2 = 1;
      break;
    case 1: {
      slide.disp_off = 0;
      const bool fromLeft = slide.flag == 1;
      if (fromLeft) {
        // x is the leaving panel and y the coming one, kept 256 apart. From a swipe's 8, x goes
        // 24, 40 and so on to 248, and the clamp ends it at 256 in the 16th frame, with y at 0.
        slide.x = static_cast<std::int16_t>(std::min(slide.x + 16, 256));
        slide.y = static_cast<std::int16_t>(slide.x - 256);
        if (slide.x == 256) top.Rno_2 = 2;
      } else {
        slide.x = static_cast<std::int16_t>(std::max(slide.x - 16, -256));
        slide.y = static_cast<std::int16_t>(slide.x + 256);
        if (slide.x == -256) top.Rno_2 = 2;
      }
      // Counts round in 16 by steps of 4: adding 12 gives 12, 8, 4, 0 and taking 12 away gives 4,
      // 8, 12, 0.
      swipe.rotate[0] = static_cast<std::uint16_t>((swipe.rotate[0] + (fromLeft ? 12 : -12)) & 0xF);
      break;
    }
    case 2: {
      if (!ButtonsSettled(sw)) break;
      sw.busy = 0;
      slide.disp_off = 1;
      // The low nibble is the wished cursor, the upper bits the kind of page move that the switch
      // below looks at.
      const unsigned wish = top.flag & 0x0F;
      switch (top.flag & PG_MOVE_FLAG) {
        case PG_MOVE_L: status_page_left(k, sw, wish, 0); break;
        case PG_MOVE_R: status_page_right(k, sw, wish, 0); break;
        case PG_MOVE_TOP: status_page_first(k, sw, wish, 0); break;
        case PG_MOVE_BOTTOM: status_page_last(k, sw, wish, 0); break;
        default: note_cursor_set(k, sw, top.flag); break;
      }
      set_notes_tex(k, sw, static_cast<std::uint8_t>(1 - list));
      set_ntdt_tex(k, sw, static_cast<std::uint8_t>(list));
      SetObjDispPrevFlag(sw);
      OBJ_DISP_OFF(sw, kBtnLuminol);
      ExamineButton(k, sw);
      SetBarReq(k, sw, SW_STATUS_DETAIL);
      status_tp_entry(k, sw);
      top.ClearRtn3D();
      // The reset above covers this slot too. With disp_off at 0 the drawing would go on showing
      // the sliding pair instead of the resting panel.
      slide.disp_off = 1;
      Goto(top, DETAIL_RO1_MAIN);
      break;
    }
    default: break;
  }
}

// Turns the panel over to the other list: buttons flipped, half a turn, then the buttons and the
// bar of the new list are brought in.
void ModeChange(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SW_NOTE& n = sw.note;
  const bool profiles = CurrentList(sw) == NOTE_MAN;
  switch (top.Rno_2) {
    case 0:
      FlipButtons(sw, profiles);
      if (!profiles) OBJ_DISP_OFF(sw, kBtnExamine);
      n.rotate = 0;
      top.Rno_2 = 1;
      break;
    case 1:
      // 2048 a frame reaches 0x8000 in the 16th frame, which is negative as a signed 16-bit value.
      // That ends the half turn; the angle returns to 0 and the list changes in the same frame, so
      // the new side stands upright.
      n.rotate = static_cast<std::uint16_t>(n.rotate + 2048);
      if (static_cast<std::int16_t>(n.rotate) >= 0) break;
      n.rotate = 0;
      n.current_mode = static_cast<std::uint8_t>(1 - CurrentList(sw));
      // CurrentList is asked again because the mode has just changed; from here on it answers for
      // the new list.
      if (CurrentList(sw) == NOTE_MAN) set_ntdt_tex(k, sw, 1);
      top.Rno_2 = 2;
      break;
    case 2:
      // The old buttons must be gone before the flags for the new list are set.
      if (!CheckObjOut(sw)) break;
      SetObjDispPrevFlag(sw);
      if (!Presenting(k) && sw.status_force == 0) OBJ_DISP_OFF(sw, kBtnLuminol);
      ExamineButton(k, sw);
      OBJ_DISP_ON(sw, CurrentList(sw) == NOTE_MAN ? kTabProfiles : kTabEvidence);
      SetBarReq(k, sw, SW_STATUS_DETAIL);
      top.Rno_2 = 3;
      break;
    case 3:
      if (!ButtonsSettled(sw)) break;
      sw.busy = 0, sw.req = 0;
      status_tp_entry(k, sw);
      Goto(top, DETAIL_RO1_MAIN);
      break;
    default: break;
  }
}

// Looked up again each frame from the cursor, which Special leaves where it is. The fallback is
// static, so the returned reference stays valid; its zeros mean no pages, no map hook and no
// scrolling.
const tb::BGEXT_INFO& SpecialInfo(Korvex& k, SUB_WINDOW_WK& sw) {
  static constexpr tb::BGEXT_INFO kNone{0, 0, 0, 0};
  const tb::BGEXT_INFO* info = tb::StatusExtBg(NoteRow(k, CursorId(k, sw)).type);
  return info ? *info : kNone;
}

std::uint16_t PageBackground(std::uint8_t page) {
  // A page past the page table shows the first page.
  return tb::detail_ext1e[page < tb::detail_ext1e.size() ? page : 0];
}

// Phases 0 to 2 fade out and build the view, 3 is the view itself, 4 to 6 take it down and bring
// the detail back, and 7 scrolls the view and returns to 3.
void Special(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  const tb::BGEXT_INFO& info = SpecialInfo(k, sw);
  const bool pages = info.pageNum != 0;
  const bool mapHook = info.pageNum == 0 && info.pParam == 2;
  STATUS_WK& st = k.St;
  switch (top.Rno_2) {
    case 0:
      Slot(top, DETAIL_SWIPE_SLOT).h = 0;
      k.Fade.Fade_set2(2, 1, 1, 13);
      k.Fade.Fade_set(2, 1, 1, 31);
      SetObjDispFlag(k, sw, SW_BTN_REQ_DISP_OFF);
      Slot(top, DETAIL_SWIPE_SLOT).disp_off = 1;
      top.Rno_2 = 1;
      break;
    case 1:
      if (k.Gwk.Fade_status2 != 0 || info.pageNum == 255) break;
      sw.sw_bg_no = k.Bgwk[0].Bg256_no;
      // The top bit is left out of the comparison only; the loading and setting calls get the
      // number whole.
      if ((info.bg_no & 0x7FFF) != kBgLoaded) k.Bg.LoadBGDataFromPackage(k.Bgwk[1], info.bg_no);
      k.Bg.Bg256_set3(k.Bgwk[1], info.bg_no, 0);
      k.BgLayout.Sub_window_BG(kSpecialBg);
      SetObjDispFlag(k, sw, SW_BTN_REQ_NOTE_SPECIAL);
      sw.bar_req = info.type == 1 ? kBarSpecial0 : kBarSpecial1;
      if (mapHook) k.BgLayout.EXTBG_INITFUNC([&k](int on) { k.BgLayout.bgext_init09(on); });
      SetEnableNTDT(k, false);
      top.Rno_2 = 2;
      break;
    case 2:
      // The view's layer goes on once the detail's buttons are out and the bar request is done,
      // and the panel is hidden with it, or it would be drawn over the view.
      if (!CheckObjOut(sw) || sw.bar_req != 0) break;
      k.Reg.DISPCNT2 |= kLowerBg3;
      Slot(top, DETAIL_PANEL_SLOT).disp_off = 1;
      st.exception_page = 0;
      if (pages) {
        top.Rno_3 = SubwEntryTpCheckRect(k, top, 0, 8, 255, 160, "TpTouchKeyDown", 0);
        k.Mess_yajirusi_init(1);
      }
      // Only this fade is brought back for the view; the one started with Fade_set in phase 0
      // stays out until phase 5.
      k.Fade.Fade_set2(1, 1, 1, 13);
      top.Rno_2 = 3;
      break;
    case 3: {
      if (k.Gwk.Fade_status2 != 0) break;
      sw.busy = 0;
      const std::uint16_t trg = k.Joy.trg;
      if (pages && info.pParam == 1 && (trg & kPageTurnKeys)) {
        k.Se_play(kSeDecide);
        const int num = info.pageNum;
        // Pages wrap at both ends: with 3 pages, forward goes 0, 1, 2, 0 and back goes 0, 2, 1.
        if (trg & kNextPageKeys) st.exception_page = static_cast<std::uint8_t>(st.exception_page + 1 >= num ? 0 : st.exception_page + 1);
        else st.exception_page = static_cast<std::uint8_t>(st.exception_page == 0 ? num - 1 : st.exception_page - 1);
        const std::uint16_t bg = PageBackground(st.exception_page);
        k.Bg.Bg256_expansion_all(k.Bgwk[1], bg);
        k.Bg.Bg256_set3(k.Bgwk[1], bg, 0);
        k.BgLayout.Sub_window_BG(kSpecialBg);
      }
      if (info.type != 0 && (trg & Korvex::PAD_BUTTON_L)) {
        k.Se_play(kSeDecide);
        BG_WK& view = k.Bgwk[1];
        view.Bg256_scroll_flag = 1;
        // From the start the view moves on by 6, from anywhere else it moves back. Phase 7 does
        // the moving, with busy set meanwhile.
        view.Bg256_scroll_speed_x = static_cast<std::int8_t>(view.Bg256_pos_x == 0 ? 6 : -6);
        sw.busy = 3;
        top.Rno_2 = 7;
      } else if (sw.req == SW_REQ_STATUS_SETU_EXIT || (trg & Korvex::PAD_BUTTON_B)) {
        k.Se_play(kSeCancel);
        if (pages) k.Mess_yajirusi_clear();
        SubwDelTpCheckRect(k, top);
        sw.req = 0;
        sw.busy = 3;
        // Must have the same condition as the EXTBG_INITFUNC call in phase 1, so that the hook is
        // closed exactly when it was opened.
        if (mapHook) k.BgLayout.EXTBG_QUITFUNC([&k](int on) { k.BgLayout.bgext_init09(on); });
        k.Fade.Fade_set2(2, 1, 1, 13);
        top.Rno_2 = 4;
      } else if (sw.req != 0) {
        LogDropped(sw.req);
        sw.req = 0;
      }
      break;
    }
    case 4: {
      if (k.Gwk.Fade_status2 != 0) break;
      // Everything is rebuilt while the screen is faded out: the buttons for the way the record
      // was opened, the bar, and the background of the window two levels down.
      SetObjDispFlag(k, sw, Presenting(k) ? SW_BTN_REQ_ATTACK : SW_BTN_REQ_STATUS);
      if (Sts(k, Korvex::STSF_SITEKI) || sw.status_force != 0) OBJ_DISP_ON(sw, kBtnBack);
      if (CheckSetumei(k, sw)) OBJ_DISP_ON(sw, kBtnExamine);
      if (!Presenting(k)) {
        if (CurrentList(sw) == NOTE_MAN) {
          OBJ_DISP_OFF(sw, kBtnProfiles), OBJ_DISP_ON(sw, kBtnEvidence), OBJ_DISP_ON(sw, kTabProfiles);
        } else {
          OBJ_DISP_ON(sw, kBtnProfiles), OBJ_DISP_OFF(sw, kBtnEvidence), OBJ_DISP_ON(sw, kTabEvidence);
        }
      }
      SetBarReq(k, sw, SW_STATUS_DETAIL);
      if (pages) k.Mess_yajirusi_init(0);
      if (sw.stack >= 2) k.sw_bg_return(sw, sw.stack - 2);
      SetEnableNTDT(k, true);
      top.Rno_2 = 5;
      break;
    }
    case 5:
      if (!CheckObjOut(sw)) break;
      k.Fade.Fade_set2(1, 1, 1, 13);
      k.Fade.Fade_set(1, 1, 1, 31);
      Slot(top, DETAIL_PANEL_SLOT).disp_off = 0;
      top.Rno_2 = 6;
      break;
    case 6:
      if (!ButtonsSettled(sw) || k.Gwk.Fade_status2 != 0) break;
      k.Bg.Bg256_expansion(k.Bgwk[0], k.Bgwk[0].Bg256_no);
      Slot(top, DETAIL_SWIPE_SLOT).disp_off = 0;
      sw.busy = 0, sw.req = 0;
      status_tp_entry(k, sw);
      Goto(top, DETAIL_RO1_MAIN);
      break;
    case 7: {
      BG_WK& view = k.Bgwk[1];
      k.BgScroll.BG256_main(view);
      const bool twoEnds = (k.Bg.BG256_info(view.Bg256_no) & 1) != 0;
      const std::int16_t x = view.Bg256_pos_x;
      // At x 0 the scroll has ended in either case. Otherwise a background with the low info bit
      // set ends at 256 and one without it at 128. The test is for equality, so BG256_main has to
      // bring the position to exactly these values.
      if (twoEnds && x != 0 ? x != 256 : (x != 0 && x != 128)) break;
      // At the start the arrow points on; at the far end back.
      if (x == 0) OBJ_DISP_OFF(sw, kBtnScrollL), OBJ_DISP_ON(sw, kBtnScrollR);
      else OBJ_DISP_ON(sw, kBtnScrollL), OBJ_DISP_OFF(sw, kBtnScrollR);
      top.Rno_2 = 3;
      sw.busy = 0;
      break;
    }
    default: break;
  }
}

// The presenting movement: the panel shifts, its parts slide off, and phase 3 leaves in the way
// that Rno_3 names.
void Thrust(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SW_NOTE& n = sw.note;
  RTN_3D& panel = Slot(top, DETAIL_PRESENT_SLOT);
  RTN_3D& slide = Slot(top, DETAIL_SLIDE_SLOT);
  RTN_3D& offset = Slot(top, DETAIL_OFFSET_SLOT);
  switch (top.Rno_2) {
    case 0: {
      // x goes 8, 16, 24. In the USA language h goes -16, -32, -48 beside it, so both arrive in
      // the third frame and the text panel is switched off there.
      panel.x = static_cast<std::int16_t>(panel.x >= 16 ? 24 : panel.x + 8);
      bool arrived = panel.x == 24;
      if (Usa(k)) {
        panel.h = static_cast<std::int16_t>(panel.h < -31 ? -48 : panel.h - 16);
        arrived = arrived && panel.h == -48;
        if (arrived) SetEnableNTDT(k, false);
      }
      if (!arrived) break;
      OBJ_DISP_OFF(sw, kTabEvidence), OBJ_DISP_OFF(sw, kTabProfiles), OBJ_DISP_OFF(sw, kBtnExamine);
      panel.timer = 0;
      top.Rno_2 = 1;
      break;
    }
    case 1:
      if (panel.timer != 0) {
        --panel.timer;
        break;
      }
      slide.x = static_cast<std::int16_t>(slide.x >= 336 ? 352 : slide.x + 16);
      offset.x = static_cast<std::int16_t>(offset.x + 16);
      // offset.x goes 16, 32, 48; the 48 is past 42 and becomes 59. The ten frames of pause that
      // follow hold back the upward movement, while the slide goes on.
      if (offset.x > 42) offset.x = 59, panel.timer = 10, top.Rno_2 = 2;
      break;
    case 2: {
      // done is also true during the pause, so it can't end the phase alone; the slide must have
      // arrived too. With slide.x at 48 on entry, ten frames of pause and seven of rising bring
      // offset.y to -112, the 18th sets -128 and the 19th sets slide.x to 352 and goes on.
      bool done = false;
      if (panel.timer != 0) {
        --panel.timer;
        done = true;
      } else if (offset.y > -112) {
        offset.y = static_cast<std::int16_t>(offset.y - 16);
      } else {
        offset.y = -128;
        done = true;
      }
      if (slide.x < 336) {
        slide.x = static_cast<std::int16_t>(slide.x + 16);
      } else {
        slide.x = 352;
        if (done) top.Rno_2 = 3;
      }
      break;
    }
    case 3:
      sw.req = 0, sw.busy = 0;
      switch (top.Rno_3) {
        case 1: sw.stack = 0; break;
        case 2: {
          // Init reads these back when the record is reopened after the reply, together with the
          // mark set below.
          n.item_page_old = n.item_page;
          n.item_cursor_old = n.item_cursor;
          sw.tantei_tukituke = 1;
          SwPop(k, sw, false);
          // After the pop the top is the level that was under the detail, and that one becomes the
          // talk window; the local top still refers to the dropped level.
          SetRno(sw.Top(), SwRno(kTalkWindow));
          const auto list = k.St.NowFile();
          // A position past the end of the list gives 255, which is handed to the check as it is.
          const std::uint8_t id = k.St.page_now < list.size() ? list[k.St.page_now] : 255;
          auto& check = k.CourtRecord().tantei_show_check;
          if (check) k.Message_set(check(k, id));
          k.Mess_window_set(5);
          break;
        }
        // The subtraction is done as int, so a stack of 1 gives -1 and is held at 0 instead of
        // wrapping round to 255.
        case 3: sw.stack = static_cast<std::uint8_t>(std::max(sw.stack - 2, 0)); break;
        case 4: top.Rno_2 = 4; break;
        case 5: SetRno(top, SwRno(kTalkWindow)); break;
        default:
          if (sw.stack > 0) SwPop(k, sw, false);
          k.Gwk.Rno_1 = 1;
          break;
      }
      break;
    case 4:
      Slot(top, DETAIL_SWIPE_SLOT).disp_off = 1;
      if (sw.stack > 0) SwPop(k, sw, false);
      // The luminol window takes over the level below the detail, so the list isn't there to
      // return to.
      SetRno(sw.Top(), SwRno(SW_LUMINOL));
      break;
    default: break;
  }
}

// The step OpenAbove leaves the detail at, run once the window above is closed. Buttons, bar and
// text panel are set up first, and the fade in waits until the old buttons are out.
void Back(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      SetObjDispFlag(k, sw, Presenting(k) ? SW_BTN_REQ_ATTACK : SW_BTN_REQ_STATUS);
      if (CheckSetumei(k, sw)) OBJ_DISP_ON(sw, kBtnExamine);
      SetBarReq(k, sw, SW_STATUS_DETAIL);
      SetEnableNTDT(k, true);
      top.Rno_2 = 1;
      break;
    case 1:
      if (!CheckObjOut(sw)) break;
      k.Fade.Fade_set2(1, 1, 1, 31);
      k.Fade.Fade_set(1, 1, 1, 31);
      top.Rno_2 = 2;
      break;
    case 2:
      if (!ButtonsSettled(sw) || k.Gwk.Fade_status2 != 0) break;
      sw.busy = 0, sw.req = 0;
      status_tp_entry(k, sw);
      Goto(top, DETAIL_RO1_MAIN);
      break;
    default: break;
  }
}

// Runs the presenting movement backwards after a reopening. Init has already cleared busy and
// entered the rectangles, so this can go straight to Main.
void ThrustBack(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  RTN_3D& panel = Slot(top, DETAIL_PRESENT_SLOT);
  RTN_3D& slide = Slot(top, DETAIL_SLIDE_SLOT);
  RTN_3D& offset = Slot(top, DETAIL_OFFSET_SLOT);
  switch (top.Rno_2) {
    case 0:
      // From 352 it takes 21 frames down to 16, and the next one sets 0 and starts a pause of 5
      // frames.
      if (slide.x > 16) {
        slide.x = static_cast<std::int16_t>(slide.x - 16);
        offset.x = slide.x;
        break;
      }
      slide.x = offset.x = 0;
      panel.timer = 5;
      top.Rno_2 = 1;
      break;
    case 1: {
      if (panel.timer != 0) {
        --panel.timer;
        break;
      }
      // The way back from Thrust: x 16, 8, 0 and h -32, -16, 0, three frames each. The text panel
      // returns on arrival.
      panel.x = static_cast<std::int16_t>(panel.x < 9 ? 0 : panel.x - 8);
      bool arrived = panel.x == 0;
      if (Usa(k)) {
        panel.h = static_cast<std::int16_t>(panel.h >= -16 ? 0 : panel.h + 16);
        arrived = arrived && panel.h == 0;
        if (arrived) SetEnableNTDT(k, true);
      }
      if (!arrived) break;
      panel.timer = 0;
      top.Rno_2 = 2;
      break;
    }
    case 2:
      if (panel.timer != 0) {
        --panel.timer;
        break;
      }
      Goto(top, DETAIL_RO1_MAIN);
      break;
    default: break;
  }
}

// Acts in the player's place: after 20 frames it shows the examine button pressed, plays its sound
// and opens the 3D window.
void Tutorial(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  RTN_3D& timer = Slot(top, DETAIL_PRESENT_SLOT);
  switch (top.Rno_2) {
    case 0:
      timer.timer = 20;
      top.Rno_2 = 1;
      break;
    case 1: {
      if (timer.timer != 0) {
        --timer.timer;
        break;
      }
      // The position is taken from the evidence page and cursor directly, whichever list is
      // current.
      const int pos = sw.note.item_page * NOTE_PAGE_ENTRIES + sw.note.item_cursor;
      KeepTexturesForModel(k, sw, NoteRow(k, NoteEntry(k, NOTE_ITEM, pos)).objid);
      set_sw_obj_reaction(k, sw, kBtnExamine, 0);
      k.TpTouchButtonCommon(Korvex::PAD_BUTTON_A);
      k.Se_play(kSeDecide);
      FadeBothOut(k);
      top.Rno_2 = 2;
      break;
    }
    case 2:
      // The model's window opens only when the fade is over, as in Main's phase 1.
      if (k.Gwk.Fade_status2 != 0) break;
      set_sw_obj_reaction(k, sw, kBtnBack, 0);
      set_sw_obj_reaction(k, sw, kBtnProfiles, 0);
      OpenAbove(sw, SW_STATUS_3D);
      k.Reg.DISPCNT2 &= ~kLowerBg1;
      SetEnableNTDT(k, false);
      break;
    default: break;
  }
}

using Step = void (*)(Korvex&, SUB_WINDOW_WK&);
// Indexed by Rno_1, so the order must match the DETAIL_RO1 step numbers; a new step needs its
// place in both.
constexpr std::array<Step, 9> sw_status_detail_proc_tbl = {Init,    Main, PageChange, ModeChange, Special,
                                                           Thrust,  Back, ThrustBack, Tutorial};

}  // namespace

// Asks for the bar that fits how the record was opened and whether the entry can be examined.
// Other windows are ignored.
void SetBarReq(Korvex& k, SUB_WINDOW_WK& sw, int window) {
  if (window != SW_STATUS_DETAIL) return;
  const bool first = CheckSetumei(k, sw);
  if (Presenting(k)) sw.bar_req = first ? kBarThrust0 : kBarThrust1;
  else sw.bar_req = first ? kBarDetail0 : kBarDetail1;
}

// The flag and the message text's alpha change together: 0.5 while the text panel is on, 1 when it
// is off. Without a message manager just the flag is set.
void SetEnableNTDT(Korvex& k, bool on) {
  k.disp_detail_ntdt = on;
  if (k.messageManager) k.messageManager->SetAlphaVal(on ? 0.5f : 1.0f);
}

void sw_status_detail(Korvex& k, SUB_WINDOW_WK& sw) {
  RunStep(k, sw_status_detail_proc_tbl, SW_STATUS_DETAIL, sw.Top().Rno_1, k, sw);
  // Drawn after the step, which may have pushed or popped a window; the drawing therefore looks at
  // the stack afresh.
  disp_sw_status_detail(k, sw);
}


namespace {

// Takes the size from the given rectangle and the texture part from the table by sp_id, which
// isn't checked. y is lifted by DETAIL_OFFSET_Y, so a caller with a plain screen y must add it
// first.
void Poly(Korvex& k, const tb::SW_3D_POLY& poly, int x, int y, std::int32_t z, int xang) {
  const auto& info = tb::tp_poly_info_tbl[static_cast<std::size_t>(poly.sp_id)];
  using kx::graphics::KorvexPoly;
  constexpr int R = KorvexPoly::ROW;
  k.Poly.DispPolyCommon(poly.sp_id, static_cast<float>(x), static_cast<float>(y - DETAIL_OFFSET_Y), z, poly.rect.w,
                        poly.rect.h, xang, 0, 0, 4096, info.u, info.v, info.w, info.h, 31, R, R, R, false, -1, false);
}
void PolyAt(Korvex& k, const tb::SW_3D_POLY& poly, int dx, int dy, std::int32_t z, int xang) {
  Poly(k, poly, poly.rect.x + dx, poly.rect.y + dy, z, xang);
}

}  // namespace

void disp_sw_status_detail(Korvex& k, SUB_WINDOW_WK& sw) {
  const std::uint8_t window = sw.Top().Rno_0;
  // After a hand-over the window that took the entry draws alone.
  if (window == SW_HOUTEI || window == SW_TANTEI || window == kTalkWindow || window == SW_LUMINOL) return;
  const ROUTINE* level = &sw.Top();
  if (window == SW_STATUS) {
    // The bound is tested before the level above is read, so a full stack can't lead past its end.
    if (sw.stack + 1 >= SUB_WINDOW_WK::STACK_NUM || sw.Rtn[sw.stack + 1].Rno_0 != SW_STATUS_DETAIL) return;
    level = &sw.Rtn[sw.stack + 1];  // the frame the detail pops in still draws it
  } else if (window != SW_STATUS_DETAIL) {
    return;
  }
  const ROUTINE& r = *level;
  const SW_NOTE& n = sw.note;
  const int list = CurrentList(sw);
  const int rotate = n.rotate;
  // Past the quarter turn the frame gets nearly half a turn more, so that its front faces the
  // viewer again: 0x3800 stays, 0x7800 becomes 0xF7FF.
  const int a = rotate < 0x3FFF ? rotate : rotate + 0x7FFF;
  const RTN_3D& present = r.rtn3d[DETAIL_PRESENT_SLOT];
  const RTN_3D& slide = r.rtn3d[DETAIL_SLIDE_SLOT];
  const RTN_3D& swipe = r.rtn3d[DETAIL_SWIPE_SLOT];
  const RTN_3D& offset = r.rtn3d[DETAIL_OFFSET_SLOT];
  const auto row = static_cast<std::size_t>(list == NOTE_MAN ? 1 : 0);
  if (slide.disp_off == 0) {
    for (const auto& p : tb::detail_3d_tbl) PolyAt(k, p, slide.x, 0, 0, a), PolyAt(k, p, slide.y, 0, 0, a);
    PolyAt(k, tb::detail_3d_tbl2[0], 0, 0, 0x4000, 0);
    // Table entry 0 belongs to evidence and 1 to profiles. Swapping the two positions for profiles
    // keeps the current list's piece on the leaving panel at slide.x and the other piece on the
    // coming one.
    const int out = list == NOTE_ITEM ? slide.x : slide.y, in = list == NOTE_ITEM ? slide.y : slide.x;
    PolyAt(k, tb::detail_3d_tbl5[0], out, 0, 0x4000, 0), PolyAt(k, tb::detail_3d_tbl5[1], in, 0, 0x4000, 0);
    PolyAt(k, tb::detail_3d_tbl6[0], out, 0, 0x4000, 0), PolyAt(k, tb::detail_3d_tbl6[1], in, 0, 0x4000, 0);
    PolyAt(k, tb::detail_3d_tbl8[0], 0, 0, -0x7000, 0);
  } else if (r.rtn3d[DETAIL_PANEL_SLOT].disp_off == 0) {
    for (const auto& p : tb::detail_3d_tbl) PolyAt(k, p, swipe.h + slide.x, present.y, 0, a);
    if (rotate == 0) {
      const auto& tab = tb::detail_3d_tbl2[row];
      PolyAt(k, tab, slide.flag != 0 ? 0 : slide.x, 0, list == NOTE_ITEM ? 0x3000 : 0x4000, 0);
    }
    // At exactly 0x4000, reached after 8 frames of turning, the panel is edge-on and its pieces
    // are left out. Before it the current list's pieces are drawn, after it the other list's with
    // half a turn added: 0x4800 becomes 0xC800.
    if (rotate != 0x4000) {
      const bool front = rotate < 0x4000;
      const auto shown = front ? row : 1 - row;
      const int ang = front ? rotate : rotate + 0x8000;
      PolyAt(k, tb::detail_3d_tbl5[shown], swipe.h + offset.x, offset.y, 0, ang);
      PolyAt(k, tb::detail_3d_tbl6[shown], swipe.h + slide.x, 0, 0, ang);
    }
    PolyAt(k, tb::detail_3d_tbl8[0], 0, 0, -0x7000, a);
  }
  // present.h is away from 0 while an entry is presented, so the text panel stays out until
  // ThrustBack has brought it back to 0.
  if (Usa(k) && r.Rno_1 != DETAIL_RO1_THRUST && present.h == 0 && sw.tutorial == 0) {
    if (k.disp_detail_ntdt) {
      for (const auto& p : tb::detail_3d_tbl4) PolyAt(k, p, 0, 0, 0x7000, 0);
      const auto text = list == NOTE_MAN ? tb::TP_MAN_NTDT : tb::TP_ITEM_NTDT;
      // The offset is added because Poly takes it off again; the text lands at y 124.
      Poly(k, tb::SW_3D_POLY{static_cast<int>(text), tb::RECT{36, 124, 184, 42}}, 36, 124 + DETAIL_OFFSET_Y, 0x7000, 0);
    }
    if (r.Rno_1 != DETAIL_RO1_SPECIAL) k.Sprite.sprite_disp_flip(92, 484, 460, 0, 0, 0, k.disp_detail_ntdt ? 0 : 1, 0, false);
  }
  // Shown while browsing under the same count that lets Main step, two entries or more. An arrow
  // is drawn in its other state while its 14 by 28 area is touched.
  if (EntryCount(k, sw) > 1 && r.Rno_1 == DETAIL_RO1_MAIN) {
    const int y = Usa(k) ? kArrowYUsa : kArrowYJapan;
    disp_poly_page_l(k, kArrowLeftX, y, 0x7000, k.TP_Check_On(kArrowLeftX, y, 14, 28) ? 1 : 0, 1);
    disp_poly_page_r(k, kArrowRightX, y, 0x7000, k.TP_Check_On(kArrowRightX, y, 14, 28) ? 1 : 0, 1);
  }
}

}  // namespace kx::subwindow
