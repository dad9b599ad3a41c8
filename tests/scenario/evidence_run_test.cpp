// The 3D examination played headless on the booted game, by touches: court-record entry 10's
// model in its first pose, the cross-hair taken onto a hot spot, the close-up's glide; then
// entry 19, its skip taken off as the tutorial takes it, playing its own demo with its fades
// and its parts erased. The pictures are the camera's part of the lower screen.
#include <gtest/gtest.h>

#include <string>

#include "scenario/evidence.h"
#include "tables/generated/engine_evidence_data.h"
#include "tests/support/examination_scene.h"
#include "engine/evidence_links.h"

namespace kxtest {
namespace {

using kx::subwindow::ST3D_RO1_GETDEMO;
using kx::subwindow::ST3D_RO1_MESSAGE;

constexpr int kSlotClasp = 0, kSlotCard = 3;  // entries 10 and 19: rows 11 and 1
constexpr std::uint32_t kClaspRemark = 129, kSleeveRemark = 138;

class EvidenceRun : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scene_.Start()) << scene_.State(); }
  Korvex& engine() { return scene_.k(); }
  std::uint8_t Step() { return engine().SwWk.Top().Rno_1; }
  bool Shown(const char* node) {
    auto& m = *scene_.Model().mesh;
    const int n = m.FindNode(node);
    return n >= 0 && m.NodeActive(n);
  }
  // A touch held on the spot until the cross-hair rests there, then the examine button.
  void ExamineSpot(std::pair<int, int> at) {
    const auto f = fh_.frame() + 1;
    fh_.TouchDownAt(f, 4.0f * at.first, 4.0f * at.second);
    fh_.TouchUpAt(f + 40, 4.0f * at.first, 4.0f * at.second);
    fh_.Step(45);
    ASSERT_TRUE(scene_.Until([&] { return engine().SwWk.Srtn[kx::subwindow::SW_OBJ_BTN0D].Rno_0 == 2; }, 60));
    scene_.TapButton(kx::subwindow::SW_OBJ_BTN0D);
  }
  // The close-up has run this many frames.
  bool CloseUpAt(int frames) {
    if (!scene_.Until([&] { return Step() == ST3D_RO1_GETDEMO && engine().SwWk.Top().Rno_2 == 1; }, 30)) return false;
    fh_.Step(static_cast<unsigned long long>(frames + 1));
    return true;
  }
  // The remark read to its end and the view left for the court record's list.
  void BackToTheList() {
    for (int i = 0; i < 5 && !scene_.Examining(); ++i) {
      scene_.Until([&] { return (engine().Mess2.status & Korvex::MES_ST_RT_WAIT) != 0 || scene_.Examining(); }, 300);
      if (!scene_.Examining()) scene_.Tap(128, 120);
      fh_.Step(2);
    }
    ASSERT_TRUE(scene_.Until([&] { return scene_.Examining(); }, 300)) << scene_.State();
    scene_.TapButton(kx::subwindow::SW_OBJ_BTN14);
    ASSERT_TRUE(scene_.Until([&] { return scene_.DetailAtRest(); }, 300)) << scene_.State();
    scene_.TapButton(kx::subwindow::SW_OBJ_BTN03);
    fh_.Step(2);
  }

  FrameHost fh_{ExaminationScene::WithGl()};
  ExaminationScene scene_{fh_};
};

TEST_F(EvidenceRun, ACrossHairOnAHotSpotThenTheCloseUpsOfTwoEntries) {
  // Entry 10: row 11's model in its first pose, its cards hidden.
  ASSERT_TRUE(scene_.OpenDetail(kSlotClasp)) << scene_.State();
  ASSERT_TRUE(scene_.Examine()) << scene_.State();
  fh_.Step(2);
  EXPECT_FALSE(Shown("card01") || Shown("card2") || Shown("card3"));
  EXPECT_TRUE(Shown("cap"));
  EXPECT_TRUE(MatchesGolden("evidence_entry10_first_pose", scene_.View()));

  // The cross-hair on box 5's middle finds it; the examine button starts the close-up.
  ExamineSpot(scene_.BoxCentre(11, 5));
  ASSERT_TRUE(CloseUpAt(0)) << scene_.State();
  EXPECT_TRUE(MatchesGolden("evidence_entry10_glide_frame00", scene_.View()));
  fh_.Step(15);
  EXPECT_TRUE(MatchesGolden("evidence_entry10_glide_frame15", scene_.View()));
  fh_.Step(15);
  EXPECT_EQ(engine().SwWk.Top().Rno_2, 2) << "the glide ends at its thirtieth frame";
  EXPECT_TRUE(MatchesGolden("evidence_entry10_glide_frame30", scene_.View()));
  ASSERT_TRUE(scene_.Until([&] { return Step() == ST3D_RO1_MESSAGE; }, 200)) << scene_.State();
  EXPECT_EQ(engine().Mess2.now_no, kClaspRemark) << "box 5's message";
  BackToTheList();

  // Entry 19: row 1, whose own demo plays once the tutorial has taken its skip off.
  ASSERT_TRUE(scene_.Until([&] { return engine().SwWk.Top().Rno_0 == kx::engine::SW_STATUS && !engine().Sub_window_busy(); }))
      << scene_.State();
  const auto& r = kx::tables::cur_rect_tbl[kSlotCard];
  scene_.Tap(r.x + r.w / 2.0f, r.y + r.h / 2.0f);
  ASSERT_TRUE(scene_.Until([&] { return scene_.DetailAtRest(); })) << scene_.State();
  ASSERT_TRUE(scene_.Examine()) << scene_.State();
  engine().Evidence().EvidenceDemoSkipOff();
  fh_.Step(2);
  EXPECT_FALSE(Shown("card01"));
  EXPECT_TRUE(Shown("card2") && Shown("card3") && Shown("cap"));
  EXPECT_TRUE(MatchesGolden("evidence_entry19_first_pose", scene_.View()));
  ExamineSpot(scene_.BoxCentre(1, 2));
  ASSERT_TRUE(scene_.Until([&] { return Step() == ST3D_RO1_GETDEMO; }, 10));

  // Its fade out ends with the cards and cap erased; the picture comes back without them.
  ASSERT_TRUE(scene_.Until([&] { return engine().Gwk.Fade_status2 != 0; }, 300)) << "the fade out";
  ASSERT_TRUE(scene_.Until([&] { return !Shown("cap"); }, 120));
  EXPECT_FALSE(Shown("card01") || Shown("card2") || Shown("card3"));
  ASSERT_TRUE(scene_.Until([&] { return engine().Gwk.Fade_status2 == 0; }, 120)) << "the fade in";
  EXPECT_TRUE(MatchesGolden("evidence_entry19_cards_and_cap_erased", scene_.View()));
  // Then all drawn again but the cap and two cards, gliding to its second pose.
  ASSERT_TRUE(scene_.Until([&] { return Shown("card01"); }, 60));
  EXPECT_FALSE(Shown("cap") || Shown("card2") || Shown("card3"));
  EXPECT_TRUE(MatchesGolden("evidence_entry19_card01_shown_again", scene_.View()));
  ASSERT_TRUE(scene_.Until([&] { return Step() == ST3D_RO1_MESSAGE; }, 300)) << scene_.State();
  EXPECT_EQ(scene_.Model().pos, kx::scenario::ToVec(kx::tables::item01_p_tbl[1]));
  EXPECT_EQ(engine().Mess2.now_no, kSleeveRemark) << "row 1's own message, put back by box 2";
}

}  // namespace
}  // namespace kxtest
