// What a player meets from a fresh data folder, by touches only: the terms, the title and the
// episode selector; the stand-in episode won to its end, which opens the next episode in the
// system save; and every other episode of the selector played by "next" alone to an end that
// comes back to the title.
#include <gtest/gtest.h>

#include <string>

#include "tests/scenario/playable_route_fixture.h"

namespace kxtest {
namespace {

TEST_F(PlayableRoute, TheStandInEpisodeIsWonAndOpensTheNextEpisode) { WinTheStandInEpisode(); }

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
