// The luminol game on the booted game, started by a stand-in room's script and played by
// touches: game 1 found and its pictures shown, game 0 left by its back button, game 4 after its
// lesson. Golden pictures of the first stamp, the blinking frame, the second picture and the
// room after the game.
#include <gtest/gtest.h>

#include <vector>

#include "minigame/luminol.h"
#include "minigame/mg_frame.h"
#include "tests/support/minigame_run.h"

namespace kxtest {
namespace {

using namespace kx::minigame;
using kx::engine::SW_LUMINOL;

constexpr std::uint8_t kScenario = 12, kRoom = 10;
constexpr std::uint16_t kRoomPicture = 30;
constexpr const char* kRooms = "investigation_rooms.mes";
constexpr int kBackButton = 16;  // the back button of the luminol game's button set
// Two clouds of about 92 frames each: taps this far apart always find a free spray.
constexpr unsigned long long kBetweenSprays = 50;

class LuminolRun : public MiniGameRunTest {
 protected:
  kx::engine::ROUTINE& game() { return sw().Top(); }
  bool Playing() { return game().Rno_0 == SW_LUMINOL && game().Rno_1 == LUMI_MAIN && game().Rno_2 == 2; }
  // The room's message asks for game `id` on its page's next button.
  void OpenFrom(const char* message) {
    StartRoomMessage(kScenario, kRoom, kRoomPicture, Named(kRooms, message));
    ASSERT_TRUE(StepToMessage(Named(kRooms, message))) << State();
    fh_.Step(30);
    TouchNext();
  }
  void Spray(int x, int y) {
    Touch(x, y);
    fh_.Step(kBetweenSprays);
  }
};

TEST_F(LuminolRun, GameOneFoundByThreeSpraysShowsItsPicturesAndEndsWithItsMessage) {
  OpenFrom("luminol_floor");
  ASSERT_TRUE(Until([&] { return Playing(); })) << State();
  SUBW_LUMINOL_WORK* w = sw_lumi(engine());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->game_id, 1);

  // Outside the rectangle (32, 64, 56, 56): sprays only.
  Spray(200, 150);
  Spray(20, 60);
  EXPECT_EQ(w->bldcnt[0], 0);
  Spray(60, 90);
  EXPECT_EQ(w->bldcnt[0], 1);
  // Once the clouds have gone the stamp shows alone.
  ASSERT_TRUE(Until([&] { return game().rtn3d[0].flag == 0 && game().rtn3d[1].flag == 0; }, 120));
  EXPECT_TRUE(Shows("luminol_first_stamp"));
  Spray(50, 80);
  Touch(70, 100);
  ASSERT_TRUE(Until([&] { return game().Rno_1 == LUMI_DISCOVERY; }, 10)) << State();
  EXPECT_EQ(w->bldcnt[0], 3);

  // The frame closes in and blinks; a touch on it shows the pictures one after another.
  ASSERT_TRUE(Until([&] { return game().Rno_2 == 3 && game().rtn3d[2].disp_off == 0; }, 200)) << State();
  EXPECT_TRUE(Shows("luminol_blinking_frame"));
  fh_.Step(45);
  Touch(60, 90, 3);
  std::vector<int> pictures;
  ASSERT_TRUE(Until([&] {
    if (game().Rno_1 == LUMI_DISCOVERY && game().Rno_2 == 6 && engine().Gwk.Fade_status2 == 0 &&
        (pictures.empty() || pictures.back() != engine().Bgwk[1].Bg256_no)) {
      pictures.push_back(engine().Bgwk[1].Bg256_no);
      if (pictures.size() == 2) { EXPECT_TRUE(Shows("luminol_picture_45")); }
    }
    return game().Rno_1 != LUMI_DISCOVERY;
  }, 600)) << State();
  EXPECT_EQ(pictures, (std::vector<int>{44, 45, 46}));

  ExpectLeftToMenuWith(172);
  fh_.Step(30);
  EXPECT_TRUE(Shows("luminol_after_the_exit"));
}

TEST_F(LuminolRun, GameZeroNeverFindsATraceAndItsBackButtonEndsIt) {
  OpenFrom("luminol_room");
  ASSERT_TRUE(Until([&] { return Playing(); })) << State();
  for (int i = 0; i < 3; ++i) Spray(60 + 40 * i, 90);
  EXPECT_EQ(game().Rno_1, LUMI_MAIN);
  EXPECT_EQ(sw_lumi(engine())->bldcnt[0], 0);
  TouchButton(kBackButton);
  ASSERT_TRUE(Until([&] { return game().Rno_1 == LUMI_UP_SCROLL || sw().stack == 0; }, 60)) << State();
  ExpectLeftToMenuWith(171);
}

TEST_F(LuminolRun, GameFourTeachesFirstThenIsPlayedToItsMessage) {
  OpenFrom("luminol_lesson");
  // The lesson in the lower window: a demonstration spray between its two pages.
  ASSERT_TRUE(StepToMessage(128, 400)) << State();
  EXPECT_EQ(engine().Gwk.Mess_active_win, 1);
  EXPECT_EQ(game().Rno_1, LUMI_TUTORIAL);
  fh_.Step(30);
  TouchNext();
  ASSERT_TRUE(Until([&] { return game().Rno_2 == 2; }, 120)) << State();
  ASSERT_TRUE(Until([&] { return game().Rno_2 == 1 && PageWaits(); }, 200)) << State();
  TouchNext();
  ASSERT_TRUE(Until([&] { return Playing(); }, 300)) << State();

  for (int i = 0; i < 3; ++i) Spray(140, 96);
  ASSERT_TRUE(Until([&] { return game().Rno_1 == LUMI_DISCOVERY && game().Rno_2 == 3; }, 200)) << State();
  fh_.Step(45);
  Touch(140, 96, 3);
  ExpectLeftToMenuWith(156);
}

}  // namespace
}  // namespace kxtest
