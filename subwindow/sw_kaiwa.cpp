/*
 * Steps the talk window through its appearance, its wait for the script and its exit, by the top
 * level's Rno_1. Main watches for a closed message or a request and turns most of them into a
 * leave code; Leave slides the next button out and ActOnLeave then changes the window stack. A
 * window pushed on top finds the step to resume written into this level, so the Back steps decide
 * whether the talk returns, gives way to the record list or closes. busy is set to 3 on the way
 * out and cleared in Appear, when the controls are ready.
 */
#include "subwindow/sw_kaiwa.h"

#include <array>
#include <string>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_next_button.h"
#include "subwindow/sw_stack.h"
#include "subwindow/sw_tantei.h"

namespace kx::subwindow {

using namespace kx::engine;

namespace {

// Windows opened from here without a constant of their own yet.
constexpr std::uint8_t kFinger = 17, kStrongbox = 18, kProfiles = 19, kFootprint = 28, kScanner = 29,
                       kMixer = 33;
constexpr std::uint8_t kBarRest = 60;
constexpr std::uint8_t kMessClosed = 1;
constexpr std::uint8_t kTanteiWaitSw = 10;  // the investigation waits for a sub-window

// Leave codes kept in the level's flag until the next button has left.
enum LeaveCode : std::int8_t {
  // These are numbers of this window's own, not the request values. 3 and 7 have no meaning here,
  // and ActOnLeave's default brings the window back for such a value.
  LEAVE_CLOSED = 0, LEAVE_STATUS = 1, LEAVE_SELECT = 2, LEAVE_END_TALK = 4, LEAVE_STATUS_3D = 5,
  LEAVE_FINGER = 6, LEAVE_STRONGBOX = 8, LEAVE_HUMAN = 9, LEAVE_FOOTPRINT = 10, LEAVE_SCANNER = 11,
  LEAVE_VERIR = 12, LEAVE_LUMINOL = 13, LEAVE_MIXER = 14
};

RTN_3D& NextPanel(ROUTINE& level) { return level.rtn3d[SW_KAIWA_NEXT_PANEL]; }
void RunNext(Korvex& k, SUB_WINDOW_WK& sw) { base_button_proc(k, sw, SW_KAIWA_NEXT_PANEL); }

void Goto(ROUTINE& level, std::uint8_t step, std::uint8_t sub = 0) {
  level.Rno_1 = step;
  level.Rno_2 = sub;
}

// The game routine's first three numbers; Rno_3 stays.
void GameRno012(Korvex& k, std::uint8_t r0, std::uint8_t r1, std::uint8_t r2) {
  k.Gwk.Rno_0 = r0, k.Gwk.Rno_1 = r1, k.Gwk.Rno_2 = r2;
}
// Parks the investigation; Rno_3 is kept, as the helper does not write it.
void WaitForWindow(Korvex& k) { GameRno012(k, Korvex::RNO0_TANTEI, kTanteiWaitSw, 0); }

ROUTINE& OwnLevel(SUB_WINDOW_WK& sw) { return sw.Top(); }
// The value SwPush writes into this level, so that it continues at that step when the window above
// has closed.
std::uint32_t Resume(std::uint8_t step) { return SwRno(SW_KAIWA, step); }

// Returns through the waiting step, not through Open, so the test for a closed message is not made
// again.
void ReAppear(Korvex& k, SUB_WINDOW_WK& sw) {
  SetObjDispFlag(k, sw, SW_BTN_REQ_KAIWA);
  sw.bar_req = kBarRest;
  SetRno(OwnLevel(sw), Resume(SW_KAIWA_WAIT_OUT));
}

// The common way out. The code has to be kept in the level because the next button needs some
// frames to leave before ActOnLeave can use it.
void LeaveWith(Korvex& k, SUB_WINDOW_WK& sw, LeaveCode code, bool hide = true) {
  ROUTINE& top = OwnLevel(sw);
  SubwDelTpCheckRect(k, top);
  sw.busy = 3;
  if (hide) SetObjDispFlag(k, sw, SW_BTN_REQ_DISP_OFF);
  top.flag = code;
  Goto(top, SW_KAIWA_LEAVE);
}

// The court record list takes the talk window's place for the next presenting.
void RecordInPlace(Korvex& k, SUB_WINDOW_WK& sw) {
  // Overwrites this level instead of pushing, so the stack keeps its depth and the talk window is
  // not returned to.
  SetRno(OwnLevel(sw), SwRno(SW_STATUS));
  Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_STATUS, 0, 0, 2);
}

void Open(Korvex& k, SUB_WINDOW_WK& sw) {
  // Until the message window has opened, the step repeats with input locked; Main would take the
  // closed state for the end of the talk.
  if (k.Mess.mess_win_rno == kMessClosed) {
    sw.busy = 3;
    return;
  }
  SetObjDispFlag(k, sw, SW_BTN_REQ_KAIWA);
  Goto(OwnLevel(sw), SW_KAIWA_WAIT_OUT);
}

void WaitOut(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!CheckObjOut(sw)) return;
  // The next button is started only after the old buttons are out, and is run at once so that its
  // first step falls in this frame.
  NextPanel(OwnLevel(sw)).Rno_0 = BASE_BUTTON_INIT;
  RunNext(k, sw);
  sw.bar_req = kBarRest;
  Goto(OwnLevel(sw), SW_KAIWA_APPEAR);
}

void Appear(Korvex& k, SUB_WINDOW_WK& sw) {
  RunNext(k, sw);
  ROUTINE& top = OwnLevel(sw);
  // Three separate movements have to finish: the next button, the touch buttons and the bar.
  if (!(NextPanel(top).state & BASE_BUTTON_ST_IN) || !CheckObjIn(sw) || sw.bar_req != 0) return;
  sw.busy = 0;
  // Old requests are dropped so that Main does not leave at once. The end of the talk is kept, and
  // so is a status request when the game routine's Rno_3 is 3.
  const bool keep = sw.req == SW_REQ_RT_TMAIN || (sw.req == SW_REQ_STATUS && k.Gwk.Rno_3 == 3);
  if (!keep) sw.req = 0;
  SubwDelTpCheckRect(k, top);
  Goto(top, SW_KAIWA_MAIN);
}

// The next button runs first on each frame. Then the status and save routines have precedence over
// script requests, and a closed message ends the talk only when no request is pending.
void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  RunNext(k, sw);
  ROUTINE& top = OwnLevel(sw);
  if (k.Gwk.Rno_0 == Korvex::RNO0_STATUS) {
    if (sw.req != SW_REQ_STATUS) return;
    // Marks a presenting that is interrupted by the record; BackStatus turns the mark into a
    // reply.
    if (sw.tantei_tukituke != TUKITUKE_NONE) sw.tantei_tukituke = TUKITUKE_AGAIN;
    LeaveWith(k, sw, LEAVE_STATUS);
    return;
  }
  if (k.Gwk.Rno_0 == Korvex::RNO0_SAVE) {
    if (sw.req != SW_REQ_SAVE) return;
    SubwDelTpCheckRect(k, top);
    sw.busy = 3;
    SetObjDispFlag(k, sw, SW_BTN_REQ_DISP_OFF);
    // Saving pushes its window directly, without the Leave step, so the next button is not slid
    // out first.
    SwPush(sw, Resume(SW_KAIWA_BACK_SAVE), SwRno(SW_SAVE));
    return;
  }
  if (sw.req == 0) {
    if (k.Get_Active_Mess().mess_win_rno != kMessClosed) return;
    SubwDelTpCheckRect(k, top);
    sw.busy = 3;
    // With false the touch buttons are left as they are, unlike the other leave codes.
    LeaveWith(k, sw, LEAVE_CLOSED, false);
    return;
  }
  switch (sw.req) {
    case SW_REQ_MOVE_GO:
      SubwDelTpCheckRect(k, top);
      sw.busy = 3;
      SetObjDispFlag(k, sw, SW_BTN_REQ_DISP_OFF);
      // A room move has its own step, because it must wait for the game routine and both fades.
      Goto(top, SW_KAIWA_ROOM_MOVE);
      return;
    case SW_REQ_STATUS: LeaveWith(k, sw, LEAVE_STATUS); return;
    case SW_REQ_SELECT: LeaveWith(k, sw, LEAVE_SELECT); return;
    case SW_REQ_RT_TMAIN: LeaveWith(k, sw, LEAVE_END_TALK); return;
    case SW_REQ_STATUS_3D: LeaveWith(k, sw, LEAVE_STATUS_3D); return;
    case SW_REQ_FINGER: LeaveWith(k, sw, LEAVE_FINGER); return;
    case SW_REQ_SAFE_CRACKING: LeaveWith(k, sw, LEAVE_STRONGBOX); return;
    case SW_REQ_HUMAN: LeaveWith(k, sw, LEAVE_HUMAN); return;
    case SW_REQ_ASHIATO: LeaveWith(k, sw, LEAVE_FOOTPRINT); return;
    case SW_REQ_X1000:
      LeaveWith(k, sw, LEAVE_SCANNER);
      // The lower screen's fade starts together with the leaving, so it runs while the next button
      // slides out.
      k.Fade.Fade_set2(8, 1, 1, 31);
      return;
    case SW_REQ_VERIR: LeaveWith(k, sw, LEAVE_VERIR); return;
    case SW_REQ_LUMINOL: LeaveWith(k, sw, LEAVE_LUMINOL); return;
    case SW_REQ_MIXER: LeaveWith(k, sw, LEAVE_MIXER); return;
    default: DropRequest(k, sw); return;  // no row: the conversation goes on
  }
}

// Code 4: the script's end of the talk has started the lower screen's fade-out.
bool EndTalk(Korvex& k, SUB_WINDOW_WK& sw) {
  // While the fade runs the level stays in its Leave step, so this is tried again on the next
  // frame; the caller needs no result for that.
  if (k.Gwk.Fade_status2 != 0) return false;
  k.Fade.Fade_set2(1, 1, 1, 31);
  k.BgLayout.Sub_window_BG(0);
  sw.tantei_tukituke = TUKITUKE_NONE;
  if (sw.stack > 0) {
    // The stack reset below discards the window underneath without running its own exit, so what
    // that window would restore is done here. For the inspect window that means the layers, the
    // blending and the sub-window flags.
    const std::uint8_t below = sw.Rtn[sw.stack - 1].Rno_0;
    if (below == SW_TALK) sw.bg_return = 0;
    if (below == SW_INSPECT) {
      k.Reg.BLDALPHA2 = 0x1F04;
      k.Reg.DISPCNT2 = static_cast<std::uint32_t>((k.Reg.DISPCNT2 | 0x800) & ~0x200u);
      k.Bg.Bgcnt_set_cnt_bg_def_all();
      k.Bgwk[0].Bg256_subwin_flag = 0;
      k.Bgwk[1].Bg256_subwin_flag = 0;
    }
  }
  SwResetStack(sw, SwRno(SW_TANTEI));
  return true;
}

void ActOnLeave(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = OwnLevel(sw);
  // Copied first, because the stack reset may overwrite the level it comes from.
  const std::uint8_t tex = top.tex_no;
  switch (top.flag) {
    case LEAVE_CLOSED:
      // During a presenting a closed message leads back to the record list; otherwise the level
      // below takes over.
      if (sw.tantei_tukituke != TUKITUKE_NONE) RecordInPlace(k, sw);
      else --sw.stack;
      return;
    case LEAVE_STATUS: SwPush(sw, Resume(SW_KAIWA_BACK_STATUS), SwRno(SW_STATUS)); return;
    case LEAVE_SELECT: SwPush(sw, Resume(SW_KAIWA_BACK_SELECT), SwRno(SW_SELECT)); return;
    case LEAVE_END_TALK: EndTalk(k, sw); return;
    case LEAVE_STATUS_3D:
      SwPush(sw, Resume(SW_KAIWA_BACK_STATUS), SwRno(SW_STATUS));
      sw.tutorial = k.SwFlag;
      // The routine numbers must be saved before WaitForWindow overwrites them.
      k.SET_RNO_ToBackUp();
      WaitForWindow(k);
      return;
    case LEAVE_FINGER:
      SwPush(sw, Resume(SW_KAIWA_BACK_STATUS), SwRno(kFinger));
      WaitForWindow(k);
      return;
    case LEAVE_STRONGBOX:
      // The stack is rebuilt instead of pushed onto, so the talk window is not resumed afterwards.
      ResetToMenuPlus(sw, SwRno(kStrongbox));
      sw.Rtn[1].tex_no = tex;
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, kTanteiWaitSw, 0, 0);
      return;
    case LEAVE_HUMAN:
      // Only an investigation is parked. BackHuman makes the same test before restoring, so the
      // save and the restore stay paired.
      if (sw.Rtn[0].Rno_0 == SW_TANTEI) {
        k.SET_RNO_ToBackUp();
        k.Gwk.Rno_1 = kTanteiWaitSw;
      }
      // Rno_3 is handed to the profiles window as its mode and may be cleared only after that.
      SwPush(sw, Resume(SW_KAIWA_BACK_HUMAN), SwRno(kProfiles, 0, 0, k.Gwk.Rno_3));
      k.Gwk.Rno_3 = 0;
      return;
    case LEAVE_FOOTPRINT:
      ResetToMenuPlus(sw, SwRno(kFootprint));
      WaitForWindow(k);
      return;
    case LEAVE_SCANNER:
      ResetToMenuPlus(sw, SwRno(kScanner));
      WaitForWindow(k);
      return;
    case LEAVE_VERIR:
      ResetToMenuPlus(sw, SwRno(SW_VERIR));
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_CHRONICLESYSTEM, 0, 0, 0);
      return;
    case LEAVE_LUMINOL:
      ResetToMenuPlus(sw, SwRno(SW_LUMINOL));
      WaitForWindow(k);
      return;
    case LEAVE_MIXER:
      // The mixer returns straight to the main step: the buttons never left the bar.
      SwPush(sw, Resume(SW_KAIWA_MAIN), SwRno(kMixer));
      WaitForWindow(k);
      return;
    default:
      plat::LogError("talk window: no leave code " + std::to_string(top.flag) + "; it comes back");
      ReAppear(k, sw);
      return;
  }
}

void Leave(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = OwnLevel(sw);
  // The button is told to leave once, on the first frame; later frames only run it and wait for
  // its out state.
  if (top.Rno_2 == 0) {
    NextPanel(top).Rno_0 = BASE_BUTTON_LEAVE0;
    top.Rno_2 = 1;
  }
  RunNext(k, sw);
  if (!(NextPanel(OwnLevel(sw)).state & BASE_BUTTON_ST_OUT)) return;
  ActOnLeave(k, sw);
}

void BackStatus(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = OwnLevel(sw);
  // Rno_3 serves as a delay: the step counts it down by one a frame before doing anything.
  if (top.Rno_3 != 0) {
    --top.Rno_3;
    return;
  }
  if (sw.tantei_tukituke == TUKITUKE_AGAIN) sw.tantei_tukituke = TUKITUKE_REPLY;
  // An open message brings the talk back. With a closed one, a presenting goes on to the record
  // list, and otherwise the level is dropped.
  if (k.Get_Active_Mess().mess_win_rno != kMessClosed) {
    SetObjDispFlag(k, sw, SW_BTN_REQ_KAIWA);
    SetRno(top, Resume(SW_KAIWA_WAIT_OUT));
  } else if (sw.tantei_tukituke != TUKITUKE_NONE) {
    RecordInPlace(k, sw);
    SetObjDispFlag(k, sw, SW_BTN_REQ_ATTACK);
    sw.bar_req = 24;
  } else if (sw.stack > 0) {
    --sw.stack;
  }
  // Done after whichever way was taken, since a note added meanwhile has to lock input in each
  // case.
  if (sw.note_add == 1) {
    if (k.Gwk.Rno_0 == Korvex::RNO0_NOTE_ADD_DISP) k.Gwk.Rno_1 = 2;
    sw.busy = 3;
    sw.note_add = 0;
  }
}

void BackSelect(Korvex& k, SUB_WINDOW_WK& sw) { ReAppear(k, sw); }
void BackSave(Korvex& k, SUB_WINDOW_WK& sw) { ReAppear(k, sw); }

void BackHuman(Korvex& k, SUB_WINDOW_WK& sw) {
  ReAppear(k, sw);
  if (sw.Rtn[0].Rno_0 == SW_TANTEI) k.SET_RNO_FromBackUp();
}

void RoomMove(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = OwnLevel(sw);
  if (top.Rno_2 == 0) {
    sw.tantei_tukituke = TUKITUKE_NONE;
    // The bottom of the stack tells who can carry out the move: the investigation, the court, or
    // no one.
    const std::uint8_t bottom = sw.Rtn[0].Rno_0;
    if (bottom == SW_TANTEI) {
      // A bad room number must not strand the script, so the talk comes back and neither a fade
      // nor the room routine is started.
      if (!ReadMoveRoom(k, "talk window")) {
        ReAppear(k, sw);
        return;
      }
      k.Fade.Fade_set(2, 0, 2, 31);
      k.Fade.Fade_set2(2, 0, 2, 15);
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_ROOM_INIT, 0, 0);
      top.Rno_2 = 1;
    } else if (bottom == SW_HOUTEI) {
      SwResetStack(sw, SwRno(SW_HOUTEI));
    } else {
      // Nothing below would ever take the move: waiting here held the script for good.
      plat::LogError("talk window: a room move over window " + std::to_string(bottom) + "; the talk goes on");
      ReAppear(k, sw);
    }
    return;
  }
  // The stack and the lower screen are reset only when the room routine has reached its sub-step 1
  // and both screens have finished fading.
  if (k.Gwk.Rno_2 != 1 || k.Gwk.Fade_status != 0 || k.Gwk.Fade_status2 != 0) return;
  SwResetStack(sw, SwRno(SW_TANTEI));
  k.Bgwk[0].Bg256_subwin_flag = 0;
  k.Bgwk[1].Bg256_subwin_flag = 0;
  k.Bg.Bgcnt_set_cnt_bg_def_all();
  k.BgLayout.Sub_window_BG(0);
  // Turns the layers at 0x800 and 0x400 on and the one at 0x200 off while the lower screen is
  // dark; the fade-in follows last.
  k.Reg.DISPCNT2 = static_cast<std::uint32_t>((k.Reg.DISPCNT2 | 0x800 | 0x400) & ~0x200u);
  if (sw.bg_return == 1) sw.bg_return = 0;
  k.Fade.Fade_set2(1, 0, 2, 15);
}

using Step = void (*)(Korvex&, SUB_WINDOW_WK&);
// Indexed by Rno_1. The waiting step is not in this table; sw_kaiwa handles it before the lookup.
constexpr std::array<Step, 9> kSteps = {Open,     Appear, Main,     Leave,    BackStatus,
                                        BackSelect, RoomMove, BackSave, BackHuman};

}  // namespace

bool ReadMoveRoom(Korvex& k, const char* who) {
  // Steps onto the room code, reads it and steps past it: from index 10 the code is read at 11 and
  // 12 is left. This also happens when the room is refused, so the script goes on behind the
  // command.
  k.Mess.index += 1;
  const std::uint16_t room = k.Mess.GetCode(0);
  k.Mess.index += 1;
  // Valid rooms are 0 to the map's size less one; Room is written only after this test.
  if (room >= k.Gwk.Map_data.size()) {
    plat::LogError(std::string(who) + ": room " + std::to_string(room) + " is past the map; no move");
    return false;
  }
  k.Gwk.Room = static_cast<decltype(k.Gwk.Room)>(room);
  return true;
}

void sw_kaiwa(Korvex& k, SUB_WINDOW_WK& sw) {
  const std::uint8_t step = sw.Top().Rno_1;
  if (step == SW_KAIWA_WAIT_OUT) {
    WaitOut(k, sw);
    return;
  }
  RunStep(k, kSteps, SW_KAIWA, step, k, sw);
}

}  // namespace kx::subwindow
