/*
 * Runs the trial, the testimony and the cross-examination as three routines, each a table of steps
 * picked by Rno_1, with Rno_2 counting the stages inside a longer step. InstallTrial puts them
 * into the engine's table. The main steps read the keys while a message waits; banners and cut-ins
 * take over by their own Rno_1 and hand back to the main step when they finish. k.Saiban carries
 * the timer, the banner speed and the rest positions from frame to frame, and the court record may
 * open only after the routine numbers have been backed up.
 */
#include "scenario/trial_part.h"

#include <algorithm>
#include <array>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "scenario/court_record.h"
#include "scenario/part_entry.h"
#include "scenario/routine_table.h"
#include "scenario/scene_object_programs.h"
#include "script/script_events.h"
#include "tables/generated/cell_objects_data.h"

namespace kx::scenario {
namespace {

using kx::engine::MESSAGE_WK;
using kx::nitro::OBJ_WORK;
namespace eng = kx::engine;
namespace tb = kx::tables;

constexpr std::uint16_t KEY_A = 0x01, KEY_B = 0x02, KEY_RIGHT = 0x10, KEY_LEFT = 0x20, KEY_NOTE = 0x100,
                        KEY_YUSABURI = 0x200, KEY_Y = 0x800;
constexpr std::uint32_t SE_COM_001 = 2, SE_COM_007 = 8, SE_COURT_009 = 28, SE_COURT_013 = 33, SE_COURT_017 = 38;
constexpr std::uint32_t DISPCNT_BG1 = 0x200;
constexpr std::uint32_t MES_END = 0x4;  // the message has ended
constexpr std::uint16_t SEQ_TESTIMONY_MARK = 878, SEQ_TESTIMONY_MARK_LEAVE = 879;
constexpr std::uint8_t SCE_ENDING = 19;
constexpr std::int16_t BANNER_MEET_X = 128, BANNER_MID_X = 128, BANNER_MID_Y = 76;

bool Brevan(const GLOBAL_WK& g) { return (g.Status_flag[0] & Korvex::STSF_BREVAN) != 0; }
bool PageWaitOrEnd(const MESSAGE_WK& m) { return (m.status & (Korvex::MES_ST_RT_WAIT | MES_END)) != 0; }

OBJ_WORK* Find(Korvex& k, std::uint32_t id) { return k.KX_FindObjWork(id); }
// Does nothing when no work has the id, so the callers need not test for it first.
void PutAway(Korvex& k, std::uint32_t id) {
  if (OBJ_WORK* w = Find(k, id)) k.KX_PutObjWork(w);
}
void MoveBy(Korvex& k, std::uint32_t id, int dx, int dy) {
  if (OBJ_WORK* w = Find(k, id)) {
    w->pos_x = static_cast<std::int16_t>(w->pos_x + dx);
    w->pos_y = static_cast<std::int16_t>(w->pos_y + dy);
  }
}
// Both arrows' rests and the press/present positions as a statement starts.
void RestPositions(Korvex& k) {
  k.Saiban.pos_x_rest = 256;
  k.Saiban.pos_y_yusaburu = 224;
  k.Saiban.pos_y_tukitukeru = 224;
}
// The court record from the trial: R, with the routine numbers kept for the return.
void OpenCourtRecord(Korvex& k, GLOBAL_WK& g, std::uint8_t mode) {
  k.Se_play(SE_COM_007);
  // The backup must come before the next line, which overwrites the routine numbers it saves.
  k.SET_RNO_ToBackUp();
  Korvex::SET_RNO_0123(g, Korvex::RNO0_STATUS, 0, 0, mode);
}
// The cut-in movie that follows a press or an objection.
void StartCutIn(Korvex& k, GLOBAL_WK& g, std::uint16_t brevanAddress) {
  // The caller's address counts only when the flag is set; otherwise the movie is always the one
  // at 36.
  const bool b = Brevan(g);
  k.ObjMovieInit(0, 1, b ? 21 : 4, b ? brevanAddress : 36);
  k.Movie_play_init(30, 31, 1);
  k.Mess_window_set(4);
}
// The message goes on in the window when the cut-in ends, or in the cross-examination's window.
void ResumeMessage(Korvex& k, GLOBAL_WK& g, bool inPlace) {
  MESSAGE_WK& active = k.Get_Active_Mess();
  // Turns the text back on that the press key turned off, without setting up the window anew.
  if (inPlace) {
    g.Mess_move_flag = 1;
    active.Mess_trans_flag = 1;
    active.mess_win_rno = 0;
    k.Reg.BG1VOFS = 0;
  } else {
    k.Mess_window_set(3);
  }
}
// Counts the cut-in's timer; true once it has run out.
bool CountDown(Korvex& k) {
  // A timer of 57 gives false for 57 calls and true on the 58th. It then stays true, so a caller
  // must leave its stage in the same call or load the timer again.
  if (k.Saiban.wait_timer == 0) return true;
  --k.Saiban.wait_timer;
  return false;
}

using Step = void (TrialPart::*)(GLOBAL_WK&);

}  // namespace

bool CheckNoteKey(const Korvex& k) {
  if (k.Gwk.Status_flag[0] & Korvex::STSF_NOTE_OFF) return false;
  const auto& story = k.Bgwk[0];
  // While the story picture scrolls, only a scroll marked with BG_FLAG_SP_SCROLL lets the key
  // through.
  if (story.Bg256_scroll_flag != 0) return (story.Bg256_SP_Flag & kx::nitro::BG_WK::BG_FLAG_SP_SCROLL) != 0;
  return true;
}

void Disp_testimony(Korvex& k, std::uint32_t flag) {
  switch (flag) {
    case 0: {
      // testimony_main asks for this in nearly every frame, so the motion is set only when another
      // one is running; setting it each time would keep restarting it. A mark that is on its way
      // out is brought back by the same test.
      OBJ_WORK* w = Find(k, tb::OBJID_ETC_0060);
      if (!w) k.Obj.KX_ObjSet(tb::OBJID_ETC_0060);
      else if (w->pCellAnim.seqId != SEQ_TESTIMONY_MARK) k.Obj.KX_ObjMotionSetEx(w, SEQ_TESTIMONY_MARK, false);
      break;
    }
    case 1:
      if (OBJ_WORK* w = Find(k, tb::OBJID_ETC_0060)) k.Obj.KX_ObjMotionSetEx(w, SEQ_TESTIMONY_MARK_LEAVE, false);
      break;
    case 2: k.Obj.KX_ObjKill(tb::OBJID_ETC_0060); break;
    default: break;
  }
}

// Clears only the drawing bit; the arrows' works themselves stay in place.
void questioning_hyde_arrow(Korvex& k) {
  for (std::uint32_t id : {tb::OBJID_ETC_0000L, tb::OBJID_ETC_0000R})
    if (OBJ_WORK* w = Find(k, id)) w->be_flag &= ~OBJ_WORK::BE_TRANS;
}

void TrialPart::Saiban_part(GLOBAL_WK& g) {
  // While this wait reports true no step runs at all, and Rno_1 keeps its value.
  if (Restore_CinemaWait(k_)) return;
  // Rno_1 is the index, so the order must match the SAIBAN constants in the header. The testimony
  // and cross-examination tables are bound to their constants in the same way.
  static constexpr std::array<Step, 4> saiban_proc_tbl = {&TrialPart::saiban_init, &TrialPart::saiban_main,
                                                          &TrialPart::saiban_exit, &TrialPart::idle};
  static const RoutineGuard guard("trial step");
  if (auto step = guard.Slot(k_, saiban_proc_tbl, g.Rno_1)) (this->*step)(g);
}

void TrialPart::Testimony(GLOBAL_WK& g) {
  static constexpr std::array<Step, 5> testimony_proc_tbl = {
      &TrialPart::testimony_init, &TrialPart::testimony_main, &TrialPart::testimony_exit,
      &TrialPart::testimony_obj_set, &TrialPart::testimony_wait};
  static const RoutineGuard guard("testimony step");
  if (auto step = guard.Slot(k_, testimony_proc_tbl, g.Rno_1)) (this->*step)(g);
}

void TrialPart::Questioning(GLOBAL_WK& g) {
  // Slot 2, QUESTIONING_EXIT, has no work of its own and rests in idle.
  static constexpr std::array<Step, 6> questioning_proc_tbl = {
      &TrialPart::questioning_init,    &TrialPart::questioning_main,     &TrialPart::idle,
      &TrialPart::questioning_obj_set, &TrialPart::questioning_yusaburi, &TrialPart::questioning_tukitukeru};
  static const RoutineGuard guard("cross-examination step");
  if (auto step = guard.Slot(k_, questioning_proc_tbl, g.Rno_1)) (this->*step)(g);
}

void TrialPart::saiban_init(GLOBAL_WK& g) {
  Korvex& k = k_;
  // The flag is raised before the setup and comes down when the scene's answer arrives, so
  // entering this step again meanwhile leaves the setup alone.
  if (k.bGoToSaiban) return;  // the trial scene is still loading
  k.bGoToSaiban = true;
  k.Sub_window_req(eng::SW_REQ_BLANK);
  k.Saiban.Clear();
  k.Tantei.Clear();
  k.Bg.BG_all_init();
  k.Obj.Obj_init();
  k.EndChapterFullTalkEndFlg();
  k.Message_init2();
  k.Message_read(Korvex::MESS_TYPE_OPENING);
  k.Reg.DISPCNT = 0x11F00;
  k.Bg.Bgcnt_set_cnt_bg_def_all();
  k.lifegauge_init();
  auto& story = k.Bgwk[0];
  story.Bg256_subwin_flag = 0;
  k.Bg.Bg256_expansion_all_and_set(story, 3, 0);
  k.Bg.Bg256_expansion_all_and_set(story, 4095, 0);
  k.Reg.BG1VOFS = 0;
  k.Reg.DISPCNT &= ~DISPCNT_BG1;
  Status_init(k, g, k.St);
  // Wipes the whole word, so STSF_TESMIR can be set only after this.
  g.Status_flag[0] = 0;
  story.Bg256_SP_Flag = 0;
  story.Bg_trans_flag = 15;
  g.Mess_move_flag = 1;
  k.Mess.Mess_trans_flag = 1;
  k.Mess2.Mess_trans_flag = 0;
  k.SwWk.tantei_tukituke = 0;
  k.Mess.now_no = 0xFFFF;
  k.BgmStop();
  g.Status_flag[0] |= Korvex::STSF_TESMIR;
  // The opening message is 128. Only in scenario 19 with flag (2, 30) unset does it change: to 130
  // when flag (3, 227) is set, else to 129.
  std::uint32_t first = 128;
  if (g.Scenario == SCE_ENDING && !k.Flag_check(2, 30)) first = k.Flag_check(3, 227) ? 130 : 129;
  k.Message_set(first);
  Set_scenario_enable(k);
  // The ending scenario starts without this fade.
  if (g.Scenario != SCE_ENDING) {
    k.Fade.Fade_set(1, 1, 1, 31);
    k.Reg.BLDY = 16;
  }
  k.Sub_window_req(eng::SW_REQ_HOUTEI);  // the court window, which carries the save button
  // The answer comes back whether the scene loaded or not: a failed load must not hold the trial.
  if (k.titleLinks.GoToSceneSaiban)
    k.titleLinks.GoToSceneSaiban(k.SceneSwitchDone());
  else
    k.bGoToSaiban = false;
  Korvex::SET_RNO_0123(g, Korvex::RNO0_SAIBAN, SAIBAN_MAIN, 0, 0);
}

void TrialPart::saiban_main(GLOBAL_WK& g) {
  Korvex& k = k_;
  // Keys are ignored during a fade and while the sub window is busy.
  if (g.Fade_status != 0 || k.Sub_window_busy()) return;
  const bool waits = PageWaitOrEnd(k.Mess);
  // Saving is tried first and ends the call, so one frame cannot both save and open the court
  // record.
  if (k.InterruptionKeyCheck() && waits && k.CheckSaveKey()) {
    k.SaveInitProc();
    k.Se_play(SE_COM_007);
    return;
  }
  if (k.NoteKeyCheck() && waits && CheckNoteKey(k)) OpenCourtRecord(k, g, ST_MODE_VIEW);
}

void TrialPart::testimony_init(GLOBAL_WK& g) {
  k_.Saiban.wait_timer = 0;
  k_.Message_read(Korvex::MESS_TYPE_HOUTEI);
  k_.Message_set(128);
  // Rests in the wait step until the script, or the first page wait, moves the routine on.
  g.Rno_1 = TESTIMONY_WAIT;
}

void TrialPart::testimony_main(GLOBAL_WK& g) {
  Korvex& k = k_;
  if (g.Fade_status == 0 && !k.Sub_window_busy()) {
    const bool waits = PageWaitOrEnd(k.Mess);
    if (k.InterruptionKeyCheck() && waits && k.CheckSaveKey()) {
      k.SaveInitProc();
      k.Se_play(SE_COM_007);
      Disp_testimony(k, 0);
      return;
    }
    if (k.NoteKeyCheck() && waits && CheckNoteKey(k)) {
      OpenCourtRecord(k, g, ST_MODE_VIEW);
      // The mark leaves while the court record is open. Once this step runs again, the call at its
      // end brings it back.
      Disp_testimony(k, 1);
      return;
    }
  }
  // Reached also during a fade or a busy sub window: those block the keys but not the mark.
  Disp_testimony(k, 0);
}

void TrialPart::testimony_wait(GLOBAL_WK& g) {
  // The script's banner opcode moves the routine on. A testimony written without its banner
  // reaches a page wait here instead, which holds until the main step: go there, as the banner's
  // end would, so that the page can be read and the testimony's end can leave.
  if (k_.Mess.status & Korvex::MES_ST_RT_WAIT) g.Rno_1 = TESTIMONY_MAIN;
}

void TrialPart::testimony_exit(GLOBAL_WK& g) {
  k_.Obj.KX_ObjKill(tb::OBJID_ETC_0060);
  // The testimony goes back to the trial's main step, not through its setup.
  Korvex::SET_RNO_0123(g, Korvex::RNO0_SAIBAN, SAIBAN_MAIN, 0, 0);
}

// The banner goes through Rno_2: 0 makes the halves, 1 moves them together, 2 waits for the flash
// to fade, 3 waits for the centre piece's motion, 4 sends the halves apart and hands over to the
// main step.
void TrialPart::testimony_obj_set(GLOBAL_WK& g) {
  Korvex& k = k_;
  switch (g.Rno_2) {
    case 0:
      k.Obj.KX_ObjSet(tb::OBJID_SYOGEN_1);
      k.Obj.KX_ObjSet(tb::OBJID_SYOGEN_2);
      k.Se_play(SE_COURT_009);
      k.Saiban.add = 0;
      ++g.Rno_2;
      break;
    case 1: {
      MoveBy(k, tb::OBJID_SYOGEN_1, 10, 0);
      MoveBy(k, tb::OBJID_SYOGEN_2, -10, 0);
      const OBJ_WORK* left = Find(k, tb::OBJID_SYOGEN_1);
      // The left half alone decides for both; the stage ends when it has reached x 128.
      if (!left || left->pos_x < BANNER_MEET_X) break;
      // The flash starts in the frame in which the two halves are exchanged for the centre piece.
      k.Fade.Fade_set(3, 1, 8, 31);
      PutAway(k, tb::OBJID_SYOGEN_1);
      PutAway(k, tb::OBJID_SYOGEN_2);
      k.Obj.KX_ObjSet(tb::OBJID_SYOGEN_0);
      ++g.Rno_2;
      break;
    }
    case 2:
      if (g.Fade_status == 0) ++g.Rno_2;
      break;
    case 3: {
      OBJ_WORK* centre = Find(k, tb::OBJID_SYOGEN_0);
      // BE_MOVE drops when the centre piece's motion is over; only then do the halves take its
      // place in the middle.
      if (!centre || (centre->be_flag & OBJ_WORK::BE_MOVE)) break;
      k.KX_PutObjWork(centre);
      KX_ObjSetPos(k, tb::OBJID_SYOGEN_1, BANNER_MID_X, BANNER_MID_Y);
      KX_ObjSetPos(k, tb::OBJID_SYOGEN_2, BANNER_MID_X, BANNER_MID_Y);
      ++g.Rno_2;
      break;
    }
    case 4: {
      // The halves speed up from 0 to 12 pixels a frame. Starting at x 128, the left one has moved
      // 78 after thirteen frames, and after eight more at 12 it stands at 302, past the limit of
      // 300.
      MoveBy(k, tb::OBJID_SYOGEN_1, k.Saiban.add, 0);
      MoveBy(k, tb::OBJID_SYOGEN_2, -k.Saiban.add, 0);
      if (k.Saiban.add < 12) ++k.Saiban.add;
      const OBJ_WORK* left = Find(k, tb::OBJID_SYOGEN_1);
      if (!left || left->pos_x <= 300) break;
      PutAway(k, tb::OBJID_SYOGEN_1);
      PutAway(k, tb::OBJID_SYOGEN_2);
      g.Rno_1 = TESTIMONY_MAIN;
      break;
    }
    default:
      break;
  }
  Set2f_Brightness(Find(k, tb::OBJID_SYOGEN_0));
}

void TrialPart::questioning_init(GLOBAL_WK& g) {
  // Keeps the message that was current before the statements. The first statement is the next
  // number, so with 140 kept here the back key is refused on 141.
  g.Bk_start_mess = k_.Mess.now_no;
  k_.St.arrow_timer = 0;
  ++k_.St.arrow_type;
  RestPositions(k_);
  k_.Saiban.move_status_flag = 0;
  g.Rno_1 = QUESTIONING_OBJ_SET;
}

// Each test that returns early takes precedence over all keys below it. What remains is one action
// a frame, in the order next, back, press, court record.
void TrialPart::questioning_main(GLOBAL_WK& g) {
  Korvex& k = k_;
  MESSAGE_WK& active = k.Get_Active_Mess();
  MESSAGE_WK& mess = k.Mess;
  if (active.status & 0x80180) return;
  // This mode hides the arrows and takes the keys away from the cross-examination.
  if (g.minuku_mode_on) {
    questioning_hyde_arrow(k);
    return;
  }
  if (!(active.status & 0xD) || g.Fade_status != 0) return;
  if ((active.status & Korvex::MES_ST_LOOP) && (active.meswk & 1)) return;
  if (k.Sub_window_busy()) return;
  const std::uint16_t trg = k.Joy.trg;
  // This key ends the call whether or not a save follows, so no other key acts in the same frame.
  if (k.InterruptionKeyCheck()) {
    // Saving is put off while the cross-examination window is in stage 0, 1 or 5 of its step 3.
    const auto& top = k.SwWk.Top();
    const bool windowMoving = top.Rno_0 == eng::SW_QUEST && top.Rno_1 == 3 &&
                              (top.Rno_2 == 0 || top.Rno_2 == 1 || top.Rno_2 == 5);
    if ((mess.status & 0xD) && k.CheckSaveKey() && !windowMoving) {
      k.SaveInitProc();
      k.Se_play(SE_COM_007);
    }
    return;
  }
  // Outside the loop state no statement is waiting for an answer, as in a press conversation, so
  // the court record opens for viewing only. On a looping statement the same record opens in the
  // present mode.
  if (!(mess.status & Korvex::MES_ST_LOOP)) {
    if (k.NoteKeyCheck() && PageWaitOrEnd(mess) && CheckNoteKey(k)) OpenCourtRecord(k, g, ST_MODE_VIEW);
    return;
  }
  if (trg & (KEY_A | KEY_RIGHT)) {
    k.Sub_window_req(eng::SW_REQ_QUEST_NEXT);
    k.Se_play(SE_COM_001);
    if (kx::script::EventsTraced())
      kx::script::TraceEvent(kx::script::kEventNextStatement, "message " + std::to_string(mess.now_no));
    // The step forward has just been traced; this object lives to the end of the block and so
    // spans both message calls.
    const kx::script::QuietStart told;
    k.Message_set(mess.next_no);
    // Runs the new message in this same frame instead of leaving it to the next one.
    k.Message_main();
  } else if (trg & (KEY_B | KEY_LEFT)) {
    if (static_cast<std::uint16_t>(mess.now_no - 1) == g.Bk_start_mess) return;  // the first statement
    k.Sub_window_req(eng::SW_REQ_QUEST_PREV);
    k.Se_play(SE_COM_001);
    k.Message_set(mess.qes_no_old);
    k.Message_main();
  } else if (trg & KEY_YUSABURI) {
    if (mess.tukkomi_no == 0) return;  // no press conversation
    if (kx::script::EventsTraced()) kx::script::TraceEvent(kx::script::kEventPress, "message " + std::to_string(mess.now_no));
    k.Obj.KX_ObjSet(tb::OBJID_MATTA);
    k.Se_play(Brevan(g) ? SE_COURT_017 : SE_COURT_013);
    k.Fade.Fade_set(3, 1, 4, 31);
    // Holds the shout on screen: questioning_yusaburi starts the cut-in on its 58th call.
    k.Saiban.wait_timer = 57;
    RestPositions(k);
    k.Reg.DISPCNT &= ~DISPCNT_BG1;
    // The text stays off through the cut-in; ResumeMessage turns it on again.
    g.Mess_move_flag = 0;
    active.Mess_trans_flag = 0;
    k.Mess_win_name_set(active, 0, 0);
    g.Rno_1 = QUESTIONING_YUSABURI;
    g.Rno_2 = 0;
    k.Sub_window_req(eng::SW_REQ_QUEST_YUSABURU);
    questioning_hyde_arrow(k);
  } else {
    // The court record key does nothing while Y is held.
    if (k.Joy.on & KEY_Y) return;
    if (!(trg & KEY_NOTE)) return;
    OpenCourtRecord(k, g, ST_MODE_PRESENT);
    questioning_hyde_arrow(k);
  }
}

// Same course as the testimony banner, with these differences: it waits for the sub window first,
// flashes both screens' fades, and sends the halves off upwards and downwards.
void TrialPart::questioning_obj_set(GLOBAL_WK& g) {
  Korvex& k = k_;
  const auto& top = k.SwWk.Top();
  switch (g.Rno_2) {
    case 0:
      // The banner does not start before the sub window has changed to the cross-examination.
      if (top.Rno_0 != eng::SW_QUEST) break;
      k.Obj.KX_ObjSet(tb::OBJID_JINMON_1);
      k.Obj.KX_ObjSet(tb::OBJID_JINMON_2);
      k.Se_play(SE_COURT_009);
      ++g.Rno_2;
      break;
    case 1: {
      MoveBy(k, tb::OBJID_JINMON_1, 10, 0);
      MoveBy(k, tb::OBJID_JINMON_2, -10, 0);
      const OBJ_WORK* left = Find(k, tb::OBJID_JINMON_1);
      if (!left || left->pos_x < BANNER_MEET_X) break;
      k.Fade.Fade_set(3, 1, 8, 31);
      k.Fade.Fade_set2(3, 1, 8, 31);
      k.BgLayout.Sub_window_BG(7);
      PutAway(k, tb::OBJID_JINMON_1);
      PutAway(k, tb::OBJID_JINMON_2);
      k.Obj.KX_ObjSet(tb::OBJID_JINMON_0);
      ++g.Rno_2;
      break;
    }
    case 2:
      if (g.Fade_status == 0) ++g.Rno_2;
      break;
    case 3:
      if (OBJ_WORK* centre = Find(k, tb::OBJID_JINMON_0)) {
        if (centre->be_flag & OBJ_WORK::BE_MOVE) break;
        k.KX_PutObjWork(centre);
        KX_ObjSetPos(k, tb::OBJID_JINMON_1, BANNER_MID_X, BANNER_MID_Y);
        KX_ObjSetPos(k, tb::OBJID_JINMON_2, BANNER_MID_X, BANNER_MID_Y);
        ++g.Rno_2;
      } else if (top.Rno_3 == 3) {
        // Without a centre piece there is no motion to wait for, so the sub window's progress
        // releases the stage instead.
        ++g.Rno_2;
      }
      break;
    case 4: {
      // At 7 pixels a frame the upper half gets from y 76 to -78 in 22 frames, which passes the
      // limit of -77. No speed-up is used here.
      MoveBy(k, tb::OBJID_JINMON_1, 0, -7);
      MoveBy(k, tb::OBJID_JINMON_2, 0, 7);
      const OBJ_WORK* upper = Find(k, tb::OBJID_JINMON_1);
      if (!upper || upper->pos_y > -77) break;
      PutAway(k, tb::OBJID_JINMON_1);
      PutAway(k, tb::OBJID_JINMON_2);
      g.Rno_1 = QUESTIONING_MAIN;
      g.Rno_2 = 0;
      break;
    }
    default:
      break;
  }
  Set2f_Brightness(Find(k, tb::OBJID_JINMON_0));
}

void TrialPart::questioning_yusaburi(GLOBAL_WK& g) {
  Korvex& k = k_;
  switch (g.Rno_2) {
    case 0:
      if (!CountDown(k)) break;
      StartCutIn(k, g, 467);
      ++g.Rno_2;
      break;
    case 1: {
      if (k.Movie.status != 0) break;
      ResumeMessage(k, g, k.Mess.tukkomi_flag != 0);
      // Fetched only after ResumeMessage, because setting the window may change which message is
      // active.
      MESSAGE_WK& active = k.Get_Active_Mess();
      const kx::script::QuietStart told;  // the press told it
      k.Message_set(active.tukkomi_no);
      RestPositions(k);
      k.Saiban.move_status_flag = 0;
      g.Rno_1 = QUESTIONING_MAIN;
      g.Rno_2 = 0;
      break;
    }
    default:
      break;
  }
  // Repeated in every frame of the press, so the arrows cannot show during the cut-in.
  questioning_hyde_arrow(k);
}

void TrialPart::questioning_tukitukeru(GLOBAL_WK& g) {
  Korvex& k = k_;
  switch (g.Rno_2) {
    case 0:
      // This first wait uses the timer as it was set before the step began; the later stages load
      // their own.
      if (!CountDown(k)) break;
      k.Fade.Fade_set(3, 1, 4, 31);
      k.Saiban.wait_timer = 46;
      ++g.Rno_2;
      break;
    case 1:
      if (!CountDown(k)) break;
      StartCutIn(k, g, 477);
      ++g.Rno_2;
      break;
    case 2:
      if (k.Movie.status != 0) break;
      // Twenty more frames pass between the end of the movie and the return of the text.
      k.Saiban.wait_timer = 20;
      ++g.Rno_2;
      break;
    case 3:
      if (!CountDown(k)) break;
      RestPositions(k);
      k.Saiban.move_status_flag = 0;
      // Unlike the press, no message is chosen here: the active one simply goes on.
      ResumeMessage(k, g, k.Mess.desk_attack != 0);
      g.Rno_1 = QUESTIONING_MAIN;
      g.Rno_2 = 0;
      break;
    default:
      break;
  }
}

void InstallTrial(Korvex& k, std::shared_ptr<TrialPart> trial) {
  // The three lambdas share ownership of the trial, so it lives as long as they stay in the table.
  // The two below hold only a reference to the engine, which must outlive them.
  k.game_proc_tbl[Korvex::RNO0_SAIBAN] = [trial](GLOBAL_WK& g) { trial->Saiban_part(g); };
  k.game_proc_tbl[Korvex::RNO0_TESTIMONY] = [trial](GLOBAL_WK& g) { trial->Testimony(g); };
  k.game_proc_tbl[Korvex::RNO0_QUESTIONING] = [trial](GLOBAL_WK& g) { trial->Questioning(g); };
  k.game_proc_tbl[Korvex::RNO0_STATUS] = [&k](GLOBAL_WK& g) { Status(k, g); };
  k.game_proc_tbl[Korvex::RNO0_NOTE_ADD_DISP] = [&k](GLOBAL_WK& g) { Note_add_disp(k, g); };
}

}  // namespace kx::scenario
