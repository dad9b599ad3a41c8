// Scenario 2's stand-in investigation played headless on the booted game from the pack's
// message file: from the episode's start through the opening into the hall, scrolled
// to its far end with L, whose event leads into the side room; a spot there examined through
// the inspect window, and the court record opened with R and left. Each step is compared with
// its golden picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/app_core.h"
#include "tests/platform/render/golden.h"
#include "tests/support/frame_host.h"
#include "tests/support/investigation_windows.h"

namespace kxtest {
namespace {

using W = InvestigationWindows;
constexpr std::uint16_t kHall = 226, kSideRoom = 223, kFarEndEvent = 129, kCoat = 129;

class InvestigationRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
  }
  static FrameHost::Options WithGl() {
    FrameHost::Options o;
    o.gl = true;
    o.assetsDir = std::filesystem::path(KX_TEST_BINARY_DIR) / "pack";
    return o;
  }
  Korvex& engine() { return *AppCore::SharedInstance()->Korvex(); }
  const Korvex::GLOBAL_WK& gwk() { return engine().Gwk; }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 600) { return fh_.StepUntil(pred, frames); }
  bool PageWaits() { return (engine().Mess.status & Korvex::MES_ST_RT_WAIT) != 0; }
  bool Idle() {
    return gwk().Rno_0 == Korvex::RNO0_TANTEI && gwk().Rno_1 == Korvex::RNO1_TANTEI_MAIN && gwk().Fade_status == 0 &&
           gwk().Fade_status2 == 0 && engine().Mess.mess_win_rno == 1;
  }
  std::string State() {
    const auto& g = gwk();
    return "routine " + std::to_string(g.Rno_0) + "," + std::to_string(g.Rno_1) + "," + std::to_string(g.Rno_2) +
           " room " + std::to_string(g.Room) + " window " + std::to_string(engine().Mess.mess_win_rno) + " fades " +
           std::to_string(g.Fade_status) + "," + std::to_string(g.Fade_status2) + " message " +
           std::to_string(engine().Mess.now_no) + " status " + std::to_string(engine().Mess.status);
  }
  void Tap(const W::Area& a) { fh_.TapAt(fh_.frame() + 1, W::X(a), W::Y(a)); }
  ::testing::AssertionResult Shows(const std::string& golden) {
    fh_.Step(30);
    return MatchesGolden(golden, fh_.Screenshot());
  }

  FrameHost fh_{WithGl()};
};

TEST_F(InvestigationRun, FromTheEpisodeStartThroughTheHallToTheSideRoomAndTheCourtRecord) {
  // The second episode started as the title's episode start starts it: its first part.
  Korvex& k = engine();
  k.Game_init();
  k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;  // as the title hands over
  k.Gwk.Scenario = 2;
  W::Install(k);
  Korvex::SET_RNO_0123(k.Gwk, Korvex::ScenarioFirstRoutine(2), 0, 0, 0);
  ASSERT_EQ(gwk().Rno_0, Korvex::RNO0_TANTEI);

  // The opening's page, then the hall.
  ASSERT_TRUE(Until([&] { return PageWaits(); }));
  EXPECT_TRUE(Shows("investigation_opening"));
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return Idle() && gwk().Room == 3; })) << State();
  EXPECT_EQ(engine().Bgwk[0].Bg256_no, kHall);
  EXPECT_TRUE(Shows("investigation_hall"));

  // L scrolls the hall to its far end, where its event plays.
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

  // The inspect window: the coat's spot answers.
  W::OpenInspect(engine());
  fh_.Step(2);
  EXPECT_EQ(W::Examine(engine(), 64, 32), kCoat);
  ASSERT_TRUE(Until([&] { return PageWaits(); }));
  EXPECT_TRUE(Shows("investigation_side_room_coat"));
  Tap(W::kNext);
  ASSERT_TRUE(Until([&] { return Idle(); })) << State();

  // R opens the court record; its back button leaves it.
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
