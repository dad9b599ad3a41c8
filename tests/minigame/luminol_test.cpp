// The luminol game on an engine without screens, with the sub-window library's buttons and
// panel: sprays, stamps, the clouds, the discovery and the exits.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/sub_window_req.h"
#include "minigame/luminol.h"
#include "minigame/mg_frame.h"
#include "subwindow/sw_frame.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/touch_frames.h"

namespace kxtest {
namespace {

using namespace kx::minigame;
using kx::engine::TP_WK;
// A cloud runs 92 frames and there are two spray slots: taps this far apart always find one.
constexpr int kFreeSlot = 50;

class LuminolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::InstallLibraries(k());
  }
  Korvex& k() { return *engine_; }
  kx::engine::ROUTINE& top() { return k().SwWk.Top(); }
  SUBW_LUMINOL_WORK& work() { return *sw_lumi(k()); }
  // The game pushed over the investigation menu with game id `id`, as the menu pushes it.
  void Open(std::uint8_t id) {
    Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_TANTEI, 10, 0, 0);
    auto& sw = k().SwWk;
    sw.Rtn[0] = {};
    sw.Rtn[0].Rno_0 = kx::engine::SW_TANTEI;
    sw.stack = 1;
    sw.Rtn[1] = {};
    sw.Rtn[1].Rno_0 = kx::engine::SW_LUMINOL;
    k().SwFlag = id;
  }
  // One lower-screen frame; the fades end at once and the touch moves on as the panel's
  // step moves it.
  void Frame() {
    FrameSubWindowMain(k());
  }
  void Frames(int n) { RunFrames([&] { Frame(); }, n); }
  template <class P>
  bool Until(P done, int max = 600) {
    return RunUntil([&] { Frame(); }, done, max);
  }
  bool Playing() {
    return k().SwWk.stack == 1 && top().Rno_0 == kx::engine::SW_LUMINOL && top().Rno_1 == LUMI_MAIN && top().Rno_2 == 2;
  }
  void StartPlaying(std::uint8_t id) {
    Open(id);
    ASSERT_TRUE(Until([&] {
      if (top().Rno_1 == LUMI_TUTORIAL && top().Rno_2 == 1) k().SwWk.req = kx::engine::SW_REQ_MESS_EXIT;
      return Playing();
    })) << "step " << int(top().Rno_1) << "." << int(top().Rno_2);
  }
  // A touch that starts in this frame (held when hold), then a frame of play.
  void Tap(int x, int y, bool hold = false) {
    auto& t = k().TpWk;
    t.state = TP_WK::TP_TOUCH;
    t.x = t.click_x = static_cast<std::uint16_t>(x);
    t.y = t.click_y = static_cast<std::uint16_t>(y);
    Frame();
    if (!hold) t.state = TP_WK::TP_RELEASE;
  }
  int Sprays() { return (top().rtn3d[0].flag != 0) + (top().rtn3d[1].flag != 0); }
  // A fresh engine for the next case of a table.
  void Renew() {
    engine_ = MakeEngine();
    SetUp();
  }

 private:
  std::unique_ptr<Korvex> engine_ = MakeEngine();
};

TEST_F(LuminolTest, TheOverlayStartsSeeThroughBlackAndTheGameReadsItsIdFromTheFlag) {
  StartPlaying(1);
  EXPECT_EQ(work().game_id, 1);
  ASSERT_EQ(work().bgPixelsHD.size(), HD_PIXELS);
  EXPECT_TRUE(std::all_of(work().bgPixelsHD.begin(), work().bgPixelsHD.end(),
                          [](const Color32& c) { return c == Color32BlackClear; }));
  EXPECT_EQ(k().Reg.BG1CNT2 & 0x7f, 2) << "the luminol presets";
}

TEST_F(LuminolTest, ATapDuringTheCoolDownStampsNothingAndOneThirtyFramesLaterDoes) {
  StartPlaying(1);
  Tap(40, 70);
  EXPECT_EQ(work().bldcnt[0], 1);
  Frames(20);
  Tap(41, 71);
  EXPECT_EQ(work().bldcnt[0], 1) << "still cooling down";
  Frames(8);
  Tap(42, 72);
  EXPECT_EQ(work().bldcnt[0], 2);
}

TEST_F(LuminolTest, HoldingTheTouchSpraysOnce) {
  StartPlaying(1);
  Tap(40, 70, true);
  Frames(100);
  EXPECT_EQ(work().bldcnt[0], 1);
}

TEST_F(LuminolTest, ATapOnARectanglesBorderStampsNothing) {
  // Game 1's rectangle is (32, 64, 56, 56).
  struct Point {
    int x, y;
  };
  for (const Point p : {Point{32, 90}, Point{88, 90}, Point{60, 64}, Point{60, 120}}) {
    Renew();
    StartPlaying(1);
    Tap(p.x, p.y);
    EXPECT_EQ(Sprays(), 1) << p.x << "," << p.y;
    EXPECT_EQ(work().bldcnt[0], 0) << p.x << "," << p.y;
  }
}

TEST_F(LuminolTest, OneTapStampsEveryRectangleItLiesInAndOnlyTheFirstLeadsToTheDiscovery) {
  StartPlaying(4);
  // Inside rectangles 0, 2 and 3 (3 repeats 0), outside 1.
  Tap(80, 110);
  EXPECT_EQ(work().bldcnt, (std::array<std::uint8_t, 4>{1, 0, 1, 1}));
  // Rectangle 2 alone, three times: no discovery.
  for (int i = 0; i < 3; ++i) {
    Frames(kFreeSlot);
    Tap(50, 135);
  }
  EXPECT_EQ(work().bldcnt, (std::array<std::uint8_t, 4>{1, 0, 3, 1}));
  EXPECT_EQ(top().Rno_1, LUMI_MAIN);
}

TEST_F(LuminolTest, AFourthTapOnAThriceStampedRectangleSpraysButStampsNothing) {
  StartPlaying(4);
  for (int i = 0; i < 3; ++i) {
    Tap(50, 135);
    Frames(kFreeSlot);
  }
  ASSERT_EQ(work().bldcnt[2], 3);
  const auto overlay = work().bgPixelsHD;
  Tap(50, 135);
  EXPECT_EQ(work().bldcnt[2], 3);
  EXPECT_GE(Sprays(), 1);
  EXPECT_TRUE(work().bgPixelsHD == overlay);
}

TEST_F(LuminolTest, ThreeStampsOnTheFirstRectangleOpenTheDiscovery) {
  StartPlaying(1);
  for (int i = 0; i < 3; ++i) {
    Tap(60, 90);
    Frames(kFreeSlot);
  }
  EXPECT_EQ(top().Rno_1, LUMI_DISCOVERY);
  EXPECT_EQ(Sprays(), 0);
  // The frame closes on the rectangle grown by 8 on each side.
  ASSERT_TRUE(Until([&] { return top().Rno_2 == 3; }, 200));
  const auto& f = top().rtn3d[2];
  EXPECT_EQ((std::array<int, 4>{f.x, f.y, f.w, f.h}), (std::array<int, 4>{24, 56, 72, 72}));
}

TEST_F(LuminolTest, TheYoungerOfTwoCloudsIsTheOneDrawn) {
  StartPlaying(0);
  Tap(100, 100);
  Frames(30);
  Tap(150, 100);
  ASSERT_EQ(Sprays(), 2);
  Frames(3);
  EXPECT_LT(k().EfWk[1]->info[0].scale, k().EfWk[0]->info[0].scale);
  EXPECT_EQ(YoungestCloud(k(), top()), 1);
  k().EfWk[1]->info[0].scale = k().EfWk[0]->info[0].scale;
  EXPECT_EQ(YoungestCloud(k(), top()), 0) << "the first slot on a tie";
}

TEST_F(LuminolTest, BothSlotsInFlightLeaveATapWithoutASpray) {
  StartPlaying(0);
  Tap(100, 100);
  Frames(30);
  Tap(150, 100);
  Frames(30);
  const auto x0 = top().rtn3d[0].x, x1 = top().rtn3d[1].x;
  Tap(200, 120);
  EXPECT_EQ(top().rtn3d[0].x, x0);
  EXPECT_EQ(top().rtn3d[1].x, x1);
}

TEST_F(LuminolTest, TheLessonsEndAskedForDuringTheDemonstrationSprayEndsTheLessonAfterIt) {
  Open(4);
  ASSERT_TRUE(Until([&] { return top().Rno_1 == LUMI_TUTORIAL && top().Rno_2 == 1; }));
  k().SwWk.req = kx::engine::SW_REQ_LUMINOL_ANM;
  Frame();
  ASSERT_EQ(top().Rno_2, 2) << "the demonstration spray runs";
  Frames(10);
  k().SwWk.req = kx::engine::SW_REQ_MESS_EXIT;  // the player read on before the cloud ended
  ASSERT_TRUE(Until([&] { return top().Rno_2 != 2; }, 200));
  ASSERT_TRUE(Until([&] { return Playing(); }, 300)) << "step " << int(top().Rno_1) << "." << int(top().Rno_2);
}

TEST_F(LuminolTest, GameZeroNeverDiscoversAndBEndsIt) {
  StartPlaying(0);
  for (int i = 0; i < 5; ++i) {
    Tap(60, 90);
    Frames(30);
  }
  EXPECT_EQ(top().Rno_1, LUMI_MAIN);
  k().Joy.trg = Korvex::PAD_BUTTON_B;
  k().Gwk.Fade_status2 = 0;
  kx::subwindow::Sub_window_main(k());
  EXPECT_EQ(top().Rno_1, LUMI_UP_SCROLL);
  ASSERT_TRUE(Until([&] { return k().SwWk.stack == 0; }));
  EXPECT_EQ(k().SwWk.Rtn[0].Rno_0, kx::engine::SW_TANTEI);
  EXPECT_EQ(k().Gwk.Rno_1, Korvex::RNO1_TANTEI_MAIN);
  EXPECT_TRUE(k().SubwAlloc.Empty());
}

TEST_F(LuminolTest, BDoesNotEndTheOtherGames) {
  StartPlaying(1);
  k().Joy.trg = Korvex::PAD_BUTTON_B;
  kx::subwindow::Sub_window_main(k());
  EXPECT_EQ(top().Rno_1, LUMI_MAIN);
}

TEST_F(LuminolTest, AGameIdPastTheTablesIsLoggedAndLeavesAtOnceWithoutAClosingMessage) {
  ErrorLogCapture log;
  Open(7);
  const auto message = k().Mess.now_no;
  ASSERT_TRUE(Until([&] { return k().SwWk.stack == 0; }, 100));
  EXPECT_TRUE(std::any_of(log.errors.begin(), log.errors.end(),
                          [](const std::string& e) { return e.find("luminol game 7") != std::string::npos; }));
  EXPECT_EQ(k().Mess.now_no, message);
  EXPECT_TRUE(k().SubwAlloc.Empty());
  EXPECT_EQ(k().Gwk.Rno_1, Korvex::RNO1_TANTEI_MAIN);
}

TEST(LuminolStamp, AStampClipsToTheOverlayAndReplacesThePixelsItCovers) {
  Pixels overlay(HD_PIXELS, Color32{9, 9, 9, 9});
  const Pixels image(72 * 72, Color32{200, 0, 0, 128});
  // Past the right and bottom edges: only the 24 x 8 corner inside is written.
  const auto [from, to] = StampInto(overlay, image, 72, 72, 1000, 760);
  EXPECT_EQ(from, 0);
  EXPECT_EQ(to, 8);
  EXPECT_EQ(std::count(overlay.begin(), overlay.end(), (Color32{200, 0, 0, 128})), 24 * 8);
  EXPECT_EQ(overlay[1023], (Color32{200, 0, 0, 128}));
  EXPECT_EQ(overlay[999], (Color32{9, 9, 9, 9}));
  // Past the top-left corner, and entirely outside.
  StampInto(overlay, image, 72, 72, -70, -70);
  EXPECT_EQ(overlay[static_cast<std::size_t>(HD_H - 1) * HD_W + 1], (Color32{200, 0, 0, 128}));
  EXPECT_EQ(StampInto(overlay, image, 72, 72, 2000, 10), (std::pair<int, int>{0, 0}));
}

TEST(LuminolStamp, TheImagesTopRowLandsOnTheOverlayRowItsPlaceNames) {
  Pixels overlay(HD_PIXELS, Color32BlackClear);
  Pixels image(2 * 2, Color32{0, 0, 255, 255});
  image[2] = image[3] = Color32{255, 0, 0, 255};  // the top row of a bottom-up image
  StampInto(overlay, image, 2, 2, 10, 20);
  EXPECT_EQ(overlay[static_cast<std::size_t>(767 - 20) * HD_W + 10], (Color32{255, 0, 0, 255}));
  EXPECT_EQ(overlay[static_cast<std::size_t>(767 - 21) * HD_W + 11], (Color32{0, 0, 255, 255}));
}

}  // namespace
}  // namespace kxtest
