// The display services the engine owns and its frame runs: the story picture's scroll (a
// script that scrolls and waits reaches its next page), the swirl and the secret lock's chains
// that hold the picture, the touch screen's layouts, the objects' colour effects and the
// off-screen renderers made on demand.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/app_core.h"
#include "display/graphics/offscreen_renderer.h"
#include "display/nitro/nitro_graphic_2d.h"
#include "engine/korvex.h"
#include "tests/support/frame_host.h"
#include "tests/support/game_engine.h"
#include "tests/support/story_scene.h"

namespace kxtest {
namespace {

// The pack's scenario 8 trial page: the wide picture scrolls, the script waits for it.
class ScrollScene : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
    StoryScene::Start(engine(), 8);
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
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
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
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  k.BgLayout.PutBarMainWin();
  EXPECT_EQ(k.Reg.BLDCNT2, 0x0946);
  EXPECT_EQ(k.Reg.BLDALPHA2, 0x1F04);
  EXPECT_EQ(k.SwWk.bar_req, 60);
  k.BgLayout.bgext_init09(0);
  EXPECT_EQ(k.SwWk.Scan.flag, 1);
}

// The chain and lock objects of the current lock, as the frame left them.
std::vector<const kx::nitro::OBJ_WORK*> LiveObjs(Korvex& k, std::uint16_t obj_id) {
  std::vector<const kx::nitro::OBJ_WORK*> v;
  for (auto& l : k.WorkOT.list)
    for (const kx::nitro::OBJ_WORK* w : l)
      if (w->obj_id == obj_id && !w->killed()) v.push_back(w);
  return v;
}

// Runs frames through a lock's chains appearing, standing in for the chain and lock
// programs: the chains report their end at once, the last lock moves the display on.
int ChainsAppear(Korvex& k) {
  using S = kx::nitro::KorvexSlock;
  auto& ctrl = *k.Gwk.slockCtrl;
  ctrl.status = S::SLOCK_STAT_CHAIN_APPEAR;
  ctrl.rno0 = 0;
  int frames = 0;
  while (ctrl.status != S::SLOCK_STAT_NONE && frames < 200) {
    k.NitroMain();
    ++frames;
    for (std::uint16_t id : {S::OBJID_CHAIN, S::OBJID_CHAIN2})
      for (auto* w : LiveObjs(k, id)) const_cast<kx::nitro::OBJ_WORK*>(w)->free32().Set(3, 1);
    if (ctrl.rno0 == 3) ctrl.rno0 = 4;
  }
  return frames;
}

TEST(SecretLock, TheFrameShowsTheCurrentLocksChainsHoldsThePictureAndFollowsTheLockNumber) {
  using S = kx::nitro::KorvexSlock;
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  k.Obj.Obj_init();
  k.Gwk.slock[1].key_num = k.Gwk.slock[1].level = 2;
  k.Gwk.slock[3].key_num = k.Gwk.slock[3].level = 4;
  k.Bgwk[0].Bg256_no = 233;
  k.Bgwk[0].Bg256_scroll_flag = 1;
  k.Bgwk[0].Bg256_scroll_speed_x = -8;
  const std::int16_t startX = k.Bgwk[0].Bg256_pos_x;

  k.Gwk.slock_no = 1;
  ASSERT_LT(ChainsAppear(k), 200) << "the chains' appearance never ended";
  EXPECT_EQ(k.Reg.DISPCNT & 0x900u, 0x900u) << "BG0 and BG3 shown for the chains";
  EXPECT_EQ(k.Gwk.slockCtrl->be, S::SLOCK_BE_NORMAL);
  EXPECT_EQ(k.Gwk.Quake_power, 1) << "the chains shook the screen";
  EXPECT_EQ(k.Bgwk[0].Bg256_pos_x, startX) << "the picture is held while the chains appear";
  EXPECT_EQ(LiveObjs(k, S::OBJID_CHAIN).size(), 1u);
  EXPECT_EQ(LiveObjs(k, S::OBJID_CHAIN2).size(), 1u);
  auto locks = LiveObjs(k, S::OBJID_LOCK);
  ASSERT_EQ(locks.size(), 2u) << "lock 1 has two locks";
  EXPECT_EQ(locks[0]->pos_x + locks[1]->pos_x, 64 + 192);

  // Another lock number: the next display reads that lock, not the one it first showed.
  k.Gwk.slock_no = 3;
  ASSERT_LT(ChainsAppear(k), 200);
  EXPECT_EQ(LiveObjs(k, S::OBJID_LOCK).size(), 4u) << "lock 3 has four locks";
  k.Gwk.slockCtrl->status = S::SLOCK_STAT_LOCK_DESTROY;
  k.Gwk.slockCtrl->rno0 = 0;
  k.NitroMain();
  EXPECT_EQ(k.Gwk.slock[3].level, 3) << "the current lock loses a lock";
  EXPECT_EQ(k.Gwk.slock[1].level, 2) << "the first lock is left alone";
}

TEST(SecretLock, AStoryPicturePausesTheChainsAndTheRestoreHookBringsThemBack) {
  using S = kx::nitro::KorvexSlock;
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  k.Gwk.slockCtrl->be = S::SLOCK_BE_NORMAL;
  k.Reg.DISPCNT = 0x1F00;
  k.Bg.Bg256_set3(k.Bgwk[0], 12, 0);
  EXPECT_EQ(k.Gwk.slockCtrl->be, S::SLOCK_BE_PAUSE);
  EXPECT_EQ(k.Reg.DISPCNT & 0x100u, 0u) << "BG0 hidden while paused";
  k.Reg.DISPCNT &= ~0x900u;
  k.Restore().SlockRestore();
  EXPECT_EQ(k.Gwk.slockCtrl->be, S::SLOCK_BE_NORMAL);
  EXPECT_EQ(k.Reg.DISPCNT & 0x900u, 0x900u);
}

TEST(SecretLock, ALockNumberPastTheFiveSetsNoLocks) {
  using S = kx::nitro::KorvexSlock;
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  k.Obj.Obj_init();
  k.Gwk.slock_no = 9;
  ASSERT_LT(ChainsAppear(k), 200);
  EXPECT_TRUE(LiveObjs(k, S::OBJID_LOCK).empty());
}

// A sub-window's first step sets its touch-screen layout, as the resting and court windows do;
// the engine's layout acts on the engine's registers and touch work in that frame.
TEST(TouchScreenLayout, ASubWindowStepSetsItsLayoutThroughTheEngine) {
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  constexpr int kSlot = 23;
  k.sub_window_proc_tbl[kSlot] = [&k](kx::engine::SUB_WINDOW_WK& sw) {
    if (sw.Top().Rno_1 != 0) return;
    k.BgLayout.Sub_window_BG(0);
    sw.Top().Rno_1 = 1;
  };
  k.SwWk.Top().Rno_0 = kSlot;
  k.Bgwk[1].Bg256_no = 7;
  k.Reg.DISPCNT2 = 0;
  k.Reg.BG3HOFS2 = 5;
  k.NitroMain();
  EXPECT_EQ(k.Reg.DISPCNT2 & 0x800u, 0x800u) << "touch BG3 shown";
  EXPECT_EQ(k.Reg.BG3HOFS2, 0);
  EXPECT_EQ(k.Bgwk[1].Bg256_no, 4) << "the common picture recorded in the touch work";
  EXPECT_EQ(k.Bgwk[1].Bg256_no_old, 7);
}

// The off-screen renderers' cameras draw into a texture every frame while they live, so the
// engine makes them when a cell asks for one and drops them at the end of the first frame
// without a dummy to show.
TEST(OffScreen, TheEngineMakesARendererOnDemandAndReleasesItWhenNoDummyIsLeft) {
  plat::render::Renderer renderer;
  kx::nitro::NitroGraphic2D a(renderer, kx::nitro::NitroGraphic2D::EngineType::A);
  kx::nitro::NitroGraphic2D b(renderer, kx::nitro::NitroGraphic2D::EngineType::B);
  Korvex k(&a, &b, nullptr, nullptr);
  auto textureTargets = [&] {
    int n = 0;
    for (const auto& pass : renderer.Plan()) n += pass.camera->targetTexture != nullptr;
    return n;
  };
  k.NitroMain();
  EXPECT_EQ(k.OffScreen.Manager(), nullptr);
  EXPECT_EQ(textureTargets(), 0) << "nothing drawn off screen before a demand";

  kx::graphics::OffScreenRenderer* r = k.OffScreen.Acquire(1);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(kx::graphics::OffScreenRendererManager::SharedInstance(), k.OffScreen.Manager());
  auto dummy = std::make_shared<kx::graphics::OffScreenNode>("dummy : cell");
  r->AddDrawer(dummy, nullptr);
  k.NitroMain();
  ASSERT_NE(k.OffScreen.Manager(), nullptr) << "kept while a dummy shows it";
  EXPECT_EQ(textureTargets(), 2);

  r->DeleteFromNode(*dummy);
  k.NitroMain();
  EXPECT_EQ(k.OffScreen.Manager(), nullptr);
  EXPECT_EQ(kx::graphics::OffScreenRendererManager::SharedInstance(), nullptr);
  EXPECT_EQ(textureTargets(), 0) << "its cameras are gone with it";
  EXPECT_EQ(k.OffScreen.Acquire(2), nullptr) << "only engines 0 and 1";
}

TEST(ObjectColour, AnEffectByNameReachesTheObjectThroughTheObjectLinks) {
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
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
