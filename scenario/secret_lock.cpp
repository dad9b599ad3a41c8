/*
 * Runs the secret lock as a state machine: tantei_slock calls one step by Rno_2, and the longer
 * steps count their own sub-steps in Rno_3. The steps drive the lock display by writing a status
 * to slockCtrl, and several wait for it to read SLOCK_STAT_NONE before going on. The usual path is
 * init, appear, main, then a correct answer that returns to main or goes on to the full unlock.
 * Giving up and running out of life share LeaveSteps for their way out. Each way out ends in
 * ToTalk, which overwrites the routine numbers and so leaves this machine.
 */
#include "scenario/secret_lock.h"

#include <algorithm>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "tables/generated/cell_objects_data.h"

namespace kx::scenario {
namespace {

using kx::engine::GLOBAL_WK;
using kx::nitro::KorvexSlock;

constexpr std::uint32_t SE_COM_007 = 8;
constexpr std::uint32_t BGM_FADE = 30;
constexpr std::uint32_t DISPCNT_BG1 = 0x200;
// Either of these in the main window's status lets R through while text runs.
constexpr std::uint32_t kNoteKeyStatus = Korvex::MES_ST_RT_WAIT | Korvex::MES_ST_SELECT;
// The story screen's message-window area of its BG1 screen.
constexpr std::size_t MESS_AREA_FIRST = 464, MESS_AREA_LAST = 783;
constexpr std::uint8_t LIFEGAUGE_DISAPPEAR = 2;
constexpr int SW_BG_TALK = 9;
constexpr std::uint8_t RNO1_TANTEI_TALK = 8, TALK_RESUME = 3;
constexpr std::uint8_t CANCEL_TIMER = 30;
// The objects the talk leaves on the story screen when the player gives up.
constexpr std::uint32_t kCancelKills[] = {kx::tables::OBJID_GUIDE_01, kx::tables::OBJID_GUIDE_10,
                                          kx::tables::OBJID_GUIDE_CUR};

// Dereferenced without a test, so slockCtrl must be set before a step that uses it runs.
kx::nitro::SLOCK_CTRL& Ctrl(GLOBAL_WK& g) { return *g.slockCtrl; }

}  // namespace

void SecretLock::tantei_slock(GLOBAL_WK& g) {
  if (tantei_slock_tbl.empty()) {
    // The order must match the SLOCK_RNO_ constants, because Rno_2 is used directly as the index.
    tantei_slock_tbl = {&SecretLock::slock_init,          &SecretLock::slock_appear,
                        &SecretLock::slock_main,          &SecretLock::slock_answer_correct,
                        &SecretLock::slock_answer_wrong,  &SecretLock::slock_answer_cancel,
                        &SecretLock::slock_unlock_all,    &SecretLock::slock_cancel,
                        &SecretLock::slock_appear_only,   &SecretLock::slock_die};
  }
  if (const Step step = guard_.Slot(k_, tantei_slock_tbl, g.Rno_2)) (this->*step)(g);
}

void SecretLock::ToTalk(GLOBAL_WK& g) {
  Korvex::SET_RNO_0123(g, Korvex::RNO0_TANTEI, RNO1_TANTEI_TALK, TALK_RESUME, 0);
}

void SecretLock::NoteKey(GLOBAL_WK& g) {
  if (g.Fade_status != 0 || k_.Sub_window_busy()) return;
  if (!k_.NoteKeyCheck() || (g.Status_flag[0] & Korvex::STSF_NOTE_OFF) || !(k_.Mess.status & kNoteKeyStatus)) return;
  k_.Se_play(SE_COM_007);
  // Must come before the next line, which overwrites the four routine numbers.
  k_.SET_RNO_ToBackUp();
  Korvex::SET_RNO_0123(g, Korvex::RNO0_STATUS, 0, 0, 0);
}

void SecretLock::slock_init(GLOBAL_WK& g) {
  k_.Bgm_fadeout(BGM_FADE);
  k_.SwWk.note.current_mode = 0;
  // A fresh attempt starts with every lock closed. With key_num 3 the level is 3, and padlock 3
  // breaks once the level falls to 2.
  if (auto* lock = k_.GetSlockData(g.slock_no)) lock->level = lock->key_num;
  Ctrl(g).status = KorvexSlock::SLOCK_STAT_START;
  // Remembered so that slock_unlock_all and LeaveSteps can fade this music back in.
  Ctrl(g).bgm_no = g.bgm_now;
  g.Rno_2 = SLOCK_RNO_APPEAR;
}

void SecretLock::slock_appear(GLOBAL_WK& g) {
  if (Ctrl(g).status == KorvexSlock::SLOCK_STAT_NONE) g.Rno_2 = SLOCK_RNO_MAIN;
}

void SecretLock::slock_main(GLOBAL_WK& g) {
  if (g.death_flg == 0) {
    NoteKey(g);
    return;
  }
  // While the gauge is still moving, nothing happens and the test is repeated on the next call.
  if (g.gauge_rno_0 < 2) {
    k_.lifegauge_set_move(LIFEGAUGE_DISAPPEAR, 0);
    g.Rno_2 = SLOCK_RNO_DIE;
  }
}

void SecretLock::slock_answer_correct(GLOBAL_WK& g) {
  if (g.Rno_3 == 0) {
    k_.Mess_win_clear(k_.Get_Active_Mess());
    k_.Mess.Mess_trans_flag = 0;
    // The last index is inclusive, hence the + 1: 783 - 464 + 1 = 320 entries are cleared.
    std::fill(k_.Bg1_buff.begin() + MESS_AREA_FIRST, k_.Bg1_buff.begin() + MESS_AREA_LAST + 1, std::uint16_t{0});
    k_.Reg.BG1VOFS = 0;
    Ctrl(g).status = KorvexSlock::SLOCK_STAT_LOCK_DESTROY;
    ++g.Rno_3;
    return;
  }
  if (Ctrl(g).status != KorvexSlock::SLOCK_STAT_NONE) return;
  const auto* lock = k_.GetSlockData(g.slock_no);
  // The level is read here, not lowered. A level of 2 means more locks to break and returns to
  // main; 0, or no lock data, starts the full unlock.
  if (lock && lock->level != 0) {
    g.Mess_move_flag = 1;
    g.Rno_2 = SLOCK_RNO_MAIN;
  } else {
    k_.lifegauge_set_move(LIFEGAUGE_DISAPPEAR, 0);
    g.Rno_2 = SLOCK_RNO_UNLOCK_ALL;
  }
  // Both following steps need this. With Rno_3 left at 1, slock_unlock_all would skip its music
  // fade and the erasing of the chains.
  g.Rno_3 = 0;
}

void SecretLock::slock_unlock_all(GLOBAL_WK& g) {
  auto& c = Ctrl(g);
  switch (g.Rno_3) {
    case 0:
      g.Mess_move_flag = 0;
      k_.Bgm_fadeout(BGM_FADE);
      c.status = KorvexSlock::SLOCK_STAT_CHAIN_ERASE;
      ++g.Rno_3;
      break;
    case 1:
      if (c.status != KorvexSlock::SLOCK_STAT_NONE) break;
      c.status = KorvexSlock::SLOCK_STAT_EXIT;
      ++g.Rno_3;
      break;
    case 2:
      if (c.status != KorvexSlock::SLOCK_STAT_NONE) break;
      k_.Obj.KX_ObjSet(kx::tables::OBJID_SLOCK_END);
      ++g.Rno_3;
      break;
    case 3:
      // The banner kills its own object when it is done, which is the signal to go on. If it
      // couldn't be made, the search finds nothing and the flow continues at once.
      if (k_.KX_FindObjWork(kx::tables::OBJID_SLOCK_END)) break;
      k_.Fade.Fade_set2(2, 1, 1, 13);
      ++g.Rno_3;
      break;
    case 4:
      if (g.Fade_status2 != 0) break;
      k_.BgLayout.Sub_window_BG(SW_BG_TALK);
      g.Rno_3 = 5;
      // Asked for again because the banner's program brings the gauge back when the life is 9 or
      // less.
      k_.lifegauge_set_move(LIFEGAUGE_DISAPPEAR, 0);
      break;
    case 5:
      if (g.gauge_rno_0 <= 1) g.Rno_3 = 6;
      break;
    default:
      k_.Bgm_fadein(BGM_FADE, c.bgm_no);
      g.Mess_move_flag = 1;
      if (auto* lock = k_.GetSlockData(g.slock_no)) lock->status = 0;
      k_.Fade.Fade_set2(1, 1, 1, 13);
      ToTalk(g);
      break;
  }
}

bool SecretLock::LeaveSteps(GLOBAL_WK& g, std::uint8_t from, std::uint32_t time) {
  auto& m = k_.Mess;
  // Counts sub-steps relative to `from`: slock_cancel passes 2, so its Rno_3 of 2 to 5 runs the
  // four parts here, and slock_die passes 1. Rno_3 must not be below `from`, since a negative
  // difference would land in the final part. True is returned just once, on the call that hands
  // over to the talk.
  switch (g.Rno_3 - from) {
    case 0:
      // Holds here until the message set by the caller has reached its end.
      if (!(m.status & Korvex::MES_ST_LOOP)) return false;
      k_.Bgm_fadeout(BGM_FADE);
      k_.Fade.Fade_set(8, time, 1, 31);
      k_.Fade.Fade_set2(2, time, 1, 13);
      m.mess_win_rno = 0;
      m.Mess_trans_flag = 0;
      g.Mess_move_flag = 0;
      ++g.Rno_3;
      return false;
    case 1:
      if (g.Fade_status != 0) return false;
      k_.BgLayout.Sub_window_BG(SW_BG_TALK);
      Ctrl(g).status = KorvexSlock::SLOCK_STAT_EXIT;
      ++g.Rno_3;
      return false;
    case 2:
      k_.Fade.Fade_set(7, time, 1, 31);
      k_.Fade.Fade_set2(1, time, 1, 13);
      ++g.Rno_3;
      return false;
    default:
      if (g.Fade_status != 0) return false;
      k_.Bgm_fadein(BGM_FADE, Ctrl(g).bgm_no);
      g.Status_flag[0] &= ~Korvex::STSF_NOTE_OFF;
      m.mess_win_rno = 1;
      ToTalk(g);
      return true;
  }
}

void SecretLock::slock_cancel(GLOBAL_WK& g) {
  switch (g.Rno_3) {
    case 0:
      k_.Reg.DISPCNT &= ~DISPCNT_BG1;
      g.Mess_move_flag = 0;
      k_.Mess.Mess_trans_flag = 0;
      for (std::uint32_t id : kCancelKills) k_.Obj.KX_ObjKill(id);
      g.timer = CANCEL_TIMER;
      ++g.Rno_3;
      break;
    case 1: {
      // The court record goes first; the talk window must be back on top.
      if (k_.SwWk.Top().Rno_0 != kx::engine::SW_KAIWA || g.timer == 0) break;
      // The count pauses while another window is on top. From 30, the message opens on the 30th
      // call that finds the talk window there.
      if (--g.timer != 0) break;
      k_.Mess_window_set(Korvex::ST_MES_WIN_IN);
      if (const auto* lock = k_.GetSlockData(g.slock_no)) k_.Message_set(lock->cancel_mes);
      g.Status_flag[0] |= Korvex::STSF_NOTE_OFF;
      g.Mess_move_flag = 1;
      ++g.Rno_3;
      break;
    }
    default:
      LeaveSteps(g, 2, 4);
      break;
  }
}

void SecretLock::slock_appear_only(GLOBAL_WK& g) {
  auto& c = Ctrl(g);
  switch (g.Rno_3) {
    case 0:
      c.status = KorvexSlock::SLOCK_STAT_START;
      ++g.Rno_3;
      break;
    case 1:
      if (c.status != KorvexSlock::SLOCK_STAT_NONE) break;
      // NoteKey refuses the key while this flag is set, so it must be cleared before sub-step 2.
      g.Status_flag[0] &= ~Korvex::STSF_NOTE_OFF;
      g.Mess_move_flag = 1;
      ++g.Rno_3;
      break;
    case 2:
      NoteKey(g);  // the script moves on with its step opcode
      break;
    case 3:
      c.status = KorvexSlock::SLOCK_STAT_EXIT;
      ++g.Rno_3;
      break;
    default:
      ToTalk(g);
      break;
  }
}

void SecretLock::slock_die(GLOBAL_WK& g) {
  if (g.Rno_3 != 0) {
    // Cleared only once the talk has been resumed. Left set, it would send the next lock from
    // slock_main straight back to this step.
    if (LeaveSteps(g, 1, 1)) g.death_flg = 0;
    return;
  }
  g.Mess_move_flag = 0;
  // The message waits until the gauge has finished leaving. Script movement is stopped again on
  // each waiting call.
  if (g.gauge_rno_0 > 1) return;
  const auto* lock = k_.GetSlockData(g.slock_no);
  k_.setTalkEndFlg(g, k_.Mess.now_no);
  if (lock) k_.setTalkEndFlg(g, lock->wrong_mes);
  k_.Mess_window_set(Korvex::ST_MES_WIN_IN);
  if (lock) k_.Message_set(lock->die_mes);
  g.Status_flag[0] |= Korvex::STSF_NOTE_OFF;
  ++g.Rno_3;
}

}  // namespace kx::scenario
