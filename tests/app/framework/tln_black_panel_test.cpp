// The black panel: a 640 x 960 quad hidden at creation; a fade locks the input once and
// gives it back at its end, with or without a callback.
#include <gtest/gtest.h>

#include "app/framework/tln_black_panel.h"
#include "tests/app/shell_scene.h"

namespace {

class BlackPanel : public kxtest::ShellScene {
 protected:
  TlnBlackPanel* Make() {
    auto* p = TlnBlackPanel::Create();
    p->node()->SetParent(root());
    return p;
  }
};

TEST_F(BlackPanel, IsAHiddenBlackQuadOf640By960InFrontOfItsParent) {
  auto* p = Make();
  EXPECT_FALSE(p->IsVisible());
  EXPECT_EQ(p->node()->transform().scale, (plat::Vec3{640, 960, 1}));
  EXPECT_EQ(p->node()->transform().position, (plat::Vec3{0, 0, -500}));
  frames().Step();
  EXPECT_EQ(ItemOf("TlnBlackPanel"), nullptr);
  p->SetIsVisible(true);
  frames().Step();
  const auto* it = ItemOf("TlnBlackPanel");
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(kxtest::MeshBounds(*it->mesh), (plat::Rect{-320, -480, 640, 960}));
  EXPECT_EQ(it->material->shader()->name, "Sprite/TintColor");
  EXPECT_EQ(it->mesh->colors[0], (plat::Color{0, 0, 0, 1}));
}

TEST_F(BlackPanel, AFadeOutLocksInputUntilItEndsAndLeavesThePanelShownAndClear) {
  auto* p = Make();
  uiManager()->SetLockInput(true);  // a lock of someone else's stays
  int ended = 0;
  p->PlayFadeOut([&] { ++ended; });
  EXPECT_EQ(uiManager()->LockCount(), 2);
  frames().Step(1 + 36);  // one frame, then 0.6 s
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(uiManager()->LockCount(), 1);
  EXPECT_TRUE(p->IsVisible());
  EXPECT_NEAR(p->quad()->color.a, 0, 1e-6);
}

TEST_F(BlackPanel, AFadeWithoutCallbackStillGivesTheLockBack) {
  auto* p = Make();
  p->PlayFadeIn(nullptr);
  frames().Step(10);
  EXPECT_EQ(uiManager()->LockCount(), 1);
  frames().Step(40);
  EXPECT_EQ(uiManager()->LockCount(), 0);
  EXPECT_NEAR(p->quad()->color.a, 1, 1e-6);
}

TEST_F(BlackPanel, APanelDestroyedMidFadeGivesItsLockBack) {
  auto* p = Make();
  p->PlayFadeOut(nullptr);
  frames().Step(5);
  p->node()->Destroy();
  frames().Step(60);
  EXPECT_EQ(uiManager()->LockCount(), 0);
}

}  // namespace
