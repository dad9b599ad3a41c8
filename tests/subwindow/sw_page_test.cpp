// The lower screen on a booted game: scenario 4's trial page asks for the blank window and
// then for the resting one between its page waits, and every "next" still passes its page;
// then the court's button set slides in, and real touches on its buttons press R and start
// the save. Both screens at the set's four moments are compared with golden pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_core.h"
#include "engine/sub_window_req.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_obj_info.h"
#include "tests/platform/render/golden.h"
#include "tests/support/booted_pack.h"
#include "tests/support/frame_host.h"
#include "tests/support/story_scene.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

constexpr std::uint8_t kScenario = 4;
// Points of the buttons' touch areas, in the lower screen's 1024 x 768 units.
constexpr float kCourtRecordX = 236 * 4, kCourtRecordY = 12 * 4;  // button 4
constexpr float kSaveX = 18 * 4, kSaveY = 12 * 4;                 // button 49

class LowerScreenPage : public BootedPackTest {
 protected:
  Korvex& k() { return engine(); }

  // The trial part runs without asking for its court window: nothing but the page's own
  // requests changes the lower screen. The resting windows have no next button, so a touch
  // area that presses A stands in for it.
  void StartPage() {
    StoryScene::Start(k(), kScenario, false);
    k().EntryTpCheckRect(0, 0, 36, 255, 152, "TpTouchButtonA", 0);
  }
  bool WaitForPage(int maxFrames = 400) {
    return fh_.StepUntil([this] { return StoryScene::WaitsAtAPage(k()); }, maxFrames);
  }
  void TapNext() {
    fh_.TapAt(fh_.frame(), StoryScene::kNextX, StoryScene::kNextY);
    fh_.Step(3);
  }

};

TEST_F(LowerScreenPage, TheBlankAndRestingRequestsLetThePagesGoOn) {
  StartPage();
  ASSERT_TRUE(WaitForPage());
  EXPECT_EQ(k().SwWk.Rtn[0].Rno_0, SW_IDLE);
  TapNext();
  ASSERT_TRUE(WaitForPage()) << "the second page waits";
  EXPECT_EQ(k().SwWk.stack, 0);
  EXPECT_EQ(k().SwWk.Rtn[0].Rno_0, SW_BLANK) << "level 0 turned blank";
  EXPECT_EQ(k().SwWk.Rtn[0].Rno_1, 1);
  EXPECT_FALSE(k().Sub_window_busy()) << "the blank window settled on its own request";
  TapNext();
  ASSERT_TRUE(fh_.StepUntil([this] { return StoryScene::Ended(k()); }, 400)) << "the script went on";
  // The blank window has no answer to the resting request: it stays, and nothing waits on it.
  EXPECT_EQ(k().SwWk.Rtn[0].Rno_0, SW_BLANK);
  EXPECT_EQ(k().SwWk.req, 0);
  EXPECT_FALSE(k().Sub_window_busy());
}

TEST_F(LowerScreenPage, TheCourtsButtonsSlideInAnswerTouchesAndLeave) {
  int courtRecordPresses = 0;
  StartPage();
  k().RegisterTpHandler("TpTouchButtonR", [&courtRecordPresses](Korvex& e) {
    ++courtRecordPresses;
    e.TpTouchButtonCommon(Korvex::PAD_BUTTON_R);
  });
  ASSERT_TRUE(WaitForPage());
  SetObjDispFlag(k(), k().SwWk, SW_BTN_REQ_HOUTEI);
  fh_.Step(7);
  auto& court = k().SwWk.Srtn[SW_OBJ_BTN05];
  auto& save = k().SwWk.Srtn[SW_OBJ_BTN31];
  EXPECT_EQ(court.Rno_0, 1) << "sliding in";
  EXPECT_EQ(save.Rno_0, 1);
  EXPECT_TRUE(MatchesGolden("sw_court_set_sliding_in", fh_.Screenshot()));
  fh_.Step(5);
  ASSERT_EQ(court.Rno_0, 2) << "at rest, touchable";
  ASSERT_EQ(save.Rno_0, 2);
  EXPECT_TRUE(MatchesGolden("sw_court_set_at_rest", fh_.Screenshot()));

  fh_.TapAt(fh_.frame(), kCourtRecordX, kCourtRecordY);
  fh_.Step(1);
  EXPECT_EQ(courtRecordPresses, 1) << "button 4 presses R";
  // R at the page wait opens the court record; this page shows the buttons alone, so the trial
  // goes back to its main step before the record's window is asked for.
  EXPECT_EQ(k().Gwk.Rno_0, Korvex::RNO0_STATUS);
  k().SET_RNO_FromBackUp();
  k().SwWk.req = 0;
  EXPECT_EQ(court.Rno_2, 1) << "its pressed look while the page waits";
  EXPECT_TRUE(MatchesGolden("sw_court_set_pressed", fh_.Screenshot()));
  fh_.Step(20);
  EXPECT_EQ(court.Rno_2, 0);

  SetObjDispFlag(k(), k().SwWk, SW_BTN_REQ_HIDE);
  fh_.Step(4);
  EXPECT_EQ(court.Rno_0, 3) << "leaving";
  EXPECT_TRUE(MatchesGolden("sw_court_set_leaving", fh_.Screenshot()));
  fh_.Step(10);
  EXPECT_EQ(court.Rno_0, 0);

  SetObjDispFlag(k(), k().SwWk, SW_BTN_REQ_HOUTEI);
  fh_.Step(12);
  ASSERT_EQ(save.Rno_0, 2);
  fh_.TapAt(fh_.frame(), kSaveX, kSaveY);
  ASSERT_TRUE(fh_.StepUntil([this] { return k().Gwk.Rno_0 == Korvex::RNO0_SAVE; }, 4))
      << "button 49 starts the save";
}

}  // namespace
}  // namespace kxtest
