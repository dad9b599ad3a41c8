// The perceive game's cells: the button and its check, the witness's overlay cells, the player
// character, and the event window's plate and frame.
#include <array>

#include "display/cell/nitro_cell_drawer.h"
#include "minigame/minuku.h"
#include "tables/engine/minigame_tables.h"

namespace kx::minigame {
namespace {

using kx::nitro::OBJ_WORK;

// Indexed by nameId. winBlack asks for index 6, which is plate 0, and windowbg for index 0, which
// is plate 4.
constexpr std::array<std::uint8_t, 7> kNamePlates = {4, 30, 13, 34, 20, 57, 0};
constexpr std::uint8_t ANS_MINAMI = 3, ANS_SAGIRI = 5, ANS_SAYA = 6;

bool Paused(const SUBW_MINUKU_WORK& w) { return w.stopflag != 0; }
void HalfSpeed(KX_CellAnimCtrl& c) {
  if (c.animCtrl) c.animCtrl->SetAnimSpeed(0.5f);
}
// One step toward y, 4 a frame; true on arrival.
bool Slide(KX_CellAnimCtrl& c, std::int16_t to) {
  // The clamp to the target stops an overshoot when the distance is not a multiple of 4. From 64
  // to 96 takes 8 calls; a cell already there reports arrival at once.
  std::int16_t& y = c.info.posY;
  if (y < to) y = static_cast<std::int16_t>(std::min<int>(y + 4, to));
  else if (y > to) y = static_cast<std::int16_t>(std::max<int>(y - 4, to));
  return y == to;
}

// Each handler holds btnstatus at 0 while it moves, then reports the result: 1 for the single
// button in, 2 for out, 3 for the paused pair in, 4 for out and ready to return as the pair. Going
// back to btnctrl 0 is what lets minukuCheck accept input again.
void btnIn(Korvex&, SUBW_MINUKU_WORK& w) {
  w.btnstatus = 0;
  if (Slide(w.cacmn[1], BTN_Y_IN)) w.btnctrl = 0, w.btnstatus = 1;
}
void btnOut(Korvex&, SUBW_MINUKU_WORK& w) {
  w.btnstatus = 0;
  if (Slide(w.cacmn[1], BTN_Y_OUT)) w.btnctrl = 0, w.btnstatus = 2;
}
// The first half of pausing: the button changes its picture only when it is out, then request 4
// brings it back in with the back button.
void btnDChange(Korvex& k, SUBW_MINUKU_WORK& w) {
  w.btnstatus = 0;
  if (!Slide(w.cacmn[1], BTN_Y_OUT)) return;
  k.KX_CellAnimSeqSet(w.cacmn[1], KETTEI_SEQ);
  k.KX_CellAnimSeqSet(w.mic, MIC_Y_SEQ);
  w.btnctrl = 4, w.btnstatus = 4;
}
void btnDIn(Korvex&, SUBW_MINUKU_WORK& w) {
  w.btnstatus = 0;
  const bool done = Slide(w.cacmn[1], BTN_Y_IN);
  // The back button follows only while it is short of its place. When request 4 merely swaps the
  // main button's picture, it is already at 96 and stays still.
  if (w.back.info.posY < BTN_Y_IN) w.back.info.posY = w.cacmn[1].info.posY;
  if (done) w.btnctrl = 0, w.btnstatus = 3;
}
// Resuming: both buttons leave together, the perceive picture returns, and request 1 normally
// follows to slide it in.
void btnChange(Korvex& k, SUBW_MINUKU_WORK& w) {
  w.btnstatus = 0;
  const bool done = Slide(w.cacmn[1], BTN_Y_OUT);
  w.back.info.posY = w.cacmn[1].info.posY;
  if (!done) return;
  w.btnstatus = 2;
  k.KX_CellAnimSeqSet(w.cacmn[1], MINUKU_BUTTON_SEQ);
  // The testimony has ended: the button stays out.
  w.btnctrl = (k.Mess2.status & Korvex::MES_ST_KARAOKE_END) ? 0 : 1;
}
// Same exit as btnChange, but the button stays out because the press has been made.
void btnDOut(Korvex& k, SUBW_MINUKU_WORK& w) {
  w.btnstatus = 0;
  const bool done = Slide(w.cacmn[1], BTN_Y_OUT);
  w.back.info.posY = w.cacmn[1].info.posY;
  if (!done) return;
  k.KX_CellAnimSeqSet(w.cacmn[1], MINUKU_BUTTON_SEQ);
  w.btnctrl = 0, w.btnstatus = 2;
}
void btnNop(Korvex&, SUBW_MINUKU_WORK&) {}

using BtnFn = void (*)(Korvex&, SUBW_MINUKU_WORK&);
// Indexed by btnctrl, so the order is the request number: 3 pauses, 5 resumes, 6 perceives.
constexpr std::array<BtnFn, 7> kBtnTbl = {btnNop, btnIn, btnOut, btnDChange, btnDIn, btnChange, btnDOut};

}  // namespace

// The player's part objects follow its shown and stopped bits and its place.
void SyncPlayerParts(Korvex& k) {
  const OBJ_WORK* pl = k.Obj.pPlayerWk;
  if (!pl) return;
  constexpr std::uint32_t kFollowed = OBJ_WORK::BE_TRANS | OBJ_WORK::BE_MOTION_STOP;
  for (auto& list : k.WorkOT.list)
    for (OBJ_WORK* o : list)
      if (o && o != pl && (o->be_flag & OBJ_WORK::BE_OPTION)) {
        // Clears the two followed bits before copying them, so a bit the player has lost is lost
        // by its parts too; their other bits are kept.
        o->be_flag = (o->be_flag & ~kFollowed) | (pl->be_flag & kFollowed);
        o->pos_x = pl->pos_x, o->pos_y = pl->pos_y;
      }
}

void btnAnim(Korvex& k) {
  SUBW_MINUKU_WORK* w = sw_mnk(k);
  if (!w) return;
  if (w->btnctrl >= kBtnTbl.size()) {
    plat::LogError("perceive button request " + std::to_string(w->btnctrl) + " does not exist");
    // Without the reset the same error would be logged every frame, and minukuCheck would refuse
    // input for good.
    w->btnctrl = 0;
    return;
  }
  kBtnTbl[w->btnctrl](k, *w);
}

// Tells whether the button was pressed this frame, by touch or X. It refuses while a request runs
// and during the btnenable delay, which does not apply while paused. On the way it swaps the
// paused button's picture when Y is held or released.
bool minukuCheck(Korvex& k) {
  SUBW_MINUKU_WORK* w = sw_mnk(k);
  if (!w || w->btnctrl != 0) return false;
  if (!Paused(*w) && w->btnenable != 0) {
    --w->btnenable;
    return false;
  }
  const bool yHeld = Paused(*w) && (k.Joy.on & Korvex::PAD_BUTTON_Y) != 0;
  if (yHeld) {
    // Checks the sequence first, so holding Y sets the new pictures once and does not restart them
    // every frame.
    if (w->btnstatus == 3 && w->cacmn[1].seqId == KETTEI_SEQ)
      k.KX_CellAnimSeqSet(w->cacmn[1], SOKODA_SEQ), k.KX_CellAnimSeqSet(w->mic, SOKODA_MIC_SEQ);
  } else if (Paused(*w) && w->btnstatus == 3 && w->cacmn[1].seqId != KETTEI_SEQ) {
    k.KX_CellAnimSeqSet(w->cacmn[1], KETTEI_SEQ), k.KX_CellAnimSeqSet(w->mic, MIC_Y_SEQ);
    // On release the main button jumps to its outer position and slides in again through request
    // 4.
    w->cacmn[1].info.posY = BTN_Y_OUT;
    w->btnctrl = 4;
  }
  // Touch is ignored while Y is held; X still counts.
  if (!yHeld && k.TP_Check_Click(BTN_TP_X, BTN_TP_Y, BTN_TP_W, BTN_TP_H)) return true;
  return (k.Joy.trg & Korvex::PAD_BUTTON_X) != 0;
}

// Draws the button and the witness's overlay cells for the frame. Cell 0 shows the habit; the
// others keep their own sequences.
void transCell(Korvex& k) {
  SUBW_MINUKU_WORK* w = sw_mnk(k);
  if (!w || w->celltransFlag == 0) return;
  if ((w->celltransFlag & 0x40) == 0) {
    btnAnim(k);
    k.KX_CellAnimRegistOT(w->cacmn[1]);
  }
  if (!w->ca || w->ca->empty()) return;
  auto& cells = *w->ca;
  // After a press kusesave keeps the habit on screen even if the live flag drops. In the
  // demonstration it counts as showing throughout.
  const bool habit = k.Mess2.minuku_kuse_on != 0 || w->kusesave != 0 || DemoMode(k);
  std::uint16_t seq = 0;
  const std::uint16_t kuseSeq = kx::tables::KuseSeq(w->ansId).value_or(w->seqno);
  if (habit) {
    seq = kuseSeq;
    // A paused habit has its own sequence for some witnesses, and the later tests override the
    // earlier ones.
    if (Paused(*w)) {
      if (w->ansId == ANS_MINAMI) seq = PL10335_SEQ;
      else if (w->minamiflag) seq = PL0933C_SEQ;
      if (w->kusesave && w->ansId == ANS_SAGIRI) seq = PL14344_SEQ;
    }
    w->kuseold = 1;
  } else {
    seq = w->seqno;
    // Once the habit has been seen, these two answers rest in a different sequence until a retry
    // clears kuseold.
    if (w->kuseold == 1 && w->ansId == ANS_MINAMI) seq = PL10334_SEQ;
    if (w->kuseold == 1 && w->ansId == ANS_SAYA) seq = PL1F330_4_SEQ;
  }
  // Set only on a change; setting it every frame would keep restarting the animation.
  if (seq != cells[0].seqId) k.KX_CellAnimSeqSet(cells[0], seq), HalfSpeed(cells[0]);
  const auto* ch = kx::tables::MinukuChar(w->charId);
  if (!ch) return;
  // The smallest of the three counts guards both the cells and the table rows against being read
  // past their end.
  const int n = std::min<int>({w->cellnum, static_cast<int>(cells.size()), static_cast<int>(ch->pcelltbl.size())});
  for (int i = 0; i < n; ++i) {
    auto& c = cells[static_cast<std::size_t>(i)];
    // This witness's first cell is hidden outside the habit, yet its animation still advances so
    // that it does not fall behind.
    if (i == 0 && !habit && w->minamiflag) {
      k.KX_CellAnimSeqMove(c);
      continue;
    }
    const auto& row = ch->pcelltbl[static_cast<std::size_t>(i)];
    // Table positions are in picture space, so the pan is taken off: a posx of 120 with scr_x 20
    // lands at 100.
    c.info.posX = static_cast<std::int16_t>(row.posx - w->scr_x);
    c.info.posY = static_cast<std::int16_t>(row.posy - w->scr_y);
    // These two answers keep moving through a pause while the habit shows. For the others a pause
    // freezes the cells, except cell 0 when the witness's row has kuse 1.
    const bool holdsPose = w->ansId == 7 || w->ansId == 4;
    const bool moves = holdsPose ? (habit || !Paused(*w)) : (!Paused(*w) || (i == 0 && ch->kuse == 1));
    if (moves) k.KX_CellAnimSeqMove(c);
    k.KX_CellAnimRegistOT(c);
    if (w->celltransFlag & 0x80) break;
  }
}

// The eye, the arrow and the two choices are not freed here; the steps that use them do that.
void freeCell(Korvex& k) {
  SUBW_MINUKU_WORK* w = sw_mnk(k);
  if (!w) return;
  if (w->ca)
    for (auto& c : *w->ca) k.KX_CellAnimFree(c);
  for (auto& c : w->cacmn) k.KX_CellAnimFree(c);
  k.KX_CellAnimFree(w->mic);
  k.KX_CellAnimFree(w->back);
  w->ca.reset();
}

void playerSet(Korvex& k, std::uint32_t plid, std::uint32_t seq) {
  OBJ_WORK* pl = k.Bg.CharSet(plid, 0, seq, 0);
  // When CharSet yields no object, the current player is used instead.
  if (!pl) pl = k.Obj.pPlayerWk;
  if (!pl) return;
  HalfSpeed(pl->pCellAnim);
  // Hides the player and its parts while the game runs; minukuExit shows them again.
  pl->be_flag &= ~OBJ_WORK::BE_TRANS;
  SyncPlayerParts(k);
}

void NameChange(Korvex& k, std::uint32_t id) {
  // A bad number is logged and the present plate stays.
  if (id >= kNamePlates.size()) {
    plat::LogError("perceive name plate " + std::to_string(id) + " does not exist");
    return;
  }
  k.Mess_win_name_set(k.Mess2, kNamePlates[id], 1);
}

void winBlack(Korvex& k) {
  NameChange(k, 6);
  k.Mess_win_clear(k.Mess2);
  if (SUBW_MINUKU_WORK* w = sw_mnk(k)) k.KX_CellAnimFree(w->yajirusi);
}

// Leaves the default plate showing, so callers that want the witness's name set it afterwards.
void windowbg(Korvex& k) {
  k.Mess_win_clear(k.Mess2);
  k.Mess_win_set(k.Mess2, false);
  NameChange(k, 0);
}

}  // namespace kx::minigame
