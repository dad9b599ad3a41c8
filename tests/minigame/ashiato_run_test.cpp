// The footprint game on the booted game, started by a stand-in conversation's script in the
// talk window and played by touches: the tutorial through a wrong person to the right one, the
// real game left by its back button while pouring, print 1 lifted, dried, inked and stamped to
// its flag, and print 2 compared with the right person. Golden pictures of the poured, drying,
// inking and stamped stages and of the comparison's result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "minigame/ashiato.h"
#include "minigame/ashiato_image.h"
#include "minigame/mg_frame.h"
#include "tables/display/picture_keys.h"
#include "subwindow/sw_obj_info.h"
#include "tables/engine/forensic_tables.h"
#include "tests/support/minigame_run.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

constexpr std::uint8_t kScenario = 12, kRoom = 10;
constexpr std::uint16_t kRoomPicture = 30;
constexpr const char* kRooms = "investigation_rooms.mes";
// The stand-in print's two lobes are filled by pours on their centres.
constexpr int kPourX = 128, kLobeY0 = 70, kLobeY1 = 130;

class FootprintRun : public MiniGameRunTest {
 protected:
  kx::engine::ROUTINE& game() { return sw().Top(); }
  SUBW_ASHIATO_WORK* work() { return sw_ashi(engine()); }
  bool At(std::uint8_t step, int sub = -1) {
    return game().Rno_0 == SW_ASHIATO && game().Rno_1 == step && (sub < 0 || game().Rno_2 == sub);
  }
  void OpenFrom(const char* message) {
    StartTalkMessage(kScenario, kRoom, kRoomPicture, Named(kRooms, message));
    ASSERT_TRUE(StepToMessage(Named(kRooms, message))) << State();
    fh_.Step(30);
    TouchNext();
  }
  // The message step shows `no`; its page is turned.
  void PassMessage(std::uint16_t no) {
    ASSERT_TRUE(Until([&] { return At(ASHI_MESS, 1) && work()->messno == no && PageWaits(); }, 600)) << State();
    fh_.Step(20);
    TouchNext();
    ASSERT_TRUE(Until([&] { return !At(ASHI_MESS); }, 300)) << State();
  }
  // Print `print` chosen by gliding the pointer onto it and tapping it.
  void ChoosePrint(std::uint8_t print) {
    const int x = print == 1 ? 247 : 130, y = print == 1 ? 145 : 61;
    ASSERT_TRUE(Until([&] { return At(ASHI_SELECT, 2); }, 400)) << State();
    Touch(x, y, 30);
    fh_.Step(40);
    Touch(x, y);
    ASSERT_TRUE(Until([&] { return At(ASHI_INIT2) || At(ASHI_MAIN); }, 200)) << State();
    EXPECT_EQ(work()->gameid, print);
  }
  void Pour(int x, int y) {
    const int parked = kx::tables::BeakerPos(work()->gameid)->posx;
    ASSERT_TRUE(Until([&] { return At(ASHI_MAIN) && !work()->pDraw && engine().Gwk.Fade_status2 == 0 &&
                                   work()->objposx == parked; }, 300))
        << State();
    Touch(x, y);
    ASSERT_TRUE(Until([&] { return work()->pDraw != nullptr; }, 5)) << State();
    ASSERT_TRUE(Until([&] { return work()->pDraw == nullptr; }, 80)) << State();
    EXPECT_EQ(work()->plasterdot, CountPlaster(*work()));
  }
  // Both lobes poured, the plaster dried and the cast inked; the game then shows message 143.
  // The first game's stages are pictured.
  void LiftAndInk(std::uint8_t print) {
    const bool pictures = print == 1;
    Pour(kPourX, kLobeY0);
    if (pictures) {
      fh_.Step(10);
      EXPECT_TRUE(Shows("footprint_poured"));
    }
    Pour(kPourX, kLobeY1);
    PassMessage(134);
    DryByTouches(pictures);
    PassMessage(138);
    PassMessage(140);
    InkByRoller(pictures);
  }
  // The drier blows while the touch is held on the plaster, over a grid of the print.
  void DryByTouches(bool pictures) {
    const int parked = kx::tables::DrierPos(work()->gameid)->posx;
    ASSERT_TRUE(Until([&] { return At(ASHI_DRY) && work()->objposx == parked && engine().Gwk.Fade_status2 == 0; }, 200))
        << State();
    bool shotDrying = !pictures;
    for (int pass = 0; pass < 4 && At(ASHI_DRY); ++pass)
      for (int y = 46; y <= 154 && At(ASHI_DRY); y += 12)
        for (int x = 110; x <= 146 && At(ASHI_DRY); x += 12) {
          Touch(x, y, 14);
          fh_.Step(15);
          EXPECT_EQ(work()->drydot, CountDry(*work()));
          if (!shotDrying && work()->drydot > work()->dryokdot / 3) {
            EXPECT_TRUE(Shows("footprint_drying"));
            shotDrying = true;
          }
        }
    ASSERT_TRUE(shotDrying);
  }
  // The roller grabbed at its top and dragged down and up twice.
  void InkByRoller(bool pictures) {
    ASSERT_TRUE(Until([&] { return At(ASHI_PAINT, 6); }, 300)) << State();
    auto f = fh_.frame() + 1;
    fh_.TouchDownAt(f, 4.0f * 128 + 2, 4.0f * 40 + 2);
    for (int pass = 0; pass < 2; ++pass) {
      for (int y = 42; y <= 190; y += 2) fh_.TouchMoveAt(++f, 4.0f * 128 + 2, 4.0f * y + 2);
      for (int y = 188; y >= 10; y -= 2) fh_.TouchMoveAt(++f, 4.0f * 128 + 2, 4.0f * y + 2);
    }
    fh_.TouchUpAt(++f, 4.0f * 128 + 2, 4.0f * 10 + 2);
    bool shotInking = !pictures;
    ASSERT_TRUE(Until([&] {
      if (!shotInking && At(ASHI_PAINT, 6) && work()->inkdot > work()->okdot / 2) {
        EXPECT_EQ(work()->inkdot, CountInk(*work()));
        EXPECT_TRUE(Shows("footprint_inking"));
        shotInking = true;
      }
      return !At(ASHI_PAINT, 6);
    }, 800)) << State();
    EXPECT_TRUE(shotInking);
    // The drag scheduled past the inking's end is lifted before the page is turned.
    if (fh_.frame() <= f) fh_.Step(f - fh_.frame() + 2);
  }
  // The profile list of the comparison: the card at (x, y) opened and presented.
  void Present(int x, int y) {
    ASSERT_TRUE(PresentCard(x, y)) << State();
    ASSERT_TRUE(Until([&] { return At(ASHI_COMP, 2); }, 300)) << State();
  }
  void ExpectLeftWith(std::uint16_t message) {
    ASSERT_TRUE(Until([&] { return engine().SubwAlloc.Empty(); }, 400)) << State();
    EXPECT_EQ(sw().stack, 0);
    const auto& base = sw().Rtn[0];
    EXPECT_EQ((std::vector<int>{base.Rno_0, base.Rno_1, base.Rno_2, base.Rno_3}), (std::vector<int>{5, 0, 0, 0}));
    const auto& g = engine().Gwk;
    EXPECT_EQ((std::vector<int>{g.Rno_0, g.Rno_1, g.Rno_2, g.Rno_3}), (std::vector<int>{4, 1, 0, 0}));
    ASSERT_TRUE(StepToMessage(message, 400)) << State();
  }
  bool Flag(int n) { return engine().Flag_check(0, n); }
  // The sliding picture's texture holds the picture's rows on top and see-through rows below,
  // whatever an earlier slide left in it.
  bool SlideShows(std::string_view key) {
    const auto& tex = work()->SlideTexture;
    const auto pic = MG_GetChrTexture(key);
    if (!tex || !pic || pic->width() < HD_W || tex->height() != pic->height() + 1024) return false;
    const std::size_t row = static_cast<std::size_t>(HD_W) * 4;
    for (int r = 0; r < pic->height(); ++r)
      if (std::memcmp(&tex->pixels()[r * row], &pic->pixels()[static_cast<std::size_t>(r) * pic->width() * 4], row) != 0)
        return false;
    return std::all_of(tex->pixels().begin() + static_cast<std::ptrdiff_t>(pic->height() * row), tex->pixels().end(),
                       [](std::uint8_t b) { return b == 0; });
  }
};

TEST_F(FootprintRun, TheRealGameLeftByItsBackButtonWhilePouringSetsNoFlag) {
  OpenFrom("footprint_prints");
  ChoosePrint(1);
  Pour(kPourX, kLobeY0);
  TouchButton(kx::subwindow::SW_OBJ_S2D014);
  ASSERT_TRUE(Until([&] { return work() == nullptr || work()->gameid == ASHI_GAVE_UP; }, 30)) << State();
  ExpectLeftWith(ASHI_MESS_GAVE_UP);
  EXPECT_FALSE(Flag(187) || Flag(188) || Flag(189));
}

TEST_F(FootprintRun, PrintOneIsLiftedDriedInkedAndStampedToItsFlagWithoutAComparison) {
  OpenFrom("footprint_prints");
  ChoosePrint(1);
  LiftAndInk(1);
  PassMessage(143);
  PassMessage(145);
  ASSERT_TRUE(Until([&] { return At(ASHI_EXIT); }, 300)) << State();
  EXPECT_TRUE(Shows("footprint_stamped"));
  ExpectLeftWith(144);
  EXPECT_TRUE(Flag(188));
  EXPECT_FALSE(Flag(187) || Flag(189));
}

TEST_F(FootprintRun, PrintTwoStampedAndComparedWithThePersonAtPositionTwoSetsItsFlag) {
  OpenFrom("footprint_prints");
  ChoosePrint(2);
  LiftAndInk(2);
  EXPECT_TRUE(SlideShows(kx::tables::CKEY2D_CHR_BLUE));
  PassMessage(143);
  ASSERT_TRUE(Until([&] { return At(ASHI_STAMP, 1); }, 60)) << State();
  EXPECT_TRUE(SlideShows(kx::tables::CKEY2D_CHR_STAMP_PAPER));
  PassMessage(145);
  PassMessage(146);
  ASSERT_TRUE(Until([&] { return At(ASHI_STAMP, 4); }, 60)) << State();
  EXPECT_TRUE(SlideShows(kx::tables::FootInfo(2)->stampbgid));
  Present(kCard2X, kCard2Y);
  EXPECT_EQ(work()->cpwk.ans, 1);
  ASSERT_TRUE(Until([&] { return work()->cpwk.rno == 6; }, 900)) << State();
  fh_.Step(30);
  EXPECT_TRUE(Shows("footprint_comparison_result"));
  ExpectLeftWith(143);
  EXPECT_TRUE(Flag(187));
  EXPECT_FALSE(Flag(188) || Flag(189));
}

TEST_F(FootprintRun, TheTutorialTeachesEachStageAndItsComparisonNeedsThePersonAtPositionFour) {
  OpenFrom("footprint_lesson");
  PassMessage(128);
  // The pointer glides onto the tutorial's print by itself.
  PassMessage(129);
  // The pour's lesson: a demonstration pour on its second page, then the player's pours.
  ASSERT_TRUE(Until([&] { return At(ASHI_MESS, 1) && work()->messno == 133 && PageWaits(); }, 400)) << State();
  fh_.Step(20);
  TouchNext();
  ASSERT_TRUE(Until([&] { return work()->sekkounum == 1 && !work()->pDraw && PageWaits(); }, 200)) << State();
  EXPECT_GT(work()->plasterdot, 0u);
  TouchNext();
  ASSERT_TRUE(Until([&] { return !At(ASHI_MESS); }, 300)) << State();
  Pour(kPourX, kLobeY0);
  Pour(kPourX, kLobeY1);
  // The drier's lesson: it parks, then blows by itself on the last page.
  ASSERT_TRUE(Until([&] { return At(ASHI_MESS, 1) && work()->messno == 137 && PageWaits(); }, 400)) << State();
  fh_.Step(20);
  TouchNext();
  ASSERT_TRUE(Until([&] { return !PageWaits(); }, 20)) << State();
  ASSERT_TRUE(Until([&] { return PageWaits() && sw().req == 0; }, 200)) << State();
  fh_.Step(20);
  TouchNext();
  // The last page blows the drier until the message ends by itself.
  ASSERT_TRUE(Until([&] { return work()->ca[0].info.cellIdx == 1 || !At(ASHI_MESS); }, 60)) << State();
  EXPECT_TRUE(At(ASHI_MESS)) << "the drier blows during the message";
  ASSERT_TRUE(Until([&] { return !At(ASHI_MESS); }, 300)) << State();
  DryByTouches(false);
  for (std::uint16_t m : {139, 140, 141, 142}) PassMessage(m);
  InkByRoller(false);
  for (std::uint16_t m : {143, 145, 146}) PassMessage(m);
  // A wrong person first: the comparison runs to its four letters and message 148, then the
  // list comes back for the person at position 4.
  Present(kCard2X, kCard2Y);
  EXPECT_EQ(work()->cpwk.ans, 0);
  ASSERT_TRUE(Until([&] { return At(ASHI_MESS); }, 900)) << State();
  EXPECT_FALSE(Flag(189));
  PassMessage(148);
  Present(kCard4X, kCard4Y);
  EXPECT_EQ(work()->cpwk.ans, 1);
  ASSERT_TRUE(Until([&] { return work()->cpwk.rno == 6; }, 900)) << State();
  ExpectLeftWith(142);
  EXPECT_TRUE(Flag(189));
  EXPECT_FALSE(Flag(187) || Flag(188));
}

}  // namespace
}  // namespace kxtest
