// The stand-in trial of scenario 3 played headless on the booted game from the pack's message
// file: from the trial's opening through the testimony to its cross-examination, where the
// statements are stepped through and a press, a wrong present and the right one are made by
// touches on the cross-examination window, the court window and the court record list. The testimony banner, the press, the wrong present's life gauge, the objection and the
// added evidence are compared with their golden pictures.
#include <gtest/gtest.h>

#include "tables/generated/cell_objects_data.h"
#include "tests/scenario/trial_run_fixture.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;

constexpr std::uint16_t kSecondStatement = 130, kSecondPress = 133, kObjection = 136;
constexpr std::uint8_t kAddedEntry = 24;

class TrialRun : public TrialRunTest {
 protected:
  void SetUp() override {
    TrialRunTest::SetUp();
    PlayToTheTrial(false);
  }
};

TEST_F(TrialRun, TheRightPresentAfterAPressAndAWrongOneReachesItsJump) {
  Korvex& k = engine();
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 == Korvex::RNO0_SAIBAN && k.Gwk.Rno_1 == sc::SAIBAN_MAIN; }));
  EXPECT_EQ(k.St.item_page_max, 11);

  // The opening calls the witness; the testimony's banner meets in the middle.
  ASSERT_TRUE(NextUntil([&] { return k.Gwk.Rno_0 == Korvex::RNO0_TESTIMONY; }));
  ASSERT_TRUE(Until([&] { return Find(kx::tables::OBJID_SYOGEN_0) != nullptr; })) << "no testimony banner";
  fh_.Step(4);
  EXPECT_TRUE(MatchesGolden("trial_testimony_banner", StoryScreen()));

  // Three statements, then the cross-examination, whose banner waits for its window.
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(129); })) << "the first statement was not reached: " << State();
  EXPECT_EQ(k.Gwk.Bk_start_mess, 128);
  EXPECT_EQ(k.SwWk.Top().Rno_0, kx::engine::SW_QUEST);
  Step(1);
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecondStatement); }));
  Step(1);
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecondStatement + 1); }));
  Step(0);  // back to the second statement
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecondStatement); }));

  // The press: the shout, the cut-in, then the press conversation.
  ASSERT_TRUE(Until([&] { return QuestionReady() && k.SwWk.Srtn[kPressButton].Rno_0 == 2; }));
  TapButton(kPressButton);
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_1 == sc::QUESTIONING_YUSABURI; }));
  EXPECT_NE(Find(kx::tables::OBJID_MATTA), nullptr);
  ASSERT_TRUE(Until([&] { return k.Mess.now_no == kSecondPress && PageWaits(); }));
  EXPECT_TRUE(MatchesGolden("trial_press", StoryScreen()));
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kSecondStatement + 1); }));
  // The press conversation brings the cross-examination back at the next statement; its back
  // strip returns to the second.
  Step(0);
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecondStatement); })) << State();

  // A wrong entry (22): a reply of the system block costs two life points, then the statement
  // plays again.
  WrongPresent(1, kSecondStatement, "trial_wrong_present_gauge");

  // The right entry (21): the objection, its cut-in, the jump and the evidence it adds.
  Present(0);
  EXPECT_NE(Find(kx::tables::OBJID_IGIARI), nullptr);
  fh_.Step(12);  // past the flash
  EXPECT_TRUE(MatchesGolden("trial_objection", StoryScreen()));
  ASSERT_TRUE(Until([&] { return k.Mess.now_no == kObjection; })) << "the jump was not started";
  EXPECT_EQ(k.Gwk.Rno_0_bk, Korvex::RNO0_SAIBAN);
  ASSERT_TRUE(NextUntil([&] { return k.Gwk.Rno_0 == Korvex::RNO0_NOTE_ADD_DISP; }));
  ASSERT_TRUE(Until([&] { return k.St.bg_x_speed == 0 && PageWaits(); })) << "the panel did not come to rest";
  EXPECT_TRUE(MatchesGolden("trial_evidence_added", fh_.Screenshot()));
  bool added = false;
  for (int i = 0; i < k.St.item_page_max; ++i) added |= k.St.item_file[static_cast<std::size_t>(i)] == kAddedEntry;
  EXPECT_TRUE(added);
}

}  // namespace
}  // namespace kxtest
