/*
 * Drives the investigation's bottom sub-window as a state machine: sw_tantei runs the step given
 * by the top level's Rno_1, Rno_2 counts substeps, and the cursor runs after the step. With a
 * message open, Enter and BaseAppear bring in the base buttons; Main then turns sw.req into a
 * pending code, lets the buttons leave and opens the window. With no message, control goes through
 * MenuAppear to Choose, which reads keys and touches, and on to Pressing, which plays the press
 * and starts the chosen routine. The steps share sw.busy, sw.req and k.Tantei.menu.
 */
#include "subwindow/sw_tantei.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_kaiwa.h"
#include "subwindow/sw_next_button.h"
#include "subwindow/sw_select_cursor.h"
#include "subwindow/sw_stack.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tables/generated/texture3d_paths_data.h"

namespace kx::subwindow {

using namespace kx::engine;
namespace tb = kx::tables;

namespace {

constexpr std::uint8_t kStrongbox = 18, kFootprint = 28, kScanner = 29;
// Values for sw.bar_req. BaseAppear and MenuAppear hold until bar_req reads 0 again, so a bar
// change asked for earlier has to finish first.
constexpr std::uint8_t kBarRest = 60, kBarRestWide = 62, kBarIdle = 2;
constexpr std::uint8_t kMessClosed = 1;
constexpr std::uint8_t kTanteiWaitSw = 10;  // the investigation waits for a sub-window
constexpr std::uint8_t kSoundStatusBusy = 4;
constexpr int kScrollLeft = 7, kScrollRight = 8;
constexpr std::string_view kPanelTexture = "sai_101";

// Pending action codes kept in the level's flag between 2.0 and 2.1.
enum Pending : std::int8_t {
  // Enter stores PEND_NONE, so when the base buttons leave with no request behind them,
  // ActOnPending takes its default branch and opens the menu.
  PEND_NONE = 0, PEND_SELECT = 1, PEND_STATUS = 2, PEND_LUMINOL = 3, PEND_STRONGBOX = 6, PEND_FOOTPRINT = 7,
  PEND_VERIR = 8, PEND_SCANNER = 9, PEND_STATUS_3D = 10
};

ROUTINE& Own(SUB_WINDOW_WK& sw) { return sw.Top(); }
RTN_3D& Base(SUB_WINDOW_WK& sw) { return Own(sw).rtn3d[TANTEI_BASE_PANEL]; }
// Slot 0 carries the state, step and timer of the whole four-button menu as well as the examine
// button's own values; slots 1 to 3 are the other buttons.
RTN_3D& Menu(SUB_WINDOW_WK& sw) { return Own(sw).rtn3d[0]; }
void RunBase(Korvex& k, SUB_WINDOW_WK& sw) { base_button_proc(k, sw, TANTEI_BASE_PANEL); }
void RunMenu(Korvex& k, SUB_WINDOW_WK& sw) { tantei_menu_proc(k, sw, 0); }

// Leaving out sub starts the new step at substep 0. The level's flag is not touched, which is how
// a pending code survives from 2.0 to 2.1.
void Goto(ROUTINE& level, std::uint8_t step, std::uint8_t sub = 0) {
  level.Rno_1 = step;
  level.Rno_2 = sub;
}

void WaitForWindow(Korvex& k) { k.Gwk.Rno_0 = Korvex::RNO0_TANTEI, k.Gwk.Rno_1 = kTanteiWaitSw, k.Gwk.Rno_2 = 0; }

// Either of the low two bits makes the room wide: 1, 2 and 3 count, 4 does not.
bool WideRoom(Korvex& k) { return (k.Bg.BG256_info(k.Bgwk[0].Bg256_no) & 3) != 0; }

void SetCursorOn(SUB_WINDOW_WK& sw, std::uint8_t button, bool jump) {
  const TanteiFrame f = TanteiCursorFrame(button);
  Set_select_cursor(sw.sw_cur, f.x, f.y, f.w, f.h, jump);
}

}  // namespace

// The flags change at positions 0 and 256 alone. In between, at 128 for example, neither branch
// runs and both arrows keep the flags they had.
void SetScrollArrows(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!WideRoom(k)) return;
  const std::int16_t pos = k.Bgwk[0].Bg256_pos_x;
  if (pos == 256) {
    SetObjFlagOne(sw, kScrollRight, SW_OBJ_FLAG_DISP, 1);
    SetObjFlagOne(sw, kScrollLeft, SW_OBJ_FLAG_DISP, 0);
  } else if (pos == 0) {
    SetObjFlagOne(sw, kScrollRight, SW_OBJ_FLAG_DISP, 0);
    SetObjFlagOne(sw, kScrollLeft, SW_OBJ_FLAG_DISP, 1);
  }
}

namespace {

void Enter(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = Own(sw);
  switch (top.Rno_2) {
    case 0:
      if (sw.note_add == 1) {
        // Rno_3 is a delay in calls: with 3, three calls return here and the fourth goes on. Rno_2
        // stays 0 meanwhile, so this case is entered again.
        if (top.Rno_3 > 0) {
          --top.Rno_3;
          return;
        }
        if (k.Gwk.Rno_0 == Korvex::RNO0_NOTE_ADD_DISP) k.Gwk.Rno_1 = 2;
        sw.busy = 3;
        sw.note_add = 0;
      }
      k.Tex.KX_ResetTexture();
      k.BgLayout.Sub_window_BG(0);
      k.BgLayout.Sub_window_BG(13);
      sw.Scan.flag = 1;
      k.Reg.BLDCNT2 = 0x0946;
      k.Reg.BLDALPHA2 = 0x1F04;
      top.flag = PEND_NONE;
      sw.sw_cur.Rno_0 = SELECT_CURSOR_EXIT;
      if (k.Mess.mess_win_rno == kMessClosed) {
        // No message to show the base buttons for: straight to the menu.
        sw.busy = 3;
        // Main's substep 2 is ShowMenuButtons. The base button slots need no clearing on this
        // path, since MenuAppear clears them.
        Goto(top, 2, 2);
        return;
      }
      top.rtn3d[TANTEI_BASE_PANEL].Clear();
      top.rtn3d[TANTEI_BASE_PANEL + 1].Clear();
      k.Tantei.sel_place = 0;
      k.Tantei.menu = 0;
      SetObjDispFlag(k, sw, SW_BTN_REQ_HOUTEI);
      sw.bar_req = kBarRest;
      top.Rno_2 = 1;
      return;
    case 1:
    case 2:
      // The base buttons start once CheckObjOut holds. They are initialised and run in this same
      // call, so BaseAppear finds a started panel.
      if (!CheckObjOut(sw)) return;
      Base(sw).Rno_0 = BASE_BUTTON_INIT;
      RunBase(k, sw);
      Goto(top, top.Rno_2 == 1 ? 1 : 3);
      return;
    default: return;
  }
}

void BaseAppear(Korvex& k, SUB_WINDOW_WK& sw) {
  RunBase(k, sw);
  if (!(Base(sw).state & BASE_BUTTON_ST_IN) || !CheckObjIn(sw) || sw.bar_req != 0) return;
  sw.busy = 0;
  // A request that came in while the buttons were still appearing is discarded here; Main looks at
  // sw.req from its next call on.
  sw.req = 0;
  SubwDelTpCheckRect(k, Own(sw));
  Goto(Own(sw), 2);
}

// Starts the leave animation and remembers what follows it. Main's substep 1 keeps running the
// base buttons until BASE_BUTTON_ST_OUT is set, then ActOnPending reads the code.
void BaseLeave(SUB_WINDOW_WK& sw, std::uint8_t state, Pending code) {
  Base(sw).Rno_0 = state;
  Own(sw).flag = code;
  Goto(Own(sw), 2, 1);
}

void Request(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = Own(sw);
  SubwDelTpCheckRect(k, top);
  sw.busy = 3;
  switch (sw.req) {
    case SW_REQ_SELECT:
      SetObjDispPrevFlag(sw);
      ClearObjDispFlag(sw);
      BaseLeave(sw, BASE_BUTTON_LEAVE0, PEND_SELECT);
      return;
    case SW_REQ_MOVE_GO:
      Base(sw).Rno_0 = BASE_BUTTON_LEAVE0;
      // Step 7 is RoomMove, which runs the leaving buttons itself, so this request needs no
      // pending code.
      Goto(top, 7);
      return;
    case SW_REQ_STATUS: BaseLeave(sw, BASE_BUTTON_LEAVE0, PEND_STATUS); return;
    case SW_REQ_RT_TMAIN: k.Fade.Fade_set2(1, 1, 1, 31); return;
    case SW_REQ_SAVE: SwPush(sw, SwRno(SW_TANTEI), SwRno(SW_SAVE)); return;
    case SW_REQ_LUMINOL: BaseLeave(sw, BASE_BUTTON_LEAVE1, PEND_LUMINOL); return;
    case SW_REQ_STATUS_3D: BaseLeave(sw, BASE_BUTTON_LEAVE1, PEND_STATUS_3D); return;
    case SW_REQ_SAFE_CRACKING: BaseLeave(sw, BASE_BUTTON_LEAVE1, PEND_STRONGBOX); return;
    // The level itself becomes the blank window: there is no leave animation and no push.
    // Scan.flag, which Enter set, goes back to 0, and DISPCNT2 loses bit 0x400 while its other
    // bits stay.
    case SW_REQ_BLANK:
      sw.req = 0;
      sw.bar_req = kBarIdle;
      SetObjDispFlag(k, sw, SW_BTN_REQ_DISP_OFF);
      sw.Scan.flag = 0;
      k.Reg.DISPCNT2 &= ~0x400u;
      SetRno(top, SwRno(SW_BLANK));
      return;
    case SW_REQ_ASHIATO: BaseLeave(sw, BASE_BUTTON_LEAVE1, PEND_FOOTPRINT); return;
    case SW_REQ_VERIR: BaseLeave(sw, BASE_BUTTON_LEAVE1, PEND_VERIR); return;
    case SW_REQ_X1000:
      BaseLeave(sw, BASE_BUTTON_LEAVE1, PEND_SCANNER);
      k.Fade.Fade_set2(8, 1, 1, 31);
      return;
    default: DropRequest(k, sw); return;  // the base buttons stay; the script goes on
  }
}

void Pushed(SUB_WINDOW_WK& sw, std::uint8_t window) { SwPush(sw, SwRno(SW_TANTEI), SwRno(window)); }

void ActOnPending(Korvex& k, SUB_WINDOW_WK& sw) {
  switch (Own(sw).flag) {
    case PEND_SELECT: Pushed(sw, SW_SELECT); return;
    case PEND_STATUS: Pushed(sw, SW_STATUS); return;
    case PEND_LUMINOL:
      Pushed(sw, SW_LUMINOL);
      WaitForWindow(k);
      return;
    case PEND_STRONGBOX:
      // The chain is rebuilt instead of pushed on: level 0 restarts as the menu and level 1
      // becomes the window, whatever was stacked before.
      ResetToMenuPlus(sw, SwRno(kStrongbox));
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, kTanteiWaitSw, 0, 0);
      return;
    case PEND_FOOTPRINT:
      // Level 0 is set back to the menu's first step before the push, whichever level took the
      // request.
      SetRno(sw.Rtn[0], SwRno(SW_TANTEI));
      Pushed(sw, kFootprint);
      WaitForWindow(k);
      return;
    case PEND_VERIR:
      SetRno(sw.Rtn[0], SwRno(SW_TANTEI));
      Pushed(sw, SW_VERIR);
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_CHRONICLESYSTEM, 0, 0, 0);
      return;
    case PEND_SCANNER:
      SetRno(sw.Rtn[0], SwRno(SW_TANTEI));
      Pushed(sw, kScanner);
      WaitForWindow(k);
      return;
    case PEND_STATUS_3D:
      // Keeps the low byte of the work value: 0x0103 gives 3.
      sw.tutorial = static_cast<std::uint8_t>(k.Mess.all_work[0] & 0xff);
      SetRno(sw.Rtn[0], SwRno(SW_TANTEI));
      Pushed(sw, SW_STATUS);
      WaitForWindow(k);
      return;
    default: Goto(Own(sw), 2, 2); return;
  }
}

void ShowMenuButtons(Korvex& k, SUB_WINDOW_WK& sw) {
  SubwDelTpCheckRect(k, Own(sw));
  SetObjDispFlag(k, sw, SW_BTN_REQ_TANTEI);
  sw.bar_req = WideRoom(k) ? kBarRestWide : kBarRest;
  Goto(Own(sw), 2, 3);
}

void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  switch (Own(sw).Rno_2) {
    case 0:
      RunBase(k, sw);
      // A request wins over a closed message: when both are there in one call, Request runs and
      // the close is not looked at.
      if (sw.req != 0) {
        Request(k, sw);
      } else if (k.Mess.mess_win_rno == kMessClosed) {
        sw.busy = 3;
        Base(sw).Rno_0 = BASE_BUTTON_LEAVE0;
        Own(sw).Rno_2 = 1;
      }
      return;
    case 1:
      RunBase(k, sw);
      if (Base(sw).state & BASE_BUTTON_ST_OUT) ActOnPending(k, sw);
      return;
    case 2: ShowMenuButtons(k, sw); return;
    case 3:
      if (CheckObjOut(sw)) Goto(Own(sw), 3);
      return;
    default: return;
  }
}

void MenuAppear(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = Own(sw);
  switch (top.Rno_2) {
    case 0:
      k.Tex.KX_ResetTexture();
      // The menu's buttons are cut from the common panel texture.
      if (k.Tex.KX_FindTextureByName(kPanelTexture) == nullptr)
        k.Tex.KX_LoadTexture(tb::CKEY3D_TEX_SAI_101, kPanelTexture, kx::graphics::KorvexTexture::GROUP_RESIDENT);
      LoadCursorCorners(k);
      top.rtn3d[TANTEI_BASE_PANEL].Clear();
      top.rtn3d[TANTEI_BASE_PANEL + 1].Clear();
      k.Tantei.menu = 0;
      sw.sw_cur.Rno_0 = SELECT_CURSOR_INIT;
      SetCursorOn(sw, k.Tantei.menu, false);
      top.Rno_2 = 1;
      return;
    case 1:
      // Init clears the four slots and switches them to appearing, so it has to run once before
      // the wait in substep 2.
      Menu(sw).Rno_0 = TANTEI_MENU_INIT;
      RunMenu(k, sw);
      top.Rno_2 = 2;
      return;
    case 2:
      // The call in which the menu sets its ST_IN bit still returns here; the objects and the bar
      // are checked from the next call on.
      if (!(Menu(sw).state & TANTEI_MENU_ST_IN)) {
        RunMenu(k, sw);
        return;
      }
      if (!CheckObjIn(sw) || sw.bar_req != 0) return;
      RunMenu(k, sw);
      sw.busy = 0;
      // Status and save requests are kept because Choose answers them; any other is dropped before
      // the player can act.
      if (sw.req != SW_REQ_STATUS && sw.req != SW_REQ_SAVE) sw.req = 0;
      SubwDelTpCheckRect(k, top);
      SetCursorOn(sw, k.Tantei.menu, false);
      sw.sw_cur.Rno_1 = 1;
      Goto(top, 4);
      return;
    default: return;
  }
}

void StartPress(Korvex& k, SUB_WINDOW_WK& sw) {
  SubwDelTpCheckRect(k, Own(sw));
  sw.busy = 3;
  Goto(Own(sw), 5);
}

bool TouchedButton(Korvex& k, std::uint8_t& button) {
  // Without a person the talk and present buttons are hidden, so only rectangles 0 and 1 are
  // tested. The index found is also the value for Tantei.menu.
  const int last = k.Tantei.person_flag ? 3 : 1;
  for (int i = 0; i <= last; ++i) {
    const auto& rc = tb::sw_tantei_tp_tbl[static_cast<std::size_t>(i)];
    if (k.TP_Check_Click(static_cast<std::uint16_t>(rc.x), static_cast<std::uint16_t>(rc.y),
                         static_cast<std::uint16_t>(rc.w), static_cast<std::uint16_t>(rc.h))) {
      button = static_cast<std::uint8_t>(i);
      return true;
    }
  }
  return false;
}

// While the main routine is in save or status, keys and touches are ignored and just the matching
// request is answered. Otherwise one input is taken per call: A first, then a direction, then a
// touch.
void Choose(Korvex& k, SUB_WINDOW_WK& sw) {
  RunMenu(k, sw);
  SetScrollArrows(k, sw);
  ROUTINE& top = Own(sw);
  const bool person = k.Tantei.person_flag != 0;
  if (k.Gwk.Rno_0 == Korvex::RNO0_SAVE) {
    if (sw.req == SW_REQ_SAVE) {
      SubwDelTpCheckRect(k, top);
      sw.busy = 3;
      SwPush(sw, SwRno(SW_TANTEI, 2, 2), SwRno(SW_SAVE));
      return;
    }
  } else if (k.Gwk.Rno_0 == Korvex::RNO0_STATUS) {
    if (sw.req == SW_REQ_STATUS) {
      SubwDelTpCheckRect(k, top);
      sw.busy = 3;
      Menu(sw).Rno_0 = TANTEI_MENU_LEAVE0;
      Menu(sw).Rno_1 = 0;
      // RecordFromKeys tests this bit on entry, so one left set would open the record before the
      // buttons had shrunk.
      Menu(sw).state &= static_cast<std::uint8_t>(~TANTEI_MENU_ST_DONE);
      sw.sw_cur.disp_off = 1;
      Goto(top, 8);
      return;
    }
  } else {
    const std::uint16_t trg = k.Joy.trg;
    std::uint8_t touched = 0;
    if (trg & Korvex::PAD_BUTTON_A) {
      k.Se_play(2);
      StartPress(k, sw);
      Menu(sw).Rno_0 = TANTEI_MENU_PRESS;
      Menu(sw).Rno_1 = 0;
    } else if (trg & (Korvex::PAD_KEY_UP | Korvex::PAD_KEY_DOWN | Korvex::PAD_KEY_LEFT | Korvex::PAD_KEY_RIGHT)) {
      k.Se_play(1);
      k.Tantei.menu = TanteiMenuStep(k.Tantei.menu, trg, person);
    } else if (TouchedButton(k, touched)) {
      k.Tantei.menu = touched;
      k.Se_play(2);
      StartPress(k, sw);
      const TanteiFrame f = TanteiCursorFrame(touched);
      // The cursor's current frame is written directly, so it sits on the touched button when
      // Pressing begins.
      sw.sw_cur.now_x = static_cast<std::int16_t>(f.x), sw.sw_cur.now_y = static_cast<std::int16_t>(f.y);
      sw.sw_cur.now_w = static_cast<std::int16_t>(f.w), sw.sw_cur.now_h = static_cast<std::int16_t>(f.h);
    }
  }
  if (sw.sw_cur.Rno_0 == SELECT_CURSOR_MAIN) SetCursorOn(sw, k.Tantei.menu, true);
}

void Pressing(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = Own(sw);
  const bool hookMove = (k.Gwk.Status_flag[0] & Korvex::STSF_VERIR_HOOK) && k.Tantei.menu == TANTEI_MENU_MOVE;
  switch (top.Rno_2) {
    case 0:
      RunMenu(k, sw);
      if (sw.sw_cur.Rno_0 != SELECT_CURSOR_MAIN) return;
      if (hookMove) k.Bgm_fadeout(60);
      // After a press of A the animation has already been running; setting it back to its first
      // step here starts it together with the cursor's timer. After a touch this is where it
      // starts.
      Menu(sw).Rno_0 = TANTEI_MENU_PRESS;
      Menu(sw).Rno_1 = 0;
      sw.sw_cur.timer = 10;
      top.Rno_2 = 1;
      return;
    case 1: {
      // The cursor is hidden on the tenth call of this substep. The test for a positive timer
      // keeps it from counting below 0.
      if (sw.sw_cur.timer > 0 && --sw.sw_cur.timer == 0) sw.sw_cur.disp_off = 1;
      RunMenu(k, sw);
      if (!(Menu(sw).state & TANTEI_MENU_ST_DONE)) return;
      if (hookMove) {
        k.Fade.Fade_set(8, 1, 1, 31);
        k.Fade.Fade_set2(8, 1, 1, 31);
        top.Rno_2 = 2;
        return;
      }
      const std::uint8_t menu = k.Tantei.menu & 3;
      // Menu number plus 6 is the main routine's step: examine 6, move 7, talk 8, present 9. For
      // the first three the same number also names the window pushed below.
      Korvex::SET_RNO_0123(k.Gwk, k.Gwk.Rno_0, static_cast<std::uint8_t>(menu + 6), 0, 0);
      // This must come before the present case sets Rno_1, or step 6 would be overwritten. The 2,
      // 2 brings the level back at ShowMenuButtons, past the base buttons.
      SetRno(top, SwRno(SW_TANTEI, 2, 2));
      if (menu == TANTEI_MENU_SHOW) {
        top.Rno_1 = 6;
        k.Gwk.Rno_3 = 2;
        return;
      }
      if (menu == TANTEI_MENU_INSPECT) SetScrollArrows(k, sw);
      SwPush(sw, SwRno(SW_TANTEI, 2, 2), SwRno(static_cast<std::uint8_t>(menu + 6)));
      return;
    }
    case 2:
      // The music is stopped and the window opened only after the fade has ended and the sound
      // status has left its busy value.
      if (k.Gwk.Fade_status != 0 || k.Gwk.sound_status == kSoundStatusBusy) return;
      k.BgmStop();
      SwPush(sw, SwRno(SW_TANTEI), SwRno(SW_VERIR));
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_CHRONICLESYSTEM, 0, 0, 0);
      return;
    default: return;
  }
}

void Show(Korvex& k, SUB_WINDOW_WK& sw) {
  // Present opens no window by itself: the level waits here until a status request arrives.
  if (sw.req != SW_REQ_STATUS) return;
  SubwDelTpCheckRect(k, Own(sw));
  SwPush(sw, SwRno(SW_TANTEI, 2, 2), SwRno(SW_STATUS));
}

void RoomMove(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = Own(sw);
  if (top.Rno_2 == 0) {
    RunBase(k, sw);
    if (!(Base(sw).state & BASE_BUTTON_ST_OUT)) return;
    // The bottom level decides who carries out the move: over the investigation it is done here,
    // over SW_HOUTEI the stack is reset to that window.
    const std::uint8_t bottom = sw.Rtn[0].Rno_0;
    if (bottom == SW_TANTEI) {
      // If the room can't be read, the menu restarts before any fade begins or the main routine is
      // changed.
      if (!ReadMoveRoom(k, "investigation menu")) {
        SetRno(top, SwRno(SW_TANTEI));
        return;
      }
      k.Fade.Fade_set(2, 0, 2, 31);
      k.Fade.Fade_set2(2, 0, 2, 13);
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_ROOM_INIT, 0, 0);
      top.Rno_2 = 1;
    } else if (bottom == SW_HOUTEI) {
      SwResetStack(sw, SwRno(SW_HOUTEI));
    } else {
      // Nothing below takes the move; waiting here held the script for good.
      plat::LogError("investigation menu: a room move over window " + std::to_string(bottom) + "; back to the menu");
      Goto(top, 2, 2);
    }
    return;
  }
  // The main routine starts the move with Rno_2 at 0; a 1 there is the signal to drop the stack
  // and restart the menu.
  if (k.Gwk.Rno_2 == 1) SwResetStack(sw, SwRno(SW_TANTEI));
}

void RecordFromKeys(Korvex& k, SUB_WINDOW_WK& sw) {
  // The state is read before the menu runs, so the record opens one call after the buttons finish
  // leaving.
  const std::uint8_t state = Menu(sw).state;
  RunMenu(k, sw);
  if (state & TANTEI_MENU_ST_DONE) SwPush(sw, SwRno(SW_TANTEI), SwRno(SW_STATUS));
}

using Step = void (*)(Korvex&, SUB_WINDOW_WK&);
// Indexed by Rno_1, so the numbers given to Goto and SwRno depend on this order, from 0 for Enter
// to 8 for RecordFromKeys. Moving an entry means changing them too.
constexpr std::array<Step, 9> kSteps = {Enter, BaseAppear, Main, MenuAppear, Choose,
                                        Pressing, Show, RoomMove, RecordFromKeys};

}  // namespace

void ResetToMenuPlus(SUB_WINDOW_WK& sw, std::uint32_t window) {
  SwResetStack(sw, SwRno(SW_TANTEI));
  // The reset comes first; the level count and level 1 are then written over its result.
  sw.stack = 1;
  SetRno(sw.Rtn[1], window);
}

void sw_tantei(Korvex& k, SUB_WINDOW_WK& sw) {
  RunStep(k, kSteps, SW_TANTEI, sw.Top().Rno_1, k, sw);
  // Run after the step, so a frame or state the step has just set is used in the same call.
  select_cursor_proc(k, sw.sw_cur);
}

}  // namespace kx::subwindow
