// Scenario 2's stand-in investigation played headless on the booted game from the pack's
// message file: chosen on the title's episode selector by touches, from the episode's start
// through the opening into the hall, scrolled
// to its far end with L, whose event leads into the side room; a spot there examined through
// the inspect window, and the court record opened with R and left. Each step is compared with
// its golden picture.
#include <gtest/gtest.h>

#include "tests/scenario/investigation_run_fixture.h"

namespace kxtest {
namespace {

using W = InvestigationWindows;
constexpr std::uint16_t kHall = 226, kSideRoom = 223, kFarEndEvent = 129, kCoat = 129;

using InvestigationRun = InvestigationRunTest;

TEST_F(InvestigationRun, FromTheEpisodeSelectorThroughTheHallToTheSideRoomAndTheCourtRecord) {
  Korvex& k = engine();
  ChooseTheSecondEpisode("investigation_episode_select");
  if (HasFatalFailure()) return;
  W::Install(k);

  // The opening's page, then the hall.
  ASSERT_TRUE(Until([&] { return PageWaits(); }));
  EXPECT_TRUE(Shows("investigation_opening"));
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return Idle() && gwk().Room == 3; })) << State();
  EXPECT_EQ(engine().Bgwk[0].Bg256_no, kHall);
  EXPECT_TRUE(Shows("investigation_hall"));

  // L scrolls the hall to its far end, where its event plays.
  ASSERT_TRUE(Until([&] { return W::MenuAtRest(k); })) << State();
  Tap(W::kScroll);
  ASSERT_TRUE(Until([&] { return gwk().Rno_1 == 3; }, 30));
  ASSERT_TRUE(Until([&] { return PageWaits(); }));
  EXPECT_EQ(engine().Bgwk[0].Bg256_pos_x, 256);
  EXPECT_EQ(engine().Mess.now_no, kFarEndEvent);
  EXPECT_TRUE(Shows("investigation_hall_far_end"));

  // The event leads into the side room, whose spots it loaded.
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return Idle() && gwk().Room == 6; }));
  EXPECT_EQ(engine().Bgwk[0].Bg256_no, kSideRoom);
  EXPECT_TRUE(engine().Flag_check(0, 45));
  EXPECT_TRUE(Shows("investigation_side_room"));

  // The inspect window: the coat's spot answers, and the window comes back after it.
  ASSERT_TRUE(Until([&] { return W::MenuAtRest(k); })) << State();
  W::OpenInspect(fh_);
  ASSERT_TRUE(Until([&] { return W::InspectAtRest(k); }, 200)) << State();
  ASSERT_TRUE(W::ExamineByTouches(fh_, k, 64, 32)) << State();
  ASSERT_TRUE(Until([&] { return PageWaits(); }));
  EXPECT_EQ(engine().Mess.now_no, kCoat);
  EXPECT_TRUE(Shows("investigation_side_room_coat"));
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return W::InspectAtRest(k); })) << State();
  Tap(W::kBack);
  ASSERT_TRUE(Until([&] { return Idle(); })) << State();

  // R opens the court record; its back button leaves it.
  ASSERT_TRUE(Until([&] { return W::MenuAtRest(k); })) << State();
  Tap(W::kRecord);
  ASSERT_TRUE(Until([&] { return gwk().Rno_0 == Korvex::RNO0_STATUS; }, 30));
  ASSERT_TRUE(Until([&] { return engine().SwWk.Top().Rno_0 == kx::engine::SW_STATUS; }, 60));
  EXPECT_TRUE(Shows("investigation_court_record"));
  W::LeaveCourtRecord(engine());
  ASSERT_TRUE(Until([&] { return Idle(); }, 60)) << State();
  EXPECT_EQ(gwk().Room, 6);
  EXPECT_TRUE(Shows("investigation_court_record_left"));
}

}  // namespace
}  // namespace kxtest
