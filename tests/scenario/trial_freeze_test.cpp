// Two ways a trial held the player for good: the press of a testimony's last statement, whose
// conversation goes on to a page of its own, and a testimony written without its banner.
#include <gtest/gtest.h>

#include "script/toolchain/mes_assembler.h"
#include "app/framework/client_define.h"
#include "tests/scenario/trial_run_fixture.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;

constexpr std::uint16_t kFirstStatement = 129, kLastStatement = 131, kLastPress = 134, kAgain = 135;

class TrialFreeze : public TrialRunTest {
 protected:
  void SetUp() override {
    TrialRunTest::SetUp();
    TrialWindows::StartTrial(engine());
  }
};

TEST_F(TrialFreeze, ThePressOfTheLastStatementReadsOnAndComesBackToTheFirst) {
  Korvex& k = engine();
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kFirstStatement); })) << State();
  Step(1);
  ASSERT_TRUE(Until([&] { return StatementWaits(kFirstStatement + 1); }));
  Step(1);
  ASSERT_TRUE(Until([&] { return StatementWaits(kLastStatement); }));
  ASSERT_TRUE(Until([&] { return QuestionReady() && k.SwWk.Srtn[kPressButton].Rno_0 == 2; }));
  TapButton(kPressButton);
  ASSERT_TRUE(Until([&] { return k.Mess.now_no == kLastPress && PageWaits(); })) << State();
  // The press conversation read by "next", then the page after it ("Once more, from the
  // start."), and the testimony from its first statement again.
  ASSERT_TRUE(NextUntil([&] { return k.Mess.now_no == kAgain; })) << State();
  ASSERT_TRUE(Until([&] { return k.Mess.now_no == kAgain && PageWaits(); })) << State();
  // The page between statements is read on by the statement buttons' large area.
  Tap(kx::tables::quest_touch_tbl[1]);
  ASSERT_TRUE(Until([&] { return StatementWaits(kFirstStatement); })) << "held at " << State();
  ASSERT_TRUE(Until([&] { return QuestionReady(); })) << State();
}

// Scenario 3's opening calls a testimony whose statements come with no banner.
constexpr const char* kNoBanner = R"(
block opening 3
message open
  WINDOW 2
  SPEAKER 0x0202
  "The prosecution calls its witness."
  PAGE_WAIT
  TESTIMONY 1
  END

block trial 3 0
message testimony
  SPEAKER 0x0303
  "I came in at noon."
  PAGE_WAIT
  "I left at one."
  PAGE_WAIT
  TESTIMONY 0
  "The testimony is over."
  PAGE_WAIT
  END
)";

TEST_F(TrialFreeze, ATestimonyWithoutItsBannerIsReadPageByPageAndLeaves) {
  Korvex& k = engine();
  kx::script::MesAssembler assembler;
  assembler.AddSource("no_banner.mes", kNoBanner);
  const auto set = assembler.Build();
  k.StandInMessageFile(kx::script::EncodeMessageFile(set, ClientDefine::KeyMessage()));
  TrialWindows::StartTrial(k);
  ASSERT_TRUE(NextUntil([&] { return k.Gwk.Rno_0 == Korvex::RNO0_TESTIMONY && PageWaits(); })) << State();
  // Each page of the testimony is left by "next", and its end hands the trial back.
  ASSERT_TRUE(NextUntil([&] { return k.Gwk.Rno_0 == Korvex::RNO0_SAIBAN && PageWaits(); })) << "held at " << State();
  EXPECT_EQ(k.Gwk.Rno_1, sc::SAIBAN_MAIN);
  EXPECT_EQ(k.Mess.now_no, 128);
}

}  // namespace
}  // namespace kxtest
