// The engine's fade links as the ramps and the set-background sequence see them: each sepia
// and negative target reaches the engine's colour effects, on the layers and objects its
// target names.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "display/nitro/nitro_graphic_2d.h"
#include "engine/korvex.h"
#include "platform/render/renderer.h"

namespace kxtest {
namespace {

using kx::nitro::NitroGraphic2D;
using kx::nitro::OBJ_WORK;

// What one layer or object shows after the call: its effect shader and level (none: as before).
struct Layers {
  // The story layers belong to engine B and the touch layer to engine A. A layer without a value
  // must keep whatever shader it had before the call.
  std::optional<std::string> story3 = {}, story0 = {}, touch3 = {};
};
struct Objects {
  // Here an empty value asks for more than on a layer: it is compared with pEffectFunc directly,
  // so the object must carry no effect at all.
  std::optional<std::string> player = {}, option = {}, desk = {};
};

struct TargetCase {
  std::string name;
  std::uint16_t storyNo;  // the story work's current picture
  // When false, BE_TRANS is not added, and the character effects are expected to change neither
  // the character nor the option object.
  bool playerShown;
  std::function<void(kx::nitro::ColorEffectTargets&)> call;
  Layers layers;
  Objects objects;
  std::uint8_t level;  // the level the changed layers and objects carry
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

// Layers are checked by shader name, objects by the effect name stored in their work record, hence
// two sets of names for the same two effects.
const std::string kSepia = "Custom/Sepia", kNega = "Custom/negaposi";
const std::string kSepiaName = "CLUT_To_Sepia", kNegaName = "CLUT_To_NegaPosi";

// Each case sets the story picture and the character's visibility, makes one call through the
// engine's fade links, and then compares three layers and three objects with what it expects. The
// engine holds pointers to both graphics objects, so they are declared before it and outlive it.
class ColourTargets : public testing::TestWithParam<TargetCase> {
 protected:
  void SetUp() override {
    k.Obj.Obj_init();  // the speaking character and the desk
    option = k.KX_GetObjWork();
    ASSERT_NE(option, nullptr);
    // BE_OPTION is what marks the object as an option. It is registered as 6, since the desk is
    // looked up under 5.
    option->be_flag = OBJ_WORK::BE_ALIVE | OBJ_WORK::BE_OPTION;
    k.KX_RegistObjWork(option, 6);
  }
  std::string ShaderOn(NitroGraphic2D& e, int n) { return e.BG[n]->Material()->shader()->name; }
  float BlendOn(NitroGraphic2D& e, int n) { return e.BG[n]->params().blend; }
  OBJ_WORK* Desk() { return k.KX_FindObjWork(5); }

  plat::render::Renderer renderer;
  NitroGraphic2D main{renderer, NitroGraphic2D::EngineType::A};
  NitroGraphic2D sub{renderer, NitroGraphic2D::EngineType::B};
  Korvex k{&main, &sub, nullptr, nullptr};
  OBJ_WORK* option = nullptr;
};

TEST_P(ColourTargets, ReachTheLayersAndObjectsTheyName) {
  const TargetCase& c = GetParam();
  ASSERT_NE(k.Obj.pPlayerWk, nullptr);
  ASSERT_NE(Desk(), nullptr);
  k.Bgwk[0].Bg256_no = c.storyNo;
  if (c.playerShown) k.Obj.pPlayerWk->be_flag |= OBJ_WORK::BE_TRANS;
  // The shaders must be read before the call, as they are the reference for layers that should not
  // change.
  const std::string before[3] = {ShaderOn(sub, 3), ShaderOn(sub, 0), ShaderOn(main, 3)};

  c.call(k.FadeLinks);

  // A layer stores its level as a fraction of 31, so 31 becomes 1 and 16 about 0.516, while
  // objects keep the whole number.
  const float level = static_cast<float>(c.level) / 31;
  auto layer = [&](const std::optional<std::string>& want, NitroGraphic2D& e, int n, const std::string& was,
                   const char* what) {
    SCOPED_TRACE(what);
    if (!want) {
      EXPECT_EQ(ShaderOn(e, n), was);
      return;
    }
    EXPECT_EQ(ShaderOn(e, n), *want);
    EXPECT_FLOAT_EQ(BlendOn(e, n), level);
  };
  layer(c.layers.story3, sub, 3, before[0], "story BG3");
  layer(c.layers.story0, sub, 0, before[1], "story BG0");
  layer(c.layers.touch3, main, 3, before[2], "touch BG3");

  auto object = [&](const std::optional<std::string>& want, const OBJ_WORK& w, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(w.pEffectFunc, want);
    // Level and type are checked only where an effect is expected.
    if (!want) return;
    EXPECT_EQ(w.effect_level, c.level);
    EXPECT_EQ(w.effect_type, 0);
  };
  object(c.objects.player, *k.Obj.pPlayerWk, "player");
  object(c.objects.option, *option, "option object");
  object(c.objects.desk, *Desk(), "desk");
}

using T = kx::nitro::ColorEffectTargets;

// Sepia takes the picture first and the level second, the negative the other way round. Pictures
// 37 and 38 bring in story BG0 as well: sepia goes by its argument, so 37 colours it although the
// story work holds 30. A sepia level of 32 is held to 31, and a last argument of 1 moves it to the
// touch screen. With 4095 the negative skips BG3, but BG0 still follows when the story work holds
// 38. The desk changes even while the character is hidden.
INSTANTIATE_TEST_SUITE_P(
    SepiaAndNegative, ColourTargets,
    testing::Values(
        TargetCase{"SepiaOnTheStoryPicture", 30, true, [](T& t) { t.Bg256_sepia(30, 31, 0, 0); }, {kSepia}, {}, 31},
        TargetCase{"SepiaTakesTheDetentionGlass", 30, true, [](T& t) { t.Bg256_sepia(37, 16, 0, 0); },
                   {kSepia, kSepia}, {}, 16},
        TargetCase{"SepiaFullAt32", 38, true, [](T& t) { t.Bg256_sepia(38, 32, 0, 0); }, {kSepia, kSepia}, {}, 31},
        TargetCase{"SepiaOnTheTouchScreenAlone", 37, true, [](T& t) { t.Bg256_sepia(37, 31, 0, 1); },
                   {std::nullopt, std::nullopt, kSepia}, {}, 31},
        TargetCase{"NegativeOnTheStoryPicture", 30, true, [](T& t) { t.Bg256_NegaPosi(31, 30); }, {kNega}, {}, 31},
        // The glass follows the story work's number, not the argument.
        TargetCase{"NegativeGlassByTheStoryWork", 37, true, [](T& t) { t.Bg256_NegaPosi(20, 30); },
                   {kNega, kNega}, {}, 20},
        TargetCase{"NegativeOf4095LeavesThePicture", 38, true, [](T& t) { t.Bg256_NegaPosi(31, 4095); },
                   {std::nullopt, kNega}, {}, 31},
        TargetCase{"NegativeOf4095Elsewhere", 30, true, [](T& t) { t.Bg256_NegaPosi(31, 4095); }, {}, {}, 31},
        TargetCase{"SepiaCharacterAndOptions", 30, true, [](T& t) { t.Char_sepia(20, 0); }, {},
                   {kSepiaName, kSepiaName}, 20},
        TargetCase{"SepiaWaitsForTheCharacter", 30, false, [](T& t) { t.Char_sepia(20, 0); }, {}, {}, 20},
        TargetCase{"NegativeCharacterAndOptions", 30, true, [](T& t) { t.Char_NegaPosi(31); }, {},
                   {kNegaName, kNegaName}, 31},
        TargetCase{"NegativeWaitsForTheCharacter", 30, false, [](T& t) { t.Char_NegaPosi(31); }, {}, {}, 31},
        TargetCase{"SepiaDesk", 30, false, [](T& t) { t.Table_sepia(30, 16, 0); }, {},
                   {std::nullopt, std::nullopt, kSepiaName}, 16},
        TargetCase{"NegativeDesk", 30, false, [](T& t) { t.Table_NegaPosi(31); }, {},
                   {std::nullopt, std::nullopt, kNegaName}, 31}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kxtest
