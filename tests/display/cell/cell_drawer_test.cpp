// The cell drawer: its animation state machine (keyframes, ends, loop restarts, speed), its
// placement and depth, its shader properties, and the quads it builds for a sprite.
#include "display/cell/nitro_cell_drawer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/shader.h"
#include "tests/display/cell/cell_fixture.h"

namespace {

using kx::nitro::NitroCellDrawer;
using kx::nitro::NitroCellDrawerMulti;
using Engine = kx::nitro::NitroGraphic2D::EngineType;
using kxtest::Anim;
using kxtest::Asset;
using kxtest::InMemory;

std::shared_ptr<NitroCellDrawer> Drawer(std::vector<kxtest::Ipnce::Anim> anims, int sprites = 4) {
  return NitroCellDrawer::CreateFrom(InMemory(Asset("test", sprites, std::move(anims))), Engine::A);
}

// The results of n steps, as "ft" (f: false, t: true).
std::string Steps(NitroCellDrawer& d, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += d.UpdateAnim() ? 't' : 'f';
  return s;
}

TEST(CellDrawerAnim, TheSecondKeyframeIsReachedOnTheStepThatMeetsItsFrame) {
  auto d = Drawer({Anim(8, true, {{0, 0}, {4, 1}})});
  d->PlayAnim(0, 0, 0);
  EXPECT_EQ(d->NowKeyFrame(), 0);
  EXPECT_EQ(Steps(*d, 4), "ffft");
  EXPECT_EQ(d->NowKeyFrame(), 1);
  EXPECT_EQ(d->NowSpriteIndex(), 1);
}

TEST(CellDrawerAnim, ANonLoopingAnimationEndsOnceAndStaysOnItsLastPicture) {
  auto d = Drawer({Anim(10, false, {{0, 0}, {5, 2}})});
  d->PlayAnim(0, 0, 0);
  EXPECT_EQ(Steps(*d, 10), "fffftfffft");  // keyframe 1 at frame 5, the end at frame 10
  EXPECT_FALSE(d->IsAnimPlaying());
  EXPECT_EQ(Steps(*d, 3), "fff");
  EXPECT_EQ(d->NowSpriteIndex(), 2);
  EXPECT_EQ(d->NowAnimFrame(), 0);
}

struct RestartCase {
  const char* name;
  std::vector<kxtest::KeySpec> keys;
  int total;
  int keyAfterRestart;
  int spriteAfterRestart;
};

class CellDrawerLoop : public ::testing::TestWithParam<RestartCase> {};

TEST_P(CellDrawerLoop, ContinuesAtTheFirstKeyframeFromTheRestartFrame) {
  const auto& c = GetParam();
  auto d = Drawer({Anim(c.total, true, c.keys, 6)});
  d->PlayAnim(0, 0, 0);
  for (int i = 0; i < c.total; ++i) d->UpdateAnim();
  EXPECT_TRUE(d->IsAnimPlaying());
  EXPECT_EQ(d->NowAnimFrame(), 6);
  EXPECT_EQ(d->NowKeyFrame(), c.keyAfterRestart);
  EXPECT_EQ(d->NowSpriteIndex(), c.spriteAfterRestart);
  if (c.keyAfterRestart >= static_cast<int>(c.keys.size())) {
    EXPECT_EQ(d->GetAttribute(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Restart, CellDrawerLoop,
    ::testing::Values(RestartCase{"KeyframeAtTheRestartFrame", {{0, 0}, {3, 1}, {6, 2}, {9, 3}}, 12, 2, 2},
                      // No keyframe at or after frame 6: the index runs past the end, nothing new shows.
                      RestartCase{"NoKeyframeFromTheRestartFrame", {{0, 0}, {3, 1}, {5, 2}}, 8, 3, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CellDrawerAnim, SpeedTwoAdvancesTwoFramesAStepButNeverSkipsAKeyframe) {
  auto d = Drawer({Anim(6, false, {{0, 0}, {1, 1}, {2, 2}, {3, 3}})});
  d->PlayAnim(0, 0, 0);
  d->SetAnimSpeed(2);
  std::vector<int> keys;
  for (int i = 0; i < 3; ++i) {
    d->UpdateAnim();
    keys.push_back(d->NowKeyFrame());
  }
  EXPECT_EQ(keys, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(d->IsAnimPlaying());  // frame 6 is the length
}

TEST(CellDrawerAnim, ALoopFlagSetByHandSurvivesARestartButNotAStop) {
  auto d = Drawer({Anim(4, false, {{0, 0}, {2, 1}})});
  d->PlayAnim(0, 0, 0);
  d->SetAnimLoop(true);
  d->RestartAnim();
  EXPECT_TRUE(d->IsAnimLoop());
  for (int i = 0; i < 4; ++i) d->UpdateAnim();
  EXPECT_TRUE(d->IsAnimPlaying());  // looped back instead of ending
  d->StopAnim();
  EXPECT_FALSE(d->IsAnimPlaying());
  EXPECT_TRUE(d->IsAnimLoop());  // the flags are kept by a stop too
  EXPECT_EQ(d->NowSpriteIndex(), 0);
}

TEST(CellDrawer, ANewDrawerIsHiddenAndEnded) {
  auto d = Drawer({Anim(4, true, {{0, 0}})});
  EXPECT_FALSE(d->IsDisp());
  EXPECT_FALSE(d->IsAnimPlaying());
  EXPECT_EQ(d->LocalScale().x, 4);  // standard definition
}

TEST(CellDrawer, DepthFromPriorityAndOrderStopsAtTheThirtySecondCell) {
  auto d = Drawer({Anim(4, true, {{0, 0}})});
  d->SetPriority(2, 40);
  EXPECT_EQ(d->LocalPosition().z, 291);
  d->SetPriority(-1, 0);
  EXPECT_EQ(d->LocalPosition().z, -40);
}

TEST(CellDrawer, BrightnessAddsTheSoftBaseAndIsClamped) {
  auto d = Drawer({Anim(4, true, {{0, 0}})});
  d->SetBrightnessSoft(0.5f);
  d->SetBrightness(0.75f);
  EXPECT_EQ(d->FloatValue("_BrightnessVal"), 1);
  EXPECT_EQ(d->FloatValue("_BrightnessABS"), 1);
  EXPECT_EQ(d->FloatValue("_BrightnessOffset"), 1);
  d->ResetShaderParameter(false);
  d->SetBrightness(-2);
  EXPECT_EQ(d->FloatValue("_BrightnessVal"), -1);
  EXPECT_EQ(d->FloatValue("_BrightnessABS"), 1);
  EXPECT_EQ(d->FloatValue("_BrightnessOffset"), 0);
}

TEST(CellDrawer, PaletteBaseIsTheSameRowWhereverItIsSet) {
  // A palette asset of four palettes: material i starts at row i; SetPaletteBase(3) names the
  // same row as material 3, entry 48 of 256, which the palette shaders read back exactly.
  auto data = Asset("pal", 1, {Anim(4, true, {{0, 0}})});
  data.IsUseColorPalette = true;
  data.ColorPaletteNum = 4;
  auto d = NitroCellDrawer::CreateFrom(InMemory(data), Engine::A);
  auto& multi = dynamic_cast<NitroCellDrawerMulti&>(*d);
  ASSERT_EQ(multi.Materials().size(), 4u);
  EXPECT_EQ(multi.Materials()[3]->GetFloat("_PaletteBase"), 48.0f / 256);
  d->SetPaletteBase(3);
  EXPECT_EQ(d->FloatValue("_PaletteBase"), 48.0f / 256);
  EXPECT_EQ(static_cast<int>(d->FloatValue("_PaletteBase") * 256 + 0.5f), 48);
  // A palette asset keeps its palette shader.
  d->SetShader(NitroCellDrawer::TransparentShader());
  EXPECT_EQ(multi.Materials()[0]->shader()->name, "Index Color/Texture Transparent");
}

TEST(CellDrawer, AMirroredPartSwapsItsTextureColumnsNotItsCorners) {
  auto data = Asset("flip", 2, {Anim(4, true, {{0, 0}})});
  data.SpriteList[1].Parts[0].Flag = kxtest::Ipnce::SpriteParts::FLAG_FLIPH;
  auto d = NitroCellDrawer::CreateFrom(InMemory(data), Engine::A);
  auto& multi = dynamic_cast<NitroCellDrawerMulti&>(*d);
  d->SetSpriteToRenderer(0, 0, 0);
  auto plain = *multi.RendererPool()[0].mesh;
  d->SetSpriteToRenderer(1, 0, 0);
  auto mirrored = *multi.RendererPool()[0].mesh;
  EXPECT_EQ(plain.positions, mirrored.positions);
  // Atlas 32 wide: sprite 1 spans u 0.5 .. 1, mirrored from 1 to 0.5.
  EXPECT_EQ(plain.uvs[0].x, 0.0f);
  EXPECT_EQ(mirrored.uvs[0].x, 1.0f);
  EXPECT_EQ(mirrored.uvs[2].x, 0.5f);
}

TEST(CellDrawer, AHighDefinitionAssetIsOneMeshWithItsLastPartsTrianglesFirst) {
  auto data = Asset("hd", 1, {Anim(4, true, {{0, 0}})});
  data.IsHD = true;
  auto second = data.SpriteList[0].Parts[0];
  second.DestX = 16;
  second.SrcX = 16;
  data.SpriteList[0].Parts.push_back(second);
  auto asset = std::make_shared<kx::nitro::CellAsset>();
  asset->data = data;
  asset->atlas = plat::render::Texture::FromImage(plat::Image(128, 64, 0xFFFFFFFF));  // 32 x 16 handheld pixels
  auto d = NitroCellDrawer::CreateFrom(asset, Engine::B);
  auto* simple = dynamic_cast<kx::nitro::NitroCellDrawerSimple*>(d.get());
  ASSERT_NE(simple, nullptr);
  EXPECT_EQ(d->LocalScale().x, 1);
  d->SetSpriteToRenderer(0, 0, 0);
  const auto& m = simple->mesh();
  ASSERT_EQ(m.positions.size(), 8u);
  // Four units a handheld pixel: part 1 starts at (16 - 8) * 4 = 32 and lies at z 0, part 0 at -1.
  EXPECT_EQ(m.positions[4], (plat::Vec3{32, 32, 0}));
  EXPECT_EQ(m.positions[0], (plat::Vec3{-32, 32, -1}));
  EXPECT_EQ(std::vector<std::uint32_t>(m.indices.begin(), m.indices.begin() + 6),
            (std::vector<std::uint32_t>{4, 5, 6, 5, 7, 6}));
  EXPECT_EQ(m.uvs[4].x, 0.5f);
  EXPECT_EQ(m.uvs[4].y, 1.0f);  // the atlas's top row
  EXPECT_EQ(simple->material()->mainTexture(), asset->atlas);
}

TEST(CellDrawer, AnOutOfRangeSpriteIsIgnored) {
  auto d = Drawer({Anim(4, true, {{0, 0}})}, 2);
  d->SetSpriteToRenderer(1, 0, 0);
  d->SetSpriteToRenderer(2, 0, 0);
  d->SetSpriteToRenderer(-1, 0, 0);
  EXPECT_EQ(d->NowSpriteIndex(), 1);
}

}  // namespace

namespace {

// Records the node placement it is drawn with.
struct NodeProbe : kx::nitro::CellNodeView {
  mutable std::vector<plat::Mat4> nodes;
  void Submit(plat::render::Renderer&, const std::shared_ptr<plat::render::Camera>&, const plat::Mat4& node,
              const std::string&) const override {
    nodes.push_back(node);
  }
};

TEST(CellDrawerViews, AViewIsDrawnWithTheDrawersPlacementOnlyWhileTheDrawerIsShown) {
  plat::render::Renderer renderer;
  auto d = Drawer({Anim(2, true, {{0, 0}})});
  d->SetEnableRenderer(false);  // a view still draws under a drawer whose own image is off
  d->SetPos(10, 20, true);
  auto probe = std::make_shared<NodeProbe>();
  d->AttachView(probe);
  d->AttachView(probe);  // once only
  EXPECT_EQ(d->ViewCount(), 1u);
  const plat::Mat4 root = plat::Mat4::Translate({-512, 384, 0});
  d->SubmitViews(renderer, nullptr, root, "A");
  EXPECT_TRUE(probe->nodes.empty()) << "a new drawer is hidden";
  d->SetDisp(true);
  d->SubmitViews(renderer, nullptr, root, "A");
  ASSERT_EQ(probe->nodes.size(), 1u);
  EXPECT_FLOAT_EQ(probe->nodes[0].at(0, 3), -512 + 40);
  EXPECT_FLOAT_EQ(probe->nodes[0].at(1, 3), 384 - 80);
  EXPECT_FLOAT_EQ(probe->nodes[0].at(0, 0), 4);  // the drawer's scale 4 of a standard asset

  d->DetachView(probe.get());
  d->SubmitViews(renderer, nullptr, root, "A");
  EXPECT_EQ(probe->nodes.size(), 1u);
}

TEST(CellDrawerViews, AViewThatHasGoneOrADisposedDrawerDrawsNothing) {
  plat::render::Renderer renderer;
  auto d = Drawer({Anim(2, true, {{0, 0}})});
  d->SetDisp(true);
  auto gone = std::make_shared<NodeProbe>();
  d->AttachView(gone);
  gone.reset();
  EXPECT_EQ(d->ViewCount(), 0u);
  d->SubmitViews(renderer, nullptr, plat::Mat4::Identity(), "A");

  auto kept = std::make_shared<NodeProbe>();
  d->AttachView(kept);
  d->Dispose();
  d->SubmitViews(renderer, nullptr, plat::Mat4::Identity(), "A");
  EXPECT_TRUE(kept->nodes.empty());
}

}  // namespace

namespace parts_kept {

// Repeated scales, turns and shader values are told from the drawer's last ones: a part that
// joins the pool afterwards, and a value put back after another, must still take them.
TEST(CellDrawerParts, PartsThatJoinThePoolTakeTheScaleAndTurnAlreadyGivenAndValuesGoBackAndForth) {
  kxtest::Ipnce a = Asset("parts", 2, {Anim(4, false, {{0, 0}})});
  a.SpriteList[1].Parts.resize(3, a.SpriteList[1].Parts[0]);
  auto d = NitroCellDrawer::CreateFrom(InMemory(a), Engine::A);
  auto& multi = dynamic_cast<NitroCellDrawerMulti&>(*d);
  d->SetSpriteToRenderer(0, 0, 0);
  struct Step {
    const char* what;
    int sprite;
    float scale, degrees, alpha, brightness;
  };
  for (const Step s : {Step{"first", 0, 2, 30, 0.5f, -0.5f}, Step{"a sprite of three parts", 1, 2, 30, 0.5f, -0.5f},
                       Step{"other values", 1, 1, 0, 1, 0}, Step{"the first ones back", 1, 2, 30, 0.5f, -0.5f},
                       Step{"one part again", 0, 2, 30, 0.5f, -0.5f}}) {
    if (d->NowSpriteIndex() != s.sprite) d->SetSpriteToRenderer(s.sprite, 0, 0);
    d->SetScalePartsOnly(s.scale, s.scale);
    d->SetRotatePartsOnly(s.degrees);
    d->SetAlpha(s.alpha);
    d->SetBrightness(s.brightness);
    const auto& pool = multi.RendererPool();
    for (std::size_t i = 0; i < pool.size(); ++i) {
      EXPECT_EQ(pool[i].scale.x, s.scale) << s.what << ", part " << i;
      EXPECT_EQ(pool[i].scale.y, s.scale) << s.what << ", part " << i;
      EXPECT_EQ(pool[i].rotZ, -s.degrees) << s.what << ", part " << i;
    }
    const auto& m = *multi.Materials()[0];
    EXPECT_EQ(m.GetFloat("_AlphaVal"), s.alpha) << s.what;
    EXPECT_EQ(m.GetFloat("_BrightnessABS"), std::fabs(s.brightness)) << s.what;
    EXPECT_EQ(d->FloatValue("_BrightnessVal"), s.brightness) << s.what;
  }
}

}  // namespace parts_kept
