// Scenario 12's opening on the booted game from the pack's message file: the fourth opening
// demo played cut by cut from its first DEMO to the opcode after its last cut, the chronicle
// openings its cuts leave behind carrying the story on, and its short form; golden pictures of
// the turned chronicle panel, the trace, the turning background, the wipe and the cross-fade;
// taps on "next" during a cut leave its length as it is.
#include "engine/mop_work.h"
#include "tests/support/opening_demo_run.h"

namespace kxtest {
namespace {

class OpeningDemo4Run : public OpeningDemoRun {
 protected:
  OpeningDemo4Run() : OpeningDemoRun(12, "opening_4.mes", 4) {}
  void NextPage() {
    ASSERT_TRUE(fh_.StepUntil([&] { return PageWaits(); }, 900)) << "the page between the cuts";
    TapNext();
  }
};

TEST_F(OpeningDemo4Run, TheDemoPlaysEveryCutToTheOpcodeAfterItsLast) {
  Play("demo");
  Korvex& k = engine();
  // The story screen's picture, its objects and the message layer on, as the title leaves them.
  k.Reg.DISPCNT = 0x11900;
  EXPECT_EQ(RunCut(0), 1);
  ASSERT_NE(k.Mess.pOpDemoWk, nullptr);
  bool turned = false;
  const int cut1 = RunCut(1, [&](int f) {
    TapAll(f);
    const auto* m = kx::engine::pMop(k.SubwAlloc);
    if (!turned && m && m->rtn.Rno_0 == 4) {
      turned = true;
      EXPECT_TRUE(MatchesGolden("opening4_chronicle_turned", TouchScreen()));
    }
  });
  EXPECT_TRUE(turned);
  // The lengths are those of a run without taps: "next" shortens no cut.
  EXPECT_EQ(cut1, 362);
  NextPage();
  const int cut3 = RunCut(3, [&](int f) {
    TapAll(f);
    EXPECT_TRUE(ShowsAt(f, 150, "opening4_trace"));
  });
  EXPECT_EQ(cut3, 632);
  const int cut5 = RunCut(5, [&](int f) { TapAll(f); });
  EXPECT_EQ(cut5, 151);  // its clips hold their call-backs' pictures past the end's margin
  NextPage();
  const int cut14 = RunCut(14, [&](int f) { TapAll(f); });
  EXPECT_EQ(cut14, 151);
  const int cut6 = RunCut(6, [&](int f) {
    TapAll(f);
    EXPECT_TRUE(ShowsAt(f, 30, "opening4_turning"));
  });
  EXPECT_EQ(cut6, 281);
  NextPage();
  const int cut7 = RunCut(7, [&](int f) {
    TapAll(f);
    EXPECT_TRUE(ShowsAt(f, 20, "opening4_wipe"));
  });
  EXPECT_EQ(cut7, 235);
  const int cut9 = RunCut(9, [&](int f) {
    TapAll(f);
    EXPECT_TRUE(ShowsAt(f, 200, "opening4_cross_fade"));
  });
  EXPECT_EQ(cut9, 363);  // the noise cut before it leaves its counter past the first wait
  EXPECT_EQ(RunCut(10), 1);
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Flag_check(0u, 112u); }, 30)) << "the opcode after the last cut";
  EXPECT_EQ(k.Mess.pOpDemoWk, nullptr);
}

TEST_F(OpeningDemo4Run, TheShortFormReplaysTheSpritesAndEnds) {
  Play("short");
  Korvex& k = engine();
  EXPECT_EQ(RunCut(12, [&](int f) { TapAll(f); }), 2);
  EXPECT_EQ(RunCut(13, [&](int f) { TapAll(f); }), 101);
  EXPECT_EQ(RunCut(15), 1);
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Flag_check(0u, 113u); }, 30)) << "the opcode after the last cut";
  EXPECT_EQ(k.Mess.pOpDemoWk, nullptr);
  EXPECT_EQ(k.KX_FindObjWork(200), nullptr);
}

}  // namespace
}  // namespace kxtest
