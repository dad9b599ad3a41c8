// Scenario 2's opening on the booted game from the pack's message file: the second opening
// demo played cut by cut from its first DEMO to the opcode after its last cut, on the event
// window and back on the main one; golden pictures at fixed frames of the title card, the
// wheel over the zoom, a movie cut whose frame code is read back, the scrolling picture, the
// rain scene and the closing movie; taps on "next" during a cut leave its length as it is.
#include "assets/gen/clip_frame_code.h"
#include "tests/support/opening_demo_run.h"

namespace kxtest {
namespace {

class OpeningDemo2Run : public OpeningDemoRun {
 protected:
  OpeningDemo2Run() : OpeningDemoRun(2, "opening_2.mes", 2) {}
  Korvex::MESSAGE_WK& Active() { return engine().Get_Active_Mess(); }
  bool ActivePageWaits() { return (Active().status & Korvex::MES_ST_RT_WAIT) != 0; }
  // The demo moves the script to the event window and back.
  int RunActiveCut(std::uint16_t cut, const std::function<void(int)>& each = {}) { return RunCut(cut, each, true); }
  ::testing::AssertionResult TouchShowsAt(int f, int want, const std::string& golden) {
    if (f != want) return ::testing::AssertionSuccess();
    return MatchesGolden(golden, TouchScreen());
  }
  // The movie's picture on the touch screen is the frame counted or the one before.
  void ExpectMovieFrameShown() {
    const plat::Image shot = TouchScreen();
    const auto code = kxgen::ReadFrameCode(shot.rgba.data(), shot.width, shot.height);
    const auto counted = engine().Films().VXM_GetVideoFrame();
    EXPECT_LE(code, counted);
    EXPECT_GE(code + 1, counted);
  }
};

TEST_F(OpeningDemo2Run, TheDemoPlaysEveryCutToTheOpcodeAfterItsLast) {
  Play("demo");
  // The story screen as the trial part's start leaves it: objects, BG0, BG2 and BG3 on, faded in.
  engine().Reg.DISPCNT = 0x11D00;
  engine().Reg.BLDY = 0;
  Korvex& k = engine();
  EXPECT_EQ(RunActiveCut(0), 1);
  EXPECT_EQ(k.Gwk.Mess_active_win, 1) << "the event window holds the script";
  int titleFrames = 0;
  const int cut1 = RunActiveCut(1, [&](int f) {
    TapAll(f);
    if (Active().op_rno_1 == 0 && ++titleFrames == 110) {
      EXPECT_TRUE(MatchesGolden("opening2_title", StoryScreen()));
    }
  });
  // After the title: the wheel set, 61 frames of waiting, the fade in on every fourth frame
  // and 101 frames of approach.
  EXPECT_GE(cut1 - titleFrames, 1 + 61 + 65 + 101);
  EXPECT_LE(cut1 - titleFrames, 1 + 61 + 68 + 101);
  ASSERT_TRUE(fh_.StepUntil([&] { return ActivePageWaits(); }, 600)) << "the page after the wheel";
  TapNext();
  int shown = 0;
  const int cut2 = RunActiveCut(2, [&](int) {
    if (k.Films().VXM_GetVideoFrame() >= 15 && ++shown == 1) {
      ExpectMovieFrameShown();
      EXPECT_TRUE(MatchesGolden("opening2_movie", TouchScreen()));
    }
  });
  EXPECT_GT(cut2, 120) << "the two seconds of movie 2 and the wait after it";
  // Taps all through the zoom: the cut keeps its length.
  const int cut3 = RunActiveCut(3, [&](int f) {
    TapAll(f);
    EXPECT_TRUE(TouchShowsAt(f, 60, "opening2_wheel_zoom_touch"));
  });
  EXPECT_GE(cut3, 1 + 1 + 127 + 1) << "64 zoom steps on even frames";
  EXPECT_LE(cut3, 1 + 1 + 128 + 1);
  EXPECT_GT(RunActiveCut(4), 7);
  const int cut5 = RunActiveCut(5, [&](int f) { EXPECT_TRUE(TouchShowsAt(f, 40, "opening2_scroll")); });
  EXPECT_EQ(cut5, 84);
  EXPECT_GT(RunActiveCut(6), 22);
  const int cut7 = RunActiveCut(7);
  EXPECT_GT(cut7, 90) << "the rain fades in";
  EXPECT_EQ(k.Gwk.Mess_active_win, 0) << "the main window took the script back";
  const int cut8 = RunActiveCut(8, [&](int f) {
    EXPECT_TRUE(ShowsAt(f, 30, "opening2_rain"));
  });
  EXPECT_GT(cut8, 30);
  ASSERT_TRUE(fh_.StepUntil([&] { return ActivePageWaits(); }, 600)) << "the page in the rain";
  TapNext();
  const int cut8b = RunActiveCut(8);
  EXPECT_GT(cut8b, 1);
  EXPECT_EQ(k.KX_FindObjWork(162), nullptr) << "the rain scene is gone";
  const int cut9 = RunActiveCut(9, [&](int f) { EXPECT_TRUE(TouchShowsAt(f, 80, "opening2_closing_movie")); });
  EXPECT_GT(cut9, 150) << "the 40 frames of movie 7";
  EXPECT_EQ(RunActiveCut(10), 1);
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Flag_check(0u, 120u); }, 30)) << "the opcode after the last cut";
  EXPECT_EQ(k.Mess.pOpDemoWk, nullptr);
  EXPECT_EQ(k.Mess2.pOpDemoWk, nullptr);
  EXPECT_EQ(k.KX_FindObjWork(208), nullptr);
}

}  // namespace
}  // namespace kxtest
