// Scenario 1's opening on the booted game from the pack's message file: the first opening demo
// played cut by cut from its first DEMO to the opcode after its last cut, and its short
// variant to the opcode after its last cut; golden pictures at fixed frames of the scrolling
// pictures, the film fading in, both zooms and the film out of white, whose frame codes are
// read back; taps on "next" during a cut leave its length as it is.
#include "assets/gen/clip_frame_code.h"
#include "tables/engine/cinema_tables.h"
#include "tables/engine/engine_state.h"
#include "tests/support/opening_demo_run.h"

namespace kxtest {
namespace {

class OpeningDemo1Run : public OpeningDemoRun {
 protected:
  OpeningDemo1Run() : OpeningDemoRun(1, "opening_1.mes", 1) {}
  void TearDown() override { kx::tables::ResetEngineTableState(); }

  // The layers as the trial part's start leaves them: objects and BG0, BG2, BG3 on.
  void PlayDemo(const std::string& name) {
    Play(name);
    engine().Reg.DISPCNT = 0x11D00;
  }
  std::string State() {
    Korvex& k = engine();
    return "cut " + std::to_string(k.Mess.op_rno_0) + " step " + std::to_string(k.Mess.op_rno_1) + " film " +
           std::to_string(k.Cinema.film_no) + " status " + std::to_string(k.Cinema.status) + " at " +
           std::to_string(k.Mess.index.num);
  }
  // As ShowsAt, with the film frame the picture's code must read.
  ::testing::AssertionResult FilmShowsAt(int f, int want, const std::string& golden) {
    if (f != want) return ::testing::AssertionSuccess();
    const plat::Image shot = StoryScreen();
    Korvex& k = engine();
    const int frame = static_cast<int>(k.Cinema.frame_now) + kx::tables::Cinema_GetFrameTop(k.Cinema_film_no_open);
    const auto code = static_cast<int>(kxgen::ReadFrameCode(shot.rgba.data(), shot.width, shot.height));
    if (code != frame)
      return ::testing::AssertionFailure() << golden << " shows film frame " << code << ", not " << frame;
    return MatchesGolden(golden, shot);
  }
};

TEST_F(OpeningDemo1Run, TheDemoPlaysEveryCutToTheOpcodeAfterItsLast) {
  PlayDemo("demo");
  Korvex& k = engine();
  // Taps on "next" all through the scroll: the cut keeps its 363 frames.
  EXPECT_EQ(RunCut(1, [&](int f) {
              TapAll(f);
              EXPECT_TRUE(ShowsAt(f, 100, "opening1_scroll"));
            }),
            1 + 360 + 1 + 1);
  EXPECT_GT(RunCut(2, [&](int f) { TapAll(f); }), 100) << State();
  EXPECT_GT(RunCut(3), 100) << State();
  EXPECT_EQ(k.Cinema.film_no, 0);
  EXPECT_GE(RunCut(4, [&](int f) {
              TapAll(f);
              EXPECT_TRUE(FilmShowsAt(f, 40, "opening1_film_fading_in"));
            }),
            75)
      << State();
  EXPECT_EQ(k.Reg.BLDALPHA, 15);
  EXPECT_EQ(RunCut(5, [&](int f) { TapAll(f); }), 69);
  ASSERT_TRUE(fh_.StepUntil([&] { return PageWaits(); }, 600)) << "the page after film 0 starts";
  TapNext();
  EXPECT_EQ(RunCut(6), 1) << "no handler: passed in the frame it is reached";
  EXPECT_GT(RunCut(11), 0) << State();
  EXPECT_EQ(RunCut(12), 1);
  EXPECT_EQ(RunCut(13), 1);
  ASSERT_TRUE(fh_.StepUntil([&] { return PageWaits(); }, 600)) << "the page before the zooms";
  TapNext();
  int zoom = 0;
  EXPECT_GT(RunCut(14, [&](int) {
              if (k.Mess.op_rno_1 == 3 && ++zoom == 80) {
                EXPECT_TRUE(MatchesGolden("opening1_first_zoom", StoryScreen()));
              }
            }),
            120 + 156)
      << State();
  EXPECT_EQ(zoom, 156);
  EXPECT_EQ(k.Gwk.Debug_flag & 4u, 4u);
  EXPECT_EQ(RunCut(16, [&](int f) {
              TapAll(f);
              EXPECT_TRUE(ShowsAt(f, 70, "opening1_second_zoom"));
            }),
            1 + 1 + 134 + 1 + 1);
  EXPECT_EQ(RunCut(18, [&](int f) { TapAll(f); }), 1 + 14 + 38) << State();
  EXPECT_GT(RunCut(23, [&](int f) { EXPECT_TRUE(FilmShowsAt(f, 60, "opening1_film_out_of_white")); }), 60)
      << State();
  EXPECT_EQ(k.Cinema.film_no, 8);
  // Its first step ran in the frame the script ended the film, before its opcode was seen.
  EXPECT_EQ(RunCut(25), 1);
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Flag_check(0u, 116u); }, 60)) << "the opcode after the last cut";
  EXPECT_EQ(k.Mess.pOpDemoWk, nullptr);
  EXPECT_EQ(k.Cinema.status, 0) << "the held film was ended by the script";
}

TEST_F(OpeningDemo1Run, TheShortVariantPlaysItsFilmCutsToTheOpcodeAfterTheLast) {
  PlayDemo("short");
  Korvex& k = engine();
  EXPECT_GE(RunCut(26, [&](int f) { TapAll(f); }), 75) << State();
  EXPECT_EQ(k.Cinema.film_no, 13);
  EXPECT_EQ(RunCut(5), 69);
  EXPECT_GT(RunCut(11), 0) << State();
  EXPECT_EQ(RunCut(28), 1);
  EXPECT_GT(RunCut(27), 1) << State();
  EXPECT_EQ(RunCut(31), 4) << State();
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Flag_check(0u, 117u); }, 60)) << "the opcode after the last cut";
  EXPECT_EQ(k.Mess.pOpDemoWk, nullptr);
}

}  // namespace
}  // namespace kxtest
