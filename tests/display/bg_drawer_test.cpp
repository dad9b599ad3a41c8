// The background drawer: scale by picture size, scroll and expansion offsets, the shader lock,
// brightness parameters, wrap modes and the edge-mask choice.
#include "display/nitro/nitro_bg_drawer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "display/nitro/nitro_bg_drawer_edge_mask.h"
#include "platform/image.h"

namespace {

using kx::nitro::NitroBgDrawer;
using kx::nitro::NitroBgDrawerEdgeMask;
using plat::Vec2;
using plat::render::WrapMode;

// The colour is irrelevant to these tests; the drawer's geometry depends on the width and height.
std::shared_ptr<plat::render::Texture> GreyPicture(int w, int h) {
  return plat::render::Texture::FromImage(plat::Image(w, h, 0x808080FF));
}

struct ScaleCase {
  const char* name;
  int w, h;
  float scale;
};

class DrawerScale : public ::testing::TestWithParam<ScaleCase> {};

// The mesh is built in the picture's own texels with its origin at the top-left corner, and the
// scale brings it to the 1024 x 768 screen. That screen is centred on zero, which puts its
// top-left at (-512, 384).
TEST_P(DrawerScale, HandheldPicturesAreDrawnFourTimesLargerAndHighDefinitionOnesAsTheyAre) {
  const auto& c = GetParam();
  NitroBgDrawer d;
  d.SetTexture(GreyPicture(c.w, c.h));
  EXPECT_EQ(d.localScale(), (plat::Vec3{c.scale, c.scale, 1}));
  // The top-left corner sits at the screen's top-left.
  EXPECT_EQ(d.localPosition().x, -512);
  EXPECT_EQ(d.localPosition().y, 384);
  // Vertex 0 is the bottom left and vertex 3 the top right; y runs downwards as negative values.
  EXPECT_EQ(d.mesh().positions[0], (plat::Vec3{0, -float(c.h), 0}));
  EXPECT_EQ(d.mesh().positions[3], (plat::Vec3{float(c.w), 0, 0}));
}

// One large side is enough for scale 1, as 256 x 1000 shows. The 8 x 8 picture is also left at 1,
// while 9 x 8 is already scaled by 4.
INSTANTIATE_TEST_SUITE_P(Table, DrawerScale,
                         ::testing::Values(ScaleCase{"handheld_256x192", 256, 192, 4},
                                           ScaleCase{"wide_512x192", 512, 192, 4},
                                           ScaleCase{"full_1024x768", 1024, 768, 1},
                                           ScaleCase{"tall_side_1000", 256, 1000, 1},
                                           ScaleCase{"tiny_8x8", 8, 8, 1}, ScaleCase{"9x8", 9, 8, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Drawer, ANullTextureKeepsThePictureAndResetsOnlyTheCoordinates) {
  NitroBgDrawer d;
  auto pic = GreyPicture(256, 256);
  d.SetTexture(pic);
  d.SetUV({{{1, 1}, {1, 2}, {2, 1}, {2, 2}}});
  d.SetTexture(nullptr);
  EXPECT_EQ(d.Texture(), pic);
  // The last corner returns from (2, 2) to the full picture's (1, 1), although the picture itself
  // was not replaced.
  EXPECT_EQ(d.mesh().uvs[3], (Vec2{1, 1}));
}

TEST(Drawer, ScrollOffsetsReadTheRegistersAsSignedAndMoveTheTexture) {
  NitroBgDrawer d;
  d.SetTexture(GreyPicture(256, 192));
  // 0xFFF8 read as a signed 16-bit value is -8. The vertical value changes sign, so 16 becomes
  // -16.
  d.UpdateOFS(0xFFF8, 0x0010);
  EXPECT_EQ(d.offset(), (Vec2{-8, -16}));
  // The texture offset is a fraction of the picture, so the pixels are divided by 256 and 192.
  EXPECT_EQ(d.Material()->textureOffset(), (Vec2{-8.0f / 256, -16.0f / 192}));
}

TEST(Drawer, ExpansionAccumulatesAndShiftsTheTextureAndALoadResetsIt) {
  NitroBgDrawer d;
  d.SetTexture(GreyPicture(1088, 832));  // high definition: 272 x 208 screen pixels
  d.SetExpansion(8, 8);
  // Each call adds to the last: 8 + 8 across and 8 + 0 down. Across, the texture moves by the
  // negative amount, down by the positive one.
  d.SetExpansion(8, 0);
  EXPECT_EQ(d.expansion(), (Vec2{16, 8}));
  EXPECT_EQ(d.Material()->textureOffset(), (Vec2{-16.0f / 272, 8.0f / 208}));
  // Without the reset, the next picture would inherit a shift meant for the larger one.
  d.SetTexture(GreyPicture(256, 192));
  EXPECT_EQ(d.expansion(), (Vec2{0, 0}));
}

TEST(Drawer, OnlyTheFirstUnforcedShaderRequestOfAFrameTakesEffect) {
  NitroBgDrawer d;
  d.UnlockShader();
  d.SetMosaicShader();
  // Ignored, because the mosaic request already holds the lock for this frame. Only a forced
  // request or a new unlock gets past it.
  d.SetDecalShader();
  EXPECT_EQ(d.Material()->shader(), NitroBgDrawer::MosaicShader());
  EXPECT_TRUE(d.SetShader(NitroBgDrawer::DecalShader(), true));
  EXPECT_EQ(d.Material()->shader(), NitroBgDrawer::DecalShader());
  d.UnlockShader();
  d.SetDefaultShader();
  EXPECT_EQ(d.Material()->shader(), NitroBgDrawer::DefaultShader());
}

TEST(Drawer, MaskingUsesTheOverlayShaderEvenWhileLocked) {
  struct {
    bool inside, outside;
    int compare;
  } cases[] = {{true, true, 8}, {true, false, 3}, {false, true, 6}};
  // A new drawer for each row keeps the shader and lock of one case out of the next.
  for (const auto& c : cases) {
    NitroBgDrawer d;
    d.SetMosaicShader();  // takes the lock
    d.SetMasked(c.inside, c.outside);
    EXPECT_EQ(d.Material()->shader(), NitroBgDrawer::OverlayShader());
    EXPECT_FLOAT_EQ(d.Material()->GetFloat("_StencilTest"), float(c.compare));
  }
}

TEST(Drawer, ParametersSetUnderOneShaderReachTheNextOne) {
  NitroBgDrawer d;
  // Set while another shader is active; SetMasked then switches to the overlay shader, which must
  // receive the value too.
  d.SetAlphaVal(0.5f);
  d.SetMasked(true, false);
  EXPECT_FLOAT_EQ(d.Material()->GetFloat("_AlphaVal"), 0.5f);
}

struct SoftCase {
  const char* name;
  float soft, value, val, abs, offset;
};

class Brightness : public ::testing::TestWithParam<SoftCase> {};

// The sum is held between -1 and 1. The shader gets its absolute value as the strength, and an
// offset that equals the sum when brightening and 0 when darkening.
TEST_P(Brightness, TheSoftBaseIsAddedAndTheSumClamped) {
  const auto& c = GetParam();
  NitroBgDrawer d;
  // The soft base is set first so that the SetBrightnessVal call after it includes it.
  d.SetBrightnessValSoft(c.soft);
  d.SetBrightnessVal(c.value);
  EXPECT_FLOAT_EQ(d.GetBrightnessVal(), c.val);
  EXPECT_FLOAT_EQ(d.Material()->GetFloat("_BrightnessABS"), c.abs);
  EXPECT_FLOAT_EQ(d.Material()->GetFloat("_BrightnessOffset"), c.offset);
}

// In the first row 0.5 + 0.75 is 1.25, cut to 1; in the second -1.25 is cut to -1, with strength 1
// and offset 0.
INSTANTIATE_TEST_SUITE_P(Table, Brightness,
                         ::testing::Values(SoftCase{"brighter", 0.5f, 0.75f, 1, 1, 1},
                                           SoftCase{"darker", -0.5f, -0.75f, -1, 1, 0},
                                           SoftCase{"darken_by_half", 0, -0.5f, -0.5f, 0.5f, 0},
                                           SoftCase{"soft_alone", 0.25f, 0, 0.25f, 0.25f, 0.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Drawer, ASoftResetKeepsTheLastBrightnessAndAFullResetClearsIt) {
  NitroBgDrawer d;
  d.SetBrightnessValSoft(0.25f);
  d.SetBrightnessVal(0.25f);
  d.SetAlphaVal(0.5f);
  d.SetBlendTypeAdd();
  // With true the combined brightness of 0.25 + 0.25 stays on screen while the soft base goes to
  // 0. Alpha and blending return to their defaults in either case.
  d.ResetShaderParameter(true);
  EXPECT_FLOAT_EQ(d.GetBrightnessVal(), 0.5f);
  EXPECT_FLOAT_EQ(d.Material()->GetFloat("_BrightnessABS"), 0.5f);
  EXPECT_FLOAT_EQ(d.params().soft, 0);
  EXPECT_FLOAT_EQ(d.Material()->GetFloat("_AlphaVal"), 1);
  EXPECT_FLOAT_EQ(d.Material()->GetFloat("_DstBlend"), 10);
  // Only the full reset takes the brightness itself back to 0.
  d.ResetShaderParameter(false);
  EXPECT_FLOAT_EQ(d.GetBrightnessVal(), 0);
  EXPECT_FLOAT_EQ(d.Material()->GetFloat("_BrightnessABS"), 0);
}

TEST(Drawer, RepeatWrappingIsAppliedOnlyToPowerOfTwoPictures) {
  NitroBgDrawer d;
  auto odd = GreyPicture(256, 192), square = GreyPicture(256, 256);
  // Set beforehand so that a repeat applied by mistake would show.
  odd->SetWrap(WrapMode::Clamp);
  d.SetTexture(odd);
  d.SetWrapMode(WrapMode::Repeat);
  EXPECT_EQ(odd->wrap(), WrapMode::Clamp);
  // The drawer remembers the repeat request that the 256 x 192 picture could not take, and applies
  // it when a suitable picture arrives.
  d.SetTexture(square);
  EXPECT_EQ(square->wrap(), WrapMode::Repeat);
  d.SetWrapMode(WrapMode::Clamp);
  EXPECT_EQ(square->wrap(), WrapMode::Clamp);
}

struct WrapCase {
  const char* name;
  int w, h;            // the picture's texels
  int layerW, layerH;  // the layer's handheld pixels; 0: no repeat
  Vec2 period;         // in picture sizes
};

// The period is the layer's size divided by the picture's size in handheld pixels, and at least 1
// on each axis. It is 0 while the picture is unscrolled or no layer is set.
class ScrollWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(ScrollWrap, APictureRepeatsRoundItsLayerOrItsOwnSizeWhenLarger) {
  const auto& c = GetParam();
  NitroBgDrawer d;
  d.SetScrollWrap(c.layerW, c.layerH);
  d.SetTexture(GreyPicture(c.w, c.h));
  EXPECT_EQ(d.Material()->textureWrap(), (Vec2{0, 0})) << "unscrolled";
  // 0xFFFF is -1 as a signed value, the smallest scroll to the left.
  d.UpdateOFS(0xFFFF, 0);  // the screen's left column is past the picture
  EXPECT_FLOAT_EQ(d.Material()->textureWrap().x, c.period.x);
  EXPECT_FLOAT_EQ(d.Material()->textureWrap().y, c.period.y);
}

// A 1024 x 768 picture counts as 256 x 192, so in a 256 x 256 layer it repeats every 1 and 256 /
// 192 sizes. The 1024 x 2400 one is 600 high, more than its layer's 512, so it repeats at its own
// height.
INSTANTIATE_TEST_SUITE_P(Table, ScrollWrap,
                         ::testing::Values(WrapCase{"handheld_in_256", 256, 192, 256, 256, {1, 256.0f / 192}},
                                           WrapCase{"hd_in_256", 1024, 768, 256, 256, {1, 256.0f / 192}},
                                           WrapCase{"square_in_512", 1024, 1024, 512, 512, {2, 2}},
                                           WrapCase{"wide_in_256", 512, 192, 256, 256, {1, 256.0f / 192}},
                                           WrapCase{"hd_tall_in_256x512", 1024, 2400, 256, 512, {1, 1}},
                                           WrapCase{"no_layer", 256, 192, 0, 0, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Drawer, TextureCoordinatesOfAnotherCountAreIgnored) {
  NitroBgDrawer d;  // no picture: an empty mesh
  // Four coordinates do not match a mesh without vertices, and storing them would leave the two
  // arrays with different lengths.
  d.SetUV({{{1, 1}, {1, 2}, {2, 1}, {2, 2}}});
  EXPECT_TRUE(d.mesh().uvs.empty());
}

TEST(Drawer, MosaicFactorsFollowTheBlockAndPictureSize) {
  NitroBgDrawer d;
  d.SetTexture(GreyPicture(256, 192));
  d.SetMosaicShader();
  d.SetMosaicBlockSize(4, 2);
  // The A factors are blocks per picture, 256 / 4 and 192 / 2, and the B factors are their
  // inverses, the size of one block in texture coordinates.
  EXPECT_FLOAT_EQ(d.Material()->GetFloat("_FactorAW"), 64);
  EXPECT_FLOAT_EQ(d.Material()->GetFloat("_FactorAH"), 96);
  EXPECT_FLOAT_EQ(d.Material()->GetFloat("_FactorBW"), 4.0f / 256);
  EXPECT_FLOAT_EQ(d.Material()->GetFloat("_FactorBH"), 2.0f / 192);
}

TEST(Drawer, ResetClearsThePictureAndHidesTheDrawer) {
  NitroBgDrawer d;
  d.SetTexture(GreyPicture(256, 192));
  d.UpdateOFS(5, 5);
  d.SetAlphaVal(0.5f);
  d.Reset();
  EXPECT_FALSE(d.activeSelf());
  EXPECT_EQ(d.Texture(), nullptr);
  EXPECT_EQ(d.offset(), (Vec2{0, 0}));
  EXPECT_FLOAT_EQ(d.params().alpha, 1);
  // The scale was 4 for this picture, so 1 shows that the transform is reset along with the
  // texture.
  EXPECT_EQ(d.localScale().x, 1);
}

TEST(Drawer, ChangeTextureSizeShowsARectangleOfAHighDefinitionPicture) {
  NitroBgDrawer d;
  d.SetTexture(GreyPicture(1024, 768));  // 256 x 192 screen pixels
  // The arguments are a corner and a size in screen pixels. The quad becomes 128 x 4 by 96 x 4,
  // and the coordinates run from 64 / 256 to 192 / 256 across and from 48 / 192 to 144 / 192 in
  // the other direction.
  d.ChangeTextureSize(64, 48, 128, 96);
  EXPECT_EQ(d.mesh().positions[0], (plat::Vec3{0, -384, 0}));
  EXPECT_EQ(d.mesh().positions[3], (plat::Vec3{512, 0, 0}));
  EXPECT_THAT(d.mesh().uvs, ::testing::ElementsAre(Vec2{0.25f, 0.25f}, Vec2{0.25f, 0.75f}, Vec2{0.75f, 0.25f},
                                                   Vec2{0.75f, 0.75f}));
  EXPECT_EQ(d.localScale().x, 1);
}

TEST(Drawer, AMovieTextureIsAScreenSizedQuadAtScaleOne) {
  NitroBgDrawer d;
  // The quad ignores the texture's own size: SetTexture would have made an 8 x 8 mesh from this
  // one.
  d.SetMovieTexture(GreyPicture(8, 8));
  EXPECT_EQ(d.mesh().positions[3], (plat::Vec3{1024, 0, 0}));
  EXPECT_EQ(d.localScale(), (plat::Vec3{1, 1, 1}));
}

struct MaskCase {
  const char* name;
  float w, h, ex, ey;
  const char* path;
  plat::Vec3 topRight;
};

class EdgeMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(EdgeMask, TheExpansionAndPictureSizeChooseTheFrame) {
  const auto& c = GetParam();
  NitroBgDrawerEdgeMask m;
  m.Set(c.w, c.h, c.ex, c.ey);
  EXPECT_EQ(m.maskPath(), c.path);
  // An empty path stands for no frame, and then no mesh may remain to be drawn.
  if (*c.path != 0) {
    EXPECT_EQ(m.mesh().positions[3], c.topRight);
  } else {
    EXPECT_TRUE(m.mesh().positions.empty());
  }
}

// With an expansion of 8 x 8 the picture's size picks the frame, and the right edge is four times
// its width plus 32, as in 256 x 4 + 32 = 1056. Vertical expansion alone has its own frame, and 16
// x 16 matches none.
INSTANTIATE_TEST_SUITE_P(
    Table, EdgeMask,
    ::testing::Values(MaskCase{"none", 256, 192, 0, 0, "", {}},
                      MaskCase{"vertical_only", 256, 192, 0, 8, NitroBgDrawerEdgeMask::TEXTURE_2H, {2048, 32, -0.1f}},
                      MaskCase{"tall_picture", 256, 384, 8, 8, NitroBgDrawerEdgeMask::TEXTURE_V2, {1056, 32, -0.1f}},
                      MaskCase{"wide_picture", 512, 192, 8, 8, NitroBgDrawerEdgeMask::TEXTURE_2, {2080, 32, -0.1f}},
                      MaskCase{"screen_picture", 256, 192, 8, 8, NitroBgDrawerEdgeMask::TEXTURE_1, {1056, 32, -0.1f}},
                      MaskCase{"other_expansion", 256, 192, 16, 16, "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Drawer, ExpandingTwiceClearsTheEdgeMaskWhichFollowsTheScroll) {
  NitroBgDrawer d;
  d.SetTexture(GreyPicture(256, 192));
  d.CreateEdgeMask();
  d.SetLocalDepth(99);
  d.SetExpansion(8, 8);
  ASSERT_EQ(d.edgeMask()->maskPath(), NitroBgDrawerEdgeMask::TEXTURE_1);
  // The mask is shifted by the expansion of 8 pixels at four units each, and takes its depth from
  // the drawer.
  EXPECT_EQ(d.edgeMask()->position(), (plat::Vec3{-512 + 32, 384 - 32, 99}));
  d.UpdateOFS(4, 0);
  // A scroll of 4 leaves 4 of the 8 pixels, so the mask moves from -480 to -496.
  EXPECT_EQ(d.edgeMask()->position(), (plat::Vec3{-512 - (4 - 8) * 4, 384 - 32, 99}));
  // The expansion adds up to 16 x 16, for which there is no frame.
  d.SetExpansion(8, 8);
  EXPECT_EQ(d.edgeMask()->maskPath(), "");
}

TEST(Drawer, AHiddenDrawerClearsItsEdgeMaskAtTheNextOffsetChange) {
  NitroBgDrawer d;
  d.SetTexture(GreyPicture(256, 192));
  d.CreateEdgeMask();
  d.SetExpansion(8, 8);
  d.SetActive(false);
  // The mask is a separate object with its own mesh, so hiding the drawer does not by itself empty
  // it; the offset change does that once it finds the drawer inactive.
  d.UpdateOFS(1, 1);
  EXPECT_EQ(d.edgeMask()->maskPath(), "");
}

}  // namespace
