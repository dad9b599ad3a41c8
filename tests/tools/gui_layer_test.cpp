// The debug GUI layer: a panel's draw commands become draw items on the two overlay cameras,
// each with the command's clip rectangle as a scissor in its screen's pixels; a press of the
// pointer reaches a button by its recorded rectangle; a Japanese caption is drawn.
#include <gtest/gtest.h>

#include <imgui.h>

#include <functional>

#include "platform/host.h"
#include "platform/render/renderer.h"
#include "tests/platform/render/golden.h"
#include "tests/platform/ui/ui_scene.h"
#include "tests/tools/gui_press.h"
#include "tools/debug/gui_layer.h"

namespace {

using kx::tools::GuiLayer;

// Lets a test supply its drawing as a lambda. draw must be set before the first pass, since
// calling an empty std::function throws.
struct TestPanel : kx::tools::GuiClient {
  std::function<void(GuiLayer&)> draw;
  void OnGUI(GuiLayer& gui) override { draw(gui); }
};

// Returns pointers into the renderer's own list, so use them before the next Step.
std::vector<const plat::render::DrawItem*> GuiItems(plat::Host& host) {
  std::vector<const plat::render::DrawItem*> out;
  for (const auto& it : host.renderer().submitted())
    if (it.label == "debug GUI") out.push_back(&it);
  return out;
}

TEST(DebugGuiLayer, EachCommandIsAnItemWithItsClipRectangleAsScissorOnEveryScreenItMeets) {
  kxtest::FrameHost fh(kxtest::WithoutGame());
  GuiLayer& gui = GuiLayer::Get();
  TestPanel panel;
  // One clip rectangle on the upper screen, one across the edge between the screens.
  panel.draw = [](GuiLayer& g) {
    // Large enough to contain both clip rectangles. They are intersected with the area's own, and
    // a smaller area would cut them and change the expected scissors.
    g.BeginArea("panel", {0, 0, 860, 1290});
    // Takes two corners, not a size: (100, 100) to (300, 150) is the 200 x 50 rectangle expected
    // below.
    ImGui::PushClipRect({100, 100}, {300, 150}, true);
    // Places the text inside the clip rectangle; text wholly outside would leave no draw command
    // to find.
    ImGui::SetCursorScreenPos({110, 110});
    g.Label("upper");
    ImGui::PopClipRect();
    ImGui::PushClipRect({50, 600}, {250, 700}, true);
    ImGui::SetCursorScreenPos({60, 630});
    g.Label("across");
    ImGui::PopClipRect();
    g.EndArea();
  };
  gui.Add(&panel);
  fh.Step(2);
  // GUI units times kScale are screen pixels, the unit in which scissors are given.
  const float a = GuiLayer::kScale;
  const plat::Rect upper{100 * a, 100 * a, 200 * a, 50 * a};
  const plat::Rect across{50 * a, 600 * a, 200 * a, 100 * a};
  int upperItems = 0, acrossUpper = 0, acrossLower = 0;
  for (const auto* it : GuiItems(fh.host())) {
    ASSERT_TRUE(it->scissor.has_value());
    EXPECT_EQ(it->material->mainTexture(), gui.fontTexture());
    EXPECT_EQ(it->camera->depth, GuiLayer::kOverlayDepth);
    auto near = [](const plat::Rect& r, const plat::Rect& s) {
      return std::abs(r.x - s.x) < 0.01f && std::abs(r.y - s.y) < 0.01f && std::abs(r.width - s.width) < 0.01f &&
             std::abs(r.height - s.height) < 0.01f;
    };
    const bool lower = it->camera->screen == plat::render::Screen::Lower;
    if (!lower && near(*it->scissor, upper)) ++upperItems;
    if (!lower && near(*it->scissor, across)) ++acrossUpper;
    // The lower screen's pixels start 768 further down, hence the subtraction. The scissor keeps
    // its full height on both screens, so here its y is negative; it is cut to the viewport later,
    // in the plan.
    if (lower && near(*it->scissor, {across.x, across.y - 768, across.width, across.height})) ++acrossLower;
  }
  EXPECT_EQ(upperItems, 1);
  EXPECT_EQ(acrossUpper, 1);
  EXPECT_EQ(acrossLower, 1) << "the part below the upper screen's edge is the lower screen's";
  // The plan clips a scissor to the viewport and keeps items of different scissors apart.
  for (const auto& pass : fh.host().renderer().Plan()) {
    if (pass.camera->depth != GuiLayer::kOverlayDepth) continue;
    for (const auto& b : pass.batches) {
      ASSERT_TRUE(b.scissor.has_value());
      EXPECT_GE(b.scissor->y, 0);
      // The extra 0.01 leaves room for floating-point rounding.
      EXPECT_LE(b.scissor->y + b.scissor->height, 768.01f);
      for (const auto* it : b.items) EXPECT_EQ(it->scissor, b.items.front()->scissor);
    }
  }
  // The layer was given a pointer to a local panel, so it is taken out before the panel goes out
  // of scope.
  gui.Remove(&panel);
}

TEST(DebugGuiLayer, AScissorOutsideTheViewportCullsTheItem) {
  plat::render::Renderer r;
  auto cam = r.CreateCamera(plat::render::Screen::Upper);
  auto mesh = std::make_shared<plat::render::Mesh>(plat::render::Mesh::Quad(100, 100));
  auto mat = plat::render::Material::Create("Custom/Texture Transparent");
  struct Case {
    // The four cases are the full viewport, zero width, a rectangle starting below the 768 rows,
    // and one beginning at -50 whose last 10 x 10 pixels reach inside.
    plat::Rect scissor;
    bool drawn;
  } cases[] = {{{0, 0, 1024, 768}, true}, {{10, 10, 0, 5}, false}, {{0, 800, 100, 100}, false}, {{-50, -50, 60, 60}, true}};
  for (const auto& c : cases) {
    r.BeginFrame();
    // Submit accepts the culled items too; they are dropped in Plan, which then has no batch for
    // them.
    ASSERT_TRUE(r.Submit({mesh, mat, cam, plat::Mat4::Identity(), 0, "q", c.scissor}));
    auto plan = r.Plan();
    size_t drawn = plan[0].batches.size();
    EXPECT_EQ(drawn == 1, c.drawn) << c.scissor.x << "," << c.scissor.y << " " << c.scissor.width << "x" << c.scissor.height;
  }
}

TEST(DebugGuiLayer, APointerTapOnAButtonsRecordedRectanglePressesItOnce) {
  kxtest::FrameHost fh(kxtest::WithoutGame());
  GuiLayer& gui = GuiLayer::Get();
  int presses = 0;
  TestPanel panel;
  panel.draw = [&](GuiLayer& g) {
    g.BeginArea("panel", {200, 400, 300, 200});
    if (g.Button("Press me")) ++presses;
    g.SameLine();
    // Adding 100 makes a press on the wrong button stand out from a repeated press on the right
    // one.
    if (g.Button("Not me")) presses += 100;
    g.EndArea();
  };
  gui.Add(&panel);
  // One pass has to run first, because a button's rectangle is recorded while it is drawn.
  fh.Step(1);
  const auto* c = gui.FindControl("Press me");
  ASSERT_NE(c, nullptr);
  // With 8 units of padding the button starts at 208 units, times kScale.
  EXPECT_NEAR(c->rect.x, 200 * GuiLayer::kScale + 8 * GuiLayer::kScale, 1) << "the area's padding in, scaled";
  ASSERT_TRUE(kxtest::PressControl(fh, "Press me"));
  EXPECT_EQ(presses, 1);
  // Further frames without a new tap must not repeat the press.
  fh.Step(5);
  EXPECT_EQ(presses, 1);
  gui.Remove(&panel);
}

TEST(DebugGuiPicture, AJapaneseCaptionAndAButtonOverThePictures) {
  kxtest::FrameHost fh(kxtest::WithoutGame(/*gl=*/true));
  GuiLayer& gui = GuiLayer::Get();
  ASSERT_TRUE(gui.fontFound()) << GuiLayer::kFontPath;
  // Hands over the captions' characters before the first pass that draws them.
  gui.AddCaptions("背景ビューア・戻る");
  TestPanel panel;
  panel.draw = [](GuiLayer& g) {
    g.SetLabelFontLarge(true);
    g.BeginArea("panel", {40, 20, 400, 200});
    g.Label("背景ビューア");
    if (g.Button("戻る")) {
    }
    g.EndArea();
  };
  gui.Add(&panel);
  fh.Step(2);
  plat::Image shot = fh.Screenshot();
  plat::Image part = kxtest::Crop(shot, 0, 0, 400, 160);
  // Counts pixels whose top byte is above 0x80. An empty picture thus fails on its own, whatever
  // the golden picture shows.
  int lit = 0;
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x) lit += (part.At(x, y) >> 24) > 0x80;
  EXPECT_GT(lit, 200) << "the caption's strokes";
  EXPECT_TRUE(kxtest::MatchesGolden("debug_gui_japanese_caption", part));
  gui.Remove(&panel);
}

}  // namespace
