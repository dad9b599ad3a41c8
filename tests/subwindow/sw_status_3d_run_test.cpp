// The 3D examination on the booted game, by touches: the detail of entry 10 opens the view on
// its model; drags on the horizontal dial turn it half round and back, the slider zooms it out
// and in, a touch takes the cross-hair onto a hot spot, the examine button comes and a touch on
// it plays the close-up and starts the entry's remark; after the remark the back button returns
// to the detail. The view at rest, turned, zoomed out and with the cross-hair on the spot are
// golden pictures. Then the page's own requests: the first tutorial, through the court record
// to its explanation and back to the court window, and the pointing question on a model.
#include <gtest/gtest.h>

#include <functional>

#include "subwindow/sw_buttons.h"
#include "subwindow/sw_status_3d.h"
#include "tests/support/examination_scene.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

constexpr std::size_t kRow = 11, kBox = 5;  // entry 10's evidence row; the clasp
constexpr std::uint32_t kClaspRemark = 129;

class ExaminationRun : public ::testing::Test {
 protected:
  Korvex& k() { return scene_.k(); }
  STATUS_3D_WK& st() { return kx::subwindow::st3d_wk(k()); }
  bool Shown(int n) { return (k().SwWk.obj_flag[static_cast<std::size_t>(n)] & SW_OBJ_FLAG_DISP) != 0; }
  // A drag along the horizontal dial from x a to x b in one move.
  void TurnBy(float a, float b) { scene_.Drag({a, 166}, {b, 166}, 200); }

  FrameHost fh_{ExaminationScene::WithGl()};
  ExaminationScene scene_{fh_};
};

TEST_F(ExaminationRun, TurnZoomPointExamineAndBack) {
  ASSERT_TRUE(scene_.Start()) << scene_.State();
  ASSERT_TRUE(scene_.OpenDetail(0)) << scene_.State();
  ASSERT_TRUE(scene_.Examine()) << scene_.State();
  EXPECT_EQ(st().model_id, kRow);
  ASSERT_NE(st().pModel, nullptr);
  fh_.Step(2);
  EXPECT_TRUE(MatchesGolden("examine3d_at_rest", scene_.TouchScreen()));

  // 82 units of the dial are 90 degrees.
  const plat::Quat rest = st().pModel->q;
  TurnBy(60, 142);
  TurnBy(60, 142);
  EXPECT_EQ(st().dial_angY, 180u);
  EXPECT_EQ(st().drag[1], 0) << "released";
  fh_.Step(2);
  EXPECT_TRUE(MatchesGolden("examine3d_turned_180", scene_.TouchScreen()));
  TurnBy(142, 60);
  TurnBy(142, 60);
  EXPECT_EQ(st().dial_angY, 0u);
  const plat::Quat back = st().pModel->q;
  EXPECT_NEAR(std::abs(back.x * rest.x + back.y * rest.y + back.z * rest.z + back.w * rest.w), 1, 1e-4f);

  // The knob at 105 is over y 119..135; dragged up to 65 it reads 43.
  scene_.Drag({16, 126}, {16, 65}, 200);
  EXPECT_EQ(st().zoom, 43);
  fh_.Step(2);
  EXPECT_TRUE(MatchesGolden("examine3d_zoomed_out", scene_.TouchScreen()));
  scene_.Drag({16, 65}, {16, 127}, 200);
  EXPECT_EQ(st().zoom, 105);

  // A touch held on the spot takes the cross-hair there; the examine button comes.
  fh_.Step(2);
  const auto [x, y] = scene_.BoxCentre(kRow, kBox);
  const auto f = fh_.frame() + 1;
  fh_.TouchDownAt(f, 4.0f * x, 4.0f * y);
  fh_.TouchUpAt(f + 40, 4.0f * x, 4.0f * y);
  fh_.Step(45);
  const auto& cursor = k().SwWk.Top().rtn3d[ST3D_CURSOR_SLOT];
  EXPECT_EQ(cursor.x, x);
  EXPECT_EQ(cursor.y, y);
  EXPECT_EQ(st().hit, 1);
  ASSERT_TRUE(scene_.Until([&] { return Shown(SW_OBJ_BTN0D) && CheckObjIn(k().SwWk); }, 60));
  fh_.Step(2);
  EXPECT_TRUE(MatchesGolden("examine3d_on_a_spot", scene_.TouchScreen()));

  scene_.TapButton(SW_OBJ_BTN0D);
  ASSERT_TRUE(scene_.Until([&] { return k().SwWk.Top().Rno_1 == ST3D_RO1_MESSAGE; }, 200)) << scene_.State();
  EXPECT_EQ(k().Mess2.now_no, kClaspRemark);
  EXPECT_EQ(k().Gwk.Mess_active_win, 1);

  // The remark read to its end, the view comes back; back returns to the detail.
  for (int i = 0; i < 5 && !scene_.Examining(); ++i) {
    scene_.Until([&] { return (k().Mess2.status & Korvex::MES_ST_RT_WAIT) != 0 || scene_.Examining(); }, 300);
    if (!scene_.Examining()) scene_.Tap(128, 120);
    fh_.Step(2);
  }
  ASSERT_TRUE(scene_.Until([&] { return scene_.Examining(); }, 300)) << scene_.State();
  scene_.TapButton(SW_OBJ_BTN14);
  ASSERT_TRUE(scene_.Until([&] { return scene_.DetailAtRest(); }, 300)) << scene_.State();
  EXPECT_EQ(k().SwWk.stack, 2);
  EXPECT_TRUE(k().Model.Obj3DWork.empty()) << "the model is released";
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// The page's own messages: the tutorial's request and the pointing question.
constexpr std::uint32_t kTutorialPage = 129, kPointPage = 130;

class ExaminationPages : public ExaminationRun {
 protected:
  // The page read on to its end with taps on the next button.
  void ReadPage(const std::function<bool()>& done) {
    for (int i = 0; i < 6 && !done(); ++i) {
      scene_.Until([&] { return (k().Mess.status & Korvex::MES_ST_RT_WAIT) != 0 || done(); }, 300);
      if (!done()) scene_.Tap(128, 120);
    }
  }
};

TEST_F(ExaminationPages, TheTutorialPageOpensTheFirstTutorialWhichExplainsThenLeavesWith151) {
  ASSERT_TRUE(scene_.Start()) << scene_.State();
  k().Message_set(kTutorialPage);
  auto inView = [&] { return k().SwWk.Top().Rno_0 == SW_STATUS_3D; };
  ReadPage(inView);
  ASSERT_TRUE(scene_.Until(inView, 900)) << scene_.State();
  EXPECT_EQ(k().SwWk.tutorial, 1);
  ASSERT_TRUE(scene_.Until([&] { return k().SwWk.Top().Rno_1 == ST3D_RO1_TUTORIAL && k().SwWk.Top().Rno_2 == 1; }, 300))
      << scene_.State();
  EXPECT_EQ(st().model_id, k().Note_data_tbl[ST3D_TUTORIAL_NOTE[1]].objid);
  EXPECT_EQ(k().Mess2.now_no, 149);
  EXPECT_TRUE(k().Flag_check(0, ST3D_FLAG_TUTORIAL));
  // The explanation read to its end closes itself; the view's controls come.
  for (int i = 0; i < 6 && !scene_.Examining(); ++i) {
    scene_.Until([&] { return (k().Mess2.status & Korvex::MES_ST_RT_WAIT) != 0 || scene_.Examining(); }, 300);
    if (!scene_.Examining()) scene_.Tap(128, 120);
  }
  ASSERT_TRUE(scene_.Until([&] { return scene_.Examining(); }, 300)) << scene_.State();
  scene_.TapButton(SW_OBJ_BTN14);
  ASSERT_TRUE(scene_.Until([&] { return k().SwWk.Top().Rno_0 != SW_STATUS_3D; }, 300)) << scene_.State();
  EXPECT_EQ(k().SwWk.stack, 0) << "back to the court window";
  EXPECT_EQ(k().Mess.now_no, 151);
  EXPECT_EQ(k().SwWk.tutorial, 0);
}

TEST_F(ExaminationPages, ThePointingPageOpensTheViewWithoutAModel) {
  ASSERT_TRUE(scene_.Start()) << scene_.State();
  k().Message_set(kPointPage);
  auto pointing = [&] { return k().SwWk.Top().Rno_0 == SW_STATUS_3D && k().SwWk.Top().Rno_1 == ST3D_RO1_POINT; };
  ReadPage(pointing);
  ASSERT_TRUE(scene_.Until(pointing, 900)) << scene_.State();
  EXPECT_EQ(k().SwWk.point_3d, 1);
  EXPECT_EQ(k().Gwk.Scenario, 20);
  EXPECT_EQ(st().pModel, nullptr);
  EXPECT_FALSE(k().Sub_window_busy());
}

}  // namespace
}  // namespace kxtest
