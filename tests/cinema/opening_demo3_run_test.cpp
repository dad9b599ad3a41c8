// Scenario 7's opening on the booted game from the pack's message file: the third opening demo
// played cut by cut from its first DEMO to the opcode after its last cut, and its short
// variant; golden pictures at fixed frames of the strips, both figure lists, the shrinking
// background and the stage; taps on "next" during a cut leave its length as it is.
#include "tests/support/opening_demo_run.h"

namespace kxtest {
namespace {

class OpeningDemo3Run : public OpeningDemoRun {
 protected:
  OpeningDemo3Run() : OpeningDemoRun(7, "opening_7.mes", 3) {}
};

TEST_F(OpeningDemo3Run, TheDemoPlaysEveryCutToTheOpcodeAfterItsLast) {
  Play("demo");
  Korvex& k = engine();
  EXPECT_EQ(RunCut(0), 1);
  // Taps on "next" all through the strips and the stage: the cut keeps its 309 frames.
  EXPECT_EQ(RunCut(1, [&](int f) {
              TapAll(f);
              EXPECT_TRUE(ShowsAt(f, 100, "opening3_strips_arrived"));
            }),
            1 + 86 + 221 + 1);
  int secondList = 0;
  EXPECT_GT(RunCut(2, [&](int f) {
              EXPECT_TRUE(ShowsAt(f, 60, "opening3_first_figures"));
              if (k.Mess.op_rno_1 == 9 && ++secondList == 60) {
                EXPECT_TRUE(MatchesGolden("opening3_second_figures", StoryScreen()));
              }
            }),
            250);
  ASSERT_TRUE(fh_.StepUntil([&] { return PageWaits(); }, 600)) << "the page after the scene";
  TapNext();
  EXPECT_GT(RunCut(3, [&](int f) { EXPECT_TRUE(ShowsAt(f, 40, "opening3_shrinking")); }), 60);
  EXPECT_EQ(RunCut(4), 1);
  EXPECT_GT(RunCut(5, [&](int f) { EXPECT_TRUE(ShowsAt(f, 80, "opening3_stage")); }), 200);
  EXPECT_EQ(k.Reg.BRIGHT, -1);
  EXPECT_EQ(RunCut(6), 1);
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Flag_check(0u, 112u); }, 30)) << "the opcode after the last cut";
  EXPECT_EQ(k.Mess.pOpDemoWk, nullptr);
  EXPECT_EQ(k.Reg.BRIGHT, -1);
}

TEST_F(OpeningDemo3Run, TheShortVariantEndsOnTheStillPicture) {
  Play("short");
  Korvex& k = engine();
  EXPECT_EQ(RunCut(0), 1);
  // It waits for the game's own fade first; the strips then take their 86 frames.
  EXPECT_GE(RunCut(7, [&](int f) { TapAll(f); }), 1 + 86 + 1);
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Flag_check(0u, 113u); }, 30)) << "the opcode after the last cut";
  EXPECT_EQ(k.Bgwk[0].Bg256_no, 83);
  EXPECT_EQ(k.KX_FindObjWork(208), nullptr);
}

}  // namespace
}  // namespace kxtest
