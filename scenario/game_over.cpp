/*
 * Runs the game over as a chain of steps picked by Rno_1, with Rno_2 counting frames inside a
 * step. Steps 0 to 4 close the doors, wait and fade out; step 5 idles while a dialog is up, and
 * the dialog's callbacks, not the step, move on from it. Giving up goes through 6 to the title at
 * 7, a retry through 8 to the restore at 9. The restore copies the snapshot back, passes its
 * opcode and compares the opcodes that follow with a table, whose entry decides what is run,
 * skipped or blacked out before the script goes on.
 */
#include "scenario/game_over.h"

#include <algorithm>
#include <span>
#include <string>

#include "engine/court_window_links.h"
#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/host.h"
#include "platform/log.h"
#include "scenario/game_over_doors.h"
#include "scenario/routine_table.h"
#include "script/opcode_info.h"

namespace kx::scenario {
namespace {

using F = kx::nitro::KorvexFade;
using kx::nitro::OBJ_WORK;

constexpr std::uint32_t SE_COURT_010 = 29;
// The opcodes at which Fix::C leaves the script position.
constexpr std::uint16_t OP_CHARACTER = 0x1e, OP_SPEAKER = 0x0e;
constexpr int VRAM_SLOT_GAME_OVER = 17;
// The eleven patterns that may follow the snapshot's opcode, and how each is put right.
enum class Fix { A, B, C, D };
// Short patterns leave the rest of code at zero; n keeps that padding out of the comparison.
// codes() points into the row, so the row must outlive it.
struct RetryRow {
  std::array<std::uint16_t, 6> code;
  std::size_t n;
  Fix fix;
  std::span<const std::uint16_t> codes() const { return {code.data(), n}; }
};
// The row number is what RetryPattern returns and ApplyPattern looks up. No row is the beginning
// of another, so at most one can match; a new short row placed before a longer one that starts the
// same would hide it.
const std::array<RetryRow, 11>& RetryRows() {
  static const std::array<RetryRow, 11> rows = {{
      {{0x12, 0x0c}, 2, Fix::A},
      {{0x0e}, 1, Fix::B},
      {{0x0c, 0x1c}, 2, Fix::B},
      {{0x1b, 0x1e, 0x0e}, 3, Fix::C},
      {{0x1b, 0x1e, 0x2f, 0x0e}, 4, Fix::C},
      {{0x6d, 0x0c, 0x1b, 0x1e, 0x2f, 0x0e}, 6, Fix::C},
      {{0x1b, 0x0e, 0x1e}, 3, Fix::C},
      {{0x23, 0x05, 0x1b, 0x0e, 0x1e}, 5, Fix::D},
      {{0x22, 0x05, 0x1b, 0x0e, 0x1e, 0x2f}, 6, Fix::D},
      {{0x23, 0x05, 0x1b, 0x1e, 0x0e}, 5, Fix::D},
      {{0x23, 0x05, 0x6d, 0x1b, 0x0e, 0x1e}, 6, Fix::D},
  }};
  return rows;
}

std::optional<float> DoorFromPack() { return GameOverDoorCells::PictureWidth(); }

void FadeBoth(Korvex& k, std::uint16_t status, std::uint16_t time, std::uint16_t speed) {
  k.Fade.Fade_set(status, time, speed, 31);
  k.Fade.Fade_set2(status, time, speed, 31);
}

MESSAGE_WK& Active(Korvex& k) { return k.Gwk.Mess_active_win == 0 ? k.Mess : k.Mess2; }

// Both screens black by brightness at once.
void Blackout(Korvex& k) {
  k.Reg.BLDCNT = k.Reg.BLDCNT2 = 0xDF;
  k.Reg.BLDY = k.Reg.BLDY2 = 16;
  k.register_trans();
}

void PlayerAgain(Korvex& k) {
  if (OBJ_WORK* p = k.Obj.pPlayerWk) k.Bg.CharSet(p->player_id, 0, k.Gwk.Def_wait_foa, 0);
}

// With the life empty the cross-examination window is refused, so the death check's snapshot
// holds the court window, and nothing asks for the window again once the retry has refilled the
// life. The sub-window library opens it again over the court window.
void CrossExaminationWindowAgain(Korvex& k) {
  // Asked for only while the questioning runs and the sub window is back on the court window;
  // without a QuestAgain link nothing happens.
  if (k.Gwk.Rno_0 != Korvex::RNO0_QUESTIONING || k.SwWk.Top().Rno_0 != kx::engine::SW_HOUTEI) return;
  if (k.CourtWindow().QuestAgain) k.CourtWindow().QuestAgain(k);
}

}  // namespace

// The position moves in whole words: an opcode with two arguments moves it by three. When no word
// is left, MOJI_OFFSET takes the place of the code.
void Retry_NextCode(MESSAGE_WK& pMess) {
  const std::uint16_t code = pMess.HasCode(0) ? pMess.GetCode(0) : kx::script::MOJI_OFFSET;
  if (code >= kx::script::kOpcodeCount) {
    plat::LogError("retry: word " + std::to_string(code) + " at byte " + std::to_string(pMess.index.num) +
                   " is no opcode; one word is passed");
    pMess.index += 1;
    return;
  }
  pMess.index += kx::script::kOpcodeInfo[code].opt + 1;
}

// Handlers that need several calls are called in a row here, within one frame, until the position
// differs from where it started. Text and the end of the script stop the run without moving it.
void Retry_ExecCode(Korvex& k, MESSAGE_WK& pMess) {
  const std::int32_t start = pMess.index.num;
  for (int calls = 0; calls < RETRY_EXEC_CALL_MAX; ++calls) {
    if (!pMess.HasCode(0)) {
      plat::LogError("retry: the script ends at byte " + std::to_string(pMess.index.num) + " inside the restore");
      return;
    }
    pMess.code = pMess.GetCode(0);
    if (pMess.code >= kx::script::kOpcodeCount) return;  // text: nothing to run
    k.ScriptSet(pMess);
    const auto& handler = k.moji_code_proc_tbl[pMess.code];
    if (!handler) {
      plat::LogError("retry: opcode " + std::to_string(pMess.code) + " holds no handler");
      // Stepped over, so that the opcodes after it can still be run.
      Retry_NextCode(pMess);
      return;
    }
    handler(pMess);
    if (pMess.index.num != start) return;
  }
  // The position is left on the opcode; the limit only keeps a handler that waits for something
  // from hanging the game.
  plat::LogError("retry: opcode " + std::to_string(pMess.code) + " at byte " + std::to_string(start) +
                 " did not move on in " + std::to_string(RETRY_EXEC_CALL_MAX) + " calls; the restore goes on");
}

std::optional<int> RetryPattern(const MESSAGE_WK& pMess) {
  const auto& rows = RetryRows();
  for (std::size_t p = 0; p < rows.size(); ++p) {
    // A separate work with just the buffer and the position, so the caller's position stays put
    // whether or not a row matches.
    MESSAGE_WK probe;
    probe.mes_buf = pMess.mes_buf;
    probe.index = pMess.index;
    bool match = true;
    for (std::uint16_t code : rows[p].codes()) {
      if (!probe.HasCode(0) || probe.GetCode(0) != code) {
        match = false;
        break;
      }
      // Steps over the arguments too, so an argument word is not taken for the next opcode.
      Retry_NextCode(probe);
    }
    if (match) return static_cast<int>(p);
  }
  return std::nullopt;
}

GameOver::GameOver(Korvex& k, DoorLoader loader)
    : k_(k), loader_(loader ? std::move(loader) : DoorFromPack), cells_(std::make_unique<GameOverDoorCells>()) {}

// Defined here because the header only declares GameOverDoorCells, and the unique_ptr needs the
// full type to delete it.
GameOver::~GameOver() { cells_->Dispose(); }

const std::array<kx::nitro::CellDrawerRef, 2>& GameOver::DoorDrawers() const { return cells_->Drawers(); }

// The positions and the drawn cells go together, so neither is left without the other.
void GameOver::DropDoors() {
  doors.reset();
  cells_->Dispose();
}

void GameOver::Game_over(GLOBAL_WK& g) {
  using Step = void (GameOver::*)(GLOBAL_WK&);
  // The places in this table are the numbers the steps and dialog callbacks write to Rno_1; moving
  // an entry means changing those too.
  static constexpr std::array<Step, 10> game_over_tbl = {
      &GameOver::go_init,   &GameOver::go_close,  &GameOver::go_wait,  &GameOver::go_fade,       &GameOver::go_faded,
      &GameOver::go_dialog, &GameOver::go_give_up, &GameOver::go_title, &GameOver::go_retry_wait, &GameOver::go_retry};
  static const RoutineGuard guard("game over step");
  if (auto step = guard.Slot(k_, game_over_tbl, g.Rno_1)) (this->*step)(g);
}

void GameOver::CreateDoor() {
  DropDoors();
  // Without a width doors stays empty, and the later steps still run with the same timing.
  const std::optional<float> width = loader_();
  if (!width) {
    plat::LogError(std::string("game over: the door template ") + GAME_OVER_DOOR + " is missing; no doors close");
    return;
  }
  totalMoveVal = *width;
  // The doors start one and a half widths from the middle and travel one width. At a width of 256
  // they go from -384 and 384 to -128 and 128, where their inner edges meet at 0.
  doors = std::array<GameOverDoor, 2>{GameOverDoor{-1.5f * totalMoveVal, 1}, GameOverDoor{1.5f * totalMoveVal, -1}};
  cells_->Create(k_.G2S());
  cells_->Place(*doors);
}

void GameOver::go_init(GLOBAL_WK& g) {
  CreateDoor();
  k_.Bg2_buff.fill(0);
  k_.Vram_trans_set_clear(VRAM_SLOT_GAME_OVER);
  if (auto* story = k_.G2S()) story->BGBlendType = kx::nitro::NitroGraphic2D::BlendType::RESET;
  k_.Reg.BG2HOFS = 8;
  k_.Reg.BG2VOFS = 0;
  k_.Bg.Bgcnt_set(kx::nitro::KorvexBg::CNT_BG2);
  k_.Reg.BLDCNT = 0x1F;
  k_.Reg.BLDALPHA = 0x71F;
  k_.Reg.DISPCNT = 0x11D00;
  k_.Bgwk[0].Bg_trans_flag = 13;
  // go_close counts its frames from here.
  g.Rno_2 = 0;
  g.Rno_1 = 1;
}

void GameOver::go_close(GLOBAL_WK& g) {
  k_.Bgwk[0].Bg_trans_flag |= 0x4;
  // Sixteen calls move the doors by a sixteenth of the width each; the seventeenth plays the sound
  // and goes on. The count runs even when there are no doors.
  if (g.Rno_2 < DOOR_CLOSE_FRAMES) {
    if (doors) {
      (*doors)[1].x -= totalMoveVal * 0.0625f;
      (*doors)[0].x += totalMoveVal * 0.0625f;
      cells_->Place(*doors);
    }
    ++g.Rno_2;
    return;
  }
  k_.Se_play(SE_COURT_010);
  g.Rno_2 = 0;
  g.Rno_1 = 2;
}

void GameOver::go_wait(GLOBAL_WK& g) {
  // Counts from the 0 left by go_close, so the 120th call goes on.
  if (++g.Rno_2 < DOOR_SHUT_WAIT) return;
  g.Rno_1 = 3;
  g.Rno_2 = 0;
}

// Starts the fade once and leaves at once; go_faded does the waiting.
void GameOver::go_fade(GLOBAL_WK& g) {
  FadeBoth(k_, F::SET_MFADE_OUT, 3, 1);
  g.Rno_1 = 4;
}

void GameOver::go_faded(GLOBAL_WK& g) {
  if (g.Fade_status != 0) return;
  // Only now that the fade has ended, so the doors are not seen to vanish.
  DropDoors();
  k_.ClearAllBG(1);
  if (k_.SwkGameOver) {
    DispRetry(g);
    g.Rno_1 = 5;
  } else {
    // With no snapshot there is nothing to retry from, so no question is asked.
    g.Rno_1 = 7;
  }
}

void GameOver::DispRetry(GLOBAL_WK& g) {
  // The callbacks hold this weakly: once the GameOver is destroyed it has expired and they return
  // without touching the object.
  std::weak_ptr<bool> alive = alive_;
  auto retry = [this, alive] {
    if (!alive.expired()) AnswerRetry(k_.Gwk);
  };
  auto giveUp = [this, alive] {
    if (!alive.expired()) Confirmation(k_.Gwk);
  };
  retryShown = k_.titleLinks.DispRetry && k_.titleLinks.DispRetry(retry, giveUp);
  if (!retryShown) {
    // Nothing to answer: the game over ends at the title as it does without a snapshot.
    plat::LogError("game over: the retry dialog cannot be opened; back to the title");
    g.Rno_1 = 7;
    return;
  }
  FadeBoth(k_, F::SET_MFADE_IN, 0, 0);
}

void GameOver::AnswerRetry(GLOBAL_WK& g) {
  // Rno_1 leaves 5 below, which is what makes a second answer fall through here.
  if (g.Rno_0 != Korvex::RNO0_GAME_OVER || g.Rno_1 != 5) return;  // answered once
  if (k_.titleLinks.DestroyRetry) k_.titleLinks.DestroyRetry();
  retryShown = false;
  FadeBoth(k_, F::SET_MFADE_OUT, 0, 0);
  // The assets are let go only when no movie texture is held and the film player reports its movie
  // finished.
  if (!k_.m_MovieTexture && k_.Films().VXM_IsFinishedMovie()) k_.RequestUnloadAssets();
  g.Rno_1 = 8;
}

void GameOver::Confirmation(GLOBAL_WK& g) {
  // Tested when the question is put and again when it is answered, since the step may have changed
  // in between.
  if (g.Rno_0 != Korvex::RNO0_GAME_OVER || g.Rno_1 != 5) return;
  if (!k_.titleLinks.DialogDouble) {
    plat::LogError("game over: the confirmation cannot be asked; the retry dialog stays");
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  k_.titleLinks.DialogDouble(
      DIALOG_RETRY_RETURN_TITLE,
      [this, alive] {
        GLOBAL_WK& gw = k_.Gwk;
        if (alive.expired() || gw.Rno_0 != Korvex::RNO0_GAME_OVER || gw.Rno_1 != 5) return;
        if (k_.titleLinks.DestroyRetry) k_.titleLinks.DestroyRetry();
        retryShown = false;
        // The choice is final: the snapshot is dropped before the way to the title begins.
        k_.SwkGameOver.reset();
        FadeBoth(k_, F::SET_MFADE_OUT, 0, 0);
        // The test above leaves only 5 here, so this selects step 6, go_give_up.
        gw.Rno_1 += 1;
      },
      [] {});  // the retry dialog stays and can be answered again
}

void GameOver::go_give_up(GLOBAL_WK& g) {
  // Gives the fade started by the answer 30 calls before the title takes over.
  if (++g.Rno_2 < DIALOG_AFTER_FRAMES) return;
  g.Rno_1 = 7;
  g.Rno_2 = 1;
}

// Clears the sub window's four routine numbers and the scan flag along with the main routine, so
// the title does not start on the court's sub-window state. Retry also calls it directly.
void GameOver::go_title(GLOBAL_WK& g) {
  Korvex::SET_RNO_0123(g, Korvex::RNO0_TITLE, 0, 0, 0);
  auto& top = k_.SwWk.Top();
  top.Rno_0 = top.Rno_1 = top.Rno_2 = top.Rno_3 = 0;
  k_.SwWk.Scan.flag = 0;
}

void GameOver::go_retry_wait(GLOBAL_WK& g) {
  if (++g.Rno_2 < DIALOG_AFTER_FRAMES) return;
  g.Rno_1 = 9;
  g.Rno_2 = 1;
}

// Sets no next step of its own. A second call would find the snapshot used up and go to the title.
void GameOver::go_retry(GLOBAL_WK&) { Retry(); }

void GameOver::Retry() {
  if (!k_.SwkGameOver) {
    plat::LogError("game over: no snapshot to retry from; back to the title");
    go_title(k_.Gwk);
    return;
  }
  // The copy comes first because ContinueFromBreakPoint is handed no snapshot. It is used once;
  // another retry needs a new one.
  k_.SwkGameOver->CopyTo(k_.Swk);
  k_.SwkGameOver.reset();
  k_.ContinueFromBreakPoint();
  // The window is chosen after the restore, as Mess_active_win may differ from what it was during
  // the game over.
  Reposition(Active(k_));
  CrossExaminationWindowAgain(k_);
  if (k_.Gwk.gauge_rno_0 == Korvex::LIFEGAUGE_DISAPPEAR) k_.lifegauge_set_move(Korvex::LIFEGAUGE_DISAPPEAR2, 0);
}

void GameOver::Reposition(MESSAGE_WK& m) {
  Retry_NextCode(m);  // the snapshot's own opcode is passed
  // Without a match the script simply goes on behind the snapshot's opcode.
  if (const std::optional<int> p = RetryPattern(m)) ApplyPattern(m, *p);
}

// Expects the position on the pattern's first opcode, where RetryPattern leaves it, and the number
// of an existing row.
void GameOver::ApplyPattern(MESSAGE_WK& m, int pattern) {
  const RetryRow& row = RetryRows()[static_cast<std::size_t>(pattern)];
  const std::int32_t p = m.index.num;
  const std::span<const std::uint16_t> codes = row.codes();
  // Passes the first opcodes up to from unrun, then runs the rest.
  auto runAll = [&](std::size_t from) {
    for (std::size_t i = 0; i < from; ++i) Retry_NextCode(m);
    for (std::size_t i = from; i < codes.size(); ++i) Retry_ExecCode(k_, m);
  };
  switch (row.fix) {
    case Fix::A:
      // Both opcodes are passed for good; the fade out below is set in their place.
      Retry_NextCode(m);
      Retry_NextCode(m);
      k_.Mess_win_clear(m);
      k_.Fade.Fade_set(F::SET_FADE_OUT, 1, 0, 31);
      return;
    // The position stays, so the script runs these opcodes itself.
    case Fix::B: k_.Mess_win_clear(m); return;
    case Fix::C:
      runAll(0);
      // After the run, so that it overrides blend values the handlers may have set.
      Blackout(k_);
      PlayerAgain(k_);
      k_.Mess_win_clear(m);
      m.index = p;
      while (m.HasCode(0) && m.GetCode(0) != OP_CHARACTER && m.GetCode(0) != OP_SPEAKER) Retry_NextCode(m);
      return;
    case Fix::D:
      runAll(2);  // the music's pause and fade-in run when the script comes back to them
      Blackout(k_);
      // Unlike Fix::C, a player object that is not being shown is left alone.
      if (k_.Obj.pPlayerWk && (k_.Obj.pPlayerWk->be_flag & OBJ_WORK::BE_TRANS)) PlayerAgain(k_);
      k_.Mess_win_clear(m);
      // Back to the very start, so the script runs the whole pattern again, the two passed opcodes
      // included.
      m.index = p;
      return;
  }
}

void InstallGameOver(Korvex& k, std::shared_ptr<GameOver> gameOver) {
  // The table entry holds a share of the GameOver and so keeps it alive as long as it stays
  // installed.
  k.game_proc_tbl[Korvex::RNO0_GAME_OVER] = [gameOver](GLOBAL_WK& g) { gameOver->Game_over(g); };
}

}  // namespace kx::scenario
