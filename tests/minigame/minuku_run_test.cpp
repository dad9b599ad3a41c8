// The perceive game on the booted game, started by the stand-in trial pages' scripts and played
// by touches: the guided demonstration to its closing message. Golden picture of the eye.
#include <gtest/gtest.h>

#include <vector>

#include "minigame/minuku.h"
#include "subwindow/sw_quest.h"
#include "subwindow/sw_stack.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/support/minigame_run.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

constexpr const char* kTrial4 = "trial_4.mes";
constexpr const char* kTrial6 = "trial_6.mes";
constexpr std::uint8_t kPerceivePage = 4;
// The armband icon's middle, the perceive button's and the retry question's give-up row.
constexpr int kIconX = 128, kIconY = 10, kButtonX = 128, kButtonY = 9, kGiveUpX = 128, kGiveUpY = 104;

class MinukuRun : public MiniGameRunTest {
 protected:
  kx::engine::ROUTINE& game() { return sw().Top(); }
  bool At(std::uint8_t step, std::uint8_t sub) {
    return game().Rno_0 == SW_MINUKU && game().Rno_1 == step && game().Rno_2 == sub;
  }
  // Scenario 6's fourth page: its testimony in the cross-examination window over the court window,
  // the armband out; a tap on the icon opens the intro, which hands over to the game.
  void Testimony(std::uint8_t scenario = 6, std::uint8_t page = kPerceivePage, const char* file = kTrial6,
                 const char* first = "court", const char* testimony = "perceive_testimony") {
    Korvex& k = engine();
    StartTrialMessage(scenario, Named(file, first));
    for (int p = 1; p < page; ++p) k.Message_read(Korvex::MESS_TYPE_HOUTEI);
    k.Gwk.Status_flag[0] |= Korvex::STSF_MINUKU_UI | Korvex::STSF_MINUKU_ENABLE;
    k.Flag_set(0, 122, 1);
    auto& s = sw();
    s.req = 0;
    s.Rtn[0] = {};
    s.Rtn[0].Rno_0 = kx::engine::SW_HOUTEI;
    s.Rtn[0].Rno_1 = 4;
    s.stack = 1;
    s.Rtn[1] = {};
    s.Rtn[1].Rno_0 = kx::engine::SW_QUEST;
    s.Rtn[1].Rno_1 = kx::subwindow::SW_QUEST_APPEAR1;  // its entry after the panels, as a window it returns to
    k.Gwk.Bk_start_mess = 129;
    k.Message_set(Named(file, testimony));
    ASSERT_TRUE(Until([&] {
      auto* icon = k.KX_FindObjWork(kx::tables::OBJID_MINUWAKU);
      return s.Top().Rno_0 == kx::engine::SW_QUEST && s.Top().Rno_1 == kx::subwindow::SW_QUEST_MAIN && icon &&
             icon->free32().udewa_y() == 20 && (k.Mess.status & Korvex::MES_ST_LOOP);
    }, 900)) << State();
    Touch(kIconX, kIconY);
    ASSERT_TRUE(Until([&] { return game().Rno_0 == SW_MINUKU_SELECT; }, 200)) << State();
  }
  // The testimony plays in perceive mode with the button in.
  void Playing() {
    ASSERT_TRUE(Until([&] {
      const auto* w = sw_mnk(engine());
      return At(MNK_MAIN, 0) && w && w->btnstatus == 1 && w->btnctrl == 0;
    }, 900)) << State();
  }
  SUBW_MINUKU_WORK& work() { return *sw_mnk(engine()); }
  // The button's press, once its first frames have passed.
  void Press() {
    ASSERT_TRUE(Until([&] { return work().btnenable == 0 || work().stopflag; }, 100)) << State();
    Touch(kButtonX, kButtonY);
    fh_.Step(2);
  }
  // Paused on the decide button.
  void Paused() {
    ASSERT_TRUE(Until([&] { return work().btnstatus == 3 && work().btnctrl == 0; }, 100)) << State();
  }
  // A drag from (x, y) by (dx, dy) in 256 x 192 units over `steps` frames.
  void Drag(int x, int y, int dx, int dy, int steps) {
    const auto f = fh_.frame() + 1;
    fh_.TouchDownAt(f, 4.0f * x + 2, 4.0f * y + 2);
    for (int i = 1; i <= steps; ++i)
      fh_.TouchMoveAt(f + i, 4.0f * (x + dx * i / steps) + 2, 4.0f * (y + dy * i / steps) + 2);
    fh_.TouchUpAt(f + steps + 1, 4.0f * (x + dx) + 2, 4.0f * (y + dy) + 2);
    fh_.Step(steps + 3);
  }
  // The game has closed, `levels` levels down, with its message in the main window.
  void ExpectClosed(std::uint8_t from, int levels, const char* file, const char* message, bool flag) {
    ASSERT_TRUE(Until([&] { return engine().SubwAlloc.Empty(); }, 600)) << State();
    EXPECT_EQ(sw().stack, from - levels);
    EXPECT_EQ(engine().Flag_check(2u, 11u), flag);
    EXPECT_EQ(engine().Mess.now_no, Named(file, message));
  }

  // The page's message, then its next button.
  void Page(std::uint8_t scenario, const char* file, const char* message) {
    StartTrialMessage(scenario, Named(file, message));
    ASSERT_TRUE(StepToMessage(Named(file, message))) << State();
    fh_.Step(30);
    TouchNext();
  }
};

TEST_F(MinukuRun, TheDemonstrationMovesTheLensOntoTheHabitAndClosesWithItsMessage) {
  Page(4, kTrial4, "perceive_demo");
  ASSERT_TRUE(Until([&] { return At(MNK_AUTO, 2); }, 900)) << State();
  SUBW_MINUKU_WORK* w = sw_mnk(engine());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ((std::vector<int>{w->scr_x, w->scr_y}), (std::vector<int>{276, 114}));
  EXPECT_EQ(engine().Get_Active_Mess().now_no, Named(kTrial4, "perceive_demo_press"));
  const bool flag = engine().Flag_check(2u, 11u);
  const std::uint8_t levels = sw().stack;
  ASSERT_TRUE(Until([&] { return w->btnctrl == 0 && w->btnstatus == 1; }, 120)) << State();
  Touch(128, 9);
  ASSERT_TRUE(Until([&] { return At(MNK_KUSE_UP, 0); }, 400)) << State();
  fh_.Step(4);
  EXPECT_TRUE(Shows("perceive_eye"));
  ASSERT_TRUE(Until([&] { return engine().SubwAlloc.Empty(); }, 400)) << State();
  EXPECT_EQ(sw().stack, levels - 1);
  EXPECT_EQ(engine().Flag_check(2u, 11u), flag);
  ASSERT_TRUE(StepToMessage(Named(kTrial4, "perceive_demo_over"), 400)) << State();
}

TEST_F(MinukuRun, ThePerceivedHabitClosesTheGameAndItsWindowWithItsMessage) {
  Testimony();
  const std::uint8_t levels = sw().stack;  // the court window, the cross-examination, the intro
  ASSERT_TRUE(Until([&] { return game().Rno_2 == 4 && pMwk(engine()) && pMwk(engine())->rotbg.scale > 2048; }, 400))
      << State();
  EXPECT_TRUE(Shows("perceive_opening_eye"));
  Playing();
  ASSERT_TRUE(Until([&] { return engine().Mess2.minuku_kuse_on != 0; }, 600)) << State();
  Press();
  Paused();
  EXPECT_TRUE(Shows("perceive_paused_lens"));
  // The lens moves by half again of each frame's step of the drag, from (176, 128) onto the habit
  // at (154, 208); the first frame, where the touch lands, moves it not at all.
  Drag(65, 122, -15, 54, 6);
  EXPECT_EQ((std::vector<int>{work().scr_x, work().scr_y}), (std::vector<int>{152, 206}));
  EXPECT_TRUE(kuseHitCheck(engine())) << work().scr_x << "," << work().scr_y;
  Press();
  ASSERT_TRUE(Until([&] { return At(MNK_KUSE_UP, 0); }, 400)) << State();
  ExpectClosed(levels, 2, kTrial6, "perceive_found", false);
}

TEST_F(MinukuRun, APressOutsideTheHabitMissesWithItsMessage) {
  Testimony();
  const std::uint8_t levels = sw().stack;
  Playing();
  ASSERT_TRUE(Until([&] { return work().btnenable == 0; }, 60)) << State();
  ASSERT_EQ(engine().Mess2.minuku_kuse_on, 0) << "the habit shows before the button reacts";
  Press();
  Paused();
  Press();
  ExpectClosed(levels, 2, kTrial6, "perceive_missed", false);
}

TEST_F(MinukuRun, GivingUpAtTheRetryQuestionSetsTheFlagAndLeavesTheCrossExamination) {
  Testimony();
  const std::uint8_t levels = sw().stack;
  Playing();
  ASSERT_TRUE(Until([&] { return At(MNK_REPEAT, 1); }, 900)) << State();
  EXPECT_TRUE(Shows("perceive_retry_question"));
  Touch(kGiveUpX, kGiveUpY);
  ExpectClosed(levels, 1, kTrial6, "perceive_missed", true);
}

TEST_F(MinukuRun, TheTutorialsMissShowsItsLessonAndThenItsTestimonyAgain) {
  Testimony(4, 1, kTrial4, "lower_screen", "perceive_tutorial");
  ASSERT_TRUE(Until([&] { return At(MNK_TUTORIAL, 2); }, 900)) << State();
  EXPECT_EQ(work().ansId, 0);
  // By half again of the drag's own steps, from (192, 112) onto the habit at (208, 376).
  Drag(100, 10, 11, 176, 8);
  EXPECT_TRUE(kuseHitCheck(engine())) << work().scr_x << "," << work().scr_y;
  ASSERT_TRUE(Until([&] { return engine().Get_Active_Mess().now_no == Named(kTrial4, "perceive_lesson_found"); }, 60))
      << State();
  Playing();
  EXPECT_EQ(engine().Get_Active_Mess().now_no, Named(kTrial4, "perceive_tutorial_testimony"));
  ASSERT_TRUE(Until([&] { return work().btnenable == 0; }, 60)) << State();
  ASSERT_EQ(engine().Mess2.minuku_kuse_on, 0) << "the habit shows before the button reacts";
  Press();
  Paused();
  Press();
  ASSERT_TRUE(Until([&] { return engine().Get_Active_Mess().now_no == Named(kTrial4, "perceive_lesson_missed"); }, 200))
      << State();
  ASSERT_TRUE(Until([&] { return At(MNK_MAIN, 0); }, 300)) << State();
  EXPECT_EQ(engine().Get_Active_Mess().now_no, Named(kTrial4, "perceive_tutorial_testimony"));
  EXPECT_EQ(work().stopflag, 0);
  EXPECT_NE(sw_mnk(engine()), nullptr) << "the tutorial's miss does not close the game";
}

}  // namespace
}  // namespace kxtest
