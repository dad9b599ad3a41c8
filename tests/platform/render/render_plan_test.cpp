// What the renderer makes of submitted items before any GL: rejection, order, culling,
// blending left out for opaque items, batching, camera order and post-render hooks.
#include "platform/render/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/log.h"

namespace {

using namespace plat::render;
using plat::Mat4;

// The low byte of rgba is alpha, so 0x...FF makes an opaque texel and 0x...80 a translucent one.
// The 1 x 1 texture gives the whole item that single colour.
std::shared_ptr<Material> Mat(uint32_t rgba, const char* shader = "Custom/Texture Transparent") {
  auto m = Material::Create(shader);
  m->SetMainTexture(Texture::FromImage(plat::Image(1, 1, rgba)));
  return m;
}

// A new mesh for each call, so a test that changes one item's mesh leaves the others as they were.
std::shared_ptr<Mesh> QuadMesh(float w, float h) { return std::make_shared<Mesh>(Mesh::Quad(w, h)); }

// A w x h quad with its top-left corner at screen pixel (x, y).
DrawItem At(std::shared_ptr<Material> m, std::shared_ptr<Camera> cam, float x, float y, float w, float h, float z) {
  // The screen is 1024 x 768 with y downward, while the world has its origin at the centre and y
  // upward. Pixel (1000, 700) becomes (488, -316). The quad hangs right and down from its own
  // origin, which is why the translation alone places the top-left corner. z serves both as
  // position and as sort key.
  return {QuadMesh(w, h), std::move(m), std::move(cam), Mat4::Translate({x - 512, 384 - y, z}), z};
}

// Flattens the batches into one list in draw order. The pointers lead to the renderer's own
// submitted items, which lets tests compare them with addresses in r.submitted().
std::vector<const DrawItem*> Drawn(const CameraPass& p) {
  std::vector<const DrawItem*> v;
  for (const auto& b : p.batches)
    for (auto* it : b.items) v.push_back(it);
  return v;
}

class Plan : public ::testing::Test {
 protected:
  Renderer r;
  // Declared after r because its initialiser calls r, and members are built in declaration order.
  // The fixture has to hold the pointer: the renderer stops planning a camera that nobody else
  // owns.
  std::shared_ptr<Camera> cam = r.CreateCamera(Screen::Lower);
};

// Submit validates the item at once: null mesh, material or camera, an index past the vertices,
// fewer uvs than vertices, and a material without a shader all return false and store nothing.
TEST_F(Plan, ItemsThatCannotBeDrawnAreRefusedWithAReason) {
  std::vector<std::string> errors;
  int id = plat::AddLogListener([&](std::string_view t, std::string_view, plat::LogLevel) { errors.emplace_back(t); });
  auto badIndex = std::make_shared<Mesh>(Mesh::Quad(1, 1));
  badIndex->indices[4] = 9;
  auto badUvs = std::make_shared<Mesh>(Mesh::Quad(1, 1));
  badUvs->uvs.pop_back();
  auto noShader = std::make_shared<Material>(FindShader("Nope/Nothing"));
  auto m = Mat(0xFFFFFFFF);
  const DrawItem items[] = {
      {nullptr, m, cam, {}, 0}, {QuadMesh(1, 1), nullptr, cam, {}, 0}, {QuadMesh(1, 1), m, nullptr, {}, 0},
      {badIndex, m, cam, {}, 0}, {badUvs, m, cam, {}, 0},        {QuadMesh(1, 1), noShader, cam, {}, 0},
  };
  for (const auto& it : items) EXPECT_FALSE(r.Submit(it));
  // The listener writes into the local vector by reference, so it has to be gone before that
  // vector is destroyed.
  plat::RemoveLogListener(id);
  EXPECT_TRUE(r.submitted().empty());
  // At least one message for each of the six items; further lines logged while the listener is
  // attached do no harm.
  EXPECT_GE(errors.size(), std::size(items));
}

// Submit keeps a shared pointer to the mesh and not a copy, so a mesh that passed then can be
// broken by the time of planning. Plan has to check again, or the indices would read past the
// shortened arrays. The bad item is counted in rejected and its neighbour is still drawn.
TEST_F(Plan, AMeshChangedAfterSubmitIntoOneThatCannotBeDrawnIsLeftOut) {
  struct Case { const char* name; void (*change)(Mesh&); };
  const Case cases[] = {
      {"uvs shortened", [](Mesh& m) { m.uvs.resize(1); }},
      {"colours shortened", [](Mesh& m) { m.colors.resize(2); }},
      {"vertices below the indices", [](Mesh& m) { m.positions.resize(3); }},
      {"a triangle cut short", [](Mesh& m) { m.indices.pop_back(); }},
  };
  for (const auto& c : cases) {
    // BeginFrame drops the items of the previous case; without it they would be planned again and
    // the counts below would grow.
    r.BeginFrame();
    auto kept = At(Mat(0xFFFFFFFF), cam, 0, 0, 10, 10, 50);
    kept.label = "kept";
    auto changed = At(Mat(0xFF0000FF), cam, 20, 0, 10, 10, 50);
    changed.label = "changed";
    // The item sees its mesh as const. Casting that away is legal here because QuadMesh created
    // the object non-const.
    auto mesh = std::const_pointer_cast<Mesh>(changed.mesh);
    ASSERT_TRUE(r.Submit(kept));
    ASSERT_TRUE(r.Submit(changed));
    c.change(*mesh);
    auto p = r.Plan();
    ASSERT_EQ(p.size(), 1u);
    auto d = Drawn(p[0]);
    ASSERT_EQ(d.size(), 1u) << c.name;
    EXPECT_EQ(d[0]->label, "kept") << c.name;
    EXPECT_EQ(p[0].rejected, 1) << c.name;
  }
}

TEST_F(Plan, ItemsKeepTheLabelTheyWereSubmittedWith) {
  auto m = Mat(0xFF000080);
  r.Submit({QuadMesh(10, 10), m, cam, Mat4::Translate({0, 0, 60}), 60, "bg2"});
  r.Submit({QuadMesh(10, 10), m, cam, Mat4::Translate({0, 0, 99}), 99, "bg3"});
  r.Submit({QuadMesh(10, 10), m, cam, Mat4::Translate({0, 0, 10}), 10});
  ASSERT_EQ(r.submitted().size(), 3u);
  EXPECT_EQ(r.submitted()[0].label, "bg2");
  EXPECT_EQ(r.submitted()[2].label, "");
  std::vector<std::string> order;
  for (auto* it : Drawn(r.Plan()[0])) order.push_back(it->label);
  // Keys 60, 99 and 10 draw as 99, 60, 10, and the labels travel with their items. The item
  // submitted without a label keeps an empty one.
  EXPECT_EQ(order, (std::vector<std::string>{"bg3", "bg2", ""}));
}

TEST_F(Plan, TransparentItemsDrawBackToFrontAndEqualKeysInSubmissionOrder) {
  auto m1 = Mat(0xFF000080), m2 = Mat(0x00FF0080);
  r.Submit(At(m1, cam, 0, 0, 10, 10, 60));  // a
  r.Submit(At(m2, cam, 0, 0, 10, 10, 99));  // b: farthest, first
  r.Submit(At(m2, cam, 0, 0, 10, 10, 60));  // c: same key as a, after it
  auto passes = r.Plan();
  ASSERT_EQ(passes.size(), 1u);
  auto d = Drawn(passes[0]);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0], &r.submitted()[1]);
  EXPECT_EQ(d[1], &r.submitted()[0]);
  EXPECT_EQ(d[2], &r.submitted()[2]);
}

// By key alone the overlay at 95 would come before the mask at 60. The mask still goes first,
// since later items can test against what it leaves behind.
TEST_F(Plan, MasksDrawBeforeEverythingWhateverTheirKey) {
  r.Submit(At(Mat(0xFFFFFFFF, "Custom/Texture Transparent For Overlay"), cam, 0, 0, 10, 10, 95));
  r.Submit(At(Mat(0xFFFFFFFF, "Index Color EX/Texture Transparent DepthOnly"), cam, 0, 0, 10, 10, 60));
  auto d = Drawn(r.Plan()[0]);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0], &r.submitted()[1]);
}

// Blending may be dropped only when texel alpha, _AlphaVal and vertex alpha are all full. One step
// less, such as 0xFE, is enough to keep it.
TEST_F(Plan, OpaqueItemsDrawWithoutBlendingAndAnythingTranslucentKeepsIt) {
  struct Case { uint32_t texel; float alphaVal; float vertexAlpha; bool blend; };
  for (auto c : {Case{0x808080FF, 1, 1, false}, Case{0x808080FE, 1, 1, true}, Case{0x808080FF, 0.5f, 1, true},
                 Case{0x808080FF, 1, 0.5f, true}}) {
    r.BeginFrame();
    auto m = Mat(c.texel);
    m->SetFloat("_AlphaVal", c.alphaVal);
    auto mesh = std::make_shared<Mesh>(Mesh::Quad(10, 10, {1, 1, 1, c.vertexAlpha}));
    r.Submit({mesh, m, cam, Mat4::Translate({0, 0, 50}), 50});
    auto p = r.Plan();
    ASSERT_EQ(p[0].batches.size(), 1u);
    EXPECT_EQ(p[0].batches[0].state.blend, c.blend) << std::hex << c.texel << " " << c.alphaVal << " " << c.vertexAlpha;
  }
  // Additive blending adds even when opaque.
  r.BeginFrame();
  // With the default factors a source alpha of 1 gives the destination a weight of 1 - 1 = 0, so
  // blending changes nothing. A different destination factor breaks that reasoning, and the state
  // must stay on even for an opaque texel.
  auto add = Mat(0x808080FF);
  add->SetFloat("_DstBlend", 7);
  r.Submit(At(add, cam, 0, 0, 10, 10, 50));
  EXPECT_TRUE(r.Plan()[0].batches[0].state.blend);
}

// The cover spans -4 to 1028 across and -4 to 772 down, so it hides the items with keys 99 and 98,
// giving culled = 2. The mask precedes the cover in draw order but survives, because its effect is
// not the colour that the cover paints over.
TEST_F(Plan, AnOpaqueFullScreenItemHidesWhatIsBehindItButNotTheMasks) {
  r.Submit(At(Mat(0x101010FF), cam, 0, 0, 1024, 768, 99));   // hidden background
  r.Submit(At(Mat(0x20202080), cam, 10, 10, 50, 50, 98));    // hidden translucent cell
  r.Submit(At(Mat(0xFFFFFFFF, "Index Color EX/Texture Transparent DepthOnly"), cam, 0, 0, 8, 8, 60));  // kept
  r.Submit(At(Mat(0x404040FF), cam, -4, -4, 1032, 776, 97)); // the cover (larger than the screen)
  r.Submit(At(Mat(0x80808080), cam, 10, 10, 50, 50, 10));    // in front: kept
  auto p = r.Plan()[0];
  auto d = Drawn(p);
  EXPECT_EQ(p.culled, 2);
  EXPECT_TRUE(p.covered);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_EQ(d[0], &r.submitted()[2]);
  EXPECT_EQ(d[1], &r.submitted()[3]);
  EXPECT_EQ(d[2], &r.submitted()[4]);
}

// The first case leaves the leftmost pixel column open, the second the bottom row, and the third
// has alpha 0xF0. Culling in any of them would lose background that should show.
TEST_F(Plan, NothingIsHiddenByACoverThatLeavesAGapOrIsNotOpaque) {
  struct Case { float x, y, w, h; uint32_t texel; };
  for (auto c : {Case{1, 0, 1024, 768, 0x404040FF}, Case{0, 0, 1024, 767, 0x404040FF},
                 Case{0, 0, 1024, 768, 0x404040F0}}) {
    r.BeginFrame();
    r.Submit(At(Mat(0x101010FF), cam, 0, 0, 1024, 768, 99));
    r.Submit(At(Mat(c.texel), cam, c.x, c.y, c.w, c.h, 97));
    auto p = r.Plan()[0];
    EXPECT_EQ(p.culled, 0) << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
  // Nor does one whose texture repeats with empty rows between its copies.
  r.BeginFrame();
  r.Submit(At(Mat(0x101010FF), cam, 0, 0, 1024, 768, 99));
  auto gapped = Mat(0x404040FF);
  gapped->SetTextureWrap({1, 4.0f / 3});
  r.Submit(At(gapped, cam, 0, 0, 1024, 768, 97));
  EXPECT_EQ(r.Plan()[0].culled, 0);
  // A quad turned on the screen does not cover its corners.
  r.BeginFrame();
  r.Submit(At(Mat(0x101010FF), cam, 0, 0, 1024, 768, 99));
  // The second translation centres the 1400 square on the origin before it is turned. Its half
  // side of 700 exceeds the screen's half diagonal of 640, yet a rotated quad is not accepted as a
  // cover. Keeping the background costs some drawing, whereas dropping it wrongly would leave
  // holes.
  auto turned = At(Mat(0x404040FF), cam, 0, 0, 1400, 1400, 97);
  turned.transform = Mat4::TRS({0, 0, 97}, plat::Quat::AxisAngle({0, 0, 1}, 0.5f), {1, 1, 1}) *
                     Mat4::Translate({-700, 700, 0});
  r.Submit(turned);
  EXPECT_EQ(r.Plan()[0].culled, 0);
}

// The first quad starts at x = 1030, past 1024, and the second ends at y = -100. Both add to the
// same culled count that hidden items use; covered stays false, which tells the two causes apart.
TEST_F(Plan, ItemsOutsideTheViewAreSkipped) {
  r.Submit(At(Mat(0xFFFFFFFF), cam, 1030, 0, 100, 100, 50));  // right of the screen
  r.Submit(At(Mat(0xFFFFFFFF), cam, 0, -200, 100, 100, 50));  // above it
  r.Submit(At(Mat(0xFFFFFFFF), cam, 1000, 700, 100, 100, 50)); // partly inside: kept
  auto p = r.Plan()[0];
  EXPECT_EQ(p.culled, 2);
  EXPECT_EQ(Drawn(p).size(), 1u);
  EXPECT_FALSE(p.covered);
}

// Equal keys keep submission order, so the 64 items of a form one run. Joining the last a to that
// run would draw it before b, and with blending that changes the picture.
TEST_F(Plan, ConsecutiveItemsOfOneMaterialShareACall) {
  auto a = Mat(0xFF000080), b = Mat(0x00FF0080);
  for (int i = 0; i < 64; ++i) r.Submit(At(a, cam, float(i * 8), 0, 8, 8, 50));
  r.Submit(At(b, cam, 0, 100, 8, 8, 50));
  r.Submit(At(a, cam, 0, 200, 8, 8, 50));  // after b: a batch of its own, to keep the order
  auto p = r.Plan()[0];
  ASSERT_EQ(p.batches.size(), 3u);
  EXPECT_EQ(p.batches[0].items.size(), 64u);
  EXPECT_EQ(p.batches[1].material, b.get());
  EXPECT_EQ(p.batches[2].items.size(), 1u);
}

// The target camera goes first in spite of its depth of 10, so screens drawn later can sample its
// result. Among the screens, depth -1 precedes cam. A disabled camera gets no pass, but an enabled
// one does even with no items.
TEST_F(Plan, RenderTextureCamerasGoFirstThenScreensByDepth) {
  auto upper = r.CreateCamera(Screen::Upper);
  upper->depth = -1;
  auto off = r.CreateCamera();
  off->targetTexture = Texture::CreateRenderTarget(64, 64);
  off->depth = 10;
  auto disabled = r.CreateCamera();
  disabled->enabled = false;
  auto p = r.Plan();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].camera, off);
  EXPECT_EQ(p[1].camera, upper);
  EXPECT_EQ(p[2].camera, cam);
}

// Sampling a texture while drawing into it is undefined in GL. The quad lies inside the 64 x 64
// view, so being out of sight is not what removes it. It counts as culled, not rejected.
TEST_F(Plan, AnItemSamplingItsOwnCamerasTargetIsSkipped) {
  auto rt = Texture::CreateRenderTarget(64, 64);
  cam->targetTexture = rt;
  cam->orthoLeft = -32; cam->orthoRight = 32; cam->orthoBottom = -32; cam->orthoTop = 32;
  auto m = Material::Create("Custom/Texture Transparent");
  m->SetMainTexture(rt);
  r.Submit({QuadMesh(10, 10), m, cam, {}, 0});
  auto p = r.Plan()[0];
  EXPECT_TRUE(p.batches.empty());
  EXPECT_EQ(p.culled, 1);
}

TEST_F(Plan, PostRenderHooksRunWithoutAGpuAndAFrameCannotBeChangedFromThem) {
  auto rt = Texture::CreateRenderTarget(64, 64);
  cam->targetTexture = rt;
  int calls = 0;
  // Starts as true so that a hook that never submits cannot pass the check for refusal.
  bool accepted = true;
  cam->onPostRender = [&](const std::shared_ptr<Texture>& t) {
    ++calls;
    EXPECT_EQ(t, rt);
    accepted = r.Submit(At(Mat(0xFFFFFFFF), cam, 0, 0, 1, 1, 0));
  };
  plat::ClearDisplay display;
  display.Present(r);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(accepted);
  EXPECT_TRUE(r.submitted().empty());
}

TEST_F(Plan, ACameraNobodyHoldsIsNoLongerDrawn) {
  auto other = r.CreateCamera(Screen::Upper);
  // Dropping the last outside reference is how a camera is removed; there is no call to destroy
  // it. After the executed frame only the fixture's camera is left to plan.
  other.reset();
  r.Execute(nullptr);
  EXPECT_EQ(r.Plan().size(), 1u);
}

// The plan orders items by queue, then by key (transparent back to front, opaque front to
// back), ties in submission order, however many there are, and keys that are no number
// leave the order to the standard stable sort as before.
TEST_F(Plan, ItemsDrawInTheStableOrderOfQueueAndKey) {
  const float nan = std::nanf("");
  struct Case {
    const char* name;
    std::vector<float> keys;  // odd positions opaque, even ones transparent
  };
  std::vector<float> many;
  // 37 % 11 is 4, so the keys run 0, 4, 8, 1, 5, 9, 2, 6, 10, 3, 7 and repeat. Ninety items over
  // eleven values give many ties far apart.
  for (int i = 0; i < 90; ++i) many.push_back(static_cast<float>((i * 37) % 11));
  const Case cases[] = {
      {"ties", {5, 5, 5, 5, 5, 5}},
      {"ascending", {1, 2, 3, 4, 5, 6, 7}},
      {"descending with ties", {9, 9, 7, 7, 3, 1, 1, 0}},
      {"more than a short sort takes", many},
      {"a key that is not a number", {3, nan, 1, 2, nan, 0, 4}},
  };
  auto opaque = Mat(0xFFFFFFFF, "Unlit/Texture"), clear = Mat(0xFFFFFF80);
  for (const Case& c : cases) {
    r.BeginFrame();
    for (size_t i = 0; i < c.keys.size(); ++i)
      ASSERT_TRUE(r.Submit({QuadMesh(8, 8), i % 2 ? opaque : clear, cam, {}, c.keys[i], std::to_string(i)}));
    // The expected order comes from sorting the submission list, not from written-out indices. For
    // the ascending case the opaque items 1, 3, 5 come first, front to back, followed by the
    // transparent 6, 4, 2, 0. The 8 x 8 quads are too small to cover anything, so none is culled.
    std::vector<const DrawItem*> want;
    for (const auto& it : r.submitted()) want.push_back(&it);
    std::stable_sort(want.begin(), want.end(), [](const DrawItem* a, const DrawItem* b) {
      int qa = a->material->shader()->queue, qb = b->material->shader()->queue;
      if (qa != qb) return qa < qb;
      return qa >= kQueueTransparent ? a->sortKey > b->sortKey : a->sortKey < b->sortKey;
    });
    auto p = r.Plan();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(Drawn(p[0]), want) << c.name;
  }
}

// A camera changed after a plan is planned with its new view, whatever changed; the plan
// keeps the last view only while nothing it is made from changed.
TEST_F(Plan, ACameraChangedAfterAPlanIsPlannedWithItsNewView) {
  struct Case {
    const char* name;
    // A std::function because some of the changes capture the perspective helper, which a plain
    // function pointer cannot do.
    std::function<void(Camera&)> change;
    bool seenAfter;  // the quad at the origin is still in view
  };
  auto perspective = [](Camera& c) {
    c.projection = Projection::Perspective;
    c.nearClip = 1;
    c.farClip = 5000;
  };
  const Case cases[] = {
      {"moved", [](Camera& c) { c.position = {2000, 0, 0}; }, false},
      {"turned", [](Camera& c) { c.rotation = plat::Quat::AxisAngle({0, 0, 1}, 1.0f); }, true},
      {"left edge", [](Camera& c) { c.orthoLeft = 400; }, false},
      {"right edge", [](Camera& c) { c.orthoRight = -500; }, false},
      {"bottom edge", [](Camera& c) { c.orthoBottom = 300; }, false},
      {"top edge", [](Camera& c) { c.orthoTop = -300; }, false},
      {"near plane", [](Camera& c) { c.nearClip = 200; }, false},
      {"far plane", [](Camera& c) { c.farClip = 20; }, false},
      {"made perspective", perspective, true},
      {"field of view", [&](Camera& c) { perspective(c), c.fovYDegrees = 10; }, true},
      {"viewport of a perspective", [&](Camera& c) { perspective(c), c.viewport = {0, 0, 0.25f, 1}; }, true},
      {"viewport counted in pixels", [&](Camera& c) { perspective(c), c.viewportInPixels = true; }, true},
      {"a target of another size",
       [&](Camera& c) { perspective(c), c.targetTexture = Texture::CreateRenderTarget(300, 20); }, true},
  };
  for (const Case& c : cases) {
    r.BeginFrame();
    // A new camera per case keeps one change from leaking into the next. It has to be held here
    // for as long as it is planned.
    auto view = r.CreateCamera(Screen::Upper);
    // A quad at the origin, nearer than the camera: seen at first.
    r.Submit({QuadMesh(100, 100), Mat(0xFFFFFF80), view, Mat4::Translate({-50, 50, 100}), 0, "seen"});
    // The fixture's camera has a pass too, so this looks for the one belonging to view. No pass at
    // all counts as nothing seen.
    auto seen = [&] {
      for (const auto& pass : r.Plan())
        if (pass.camera == view) return Drawn(pass).size();
      return size_t{0};
    };
    // Planning once before the change gives the camera a view to keep, which the change must then
    // make stale.
    ASSERT_EQ(seen(), 1u) << c.name;
    const Mat4 before = view->ViewProjection();
    c.change(*view);
    // Multiplied out from the two matrices as a reference for what ViewProjection returns. The
    // comparison is bit for bit, so a kept result must match a recomputed one exactly.
    const Mat4 fresh = view->ProjectionMatrix() * view->ViewMatrix();
    const Mat4 kept = view->ViewProjection();
    EXPECT_EQ(std::memcmp(kept.m.data(), fresh.m.data(), sizeof fresh.m), 0) << c.name;
    EXPECT_NE(std::memcmp(kept.m.data(), before.m.data(), sizeof before.m), 0) << c.name;
    // The plan culls with the new view too.
    EXPECT_EQ(seen(), c.seenAfter ? 1u : 0u) << c.name;
  }
}

}  // namespace
