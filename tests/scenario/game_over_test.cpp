// The game over: the doors, the wait and the fades, the retry and give-up answers, and the
// script put back on its feet after the snapshot's opcode.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/sub_window_req.h"
#include "scenario/game_over.h"
#include "script/opcode_info.h"
#include "tests/scenario/verdict_fixture.h"
#include "tests/support/log_capture.h"
#include "engine/court_window_links.h"
#include "subwindow/sw_houtei.h"

namespace {
using kx::scenario::GameOver;
using R = std::array<std::uint8_t, 4>;
constexpr std::uint32_t SE_DOORS_SHUT = 29;
// The door size the fixture's template answers. Expected positions are multiples of it: the left
// door goes from -1.5 * 128 = -192 to -0.5 * 128 = -64, which is 8 a frame over 16 frames.
constexpr float DOOR = 128;

// Looks for the part anywhere inside a captured error, so tests depend on a key phrase and not on
// the whole wording. An empty log answers false.
bool Logged(const kxtest::ErrorLogCapture& log, const std::string& part) {
  for (const std::string& e : log.errors)
    if (e.find(part) != std::string::npos) return true;
  return false;
}

// Replaces the title's dialog links with recorders. A test plays the player's taps by calling the
// stored callbacks, and moves frames on by hand with Routine.
class GameOverTest : public kxtest::VerdictTest {
 protected:
  // The links are set in the constructor, so a derived fixture may override SetUp without calling
  // this one's and still have them.
  GameOverTest() {
    // The flag is read when the doors are asked for, not here, so a test can clear doorTemplate
    // after the fixture is built.
    gameOver = std::make_shared<GameOver>(*k, [this]() -> std::optional<float> {
      if (!doorTemplate) return std::nullopt;
      return DOOR;
    });
    kx::scenario::InstallGameOver(*k, gameOver);
    // The callbacks are kept even after DestroyRetry, which lets a test tap a dialog that has
    // already gone.
    k->titleLinks.DispRetry = [this](std::function<void()> r, std::function<void()> g) {
      ++retryOpened;
      retry = std::move(r), giveUp = std::move(g);
      return true;
    };
    k->titleLinks.DestroyRetry = [this] { ++retryDestroyed; };
    k->titleLinks.DialogDouble = [this](const std::string& key, std::function<void()> r, std::function<void()> l) {
      confirmKey = key;
      confirmRight = std::move(r), confirmLeft = std::move(l);
    };
  }
  // Must come before the fade ends: that is where the presence of SwkGameOver decides between the
  // retry dialog (step 5) and the way to the title (step 7). Rno_1 = 1 makes the restored routine
  // recognisable.
  void Snapshot() {
    k->SwkGameOver = std::make_unique<kx::engine::SAVE_WK>();
    k->Swk.CopyTo(*k->SwkGameOver);
    k->SwkGameOver->Gwk.Rno_0 = Korvex::RNO0_STATUS;  // a restore that keeps the current scene
    k->SwkGameOver->Gwk.Rno_1 = 1;
  }
  // Through the doors, the wait and the fade to the dialog or the title.
  void ToFaded() {
    At(Korvex::RNO0_GAME_OVER, 0);
    // One frame sets up, 17 are the doors (16 sliding, one for the sound), 120 wait and one starts
    // the fade: 139 frames, ending in step 4.
    Routine(1 + 17 + 120 + 1);
    // The fade is ended by hand, because step 4 does not move on while Fade_status is not 0.
    k->Gwk.Fade_status = 0;
    Routine();
  }

  std::shared_ptr<GameOver> gameOver;
  bool doorTemplate = true;
  int retryOpened = 0, retryDestroyed = 0;
  std::function<void()> retry, giveUp, confirmRight, confirmLeft;
  std::string confirmKey;
};

TEST_F(GameOverTest, TheDoorsCloseInSixteenFramesThenWait120AndFade) {
  At(Korvex::RNO0_GAME_OVER, 0);
  Routine();
  ASSERT_TRUE(gameOver->doors);
  EXPECT_FLOAT_EQ((*gameOver->doors)[0].x, -1.5f * DOOR);
  EXPECT_FLOAT_EQ((*gameOver->doors)[1].x, 1.5f * DOOR);
  EXPECT_FLOAT_EQ((*gameOver->doors)[1].scaleX, -1) << "the right door is the mirror image";
  EXPECT_EQ(k->Reg.DISPCNT, 0x11D00u);
  Routine(8);
  // Eight frames at 8 each: -192 + 64 = -128.
  EXPECT_FLOAT_EQ((*gameOver->doors)[0].x, -DOOR) << "half shut";
  Routine(8);
  EXPECT_FLOAT_EQ((*gameOver->doors)[0].x, -0.5f * DOOR);
  EXPECT_FLOAT_EQ((*gameOver->doors)[1].x, 0.5f * DOOR);
  // The frame on which the doors meet is still silent and still in step 1. The sound and the
  // change to step 2 come together one frame later.
  EXPECT_TRUE(k->sounds.empty());
  EXPECT_EQ(k->Gwk.Rno_1, 1);
  Routine();
  EXPECT_EQ(k->sounds, std::vector<std::uint32_t>{SE_DOORS_SHUT});
  EXPECT_EQ(k->Gwk.Rno_1, 2);
  // Checks both sides of the limit: after 119 frames the wait still holds, and the 120th ends it.
  Routine(119);
  EXPECT_EQ(k->Gwk.Rno_1, 2);
  Routine();
  EXPECT_EQ(Rno(), (R{Korvex::RNO0_GAME_OVER, 3, 0, 0}));
  Routine();
  EXPECT_EQ(k->Gwk.Rno_1, 4);
  EXPECT_NE(k->Gwk.Fade_status, 0);
  // Any value other than 0 holds step 4. The doors have to stay up until the fade is over, or the
  // scene behind them would show.
  k->Gwk.Fade_status = 1;
  Routine(3);
  EXPECT_EQ(k->Gwk.Rno_1, 4) << "waits for the fade";
  EXPECT_TRUE(gameOver->doors);
}

TEST_F(GameOverTest, WithoutASnapshotTheFadeLeadsToTheTitle) {
  ToFaded();
  EXPECT_FALSE(gameOver->doors);
  EXPECT_EQ(retryOpened, 0);
  EXPECT_EQ(k->Gwk.Rno_1, 7);
  // Leaves the sub-window in use, so the zeros checked below can only come from the step that
  // leads to the title.
  k->SwWk.Top().Rno_0 = 5;
  k->SwWk.Scan.flag = 1;
  Routine();
  EXPECT_EQ(Rno(), (R{Korvex::RNO0_TITLE, 0, 0, 0}));
  EXPECT_EQ(k->SwWk.Top().Rno_0, 0);
  EXPECT_EQ(k->SwWk.Scan.flag, 0);
}

TEST_F(GameOverTest, AMissingDoorTemplateRunsWithoutDoors) {
  doorTemplate = false;
  kxtest::ErrorLogCapture log;
  At(Korvex::RNO0_GAME_OVER, 0);
  // The same 18 frames as with doors: a missing template costs the picture and an error line, but
  // neither the timing nor the way on to step 2.
  Routine(1 + 17);
  EXPECT_FALSE(gameOver->doors);
  EXPECT_EQ(k->Gwk.Rno_1, 2);
  EXPECT_TRUE(Logged(log, "gameover"));
}

TEST_F(GameOverTest, RetryRestoresTheSnapshotAfterThirtyFrames) {
  Snapshot();
  ToFaded();
  ASSERT_EQ(retryOpened, 1);
  EXPECT_EQ(k->Gwk.Rno_1, 5);
  // The answer acts at once: the dialog goes, the unload is asked for and step 8 begins. The
  // snapshot itself is restored only in step 9, after the 30 frames.
  retry();
  EXPECT_EQ(retryDestroyed, 1);
  EXPECT_EQ(k->unloads, 1);
  EXPECT_EQ(k->Gwk.Rno_1, 8);
  retry();  // a second tap of a dialog already gone changes nothing
  EXPECT_EQ(retryDestroyed, 1);
  Routine(29);
  EXPECT_EQ(k->Gwk.Rno_1, 8);
  Routine();
  EXPECT_EQ(k->Gwk.Rno_1, 9);
  Routine();
  EXPECT_EQ(Rno(), (R{Korvex::RNO0_STATUS, 1, 0, 0}));
  // A restore uses the snapshot up, so a later game over without a new one leads to the title.
  EXPECT_EQ(k->SwkGameOver, nullptr);
}

TEST_F(GameOverTest, GivingUpAsksAndItsLeftButtonKeepsTheRetry) {
  Snapshot();
  ToFaded();
  giveUp();
  EXPECT_EQ(confirmKey, "DIALOG_RETRY_RETURN_TITLE");
  // The left button must leave both the step and the snapshot alone, since the retry dialog is
  // still open and may still be answered with a retry.
  confirmLeft();
  EXPECT_EQ(k->Gwk.Rno_1, 5);
  EXPECT_EQ(retryDestroyed, 0);
  ASSERT_NE(k->SwkGameOver, nullptr);
  giveUp();
  // The right button drops the snapshot immediately, not after the wait, so no retry is possible
  // from here on.
  confirmRight();
  EXPECT_EQ(retryDestroyed, 1);
  EXPECT_EQ(k->SwkGameOver, nullptr);
  EXPECT_EQ(k->Gwk.Rno_1, 6);
  Routine(30);
  // Giving up arrives in step 7 with Rno_2 at 1, and one more call then reaches the title.
  EXPECT_EQ(Rno(), (R{Korvex::RNO0_GAME_OVER, 7, 1, 0}));
  Routine();
  EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_TITLE);
}

// A dialog takes one answer only. Asking to give up must not count as that answer until the
// confirmation's right button is tapped.
TEST_F(GameOverTest, TheLeftButtonThenRetryStillRetries) {
  Snapshot();
  ToFaded();
  giveUp();
  confirmLeft();
  retry();
  EXPECT_EQ(k->Gwk.Rno_1, 8);
}

TEST_F(GameOverTest, TheGaugeSlidingOutIsTakenOutAfterARetry) {
  Snapshot();
  // The snapshot was taken while the gauge was on its way out. Calling Retry directly skips the
  // doors, the dialog and the waits, so the single gauge move recorded comes from the restore.
  k->SwkGameOver->Gwk.gauge_rno_0 = Korvex::LIFEGAUGE_DISAPPEAR;
  gameOver->Retry();
  EXPECT_EQ(k->gaugeMoves, std::vector<std::uint8_t>{Korvex::LIFEGAUGE_DISAPPEAR2});
}

// The retry's restore switches to the scene of the restored part; the navigator's answer ends
// a switch still marked under way (the trial's set-up waits while it is).
struct SceneCase {
  const char* name;
  std::uint8_t rno0;
  int trial, investigation;
};
class RestoreScenes : public GameOverTest, public testing::WithParamInterface<SceneCase> {};

TEST_P(RestoreScenes, SwitchToThePartsSceneAndTheAnswerEndsTheWait) {
  const SceneCase& c = GetParam();
  std::vector<std::function<void()>> answers;
  int trial = 0, investigation = 0;
  k->titleLinks.GoToSceneSaiban = [&](std::function<void()> done) { ++trial, answers.push_back(std::move(done)); };
  k->titleLinks.GoToSceneTantei = [&](std::function<void()> done) {
    ++investigation, answers.push_back(std::move(done));
  };
  Snapshot();
  k->SwkGameOver->Gwk.Rno_0 = c.rno0;
  // Marked as under way beforehand. With a switch, the answer has to clear it; without one, it
  // must still be set at the end.
  k->bGoToSaiban = true;
  gameOver->Retry();
  EXPECT_EQ(trial, c.trial);
  EXPECT_EQ(investigation, c.investigation);
  for (auto& done : answers) {
    ASSERT_TRUE(done) << "a switch without its answer would leave the trial waiting";
    done();
  }
  EXPECT_EQ(k->bGoToSaiban, answers.empty()) << "no switch: nothing answers";
}

INSTANTIATE_TEST_SUITE_P(Parts, RestoreScenes,
                         testing::Values(SceneCase{"trial", Korvex::RNO0_SAIBAN, 1, 0},
                                         SceneCase{"testimony", Korvex::RNO0_TESTIMONY, 1, 0},
                                         SceneCase{"cross_examination", Korvex::RNO0_QUESTIONING, 1, 0},
                                         SceneCase{"investigation", Korvex::RNO0_TANTEI, 0, 1},
                                         SceneCase{"chronicle", Korvex::RNO0_CHRONICLESYSTEM, 0, 1},
                                         SceneCase{"court_record_keeps_the_scene", Korvex::RNO0_STATUS, 0, 0}),
                         [](const auto& i) { return std::string(i.param.name); });

// The death check's snapshot holds the court window: the window of a cross-examination was
// refused while the life was empty. The retry opens it again over the court window, which
// comes back after it as after any pushed window.
struct WindowCase {
  const char* name;
  // The part held in the snapshot and the window on top once it is restored; together with the
  // level they decide whether SW_QUEST opens.
  std::uint8_t rno0, top;
  std::uint8_t level;  // of the top window once restored
  bool opened;
};
class RetryWindows : public GameOverTest, public testing::WithParamInterface<WindowCase> {};

TEST_P(RetryWindows, TheCrossExaminationGetsItsWindowBack) {
  using kx::engine::SW_HOUTEI, kx::engine::SW_QUEST;
  const WindowCase& c = GetParam();
  Snapshot();
  auto& snap = *k->SwkGameOver;
  snap.Gwk.Rno_0 = c.rno0;
  // The restore takes one level off: for level 2 the snapshot says stack 3, and Rtn[2] is the top
  // window afterwards.
  snap.SwWk.stack = static_cast<std::uint8_t>(c.level + 1);  // the snapshot holds one level more
  auto& was = snap.SwWk.Rtn[c.level];
  was.Rno_0 = c.top, was.Rno_1 = 2, was.Rno_2 = 0, was.Rno_3 = 0;
  // This is the slot the new window will take, so its old count shows whether the level is cleared
  // before use. At the last level there is no such slot, hence the bound.
  if (c.level + 1 < kx::engine::SUB_WINDOW_WK::STACK_NUM) snap.SwWk.Rtn[c.level + 1].tp_cnt = 5;  // stale
  k->CourtWindow().QuestAgain = kx::subwindow::QuestAgain;  // the sub-window library's
  kxtest::ErrorLogCapture log;
  gameOver->Retry();
  const auto& sw = k->SwWk;
  auto rno = [](const kx::engine::ROUTINE& r) { return R{r.Rno_0, r.Rno_1, r.Rno_2, r.Rno_3}; };
  // A refusal leaves the restored top window exactly as it was. Only a full stack is reported as
  // an error; the other two refusals are ordinary and stay quiet.
  if (!c.opened) {
    EXPECT_EQ(sw.stack, c.level);
    EXPECT_EQ(rno(sw.Top()), (R{c.top, 2, 0, 0}));
    EXPECT_EQ(Logged(log, "stack is full"), c.level == kx::engine::SUB_WINDOW_WK::STACK_NUM - 1);
    return;
  }
  ASSERT_EQ(sw.stack, c.level + 1);
  EXPECT_EQ(rno(sw.Rtn[c.level]), (R{SW_HOUTEI, 4, 0, 0})) << "the court window resumes after it";
  EXPECT_EQ(rno(sw.Top()), (R{SW_QUEST, 2, 0, 0})) << "entered as for a statement after the first";
  EXPECT_EQ(sw.Top().tp_cnt, 0) << "a level of its own";
  EXPECT_EQ(sw.req, 0);
  EXPECT_TRUE(k->Sub_window_busy()) << "the statement waits for the window";
}

// Opening needs three things: the cross-examination part, the court window on top and a free
// level. The first two cases have them all at different depths, and each of the last three lacks
// exactly one.
INSTANTIATE_TEST_SUITE_P(
    Windows, RetryWindows,
    testing::Values(
        WindowCase{"court_window_in_a_cross_examination", Korvex::RNO0_QUESTIONING, kx::engine::SW_HOUTEI, 0, true},
        WindowCase{"court_window_above_another", Korvex::RNO0_QUESTIONING, kx::engine::SW_HOUTEI, 2, true},
        WindowCase{"window_already_there", Korvex::RNO0_QUESTIONING, kx::engine::SW_QUEST, 1, false},
        WindowCase{"court_window_outside_a_cross_examination", Korvex::RNO0_SAIBAN, kx::engine::SW_HOUTEI, 0,
                   false},
        WindowCase{"no_level_left", Korvex::RNO0_QUESTIONING, kx::engine::SW_HOUTEI,
                   kx::engine::SUB_WINDOW_WK::STACK_NUM - 1, false}),
    [](const auto& i) { return std::string(i.param.name); });

// The navigator may answer long after the switch was asked for. The callback is therefore called
// once both the game over and the engine have been released, and passes by not touching either.
TEST_F(GameOverTest, AnAnswerAfterTheEngineIsGoneDoesNothing) {
  std::function<void()> late;
  k->titleLinks.GoToSceneSaiban = [&](std::function<void()> done) { late = std::move(done); };
  Snapshot();
  k->SwkGameOver->Gwk.Rno_0 = Korvex::RNO0_SAIBAN;
  gameOver->Retry();
  ASSERT_TRUE(late);
  gameOver.reset();
  k.reset();
  late();
}

// A script of opcodes, each with its argument words (all 0); the byte where each opcode starts.
struct Script {
  // Words are stored low byte first. The starts are byte offsets, the same unit as index.num.
  std::vector<std::uint8_t> bytes;
  std::vector<std::int32_t> starts;
};
// For {0x52, GLYPH} the starts are 0 and 2 * (opt of 0x52 + 1). A code at or past kOpcodeCount has
// no table entry, so it is written without arguments.
Script MakeScript(const std::vector<std::uint16_t>& codes) {
  Script t;
  auto word = [&t](std::uint16_t w) {
    t.bytes.push_back(static_cast<std::uint8_t>(w));
    t.bytes.push_back(static_cast<std::uint8_t>(w >> 8));
  };
  for (std::uint16_t code : codes) {
    t.starts.push_back(static_cast<std::int32_t>(t.bytes.size()));
    word(code);
    if (code < kx::script::kOpcodeCount)
      for (int i = 0; i < kx::script::kOpcodeInfo[code].opt; ++i) word(0);
  }
  return t;
}

// A word past the opcodes, put at the end of each script so that a script can resume after its
// last opcode and a pattern cannot run on past it.
constexpr std::uint16_t GLYPH = 200;

struct PatternCase {
  const char* name;
  std::vector<std::uint16_t> after;  // what follows the snapshot's opcode
  std::vector<std::uint16_t> run;              // opcodes run at once during the restore
  // Counts opcodes, not bytes, and may equal the size of `after`, which means the closing GLYPH.
  int resumeAt;                                // index in `after` where the script resumes
  bool black;
};

class Patterns : public GameOverTest, public testing::WithParamInterface<PatternCase> {
 protected:
  // The real handlers are replaced, so `ran` shows exactly what Reposition executed, in order. A
  // music opcode run by mistake would appear there too.
  void SetUp() override {
    // Every opcode's handler records itself and moves on; the music ones are recorded too.
    for (std::uint16_t c = 0; c < kx::script::kOpcodeCount; ++c)
      k->moji_code_proc_tbl[c] = [this, c](kx::script::MESSAGE_WK& m) -> std::uint32_t {
        ran.push_back(c);
        // Adding to the index counts words, the opcode and its arguments. A handler that did not
        // move would be called again.
        m.index += kx::script::kOpcodeInfo[c].opt + 1;
        return 0;
      };
  }
  std::vector<std::uint16_t> ran;
};

TEST_P(Patterns, PutTheScriptBackOnItsFeet) {
  const PatternCase& c = GetParam();
  std::vector<std::uint16_t> codes{0x52};
  codes.insert(codes.end(), c.after.begin(), c.after.end());
  codes.push_back(GLYPH);
  const Script full = MakeScript(codes);
  k->Mess.mes_buf = full.bytes;
  k->Mess.index = 0;
  // Cleared so that a 16 found afterwards was set by Reposition.
  k->Reg.BLDY = 0;
  gameOver->Reposition(k->Mess);
  EXPECT_EQ(ran, c.run);
  // The 1 steps over 0x52, which stands before the codes of the case.
  EXPECT_EQ(k->Mess.index.num, full.starts[static_cast<std::size_t>(1 + c.resumeAt)]);
  EXPECT_EQ(k->Reg.BLDY == 16 && k->Reg.BLDY2 == 16, c.black);
}

// In p3 all three opcodes run, then the script goes back to 0x1e, so the last two run again on
// resuming. In p7 the index returns to 0x23: the music opcodes are passed over during the restore
// and left for the script itself. The last case is p3 without its 0x0e, and a partial match runs
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Patterns,
    testing::Values(PatternCase{"p0_fade_wait", {0x12, 0x0c}, {}, 2, false},
                    PatternCase{"p1_speaker", {0x0e}, {}, 0, false},
                    PatternCase{"p2_wait_window", {0x0c, 0x1c}, {}, 0, false},
                    PatternCase{"p3_bg_char_speaker", {0x1b, 0x1e, 0x0e}, {0x1b, 0x1e, 0x0e}, 1, true},
                    PatternCase{"p4_bg_char_obj_speaker", {0x1b, 0x1e, 0x2f, 0x0e}, {0x1b, 0x1e, 0x2f, 0x0e}, 1, true},
                    PatternCase{"p5_gauge_first", {0x6d, 0x0c, 0x1b, 0x1e, 0x2f, 0x0e},
                                {0x6d, 0x0c, 0x1b, 0x1e, 0x2f, 0x0e}, 3, true},
                    PatternCase{"p6_bg_speaker_char", {0x1b, 0x0e, 0x1e}, {0x1b, 0x0e, 0x1e}, 1, true},
                    PatternCase{"p7_pause_music", {0x23, 0x05, 0x1b, 0x0e, 0x1e}, {0x1b, 0x0e, 0x1e}, 0, true},
                    PatternCase{"p8_fade_music", {0x22, 0x05, 0x1b, 0x0e, 0x1e, 0x2f}, {0x1b, 0x0e, 0x1e, 0x2f}, 0, true},
                    PatternCase{"p9_pause_char_first", {0x23, 0x05, 0x1b, 0x1e, 0x0e}, {0x1b, 0x1e, 0x0e}, 0, true},
                    PatternCase{"p10_pause_gauge", {0x23, 0x05, 0x6d, 0x1b, 0x0e, 0x1e}, {0x6d, 0x1b, 0x0e, 0x1e}, 0,
                                true},
                    PatternCase{"none", {0x1e, 0x0e}, {}, 0, false},
                    PatternCase{"cut_short_at_the_end", {0x1b, 0x1e}, {}, 0, false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(GameOverTest, ExecCodeCallsAWaitUntilItMovesAndCapsAHandlerThatNeverDoes) {
  int calls = 0;
  k->moji_code_proc_tbl[0x0c] = [&calls](kx::script::MESSAGE_WK& m) -> std::uint32_t {
    // Four calls leave the index where it is, as a wait does, and the fifth moves it on. The loop
    // must go by the index, since the handler returns 1 every time.
    if (++calls == 5) m.index += kx::script::kOpcodeInfo[0x0c].opt + 1;
    return 1;
  };
  std::vector<std::uint8_t> buf(16, 0);
  buf[0] = 0x0c;
  k->Mess.mes_buf = buf;
  k->Mess.index = 0;
  kx::scenario::Retry_ExecCode(*k, k->Mess);
  EXPECT_EQ(calls, 5);
  // Never moves the index. The cap turns what would be an endless restore into an error line.
  k->moji_code_proc_tbl[0x0c] = [&calls](kx::script::MESSAGE_WK&) -> std::uint32_t { return ++calls, 1; };
  k->Mess.index = 0;
  calls = 0;
  kxtest::ErrorLogCapture log;
  kx::scenario::Retry_ExecCode(*k, k->Mess);
  EXPECT_EQ(calls, kx::scenario::RETRY_EXEC_CALL_MAX);
  EXPECT_TRUE(Logged(log, "did not move on"));
}

TEST_F(GameOverTest, NextCodeOnAWordPastTheOpcodesStepsOneWord) {
  // Two words, low byte first: 144, which is no opcode, then 0x0e. The first step moves 2 bytes
  // and logs, so an unknown word cannot hold the search in place; the second moves by the opcode's
  // full length.
  std::vector<std::uint8_t> buf = {144, 0, 0x0e, 0};
  k->Mess.mes_buf = buf;
  k->Mess.index = 0;
  kxtest::ErrorLogCapture log;
  kx::scenario::Retry_NextCode(k->Mess);
  EXPECT_EQ(k->Mess.index.num, 2);
  EXPECT_TRUE(Logged(log, "no opcode"));
  kx::scenario::Retry_NextCode(k->Mess);
  EXPECT_EQ(k->Mess.index.num, 2 + 2 * (kx::script::kOpcodeInfo[0x0e].opt + 1));
}

}  // namespace
