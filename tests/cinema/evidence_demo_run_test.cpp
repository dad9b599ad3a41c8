// The evidence demo on the booted game: scenario 4's second stand-in trial page shows the demo's three
// rows, led page by page by touches on the next button to its end. The lower screen at the
// camera approach's end and after row 1's turn are golden pictures; once row 0's second call
// has put the screens back, the lower screen is the one it was before the first call.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app_core.h"
#include "cinema/evidence_demo.h"
#include "tests/support/booted_pack.h"
#include "tests/support/story_scene.h"

namespace kxtest {
namespace {

using kx::cinema::EvidenceDemo;

constexpr std::uint8_t kScenario = 4;

class EvidenceDemoScene : public BootedPackTest {
 protected:
  Korvex& k() { return engine(); }
  const Korvex::MESSAGE_WK& Active() { return k().Get_Active_Mess(); }
  bool AtAPage() { return (Active().status & Korvex::MES_ST_RT_WAIT) != 0 && !k().Sub_window_busy(); }
  bool WaitForPage(int maxFrames = 600) {
    return fh_.StepUntil([this] { return AtAPage(); }, maxFrames);
  }
  // Taps the next button; answers whether the page passed.
  bool TapNext() {
    fh_.TapAt(fh_.frame(), StoryScene::kNextX, StoryScene::kNextY);
    return fh_.StepUntil([this] { return (Active().status & Korvex::MES_ST_RT_WAIT) == 0; }, 4);
  }
  static bool Same(const plat::Image& a, const plat::Image& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
      if (std::abs(int{a.rgba[i]} - int{b.rgba[i]}) > 3) return false;
    return true;
  }
  plat::Image Lower() { return Crop(fh_.Screenshot(), 0, 768, 1024, 768); }
  // The trial part on the scenario's second page.
  void Start() {
    StoryScene::Start(k(), kScenario);
    k().Message_read(Korvex::MESS_TYPE_HOUTEI);
    k().Message_set(kx::script::MESSAGE_OFFSET);
  }
  std::string State() {
    return "window " + std::to_string(k().Gwk.Mess_active_win) + " message " + std::to_string(Active().now_no) +
           " byte " + std::to_string(Active().index.num) + " demo step " +
           std::to_string(k().Mess2.op_work[EvidenceDemo::STEP]) + "/" +
           std::to_string(k().Mess2.op_work[EvidenceDemo::SUB_STEP]) + " fade " + std::to_string(k().Gwk.Fade_status2);
  }
};

TEST_F(EvidenceDemoScene, TapsOnNextLeadThroughTheThreeRowsToTheEnd) {
  Start();
  ASSERT_TRUE(WaitForPage()) << State();
  fh_.Step(2);
  const plat::Image before = Lower();

  // Row 0: the camera comes nearer once the lower screen is back from white.
  ASSERT_TRUE(TapNext());
  ASSERT_TRUE(fh_.StepUntil([&] { return k().Mess2.op_work[EvidenceDemo::SUB_STEP] == 2; }, 400)) << State();
  EXPECT_NE(k().KX_FindObjWork(EvidenceDemo::OBJID_3D_MODEL), nullptr) << "the model's drawer";
  fh_.Step(1);
  EXPECT_TRUE(MatchesGolden("evidence_demo_approach_end", Lower()));
  ASSERT_TRUE(WaitForPage()) << State();
  EXPECT_EQ(k().Gwk.Mess_active_win, 1) << "the page is the lower window's";
  ASSERT_TRUE(TapNext());

  // The second call takes the model away; the script is the upper window's again.
  ASSERT_TRUE(WaitForPage()) << State();
  EXPECT_EQ(k().Gwk.Mess_active_win, 0);
  EXPECT_TRUE(k().Model.Obj3DWork.empty());
  EXPECT_EQ(k().KX_FindObjWork(EvidenceDemo::OBJID_3D_MODEL), nullptr);
  EXPECT_EQ(k().Reg.BRIGHT, 0) << "the story screen is back from white";
  EXPECT_TRUE(MatchesGolden("evidence_demo_before_first_call", before));
  // The next arrow bobs: the picture is the one before at some frame of its bob.
  bool same = false;
  for (int f = 0; f < 64 && !same; ++f) {
    fh_.Step(1);
    same = Same(Lower(), before);
  }
  EXPECT_TRUE(same) << "the lower screen as it was before the first call";
  ASSERT_TRUE(TapNext());

  // Row 1: the turn into view.
  ASSERT_TRUE(WaitForPage()) << State();
  EXPECT_EQ(k().Reg.BRIGHT2, 0);
  fh_.Step(1);
  EXPECT_TRUE(MatchesGolden("evidence_demo_turned", Lower()));

  int pages = 0;
  while (pages < 10 && TapNext() && WaitForPage()) ++pages;
  EXPECT_EQ(pages, 4) << State();
  EXPECT_TRUE(fh_.StepUntil([&] { return StoryScene::Ended(k()); }, 60)) << State();
  EXPECT_EQ(k().Gwk.Mess_active_win, 0);
  EXPECT_TRUE(k().Model.Obj3DWork.empty());
}

}  // namespace
}  // namespace kxtest
