// What the UI camera submits: widget quads in world units with their colours and alpha, in
// drawing order, cut by clipping panels, on the screens they fall on.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/sprite.h"
#include "platform/ui/widget.h"
#include "tests/platform/ui/ui_scene.h"

namespace {

using namespace plat::ui;
using kxtest::MeshBounds;

// Sets up widgets and panels, steps a frame and inspects the draw items that the camera submitted.
// Items are looked up by mesh name, which is the node's name, so the tests give their nodes
// distinct names. Geometry is compared as bounds in world units, and colours and texture
// coordinates are read from the mesh vertices. Changes to a widget, panel or camera show only
// after the next step, so each change is followed by one before the items are fetched again.
class WidgetDraw : public kxtest::UIScene {};

TEST_F(WidgetDraw, AQuadIsSubmittedInWorldUnitsWithItsColourOnTheScreenItLiesOn) {
  plat::Node* n = root()->CreateChild("box");
  n->transform().position = {100, -300, 0};
  auto* w = n->AddComponent<SolidRect>();
  w->width = 200;
  w->height = 50;
  w->color = {1, 0.5f, 0.25f, 0.8f};
  frames().Step();
  auto items = ItemsOf("box");
  ASSERT_EQ(items.size(), 2u);  // one item per screen camera; the culler keeps the one it falls on
  const auto* it = items[0];
  // A rectangle is its lowest corner and its size. The widget is centred on its node by default:
  // 100 - 200 / 2 = 0 and -300 - 50 / 2 = -325.
  EXPECT_EQ(MeshBounds(*it->mesh), (plat::Rect{0, -325, 200, 50}));
  ASSERT_EQ(it->mesh->colors.size(), 4u);
  EXPECT_EQ(it->mesh->colors[0], (plat::Color{1, 0.5f, 0.25f, 0.8f}));
  EXPECT_EQ(it->material->shader()->name, "Custom/Texture Transparent");
  auto lower = camera()->renderCamera(plat::render::Screen::Lower);
  ASSERT_TRUE(lower);
  // A draw on the lower camera adds 1 and one on another camera adds 100, so a total of 1 proves
  // both that the box is drawn once and that no other camera draws it.
  int onLower = 0;
  for (auto& pass : host().renderer().Plan())
    for (auto& b : pass.batches)
      for (auto* d : b.items)
        if (d->mesh->name == "box") onLower += pass.camera == lower ? 1 : 100;
  EXPECT_EQ(onLower, 1);
}

// The camera refills last frame's meshes: each frame's are what its widgets show now, a
// widget that stops drawing or a mesh widget that takes another mesh leaves nothing behind,
// and items someone kept from a frame keep showing that frame.
TEST_F(WidgetDraw, EachFrameSubmitsWhatItsWidgetsShowNowAndKeptItemsKeepTheirFrame) {
  struct Shown {
    float width;  // 0: node inactive, -1: a mesh widget with the second mesh
    float alpha;
  };
  const char* names[] = {"a", "b", "c"};
  const std::vector<std::array<Shown, 3>> frames_ = {
      {{{10, 1}, {20, 1}, {-1, 1}}},
      {{{10, 1}, {25, 0.5f}, {-1, 1}}},  // b changes
      {{{0, 1}, {25, 0.5f}, {-1, 1}}},   // a gone: the others move up one mesh
      {{{40, 0.25f}, {0, 1}, {0, 1}}},   // back with one widget
      {{{40, 0.25f}, {5, 1}, {-1, 0.5f}}},
  };
  // The two meshes differ in size, so the bounds alone tell which one was drawn.
  auto meshA = std::make_shared<plat::render::Mesh>(plat::render::Mesh::Quad(7, 7));
  auto meshB = std::make_shared<plat::render::Mesh>(plat::render::Mesh::Quad(3, 9));
  std::array<plat::Node*, 3> nodes{};
  for (int i = 0; i < 3; ++i) {
    nodes[i] = root()->CreateChild(names[i]);
    nodes[i]->transform().position = {100.0f * i, 0, 0};
  }
  std::array<SolidRect*, 2> rects{nodes[0]->AddComponent<SolidRect>(), nodes[1]->AddComponent<SolidRect>()};
  auto* mw = nodes[2]->AddComponent<MeshWidget>();
  mw->meshMaterial = plat::render::Material::Create("Custom/Texture Transparent");
  std::vector<plat::render::DrawItem> kept;
  // Plain copies of what the kept items showed. The items only refer to their meshes, so a
  // refilled mesh would no longer match these values.
  std::vector<plat::Rect> keptBounds;
  std::vector<plat::Color> keptColours;
  for (size_t f = 0; f < frames_.size(); ++f) {
    SCOPED_TRACE(f);
    for (int i = 0; i < 3; ++i) {
      const Shown& s = frames_[f][i];
      nodes[i]->SetActive(s.width != 0);
      if (i < 2) {
        rects[i]->width = rects[i]->height = s.width;
        rects[i]->color.a = s.alpha;
      } else {
        // The frame number picks the mesh, so the swap falls between the first and second frames.
        mw->mesh = f == 0 ? meshA : meshB;
        mw->color.a = s.alpha;
      }
    }
    frames().Step();
    for (int i = 0; i < 3; ++i) {
      const Shown& s = frames_[f][i];
      auto items = ItemsOf(names[i]);
      if (s.width == 0) {
        EXPECT_TRUE(items.empty()) << names[i];
        continue;
      }
      ASSERT_EQ(items.size(), 2u) << names[i];
      const float x = 100.0f * i;
      // A SolidRect is centred on its node: b with width 25 at x 100 covers {87.5, -12.5, 25, 25}.
      // The quads of the mesh widget start at the node and reach right and down, hence -7 or -9 as
      // their lowest y.
      const plat::Rect want = i < 2 ? plat::Rect{x - s.width / 2, -s.width / 2, s.width, s.width}
                                    : (f == 0 ? plat::Rect{x, -7, 7, 7} : plat::Rect{x, -9, 3, 9});
      for (const auto* it : items) {
        EXPECT_EQ(MeshBounds(*it->mesh), want) << names[i];
        ASSERT_EQ(it->mesh->colors.size(), it->mesh->positions.size()) << names[i];
        EXPECT_FLOAT_EQ(it->mesh->colors[0].a, s.alpha) << names[i];
      }
    }
    // Nothing is kept until the end of the second frame, so this first compares in the third,
    // after the camera has submitted again.
    for (size_t k = 0; k < kept.size(); ++k) {
      EXPECT_EQ(MeshBounds(*kept[k].mesh), keptBounds[k]) << kept[k].mesh->name;
      EXPECT_EQ(kept[k].mesh->colors[0], keptColours[k]) << kept[k].mesh->name;
    }
    // All three widgets are drawn in this frame, and the later ones hide or change each of them,
    // so a kept mesh that was reused would show.
    if (f == 1) {  // kept over the frames after
      kept = host().renderer().submitted();
      for (const auto& it : kept) {
        keptBounds.push_back(MeshBounds(*it.mesh));
        keptColours.push_back(it.mesh->colors[0]);
      }
    }
  }
  // Guards against the comparisons above having passed because there was nothing to compare.
  EXPECT_FALSE(kept.empty());
}

TEST_F(WidgetDraw, PanelAlphaMultipliesEveryWidgetBelowAndADisabledPanelHidesThem) {
  plat::Node* outer = root()->CreateChild("outer");
  auto* po = outer->AddComponent<Panel>();
  po->alpha = 0.5f;
  plat::Node* inner = outer->CreateChild("inner");
  auto* pi = inner->AddComponent<Panel>();
  pi->alpha = 0.5f;
  auto* w = inner->CreateChild("w")->AddComponent<SolidRect>();
  w->color.a = 0.8f;
  frames().Step();
  ASSERT_NE(ItemOf("w"), nullptr);
  // 0.5 * 0.5 * 0.8 = 0.2: both panels count, along with the widget's own alpha.
  EXPECT_FLOAT_EQ(ItemOf("w")->mesh->colors[0].a, 0.2f);
  EXPECT_FLOAT_EQ(w->FinalAlpha(), 0.2f);
  // Disabling the inner panel is enough, although the outer one stays enabled.
  pi->SetEnabled(false);
  frames().Step();
  EXPECT_EQ(ItemOf("w"), nullptr);
}

TEST_F(WidgetDraw, PanelDepthThenWidgetDepthThenHierarchyDecideTheDrawingOrder) {
  plat::Node* front = root()->CreateChild("frontPanel");
  front->AddComponent<Panel>()->depth = 5;
  front->CreateChild("a")->AddComponent<SolidRect>()->depth = 0;
  plat::Node* back = root()->CreateChild("backPanel");
  back->AddComponent<Panel>()->depth = 1;
  back->CreateChild("b")->AddComponent<SolidRect>()->depth = 9;
  back->CreateChild("c")->AddComponent<SolidRect>()->depth = 9;
  back->CreateChild("d")->AddComponent<SolidRect>()->depth = 3;
  frames().Step();
  std::vector<std::string> order;
  for (auto* w : camera()->CollectWidgets()) order.push_back(w->node()->name());
  // From back to front: panel depth 1 comes before 5, so a is last despite its widget depth of 0.
  // Within the back panel d (3) precedes b and c, which tie at 9 and keep the order in which they
  // were created.
  EXPECT_EQ(order, (std::vector<std::string>{"d", "b", "c", "a"}));
  // Larger sort keys draw first.
  EXPECT_GT(ItemOf("d")->sortKey, ItemOf("b")->sortKey);
  EXPECT_GT(ItemOf("c")->sortKey, ItemOf("a")->sortKey);
}

// The camera's walk hands each widget its panels: those above the camera's node count too,
// and two on one node both do, in the order Widget::FinalAlpha multiplies them.
TEST_F(WidgetDraw, PanelsAboveTheCameraAndTwoOnOneNodeCountAsForTheWidgetItself) {
  struct Case {
    const char* what;
    float aboveAlpha;
    bool aboveEnabled, aboveClips;
    bool drawn;
    plat::Rect bounds;
  };
  // The widget is 200 wide and its own group clips to -50..50. In the second case the panel above
  // clips to -30..30, and the smaller region wins because both apply. In the third the disabled
  // panel hides the widget, so its bounds are not read.
  const Case cases[] = {
      {"above, seen through", 0.3f, true, false, true, {-50, -50, 100, 100}},
      {"above, clipping closer", 0.7f, true, true, true, {-30, -30, 60, 60}},
      {"above, disabled", 1.0f, false, false, false, {}},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A name for each case, so that ItemOf can't return an item of another one.
    const std::string name = "w" + std::to_string(i++);
    plat::Node* above = host().world().CreateNode("above");
    auto* pa = above->AddComponent<Panel>();
    pa->alpha = c.aboveAlpha;
    pa->clipping = c.aboveClips;
    pa->baseClipRegion = {0, 0, 60, 60};
    pa->SetEnabled(c.aboveEnabled);
    // A second camera, placed below the panel. Its depth of 11 differs from the 10 of the
    // fixture's camera.
    above->CreateChild("camera")->AddComponent<UICamera>()->depth = 11;
    plat::Node* group = above->Find("camera")->CreateChild("group");
    group->AddComponent<Panel>()->alpha = 0.5f;
    // A second panel on the same node. Both alphas count: in the first case 0.3 * 0.5 * 0.9 * 0.7
    // = 0.0945.
    auto* clip = group->AddComponent<Panel>();
    clip->alpha = 0.9f;
    clip->clipping = true;
    clip->baseClipRegion = {0, 0, 100, 100};
    auto* w = group->CreateChild(name)->AddComponent<SolidRect>();
    w->width = w->height = 200;
    w->color.a = 0.7f;
    frames().Step();
    const auto* it = ItemOf(name);
    EXPECT_EQ(it != nullptr, c.drawn);
    EXPECT_EQ(w->VisibleByPanels(), c.drawn);
    if (it != nullptr) {
      // Compared exactly, and float rounding depends on the order of the factors, so the camera
      // must multiply the panels as FinalAlpha does. The division takes the widget's own alpha out
      // again, and the lower bound keeps it from dividing by zero.
      EXPECT_EQ(it->mesh->colors[0].a, w->color.a * (w->FinalAlpha() / std::max(1e-6f, w->color.a)));
      EXPECT_EQ(MeshBounds(*it->mesh), c.bounds);
    }
    // Takes the camera, panels and widget of this case away before the next one builds its own.
    above->Destroy();
    frames().Step();
  }
}

TEST_F(WidgetDraw, AClippingPanelCutsQuadsAndTheirTextureCoordinates) {
  plat::Node* view = root()->CreateChild("view");
  auto* p = view->AddComponent<Panel>();
  p->clipping = true;
  // Centre and size, so the region covers -50 to 50 on both axes.
  p->baseClipRegion = {0, 0, 100, 100};
  auto* w = view->CreateChild("w")->AddComponent<SolidRect>();
  w->width = 200;
  w->height = 100;
  w->pivot = {0, 0.5f};  // spans x 0..200
  frames().Step();
  const auto* it = ItemOf("w");
  ASSERT_NE(it, nullptr);
  // The quad's 0..200 meets the region's -50..50 in 0..50. The texture must be cut in step, 50 /
  // 200 = 0.25, or it would be squeezed into the part that is left.
  EXPECT_EQ(MeshBounds(*it->mesh), (plat::Rect{0, -50, 50, 100}));
  EXPECT_FLOAT_EQ(it->mesh->uvs[2].x, 0.25f);  // a quarter of the quad's width is left
  // Moves the region to x 250..350, past the quad's right edge at 200.
  p->clipOffset = {300, 0};
  frames().Step();
  EXPECT_EQ(ItemOf("w"), nullptr);  // wholly outside
}

TEST_F(WidgetDraw, ASpriteDrawsItsAtlasRectangleAndNothingForANameTheAtlasLacks) {
  auto atlas = std::make_shared<Atlas>("test", plat::render::Texture::FromImage(plat::Image(64, 32)));
  atlas->Add("left", {0, 0, 32, 32});
  auto* s = root()->CreateChild("s")->AddComponent<Sprite>();
  s->atlas = atlas;
  s->SetSpriteName("left");
  // Gives the sprite the size of its atlas rectangle, 32 x 32, which centred on the node makes the
  // bounds start at -16.
  s->MakePixelPerfect();
  frames().Step();
  const auto* it = ItemOf("s");
  ASSERT_NE(it, nullptr);
  EXPECT_EQ(MeshBounds(*it->mesh), (plat::Rect{-16, -16, 32, 32}));
  EXPECT_EQ(it->mesh->uvs[0], (plat::Vec2{0, 0}));
  // The corner opposite uvs[0]. The rectangle takes 32 of the atlas's 64 pixels across and its
  // full height, hence 0.5 and 1.
  EXPECT_EQ(it->mesh->uvs[3], (plat::Vec2{0.5f, 1}));
  EXPECT_EQ(it->material->mainTexture(), atlas->texture());
  // The earlier rectangle must not stay in use when the new name isn't found.
  s->SetSpriteName("missing");
  frames().Step();
  EXPECT_EQ(ItemOf("s"), nullptr);
}

TEST_F(WidgetDraw, ALabelTakesTheSizeOfItsRasterisedTextAndAnEmptyTextDrawsNothing) {
  auto* l = root()->CreateChild("l")->AddComponent<Label>();
  l->fontSize = 40;
  l->SetText("ローカル\nストレージ");
  frames().Step();
  ASSERT_NE(ItemOf("l"), nullptr);
  EXPECT_EQ(l->lineCount(), 2);
  // Two lines at font size 40 need more than 80 units. The exact size depends on the font, so
  // height and width have only lower limits.
  EXPECT_GT(l->height, 80);
  EXPECT_GT(l->width, 4 * 30);
  ASSERT_TRUE(l->texture());
  // One texel for each world unit of width, so the text is drawn without scaling.
  EXPECT_EQ(l->texture()->width(), int(l->width));
  l->SetText("");
  frames().Step();
  EXPECT_EQ(ItemOf("l"), nullptr);
}

TEST_F(WidgetDraw, ACameraWithoutCullingMaskDrawsNothingAndAnInactiveNodeIsSkipped) {
  root()->CreateChild("w")->AddComponent<SolidRect>();
  plat::Node* off = root()->CreateChild("off");
  off->AddComponent<SolidRect>();
  off->SetActive(false);
  frames().Step();
  EXPECT_NE(ItemOf("w"), nullptr);
  EXPECT_EQ(ItemOf("off"), nullptr);
  // An empty mask selects no layer, so the widget drawn a frame ago disappears while its node is
  // still active.
  camera()->cullingMask = 0;
  frames().Step();
  EXPECT_EQ(ItemOf("w"), nullptr);
}

TEST_F(WidgetDraw, TheViewportIsSplitOverTheTwoScreens) {
  // This rectangle is a fraction of both screens together, counted from the bottom, while the
  // viewports below count from the top of their own screen. The range 0.25 to 0.75 covers half of
  // each screen.
  camera()->rect = {0.25f, 0.25f, 0.5f, 0.5f};  // the middle half of the device
  frames().Step();
  auto up = camera()->renderCamera(plat::render::Screen::Upper);
  auto lo = camera()->renderCamera(plat::render::Screen::Lower);
  ASSERT_TRUE(up && lo);
  EXPECT_EQ(up->viewport, (plat::Rect{0.25f, 0.5f, 0.5f, 0.5f}));  // the upper screen's lower half
  EXPECT_EQ(lo->viewport, (plat::Rect{0.25f, 0, 0.5f, 0.5f}));     // the lower screen's upper half
  // The camera keeps its whole height of -768 to 768 in the smaller rectangle, and each screen
  // gets its half, so the picture joins at 0.
  EXPECT_FLOAT_EQ(up->orthoBottom, 0);
  EXPECT_FLOAT_EQ(up->orthoTop, 768);
  EXPECT_FLOAT_EQ(lo->orthoBottom, -768);
  EXPECT_FLOAT_EQ(lo->orthoTop, 0);
  camera()->rect = {0, 0, 1, 0.5f};  // the lower screen only
  frames().Step();
  // No part of the rectangle falls on the upper screen, so the camera made for it in the frame
  // before must be gone.
  EXPECT_FALSE(camera()->renderCamera(plat::render::Screen::Upper));
}

}  // namespace
