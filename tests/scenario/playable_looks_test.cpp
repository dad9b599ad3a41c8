// What a player sees of a wrong present in scenario 3's cross-examination, played by touches on
// the booted game: the life gauge comes onto the story screen at its resting place, drains by
// the reply's two points while it is there, and goes again; the court window's buttons read as
// what they do. Each is compared with its golden picture.
#include <gtest/gtest.h>

#include "tables/generated/cell_objects_data.h"
#include "tests/scenario/trial_run_fixture.h"

namespace kxtest {
namespace {

constexpr std::uint16_t kFirstStatement = 129;
constexpr std::uint8_t kWrongEntry = 1;  // entry 22: no rule of the first statement names it
constexpr int kGaugeRestX = 156, kGaugeHiddenX = 371;

class PlayableLooks : public TrialRunTest {
 protected:
  void SetUp() override {
    TrialRunTest::SetUp();
    TrialWindows::StartTrial(engine());
  }
};

TEST_F(PlayableLooks, AWrongPresentShowsTheLifeGaugeDrainingAndTheButtonsAreLettered) {
  Korvex& k = engine();
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 == Korvex::RNO0_SAIBAN && k.Gwk.Rno_1 == kx::scenario::SAIBAN_MAIN; }));
  ASSERT_TRUE(Until([&] { return PageWaits(); }));
  fh_.Step(10);
  EXPECT_TRUE(MatchesGolden("playable_court_buttons", TouchScreen()));
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kFirstStatement); }, 24)) << State();
  EXPECT_EQ(k.Gwk.gauge_pos_x, kGaugeHiddenX) << "the gauge waits off the screen";

  Present(kWrongEntry);
  ASSERT_TRUE(Until([&] { return k.Mess.now_no >= 33 && k.Mess.now_no <= 40 && PageWaits(); })) << State();
  Tap(TrialWindows::kNext);
  // It slides in to rest on the story screen before it takes the damage.
  ASSERT_TRUE(Until([&] { return k.Gwk.gauge_rno_0 == Korvex::LIFEGAUGE_DMG; })) << State();
  EXPECT_EQ(k.Gwk.gauge_pos_x, kGaugeRestX);
  const kx::nitro::OBJ_WORK* gauge = Find(kx::tables::OBJID_GAUGE);
  ASSERT_NE(gauge, nullptr);
  EXPECT_NE(gauge->be_flag & kx::nitro::OBJ_WORK::BE_TRANS, 0) << "the gauge is not drawn";
  EXPECT_EQ(k.Gwk.gauge_hp, 8);
  fh_.Step(60);  // part of the way down
  EXPECT_TRUE(MatchesGolden("playable_gauge_draining", StoryScreen()));
  // Drained to the eight points left, then gone again before the statement comes back.
  ASSERT_TRUE(Until([&] { return StatementWaits(kFirstStatement); }, 900)) << State();
  EXPECT_EQ(k.Gwk.gauge_hp_disp, 8);
  EXPECT_GE(k.Gwk.gauge_pos_x, kGaugeHiddenX) << "4 units a frame, past the hidden place";
}

}  // namespace
}  // namespace kxtest
