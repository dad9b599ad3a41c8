// The cross-examination window and the point window on the booted game with scenario 13's
// stand-in trial pages. Real touches on the statement areas step through the testimony, the
// first statement has no way back, and the press button presses; on the pointing pages real
// touches move the pointer, the arrows scroll the wide picture, and the decide button answers
// with the spot's message, the lower screen's registers given back afterwards. The title
// panels, the statement pair, the picture with the pointer and the closing frame are compared
// with golden pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/app_core.h"
#include "engine/sub_window_req.h"
#include "script/message_blocks.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_point.h"
#include "subwindow/sw_quest.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/platform/render/golden.h"
#include "tests/support/booted_pack.h"
#include "tests/support/frame_host.h"
#include "tests/support/story_scene.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

constexpr std::uint8_t kScenario = 13;
// The testimony page's statements and the pointing page's messages, by their numbers.
constexpr std::uint16_t kFirst = 129, kSecond = 130, kThird = 131, kSecondPress = 133;
constexpr std::uint16_t kNarrowPage = 129, kElsewhere = 146, kOnTheSpot = 147;
constexpr int kPressButton = 14, kDecideButton = 2, kLeftArrow = 7, kRightArrow = 8;

class CrossExaminationScene : public BootedPackTest {
 protected:
  Korvex& k() { return engine(); }
  SUB_WINDOW_WK& sw() { return k().SwWk; }
  ROUTINE& top() { return sw().Top(); }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 600) { return fh_.StepUntil(pred, frames); }
  bool PageWaits() { return StoryScene::WaitsAtAPage(k()); }
  bool StatementWaits(std::uint16_t no) {
    return k().Gwk.Rno_0 == Korvex::RNO0_QUESTIONING && (k().Mess.status & Korvex::MES_ST_LOOP) != 0 &&
           k().Mess.now_no == no;
  }
  bool QuestionReady() {
    return top().Rno_0 == SW_QUEST && top().Rno_1 == SW_QUEST_MAIN &&
           top().rtn3d[SW_QUEST_BUTTON_SLOT].Rno_0 == QUEST_BUTTON_MAIN && !k().Sub_window_busy();
  }
  bool PointReady() { return top().Rno_0 == SW_POINT && top().Rno_1 == SW_POINT_MAIN && !k().Sub_window_busy(); }
  // Taps at (x, y) in 256 x 192 units, held for `hold` frames.
  void TapAt(int x, int y, unsigned long long hold = 1) {
    fh_.TapAt(fh_.frame() + 1, static_cast<float>(4 * x), static_cast<float>(4 * y), hold);
  }
  template <class Rect>
  void TapMiddle(const Rect& r, unsigned long long hold = 1) {
    TapAt(r.x + r.w / 2, r.y + r.h / 2, hold);
  }
  void TapButton(int n) { TapMiddle(sw_obj_info_tbl[static_cast<std::size_t>(n)].rect); }
  bool ButtonIn(int n) { return sw().Srtn[static_cast<std::size_t>(n)].Rno_0 == 2; }
  // Touches "next" at each page wait until the predicate holds.
  bool NextUntil(const std::function<bool()>& pred, int touches = 16) {
    for (int i = 0; i < touches; ++i) {
      if (!Until([&] { return pred() || (PageWaits() && !k().Sub_window_busy()); })) return false;
      if (pred()) return true;
      fh_.TapAt(fh_.frame() + 1, StoryScene::kNextX, StoryScene::kNextY);
      Until([&] { return !PageWaits(); }, 30);
    }
    return pred();
  }
  // The pointing page of scenario 13, its court window asked for.
  void StartPointing() {
    StoryScene::Start(k(), kScenario);
    k().Message_read(kx::script::MESS_TYPE_HOUTEI);  // the scenario's second page
    k().Message_set(kx::script::MESSAGE_OFFSET);
  }
  std::string State() {
    return "routine " + std::to_string(k().Gwk.Rno_0) + "/" + std::to_string(k().Gwk.Rno_1) + " message " +
           std::to_string(k().Mess.now_no) + " window " + std::to_string(top().Rno_0) + "/" +
           std::to_string(top().Rno_1) + "/" + std::to_string(top().Rno_2) + " busy " +
           std::to_string(k().Sub_window_busy());
  }
  plat::Image LowerScreen() { return Crop(fh_.Screenshot(), 0, 768, 1024, 768); }

};

TEST_F(CrossExaminationScene, TouchesOnTheStatementAreasStepThroughTheTestimonyAndThePressPresses) {
  StoryScene::Start(k(), kScenario);
  ASSERT_TRUE(NextUntil([&] { return top().Rno_0 == SW_QUEST; })) << "the cross-examination did not open: " << State();
  ASSERT_TRUE(Until([&] {
    return top().Rno_1 == SW_QUEST_APPEAR0 && top().Rno_3 == 2 && top().rtn3d[1].scale >= 100;
  })) << "the title panels did not open: " << State();
  EXPECT_TRUE(MatchesGolden("crossexam_title_panels", LowerScreen()));

  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kFirst) && QuestionReady(); })) << State();
  EXPECT_EQ(top().rtn3d[SW_QUEST_BUTTON_SLOT].pallet, QUEST_BUTTON_DISABLED) << "no way back";
  TapMiddle(kx::tables::quest_touch_tbl[0]);
  fh_.Step(30);
  EXPECT_TRUE(StatementWaits(kFirst)) << "back on the first statement shows nothing";
  EXPECT_TRUE(QuestionReady());

  TapMiddle(kx::tables::quest_touch_tbl[1]);
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecond) && QuestionReady(); })) << State();
  EXPECT_EQ(top().rtn3d[SW_QUEST_BUTTON_SLOT].pallet, 0);
  EXPECT_TRUE(MatchesGolden("crossexam_statement_pair", LowerScreen()));
  TapMiddle(kx::tables::quest_touch_tbl[1]);
  ASSERT_TRUE(Until([&] { return StatementWaits(kThird) && QuestionReady(); })) << State();
  TapMiddle(kx::tables::quest_touch_tbl[0]);
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecond) && QuestionReady(); })) << "back: " << State();

  // The press: the window leaves for the court window; the press conversation asks for it again.
  ASSERT_TRUE(Until([&] { return ButtonIn(kPressButton); }));
  TapButton(kPressButton);
  ASSERT_TRUE(Until([&] { return k().Mess.now_no == kSecondPress && PageWaits(); })) << State();
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(top().Rno_0, SW_HOUTEI);
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kThird) && QuestionReady(); })) << State();
  EXPECT_EQ(sw().Rtn[0].Rno_0, SW_HOUTEI) << "back over the court window";
}

TEST_F(CrossExaminationScene, TouchesPointScrollAndDecideWithTheSpotsAnswer) {
  StartPointing();
  ASSERT_TRUE(Until([&] { return k().Mess.now_no == kx::script::MESSAGE_OFFSET && PageWaits() &&
                                 top().Rno_0 == SW_HOUTEI && !k().Sub_window_busy(); }))
      << State();
  const auto before = k().Reg;
  ASSERT_TRUE(NextUntil([&] { return PointReady(); })) << "the point window did not open: " << State();
  EXPECT_NE(sw().obj_flag[kRightArrow] & SW_OBJ_FLAG_DISP, 0) << "the wide picture shows its right arrow";

  TapAt(60, 120, 12);
  ASSERT_TRUE(Until([&] { return k().Tantei.finger_pos_x == 60 && k().Tantei.finger_pos_y == 120; }, 40))
      << "the touch did not move the pointer";
  fh_.Step(2);
  EXPECT_TRUE(MatchesGolden("point_picture_pointer", LowerScreen()));

  ASSERT_TRUE(Until([&] { return ButtonIn(kRightArrow); }));
  TapButton(kRightArrow);
  ASSERT_TRUE(Until([&] { return top().Rno_1 == SW_POINT_LR_SCROLL; }, 30)) << "the arrow did not scroll";
  ASSERT_TRUE(Until([&] { return PointReady(); }, 200));
  EXPECT_GT(k().Bgwk[0].Bg256_pos_x, 0);
  EXPECT_EQ(k().Tantei.finger_pos_x, 60) << "the arrow's touch left the pointer";
  EXPECT_NE(sw().obj_flag[kLeftArrow] & SW_OBJ_FLAG_DISP, 0);
  ASSERT_TRUE(Until([&] { return ButtonIn(kLeftArrow); }));
  TapButton(kLeftArrow);
  ASSERT_TRUE(Until([&] { return top().Rno_1 == SW_POINT_LR_SCROLL; }, 30));
  ASSERT_TRUE(Until([&] { return PointReady(); }, 200));
  EXPECT_EQ(k().Bgwk[0].Bg256_pos_x, 0);

  // Row 0's spot lies at (208..256, 48..91) of the picture.
  TapAt(230, 70, 12);
  ASSERT_TRUE(Until([&] { return k().Tantei.finger_pos_x == 230 && k().Tantei.finger_pos_y == 70; }, 40));
  ASSERT_TRUE(Until([&] { return ButtonIn(kDecideButton); }));
  TapButton(kDecideButton);
  ASSERT_TRUE(Until([&] { return top().Rno_1 == SW_POINT_DECIDE && top().Rno_2 == 1 && top().rtn3d[0].timer == 5; },
                    30))
      << State();
  EXPECT_TRUE(MatchesGolden("point_closing_frame", LowerScreen()));
  ASSERT_TRUE(Until([&] { return k().Mess.now_no == kOnTheSpot && PageWaits(); })) << State();
  EXPECT_EQ(top().Rno_0, SW_HOUTEI) << "popped back to the court window";
  ASSERT_TRUE(Until([&] { return !k().Sub_window_busy() && k().Gwk.Fade_status2 == 0; }));
  // The blend control is not given back: it is the one every lower fade-in with the scan-line
  // flag set ends with, and the touch screen's blend is off, so it shows the same either way.
  EXPECT_EQ(k().Reg.BLDCNT2, 0x0946);
  EXPECT_EQ(k().Reg.DISPCNT2, before.DISPCNT2);
  EXPECT_EQ(k().Reg.BG1VOFS2, before.BG1VOFS2);
  EXPECT_EQ(k().Reg.BG2VOFS, before.BG2VOFS);
  EXPECT_EQ(k().Reg.BLDALPHA2, before.BLDALPHA2);
  EXPECT_EQ(k().Reg.DISPCNT & 0x6400u, before.DISPCNT & 0x6400u);
  EXPECT_EQ(sw().Scan.flag, 1);
}

TEST_F(CrossExaminationScene, ANarrowPictureHasNoArrowsAndAMissAnswersElsewhere) {
  StartPointing();
  k().Message_set(kNarrowPage);
  ASSERT_TRUE(NextUntil([&] { return PointReady(); })) << State();
  EXPECT_EQ(sw().obj_flag[kLeftArrow] & SW_OBJ_FLAG_DISP, 0);
  EXPECT_EQ(sw().obj_flag[kRightArrow] & SW_OBJ_FLAG_DISP, 0);
  TapAt(60, 120, 12);
  ASSERT_TRUE(Until([&] { return k().Tantei.finger_pos_x == 60 && k().Tantei.finger_pos_y == 120; }, 40));
  ASSERT_TRUE(Until([&] { return ButtonIn(kDecideButton); }));
  TapButton(kDecideButton);
  ASSERT_TRUE(Until([&] { return k().Mess.now_no == kElsewhere && PageWaits(); })) << State();
}

}  // namespace
}  // namespace kxtest
