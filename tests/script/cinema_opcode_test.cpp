// The cinema film and frame-timed movie opcodes on small scripts: what each sub-operation hands
// to the film or the movie, the frame clamp, and the waits that keep the cursor on the opcode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/script/room_ops_fixture.h"

namespace kxtest {
namespace {

using Calls = std::vector<std::string>;

// Step's result of 0 means the script goes on in the same frame. Stepped is 5 for each row: the
// opcode, the sub-operation and three parameter words, consumed even when the sub-operation uses
// fewer or is unknown.
TEST_F(RoomOpsTest, FilmSubOperationsHandTheirParametersToTheFilm) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;
    Calls calls;
  };
  // In the Start row 0x8001 must reach the film as 32769; read as a signed 16-bit word it would be
  // recorded as -32767.
  const std::vector<Case> cases{
      {"Start", {0x75, 0, 1, 12, 0x8001}, {"cinema init 1 12 32769"}},
      {"Status", {0x75, 1, 3, 0, 0}, {"cinema status 3"}},
      {"FirstFrame", {0x75, 4, 30, 0, 0}, {"cinema top 30"}},
      {"LastFrame", {0x75, 5, 90, 0, 0}, {"cinema end 90"}},
      {"SubOperation3DoesNothing", {0x75, 3, 1, 2, 3}, {}},
      {"SubOperation99DoesNothing", {0x75, 99, 1, 2, 3}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->calls.clear();
    // The cases share one engine, so the recorded calls and the film state are reset; otherwise
    // the zero checks below could see an earlier case.
    e->Cinema.Clear();
    EXPECT_EQ(Run(c.words), 0u);
    EXPECT_EQ(e->calls, c.calls);
    EXPECT_EQ(e->Cinema.frame_set, 0);
    EXPECT_EQ(e->Cinema.status, 0);
    EXPECT_EQ(Stepped(), 5);
  }
}

// Sub-operation 2 stores the smaller of the named frame and frame_end. The comparison has to be
// unsigned: 0xffff taken as a signed word is -1, which is below 100 and would be stored unclamped.
TEST_F(RoomOpsTest, NamedFrameIsHeldToTheFilmsLastFrame) {
  struct Case {
    const char* name;
    std::uint16_t frame;
    std::int16_t stored;
  };
  const std::vector<Case> cases{{"Inside", 40, 40}, {"AtTheEnd", 100, 100}, {"PastTheEnd", 101, 100},
                                {"LargestWord", 0xffff, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->Cinema.frame_end = 100;
    EXPECT_EQ(Run({0x75, 2, c.frame, 0, 0}), 0u);
    EXPECT_EQ(e->Cinema.frame_set, c.stored);
    EXPECT_EQ(Stepped(), 5);
  }
}

// Parameter 0x11 leaves the status alone, while 0x10 turns 0x8003 into 0x8000: the low bits go and
// bit 15 survives.
TEST_F(RoomOpsTest, FilmStateIsClearedOnlyForAParameterWithoutLowBits) {
  e->Cinema.status = 0x8003;
  EXPECT_EQ(Run({0x75, 7, 0x11, 0, 0}), 0u);
  EXPECT_EQ(e->Cinema.status, 0x8003);
  EXPECT_EQ(Run({0x75, 7, 0x10, 0, 0}), 0u);
  EXPECT_EQ(e->Cinema.status, 0x8000);
  EXPECT_EQ(Stepped(), 5);
}

TEST_F(RoomOpsTest, FilmWaitsKeepTheCursorOnTheOpcodeUntilTheirAnswerComes) {
  struct Case {
    const char* name;
    std::uint16_t op;
    bool RoomOpsEngine::*answer;
    // The value of the answer that keeps the script waiting. The two waits have opposite senses:
    // one holds while filmRunning is true, the other while filmTransferred is false.
    bool waitWhile;
  };
  const std::vector<Case> cases{{"End", 6, &RoomOpsEngine::filmRunning, true},
                                {"FirstPicture", 100, &RoomOpsEngine::filmTransferred, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    r->*c.answer = c.waitWhile;
    Start({0x75, c.op, 0, 0, 0});
    EXPECT_EQ(Step(), 1u);
    // The script is loaded once and stepped by hand, so a second held step shows that the opcode
    // is evaluated again without the cursor creeping forward.
    EXPECT_EQ(Step(), 1u);
    EXPECT_EQ(Stepped(), 0);
    r->*c.answer = !c.waitWhile;
    EXPECT_EQ(Step(), 0u);
    EXPECT_EQ(Stepped(), 5);
  }
}

// Word() reads one more than the cursor's index in the list. The five opcodes start at indexes 0,
// 5, 10, 15 and 20, so 11 means held on the end wait, 21 held on the first-picture wait and 26 at
// the closing 0x34.
TEST_F(RoomOpsTest, FilmScriptStartsAFilmWaitsForItsEndAndNamesAFrame) {
  LoadScenario({{0x75, 0, 0, 4, 1, 0x75, 5, 60, 0, 0, 0x75, 6, 0, 0, 0, 0x75, 2, 80, 0, 0, 0x75, 100, 0, 0, 0, 0x34}});
  k->Message_set(128);
  e->Cinema.frame_end = 60;
  r->filmRunning = true;
  Frames(2);
  EXPECT_EQ(e->calls, (Calls{"cinema init 0 4 1", "cinema end 60"}));
  EXPECT_EQ(Word(), 11);
  r->filmRunning = false;
  // With the film over but no picture transferred, one frame passes the end wait, names the frame
  // and stops at the next wait.
  r->filmTransferred = false;
  Frame();
  // The script names frame 80, which is held to the frame_end of 60.
  EXPECT_EQ(e->Cinema.frame_set, 60);
  EXPECT_EQ(Word(), 21);
  r->filmTransferred = true;
  Frame();
  EXPECT_EQ(Word(), 26);
}

// These commands take two words and return 1, so the frame ends although the cursor has moved on.
// The preset returns 0 and lets the next opcode run in the same frame.
TEST_F(RoomOpsTest, MovieCommandsStepPastAndEndTheFrame) {
  struct Case {
    const char* name;
    std::uint16_t op;
    Calls calls;
    std::uint32_t result;
  };
  const std::vector<Case> cases{
      {"Terminate", 9, {"vx terminate"}, 1},
      {"Pause", 10, {"vx pause"}, 1},
      {"Continue", 11, {"vx continue"}, 1},
      {"PresetGoesOn", 13, {"vx preset 7 177 40"}, 0},
      {"SubOperation0DoesNothing", 0, {}, 1},
      {"SubOperation16DoesNothing", 16, {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->calls.clear();
    Start({0x7f, c.op});
    // The script holds no parameters for the movie; the preset reads its three values from the
    // window's all_work.
    W().all_work = {7, 177, 40};
    EXPECT_EQ(Step(), c.result);
    EXPECT_EQ(e->calls, c.calls);
    EXPECT_EQ(Stepped(), 2);
  }
}

TEST_F(RoomOpsTest, MovieBackgroundOffClearsOnlyBackground1OfTheStoryScreen) {
  Start({0x7f, 7});
  e->Reg.DISPCNT = 0x1f13;
  e->Reg.DISPCNT2 = 0x1f13;
  EXPECT_EQ(Step(), 1u);
  // 0x1f13 becomes 0x1d13: only bit 9, the display bit of background 1, is cleared.
  EXPECT_EQ(e->Reg.DISPCNT, 0x1d13u);
  EXPECT_EQ(e->Reg.DISPCNT2, 0x1f13u);
  EXPECT_EQ(Stepped(), 2);
}

// Both steps return 1, so the result can't tell waiting from starting. Only the recorded call and
// the cursor can: nothing and 0 while IsMovieClose is set, then the start and 2.
TEST_F(RoomOpsTest, MovieStartWaitsWhileAFilmTextureHasJustClosed) {
  e->IsMovieClose = true;
  Start({0x7f, 8});
  W().all_work[0] = 3;
  EXPECT_EQ(Step(), 1u);
  EXPECT_TRUE(e->calls.empty());
  EXPECT_EQ(Stepped(), 0);
  e->IsMovieClose = false;
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(e->calls, Calls{"vx start 3"});
  EXPECT_EQ(Stepped(), 2);
}

// bWaitVxMovie remembers that the jump was already asked. The second step finds it set and only
// polls, and the step that sees the seek finished clears it and moves on.
TEST_F(RoomOpsTest, KeyFrameJumpIsAskedOnceAndWaitedOn) {
  Start({0x7f, 12});
  W().all_work[0] = 3;
  r->seeking = true;
  EXPECT_EQ(Step(), 1u);
  EXPECT_TRUE(e->bWaitVxMovie);
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(e->calls, Calls{"vx jump 3"});
  EXPECT_EQ(Stepped(), 0);
  r->seeking = false;
  EXPECT_EQ(Step(), 1u);
  EXPECT_FALSE(e->bWaitVxMovie);
  EXPECT_EQ(Stepped(), 2);
}

// If the first jump left bWaitVxMovie set, the second would take itself as already asked and only
// one call would be recorded. A finished jump still ends the frame, so the two need several
// frames.
TEST_F(RoomOpsTest, TwoKeyFrameJumpsInARowAreBothAsked) {
  LoadScenario({{0x7f, 12, 0x7f, 12}});
  k->Message_set(128);
  W().all_work[0] = 2;
  Frames(4);
  EXPECT_EQ(e->calls, (Calls{"vx jump 2", "vx jump 2"}));
  EXPECT_EQ(Word(), 5);
}

// The wait ends at or past the frame in all_work[0], here 20, or on VXSTAT_WAIT at whatever frame.
// Status 0 at frame 0 doesn't count as finished.
TEST_F(RoomOpsTest, FrameWaitEndsAtTheFrameOrWhenTheMovieHasFinished) {
  struct Case {
    const char* name;
    std::uint8_t stat;
    std::uint32_t frame;
    bool waits;
  };
  const std::vector<Case> cases{{"BeforeTheFrame", 3, 19, true},
                                {"AtTheFrame", 3, 20, false},
                                {"PastTheFrame", 3, 25, false},
                                {"FinishedWhateverTheFrame", Korvex::VXSTAT_WAIT, 0, false},
                                {"NotStartedBeforeTheFrame", 0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    r->vxStat = c.stat;
    r->videoFrame = c.frame;
    Start({0x7f, 14});
    W().all_work[0] = 20;
    EXPECT_EQ(Step(), c.waits ? 1u : 0u);
    EXPECT_EQ(Stepped(), c.waits ? 0 : 2);
  }
}

TEST_F(RoomOpsTest, EndWaitTerminatesOnceTheMovieHasFinished) {
  r->vxStat = 3;
  // A high frame number must not end this wait; it looks at the status alone.
  r->videoFrame = 9999;
  Start({0x7f, 15});
  EXPECT_EQ(Step(), 1u);
  EXPECT_TRUE(e->calls.empty());
  EXPECT_EQ(Stepped(), 0);
  r->vxStat = Korvex::VXSTAT_WAIT;
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(e->calls, Calls{"vx terminate"});
  EXPECT_EQ(Stepped(), 2);
}

TEST_F(RoomOpsTest, MovieScriptPresetsStartsWaitsForItsEndAndGoesOn) {
  LoadScenario({{0x7f, 13, 0x7f, 8, 0x7f, 15, 0x7f, 11}});
  k->Message_set(128);
  W().all_work = {5, 12, 30};
  r->vxStat = 3;
  // The preset and the start run in the first frame, which the start ends. The remaining frames
  // hold on the end wait at index 4 and add no calls.
  Frames(3);
  EXPECT_EQ(e->calls, (Calls{"vx preset 5 12 30", "vx start 5"}));
  EXPECT_EQ(Word(), 5);
  r->vxStat = Korvex::VXSTAT_WAIT;
  Frame();
  // The end wait returns 0 when it finishes, so the continue command after it runs in the same
  // frame.
  EXPECT_EQ(e->calls, (Calls{"vx preset 5 12 30", "vx start 5", "vx terminate", "vx continue"}));
  EXPECT_EQ(Word(), 9);
}

}  // namespace
}  // namespace kxtest
