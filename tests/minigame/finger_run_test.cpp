// The fingerprint game on the booted game, started by a stand-in conversation's script and
// played by touches: the safe's print dusted by clicks and cleaned by swipes to its discovery
// and closing message, and the game given up by its back button. Golden pictures after the
// first puffs, mid-blow and of the discovery frame.
#include <gtest/gtest.h>

#include <vector>

#include "minigame/finger.h"
#include "minigame/mg_frame.h"
#include "tables/engine/display_tables.h"
#include "tests/support/minigame_run.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

constexpr std::uint8_t kScenario = 12, kRoom = 10;
constexpr std::uint16_t kRoomPicture = 30;
constexpr const char* kRooms = "investigation_rooms.mes";
// The stand-in safe print's centre, where one puff covers it.
constexpr int kPrintX = 128, kPrintY = 95;

class FingerprintRun : public MiniGameRunTest {
 protected:
  kx::engine::ROUTINE& game() { return sw().Top(); }
  SUBW_FINGER_WORK* work() { return sw_fng(engine()); }
  bool At(std::uint8_t step, int sub = -1) {
    return game().Rno_0 == SW_FINGER && game().Rno_1 == step && (sub < 0 || game().Rno_2 == sub);
  }
  void OpenSafe() {
    StartTalkMessage(kScenario, kRoom, kRoomPicture, Named(kRooms, "finger_safe"));
    ASSERT_TRUE(StepToMessage(Named(kRooms, "finger_safe"))) << State();
    fh_.Step(30);
    TouchNext();
    ASSERT_TRUE(Until([&] { return At(SW_FNG_RNO1_MAIN, 2); }, 900)) << State();
    EXPECT_EQ(work()->finger_id, FNG_ID_KINKO);
  }
  // A click: pressed and released on the same point.
  void Puff(int x, int y) {
    Touch(x, y);
    ASSERT_TRUE(Until([&] { return game().rtn3d[0].flag != 0 || game().rtn3d[1].flag != 0; }, 10)) << State();
    ASSERT_TRUE(Until([&] { return game().rtn3d[0].flag == 0 && game().rtn3d[1].flag == 0; }, 20)) << State();
  }
  // A swipe from (x, y) by (dx, 0), held there `hold` frames.
  void Swipe(int x, int y, int dx, unsigned long long hold) {
    const unsigned long long f = fh_.frame() + 1;
    auto px = [](int v) { return 4.0f * static_cast<float>(v) + 2; };
    fh_.TouchDownAt(f, px(x), px(y));
    for (int i = 1; i <= 4; ++i) fh_.TouchMoveAt(f + static_cast<unsigned long long>(i), px(x + dx * i / 4), px(y));
    fh_.TouchUpAt(f + 4 + hold, px(x + dx), px(y));
    fh_.Step(5 + hold);
  }
  std::size_t PowderOffPrint() {
    std::size_t n = 0;
    for (std::size_t i = 0; i < HD_PIXELS; ++i) n += work()->memmask[i] <= 79 && work()->membmp[i] != 0;
    return n;
  }
};

TEST_F(FingerprintRun, TheSafeDustedByClicksAndCleanedBySwipesIsFoundAndEndsWithMessage137) {
  OpenSafe();
  Puff(kPrintX, kPrintY);
  Puff(kPrintX, kPrintY);
  fh_.Step(8);
  EXPECT_TRUE(Shows("fingerprint_puffed"));
  EXPECT_GT(PowderOffPrint(), 0u);
  Swipe(kPrintX - 40, kPrintY, 60, 12);
  EXPECT_TRUE(Shows("fingerprint_blowing"));
  for (int i = 0; i < 10 && At(SW_FNG_RNO1_MAIN); ++i) Swipe(kPrintX - 40, kPrintY, 60, 30);
  ASSERT_TRUE(Until([&] { return At(SW_FNG_RNO1_DISCOVERY, 2); }, 200)) << State() << " off " << PowderOffPrint();
  EXPECT_GE(work()->score, static_cast<int>(kx::tables::FingerCheck(FNG_ID_KINKO)->min_cnt));
  fh_.Step(4);
  EXPECT_TRUE(Shows("fingerprint_discovery"));
  ASSERT_TRUE(Until([&] { return At(SW_FNG_RNO1_TUTORIAL, 1); }, 200)) << State();
  ASSERT_TRUE(StepToMessage(141, 300)) << State();
  fh_.Step(20);
  TouchNext();
  ExpectLeftToMenuWith(137);
}

TEST_F(FingerprintRun, TheSafeGivenUpByTheBackButtonEndsWithMessage136) {
  OpenSafe();
  Puff(kPrintX, kPrintY);
  Touch(18, 178);  // the back button's place
  ASSERT_TRUE(Until([&] { return At(SW_FNG_RNO1_EXIT); }, 10)) << State();
  EXPECT_EQ(work()->exitflag, 1);
  ExpectLeftToMenuWith(136);
}

}  // namespace
}  // namespace kxtest
