// The strongbox on the booted game, asked for by a stand-in room's pages and played by touches:
// the first visit opened with the two digits it gives, a later visit left by the back button
// after a wrong code. Golden pictures of the keypad with digits and of the opened safe.
#include <gtest/gtest.h>

#include <vector>

#include "minigame/strongbox.h"
#include "minigame/strongbox_hit.h"
#include "tests/support/minigame_run.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

constexpr std::uint8_t kStrongboxScenario = 12, kRoom = 1;
constexpr std::uint16_t kRoomPicture = 30;
constexpr const char* kRooms = "investigation_rooms.mes";
constexpr int kBackButton = 16;

class StrongboxRun : public MiniGameRunTest {
 protected:
  kx::engine::ROUTINE& game() { return sw().Top(); }
  bool Reading() { return game().Rno_0 == SW_STRONGBOX && game().Rno_1 == 1 && game().Rno_2 == 4; }
  void OpenFrom(const char* message, bool visited) {
    StartRoomMessage(kStrongboxScenario, kRoom, kRoomPicture, Named(kRooms, message));
    engine().Flag_set(0, KINKO_FLAG_VISITED, visited ? 1 : 0);
    ASSERT_TRUE(StepToMessage(Named(kRooms, message))) << State();
    fh_.Step(30);
    TouchNext();
    ASSERT_TRUE(Until([&] { return Reading(); }, 600)) << State();
  }
  // A click on key index `key` while the keypad reads keys.
  void Key(int key) {
    ASSERT_TRUE(Until([&] { return Reading(); }, 60)) << State();
    const auto& row = kKinkoKeys[static_cast<std::size_t>(key)];
    Touch(row.x + row.length / 2, row.y);
    ASSERT_TRUE(Until([&] { return !Reading(); }, 10)) << State();
  }
  static std::vector<int> Level(const kx::engine::ROUTINE& r) { return {r.Rno_0, r.Rno_1, r.Rno_2, r.Rno_3}; }
};

TEST_F(StrongboxRun, TheFirstVisitTypedFourAndSevenAfterTheGivenDigitsOpensTheSafe) {
  OpenFrom("strongbox_first", false);
  KINKO_DATA* w = sw_kin(engine());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Code[0], 3);
  EXPECT_EQ(w->Code[1], 1);
  Key(3);  // 4
  fh_.Step(12);
  EXPECT_TRUE(Shows("strongbox_keypad_digits"));
  Key(6);  // 7
  ASSERT_TRUE(Until([&] { return engine().Flag_check(0, KINKO_FLAG_OPENED); }, 600)) << State();
  fh_.Step(2);
  EXPECT_TRUE(Shows("strongbox_opened"));
  ASSERT_TRUE(Until([&] { return sw().stack == 2; }, 120)) << State();
  EXPECT_EQ(Level(sw().Rtn[1]), (std::vector<int>{6, 0, 0, 0}));
  EXPECT_EQ(Level(sw().Rtn[2]), (std::vector<int>{10, 0, 0, 0}));
  const auto& g = engine().Gwk;
  EXPECT_EQ((std::vector<int>{g.Rno_0, g.Rno_1, g.Rno_2, g.Rno_3}), (std::vector<int>{4, 1, 0, 0}));
  EXPECT_TRUE(engine().Flag_check(0, KINKO_FLAG_OPENED));
  EXPECT_TRUE(engine().Flag_check(0, KINKO_FLAG_VISITED));
  EXPECT_TRUE(engine().SubwAlloc.Empty());
}

TEST_F(StrongboxRun, ALaterVisitWithAWrongCodeLeftByTheBackButtonReturnsToTheMenu) {
  OpenFrom("strongbox_again", true);
  for (int key : {0, 1, 2, 3}) Key(key);
  ASSERT_TRUE(Until([&] { return Reading(); }, 600)) << State();
  EXPECT_FALSE(engine().Flag_check(0, KINKO_FLAG_OPENED));
  EXPECT_EQ(sw_kin(engine())->InputIndex, 0);
  TouchButton(kBackButton);
  ASSERT_TRUE(Until([&] { return sw().stack == 0; }, 200)) << State();
  EXPECT_EQ(Level(sw().Rtn[0]), (std::vector<int>{5, 2, 2, 0}));
  EXPECT_TRUE(engine().Flag_check(0, KINKO_FLAG_LEFT));
  EXPECT_FALSE(engine().Flag_check(0, KINKO_FLAG_OPENED));
}

}  // namespace
}  // namespace kxtest
