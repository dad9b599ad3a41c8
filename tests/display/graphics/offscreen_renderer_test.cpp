// Off-screen renderers: the rendered texture goes to one dummy at a time, passes on when that
// one is hidden or deleted, and the drawer nodes are found by their dummies' keys.
#include <gtest/gtest.h>

#include <memory>

#include "display/graphics/offscreen_renderer.h"

namespace {

using kx::graphics::OffScreenBridge;
using kx::graphics::OffScreenNode;
using kx::graphics::OffScreenRenderer;
using kx::graphics::OffScreenRendererManager;

// A bridge that records what it is handed: `shown` holds the last texture it took and is empty
// after Clear, so a test reads from it whether this dummy has the picture. With `accepts` false
// the offer is refused and `shown` stays as it was.
struct Bridge : OffScreenBridge {
  bool accepts = true;
  std::shared_ptr<plat::render::Texture> shown;
  bool SetTexture(const std::shared_ptr<plat::render::Texture>& t) override {
    if (!accepts) return false;
    shown = t;
    return true;
  }
  void Clear() override { shown.reset(); }
};

// The bridge comes back through the out parameter, replacing what the caller's pointer held. Node
// and test share its ownership, so the test can go on reading `shown` whatever happens to the
// node.
std::shared_ptr<OffScreenNode> Dummy(const std::string& asset, std::shared_ptr<Bridge>& bridge) {
  auto n = std::make_shared<OffScreenNode>("dummy : " + asset);
  bridge = std::make_shared<Bridge>();
  n->bridge = bridge;
  return n;
}

// The order of the members matters: the manager is built on the renderer and `a` is a reference
// taken from the manager, so each must exist before the next.
struct OffScreenWorld {
  plat::render::Renderer renderer;
  OffScreenRendererManager manager{renderer};
  OffScreenRenderer& a = *manager.GetRendererFromEngine(0);
  // One render of every camera; without a backend only the post-render hooks run.
  void Render() {
    renderer.BeginFrame();
    renderer.Execute(nullptr);
  }
};

TEST(OffScreen, OnlyOneDummyShowsTheTextureAndTheNextTakesItWhenThatOneIsHidden) {
  OffScreenWorld w;
  std::shared_ptr<Bridge> b1, b2;
  auto d1 = Dummy("cell_a", b1), d2 = Dummy("cell_b", b2);
  w.a.AddDrawer(d1, nullptr);
  w.a.AddDrawer(d2, nullptr);
  w.Render();
  EXPECT_EQ(b1->shown, w.a.Camera.Camera->targetTexture);
  EXPECT_EQ(b2->shown, nullptr);
  EXPECT_EQ(w.a.current, d1);
  // Only the flag changes here; the hand-over is checked after another Render, since the
  // post-render hook does the choosing.
  d1->active = false;
  w.Render();
  EXPECT_EQ(w.a.current, d2);
  EXPECT_EQ(b2->shown, w.a.Camera.Camera->targetTexture);
  EXPECT_EQ(b1->shown, nullptr) << "the hidden one is cleared";
}

TEST(OffScreen, ABridgeThatRefusesIsPassedOver) {
  OffScreenWorld w;
  std::shared_ptr<Bridge> b1, b2;
  auto d1 = Dummy("cell_a", b1), d2 = Dummy("cell_b", b2);
  // d1 is active and was added first, so the refusal alone accounts for d2 becoming current.
  b1->accepts = false;
  w.a.AddDrawer(d1, nullptr);
  w.a.AddDrawer(d2, nullptr);
  w.Render();
  EXPECT_EQ(w.a.current, d2);
}

TEST(OffScreen, DeletingTheCurrentDummyHandsTheTextureOnAtTheNextRender) {
  OffScreenWorld w;
  std::shared_ptr<Bridge> b1, b2;
  auto d1 = Dummy("cell_a", b1), d2 = Dummy("cell_b", b2);
  w.a.AddDrawer(d1, nullptr);
  w.a.AddDrawer(d2, nullptr);
  w.Render();
  // Deletion empties `current` and both containers at once, but d2 is not chosen until the next
  // Render.
  w.a.DeleteFromNode(*d1);
  EXPECT_EQ(w.a.current, nullptr);
  EXPECT_EQ(w.a.dummies.size(), 1u);
  EXPECT_EQ(w.a.drawers.size(), 1u);
  w.Render();
  EXPECT_EQ(w.a.current, d2);
}

TEST(OffScreen, ADrawerNodeIsNamedAfterItsDummyAndFoundByItsKey) {
  OffScreenWorld w;
  std::shared_ptr<Bridge> b;
  auto d = Dummy("cell_a", b);
  auto given = std::make_shared<OffScreenNode>("real");
  // An empty asset pointer will do, as this test looks at names, parent and keys and never
  // renders.
  given->drawer = kx::nitro::NitroCellDrawer::CreateFrom(std::shared_ptr<const kx::nitro::CellAsset>{},
                                                         kx::nitro::NitroGraphic2D::EngineType::A);
  auto drawer = w.a.AddDrawer(d, given);
  EXPECT_EQ(drawer, given);
  EXPECT_EQ(drawer->name, "dummy : cell_a");
  EXPECT_EQ(drawer->parent, &w.a.node);
  // The instance id is part of the key, so dummies made from the same asset name can be told
  // apart.
  EXPECT_EQ(OffScreenRenderer::ToKey(*d), "dummy : cell_a_" + std::to_string(d->instanceId));
  EXPECT_EQ(w.a.drawers.at(OffScreenRenderer::ToKey(*d)), given);
  OffScreenNode stranger("dummy : other");
  EXPECT_EQ(w.a.GetDrawerFromNode(stranger), nullptr);
}

TEST(OffScreen, ADummyAddedTwiceKeepsItsFirstDrawer) {
  OffScreenWorld w;
  std::shared_ptr<Bridge> b;
  auto d = Dummy("cell_a", b);
  auto first = w.a.AddDrawer(d, nullptr);
  // The second node is ignored: the drawer already held under the dummy's key comes back.
  auto second = w.a.AddDrawer(d, std::make_shared<OffScreenNode>("other"));
  EXPECT_EQ(second, first);
  EXPECT_EQ(w.a.drawers.size(), 1u);
}

TEST(OffScreen, TheManagerIsSharedWhileItLivesAndHasOneRendererPerEngine) {
  plat::render::Renderer renderer;
  {
    // The inner scope ends the manager's life before the last check, while the renderer it was
    // given outlives it.
    OffScreenRendererManager m(renderer);
    EXPECT_EQ(OffScreenRendererManager::SharedInstance(), &m);
    EXPECT_NE(m.GetRendererFromEngine(0), m.GetRendererFromEngine(1));
    EXPECT_EQ(m.GetRendererFromEngine(2), nullptr);
  }
  EXPECT_EQ(OffScreenRendererManager::SharedInstance(), nullptr);
}

}  // namespace
