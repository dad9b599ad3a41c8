// The scanner on the booted game, started by a stand-in room's script and played by touches:
// the dial turned by circular drags begun on it, each mode's blob rubbed out, the lesson, and
// the choice of three targets. Golden pictures of the device after its opening demo, a rub
// half way, a mode's flash and the finished picture.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "minigame/x1000.h"
#include "tests/support/minigame_run.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

constexpr std::uint8_t kScenario = 9, kRoom = 21;
constexpr std::uint16_t kRoomPicture = 30;
constexpr const char* kRooms = "investigation_rooms.mes";
// The stand-in masks hold one 96 x 96 blob for mode k, centred under this point.
int BlobX(int k) { return 36 + 25 * k; }
int BlobY(int k) { return 60 + 20 * k; }
constexpr std::uint32_t kBlobDots = 96 * 96;

class X1000Run : public MiniGameRunTest {
 protected:
  kx::engine::ROUTINE& game() { return sw().Top(); }
  SUBW_X1000_WORK* work() { return sw_x1000(engine()); }
  bool At(std::uint8_t step) { return game().Rno_0 == SW_X1000 && game().Rno_1 == step; }
  void OpenFrom(const char* message) {
    StartRoomMessage(kScenario, kRoom, kRoomPicture, Named(kRooms, message));
    ASSERT_TRUE(StepToMessage(Named(kRooms, message))) << State();
    fh_.Step(30);
    TouchNext();
  }
  // The room's message again, in the same game (its flags kept).
  void Again(const char* message) {
    engine().Message_set(Named(kRooms, message));
    ASSERT_TRUE(StepToMessage(Named(kRooms, message))) << State();
    fh_.Step(30);
    TouchNext();
  }
  // A finger held on the lower screen, in 256 x 192 units.
  void Down(double x, double y) { fh_.TouchDownAt(fh_.frame() + 1, U(x), U(y)); }
  void Move(double x, double y) { fh_.TouchMoveAt(fh_.frame() + 1, U(x), U(y)); }
  void Up(double x, double y) { fh_.TouchUpAt(fh_.frame() + 1, U(x), U(y)); }
  static float U(double v) { return static_cast<float>(4 * v + 2); }

  // Held on the dial and turned against the clock until mode `mode` shows.
  void DialTo(std::uint8_t mode) {
    const double r = 22;
    double a = 0;
    auto point = [&](double t) { return std::pair{DIAL_X + r * std::sin(t), DIAL_Y - r * std::cos(t)}; };
    auto [x, y] = point(a);
    Down(x, y);
    fh_.Step(2);
    ASSERT_TRUE(At(RNO1_X1000_DIAL)) << State();
    for (int i = 0; i < 2000 && work()->dispscan != mode; ++i) {
      a -= 0.15;
      std::tie(x, y) = point(a);
      Move(x, y);
      fh_.Step(1);
    }
    ASSERT_EQ(work()->dispscan, mode) << State();
    Up(x, y);
    fh_.Step(2);
    ASSERT_TRUE(At(RNO1_X1000_MAIN)) << State();
  }
  // Held over mode k's blob and moved a little about it.
  void Rub(int k, int frames = 6) {
    Down(BlobX(k), BlobY(k));
    fh_.Step(1);
    for (int i = 0; i < frames; ++i) {
      Move(BlobX(k) + (i % 3) - 1, BlobY(k) + (i % 2));
      fh_.Step(1);
    }
    Up(BlobX(k), BlobY(k));
    fh_.Step(1);
  }
  void ToPlay() {
    ASSERT_TRUE(Until([&] { return At(RNO1_X1000_MAIN) && engine().Gwk.Fade_status2 == 0; }, 900)) << State();
    fh_.Step(40);  // the banner in, the dimming settled
  }
  // All five modes by dial and rub, then message 130 ended and the finished picture left.
  void ScanAll(bool pictures) {
    for (std::uint8_t m = 0; m < 5; ++m) {
      DialTo(m);
      if (pictures && m == 0) {
        Down(BlobX(0) - 10, BlobY(0) - 10);
        fh_.Step(1);
        EXPECT_EQ(work()->scanflag, 0) << "half the blob is out";
        EXPECT_TRUE(Shows("scanner_mid_rub"));
        Up(BlobX(0) - 10, BlobY(0) - 10);
        fh_.Step(1);
      }
      if (pictures && m == 1) {
        // The picture flashes from white in the frame the mode is complete.
        Down(BlobX(m), BlobY(m));
        ASSERT_TRUE(Until([&] { return ((work()->scanflag >> m) & 1) != 0; }, 10)) << State();
        fh_.Step(2);
        EXPECT_TRUE(Shows("scanner_mode_flash"));
        Up(BlobX(m), BlobY(m));
        fh_.Step(1);
      } else {
        Rub(m);
      }
      EXPECT_TRUE((work()->scanflag >> m) & 1) << "mode " << int(m) << " " << State();
      if (m < 4) {
        EXPECT_EQ(work()->scandot[m], kBlobDots);
      }
    }
    ASSERT_TRUE(StepToMessage(130, 200)) << State();
    EXPECT_EQ(engine().Gwk.Mess_active_win, 1);
    fh_.Step(20);
    TouchNext();
    ASSERT_TRUE(Until([&] { return At(RNO1_X1000_WAIT) && game().Rno_2 == 1 && engine().Gwk.Fade_status2 == 0; }, 200))
        << State();
    if (pictures) {
      EXPECT_TRUE(Shows("scanner_finished_picture"));
    }
    Touch(128, 96);
  }
};

TEST_F(X1000Run, TargetOneIsRubbedModeByModeAndEndsWithItsMessage) {
  OpenFrom("scanner_target1");
  ToPlay();
  ASSERT_NE(work(), nullptr);
  EXPECT_EQ(work()->gameId, 1);
  EXPECT_EQ(work()->tutoflag, 0);
  EXPECT_EQ(work()->maskdot[0], kBlobDots * 99 / 100);
  EXPECT_TRUE(Shows("scanner_device"));
  // No mode shows yet: rubbing moves the pointer only.
  EXPECT_EQ(work()->dispscan, NO_SCAN);
  Rub(0);
  EXPECT_EQ(work()->savedot, 0u);
  EXPECT_EQ(work()->scanflag, 0);
  ScanAll(true);
  ExpectLeftToMenuWith(175);
}

TEST_F(X1000Run, TheLessonTurnsTheDialToTheFirstModeAndTeachesTheRubbing) {
  fh_.host().random().Seed(72);
  OpenFrom("scanner_lesson");
  ASSERT_TRUE(StepToMessage(128, 900)) << State();
  ASSERT_NE(work(), nullptr);
  EXPECT_EQ(work()->tutoflag, 1);
  EXPECT_EQ(work()->dispscan, NO_SCAN);
  fh_.Step(20);
  TouchNext();
  // The script's request turns the dial until mode 0 shows; then the page goes on.
  ASSERT_TRUE(Until([&] { return work()->dispscan == 0 && PageWaits(); }, 600)) << State();
  EXPECT_EQ(work()->tutoscan, 1);
  fh_.Step(20);
  TouchNext();
  ASSERT_TRUE(Until([&] { return At(RNO1_X1000_PAINTWAIT); }, 200)) << State();
  Rub(0);
  ASSERT_TRUE(StepToMessage(129, 200)) << State();
  EXPECT_EQ(work()->scanflag, 1);
  fh_.Step(20);
  TouchNext();
  ASSERT_TRUE(Until([&] { return At(RNO1_X1000_MAIN); }, 200)) << State();
}

TEST_F(X1000Run, TheThreeTargetGameCountsFinishedTargetsAndShowsAFinishedOneAgain) {
  struct Pick {
    int x;
    std::uint8_t flag;
    std::uint16_t message;
  };
  bool first = true;
  for (const Pick p : {Pick{48, 42, 185}, Pick{128, 44, 187}}) {
    if (first) OpenFrom("scanner_three");
    else Again("scanner_three");
    first = false;
    ASSERT_TRUE(Until([&] { return At(RNO1_X1000_START) && game().Rno_2 == 2 && engine().Gwk.Fade_status2 == 0; }, 300))
        << State();
    Touch(p.x, 90);
    ToPlay();
    ScanAll(false);
    ExpectLeftToMenuWith(p.message);
    EXPECT_TRUE(engine().Flag_check(3, p.flag));
  }
  // The first target again: its picture, then the choice once more.
  Again("scanner_three");
  ASSERT_TRUE(Until([&] { return At(RNO1_X1000_START) && game().Rno_2 == 2 && engine().Gwk.Fade_status2 == 0; }, 300))
      << State();
  Touch(48, 90);
  ASSERT_TRUE(Until([&] { return At(RNO1_X1000_DISP) && engine().Gwk.Fade_status2 == 0; }, 200)) << State();
  fh_.Step(10);
  Touch(128, 96);
  ASSERT_TRUE(Until([&] { return At(RNO1_X1000_START) && game().Rno_2 == 2 && engine().Gwk.Fade_status2 == 0; }, 200))
      << State();
  EXPECT_EQ(work()->timer, 0);
}

}  // namespace
}  // namespace kxtest
