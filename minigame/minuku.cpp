// The perceive game's handler and its opening, play, closing of the lens, retry question and
// perceive steps.
#include "minigame/minuku.h"

#include <array>
#include <string>

#include "display/cell/nitro_cell_drawer.h"
#include "engine/step_table.h"
#include "minigame/mg_frame.h"
#include "platform/host.h"
#include "platform/log.h"
#include "tables/engine/minigame_tables.h"
#include "tables/generated/bgd_keys_data.h"
#include "tables/generated/scn_keys_data.h"
#include "engine/minigame_window_links.h"

namespace kx::minigame {
namespace {

using kx::engine::ROUTINE;
using kx::nitro::OBJ_WORK;
using Sys = kx::nitro::KorvexSystemLayer;

// SetObjDispFlagSW takes this number when the set-up clears the lower screen's buttons.
constexpr int BTN_DISP_OFF = 37;
constexpr std::uint8_t BAR_IDLE = 2, BAR_PLANE = 4;
constexpr int SLOT_SCN_BG0 = 2, SLOT_BG1 = 3, SLOT_BGD = 4, SLOT_SCN_BG3 = 5, SLOT_CHR = 8;
// 20.12 fixed point: 1.8 * 4096 = 7372.8, rounded to 7373.
constexpr std::int32_t ROT_SCALE = 7373;  // 1.8
constexpr std::uint32_t ST_MINUITA = Korvex::MES_ST_MINUITA | Korvex::MES_ST_READ_MESSAGE | Korvex::MES_ST_FAST_MESSAGE;

// Dereferences the slot without a test, so it may be called only while the slot holds the perceive
// work. Sub-step 0 of minukuInit puts it there, and Sw_Minuku reports later steps as not ready
// when it is missing.
SUBW_MINUKU_WORK& W(Korvex& k) { return *sw_mnk(k); }
// Steps that start a fade with Fade_set2 wait on this in a later frame before they go on.
bool Faded(const Korvex& k) { return k.Gwk.Fade_status2 == 0; }
// Leaves Rno_2 at 0 unless told otherwise, so a new step starts at its first sub-step. minuku00
// passes 1 to enter the tutorial at its message wait.
void Goto(ROUTINE& top, std::uint8_t step, std::uint8_t sub = 0) { top.Rno_1 = step, top.Rno_2 = sub; }
const kx::engine::MiniGameWindowLinks& Links(const Korvex& k) { return k.MiniGameWindow(); }
// With no callback installed the objects count as gone; otherwise sub-step 1 of the set-up would
// wait forever.
bool ObjOut(const Korvex& k) { return !Links(k).CheckObjOut || Links(k).CheckObjOut(k.SwWk); }
// A charId without a row yields a row of zeros, so callers can read the fields without a null
// test.
const kx::tables::M_PLSEQ_TBL& PlSeq(const SUBW_MINUKU_WORK& w) {
  static constexpr kx::tables::M_PLSEQ_TBL none{0, 0, 0, 0};
  const auto* p = kx::tables::PlSeq(w.charId);
  return p ? *p : none;
}
void Scene(Korvex& k, std::string_view key, int slot) { k.Vram_trans_set(Sys::VpacFh_2D, Sys::PACKAGE_VPAC_2D_SCN, key, slot, 1, 1); }
// A charId without a row leaves the slot's present picture in place.
void CharPicture(Korvex& k, const SUBW_MINUKU_WORK& w) {
  if (const auto* ch = kx::tables::MinukuChar(w.charId))
    k.Vram_trans_set(Sys::VpacFh_2D, Sys::PACKAGE_VPAC_2D_CHR, ch->plbgno, SLOT_CHR, 1, 1);
}
void BlendUpdate(Korvex& k, std::uint16_t brightness) {
  if (auto* g = k.G2()) g->UpdateBlend(k.Reg.BLDCNT2, k.Reg.BLDALPHA2, brightness);
}
void ResetBlend(Korvex& k) {
  if (auto* g = k.G2()) g->ResetBGBlend();
}
// The low two bits of a BG control register are its priority, 0 being the front. p must stay
// within 0 to 3, as larger values would spill into the neighbouring fields.
void Bg2Priority(Korvex& k, std::uint16_t p) { k.Reg.BG2CNT2 = static_cast<std::uint16_t>((k.Reg.BG2CNT2 & ~3u) | p); }
void ClosedEye(Korvex& k) {
  k.Reg.WIN0H2 = 0x04FC, k.Reg.WIN1H2 = 0x04FC;
  k.Reg.WIN0V2 = WIN0V2_CLOSED, k.Reg.WIN1V2 = WIN1V2_CLOSED;
}
void OpenEye(Korvex& k) {
  k.Reg.WIN0H2 = 0x04FC, k.Reg.WIN1H2 = 0x04FC;
  k.Reg.WIN0V2 = WIN0V2_OPEN, k.Reg.WIN1V2 = WIN1V2_OPEN;
}
void Cell(Korvex& k, KX_CellAnimCtrl& c, std::uint32_t obj, int seq = -1) { k.KX_CellAnimSetupEx(c, obj, seq); }
// Draws from the host's generator when a host exists and otherwise from a static one of its own,
// so the shake works without a host.
int Random255() {
  static plat::Random own;
  return (plat::Host::HasInstance() ? plat::Host::Instance().random() : own).Range(0, 255);
}

// Shared by the normal set-up and the demonstration's, which reaches it later, from sub-step 8. It
// sets Rno_2 to 1, where both paths join. It overwrites DISPCNT2, so the old value has to be saved
// before the call.
void initCommon(Korvex& k, SUB_WINDOW_WK& sw) {
  sw.bar_req = BAR_IDLE;
  k.Reg.DISPCNT2 = 0x210010 | 3;
  k.Reg.BG2HOFS2 = 0, k.Reg.BG2VOFS2 = 0, k.Reg.BG1VOFS2 = 0;
  Sw_G2dSetup(k, 2);
  sw.Top().Rno_2 = 1;
  auto& r = k.Rot_bg.rotbg[1];
  r.rotate_now = 0, r.offset_H = 0, r.offset_V = 0, r.scale = ROT_SCALE;
  k.Mess_yajirusi_init(1);
  // Saving stays off for the whole game; minukuExit and CloseAtOnce clear the bit again.
  k.Gwk.Status_flag[0] |= Korvex::STSF_SAVE_OFF;
}

// The testimony's row: false (logged by the lookup) when the tables hold none.
bool minukuMessInit(Korvex& k) {
  SUBW_MINUKU_WORK& w = W(k);
  const auto& m = k.Get_Active_Mess();
  const bool demo = DemoMode(k);
  // Only the low byte of the message number is kept, and the table is searched by that byte.
  w.mess_no = static_cast<std::uint8_t>(m.now_no & 0xff);
  const auto row = kx::tables::FindMinukuInfo(demo, w.mess_no, m.houtei_page, k.Gwk.Scenario);
  if (!row) return false;
  const auto& info = kx::tables::minukuInfoTbl[*row];
  w.infoId = static_cast<std::uint8_t>(*row);
  w.ansId = info.ansid, w.charId = info.charId, w.nameId = info.nameId;
  if (const auto* ch = kx::tables::MinukuChar(w.charId)) {
    w.scr_x = static_cast<std::int16_t>(ch->posX), w.scr_y = static_cast<std::int16_t>(ch->posY);
    // Compares the address of the cell table, not its contents: a copy of the same rows would not
    // set the flag.
    w.minamiflag = ch->pcelltbl.data() == kx::tables::minami04.data() ? 1 : 0;
  }
  // ansId 0 marks the practice testimony. The message number is replaced only after the lookup,
  // which needs the original one.
  if (w.ansId == 0) w.tutoflag = 1, w.mess_no = 132;
  // The scroll registers get just the remainder within an 8-pixel character: a scr_x of 83 gives
  // 3. A negative pan still lands in 0 to 7, so -3 gives 5.
  k.Reg.BG2HOFS2 = static_cast<std::uint16_t>(w.scr_x & 7), k.Reg.BG2VOFS2 = static_cast<std::uint16_t>(w.scr_y & 7);
  ApplyMinukuUpcutOFS(k);
  return true;
}

// Builds the witness's overlay cells in table order, so that cell i belongs to row i of pcelltbl.
// playerReSet and transCell pair them by that index.
void setCell(Korvex& k) {
  SUBW_MINUKU_WORK& w = W(k);
  const auto* ch = kx::tables::MinukuChar(w.charId);
  w.ca.emplace();
  if (ch) {
    w.cellnum = ch->cellnum;
    // Bounded by both the stated count and the table's real length, since cellnum alone could run
    // past the rows.
    for (std::size_t i = 0; i < ch->cellnum && i < ch->pcelltbl.size(); ++i) {
      auto& c = w.ca->emplace_back();
      Cell(k, c, OBJID_MKASANE, ch->pcelltbl[i].seqno);
      if (c.animCtrl) c.animCtrl->SetAnimSpeed(0.5f);
    }
    // The first row's sequence is kept as the one transCell returns cell 0 to while no habit
    // shows.
    if (!ch->pcelltbl.empty()) w.seqno = ch->pcelltbl[0].seqno;
  }
  playerSet(k, PlSeq(w).plid, PlSeq(w).plseq);
}

// Puts the cells and the player back on their starting sequences, so a replayed testimony does not
// begin in a pose left over from the last run. The half speed is applied again after each sequence
// change.
void playerReSet(Korvex& k) {
  SUBW_MINUKU_WORK& w = W(k);
  if (const auto* ch = kx::tables::MinukuChar(w.charId); ch && w.ca)
    for (std::size_t i = 0; i < w.ca->size() && i < ch->pcelltbl.size(); ++i) {
      auto& c = (*w.ca)[i];
      k.KX_CellAnimSeqSet(c, ch->pcelltbl[i].seqno);
      if (c.animCtrl) c.animCtrl->SetAnimSpeed(0.5f);
    }
  if (OBJ_WORK* pl = k.Obj.pPlayerWk) k.Obj.KX_ObjMotionSetEx(pl, PlSeq(w).plseq, true);
}

// The testimony starts in perceive mode with the button sliding in.
void StartTestimony(Korvex& k, ROUTINE& top, bool plate) {
  SUBW_MINUKU_WORK& w = W(k);
  // Request 1 slides the button from 64 to 96 at 4 a frame, which takes 8 frames. minukuCheck
  // counts btnenable down only once that request is finished, so the button ignores presses for 30
  // more checks.
  w.btnctrl = 1, w.btnenable = 30;
  k.Mess_MinukuSet(1, 1);
  k.Message_set(w.mess_no);
  if (plate) NameChange(k, w.nameId);
  playerReSet(k);
  Goto(top, MNK_MAIN);
}
void ToOpenDemo(Korvex& k, ROUTINE& top) {
  W(k).timer = 60;
  Goto(top, MNK_OPEN_DEMO);
  // 0x6000 are the enable bits of windows 0 and 1; without them the lens registers have no effect.
  k.Reg.DISPCNT2 &= ~0x6000u;
  winBlack(k);
}

// The testimony has no row: perceive mode off and the level gone, so the script goes on.
void CloseAtOnce(Korvex& k, SUB_WINDOW_WK& sw) {
  // The cells are reached through the work, so they are freed before the heap is.
  freeCell(k);
  Sw_HeapFree(k);
  k.Mess_MinukuSet(0, 0);
  k.Gwk.Status_flag[0] &= ~(Korvex::STSF_NOTE_OFF | Korvex::STSF_SAVE_OFF);
  k.Gwk.Mess_move_flag = 1;
  sw.Scan.flag = 1;
  // The guard keeps the level from wrapping below 0.
  if (sw.stack > 0) --sw.stack;
}

// Runs one sub-step a frame, which spreads the picture transfers out. The normal order is 0 to 6;
// the demonstration goes 0, 7, 8 and then joins at 1. Sub-step 6 picks the next step:
// demonstration, tutorial or testimony.
void minukuInit(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0: {
      if (!Faded(k)) return;
      // From here on W(k) is valid; nothing above this line may use it.
      sw_mnk(k, std::make_unique<SUBW_MINUKU_WORK>())->Clear();
      sw.req = 0, sw.busy = 0;
      SetObjDispFlagSW(k, BTN_DISP_OFF);
      // minukuExit pops this texture state and writes savedisp back, so both are taken before
      // initCommon changes the display.
      k.KX_PushTextureEx(k.Tex.texRecInfo);
      W(k).savedisp = k.Reg.DISPCNT2;
      k.DeleteTpCheckRectAll();
      sw.Scan.flag = 0;
      if (!DemoMode(k)) {
        k.Guruguru.GuruGuruBG_set(1, 0);
        k.Mess.Mess_trans_flag = 0;
        initCommon(k, sw);
        return;
      }
      sw.bar_req = BAR_PLANE;
      // A vertical offset of 192 is one full screen height; initCommon sets it back to 0 when the
      // demonstration's wait is over.
      k.Reg.BG2CNT2 = 0x9CB1, k.Reg.BG2VOFS2 = 192, k.Reg.BLDCNT2 = 0;
      W(k).timer = 60;
      k.Rot_bg.rotbg[1].scale = ROT_SCALE;
      top.Rno_2 = 7;
      return;
    }
    case 1: {
      if (!ObjOut(k)) return;
      // CloseAtOnce releases the work, so the return must follow without another use of W(k).
      if (!minukuMessInit(k)) {
        CloseAtOnce(k, sw);
        return;
      }
      SUBW_MINUKU_WORK& w = W(k);
      w.x_ofs = w.y_ofs = 0;
      k.Bgwk[1].Bg_trans_flag |= 4;
      Cell(k, w.cacmn[0], OBJID_MNK_EFF);
      Cell(k, w.cacmn[1], OBJID_MNK_BTN);
      // Both buttons start at their outer position, from which the first slide brings them in.
      w.cacmn[1].info.posY = BTN_Y_OUT;
      Cell(k, w.mic, OBJID_MMIC_Y);
      Cell(k, w.back, OBJID_BACK_BTN);
      w.back.info.posY = BTN_Y_OUT;
      k.Reg.BG0HOFS2 = k.Reg.BG0VOFS2 = k.Reg.BG1HOFS2 = k.Reg.BG1VOFS2 = 0;
      top.Rno_2 = 2;
      return;
    }
    case 2:
      Scene(k, kx::tables::CKEY2D_SCN_S03, SLOT_SCN_BG3);
      // The extra BG belongs to the 2D renderer, which may be absent; the set-up then goes on
      // without this picture.
      if (auto* g = k.G2(); g && g->BGExtra) g->BGExtra->SetTextureExtra(Sys::LoadBGScn(kx::tables::CKEY2D_SCN_S02), 195);
      Scene(k, kx::tables::CKEY2D_SCN_S00, SLOT_SCN_BG0);
      top.Rno_2 = 3;
      return;
    case 3:
      CharPicture(k, W(k));
      ApplyMinukuUpcutOFS(k);
      top.Rno_2 = 4;
      return;
    case 4:
      setCell(k);
      top.Rno_2 = 5;
      return;
    case 5: {
      SUBW_MINUKU_WORK& w = W(k);
      w.syutyudisp = 1;
      // Any nonzero value lets transCell draw. Bit 0x40 also hides the button and halts its
      // slides, so the demonstration (0x41) shows none until minukuAuto clears that bit.
      w.celltransFlag = DemoMode(k) ? 0x41 : 1;
      if (!DemoMode(k)) {
        // The practice testimony opens with a blank window because its guiding messages come
        // first.
        if (w.tutoflag) winBlack(k);
        else NameChange(k, w.nameId);
      }
      ClosedEye(k);
      k.Reg.WININ2 = 0x2222, k.Reg.WINOUT2 = 63;
      w.timer = 2;
      k.Fade.Fade_set2(9, 1, 1, 31);
      // 0x1F00 enables the four BGs and the objects but does not touch 0x6000, the lens's two
      // windows.
      k.Reg.DISPCNT2 |= 0x1F00;
      k.Reg.BLDCNT2 = 0x1C41, k.Reg.BLDALPHA2 = 0x0510;
      BlendUpdate(k, 12);
      top.Rno_2 = 6;
      return;
    }
    case 6: {
      if (!Faded(k)) return;
      SUBW_MINUKU_WORK& w = W(k);
      k.Gwk.speech_status |= 0x80;
      if (DemoMode(k)) {
        ToOpenDemo(k, top);
      } else if (w.tutoflag) {
        k.Gwk.Def_wait_foa = PlSeq(w).plseq2;
        Goto(top, MNK_TUTORIAL);
      } else {
        // No name plate is asked for, since sub-step 5 has already set it.
        StartTestimony(k, top, false);
      }
      return;
    }
    case 7:
      // Lets 59 frames return and passes on the 60th when the timer starts at 60; a timer already
      // at 0 passes at once.
      if (W(k).timer != 0 && --W(k).timer != 0) return;
      W(k).timer = 30;
      top.Rno_2 = 8;
      return;
    case 8:
      // The timer doubles as a marker: the finish and the fade start once, in the frame it reaches
      // 0, and later frames skip to the wait for that fade.
      if (W(k).timer != 0) {
        if (--W(k).timer != 0) return;
        k.Guruguru.GuruGuruStartDemo_Finish();
        k.Fade.Fade_set2(10, 1, 4, 31);
        return;
      }
      if (Faded(k)) initCommon(k, sw);
      return;
    default:
      MissingStep(k, "perceive set-up sub-step", top.Rno_2);
      return;
  }
}

// Opens the lens after a retry: the windows part, the window bits go off, and the next step starts
// when no button request is running.
void minukuOpen(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_MINUKU_WORK& w = W(k);
  if (!Faded(k)) return;
  k.Reg.BLDCNT2 = 0x1C41;
  BlendUpdate(k, 12);
  if (DemoMode(k) && w.timer != 0) {
    --w.timer;
    return;
  }
  // The test is for equality, so the distance must be a whole number of steps. From 0x1150 to
  // 0x1120 is 48 lines, or 12 frames of 4; window 1's top moves 0x50 to 0x80 in the same 12
  // frames.
  if (k.Reg.WIN0V2 != WIN0V2_OPEN) {
    k.Reg.WIN0V2 = static_cast<std::uint16_t>(k.Reg.WIN0V2 - 4);
    k.Reg.WIN1V2 = static_cast<std::uint16_t>(k.Reg.WIN1V2 + 0x400);
    minukuBGExtra(k);
  } else if (k.Reg.DISPCNT2 & 0x2000) {
    if (DemoMode(k)) ToOpenDemo(k, top);
    else k.Reg.DISPCNT2 &= ~0x6000u;
  } else if (w.btnctrl == 0) {
    // The tutorial clears tutoflag when it ends, so a retry after it goes straight to the
    // testimony.
    if (w.tutoflag) Goto(top, MNK_TUTORIAL);
    else StartTestimony(k, top, true);
  }
  eyeMove(k);
}

void minukuOpenDemo(Korvex& k, SUB_WINDOW_WK& sw) {
  SUBW_MINUKU_WORK& w = W(k);
  eyeMove(k);
  // The fade starts in the frame the timer runs out, and the return below puts the first look at
  // its status one frame later.
  if (w.timer != 0) {
    if (--w.timer == 0) k.Fade.Fade_set2(9, 1, 4, 31);
    return;
  }
  if (Faded(k)) Goto(sw.Top(), MNK_AUTO);
}

// Plays the testimony and handles the button. The first press pauses it (request 3), a second
// press while paused perceives, and B resumes. When the message ends unpaused, the lens closes.
void minukuMain(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_MINUKU_WORK& w = W(k);
  const auto& m = k.Get_Active_Mess();
  OBJ_WORK* pl = k.Obj.pPlayerWk;
  if ((m.status & (Korvex::MES_ST_RT_WAIT | Korvex::MES_ST_LOOP)) && !w.stopflag) {
    // A slide still under way is allowed to finish first, since request 2 would replace it
    // halfway.
    if (w.btnctrl == 0) {
      Goto(top, MNK_CLOSE);
      w.btnctrl = 2, w.timer = 40;
    }
    return;
  }
  if (!w.stopflag) {
    if (pl) pl->be_flag &= ~OBJ_WORK::BE_MOTION_STOP;
    k.Gwk.Mess_move_flag = 1;
  } else if (pl && !(pl->be_flag & OBJ_WORK::BE_MOTION_STOP)) {
    // The motion is restarted before it is stopped, so this witness freezes on the start of the
    // motion.
    if (k.Mess2.minuku_kuse_on && w.minamiflag) k.Obj.KX_ObjMotionSetEx(pl, PlSeq(w).plseq, true);
    pl->be_flag |= OBJ_WORK::BE_MOTION_STOP;
    k.Gwk.Mess_move_flag = 0;
  }
  bool cancelled = false;
  // btnstatus 3 means both buttons have arrived in the paused layout, so B does nothing while they
  // are still sliding.
  if (w.btnctrl == 0 && w.btnstatus == 3 && (k.Joy.trg & Korvex::PAD_BUTTON_B)) {
    w.btnctrl = 5, w.btnenable = 15, w.stopflag = 0;
    k.Mess_MinukuPause(0);
    k.Se_play(3);
    cancelled = true;
  }
  // After a cancel btnctrl is 5, and minukuCheck returns false for any running request, so one
  // frame cannot both cancel and fire.
  const bool fired = minukuCheck(k);
  // A press in the paused layout is the decision itself; minuita records the habit flag and
  // changes the step.
  if (fired && w.btnstatus == 3) {
    minuita(k, sw);
    k.Fade.Fade_set2(9, 1, 8, 31);
    k.Gwk.Mess_move_flag = 0;
    return;
  }
  if (fired && w.btnctrl == 0) {
    w.btnctrl = 3, w.stopflag = 1;
    k.Mess_MinukuPause(1);
    k.Se_play(2);
  }
  // A press that was used for the button must not also move the picture in the same frame.
  if (!fired && !cancelled) touchMoveCheck(k);
  if (w.ansId != 0) {
    bgDrag(k);
    if (fired || cancelled) w.mictrans = 1;
  }
  eyeMove(k);
}

// Waits out the timer, then for the button, then shuts the lens and builds the retry question. The
// 40 frames set by minukuMain outlast the button's 8-frame slide out.
void minukuClose(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_MINUKU_WORK& w = W(k);
  if (w.timer != 0) {
    eyeMove(k);
    --w.timer;
    return;
  }
  // These shifts also run before sub-step 0 has set the lens up, but OpenEye then overwrites both
  // registers, so the real closing starts from the open position.
  k.Reg.WIN0V2 = static_cast<std::uint16_t>(k.Reg.WIN0V2 + 4);
  k.Reg.WIN1V2 = static_cast<std::uint16_t>(k.Reg.WIN1V2 - 0x400);
  if (w.btnctrl != 0) return;
  if (top.Rno_2 == 0) {
    k.Reg.WINOUT2 = 63, k.Reg.WININ2 = 0x0202;
    OpenEye(k);
    k.Reg.DISPCNT2 |= 0x6000;
    top.Rno_2 = 1;
    eyeMove(k);
    return;
  }
  minukuBGExtra(k);
  // From 0x1120 the bottom reaches 0x1150 after 12 frames of 4, and the question is set up in that
  // same frame.
  if (k.Reg.WIN0V2 < WIN0V2_CLOSED) {
    eyeMove(k);
    return;
  }
  // At 0 transCell draws neither the witness nor the button while the question is shown.
  w.celltransFlag = 0;
  k.Reg.DISPCNT2 &= ~0x800u;
  Goto(top, MNK_REPEAT);
  k.Reg.WININ2 = 0x3333, k.Reg.BLDCNT2 = 0x1C40;
  Scene(k, kx::tables::CKEY2D_SCN_MSENTAKU, SLOT_SCN_BG0);
  ResetBlend(k);
  for (std::size_t i = 0; i < 2; ++i) {
    auto& c = w.sentaku[i];
    Cell(k, c, OBJID_MNK_SENTAKU);
    // The second choice uses the sequence right after the first one's.
    if (i == 1) k.KX_CellAnimSeqSet(c, c.seqId + 1u);
    c.info.rsMode = 1;
    // 4096 is full size; a height of 0 keeps the choice flat until minukuRepeat stretches it.
    c.info.scaleX = 4096, c.info.scaleY = 0;
    // With ansId 0 there is a single choice, placed 24 lower. The touch area in minukuRepeat moves
    // by the same amount, from 48 to 72, so the two must change together.
    c.info.posY = static_cast<std::int16_t>(kx::tables::cposTbl[i] + (w.ansId == 0 ? 24 : 0));
  }
  w.cursor = 0;
  if (OBJ_WORK* pl = k.Obj.pPlayerWk) k.Obj.KX_ObjMotionSetEx(pl, PlSeq(w).plseq2, true);
}

void DrawChoices(Korvex& k, SUBW_MINUKU_WORK& w) {
  for (std::size_t i = 0; i < 2; ++i) {
    auto& c = w.sentaku[i];
    // Skips a choice that has not begun to grow, and the second one when giving up is not offered.
    if (c.info.scaleY == 0 || (i == 1 && w.ansId == 0)) continue;
    k.KX_CellAnimRegistOT(c);
  }
}

void minukuRepeat(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_MINUKU_WORK& w = W(k);
  if (top.Rno_2 == 0) {
    auto grow = [](KX_CellAnimCtrl& c) {
      if (c.info.scaleY >= 4096) return true;
      // Adds 410 a frame: 9 steps give 3690, and the tenth would give 4100 and is held at 4096.
      c.info.scaleY = std::min(c.info.scaleY + 410, 4096);
      return false;
    };
    // The short circuit makes the second choice grow first; the first starts in the frame the
    // second reports full. Input opens on the 21st frame. With ansId 0 the second still takes its
    // time, unseen.
    if (grow(w.sentaku[1]) && grow(w.sentaku[0])) top.Rno_2 = 1;
    DrawChoices(k, w);
    return;
  }
  bool a = (k.Joy.trg & Korvex::PAD_BUTTON_A) != 0;
  // There are two choices, so up and down both flip the cursor. With ansId 0 it stays at 0 and
  // retry is the only outcome.
  if (w.ansId != 0 && (k.Joy.trg & (Korvex::PAD_KEY_UP | Korvex::PAD_KEY_DOWN))) {
    w.cursor ^= 1;
    k.Se_play(1);
  }
  // A touch selects and confirms at once, without a separate press of A.
  if (k.TP_Check_Click(56, w.ansId == 0 ? 72 : 48, 145, 16)) a = true, w.cursor = 0;
  else if (w.ansId != 0 && k.TP_Check_Click(56, 96, 145, 16)) a = true, w.cursor = 1;
  if (!a) {
    DrawChoices(k, w);
    return;
  }
  k.Se_play(2);
  for (auto& c : w.sentaku) k.KX_CellAnimFree(c);
  if (w.cursor == 1) {
    // Report reads exitflag to choose the message for giving up and to raise the result flag.
    w.exitflag = 1;
    k.Guruguru.GuruGuruBG_set(0, 0);
    k.Fade.Fade_set2(2, 1, 1, 31);
    Goto(top, MNK_EXIT);
    return;
  }
  k.Reg.WINOUT2 = 63, k.Reg.WININ2 = 0x0202;
  // The lens has to be closed before the window bits come on, because minukuOpen parts it from
  // that position.
  ClosedEye(k);
  k.Reg.DISPCNT2 |= 0x6000 | 0xD00;
  Scene(k, kx::tables::CKEY2D_SCN_S00, SLOT_SCN_BG0);
  k.KX_CellAnimSeqSet(w.cacmn[0], MINUKU_SYUTYU_SEQ);
  // Clearing kuseold makes transCell show the normal sequence again instead of the one used after
  // a habit.
  w.celltransFlag = 1, w.kuseold = 0;
  Goto(top, MNK_OPEN);
}

// Judges the press. It is a hit when the habit was showing at the press and the lens is on the
// spot; the demonstration counts as a hit without either test. A miss closes the game, or with
// ansId 0 returns to the tutorial.
void minuku00(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_MINUKU_WORK& w = W(k);
  const bool demo = DemoMode(k);
  if ((w.kusesave || demo) && (demo || kuseHitCheck(k))) {
    windowbg(k);
    NameChange(k, w.nameId);
    // windowbg sets its own plate, so the witness's plate has to come after it.
    k.Mess2.Mess_trans_flag = 1;
    k.Get_Active_Mess().status |= ST_MINUITA;
    k.Gwk.Mess_move_flag = 1;
    w.kusehit = 1, w.stopflag = 0;
    // Bit 0x80 makes transCell stop after the first cell it draws.
    w.celltransFlag |= 0x80;
    // Moves the close-up to the answer's own spot; without a row the present pan stays.
    if (const auto* p = kx::tables::MinukuPoint(w.ansId))
      w.scr_x = static_cast<std::int16_t>(p->bgposx), w.scr_y = static_cast<std::int16_t>(p->bgposy);
    k.Reg.BG2HOFS2 = static_cast<std::uint16_t>(w.scr_x & 7), k.Reg.BG2VOFS2 = static_cast<std::uint16_t>(w.scr_y & 7);
    k.Reg.BG0HOFS2 = 0, k.Reg.BG0VOFS2 = 0, k.Reg.BLDCNT2 = 0;
    ResetBlend(k);
    Bg2Priority(k, 3);
    k.Reg.DISPCNT2 |= 0x1B00;
    CharPicture(k, w);
    ApplyMinukuUpcutOFS(k);
    k.Fade.Fade_set2(9, 1, 8, 31);
    top.Rno_2 = 3;
    k.Se_play(75);
    return;
  }
  // kusehit is still 0 here, so Report gives the message for a wrong perceive.
  if (w.ansId != 0) {
    k.Guruguru.GuruGuruBG_set(7, 0);
    Goto(top, MNK_EXIT);
    k.Fade.Fade_set2(2, 1, 8, 31);
    return;
  }
  CharPicture(k, w);
  k.Mess_MinukuSet(0, 1);
  k.Reg.DISPCNT2 |= 0x1B00;
  k.Reg.DISPCNT |= 0x900;
  // Undoes the front priority minuita gave BG2.
  Bg2Priority(k, 3);
  k.Message_set(142);
  // Sub-step 1 of the tutorial waits for message 142 to end and then goes to 4, which starts the
  // testimony again.
  w.nextrno2 = 4;
  Goto(top, MNK_TUTORIAL, 1);
}

void minukuMinuku(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_MINUKU_WORK& w = W(k);
  k.KX_CellAnimSeqMove(w.cacmn[0]);
  k.KX_CellAnimRegistOT(w.cacmn[0]);
  switch (top.Rno_2) {
    case 0:
      w.timer = 0;
      // The shake uses the scroll registers themselves, so the pan is saved here and put back when
      // the count reaches 61.
      w.save_x = k.Reg.BG2HOFS2, w.save_y = k.Reg.BG2VOFS2;
      k.Reg.BG2HOFS2 = 0, k.Reg.BG2VOFS2 = 0;
      k.Reg.BG0HOFS2 = 0, k.Reg.BG0VOFS2 = 4;
      k.Mess2.Mess_trans_flag = 0;
      winBlack(k);
      // Switches the objects off during the shake; minuku00 sets the bit again on a hit and on a
      // practice retry.
      k.Reg.DISPCNT2 &= ~0x1000u;
      top.Rno_2 = 1;
      return;
    case 1:
      ++w.timer;
      if (w.timer <= 32) {
        // Bit 4 of the counter is set for 4 to 7, 12 to 15 and so on, so the picture jumps for
        // four frames and holds the last offset for the next four.
        if (w.timer & 4) {
          const int r = Random255();
          // Each offset lies in -3 to 4. For r = 0xA5 the low bits give 5 - 3 = 2 across and the
          // high ones 2 - 3 = -1 down.
          k.Reg.BG2HOFS2 = static_cast<std::uint16_t>((r & 7) - 3);
          k.Reg.BG2VOFS2 = static_cast<std::uint16_t>(((r >> 4) & 7) - 3);
        }
      } else {
        k.Reg.BG2HOFS2 = 0, k.Reg.BG2VOFS2 = 0;
      }
      if (w.timer >= 61) {
        k.Reg.BG2HOFS2 = w.save_x, k.Reg.BG2VOFS2 = w.save_y;
        top.Rno_2 = 2;
      }
      return;
    case 2:
      // Every path through minuku00 leaves this sub-step, so the press is judged once.
      minuku00(k, sw);
      return;
    case 3:
      if (!Faded(k)) return;
      w.timer = 60;
      top.Rno_2 = 4;
      return;
    case 4:
      if (w.timer != 0 && --w.timer != 0) return;
      w.celltransFlag |= 0x40;
      Cell(k, w.medama, OBJID_MEDAMA, kx::tables::EyeSeq(w.ansId).value_or(0));
      Goto(top, MNK_KUSE_UP);
      Scene(k, kx::tables::CKEY2D_SCN_S06, SLOT_SCN_BG0);
      // minukuKuseUp first runs in the next frame, so the eye is drawn here for this one.
      k.KX_CellAnimRegistOT(w.medama);
      k.Se_play(77);
      return;
    default:
      MissingStep(k, "perceive sub-step", top.Rno_2);
      return;
  }
}

using StepFn = void (*)(Korvex&, SUB_WINDOW_WK&);
// Indexed by Rno_1, so the order must match the MNK_ numbers: minukuMain sits at 2 and
// minukuKuseUp at 10.
constexpr std::array<StepFn, MNK_STEP_NUM> kStepTbl = {
    minukuInit, minukuOpen,   minukuMain,     minukuClose,    minukuRepeat, minukuExit,
    minukuMinuku, minukuAuto, minukuOpenDemo, minukuTutorial, minukuKuseUp};

}  // namespace

void minuita(Korvex& k, SUB_WINDOW_WK& sw) {
  SUBW_MINUKU_WORK& w = W(k);
  // The habit flag is copied at the moment of the press, because minuku00 judges it about 60
  // frames later.
  w.kusesave = k.Mess2.minuku_kuse_on;
  // Request 6 slides both buttons out; Sw_Minuku also sees the change and calls OBJ_DISP_OFF.
  w.btnctrl = 6;
  k.Se_play(35);
  Goto(sw.Top(), MNK_MINUKU);
  k.Gwk.Mess_move_flag = 0;
  // Turns off the main screen's four BGs; Report and the practice retry enable the ones they need.
  k.Reg.DISPCNT &= ~0xF00u;
  Bg2Priority(k, 0);
  k.Vram_trans_set(Sys::VpacFh_2D, Sys::PACKAGE_VPAC_2D_BGD, kx::tables::CKEY2D_BGD_MINUKU, SLOT_BGD, 1, 1);
  k.Fade.Fade_set2(9, 1, 8, 31);
  k.BgmStop();
}

void MissingStep(Korvex& k, const char* what, int no) {
  // First lets each name and number through once, so a step that idles every frame does not fill
  // the log.
  if (kx::engine::StepReportsOf(k.libraryStates).First(what, no))
    plat::LogError(std::string(what) + " " + std::to_string(no) + " does not exist; idle");
}

// Runs one frame: the current step, then the rotating BG, then the cells and the button's slide.
// The button request is compared before and after, so a change made by the step or by the slide
// itself reaches the display callbacks once.
void Sw_Minuku(Korvex& k, SUB_WINDOW_WK& sw) {
  const SUBW_MINUKU_WORK* before = sw_mnk(k);
  const std::uint8_t b = before ? before->btnctrl : 0;
  const std::uint8_t step = sw.Top().Rno_1;
  // Every step past the set-up reads the work.
  const bool ready = step == MNK_INIT || sw_mnk(k) != nullptr;
  kx::engine::StepReports& reports = kx::engine::StepReportsOf(k.libraryStates);
  const StepFn* row = kx::engine::StepRow(reports, kStepTbl, step, {"perceive step"}, ready);
  if (!row) return;
  (*row)(k, sw);
  // Read again, because the step may have just created the work or released it.
  SUBW_MINUKU_WORK* w = sw_mnk(k);
  if (!w) return;
  rotbg(k);
  transCell(k);
  if (w->btnctrl == b) return;
  // Request 4 means the paused buttons are coming in; 5 and 6 mean they are leaving.
  if (w->btnctrl == 4 && Links(k).OBJ_DISP_ON) Links(k).OBJ_DISP_ON(sw, 1);
  if ((w->btnctrl == 5 || w->btnctrl == 6) && Links(k).OBJ_DISP_OFF) Links(k).OBJ_DISP_OFF(sw, 1);
}

}  // namespace kx::minigame
