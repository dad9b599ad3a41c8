// The engine's events and the pause of the music.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/game_engine.h"

namespace {

// Registers lambdas on the engine's events and fires them through OnAppUpdate, OnAppPaused and
// OnAppQuit, each test on a fresh engine. Handlers write into locals, so the recorded values show
// both order and number of calls. Add returns a token that Remove takes to drop that one handler.
// Pausing reaches further than its event: it also sets systemPaused, which NitroMain clears.
TEST(Events, HandlersRunInTheOrderAdded) {
  auto k = kxtest::MakeEngine();
  std::vector<int> seen;
  k->UpdateEvent.Add([&] { seen.push_back(1); });
  const auto second = k->UpdateEvent.Add([&] { seen.push_back(2); });
  k->UpdateEvent.Add([&] { seen.push_back(3); });
  k->OnAppUpdate();
  k->UpdateEvent.Remove(second);
  k->OnAppUpdate();
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 3}));
}

TEST(Events, RemovingAHandlerNeverAddedChangesNothing) {
  auto k = kxtest::MakeEngine();
  int n = 0;
  k->UpdateEvent.Add([&] { ++n; });
  k->UpdateEvent.Remove(12345);
  k->OnAppUpdate();
  EXPECT_EQ(n, 1);
}

TEST(Events, QuitWithoutHandlersDoesNothing) {
  auto k = kxtest::MakeEngine();
  EXPECT_NO_THROW(k->OnAppQuit());
  int quits = 0;
  k->QuitEvent.Add([&] { ++quits; });
  k->OnAppQuit();
  EXPECT_EQ(quits, 1);
}

TEST(Events, PauseMarksTheMusicPausedAndTheNextFrameResumesIt) {
  auto k = kxtest::MakeEngine();
  std::vector<bool> seen;
  k->AppPausedEvent.Add([&](bool p) { seen.push_back(p); });
  k->OnAppPaused(true);
  EXPECT_TRUE(k->systemPaused);
  k->OnAppPaused(false);
  EXPECT_TRUE(k->systemPaused) << "resuming leaves the music to the next frame";
  k->NitroMain();
  EXPECT_FALSE(k->systemPaused);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST(Events, TheEngineListensToThePauseFromConstruction) {
  auto k = kxtest::MakeEngine();
  // The test adds no handler itself, so the one counted is the engine's own.
  EXPECT_EQ(k->AppPausedEvent.Count(), 1u);
}

}  // namespace
