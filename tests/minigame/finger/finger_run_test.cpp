// The fingerprint game on the booted game, played by touches. Started by a stand-in
// conversation's script: the safe's print dusted by clicks and cleaned by swipes to its discovery
// and closing message, and the game given up by its back button. Started by an entry's remark in
// the 3D view: the lesson's print through its pages, its lift and a wrong person to the right
// one, and the prints that hand back to the view. Golden pictures after the first puffs,
// mid-blow, of the discovery frame, of the lifted print and of the comparison's result.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "minigame/finger/finger.h"
#include "minigame/mg_frame.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_status_3d.h"
#include "tables/engine/display_tables.h"
#include "tests/support/examination_scene.h"
#include "tests/support/minigame_run.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

constexpr std::uint8_t kScenario = 12, kRoom = 10;
constexpr std::uint16_t kRoomPicture = 30;
constexpr const char* kRooms = "investigation_rooms.mes";
// The stand-in safe print's centre, where one puff covers it.
constexpr int kPrintX = 128, kPrintY = 95;
// The centres of the lesson's print and of the other two, the same for both.
constexpr int kLessonX = 122, kLessonY = 112, kShoeX = 121, kShoeY = 97;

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
  // Two puffs on (x, y), then swipes across it until the print is found.
  void DustAndBlow(int x, int y) {
    ASSERT_TRUE(Until([&] { return At(SW_FNG_RNO1_MAIN, 2); }, 900)) << State();
    Puff(x, y);
    Puff(x, y);
    for (int i = 0; i < 10 && At(SW_FNG_RNO1_MAIN); ++i) Swipe(x - 40, y, 60, 30);
    ASSERT_TRUE(Until([&] { return !At(SW_FNG_RNO1_MAIN); }, 200)) << State() << " off " << PowderOffPrint();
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

namespace kxtest {
namespace {

using namespace kx::minigame;
namespace sub = kx::subwindow;

// The room page's three court-record entries by list position, their evidence rows (whose
// remarks ask for the game) and the print each asks for; every row's hot spot is its box 0.
struct Evidence {
  int slot;
  std::size_t row;
  std::uint8_t print;
  int x, y;                // the print's centre on the touch screen
  std::uint16_t message;   // the game's message once the print is found
  friend void PrintTo(const Evidence& e, std::ostream* os) { *os << "print " << int{e.print}; }
};
constexpr Evidence kLesson{0, 16, FNG_ID_TUTORIAL, kLessonX, kLessonY, 0};
constexpr Evidence kSlipper{1, 51, FNG_ID_MINAMI, kShoeX, kShoeY, 139};
constexpr Evidence kSandal{2, 28, FNG_ID_MINAMI2, kShoeX, kShoeY, 140};

class FingerprintFrom3D : public FingerprintRun {
 protected:
  // The room's page fills an empty court record; the entry's detail and 3D view are opened,
  // the cross-hair is held on the hot spot, the examine button pressed and the remark read to
  // its end, when the game takes the model.
  void ExamineSpotOf(const Evidence& e) {
    StartRoomMessage(kScenario, kRoom, kRoomPicture, Named(kRooms, "finger_evidence"));
    engine().St.item_file.fill(kx::scenario::NOTE_EMPTY);
    engine().St.item_page_max = 0;
    ASSERT_TRUE(StepToMessage(Named(kRooms, "finger_evidence"))) << State();
    fh_.Step(30);
    ASSERT_TRUE(scene_.OpenDetail(e.slot)) << scene_.State();
    ASSERT_TRUE(scene_.Examine()) << scene_.State();
    ASSERT_EQ(kx::subwindow::st3d_wk(engine()).model_id, e.row);
    fh_.Step(2);
    const auto [x, y] = scene_.BoxCentre(e.row, 0);
    const auto f = fh_.frame() + 1;
    fh_.TouchDownAt(f, 4.0f * x, 4.0f * y);
    fh_.TouchUpAt(f + 40, 4.0f * x, 4.0f * y);
    fh_.Step(45);
    ASSERT_TRUE(Until([&] { return (sw().obj_flag[sub::SW_OBJ_BTN0D] & sub::SW_OBJ_FLAG_DISP) != 0 &&
                                   sub::CheckObjIn(sw()); }, 60))
        << State();
    scene_.TapButton(sub::SW_OBJ_BTN0D);
    ASSERT_TRUE(Until([&] { return sw().Top().Rno_1 == sub::ST3D_RO1_MESSAGE; }, 200)) << scene_.State();
    for (int i = 0; i < 5 && game().Rno_0 != SW_FINGER; ++i) {
      Until([&] { return PageWaits() || game().Rno_0 == SW_FINGER; }, 300);
      if (game().Rno_0 != SW_FINGER) TouchNext();
      fh_.Step(2);
    }
    ASSERT_TRUE(Until([&] { return game().Rno_0 == SW_FINGER; }, 60)) << scene_.State();
    EXPECT_EQ(game().Rno_1, SW_FNG_RNO1_FROM_3D);
    EXPECT_EQ(sw().stack, 4) << "over the menu, the record, the detail and the view";
    EXPECT_EQ(kx::subwindow::st3d_wk(engine()).pModel, nullptr) << "the game holds the model";
  }
  // The message step shows `no`; its pages are turned until the step is left.
  void ReadMessage(std::uint16_t no) {
    ASSERT_TRUE(Until([&] { return At(SW_FNG_RNO1_TUTORIAL, 1) && ActiveMess().now_no == no && PageWaits(); }, 900))
        << State() << " request " << int{sw().req} << " busy " << static_cast<int>(sw().busy) << " bar " << int{sw().bar_req};
    for (int i = 0; i < 6 && At(SW_FNG_RNO1_TUTORIAL); ++i) {
      if (!Until([&] { return PageWaits() || !At(SW_FNG_RNO1_TUTORIAL); }, 400)) break;
      if (!At(SW_FNG_RNO1_TUTORIAL)) break;
      fh_.Step(20);
      TouchNext();
      Until([&] { return !PageWaits() || !At(SW_FNG_RNO1_TUTORIAL); }, 30);
    }
    ASSERT_TRUE(Until([&] { return !At(SW_FNG_RNO1_TUTORIAL); }, 300)) << State();
  }

  ExaminationScene scene_{fh_};
};

TEST_F(FingerprintFrom3D, TheLessonsPrintIsDustedLiftedAndComparedUntilThePersonAtPositionFour) {
  ExamineSpotOf(kLesson);
  ASSERT_TRUE(Until([&] { return At(SW_FNG_RNO1_TUTORIAL); }, 900)) << State();
  EXPECT_EQ(work()->finger_id, FNG_ID_TUTORIAL);
  // The lesson: a demonstration puff, then a demonstration blow, before the play.
  ReadMessage(130);
  DustAndBlow(kLesson.x, kLesson.y);
  EXPECT_GE(work()->score, static_cast<int>(kx::tables::FingerCheck(FNG_ID_TUTORIAL)->min_cnt));
  ReadMessage(136);
  // The frame closes in, then the print rises to the story screen with the next page.
  ASSERT_TRUE(Until([&] { return At(SW_FNG_RNO1_TUTORIAL, 1) && ActiveMess().now_no == 137 && PageWaits(); }, 900))
      << State();
  EXPECT_TRUE(Shows("fingerprint_lifted"));
  ReadMessage(137);
  // A wrong person: the comparison runs to its end and the list comes back.
  ASSERT_TRUE(PresentCard(kCard2X, kCard2Y)) << State();
  ASSERT_TRUE(Until([&] { return At(SW_FNG_RNO1_COMPARISON, 1); }, 300)) << State();
  EXPECT_EQ(work()->cpwk->ans, 0);
  ASSERT_TRUE(Until([&] { return At(SW_FNG_RNO1_COMP_MAIN); }, 1200)) << State();
  ASSERT_TRUE(PresentCard(kCard4X, kCard4Y)) << State();
  ASSERT_TRUE(Until([&] { return At(SW_FNG_RNO1_COMPARISON, 1); }, 300)) << State();
  EXPECT_EQ(work()->cpwk->ans, 1);
  ASSERT_TRUE(Until([&] { return work()->cpwk->rno == 6; }, 1200)) << State();
  fh_.Step(30);
  EXPECT_TRUE(Shows("fingerprint_comparison_result"));
  ExpectLeftToMenuWith(137);
}

class FingerprintBackTo3D : public FingerprintFrom3D, public ::testing::WithParamInterface<Evidence> {};

TEST_P(FingerprintBackTo3D, IsFoundAndHandsBackToTheViewWhichLeavesToTheDetail) {
  const Evidence& e = GetParam();
  ExamineSpotOf(e);
  DustAndBlow(e.x, e.y);
  EXPECT_EQ(work()->finger_id, e.print);
  ReadMessage(e.message);
  ASSERT_TRUE(Until([&] { return sw().Top().Rno_0 == kx::engine::SW_STATUS_3D; }, 600)) << State();
  const auto& view = sw().Top();
  EXPECT_EQ((std::vector<int>{view.Rno_0, view.Rno_1, view.Rno_2, view.Rno_3}), (std::vector<int>{13, 3, 1, 1}));
  EXPECT_EQ(sw().stack, 3);
  EXPECT_TRUE(engine().SubwAlloc.Empty());
  ASSERT_TRUE(Until([&] { return scene_.DetailAtRest(); }, 600)) << scene_.State();
  EXPECT_TRUE(engine().Model.Obj3DWork.empty()) << "the model is released";
  EXPECT_EQ((std::vector<int>{engine().Reg.BLDY, engine().Reg.BLDY2}), (std::vector<int>{0, 0})) << "both screens are back";
}

INSTANTIATE_TEST_SUITE_P(Prints, FingerprintBackTo3D, ::testing::Values(kSlipper, kSandal),
                         [](const auto& info) { return info.param.print == FNG_ID_MINAMI ? "Slipper" : "Sandal"; });

}  // namespace
}  // namespace kxtest
