// What a player meets from a fresh data folder, by touches only: the terms, the title and the
// episode selector; the stand-in episode won to its end, which opens the next episode in the
// system save; and every other episode of the selector played by "next" alone to an end that
// comes back to the title.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/trial_run_fixture.h"

namespace kxtest {
namespace {

constexpr std::uint16_t kSecondStatement = 130, kVerdict = 137;

FrameHost::Options FirstStart() {
  FrameHost::Options o;
  o.gl = true;
  o.termsAccepted = false;
  return o;
}

class PlayableRoute : public TrialRunTest {
 protected:
  PlayableRoute() : TrialRunTest(FirstStart()) {}
  void SetUp() override {
    TrialRunTest::SetUp();
    // The first start's terms, accepted by their close button.
    ASSERT_TRUE(Until([&] { return FindShownNamed(fh_, "BtnClose") != nullptr; })) << State();
    TapShown(fh_, "BtnClose");
  }
  // The title at rest in its tap prompt or its selector.
  bool AtTheTitle() { return gwk().Rno_0 == Korvex::RNO0_TITLE && gwk().Rno_1 >= 4 && gwk().Fade_status == 0; }
};

TEST_F(PlayableRoute, TheStandInEpisodeIsWonAndOpensTheNextEpisode) {
  Korvex& k = engine();
  EXPECT_EQ(k.Save_sys.Scenario_enable, 0x10) << "a fresh data folder has the first episode open";
  PlayToTheTrial(false);
  if (HasFatalFailure()) return;

  // Through the testimony to the second statement, where the first evidence of the scenario's own
  // court record contradicts it.
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kSecondStatement - 1); }, 24)) << State();
  Step(1);
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecondStatement); })) << State();
  Present(0);
  ASSERT_TRUE(NextUntil([&] { return k.Mess.now_no == kVerdict; })) << State();
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 == Korvex::RNO0_DELIVER_JUDGMENT; }, 300)) << State();

  // The verdict ends the scenario and its episode: the save screen, then the title.
  ASSERT_TRUE(NextUntil([&] { return AtTheSaveScreen(); })) << State();
  TapShown(fh_, "SaveYesButton");
  // The investigation's save is there: its overwrite is confirmed.
  ASSERT_TRUE(Until([&] { return FindShownNamed(fh_, "OverWriteYesButton") != nullptr; })) << State();
  TapShown(fh_, "OverWriteYesButton");
  ASSERT_TRUE(Until([&] { return AtTheTitle(); }, 900)) << State();
  ASSERT_TRUE(k.ReadSaveSystem());
  EXPECT_EQ(k.Save_sys.Scenario_enable >> 4, 3) << "the next episode opens in the system save";
}

// Each other cell of the selector: "next" at every page and "yes" at the save until the title.
class EveryEpisode : public PlayableRoute, public ::testing::WithParamInterface<int> {};

TEST_P(EveryEpisode, ReachesAnEndThatComesBackToTheTitle) {
  Korvex& k = engine();
  ASSERT_TRUE(Until([&] { return gwk().Rno_0 == Korvex::RNO0_TITLE && gwk().Rno_1 == 5 && gwk().Fade_status == 0; }))
      << State();
  fh_.TapAt(fh_.frame(), 80, 720);
  ASSERT_TRUE(Until([&] { return gwk().Rno_1 == 4 && FindShownNamed(fh_, "EpisodeSelectButton") != nullptr; }));
  fh_.Step(40);
  TapShown(fh_, "EpisodeSelectButton");
  ASSERT_TRUE(Until([&] { return FindShownNamed(fh_, "StartEpisodeButton") != nullptr; }));
  for (int i = 0; i < GetParam(); ++i) {
    TapShown(fh_, "RightButton");
    ASSERT_TRUE(Until([&] {
      return FindShownNamed(fh_, "StartEpisodeButton") != nullptr && FindShownNamed(fh_, "LefttButton") != nullptr;
    }));
  }
  TapShown(fh_, "StartEpisodeButton");
  ASSERT_TRUE(Until([&] { return gwk().Rno_0 != Korvex::RNO0_TITLE; })) << State();
  bool saved = false;
  for (int i = 0; i < 120 && !(saved && AtTheTitle()); ++i) {
    fh_.Step(40);
    if (AtTheSaveScreen()) {
      TapShown(fh_, "SaveYesButton");
      saved = true;
    } else if (PageWaits()) {
      if (gwk().Rno_0 == Korvex::RNO0_TANTEI)
        InvestigationRunTest::Tap(InvestigationWindows::kNext);
      else
        Tap(TrialWindows::kNext);
    }
  }
  EXPECT_TRUE(saved) << "no save screen: " << State();
  EXPECT_TRUE(AtTheTitle()) << "stuck at " << State() << " after message " << k.Mess.now_no;
}

INSTANTIATE_TEST_SUITE_P(Cells, EveryEpisode, ::testing::Values(0, 1, 3, 4),
                         [](const auto& info) { return "Cell" + std::to_string(info.param); });

}  // namespace
}  // namespace kxtest
