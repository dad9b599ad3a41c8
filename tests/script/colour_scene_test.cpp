// A trial page whose script turns the story screen sepia or negative with its special-effect
// opcode, played on the booted game: the picture, the witness and the desk take the effect
// (checked against the same page without it), the name plate and the touch screen do not, and
// the screens match goldens.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/app_core.h"
#include "app/framework/client_define.h"
#include "platform/image.h"
#include "script/toolchain/mes_assembler.h"
#include "script/toolchain/message_set.h"
#include "tests/platform/render/golden.h"
#include "tests/support/frame_host.h"
#include "tests/support/story_scene.h"

namespace kxtest {
namespace {

// The page as the stand-in trial scene starts, with the effect asked for after the fade.
std::string Scene(int effect) {
  return "block trial 1 0\n"
         "message scene\n"
         "  BG 30\n"
         "  PERSON 1 1 2\n"
         "  FADE 0x0101 1 0x1f\n"
         "  EFFECT_PARAMS " + std::to_string(effect) + " 1 0\n"
         "  WINDOW 2\n"
         "  SPEAKER 0x0202\n"
         "  SPEED 1\n"
         "  \"The court is now in session.\"\n"
         "  PAGE_WAIT\n"
         "  END\n";
}

constexpr unsigned long long kPageShown = 110;  // the effect's ramp and the page's text are over
constexpr int kPictureRows = 440;               // the story screen above the window

enum class Effect { None = 0, Sepia = 15, Negative = 23 };

class ColourScene : public ::testing::Test {
 protected:
  static FrameHost::Options WithGl() {
    FrameHost::Options o;
    o.gl = true;
    return o;
  }
  // Both screens once the page of this effect is shown.
  plat::Image Play(Effect effect) {
    FrameHost fh(WithGl());
    EXPECT_TRUE(fh.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
    kx::script::MesAssembler a;
    a.AddSource("colour_scene.mes", Scene(static_cast<int>(effect)));
    Korvex& k = *AppCore::SharedInstance()->Korvex();
    k.StandInMessageFile(kx::script::EncodeMessageFile(a.Build(), ClientDefine::KeyMessage()));
    StoryScene::Start(k);
    fh.Step(kPageShown);
    EXPECT_TRUE(StoryScene::WaitsAtAPage(k));
    steady = k.Gwk.SpEf_status;
    auto effectOf = [](const kx::nitro::OBJ_WORK* w) { return w ? w->pEffectFunc.value_or("") : "no work"; };
    witnessEffect = effectOf(k.Obj.pPlayerWk);
    deskEffect = effectOf(k.KX_FindObjWork(5));
    return fh.Screenshot();
  }
  std::uint16_t steady = 0;
  std::string witnessEffect, deskEffect;
};

// The colour the effect makes of a pixel of the plain page.
std::array<int, 3> Expected(Effect e, const std::uint8_t* p) {
  if (e == Effect::Negative) return {255 - p[0], 255 - p[1], 255 - p[2]};
  const float l = (0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]) / 255;
  auto c = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {c(l * 1.07f), c(l * 0.74f), c(l * 0.43f)};
}

// Pixels of the region whose colour is not the effect's colour of the plain page.
int Off(Effect e, const plat::Image& plain, const plat::Image& shot, int y0, int y1) {
  int off = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < plain.width; ++x) {
      const auto want = Expected(e, plain.Pixel(x, y));
      for (int c = 0; c < 3; ++c)
        if (std::abs(want[c] - shot.Pixel(x, y)[c]) > 3) {
          ++off;
          break;
        }
    }
  return off;
}

int Differing(const plat::Image& a, const plat::Image& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(a.Pixel(x, y)[c]) - int(b.Pixel(x, y)[c])) > 3) {
          ++n;
          break;
        }
  return n;
}

struct EffectCase {
  const char* golden;
  Effect effect;
  std::uint16_t steady;  // the effect's steady state once its ramp is over
  const char* objectEffect;
};

TEST_F(ColourScene, TheScriptsEffectColoursThePictureTheWitnessAndTheDesk) {
  const plat::Image plain = Play(Effect::None);
  ASSERT_EQ(steady, 0);
  EXPECT_EQ(witnessEffect, "");
  for (const EffectCase& c : {EffectCase{"story_scene_sepia", Effect::Sepia, 0xFFFC, "CLUT_To_Sepia"},
                              EffectCase{"story_scene_negative", Effect::Negative, 0xFFFB, "CLUT_To_NegaPosi"}}) {
    SCOPED_TRACE(c.golden);
    const plat::Image shot = Play(c.effect);
    EXPECT_EQ(steady, c.steady);
    EXPECT_EQ(witnessEffect, c.objectEffect);
    EXPECT_EQ(deskEffect, c.objectEffect);
    EXPECT_TRUE(MatchesGolden(c.golden, shot));
    const int pixels = plain.width * kPictureRows;
    EXPECT_LT(Off(c.effect, plain, shot, 0, kPictureRows), pixels / 200) << "the picture and the witness";
    EXPECT_EQ(Differing(plain, shot, 40, 525, 240, 560), 0) << "the name plate keeps its colours";
    EXPECT_EQ(Differing(plain, shot, 0, 768, plain.width, 1536), 0) << "the touch screen keeps its colours";
  }
}

}  // namespace
}  // namespace kxtest
