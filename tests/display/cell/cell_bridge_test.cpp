// A cell routed off screen: the nodes and names of the drawer and its bridge as the routing
// comes and goes, where its properties land, and the picture, which must not change.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/cell/cell_reg_info.h"
#include "display/cell/nitro_cell_drawer.h"
#include "display/cell/nitro_cell_drawer_bridge.h"
#include "display/graphics/offscreen_renderer.h"
#include "display/nitro/korvex_system_layer.h"
#include "tests/display/cell/cell_fixture.h"
#include "tests/display/gl_screens.h"
#include "tests/platform/render/golden.h"

namespace {

using kx::graphics::OffScreenRenderer;
using kx::graphics::OffScreenRendererOwner;
using kx::nitro::NitroCellDrawer;
using kx::nitro::NitroGraphic2D;

// The story screen's engine with its off-screen renderers, and one hidden cell on it.
struct RoutedCell {
  RoutedCell() {
    owner.Bind(&renderer);
    engine.BindOffScreen(&owner);
    drawer = engine.CreateCellObj(kxtest::InMemory(kxtest::Asset("desk", 1, {})));
  }
  OffScreenRenderer* Target() const {
    return owner.Manager() ? owner.Manager()->GetRendererFromEngine(1) : nullptr;
  }

  plat::render::Renderer renderer;
  OffScreenRendererOwner owner;
  NitroGraphic2D engine{renderer, NitroGraphic2D::EngineType::B};
  std::shared_ptr<NitroCellDrawer> drawer;
};

TEST(CellBridge, TheNodesAndNamesFollowTheRouting) {
  enum Op { Create, Remove, Dispose };
  struct Case {
    const char* name;
    std::vector<Op> ops;
    bool routed;
    const char* drawerName;
  };
  const Case cases[] = {
      {"Created", {Create}, true, "dummy : desk"},
      {"CreatedTwice", {Create, Create}, true, "dummy : desk"},
      {"Removed", {Create, Remove}, false, "CellObj : desk"},
      {"RemovedWithoutBridge", {Remove}, false, "CellObj : desk"},
      {"CreatedAgain", {Create, Remove, Create}, true, "dummy : desk"},
      {"DisposedWhileRouted", {Create, Dispose}, false, "dummy : desk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RoutedCell w;
    for (Op op : c.ops) {
      const auto before = w.drawer->Bridge();
      if (op == Create) w.drawer->CreateBridge();
      if (op == Remove) w.drawer->RemoveBridge();
      if (op == Dispose) w.drawer->Dispose();
      if (op == Create && before) { EXPECT_EQ(w.drawer->Bridge(), before) << "a routed drawer keeps its bridge"; }
    }
    OffScreenRenderer* r = w.Target();
    EXPECT_EQ(w.drawer->IsBridged(), c.routed);
    EXPECT_EQ(w.drawer->Name(), c.drawerName);
    const std::size_t dummies = r ? r->dummies.size() : 0, drawers = r ? r->drawers.size() : 0;
    EXPECT_EQ(dummies, c.routed ? 1u : 0u);
    EXPECT_EQ(drawers, c.routed ? 1u : 0u);
    if (c.routed) {
      ASSERT_NE(r, nullptr);
      const auto& bridge = w.drawer->Bridge();
      ASSERT_NE(bridge->Node(), nullptr);
      EXPECT_EQ(bridge->Node()->name, "dummy : desk");
      EXPECT_EQ(bridge->Node()->parent, &w.engine.ObjRoot.node) << "the bridge stands where the drawer stood";
      EXPECT_EQ(w.drawer->Node()->parent, &r->node) << "the drawer is under the off-screen renderer";
      EXPECT_EQ(r->GetDrawerFromNode(*bridge->Node()), w.drawer);
    } else if (c.ops.back() != Dispose) {
      EXPECT_EQ(w.drawer->Node()->parent, &w.engine.ObjRoot.node);
      EXPECT_EQ(w.engine.CellObjList().size(), 1u);
    } else {
      EXPECT_TRUE(w.engine.CellObjList().empty());
    }
    w.owner.ReleaseUnused();
    EXPECT_EQ(w.owner.Manager() != nullptr, c.routed) << "the renderers go once nothing is routed";
  }
}

TEST(CellBridge, WithoutAnOffScreenRendererTheCellStaysDirect) {
  plat::render::Renderer renderer;
  NitroGraphic2D engine{renderer, NitroGraphic2D::EngineType::B};  // no owner bound
  auto onEngine = engine.CreateCellObj(kxtest::InMemory(kxtest::Asset("desk", 1, {})));
  auto loose = NitroCellDrawer::CreateFrom(kxtest::InMemory(kxtest::Asset("desk", 1, {})),
                                           NitroGraphic2D::EngineType::B);
  for (const auto& d : {onEngine, loose}) {
    d->CreateBridge();
    EXPECT_FALSE(d->IsBridged());
    EXPECT_EQ(d->Name(), "CellObj : desk");
  }
}

TEST(CellBridge, AnAssetMarkedForOffScreenIsRoutedWhenMade) {
  RoutedCell w;
  kx::nitro::Ipnce data = kxtest::Asset("mark", 1, {});
  data.IsOffScreenRendering = true;
  auto d = w.engine.CreateCellObj(kxtest::InMemory(data));
  EXPECT_TRUE(d->IsBridged());
  EXPECT_EQ(d->Name(), "dummy : mark");
}

// The off-screen texture reaches the bridge in the frame that draws it, and a bridge cleared
// while it shows the texture (its cell given a new picture) takes it again.
TEST(CellBridge, TheBridgeShowsTheTextureAndTakesItAgainAfterANewPicture) {
  RoutedCell w;
  w.drawer->SetDisp(true);
  w.drawer->CreateBridge();
  auto frame = [&] {
    w.renderer.BeginFrame();
    w.engine.Submit(w.renderer);
    w.renderer.Execute(nullptr);  // no backend: only the post-render hooks run
  };
  frame();
  const auto& texture = w.Target()->Camera.Camera->targetTexture;
  const auto& bridge = *w.drawer->Bridge();
  EXPECT_EQ(bridge.material()->mainTexture(), texture);
  EXPECT_EQ(bridge.mesh().positions.size(), 4u) << "a quad of the texture's size";
  w.drawer->SetNce(kxtest::InMemory(kxtest::Asset("desk2", 1, {})));
  EXPECT_EQ(bridge.material()->mainTexture(), nullptr);
  frame();
  EXPECT_EQ(bridge.material()->mainTexture(), texture);
}

// Properties set before, while and after the routing: the bridge shows the drawn picture,
// so a value is applied once, on the bridge while routed and on the drawer otherwise.
TEST(CellBridge, PropertiesLandOnTheBridgeWhileRoutedAndComeBackAfter) {
  RoutedCell w;
  auto& own = *std::dynamic_pointer_cast<kx::nitro::NitroCellDrawerMulti>(w.drawer)->Materials().at(0);
  w.drawer->SetAlpha(0.5f);
  w.drawer->SetBrightness(-0.25f);
  w.drawer->CreateBridge();
  const auto& bridge = *w.drawer->Bridge()->material();
  EXPECT_FLOAT_EQ(bridge.GetFloat("_AlphaVal"), 0.5f);
  EXPECT_FLOAT_EQ(bridge.GetFloat("_BrightnessABS"), 0.25f);
  EXPECT_FLOAT_EQ(own.GetFloat("_AlphaVal"), 1.0f) << "not faded twice";
  EXPECT_FLOAT_EQ(own.GetFloat("_BrightnessABS"), 0.0f);
  w.drawer->SetAlpha(0.75f);
  EXPECT_FLOAT_EQ(bridge.GetFloat("_AlphaVal"), 0.75f);
  w.drawer->SetAlphaNotBridge(0.25f);
  EXPECT_FLOAT_EQ(own.GetFloat("_AlphaVal"), 0.25f);
  EXPECT_FLOAT_EQ(bridge.GetFloat("_AlphaVal"), 0.75f);
  w.drawer->RemoveBridge();
  EXPECT_FLOAT_EQ(own.GetFloat("_AlphaVal"), 0.75f);
  EXPECT_FLOAT_EQ(own.GetFloat("_BrightnessABS"), 0.25f);
}

// The court desk in front of the stand-in character on the story screen, drawn through the
// GL backend on llvmpipe: directly, then routed off screen (its first frame and a later one),
// then directly again. Every picture is the same.
TEST(CellBridge, ARoutedDeskDrawsTheSamePictureAsADirectOne) {
  ASSERT_TRUE(std::filesystem::exists(kxtest::BuiltPackDir() / "manifest.json")) << "build the pack first";
  kxtest::GlScreens screens(kxtest::WithPack::Yes);
  auto& renderer = screens.renderer();
  OffScreenRendererOwner owner;
  owner.Bind(&renderer);
  screens.sub.BindOffScreen(&owner);
  kx::nitro::KorvexSystemLayer layer;
  layer.InitNitro(screens.main, screens.sub, nullptr, nullptr);
  layer.Reg.DISPCNT = 0x1000;  // the story screen's object layer

  kx::nitro::KX_CellAnimCtrl person, desk;
  person.info.proxyId = 0x8008;  // the story screen's player
  desk.info.proxyId = 0x800B;    // the story screen's desk
  for (auto* c : {&person, &desk}) {
    c->info.posX = 128;
    c->info.posY = 96;
  }
  person.info.bgPrio = 3;
  desk.info.bgPrio = 1;  // in front
  ASSERT_TRUE(layer.KX_CellAnimSeqSet(person, 1));
  ASSERT_TRUE(layer.KX_CellAnimSeqSet(desk, 885));
  ASSERT_NE(desk.animCtrl, nullptr);

  auto capture = [&](bool cells = true) {
    layer.VnsCellManagerFrameBeginReset();
    if (cells) {
      layer.KX_CellAnimRegistOT(person);
      layer.KX_CellAnimRegistOT(desk);
    }
    layer.VnsCellDrawOT();
    layer.register_trans();
    renderer.BeginFrame();
    layer.SubmitScreens(renderer);
    return kxtest::Crop(screens.Present(), 0, 0, 1024, 768);
  };
  const plat::Image empty = capture(false);
  const plat::Image direct = capture();
  desk.animCtrl->CreateBridge();
  ASSERT_TRUE(desk.animCtrl->IsBridged());
  const plat::Image routedFirst = capture();
  // The desk's items went to the off-screen texture and its bridge to the screen.
  int offScreenItems = 0, bridgeItems = 0;
  for (const auto& it : renderer.submitted()) {
    offScreenItems += it.camera == owner.Manager()->GetRendererFromEngine(1)->Camera.Camera;
    bridgeItems += it.camera == screens.sub.Camera && it.label.find("bridge dummy : ") != std::string::npos;
  }
  EXPECT_GT(offScreenItems, 0);
  EXPECT_EQ(bridgeItems, 1);
  const plat::Image routedLater = capture();
  desk.animCtrl->RemoveBridge();
  const plat::Image directAgain = capture();

  EXPECT_GT(kxtest::MostChannelDifference(direct, empty), 20) << "the cells are drawn";
  EXPECT_LE(kxtest::MostChannelDifference(direct, routedFirst), 3) << "from the first routed frame on";
  EXPECT_LE(kxtest::MostChannelDifference(direct, routedLater), 3);
  EXPECT_LE(kxtest::MostChannelDifference(direct, directAgain), 3);
  EXPECT_TRUE(kxtest::MatchesGolden("cells_routed_desk_before_character", routedLater));
}

}  // namespace
