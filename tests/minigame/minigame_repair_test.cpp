// The scanner and the perceive lens on the booted game, and the mini-game picture read: the
// pointer's own animation, the exit's player flag and a target without a row, the lens opening
// about its line, a big picture's bottom-left corner.
#include <gtest/gtest.h>

#include "display/cell/nitro_cell_drawer.h"
#include "minigame/mg_frame.h"
#include "minigame/minuku.h"
#include "minigame/x1000.h"
#include "platform/image.h"
#include "tests/support/game_engine.h"
#include "tests/support/minigame_run.h"

namespace kxtest {
namespace {

using namespace kx::minigame;
constexpr std::uint32_t BE_TRANS = 0x20000000;  // the object is drawn

// The animation a cell drawer plays, read through its protected field.
struct AnimOf : kx::nitro::NitroCellDrawer {
  static int Index(const kx::nitro::NitroCellDrawer& d) { return d.*(&AnimOf::m_animIndex); }
};

class ScannerRepair : public MiniGameRunTest {
 protected:
  kx::engine::ROUTINE& game() { return sw().Top(); }
  SUBW_X1000_WORK* work() { return sw_x1000(engine()); }
  bool At(std::uint8_t step) { return game().Rno_0 == SW_X1000 && game().Rno_1 == step; }
  void ToPlay() {
    StartRoomMessage(9, 21, 30, Named("investigation_rooms.mes", "scanner_target1"));
    ASSERT_TRUE(StepToMessage(Named("investigation_rooms.mes", "scanner_target1"))) << State();
    fh_.Step(30);
    TouchNext();
    ASSERT_TRUE(Until([&] { return At(RNO1_X1000_MAIN) && engine().Gwk.Fade_status2 == 0; }, 900)) << State();
  }
  // The exit step from the running device, with the flag the exit reads.
  void Leave(std::uint8_t swFlag) {
    engine().SwFlag = swFlag;
    game().Rno_1 = RNO1_X1000_EXIT, game().Rno_2 = 0;
    ASSERT_TRUE(Until([&] { return game().Rno_0 != SW_X1000; }, 200)) << State();
  }
};

TEST_F(ScannerRepair, ThePointerCellPlaysItsAnimationTwo) {
  ToPlay();
  const auto& point = work()->bgcell[CELL_POINT];
  ASSERT_NE(point.animCtrl, nullptr);
  EXPECT_EQ(AnimOf::Index(*point.animCtrl), 2);
}

// The player is shown again by the flag at the exit, whatever target the device ran.
TEST_F(ScannerRepair, TheExitShowsThePlayerAgainOnlyForAFlagOfFourOrLess) {
  struct Case {
    std::uint8_t swFlag;
    bool shown;
  } cases[] = {{3, true}, {4, true}, {9, false}};
  for (const Case& c : cases) {
    ToPlay();
    ASSERT_NE(engine().Obj.pPlayerWk, nullptr);
    EXPECT_EQ(engine().Obj.pPlayerWk->be_flag & BE_TRANS, 0u) << "hidden while the device runs";
    ASSERT_EQ(work()->gameId, 1);
    Leave(c.swFlag);
    EXPECT_EQ((engine().Obj.pPlayerWk->be_flag & BE_TRANS) != 0, c.shown) << int(c.swFlag);
  }
}

TEST_F(ScannerRepair, ATargetWithoutARowLeavesWithoutTheChoiceScreensFlag) {
  ToPlay();
  work()->gameId = 12, work()->sceflag = 0;
  ASSERT_FALSE(engine().Flag_check(3, 0));
  Leave(12);
  EXPECT_FALSE(engine().Flag_check(3, 0)) << "no choice was made";
}

// Half way the picture is half its height, its line at y 81 staying where it is.
TEST_F(ScannerRepair, TheLensOpensAndClosesAboutTheLineAt81) {
  auto* g = engine().G2();
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->BGExtra, nullptr);
  for (int bottom : {32, 56, 68, 80}) {
    engine().Reg.WIN0V2 = static_cast<std::uint16_t>(0x1100 | bottom);
    minukuBGExtra(engine());
    const float sy = static_cast<float>(MinukuEyeScale(engine().Reg.WIN0V2)) / 4096.0f;
    const float top = g->BGExtra->GetPos(true).y + 96;
    EXPECT_NEAR(top + 81 * sy, 81, 0.01) << bottom;
    EXPECT_NEAR(top + 192 * sy, 81 + 111 * sy, 0.01) << "the lower rim closes on the line too";
  }
  engine().Reg.WIN0V2 = 0x1100 | 32;
  minukuBGExtra(engine());
  EXPECT_NEAR(g->BGExtra->GetPos(true).y, -96, 0.01) << "open: the picture in its place";
}

// A 4 x 4 picture whose bottom row is red, read as 4 x 2 and 2 x 2: the bottom rows come first.
TEST(MiniGamePictureRepair, ABiggerPictureGivesItsBottomLeftCornerFromTheBottomRowUp) {
  plat::Image img(4, 4, 0x000000FF);
  img.Fill(0xFF0000FF, 0, 3, 4, 1);  // bottom row red
  img.Fill(0x00FF00FF, 0, 2, 1, 1);  // second row from the bottom: green at its left
  auto tex = plat::render::Texture::FromImage(img, "p");
  const auto k = kxtest::MakeEngine();
  for (int w : {4, 2}) {
    const Pixels px = PixelsOfPicture(*k, tex.get(), "p", w, 2);
    ASSERT_EQ(px.size(), static_cast<std::size_t>(w * 2));
    EXPECT_EQ(px[0], (Color32{255, 0, 0, 255})) << w;
    EXPECT_EQ(px[static_cast<std::size_t>(w) - 1], (Color32{255, 0, 0, 255})) << w;
    EXPECT_EQ(px[static_cast<std::size_t>(w)], (Color32{0, 255, 0, 255})) << w;
  }
}

}  // namespace
}  // namespace kxtest
