// Colour effects: game levels to shader levels, the operations on background drawers and
// objects, effects kept by name, and the composites on the story picture and the character.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "display/cell/nitro_cell_drawer.h"
#include "display/graphics/color_effect.h"
#include "display/graphics/color_effect_bg.h"
#include "display/graphics/obj_engine_links.h"
#include "platform/render/shader.h"
#include "tests/display/cell/cell_fixture.h"
#include "tests/display/graphics/bg_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using kx::nitro::BgColorEffect;
using kx::nitro::KorvexColor;
using kx::nitro::NitroBgDrawer;
using kx::nitro::OBJ_WORK;

// The level is divided by 31 and held at 1, so 32 and 0xFFFF give the same full effect as 31.
TEST(EffectLevel, GameLevelsBecomeShaderLevelsOver31) {
  EXPECT_FLOAT_EQ(BgColorEffect::EffectLevel(0), 0.0f);
  EXPECT_FLOAT_EQ(BgColorEffect::EffectLevel(16), 16.0f / 31.0f);
  EXPECT_FLOAT_EQ(BgColorEffect::EffectLevel(31), 1.0f);
  EXPECT_FLOAT_EQ(BgColorEffect::EffectLevel(32), 1.0f);
  EXPECT_FLOAT_EQ(BgColorEffect::EffectLevel(0xFFFF), 1.0f);
}

// One row of the table below. For op 4 the mode is the palette mode and the level is not used; the
// two sepia operations take no mode. The last three fields are what the drawer's parameters must
// hold afterwards, with white as the colour unless a row says otherwise.
struct BgOpCase {
  std::string name;
  int op;  // 0 monochrome, 1 sepia, 2 sepia2, 3 negative, 4 Bg_plt_set
  std::uint32_t level, mode;
  std::string shader;
  float blend, brightness;
  plat::Color color{1, 1, 1, 1};
};
void PrintTo(const BgOpCase& c, std::ostream* os) { *os << c.name; }

class BgEffect : public testing::TestWithParam<BgOpCase> {};

TEST_P(BgEffect, PutsItsShaderAndLevelOnTheDrawer) {
  const BgOpCase& c = GetParam();
  NitroBgDrawer bg;
  bg.SetShader(NitroBgDrawer::MosaicShader(), false);  // taken this frame: the effect overrides it
  switch (c.op) {
    case 0: BgColorEffect::CLUT_To_Monochrome(bg, c.level, c.mode); break;
    case 1: BgColorEffect::CLUT_To_Sepia(bg, c.level); break;
    case 2: BgColorEffect::CLUT_To_Sepia2(bg, c.level); break;
    case 3: BgColorEffect::CLUT_To_NegaPosi(bg, c.level, c.mode); break;
    default: BgColorEffect::Bg_plt_set(c.mode, bg); break;
  }
  EXPECT_EQ(bg.Material()->shader()->name, c.shader);
  EXPECT_FLOAT_EQ(bg.params().blend, c.blend);
  // Brightness travels in the parameter called soft: negative darkens, positive brightens.
  EXPECT_FLOAT_EQ(bg.params().soft, c.brightness);
  EXPECT_EQ(bg.params().color, c.color);
}

// Monochrome's mode picks the parameter the level goes to: 0 sets the blend, 1 and 3 set a
// negative brightness, 2 a positive one, and 5 sets neither. The palette modes carry fixed levels,
// such as -18 / 31 for mode 3 and a blend of 1 / 31 with a red colour for mode 5. Mode 9 changes
// no shader, so the mosaic put on at the start of the test is still there.
INSTANTIATE_TEST_SUITE_P(
    Effects, BgEffect,
    testing::Values(BgOpCase{"MonochromeBlendHalf", 0, 16, 0, "Custom/Monoclome", 16.0f / 31, 0},
                    BgOpCase{"MonochromeDarken", 0, 31, 1, "Custom/Monoclome", 0, -1},
                    BgOpCase{"MonochromeDarkenMode3", 0, 31, 3, "Custom/Monoclome", 0, -1},
                    BgOpCase{"MonochromeBrighten", 0, 31, 2, "Custom/Monoclome", 0, 1},
                    BgOpCase{"MonochromeOtherModeSetsNoLevel", 0, 31, 5, "Custom/Monoclome", 0, 0},
                    BgOpCase{"SepiaFullAt32", 1, 32, 0, "Custom/Sepia", 1, 0},
                    BgOpCase{"SecondSepia", 2, 16, 0, "Custom/Sepia2", 16.0f / 31, 0},
                    BgOpCase{"NegativeIgnoresItsMode", 3, 31, 2, "Custom/negaposi", 1, 0},
                    BgOpCase{"PaletteMode0IsMonochromeAtZero", 4, 0, 0, "Custom/Monoclome", 0, 0},
                    BgOpCase{"PaletteMode3Darkens", 4, 0, 3, "Custom/Monoclome", 0, -18.0f / 31},
                    BgOpCase{"PaletteMode5IsRed", 4, 0, 5, "Custom/Monoclome", 1.0f / 31, 0, {1, 0, 0, 1}},
                    BgOpCase{"PaletteMode7IsNegative", 4, 0, 7, "Custom/negaposi", 1, 0},
                    BgOpCase{"PaletteMode9ResetsAndKeepsTheShader", 4, 0, 9, "Custom/mosaic optimise", 0, 0}),
    [](const auto& info) { return info.param.name; });

// --- objects --------------------------------------------------------------------------------

std::string ShaderOf(OBJ_WORK& w) {
  // An empty name stands for no drawer, a drawer of another kind or one without materials, so a
  // comparison fails with a readable message instead of a crash on a null pointer.
  auto* multi = dynamic_cast<kx::nitro::NitroCellDrawerMulti*>(w.pCellAnim.info.drawer.get());
  if (!multi || multi->Materials().empty()) return "";
  return multi->Materials()[0]->shader()->name;
}

// The effect object is given the addresses of the four values above it, so a test can change them
// after construction and the next call sees the new value. They have to be declared before it and
// the world must not be moved.
struct ColorWorld {
  kxtest::CellWorld cells;
  std::uint16_t bgNo = 93;
  OBJ_WORK* player = nullptr;
  std::uint8_t slockBe = 0;
  std::uint8_t swirl = 0;
  KorvexColor color{cells.layer, {&bgNo, &player, &slockBe, &swirl}};

  static void GiveDrawer(OBJ_WORK& w, bool palette) {
    auto data = kxtest::Asset("fx", 1, {kxtest::Anim(4, true, {{0, 0}})});
    // The palette flag is set before the drawer is created, because the asset is what tells the
    // drawer which kind of cells it has.
    data.IsUseColorPalette = palette;
    w.pCellAnim.info.drawer =
        kx::nitro::NitroCellDrawer::CreateFrom(kxtest::InMemory(data), kx::nitro::NitroGraphic2D::EngineType::B);
  }
};

// Level 0 still puts the requested shader on and stores the type, but the name is dropped, so the
// object no longer counts as having an effect to keep.
TEST(ObjectEffect, KeepsTheNameAndForgetsItAtLevel0) {
  ColorWorld w;
  OBJ_WORK obj;
  ColorWorld::GiveDrawer(obj, false);
  w.color.ModulateObjColor(&obj, 16, 0, KorvexColor::kSepia);
  EXPECT_EQ(obj.pEffectFunc, std::optional<std::string>("CLUT_To_Sepia"));
  EXPECT_EQ(obj.effect_level, 16);
  EXPECT_EQ(ShaderOf(obj), "Custom/Sepia");
  EXPECT_FLOAT_EQ(obj.pCellAnim.info.drawer->FloatValue("_BlendVal"), 16.0f / 31);

  w.color.ModulateObjColor(&obj, 0, 2, KorvexColor::kMonochrome);
  EXPECT_FALSE(obj.pEffectFunc);
  EXPECT_EQ(obj.effect_level, 0);
  EXPECT_EQ(obj.effect_type, 2);
  EXPECT_EQ(ShaderOf(obj), "Custom/Monoclome");
}

// The object starts with an effect of its own, so the test can tell an untouched object from one
// that was reset: both the old name and level 9 must survive the refused call.
TEST(ObjectEffect, AnUnknownNameIsLoggedAndChangesNothing) {
  ColorWorld w;
  OBJ_WORK obj;
  ColorWorld::GiveDrawer(obj, false);
  obj.pEffectFunc = "CLUT_To_Sepia";
  obj.effect_level = 9;
  kxtest::ErrorLogCapture log;
  w.color.ModulateObjColor(&obj, 31, 0, "CLUT_To_Rainbow");
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("CLUT_To_Rainbow"), std::string::npos);
  EXPECT_EQ(obj.pEffectFunc, std::optional<std::string>("CLUT_To_Sepia"));
  EXPECT_EQ(obj.effect_level, 9);
  w.color.ModulateObjColor(nullptr, 31, 0, KorvexColor::kSepia);  // no work: nothing
}

// The name is recorded even though there is nothing to draw on, so keeping an effect does not
// depend on the drawer existing first.
TEST(ObjectEffect, AnObjectWithoutDrawerStillKeepsItsName) {
  ColorWorld w;
  OBJ_WORK obj;
  w.color.ModulateObjColor(&obj, 31, 0, KorvexColor::kNegaPosi);
  EXPECT_EQ(obj.pEffectFunc, std::optional<std::string>("CLUT_To_NegaPosi"));
}

// The same call picks its shader by the kind of cell: palette cells need the indexed version,
// others the ordinary one.
TEST(ObjectEffect, MonochromeTakesTheIndexShaderForPaletteCells) {
  ColorWorld w;
  OBJ_WORK indexed, plain;
  ColorWorld::GiveDrawer(indexed, true);
  ColorWorld::GiveDrawer(plain, false);
  KorvexColor::CLUT_To_Monochrome(indexed, 31, 1);
  KorvexColor::CLUT_To_Monochrome(plain, 31, 1);
  EXPECT_EQ(ShaderOf(indexed), "Index Color EX/Monoclome");
  EXPECT_EQ(ShaderOf(plain), "Custom/Monoclome");
}

TEST(ObjectEffect, TheEnginesObjectLinksApplyByName) {
  ColorWorld w;
  kxtest::FadeWorld fades;
  // The links do not apply the effect themselves but pass object, level, type and name to this
  // callback. It holds w by reference, so w has to outlive the links.
  kx::nitro::ObjSoundFadeLinks links(nullptr, fades.fade, [&](OBJ_WORK& o, std::uint8_t l, std::uint8_t m, const std::string& n) {
    w.color.ModulateObjColor(&o, l, m, n);
  });
  OBJ_WORK obj;
  links.ModulateObjColor(obj, 31, 0, "CLUT_To_Monochrome");
  EXPECT_EQ(obj.pEffectFunc, std::optional<std::string>("CLUT_To_Monochrome"));
}

// A new work lacks BE_TRANS, so it counts as not shown: sepia and negative leave it alone, while
// monochrome is recorded at once. After the flag is set, sepia replaces the monochrome name and
// stores level 20.
TEST(CharacterEffect, SepiaWaitsForAShownCharacterAndMonochromeDoesNot) {
  ColorWorld w;
  OBJ_WORK player;
  w.player = &player;
  w.color.Char_sepia(31, 0);
  EXPECT_FALSE(player.pEffectFunc);
  w.color.Char_NegaPosi(31);
  EXPECT_FALSE(player.pEffectFunc);
  w.color.Char_monochrome(31, 0);
  EXPECT_EQ(player.pEffectFunc, std::optional<std::string>("CLUT_To_Monochrome"));
  player.be_flag = KorvexColor::BE_TRANS;
  w.color.Char_sepia(20, 0);
  EXPECT_EQ(player.pEffectFunc, std::optional<std::string>("CLUT_To_Sepia"));
  EXPECT_EQ(player.effect_level, 20);
  EXPECT_FALSE(w.color.IsPlayerVisible() == false);
}

// --- composites on the story picture --------------------------------------------------------

struct CompositeWorld : kxtest::BgWorld {
  std::uint16_t bgNo = 93;
  OBJ_WORK* player = nullptr;
  std::uint8_t slockBe = 0;
  std::uint8_t swirl = 0;
  KorvexColor color{layer, {&bgNo, &player, &slockBe, &swirl}};
  std::string ShaderOn(kx::nitro::NitroGraphic2D& e, int n) { return e.BG[n]->Material()->shader()->name; }
};

// The last argument chooses the screen: 1 sends the effect to the touch picture and leaves the
// story picture alone.
TEST(StoryPicture, MonochromeFollowsTheScreenArgument) {
  CompositeWorld w;
  w.color.Bg256_monochrome(93, 31, 0, 1);
  EXPECT_EQ(w.ShaderOn(w.main, 3), "Custom/Monoclome");
  EXPECT_NE(w.ShaderOn(w.sub, 3), "Custom/Monoclome");
}

// The call asks for the touch screen with its last argument, but the lock overrides it and the
// story picture is changed. BG0 is checked too, since picture 37 must not bring the glass into the
// effect here.
TEST(StoryPicture, DuringASecretLockMonochromeAlwaysGoesToTheStoryPicture) {
  CompositeWorld w;
  w.slockBe = 1;
  w.color.Bg256_monochrome(37, 31, 0, 1);
  EXPECT_EQ(w.ShaderOn(w.sub, 3), "Custom/Monoclome");
  EXPECT_NE(w.ShaderOn(w.main, 3), "Custom/Monoclome");
  EXPECT_NE(w.ShaderOn(w.sub, 0), "Custom/Monoclome");
}

// For picture 38 the effect reaches both the room on BG3 and the glass in front of it on BG0,
// which would otherwise keep its old colours over a changed room.
TEST(StoryPicture, DetentionRoomTakesItsGlassAlong) {
  CompositeWorld w;
  w.color.Bg256_sepia(38, 31, 0, 0);
  EXPECT_EQ(w.ShaderOn(w.sub, 3), "Custom/Sepia");
  EXPECT_EQ(w.ShaderOn(w.sub, 0), "Custom/Sepia");
  // The current picture number is switched to 37 through the bound variable. BG3 keeping its sepia
  // shows that the negative went to the glass and nowhere else.
  w.bgNo = 37;
  w.color.Bg256_NegaPosi(31, 4095);  // no picture: only the glass
  EXPECT_EQ(w.ShaderOn(w.sub, 3), "Custom/Sepia");
  EXPECT_EQ(w.ShaderOn(w.sub, 0), "Custom/negaposi");
}

// Even with picture 38 the glass stays as it is, because it belongs to the story screen and the
// effect was sent to the other one.
TEST(StoryPicture, SepiaOnTheTouchScreenOnly) {
  CompositeWorld w;
  w.color.Bg256_sepia(38, 31, 0, 1);
  EXPECT_EQ(w.ShaderOn(w.main, 3), "Custom/Sepia");
  EXPECT_NE(w.ShaderOn(w.sub, 3), "Custom/Sepia");
  EXPECT_NE(w.ShaderOn(w.sub, 0), "Custom/Sepia");
}

}  // namespace
