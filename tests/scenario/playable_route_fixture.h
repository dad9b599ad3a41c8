#pragma once
// What a player meets from a fresh data folder, by touches only: the terms accepted at the first
// start, and the stand-in episode won to its end. Shared by the route's test and the benchmark
// that measures the memory of that run.
#include <gtest/gtest.h>

#include <utility>

#include "tests/scenario/trial_run_fixture.h"

namespace kxtest {

class PlayableRoute : public TrialRunTest {
 public:
  // With GL the frames are drawn as the test host draws them (only those a screenshot reads)
  // unless everyFrame.
  static FrameHost::Options FirstStart(bool gl = true, bool everyFrame = false) {
    FrameHost::Options o;
    o.gl = gl;
    o.drawEveryFrame = everyFrame;
    o.termsAccepted = false;
    return o;
  }

 protected:
  explicit PlayableRoute(FrameHost::Options o = FirstStart()) : TrialRunTest(std::move(o)) {}
  void SetUp() override {
    TrialRunTest::SetUp();
    // The first start's terms, accepted by their close button.
    ASSERT_TRUE(Until([&] { return FindShownNamed(fh_, "BtnClose") != nullptr; })) << State();
    TapShown(fh_, "BtnClose");
  }
  // The title at rest in its tap prompt or its selector.
  bool AtTheTitle() { return gwk().Rno_0 == Korvex::RNO0_TITLE && gwk().Rno_1 >= 4 && gwk().Fade_status == 0; }

  // The stand-in episode from the title to the title again: the investigation and the save, the
  // testimony to the second statement, the scenario's first evidence presented against it, the
  // verdict and the save over the investigation's; the next episode opens in the system save.
  void WinTheStandInEpisode() {
    static constexpr std::uint16_t kSecondStatement = 130, kVerdict = 137;
    Korvex& k = engine();
    EXPECT_EQ(k.Save_sys.Scenario_enable, 0x10) << "a fresh data folder has the first episode open";
    PlayToTheTrial(false);
    if (HasFatalFailure()) return;

    // Through the testimony to the second statement, where the first evidence of the scenario's
    // own court record contradicts it.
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
};

}  // namespace kxtest
