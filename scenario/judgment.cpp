/*
 * Plays the verdict as a chain of steps picked by Rno_1. The letters are cloned from one object's
 * cell, flown in with a quake as each lands, held and freed; guilty then returns to the backed-up
 * routine, while not guilty goes through the paper steps first. Rno_3 carries the verdict
 * throughout and Rno_2 counts the frames of the hold and the fall. Works, letters and the table
 * rows belong together by index.
 */
#include "scenario/judgment.h"

#include <array>
#include <span>

#include "display/cell/nitro_cell_drawer.h"
#include "display/nitro/packaged_texture.h"
#include "engine/korvex.h"
#include "scenario/character_scene_shared.h"
#include "scenario/routine_table.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_trial_data.h"

namespace kx::scenario {
namespace {

namespace tb = kx::tables;
using kx::nitro::OBJ_WORK;
using kx::nitro::VNS_CellRegInfo;

constexpr std::uint32_t SE_COURT_010 = 29, SE_COURT_011 = 30;
constexpr std::uint8_t RSMODE_AFFINE_DOUBLE = 3;
constexpr int LANDED = 10, LANDING = 9;

bool NotGuilty(const GLOBAL_WK& g) { return g.Rno_3 != 0; }
std::span<const tb::JUDG_MOJI> Rows(const GLOBAL_WK& g) {
  if (NotGuilty(g)) return tb::not_guilty_tbl;
  return tb::guilty_tbl;
}
// Multiplying before dividing keeps short distances from being lost: from 0 to 25, frame 3 gives
// 75 / 10 = 7, and frame 10 gives exactly the end value.
int Lerp(int a, int b, int f) { return a + (b - a) * f / LANDED; }

// The landing's quake keeps the rest offsets of a quake already running.
void Land(Korvex& k, GLOBAL_WK& g) {
  if (!(g.Status_flag[0] & Korvex::STSF_QUAKE_ON)) {
    auto& m = k.Get_Active_Mess();
    m.bg3_keep_h = k.Reg.BG3HOFS, m.bg3_keep_v = k.Reg.BG3VOFS, m.bg2_keep_h = k.Reg.BG2HOFS;
    m.bg2_keep_v = k.Reg.BG2VOFS, m.bg1_keep_h = k.Reg.BG1HOFS, m.bg1_keep_v = k.Reg.BG1VOFS;
    m.bg0_keep_h = k.Reg.BG0HOFS, m.bg0_keep_v = k.Reg.BG0VOFS;
  }
  // A letter landing during a running quake sets the timer back to 4 without touching the kept
  // offsets.
  g.Quake_timer = 4;
  g.Status_flag[0] |= Korvex::STSF_QUAKE_ON;
  g.Quake_power = 1;
}

void PutAway(Korvex& k, std::uint32_t id) {
  // When no object with this id is up, for instance because setting it failed, there is nothing to
  // do.
  if (OBJ_WORK* w = k.KX_FindObjWork(id)) {
    w->pTgt = {};
    k.KX_PutObjWork(w);
  }
}

}  // namespace

void Judgment::Deliver_judgment(GLOBAL_WK& g) {
  using Step = void (Judgment::*)(GLOBAL_WK&);
  // Steps 3 to 5 do not occur.
  static constexpr std::array<Step, 10> judg_proc_tbl = {
      &Judgment::judg_init, &Judgment::judg_flight, &Judgment::judg_hold, nullptr,           nullptr,
      nullptr,              &Judgment::paper_set,   &Judgment::paper_init, &Judgment::paper_fall, &Judgment::paper_end};
  static const RoutineGuard guard("judgment step");
  if (auto step = guard.Slot(k_, judg_proc_tbl, g.Rno_1)) (this->*step)(g);
}

void Judgment::judg_init(GLOBAL_WK& g) {
  const auto rows = Rows(g);
  const int n = static_cast<int>(rows.size());
  // Cells left from an earlier run are freed first; otherwise the new ones would be added behind
  // them and the indices would no longer match the rows.
  FreeLetters();
  works.assign(rows.size(), {});
  for (std::size_t i = 0; i < rows.size(); ++i) works[i] = {0, static_cast<std::int16_t>(rows[i].wait_time)};
  OBJ_WORK* w = k_.Obj.KX_ObjSet(tb::OBJID_ETC_014);
  if (w == nullptr) {
    plat::LogError("judgment: the letters' object cannot be set; the letters are not drawn");
  } else {
    w->be_flag &= ~OBJ_WORK::BE_TRANS;  // its cells are drawn here
    VNS_CellRegInfo first = k_.KX_CellRegInfoClone(w->pCellAnim.info, w->pCellAnim.seqId);
    // The words share a run of cells that ends at 8: six rows start at 9 - 6 = 3, nine rows start
    // at 0.
    first.cellIdx = static_cast<std::uint16_t>(NOT_GUILTY_LETTERS - n);
    first.rsMode = RSMODE_AFFINE_DOUBLE;
    first.scaleX = first.scaleY = 4096;
    Korvex::VnsCellAffineCalc(first.mtx, 8192, 8192, 0);
    // The palette is loaded once for the first cell; the clones below take it over from there.
    if (NotGuilty(g) && first.drawer)
      first.drawer->SetTexture(nullptr, kx::nitro::LoadPackagedTexture(NOT_GUILTY_PALETTE));
    letters.push_back(first);
    for (int i = 1; i < n; ++i) {
      VNS_CellRegInfo c = k_.KX_CellRegInfoClone(first, w->pCellAnim.seqId);
      c.cellIdx = static_cast<std::uint16_t>(NOT_GUILTY_LETTERS - n + i);
      if (c.drawer && first.drawer) c.drawer->SetTexture(nullptr, first.drawer->GetPaletteTexture());
      letters.push_back(c);
    }
  }
  g.Rno_1 = 1;
}

void Judgment::DrawLetter(std::size_t i, int f) {
  // Without the letters' object this list is empty while works still has its entries, so the
  // verdict keeps its timing and draws nothing.
  if (i >= letters.size()) return;
  const auto& row = Rows(k_.Gwk)[i];
  VNS_CellRegInfo& c = letters[i];
  c.posX = static_cast<std::int16_t>(Lerp(row.start_pos_x, row.end_pos_x, f));
  c.posY = static_cast<std::int16_t>(Lerp(row.start_pos_y, row.end_pos_y, f));
  const int s = Lerp(row.start_scale, row.end_scale, f);
  // A table scale of 256 becomes 4096 here.
  Korvex::VnsCellAffineCalc(c.mtx, s * 16, s * 16, 0);
  k_.VnsCellRegistOT(&c);
}

void Judgment::judg_flight(GLOBAL_WK& g) {
  bool flying = false;
  // The flight is over only when the last letter has reached frame 10.
  for (const JUDG_WORK& w : works) flying = flying || w.frame < LANDED;
  if (!flying) {
    for (std::size_t i = 0; i < works.size(); ++i) DrawLetter(i, LANDED);
    g.Rno_2 = JUDG_HOLD_FRAMES;
    g.Rno_1 = 2;
    return;
  }
  bool landed = false;
  for (std::size_t i = 0; i < works.size(); ++i) {
    JUDG_WORK& w = works[i];
    // With a wait of 5, a letter is first drawn on the sixth call at frame 0. It lands on the
    // fourteenth, when frame 8 is drawn and the counter becomes 9.
    if (w.wait_timer != 0) {
      --w.wait_timer;
      continue;
    }
    const int f = w.frame;
    DrawLetter(i, f);
    if (f <= LANDING) {
      w.frame = static_cast<std::int16_t>(f + 1);
      if (w.frame == LANDING) {
        Land(k_, g);
        landed = true;
      }
    }
  }
  if (landed) k_.Se_play(SE_COURT_010);  // one stamp however many letters land together
}

void Judgment::FreeLetters() {
  for (VNS_CellRegInfo& c : letters) k_.KX_CellRegInfoFree(c);
  letters.clear();
  works.clear();
}

void Judgment::judg_hold(GLOBAL_WK& g) {
  // Starting from 60, sixty calls draw the letters and the next one moves on. The decrement leaves
  // Rno_2 off 0, so the not-guilty branch resets it for paper_fall.
  if (g.Rno_2-- != 0) {
    for (std::size_t i = 0; i < works.size(); ++i) DrawLetter(i, LANDED);
    return;
  }
  // The verdict must be read before the backup is restored, since that replaces the routine
  // numbers it comes from.
  const bool notGuilty = NotGuilty(g);
  if (notGuilty) g.Rno_1 = 6, g.Rno_2 = 0;
  else k_.SET_RNO_FromBackUp();
  FreeLetters();
  PutAway(k_, tb::OBJID_ETC_014);
  // Called directly, this moves Rno_1 on from 6 to 7 within the same frame.
  if (notGuilty) paper_set(g);
}

void Judgment::paper_set(GLOBAL_WK& g) {
  if (!k_.Obj.KX_ObjSet(tb::OBJID_ETC_017)) plat::LogError("judgment: the paper's object cannot be set");
  paper.clear();
  g.Rno_1 = 7;
}

void Judgment::paper_init(GLOBAL_WK& g) {
  paper.clear();
  if (OBJ_WORK* w = k_.KX_FindObjWork(tb::OBJID_ETC_017)) {
    for (int i = 0; i < PAPER_PIECES; ++i) {
      VNS_CellRegInfo c = k_.KX_CellRegInfoClone(w->pCellAnim.info, w->pCellAnim.seqId);
      const int a = 32 * i;
      const int r1 = scenes::RandomBelow(255), r2 = scenes::RandomBelow(255), r3 = scenes::RandomBelow(255);
      // The pieces spread over eight columns of 32 pixels. Piece 9 has a = 288 and lands at x 32
      // to 63, the same column as piece 1; with r1 = 200 its y is 488 % 128 = 104.
      c.posY = static_cast<std::int16_t>((r1 + a) % 128);
      c.posX = static_cast<std::int16_t>(((r2 % 32) | a) % 256);
      c.cellIdx = static_cast<std::uint16_t>(c.cellIdx + r3 % 4);
      paper.push_back(c);
    }
  }
  // The sound and the next step come even if the object was not found; the fall then runs its time
  // with no pieces.
  k_.Se_play(SE_COURT_011);
  g.Rno_1 = 8;
}

void Judgment::paper_fall(GLOBAL_WK& g) {
  // Counting from 0, 240 calls move the pieces and the next one ends the fall.
  if (g.Rno_2 >= JUDG_FALL_FRAMES) {
    paper_end(g);
    return;
  }
  ++g.Rno_2;
  for (VNS_CellRegInfo& c : paper) {
    const int r1 = scenes::RandomBelow(255), r2 = scenes::RandomBelow(255), r3 = scenes::RandomBelow(255);
    int y = c.posY + r1 % 4;
    c.posY = static_cast<std::int16_t>(y > 195 ? 0 : y);
    const int x = (r2 & 1) ? c.posX + r3 % 4 : c.posX - r3 % 4;
    // The remainder of a negative number is negative in C++, so 256 is added first: x = -2 becomes
    // 254, and a piece leaving on the left comes back on the right.
    c.posX = static_cast<std::int16_t>((x % 256 + 256) % 256);
    k_.VnsCellRegistOT(&c);
  }
}

void Judgment::paper_end(GLOBAL_WK&) {
  for (VNS_CellRegInfo& c : paper) k_.KX_CellRegInfoFree(c);
  paper.clear();
  PutAway(k_, tb::OBJID_ETC_017);
  // Restoring the backed-up numbers ends the verdict, so it comes after the cells and the object
  // are put away.
  k_.SET_RNO_FromBackUp();
}

void InstallJudgment(Korvex& k, std::shared_ptr<Judgment> judgment) {
  k.game_proc_tbl[Korvex::RNO0_DELIVER_JUDGMENT] = [judgment](GLOBAL_WK& g) { judgment->Deliver_judgment(g); };
}

}  // namespace kx::scenario
