// The perceive game's last steps: the closing with its report, the guided demonstration, the
// tutorial and the rise of the eye.
#include <string>

#include "display/cell/nitro_cell_drawer.h"
#include "minigame/mg_frame.h"
#include "minigame/minuku.h"
#include "platform/log.h"
#include "tables/engine/minigame_tables.h"
#include "engine/next_button_links.h"

namespace kx::minigame {
namespace {

using kx::engine::ROUTINE;
using kx::nitro::OBJ_WORK;

constexpr std::uint32_t OBJID_ETC_0000L = 22, OBJID_ETC_0000R = 23;
constexpr std::uint32_t RESULT_FLAG_SET = 2, RESULT_FLAG = 11;

SUBW_MINUKU_WORK& W(Korvex& k) { return *sw_mnk(k); }
void Goto(ROUTINE& top, std::uint8_t step, std::uint8_t sub = 0) { top.Rno_1 = step, top.Rno_2 = sub; }
// Does nothing when no button routine is installed.
void BaseButtons(Korvex& k) {
  if (k.NextButton().base_button_proc2) k.NextButton().base_button_proc2(k);
}

// The closing's report: the message, the fades and the result flag.
void Report(Korvex& k, SUB_WINDOW_WK& sw, const SUBW_MINUKU_WORK& w) {
  // The demonstration returns early, so it changes neither the result flag nor the extra window
  // level.
  if (DemoMode(k)) {
    k.Message_set(148);
    k.Fade.Fade_set(3, 8, 1, 31), k.Fade.Fade_set2(3, 8, 1, 31);
    k.Vram_trans_set_black(14, 1, 1);
    k.Reg.DISPCNT |= 0x800;
    return;
  }
  k.Reg.DISPCNT |= 0x900;
  // May be null for an ansId without a row; the fades and the flag still go ahead, just without a
  // message.
  const auto* mes = kx::tables::MinukuMes(w.ansId);
  if (w.exitflag) {
    k.Fade.Fade_set2(1, 4, 1, 31), k.Fade.Fade_set(1, 4, 1, 9);
    k.Bgm_fadeout(30);
    // The flag is 1 after giving up and 0 after a perceive, right or wrong, so it tells only
    // whether the player left.
    k.Flag_set(RESULT_FLAG_SET, RESULT_FLAG, 1u);
    if (mes) k.Message_set(mes->ng1);
  } else {
    // Needs both the habit at the press and the hit judged by minuku00; either one missing gives
    // ng0.
    if (w.kusesave && w.kusehit) {
      if (mes) k.Message_set(mes->ok);
      k.Fade.Fade_set(3, 8, 1, 31), k.Fade.Fade_set2(3, 8, 1, 31);
    } else {
      k.Fade.Fade_set2(1, 1, 1, 31);
      if (mes) k.Message_set(mes->ng0);
    }
    // The window that opened the game closes with it.
    if (w.ansId != 0 && sw.stack > 0) --sw.stack;
    k.Flag_set(RESULT_FLAG_SET, RESULT_FLAG, 0u);
  }
  k.Obj.KX_ObjKill(OBJID_ETC_0000L), k.Obj.KX_ObjKill(OBJID_ETC_0000R);
  k.Obj.KX_ObjSet(OBJID_ETC_0000L), k.Obj.KX_ObjSet(OBJID_ETC_0000R);
}

}  // namespace

// Takes at least two frames: the first restores the display, the next reports the result and
// releases everything the game holds.
void minukuExit(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_MINUKU_WORK& w = W(k);
  if (top.Rno_2 == 0) {
    // The pop is not tried until the fade has ended, and it is tried again each frame until it
    // succeeds.
    if (k.Gwk.Fade_status2 != 0 || !k.KX_PopTextureEx(&k.Tex.texRecInfo)) return;
    k.Reg.DISPCNT2 = w.savedisp;
    Sw_BackMinigame(k);
    top.Rno_2 = 1;
    if (auto* g = k.G2()) {
      g->ResetBGBlend();
      if (g->BG[2]) g->BG[2]->SetPos(-128, -96, true);
      if (g->BGExtra) g->BGExtra->Reset();
    }
    k.Vram_trans_set_clear(3);
    return;
  }
  k.Mess_MinukuSet(0, 0);
  k.Mess_yajirusi_init(0);
  k.Mess.Mess_trans_flag = 1;
  k.Mess2.minuku_kuse_on = 0;
  // Report reads the work and freeCell finds the cells through it, so both must come before
  // Sw_HeapFree. Nothing below may use w.
  Report(k, sw, w);
  freeCell(k);
  Sw_HeapFree(k);
  k.BgLayout.Sub_window_BG(0);
  k.BgLayout.Sub_window_BG(13);
  k.Reg.BG0HOFS2 = 0, k.Reg.BG0VOFS2 = 0, k.Reg.BG1VOFS2 = 0;
  sw.Scan.flag = 1;
  // Removes the game's own level. Report has already removed one after a perceive with a nonzero
  // ansId, so a stack of 2 ends at 0 there and at 1 after giving up.
  if (sw.stack > 0) --sw.stack;
  k.Gwk.Status_flag[0] &= ~(Korvex::STSF_NOTE_OFF | Korvex::STSF_SAVE_OFF);
  // Clears the bit that sub-step 6 of the set-up raised.
  k.Gwk.speech_status &= static_cast<std::uint8_t>(~0x80u);
  if (OBJ_WORK* pl = k.Obj.pPlayerWk) {
    // Undoes the half speed from playerSet.
    if (pl->pCellAnim.animCtrl) pl->pCellAnim.animCtrl->SetAnimSpeed(1.0f);
    pl->be_flag |= OBJ_WORK::BE_TRANS;
    SyncPlayerParts(k);
  }
}

// Plays the recorded pans of autoTbl, then message 147, and then waits for the player to press the
// button.
void minukuAuto(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_MINUKU_WORK& w = W(k);
  k.Gwk.minuku_mode_on = 0;
  // An index past the table gives a row of zeros, and joy 0 is the end mark, so a table without
  // its own end row still stops.
  const auto row = [](std::size_t i) {
    return i < kx::tables::autoTbl.size() ? kx::tables::autoTbl[i] : kx::tables::AUTO_TBL{0, 0};
  };
  switch (top.Rno_2) {
    case 0: {
      const auto r = row(w.demopointer);
      w.demojoy = r.joy;
      if (r.joy != 0) {
        ++w.demopointer;
        w.timer = r.time;
        top.Rno_2 = 1;
      } else if (!(k.Get_Active_Mess().status & Korvex::MES_ST_LOOP)) {
        BaseButtons(k);
      } else {
        w.btnctrl = 1;
        // With bit 0x40 gone, transCell draws the button and moves it again.
        w.celltransFlag &= static_cast<std::uint8_t>(~0x40u);
        top.Rno_2 = 2;
      }
      break;
    }
    case 1: {
      const std::uint16_t t = w.timer;
      // The old value is tested, so a time of 3 pans for 3 frames and the fourth ends the row. The
      // timer wraps below 0 there, which does no harm to the next row because that row loads its
      // own time.
      w.timer = static_cast<std::uint16_t>(t - 1);
      if (t != 0) {
        bgMove(k, w.demojoy);
        break;
      }
      top.Rno_2 = 0;
      // demopointer already points at the next row, so this looks ahead: the message starts once,
      // as the last pan ends.
      if (row(w.demopointer).joy == 0) {
        windowbg(k);
        k.Mess_MinukuSet(1, 1);
        k.Message_set(147);
        NameChange(k, w.nameId);
      }
      break;
    }
    case 2:
      if (minukuCheck(k)) {
        minuita(k, sw);
        if (const auto* p = kx::tables::PlSeq(w.charId)) playerSet(k, p->plid, p->plseq2);
      }
      break;
    default:
      MissingStep(k, "perceive demonstration sub-step", top.Rno_2);
      break;
  }
  eyeMove(k);
}

// Message 140 comes first, then the player searches for the spot, then message 141, then the
// testimony. Sub-step 1 is the shared wait for a message, and nextrno2 names where it leads.
void minukuTutorial(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_MINUKU_WORK& w = W(k);
  switch (top.Rno_2) {
    case 0:
      k.Message_active_win_set(0);
      k.Mess_MinukuSet(0, 1);
      k.Message_set(140);
      k.Reg.DISPCNT2 |= 0x200;
      w.nextrno2 = 2;
      top.Rno_2 = 1;
      break;
    case 1:
      if (k.Get_Active_Mess().status & Korvex::MES_ST_LOOP) {
        top.Rno_2 = w.nextrno2;
        // After the first message the window is blanked for the search; after the later ones it is
        // restored and the arrow released.
        if (w.nextrno2 == 2) {
          winBlack(k);
        } else {
          windowbg(k);
          k.KX_CellAnimFree(w.yajirusi);
        }
        break;
      }
      if (w.timer != 0) --w.timer;
      BaseButtons(k);
      break;
    case 2:
      touchMoveCheck(k);
      bgDrag(k);
      // The search ends as soon as the lens is on the spot, with no press needed.
      if (kuseHitCheck(k) || DemoMode(k)) {
        k.Message_set(141);
        w.nextrno2 = 3;
        top.Rno_2 = 1;
      }
      break;
    case 3:
    case 4:
      // Cleared so that a later retry opens on the testimony and not on the tutorial again.
      w.tutoflag = 0;
      w.btnctrl = 1, w.btnenable = 30;
      k.Mess_MinukuSet(1, 1);
      k.Message_set(w.mess_no);
      NameChange(k, w.nameId);
      // Sub-step 4 follows a missed press. Request 5 replaces the 1 set above, so the perceive
      // picture is restored before the button slides in, and the pause left by the press is
      // lifted.
      if (top.Rno_2 == 4) {
        w.btnctrl = 5, w.stopflag = 0;
        k.Mess_MinukuPause(0);
      }
      Goto(top, MNK_MAIN);
      break;
    default:
      MissingStep(k, "perceive tutorial sub-step", top.Rno_2);
      break;
  }
  eyeMove(k);
}

void minukuKuseUp(Korvex& k, SUB_WINDOW_WK& sw) {
  SUBW_MINUKU_WORK& w = W(k);
  // The eye is drawn and then raised by 8. From 0 it would show in 9 frames, down to -64, and at
  // -72 the tenth frame ends the rise.
  if (w.medama.info.posY >= -64) {
    k.KX_CellAnimRegistOT(w.medama);
    w.medama.info.posY = static_cast<std::int16_t>(w.medama.info.posY - 8);
  } else {
    k.KX_CellAnimFree(w.medama);
    k.Reg.DISPCNT2 &= ~0x6000u;
    // minukuExit's first sub-step waits for this fade before it restores the display.
    k.Fade.Fade_set2(4, 1, 8, 31);
    Goto(sw.Top(), MNK_EXIT);
  }
  k.KX_CellAnimSeqMove(w.cacmn[0]);
  k.KX_CellAnimRegistOT(w.cacmn[0]);
}

}  // namespace kx::minigame
