// The display services the engine owns and its frame runs: the story picture's scroll (a
// script that scrolls and waits reaches its next page), the swirl that holds the picture, the
// touch screen's layouts and the objects' colour effects.
#include <gtest/gtest.h>

#include "app/app_core.h"
#include "engine/korvex.h"
#include "tests/support/frame_host.h"
#include "tests/support/story_scene.h"

namespace kxtest {
namespace {

// The pack's scenario 3 trial page: the wide picture scrolls, the script waits for it.
class ScrollScene : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
    StoryScene::Start(engine(), 3);
  }
  Korvex& engine() { return *AppCore::SharedInstance()->Korvex(); }
  FrameHost fh_;
};

TEST_F(ScrollScene, ScrollsTheStoryPictureWaitsForItAndReachesItsNextPage) {
  Korvex& k = engine();
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Bgwk[0].Bg256_scroll_flag != 0; }, 200)) << "no scroll began: picture " << k.Bgwk[0].Bg256_no << " fade " << k.Gwk.Fade_status << " message " << k.Mess.now_no << " byte " << k.Mess.index.num << " status " << k.Mess.status << " sw " << int(k.SwWk.Top().Rno_0) << " move " << int(k.Gwk.Mess_move_flag);
  const std::int16_t startX = k.Bgwk[0].Bg256_pos_x;
  EXPECT_EQ(k.Mess.smoji[0].code & 0x8000, 0) << "text before the scroll's end";
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Bgwk[0].Bg256_scroll_flag == 0; }, 200)) << "the scroll never ended";
  EXPECT_NE(k.Bgwk[0].Bg256_pos_x, startX);

  ASSERT_TRUE(fh_.StepUntil([&] { return StoryScene::WaitsAtAPage(k); }, 300)) << "the first page never waited";
  fh_.TapAt(fh_.frame(), StoryScene::kNextX, StoryScene::kNextY);
  EXPECT_TRUE(fh_.StepUntil([&] { return StoryScene::Ended(k); }, 300)) << "the next page was not reached";
}

TEST(Swirl, TheFrameStepsItAndTheStoryPictureWaitsForIt) {
  Korvex k(nullptr, nullptr, nullptr, nullptr);
  k.Reg.DISPCNT = 0x1F03;
  k.Bgwk[0].Bg256_no = 233;
  k.Bgwk[0].Bg256_scroll_flag = 1;
  k.Bgwk[0].Bg256_scroll_speed_x = -8;
  const std::int16_t startX = k.Bgwk[0].Bg256_pos_x;
  k.Guruguru.GuruGuruBG_set(1, 0);
  ASSERT_EQ(k.GuruGuruWork.status, 1);
  int frames = 0;
  while (k.GuruGuruWork.status != 4 && frames < 120) {
    k.NitroMain();
    ++frames;
  }
  ASSERT_EQ(k.GuruGuruWork.status, 4) << "the swirl did not start";
  // BG3 as the rotating layer in mode 5, and the picture held while the swirl has it.
  EXPECT_EQ(k.Reg.DISPCNT & 0x807u, 0x805u);
  EXPECT_EQ(k.Bgwk[0].Bg256_pos_x, startX);
  const auto pa = k.Reg.BG3PA;
  k.NitroMain();
  k.NitroMain();
  EXPECT_NE(k.Reg.BG3PA, pa) << "the swirl does not turn";
}

TEST(TouchScreenLayout, ReachesTheEnginesRegistersAndSubWindowWork) {
  Korvex k(nullptr, nullptr, nullptr, nullptr);
  k.BgLayout.PutBarMainWin();
  EXPECT_EQ(k.Reg.BLDCNT2, 0x0946);
  EXPECT_EQ(k.Reg.BLDALPHA2, 0x1F04);
  EXPECT_EQ(k.SwWk.bar_req, 60);
  k.BgLayout.bgext_init09(0);
  EXPECT_EQ(k.SwWk.Scan.flag, 1);
}

TEST(ObjectColour, AnEffectByNameReachesTheObjectThroughTheObjectLinks) {
  Korvex k(nullptr, nullptr, nullptr, nullptr);
  k.Obj.Obj_init();
  kx::nitro::OBJ_WORK* w = k.KX_GetObjWork();
  ASSERT_NE(w, nullptr);
  k.ObjLinks.ModulateObjColor(*w, 16, 3, "CLUT_To_Sepia");
  EXPECT_EQ(w->pEffectFunc, std::optional<std::string>("CLUT_To_Sepia"));
  k.ObjLinks.ModulateObjColor(*w, 0, 3, "CLUT_To_Sepia");  // level 0 forgets it
  EXPECT_EQ(w->pEffectFunc, std::nullopt);
}

}  // namespace
}  // namespace kxtest
