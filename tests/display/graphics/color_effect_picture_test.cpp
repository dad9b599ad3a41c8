// Colour effects drawn through the GL backend: the story screen's BG3 in monochrome, sepia and
// negative at levels 0, 16 and 31, against goldens and against the colours the level mixes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "display/graphics/color_effect_bg.h"
#include "display/nitro/nitro_layer.h"
#include "platform/host.h"
#include "platform/image.h"
#include "tests/platform/render/golden.h"
#include "tests/support/temp_dir.h"

namespace {

using kx::nitro::BgColorEffect;
using kx::nitro::NitroGraphic2D;

struct EffectCase {
  std::string effect;  // monochrome, sepia, negative
  std::uint32_t level;
};
// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter in readable
// form when a case fails.
void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.effect << " " << c.level; }

// Colours are packed as red, green, blue, alpha from the high byte down. White and grey sit at the
// ends of what the formulas must handle: white tests the upper limit, and mid grey is left as it
// is by monochrome.
const std::uint32_t kBands[4] = {0xC86428FF, 0xFFFFFFFF, 0x40A0E0FF, 0x808080FF};

// Works out on the CPU the colour the shader should give: the full effect first, then a mix
// between the input and that effect by the level. Alpha is always opaque.
std::uint32_t Expected(const EffectCase& c, std::uint32_t rgba) {
  float in[3] = {float((rgba >> 24) & 0xFF) / 255, float((rgba >> 16) & 0xFF) / 255, float((rgba >> 8) & 0xFF) / 255};
  const float l = 0.299f * in[0] + 0.587f * in[1] + 0.114f * in[2];
  float fx[3];
  if (c.effect == "monochrome") {
    fx[0] = fx[1] = fx[2] = l;
  } else if (c.effect == "sepia") {
    // White has brightness 1, so red would be 1.07 and round to 273, which does not fit in eight
    // bits; packed at the top it would lose its high bit and turn into 17.
    fx[0] = std::min(l * 1.07f, 1.0f);
    fx[1] = l * 0.74f;
    fx[2] = l * 0.43f;
  } else {
    for (int i = 0; i < 3; ++i) fx[i] = 1 - in[i];
  }
  // For example, negative at level 16 mixes by 16 / 31: red 200 has the full effect 55, and 200 -
  // 145 * 0.516 gives about 125.
  const float t = BgColorEffect::EffectLevel(c.level);
  std::uint32_t out = 0xFF;
  for (int i = 0; i < 3; ++i)
    out |= std::uint32_t(std::lround((in[i] + (fx[i] - in[i]) * t) * 255)) << (24 - 8 * i);
  return out;
}

// Channels are compared one at a time as signed numbers, so a small rounding difference on the GPU
// passes in either direction without carrying into a neighbouring channel.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance = 3) {
  for (int s = 0; s < 32; s += 8)
    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance) return false;
  return true;
}

class ColorEffectPicture : public testing::TestWithParam<EffectCase> {};

TEST_P(ColorEffectPicture, MixesTheEffectByItsLevel) {
  const EffectCase& c = GetParam();
  // The directory is declared before the host so that it is destroyed after it.
  kxtest::TempDir data;
  plat::HostConfig cfg;
  cfg.headless = true;
  cfg.gl = true;
  cfg.dataDir = data.path();
  plat::Host host(cfg);
  auto& renderer = host.renderer();
  NitroGraphic2D main(renderer, NitroGraphic2D::EngineType::A);
  NitroGraphic2D sub(renderer, NitroGraphic2D::EngineType::B);
  kx::nitro::NitroLayer layer;
  layer.InitNitro(main, sub, nullptr, nullptr);

  plat::Image room(256, 192);
  for (int b = 0; b < 4; ++b) room.Fill(kBands[b], b * 64, 0, 64, 192);
  auto& bg3 = *sub.BG[3];
  bg3.SetTexture(plat::render::Texture::FromImage(room));
  if (c.effect == "monochrome")
    BgColorEffect::CLUT_To_Monochrome(bg3, c.level, 0);
  else if (c.effect == "sepia")
    BgColorEffect::CLUT_To_Sepia(bg3, c.level);
  else
    BgColorEffect::CLUT_To_NegaPosi(bg3, c.level, 0);

  // The order from here is fixed: the registers are taken over, then the screens are submitted,
  // then presented, and only after that does a screenshot hold this frame.
  layer.Reg.DISPCNT = 0x0800;  // BG3 only
  layer.register_trans();
  layer.SubmitScreens(renderer);
  host.display().Present(renderer);
  plat::Image upper = kxtest::Crop(host.Screenshot(), 0, 0, 1024, 768);

  for (int b = 0; b < 4; ++b) {
    // The screenshot is four times the 256 by 192 picture, so a 64-pixel band is 256 wide and b *
    // 256 + 128 is its middle, well away from the edges where bands could blend.
    const std::uint32_t want = Expected(c, kBands[b]);
    EXPECT_TRUE(Near(upper.At(b * 256 + 128, 400), want))
        << "band " << b << ": 0x" << std::hex << upper.At(b * 256 + 128, 400) << " want 0x" << want;
  }
  EXPECT_TRUE(kxtest::MatchesGolden("display_colour_" + c.effect + "_" + std::to_string(c.level), upper));
}

// Level 0 must leave the bands unchanged, 31 must give the full effect, and 16 checks the mix
// between them.
INSTANTIATE_TEST_SUITE_P(Levels, ColorEffectPicture,
                         testing::Values(EffectCase{"monochrome", 0}, EffectCase{"monochrome", 16},
                                         EffectCase{"monochrome", 31}, EffectCase{"sepia", 0},
                                         EffectCase{"sepia", 16}, EffectCase{"sepia", 31},
                                         EffectCase{"negative", 0}, EffectCase{"negative", 16},
                                         EffectCase{"negative", 31}),
                         [](const auto& info) { return info.param.effect + std::to_string(info.param.level); });

}  // namespace
