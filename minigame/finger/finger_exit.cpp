// The fingerprint game's message step, through which its script drives the tutorial, and its
// exit back to the 3D view or to the investigation.
#include <string>

#include "engine/sub_window_req.h"
#include "minigame/finger/finger.h"
#include "minigame/mg_frame.h"
#include "platform/log.h"
#include "engine/minigame_window_links.h"
#include "engine/next_button_links.h"

namespace kx::minigame {

namespace {

using kx::engine::ROUTINE;
namespace eng = kx::engine;
using kx::nitro::KorvexBg;

constexpr int BTN_FINGER = 17, BTN_FINGER_SELECT = 18, OBJ_BTN14 = 16;
constexpr std::uint8_t BAR_TUTORIAL = 72, BAR_GAME = 74;
constexpr std::int8_t EXPL_INIT = 0;
constexpr std::uint32_t EXPL_NO_PRINT = 35;
constexpr std::uint16_t UPPER_GAVE_UP = 222, UPPER_FOUND = 62;
constexpr std::uint16_t MESS_GAVE_UP = 136, MESS_FOUND = 137;
constexpr std::uint16_t BG_WIDE_MASK = 0x8000;
constexpr int TUTORIAL_BLOW = 48;

SUBW_FINGER_WORK& Work(Korvex& k) { return *sw_fng(k); }
const kx::engine::MiniGameWindowLinks& Links(const Korvex& k) { return k.MiniGameWindow(); }
// Without the link the objects count as out, so the message step does not wait for an answer that
// cannot come.
bool ObjOut(const Korvex& k) { return !Links(k).CheckObjOut || Links(k).CheckObjOut(k.SwWk); }
void ObjOff(Korvex& k, int n) {
  if (Links(k).OBJ_DISP_OFF) Links(k).OBJ_DISP_OFF(k.SwWk, n);
}
// The tutorial and FNG_ID_KINKO go back to the investigation; every other id drops one stack level
// to the 3D view.
bool Returns3D(const SUBW_FINGER_WORK& w) { return w.finger_id != FNG_ID_TUTORIAL && w.finger_id != FNG_ID_KINKO; }

// Zeroing the count keeps a later call from deleting the same rects again.
void DeleteRects(Korvex& k, ROUTINE& top) {
  for (int i = 0; i < top.tp_cnt; ++i) k.DeleteTpCheckRect(top.tp_no[static_cast<std::size_t>(i)]);
  top.tp_cnt = 0;
}

// Sub-step 1: the script's requests while the message runs, then the demonstrations.
void TutorialRequests(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& top, SUBW_FINGER_WORK& w, plat::BulkRandom& rnd) {
  eng::RTN_3D& p0 = top.rtn3d[0];
  switch (sw.req) {
    case eng::SW_REQ_MESS_EXIT:
      // The request stays set, so it is looked at again each frame and granted on the first call
      // after the demonstration has cleared top.flag.
      if (top.flag != 0) break;  // kept until the demonstration ends
      // Only the first two message entries bring buttons back, and which button and bar depends on
      // whether this is the tutorial.
      if (top.Rno_3 == 0 || top.Rno_3 == 1) {
        if (w.finger_id != FNG_ID_TUTORIAL) {
          SetObjDispFlagSW(k, BTN_FINGER);
          sw.bar_req = BAR_GAME;
        } else {
          SetObjDispFlagSW(k, BTN_FINGER_SELECT);
          ObjOff(k, OBJ_BTN14);
          sw.bar_req = BAR_TUTORIAL;
        }
      }
      DeleteRects(k, top);
      k.Reg.DISPCNT2 &= ~0x200u;
      sw.req = 0;
      // Goes to the step toTutorial was given. Returning here skips the powder update for this
      // frame.
      top.Rno_1 = w.rno1_next, top.Rno_2 = w.rno2_next, top.Rno_3 = 0;
      return;
    case eng::SW_REQ_FINGER_EFF0:
      // Two things run from here: p0.flag marks the puff as unfinished, and the timer holds the
      // demonstration for 30 frames even though the puff ends sooner.
      p0.flag = 1, p0.timer = 30;
      top.flag = 1;
      sw.req = 0;
      break;
    case eng::SW_REQ_FINGER_EFF1:
      p0.timer = 120;
      top.flag = 2;
      sw.req = 0;
      break;
    case eng::SW_REQ_FINGER_EFF2:
    case eng::SW_REQ_FINGER_EFF3:
      // Their sub-steps have no way out: the step stays where it is.
      plat::LogError("fingerprint tutorial: request " + std::to_string(sw.req) + " leads nowhere; ignored");
      sw.req = 0;
      break;
    case eng::SW_REQ_FINGER_EFF4:
      // Sub-steps 6 and 7 only wait: one call to clear the timer, then sixteen to count it, and
      // back to sub-step 1.
      top.Rno_2 = 6;
      sw.req = 0;
      return;
    default: break;
  }
  if (top.flag == 2) {
    if (p0.timer > 0) {
      // Works on the band trans_frame names, so it has to come before Update_finger moves on to
      // the next. At strength 48 a pixel of 255 is bare after six blows.
      Blow_finger3(w, rnd, TUTORIAL_BLOW);
      --p0.timer;
    } else {
      top.flag = 0;
    }
  } else if (top.flag == 1) {
    if (p0.timer > 0) --p0.timer;
    else top.flag = 0;
    // On a fresh effect record the first call only sets up and the next five drop powder, the
    // fifth answering 1. With follow false, a touch does not move the puff from (128, 64).
    if (p0.flag == 1 && finger_eff(k, w, rnd, 0, 128, 64, false) != 0) p0.flag = 0;
  }
  Update_finger(k, w, rnd);
  if (k.NextButton().base_button_proc2) k.NextButton().base_button_proc2(k);
}

}  // namespace

// Sub-step 0 opens the message, 1 serves the script's requests until one ends the message, and 6
// and 7 are a pause that returns to 1.
void sw_finger_tutorial(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_FINGER_WORK& w = Work(k);
  plat::BulkRandom& rnd = FingerRandom();
  switch (top.Rno_2) {
    case 0:
      if (!ObjOut(k)) return;
      k.Message_read(Korvex::MESS_TYPE_SHIMON);
      k.Gwk.Mess_active_win = 0;
      k.Mess.Mess_trans_flag = 0;
      k.Gwk.Mess_active_win = 1;
      k.Mess2.Mess_trans_flag = 1;
      k.Gwk.Mess_move_flag = 1;
      // An index past the list falls back to entry 0, message 130.
      k.Message_set(FINGER_MESSAGES[top.Rno_3 < 6 ? top.Rno_3 : 0]);
      // The touch rect is made only if its number can be kept, because DeleteRects finds it
      // through tp_no when the message ends.
      if (top.tp_cnt < top.tp_no.size())
        top.tp_no[top.tp_cnt++] = k.EntryTpCheckRectAuto(0, 0, 255, 192, "TpTouchFastMessage", 1);
      k.Reg.DISPCNT2 |= 0x200u;
      top.flag = 0;
      top.Rno_2 = 1;
      break;
    case 1: TutorialRequests(k, sw, top, w, rnd); break;
    case 6:
      top.rtn3d[0].timer = 0;
      top.Rno_2 = 7;
      break;
    case 7:
      if (++top.rtn3d[0].timer >= 16) top.Rno_2 = 1;
      break;
    default: break;
  }
  // Rno_1 is tested again because a request may just have left this step. For these two values
  // sub-step 1 updates the powder twice in a frame, so two bands advance.
  if (top.Rno_1 == SW_FNG_RNO1_TUTORIAL && (top.Rno_3 == 2 || top.Rno_3 == 6)) Update_finger(k, w, rnd);
}

// Sub-step 0 starts the fades, 1 waits for them and closes the game's screens, 2 restores the
// backgrounds, and 3 hands control back. Sub-step 4 is a detour from 3, taken while sp_flag is
// set.
void sw_finger_exit(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_FINGER_WORK& w = Work(k);
  switch (top.Rno_2) {
    case 0:
      k.Fade.Fade_set(2, 1, 1, 31);
      k.Fade.Fade_set2(2, 1, 1, 31);
      top.Rno_2 = 1;
      break;
    case 1:
      if (k.Gwk.Fade_status != 0 || k.Gwk.Fade_status2 != 0) return;
      if (w.finger_id == FNG_ID_KINKO) k.KX_PopTextureEx(&k.Tex.texRecInfo);
      k.Bg.Bgcnt_set_cnt_bg_def_all();
      Sw_BackMinigame(k);
      top.Rno_2 = 2;
      break;
    case 2: {
      std::uint32_t upper = 0;
      if (w.finger_id == FNG_ID_KINKO) {
        k.Bgwk[0].Bg256_subwin_flag = 0;
        // The new background number is also stored in sw_bg_no: 222 if exitflag is set, 62 if not.
        upper = sw.sw_bg_no = w.exitflag != 0 ? UPPER_GAVE_UP : UPPER_FOUND;
      } else {
        k.Bgwk[0].Bg256_subwin_flag = w.bg256_subwin_flag;
        // The top bit is taken off before the lookup and put back only for a scrolling background
        // standing at its far end: 256 for left to right, 0 for right to left. So 0x8033 is looked
        // up as 0x33.
        upper = sw.sw_bg_no & ~BG_WIDE_MASK;
        const std::uint32_t info = KorvexBg::BG256_info(upper);
        const std::int16_t pos = k.Bgwk[0].Bg256_pos_x;
        if (((info & KorvexBg::BG_AT_SCROLL_L_R) && pos == 256) || ((info & KorvexBg::BG_AT_SCROLL_R_L) && pos == 0))
          upper |= BG_WIDE_MASK;
      }
      k.Bg.Bg256_expansion_all(k.Bgwk[0], upper);
      k.Bg.Bg256_set3(k.Bgwk[0], upper, 0);
      k.BgLayout.Sub_window_BG(13);
      sw.Scan.flag = 1;
      k.Reg.DISPCNT = w.savedisp;
      k.Reg.DISPCNT2 |= 0x400u;
      k.Reg.BLDCNT2 |= 0x3Fu;
      if (w.sp_flag != 0) {
        k.Color.Char_monochrome(16, 3);
        k.Color.Bg256_monochrome(static_cast<std::uint16_t>(k.Bgwk[0].Bg256_no), 16, 3, 0);
      } else if (k.Tantei.person_flag) {
        // Sets again the bit that sw_finger_up_scroll cleared when the story screen came in.
        if (k.Obj.pPlayerWk) k.Obj.pPlayerWk->be_flag |= 1u << 29;
        if (k.Gwk.SpEf_status == 0) {
          k.Color.Char_monochrome(0, 0);
          k.Color.Table_monochrome(0, 0, 0);
        }
      }
      k.Vram_trans_set_clear(13);
      // For a return to the 3D view no fade is started here, so sub-step 3 waits only on what
      // Fade_status already holds.
      if (!Returns3D(w)) k.Fade.Fade_set(1, 1, 1, 31);
      top.Rno_2 = 3;
      break;
    }
    case 3:
      if (k.Gwk.Fade_status != 0) return;
      // Tested before anything is handed back. Sub-step 4 clears the flag and returns here, so the
      // explanation is shown once.
      if (w.sp_flag != 0) {
        sw.sw_expl_rtn_no = EXPL_INIT;
        top.Rno_2 = 4;
        return;
      }
      if (k.Tantei.person_flag && k.Obj.pPlayerWk) k.Obj.pPlayerWk->be_flag &= ~0x100u;
      if (Returns3D(w)) {
        // Top now gives the level below, which is told where to resume; w is still needed for the
        // saved scroll offsets.
        --sw.stack;
        sw.note.current_mode = 0;
        ROUTINE& below = sw.Top();
        below.tp_cnt = 0;
        below.Rno_1 = 3, below.Rno_2 = 1, below.Rno_3 = 1;
        sw.busy = 3;
        k.Reg.BG1HOFS = w.bg1h, k.Reg.BG1VOFS = w.bg1v;
      } else {
        if (w.exitflag == 0) k.Bgwk[0].Bg256_subwin_flag = 0;
        k.Gwk.Mess_active_win = 0;
        k.Gwk.Mess_move_flag = 1;
        k.Gwk.Event_flag = 0;
        if (w.finger_id == FNG_ID_TUTORIAL) {
          k.Mess_win_clear(k.Mess);
          k.Mess_win_set2(k.Mess, false);
          k.Mess_yajirusi_init(0);
        }
        // Only FNG_ID_KINKO with exitflag set gets message 136; everything else that reaches this
        // branch gets 137.
        k.Message_set(w.finger_id == FNG_ID_KINKO && w.exitflag != 0 ? MESS_GAVE_UP : MESS_FOUND);
        // Drops all the levels at once, so the base level must be given its routine again below.
        sw.req = 0, sw.stack = 0, sw.busy = 0;
        ROUTINE& base = sw.Rtn[0];
        base.Rno_0 = eng::SW_TANTEI, base.Rno_1 = 0, base.Rno_2 = 0, base.Rno_3 = 0;
        Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
        k.Mess.mess_win_rno = 0;
        k.Reg.DISPCNT2 |= 0x100u;
      }
      w.BGTexture.reset();
      // Comes last because the branches above still read their saved values from w.
      Sw_HeapFree(k);
      break;
    case 4: {
      const auto& links = Links(k);
      // Polled each frame until it answers nonzero; without the link the detour ends at once.
      if (links.disp_sw_expl && links.disp_sw_expl(k, sw, EXPL_NO_PRINT) == 0) return;
      // Taken again after the explanation, so that sub-step 3 restores these offsets rather than
      // the earlier ones.
      w.bg1h = k.Reg.BG1HOFS, w.bg1v = k.Reg.BG1VOFS;
      w.sp_flag = 0;
      top.Rno_2 = 3;
      break;
    }
    default: break;
  }
}

}  // namespace kx::minigame
