// The opening demos' frame: the work record's timer, the dispatch by demo number and the
// checked reach of a cut into its work record.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "cinema/cinema_links.h"
#include "engine/korvex.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"

namespace {

using kx::cinema::CinemaLinks;
using kx::cinema::OpeningDemos;
using kx::script::OPDEMO_WK_BASE;

TEST(OpDemoTimer, CheckTimerFiresOnlyOnTheUpdateThatReachesIt) {
  OPDEMO_WK_BASE w;
  w.ResetTimer();
  // After 69 updates the check for 70 must still fail, the 70th makes it true, and the 71st makes
  // it false again. A cut can therefore hang a one-time action on a frame number without a flag of
  // its own.
  for (int i = 0; i < 69; ++i) w.UpdateTimer();
  EXPECT_FALSE(w.CheckTimer(70));
  w.UpdateTimer();
  EXPECT_TRUE(w.CheckTimer(70));
  EXPECT_EQ(w.GetFrame(), 70);
  EXPECT_EQ(w.GetAddFrame(), 1);
  w.UpdateTimer();
  EXPECT_FALSE(w.CheckTimer(70));
  EXPECT_EQ(w.GetAddFrame(), 1);
  w.ResetTimer();
  EXPECT_EQ(w.GetFrame(), 0);
  // A reset clears the step along with the count, so no advance is reported until the next update.
  EXPECT_EQ(w.GetAddFrame(), 0);
}

TEST(OpDemoTimer, AllWork3IsTheWholeFrameCountAndMakesABaseRecord) {
  kx::script::MESSAGE_WK m;
  // The message has no record yet, so setting the value has to create one before the count can be
  // stored.
  m.all_work3(5);
  ASSERT_TRUE(m.pOpDemoWk);
  EXPECT_EQ(m.all_work3(), 5);
  EXPECT_EQ(m.pOpDemoWk->OldTimer, 0.0f);
}

// Has a type of its own so that `CutWork` can tell it from a plain base record.
struct CutWk : OPDEMO_WK_BASE {
  int step = 0;
};

class OpeningDemoFrame : public testing::Test {
 protected:
  void SetUp() override {
    kxtest::InstallLibraries(*k);
    k->MessageConstruction();
    // The script stands at word 40 in these tests. A cut that ends moves it to 46, so the index
    // shows whether the cut is over.
    k->Mess.index.num = 40;
  }
  OpeningDemos& demos() { return dynamic_cast<CinemaLinks&>(k->Films()).demos; }
  std::unique_ptr<Korvex> k = kxtest::MakeEngine();
};

TEST_F(OpeningDemoFrame, DemoWithoutCutsIsSkippedInTheFrameItIsReachedAndLoggedOnce) {
  demos().SetDemo(4, nullptr);  // demo 4 as if its cuts were not installed
  kxtest::ErrorLogCapture log;
  // Demo 4 comes twice: five runs but four different numbers, hence four log entries. The index is
  // set back each time because every run moves it on.
  for (std::uint32_t no : {1u, 2u, 4u, 4u, 9u}) {
    SCOPED_TRACE(no);
    k->Mess.index.num = 40;
    k->Mess.opdemo_no = no;
    k->Mess.op_rno_0 = 30;  // a cut no demo has
    k->Mess.op_rno_1 = 5;
    k->Films().OpDemoMain(k->Mess);
    EXPECT_EQ(k->Mess.index.num, 46);
    EXPECT_EQ(k->Mess.op_rno_1, 0);
  }
  EXPECT_EQ(log.errors.size(), 4u);  // once for each demo number
}

TEST_F(OpeningDemoFrame, DispatcherRunsEveryFrameUntilTheCutEnds) {
  std::vector<std::uint16_t> cuts;
  demos().SetDemo(3, [&](Korvex&, Korvex::MESSAGE_WK& m) {
    cuts.push_back(m.op_rno_0);
    // The step counts the calls 1, 2, 3 and ends the cut on the third. `EndCut` then moves the
    // script on and clears the step, so 0 is found afterwards, not 3.
    if (++m.op_rno_1 == 3) OpeningDemos::EndCut(m);
  });
  k->Mess.opdemo_no = 3;
  k->Mess.op_rno_0 = 2;
  for (int f = 0; f < 3; ++f) k->Films().OpDemoMain(k->Mess);
  EXPECT_EQ(cuts, (std::vector<std::uint16_t>{2, 2, 2}));
  EXPECT_EQ(k->Mess.index.num, 46);
  EXPECT_EQ(k->Mess.op_rno_1, 0);
}

TEST_F(OpeningDemoFrame, CutWorkOfAnotherKindOrMissingEndsTheCut) {
  kxtest::ErrorLogCapture log;
  struct Case {
    const char* name;
    std::shared_ptr<OPDEMO_WK_BASE> record;
    bool found;
  };
  const std::vector<Case> cases{{"Own", std::make_shared<CutWk>(), true},
                                {"RestoredBase", std::make_shared<OPDEMO_WK_BASE>(), false},
                                {"Missing", nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    k->Mess.index.num = 40;
    // A step other than 0 shows the difference between a cut left running, which keeps its 2, and
    // one that was ended, which goes back to 0.
    k->Mess.op_rno_1 = 2;
    k->Mess.pOpDemoWk = c.record;
    CutWk* w = demos().CutWork<CutWk>(k->Mess, "CutWk");
    EXPECT_EQ(w != nullptr, c.found);
    EXPECT_EQ(k->Mess.index.num, c.found ? 40 : 46);
    EXPECT_EQ(k->Mess.op_rno_1, c.found ? 2 : 0);
  }
  // Two of the three cases end the cut, yet just one error is expected in the log.
  EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
