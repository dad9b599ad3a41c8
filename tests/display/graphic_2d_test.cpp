// An engine's update operations: blend and brightness tables, affine mapping, priorities and
// visibility, seen on the drawers and on the draw items the engine submits.
#include "display/nitro/nitro_graphic_2d.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "display/nitro/nitro_graphic_3d.h"
#include "platform/image.h"

namespace {

using kx::nitro::NitroGraphic2D;
using Engine = NitroGraphic2D::EngineType;
using Blend = NitroGraphic2D::BlendType;

std::shared_ptr<plat::render::Texture> Picture(int w, int h) {
  return plat::render::Texture::FromImage(plat::Image(w, h, 0x808080FF));
}

class Graphic2D : public ::testing::Test {
 protected:
  // Declared before the engines because both are built on it and submit to it.
  plat::render::Renderer renderer;
  NitroGraphic2D sub{renderer, Engine::B};
  NitroGraphic2D main{renderer, Engine::A};

  std::vector<float> Alphas(const NitroGraphic2D& g) const {
    std::vector<float> v;
    for (const auto& bg : g.BG) v.push_back(bg->params().alpha);
    return v;
  }
  std::vector<std::string> Drawn() const {
    std::vector<std::string> v;
    for (const auto& it : renderer.submitted()) v.push_back(it.label);
    return v;
  }
};

struct BrightCase {
  const char* name;
  // cnt holds the first targets in bits 0 to 5 (BG0 to BG3, objects, backdrop) and the mode in
  // bits 6 and 7; y is the coefficient in sixteenths.
  std::uint16_t cnt, y;
  float bg[4];
  float obj;
  plat::Color backdrop;
};

class BrightnessModes : public Graphic2D, public ::testing::WithParamInterface<BrightCase> {};

TEST_P(BrightnessModes, TargetsTakeTheCoefficientAndTheRestZero) {
  const auto& c = GetParam();
  sub.BackDrop = renderer.CreateCamera(plat::render::Screen::Upper);
  for (auto& bg : sub.BG) bg->SetBrightnessVal(0.3f);  // every target is rewritten
  sub.UpdateBlend(c.cnt, 0, c.y);
  for (int n = 0; n < 4; ++n) EXPECT_FLOAT_EQ(sub.BG[n]->GetBrightnessVal(), c.bg[n]) << "bg" << n;
  EXPECT_FLOAT_EQ(sub.ObjBrightnessValue, c.obj);
  EXPECT_EQ(sub.Camera->clearColor, c.backdrop);
  EXPECT_EQ(sub.BackDrop->clearColor, c.backdrop);
}

// 0xC8 is mode 3 (darken) with bit 3 set, so BG3 takes -8/16. 0x91 is mode 2 (brighten) with bits
// 0 and 4, so BG0 and the objects take 4/16. The backdrop's coefficient goes into the clear colour
// of both cameras, below zero when darkened.
INSTANTIATE_TEST_SUITE_P(
    Table, BrightnessModes,
    ::testing::Values(
        BrightCase{"darken_bg3_by_half", 0xC8, 8, {0, 0, 0, -0.5f}, 0, {0, 0, 0, 1}},
        BrightCase{"brighten_bg0_and_objects", 0x91, 4, {0.25f, 0, 0, 0}, 0.25f, {0, 0, 0, 1}},
        BrightCase{"coefficient_above_16_acts_as_16", 0x82, 31, {0, 1, 0, 0}, 0, {0, 0, 0, 1}},
        BrightCase{"darkened_backdrop_is_negative", 0xE0, 16, {0, 0, 0, 0}, 0, {-1, -1, -1, 1}},
        BrightCase{"brightened_backdrop", 0xA0, 8, {0, 0, 0, 0}, 0, {0.5f, 0.5f, 0.5f, 1}},
        BrightCase{"alpha_mode_clears_all", 0x4F, 8, {0, 0, 0, 0}, 0, {0, 0, 0, 1}},
        BrightCase{"no_mode_clears_all", 0x0F, 8, {0, 0, 0, 0}, 0, {0, 0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Under Blend::ENABLE these two values would give BG1 0.5 and BG2 0.25, as the first AlphaCase
// shows. Here BGBlendType keeps its start value, so they must not touch the alphas.
TEST_F(Graphic2D, AlphaModeWithBlendingDisabledLeavesAlphasAsTheyWere) {
  sub.BG[1]->SetAlphaVal(0.25f);
  sub.UpdateBlend(0x0442, 0x0408, 0);
  EXPECT_THAT(Alphas(sub), ::testing::ElementsAre(1, 0.25f, 1, 1));
}

struct AlphaCase {
  const char* name;
  Blend type;
  // Second targets sit in bits 8 to 13 of cnt, in the order of the first ones. alpha carries eva
  // in its low byte and evb in its high byte, both in sixteenths.
  std::uint16_t cnt, alpha;
  float expect[4];
  bool additive[4];
};

class AlphaBlend : public Graphic2D, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(AlphaBlend, FirstTargetsTakeEvaSecondTargetsEvb) {
  const auto& c = GetParam();
  sub.BGBlendType = c.type;
  sub.UpdateBlend(c.cnt, c.alpha, 0);
  for (int n = 0; n < 4; ++n) {
    EXPECT_FLOAT_EQ(sub.BG[n]->params().alpha, c.expect[n]) << "bg" << n;
    EXPECT_EQ(sub.BG[n]->params().dst, c.additive[n] ? 7 : 10) << "bg" << n;
  }
}

// 0x0408 gives first targets 8/16 and second targets 4/16. In 0x0444 BG2 is on both sides and the
// first role wins. 0x3041 names only bits 12 and 13, objects and backdrop, as second targets.
// 0x1F1F is 31 for both coefficients and counts as 16/16.
INSTANTIATE_TEST_SUITE_P(
    Table, AlphaBlend,
    ::testing::Values(
        // BG1 first, BG2 second: additive for BG1 since a background is a second target.
        AlphaCase{"first_and_second", Blend::ENABLE, 0x0442, 0x0408, {1, 0.5f, 0.25f, 1}, {false, true, false, false}},
        AlphaCase{"both_first_and_second_takes_eva", Blend::ENABLE, 0x0444, 0x0408, {1, 1, 0.5f, 1},
                  {false, false, true, false}},
        // Object and backdrop second targets do not make it additive.
        AlphaCase{"object_second_target_is_not_additive", Blend::ENABLE, 0x3041, 0x0008, {0.5f, 1, 1, 1},
                  {false, false, false, false}},
        AlphaCase{"coefficients_above_16_act_as_16", Blend::ENABLE, 0x0841, 0x1F1F, {1, 1, 1, 1},
                  {true, false, false, false}},
        AlphaCase{"only_first_drops_second_targets", Blend::ONLY_1ST, 0x0442, 0x0408, {1, 0.5f, 1, 1},
                  {false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// RESET restores alpha and blend type although the registers are all 0, then falls to DISABLE, so
// a later update does not wipe alphas set in between.
TEST_F(Graphic2D, ResetIsOneShot) {
  sub.BG[0]->SetAlphaVal(0.5f);
  sub.BG[0]->SetBlendTypeAdd();
  sub.BGBlendType = Blend::RESET;
  sub.UpdateBlend(0, 0, 0);
  EXPECT_EQ(sub.BGBlendType, Blend::DISABLE);
  EXPECT_FLOAT_EQ(sub.BG[0]->params().alpha, 1);
  EXPECT_EQ(sub.BG[0]->params().dst, 10);
}

TEST_F(Graphic2D, TheAffineTableFollowsTheBgMode) {
  const bool bg2[8] = {false, false, true, false, true, true, false, false};
  const bool bg3[8] = {false, false, true, true, true, true, false, false};
  for (std::uint32_t mode = 0; mode < 8; ++mode) {
    EXPECT_FALSE(NitroGraphic2D::IsAffineBG(0, mode));
    EXPECT_FALSE(NitroGraphic2D::IsAffineBG(1, mode));
    // The extra bits 0x1F00 must not matter: the low three bits alone choose the mode.
    EXPECT_EQ(NitroGraphic2D::IsAffineBG(2, mode | 0x1F00), bg2[mode]) << mode;
    EXPECT_EQ(NitroGraphic2D::IsAffineBG(3, mode), bg3[mode]) << mode;
  }
}

TEST_F(Graphic2D, AnAffineBackgroundMapsItsCornersThroughTheMatrixAndOffsetsByTheReferencePoint) {
  sub.BG[3]->SetTexture(Picture(256, 256));
  // Scale 2 along x, -0.5 shear: PA 0x200, PB 0xFF80 (-0.5), PC 0, PD 0x100; X 8.5 px, Y -4 px.
  sub.UpdateAffine(3, 2, 0x200, 0xFF80, 0, 0x100, 0x880, 0xFFFFFC00);
  // Corner 1 is the top left, at v = 1 since v runs upwards. Going right adds PA, 2, to u; going
  // down adds PB, -0.5, to u and takes PD, 1, from v. Corner 2 has both: 2 - 0.5 = 1.5.
  const auto& uv = sub.BG[3]->mesh().uvs;
  ASSERT_EQ(uv.size(), 4u);
  EXPECT_EQ(uv[1], (plat::Vec2{0, 1}));
  EXPECT_EQ(uv[3], (plat::Vec2{2, 1}));
  EXPECT_EQ(uv[0], (plat::Vec2{-0.5f, 0}));
  EXPECT_EQ(uv[2], (plat::Vec2{1.5f, 0}));
  // The reference point has 8 fraction bits: 0x880 / 256 is 8.5. Y is signed, -1024 / 256 = -4,
  // and is negated for the offset.
  EXPECT_EQ(sub.BG[3]->offset(), (plat::Vec2{8.5f, 4}));
}

TEST_F(Graphic2D, Bg2InMode3IsNotAffineButItsControlForcesRepeatWrapping) {
  sub.BG[2]->SetTexture(Picture(256, 256));
  // In mode 3 BG2 is not affine, so the doubling matrix and the X of 16 pixels are ignored.
  sub.UpdateAffine(2, 3, 0x200, 0, 0, 0x200, 0x1000, 0);
  EXPECT_EQ(sub.BG[2]->mesh().uvs[3], (plat::Vec2{1, 1}));
  EXPECT_EQ(sub.BG[2]->offset(), (plat::Vec2{0, 0}));
  sub.UpdateBG23CNT(2, 0, 2);  // affine in mode 2, no area-over bit: clamp
  EXPECT_EQ(sub.BG[2]->wrapMode(), plat::render::WrapMode::Clamp);
  // With the control value unchanged, the mode alone switches the wrapping back to repeat.
  sub.UpdateBG23CNT(2, 0, 3);
  EXPECT_EQ(sub.BG[2]->wrapMode(), plat::render::WrapMode::Repeat);
  sub.UpdateBG23CNT(2, 0x2000, 2);
  EXPECT_EQ(sub.BG[2]->wrapMode(), plat::render::WrapMode::Repeat);
}

TEST_F(Graphic2D, PrioritiesPlaceBackgroundsInDepthAndTheSubEngineOneStepBehind) {
  main.SetBGPriority(2, 0x0003);
  sub.SetBGPriority(2, 0x0003);
  main.SetBGPriority(0, 0xFFFC);
  // The expected depths fit 92 + 100 × priority + 2 × background number, plus 1 for the sub
  // engine: 92 + 300 + 4 = 396. Only the low two bits of the control value count, so 0xFFFC is
  // priority 0.
  EXPECT_FLOAT_EQ(main.BG[2]->localPosition().z, 396);
  EXPECT_FLOAT_EQ(sub.BG[2]->localPosition().z, 397);
  EXPECT_FLOAT_EQ(main.BG[0]->localPosition().z, 92);
}

TEST_F(Graphic2D, DisplayControlChoosesWhichBackgroundsAreDrawn) {
  for (auto& bg : sub.BG) bg->SetTexture(Picture(256, 192));
  sub.UpdateDISPCNT(0x0A00);  // BG1, BG3
  sub.SetBGPriority(3, 1);
  sub.Submit(renderer);
  EXPECT_THAT(Drawn(), ::testing::ElementsAre("B bg1", "B bg3"));
  // BG3 of the sub engine at priority 1 follows the same sum: 92 + 100 + 6 + 1.
  EXPECT_FLOAT_EQ(renderer.submitted()[1].sortKey, 199);
  EXPECT_FALSE(sub.ObjRoot.active);
  // Bit 12 switches the objects, apart from the backgrounds in bits 8 to 11.
  sub.UpdateDISPCNT(0x1000);
  EXPECT_TRUE(sub.ObjRoot.active);
}

// Bit 8 shows BG0 and bit 3 swaps its picture for the 3D layer; the sub engine must ignore bit 3.
TEST_F(Graphic2D, Bg0OfTheMainEngineShowsThe3DLayerWhileBit3IsSet) {
  main.UpdateDISPCNT(0x0108);
  EXPECT_EQ(main.BG[0]->Material()->mainTexture(), kx::nitro::NitroBgDrawer::Nitro3DTexture());
  sub.UpdateDISPCNT(0x0108);
  EXPECT_NE(sub.BG[0]->Material()->mainTexture(), kx::nitro::NitroBgDrawer::Nitro3DTexture());
}

// The sign picks black or white and the clamped size over 16 is the opacity, so 8 gives white at
// 0.5 and -40 acts as -16.
TEST_F(Graphic2D, MasterBrightnessIsClampedAndZeroIsATransparentQuad) {
  struct {
    std::int16_t in;
    plat::Color out;
  } cases[] = {{0, {0, 0, 0, 0}}, {-16, {0, 0, 0, 1}}, {-40, {0, 0, 0, 1}}, {8, {1, 1, 1, 0.5f}}, {99, {1, 1, 1, 1}}};
  for (const auto& c : cases) {
    sub.UpdateBRIGHT(c.in);
    EXPECT_EQ(sub.MasterFade.color(), c.out) << c.in;
  }
  sub.UpdateBRIGHT(0);
  sub.Submit(renderer);
  EXPECT_THAT(Drawn(), ::testing::IsEmpty());  // nothing shown, fade included
  sub.UpdateBRIGHT(-8);
  sub.Submit(renderer);
  EXPECT_THAT(Drawn(), ::testing::ElementsAre("B master fade"));
}

TEST(Graphic3D, TheOutlineSwitchChangesThePlateMaterialOnlyOnAChange) {
  plat::render::Renderer renderer;
  kx::nitro::NitroGraphic3D g3(renderer);
  EXPECT_FALSE(g3.IsEnableOutline());
  EXPECT_EQ(g3.PlateMaterial(), g3.m_plateDefaultMaterial);
  g3.SetIsEnableOutline(true);
  EXPECT_EQ(g3.PlateMaterial(), g3.m_plateOutlineMaterial);
  // A fresh material in the outline slot makes a repeated assignment visible: if setting true
  // again were not skipped, the plate would take this one.
  g3.m_plateOutlineMaterial = plat::render::Material::Create("Unlit/Transparent");
  g3.SetIsEnableOutline(true);  // the same value: the plate keeps what it has
  EXPECT_NE(g3.PlateMaterial(), g3.m_plateOutlineMaterial);
  g3.SetIsEnableOutline(false);
  EXPECT_EQ(g3.PlateMaterial(), g3.m_plateDefaultMaterial);
}

}  // namespace
