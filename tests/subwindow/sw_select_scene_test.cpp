// The choice window on the booted game: scenario 10's stand-in trial page asks a two-way and a
// three-way question. Real touches on the answer panels pick them and the script goes on at the
// chosen answer's message; the save button during a choice saves through the save screen and
// the choice comes back with the cursor on the same answer; the verdict's end of the episode
// leads the lower screen from the court window through the title sub-window to the save
// window. The panels sliding in, the cursor zooming, the picked panel tinted and its blink are
// compared with golden pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/app_core.h"
#include "app/screens/screen_save_load.h"
#include "engine/sub_window_req.h"
#include "platform/host.h"
#include "subwindow/sw_select.h"
#include "subwindow/sw_select_cursor.h"
#include "subwindow/sw_title.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/platform/render/golden.h"
#include "tests/support/booted_pack.h"
#include "tests/support/find_shown.h"
#include "tests/support/frame_host.h"
#include "tests/support/story_scene.h"
#include "tests/support/tap_shown.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;
using PopUp = ScreenSaveLoad::PopUpStatus;

constexpr std::uint8_t kScenario = 10;
// The page's messages, by their number in the block.
constexpr std::uint16_t kSouth = 130, kHour = 131, kEvening = 134, kVerdict = 135;
constexpr float kSaveX = 72, kSaveY = 48;  // the save button (49), 1024 x 768 units

class ChoiceWindowScene : public BootedPackTest {
 protected:
  Korvex& k() { return engine(); }
  SUB_WINDOW_WK& sw() { return k().SwWk; }
  ROUTINE& choice() { return sw().Top(); }
  bool ChoiceShown() { return sw().Top().Rno_0 == SW_SELECT; }
  bool ChoiceAtRest() {
    return ChoiceShown() && choice().Rno_1 == SW_SELECT_MAIN && sw().sw_cur.Rno_0 == SELECT_CURSOR_MAIN &&
           !k().Sub_window_busy();
  }
  bool WaitForChoice() {
    return fh_.StepUntil([this] { return ChoiceAtRest(); }, 600);
  }
  bool WaitForPage() {
    return fh_.StepUntil([this] { return StoryScene::WaitsAtAPage(k()) && !k().Sub_window_busy(); }, 600);
  }
  // The centre of answer a of a layout, 1024 x 768 units.
  void TapAnswer(int layout, int a) {
    const auto& r = kx::tables::sw_select_tp_tbl[static_cast<std::size_t>(layout * 3 + a)];
    kxtest::TapAtRect(fh_, fh_.frame(), r);
  }
  void TapNext() {
    fh_.TapAt(fh_.frame(), StoryScene::kNextX, StoryScene::kNextY);
    fh_.Step(3);
  }
  plat::Node* Find(const std::string& name) { return FindShownNamed(fh_, name); }
  ScreenSaveLoad* SaveScreen() {
    plat::Node* n =
        FindShown(fh_.host().world(), [](plat::Node* n) { return n->GetComponent<ScreenSaveLoad>() != nullptr; });
    return n != nullptr ? n->GetComponent<ScreenSaveLoad>() : nullptr;
  }
  void Tap(const std::string& name) { TapShown(fh_, name); }
  // Picks answer a by a touch and follows the script to its page.
  void PickAndReach(int layout, int a, std::uint16_t message) {
    TapAnswer(layout, a);
    ASSERT_TRUE(fh_.StepUntil([this] { return ChoiceShown() && choice().Rno_1 == SW_SELECT_DECIDE; }, 4));
    EXPECT_EQ(k().Mess.cursol, a);
    ASSERT_TRUE(WaitForPage());
    EXPECT_EQ(k().Mess.now_no, message) << "the script went on at the chosen answer";
  }

};

TEST_F(ChoiceWindowScene, TouchesOnThePanelsPickTheAnswersAndTheScriptFollows) {
  StoryScene::Start(k(), kScenario);
  ASSERT_TRUE(fh_.StepUntil([this] { return ChoiceShown() && choice().Rno_1 == SW_SELECT_APPEAR; }, 600))
      << "the question asked for the choice window";
  ASSERT_TRUE(fh_.StepUntil([this] { return choice().rtn3d[0].y > 12; }, 30));
  EXPECT_TRUE(MatchesGolden("choice_panels_sliding_in", fh_.Screenshot()));
  ASSERT_TRUE(fh_.StepUntil([this] { return sw().sw_cur.Rno_0 == SELECT_CURSOR_APPEAR && sw().sw_cur.timer == 2; },
                            120));
  EXPECT_TRUE(MatchesGolden("choice_cursor_zooming", fh_.Screenshot()));
  ASSERT_TRUE(WaitForChoice());
  EXPECT_EQ(choice().Rno_3, 0) << "two plates: two answers";
  EXPECT_NE(k().Tex.KX_FindTextureByName("select1"), nullptr);

  TapAnswer(0, 1);
  ASSERT_TRUE(fh_.StepUntil([this] { return choice().Rno_1 == SW_SELECT_DECIDE; }, 4));
  EXPECT_EQ(choice().rtn3d[1].pallet, 1);
  EXPECT_TRUE(MatchesGolden("choice_picked_tinted", fh_.Screenshot()));
  ASSERT_TRUE(fh_.StepUntil([this] { return choice().Rno_2 == 1 && choice().rtn3d[1].disp_off == 1; }, 10));
  EXPECT_TRUE(MatchesGolden("choice_picked_blink_hidden", fh_.Screenshot()));
  ASSERT_TRUE(WaitForPage());
  EXPECT_EQ(k().Mess.now_no, kSouth) << "the script went on at the chosen answer";
  EXPECT_EQ(sw().Top().Rno_0, SW_HOUTEI) << "the choice window popped back to the court window";

  TapNext();
  ASSERT_TRUE(WaitForChoice());
  EXPECT_EQ(k().Mess.now_no, kHour);
  EXPECT_EQ(choice().Rno_3, 1) << "three plates: three answers";
  EXPECT_TRUE(MatchesGolden("choice_three_at_rest", fh_.Screenshot()));
  PickAndReach(1, 2, kEvening);
}

TEST_F(ChoiceWindowScene, TheSaveButtonDuringAChoiceSavesAndTheCursorComesBackToTheSameAnswer) {
  StoryScene::Start(k(), kScenario);
  ASSERT_TRUE(WaitForChoice());
  PickAndReach(0, 0, kSouth - 1);
  TapNext();
  ASSERT_TRUE(WaitForChoice());
  // The pad's cursor keys, which the touch screen has none of, put the cursor on the third answer.
  k().Mess.cursol = 2;
  fh_.Step(2);
  ASSERT_EQ(sw().sw_cur.now_y, kx::tables::sw_select_tp_tbl[5].y + 1);
  ASSERT_TRUE(fh_.StepUntil([this] { return sw().Srtn[49].Rno_0 == 2; }, 60));
  fh_.TapAt(fh_.frame(), kSaveX, kSaveY);
  ASSERT_TRUE(fh_.StepUntil([this] { return SaveScreen() != nullptr; }, 120)) << "the save screen opened";
  EXPECT_EQ(k().Gwk.Rno_0, Korvex::RNO0_SAVE);
  EXPECT_EQ(sw().Top().Rno_0, SW_SAVE) << "the save window over the choice";
  EXPECT_EQ(sw().Rtn[sw().stack - 1u].Rno_0, SW_SELECT);
  ScreenSaveLoad* save = SaveScreen();
  Tap("SaveYesButton");
  EXPECT_TRUE(Korvex::IsCommonLoadDataExists()) << "saved";
  ASSERT_TRUE(fh_.StepUntil([&] { return save->popUpStatus() == PopUp::GotoTitle; }, 200));
  Tap("PopUpNoButton");
  ASSERT_TRUE(WaitForChoice()) << "the choice came back";
  EXPECT_EQ(k().Mess.cursol, 2);
  const auto& r = kx::tables::sw_select_tp_tbl[5];
  EXPECT_EQ(sw().sw_cur.now_y, r.y + 1) << "the cursor on the same answer";
  PickAndReach(1, 2, kEvening);
}

TEST_F(ChoiceWindowScene, TheVerdictEndsTheEpisodeThroughTheTitleAndTheSaveWindow) {
  StoryScene::Start(k(), kScenario);
  ASSERT_TRUE(WaitForChoice());
  PickAndReach(0, 1, kSouth);
  TapNext();
  ASSERT_TRUE(WaitForChoice());
  PickAndReach(1, 2, kEvening);
  TapNext();
  ASSERT_TRUE(WaitForPage());
  ASSERT_EQ(k().Mess.now_no, kVerdict);
  fh_.TapAt(fh_.frame(), StoryScene::kNextX, StoryScene::kNextY);
  ASSERT_TRUE(fh_.StepUntil([this] { return sw().Rtn[0].Rno_0 == SW_TITLE; }, 60)) << "the court window's request 49";
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(sw().Rtn[0].Rno_1, SW_TITLE_RNO1_EP_CLEAR);
  ASSERT_TRUE(fh_.StepUntil([this] { return k().Gwk.Rno_0 == Korvex::RNO0_SAVE; }, 4));
  EXPECT_EQ(k().Gwk.Rno_2, 2);
  EXPECT_EQ(k().Gwk.Rno_3, 1);
  ASSERT_TRUE(fh_.StepUntil([this] { return sw().Rtn[0].Rno_0 == SW_SAVE; }, 10)) << "request 34";
  ASSERT_TRUE(fh_.StepUntil([this] { return SaveScreen() != nullptr; }, 120)) << "the save screen opened";
  Tap("SaveYesButton");
  EXPECT_TRUE(Korvex::IsCommonLoadDataExists()) << "saved";
  ASSERT_TRUE(fh_.StepUntil([this] { return sw().Rtn[0].Rno_0 == SW_BLANK; }, 300)) << "request 36: the blank window";
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(sw().Scan.flag, 0);
}

}  // namespace
}  // namespace kxtest
