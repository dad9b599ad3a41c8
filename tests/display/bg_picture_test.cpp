// Backgrounds drawn through the GL backend on llvmpipe: the story screen's BG3 darkened to half
// by the blend registers, under an untouched BG2 overlay; a touch-screen text layer scrolled
// round its layer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "display/nitro/nitro_layer.h"
#include "tests/display/gl_screens.h"
#include "tests/platform/render/golden.h"

namespace {

bool Near(uint32_t actual, uint32_t expected, int tolerance = 2) {
  for (int s = 0; s < 32; s += 8)
    if (std::abs(int((actual >> s) & 0xFF) - int((expected >> s) & 0xFF)) > tolerance) return false;
  return true;
}

const uint32_t kBands[4] = {0xC86428FF, 0xFFFFFFFF, 0x40A0E0FF, 0x808080FF};

// Four vertical bands of kBands, each a quarter of the width.
plat::Image Bands(int width) {
  plat::Image room(width, 192);
  for (int b = 0; b < 4; ++b) room.Fill(kBands[b], b * width / 4, 0, width / 4, 192);
  return room;
}

class BgPicture : public ::testing::Test {
 protected:
  void SetUp() override { layer.InitNitro(main, sub, nullptr, nullptr); }
  // Transfers the registers and draws both screens (upper on top).
  plat::Image Frame() {
    layer.register_trans();
    renderer.BeginFrame();
    layer.SubmitScreens(renderer);
    return screens.Present();
  }

  kxtest::GlScreens screens;
  plat::render::Renderer& renderer = screens.renderer();
  kx::nitro::NitroGraphic2D& main = screens.main;
  kx::nitro::NitroGraphic2D& sub = screens.sub;
  kx::nitro::NitroLayer layer;
};

TEST_F(BgPicture, DarkenModeWithCoefficient8HalvesBg3AndLeavesBg2) {
  // BG3: four vertical bands; BG2: a frame 32 pixels wide, transparent inside.
  plat::Image frame(256, 192, 0x00000000);
  frame.Fill(0x20C040FF, 0, 0, 256, 32);
  sub.BG[3]->SetTexture(plat::render::Texture::FromImage(Bands(256)));
  sub.BG[2]->SetTexture(plat::render::Texture::FromImage(frame));

  layer.Reg.DISPCNT = 0x0C00;  // BG2 and BG3
  layer.Reg.BG2CNT = 0;
  layer.Reg.BG3CNT = 1;        // behind BG2
  layer.Reg.BLDCNT = 0xC8;     // darken, BG3 first target
  layer.Reg.BLDY = 8;          // by 8/16
  plat::Image upper = kxtest::Crop(Frame(), 0, 0, 1024, 768);

  const uint32_t halved[4] = {0x643214FF, 0x808080FF, 0x205070FF, 0x404040FF};
  for (int b = 0; b < 4; ++b) {
    EXPECT_TRUE(Near(upper.At(b * 256 + 128, 400), halved[b])) << "band " << b << ": 0x" << std::hex << upper.At(b * 256 + 128, 400);
    EXPECT_TRUE(Near(upper.At(b * 256 + 128, 64), 0x20C040FF)) << "frame over band " << b;
  }
  EXPECT_TRUE(kxtest::MatchesGolden("display_bg3_darkened_by_half", upper));
}

TEST_F(BgPicture, ABackgroundHiddenOnTheTouchScreenLeavesNoTrace) {
  main.BG[1]->SetTexture(plat::render::Texture::FromImage(plat::Image(256, 192, 0xE0C020FF)));
  auto middle = [&] { return kxtest::Crop(Frame(), 0, 768, 1024, 768).At(512, 384); };
  layer.Reg.DISPCNT2 = 0x0200;
  EXPECT_TRUE(Near(middle(), 0xE0C020FF));
  layer.Reg.DISPCNT2 = 0;
  EXPECT_TRUE(Near(middle(), 0x000000FF));
}

TEST_F(BgPicture, TheStoryPictureBroughtDownShowsOnTheTouchScreenUnderItsOwnFade) {
  // A wide story picture of four bands 128 pixels wide, scrolled to its right half.
  sub.BG[3]->SetTexture(plat::render::Texture::FromImage(Bands(512)));
  sub.BG[3]->SetExpansion(8, 8);
  auto& r = layer.Reg;
  r.DISPCNT = 0x0800;
  r.BG3HOFS = 8 + 256;
  r.BG3VOFS = 8;
  r.DISPCNT2 = 0x0800;
  r.BLDCNT2 = 0xC8;  // the touch screen darkens its BG3 by 8/16
  r.BLDY2 = 8;
  r.BG1CNT2 = 0x9B82;
  plat::Image both = Frame();
  plat::Image upper = kxtest::Crop(both, 0, 0, 1024, 768), lower = kxtest::Crop(both, 0, 768, 1024, 768);
  for (int b = 2; b < 4; ++b) {
    const int x = (b - 2) * 512 + 256;
    EXPECT_TRUE(Near(upper.At(x, 400), kBands[b])) << "story screen, band " << b << ": 0x" << std::hex << upper.At(x, 400);
  }
  EXPECT_TRUE(Near(lower.At(256, 400), 0x205070FF)) << "touch screen: 0x" << std::hex << lower.At(256, 400);
  EXPECT_TRUE(Near(lower.At(768, 400), 0x404040FF)) << "touch screen: 0x" << std::hex << lower.At(768, 400);

  r.BG1CNT2 = 0x1B0C;
  lower = kxtest::Crop(Frame(), 0, 768, 1024, 768);
  EXPECT_TRUE(Near(lower.At(512, 400), 0x000000FF)) << "gone with the layout: 0x" << std::hex << lower.At(512, 400);

  // A touch-screen layer given a picture of its own keeps it under the same layout.
  main.BG[3]->SetTexture(plat::render::Texture::FromImage(plat::Image(256, 192, 0xE0C020FF)));
  r.BG1CNT2 = 0x9B82;
  lower = kxtest::Crop(Frame(), 0, 768, 1024, 768);
  EXPECT_TRUE(Near(lower.At(512, 400), 0x706010FF)) << "its own picture: 0x" << std::hex << lower.At(512, 400);
}

// A 256x192 picture of four quarters (red, blue / green, yellow) on the touch screen's BG1, a
// text layer: the scroll wraps round the layer's 256 or 512 pixels, and the rows and columns
// of the layer past the picture show nothing (here the black backdrop).
TEST_F(BgPicture, ATextLayerScrollsRoundItsLayer) {
  constexpr uint32_t R = 0xE02020FF, B = 0x2040E0FF, G = 0x20C040FF, Y = 0xE0E020FF, None = 0x000000FF;
  plat::Image quarters(256, 192);
  quarters.Fill(R, 0, 0, 128, 96);
  quarters.Fill(B, 128, 0, 128, 96);
  quarters.Fill(G, 0, 96, 128, 96);
  quarters.Fill(Y, 128, 96, 128, 96);
  main.BG[1]->SetTexture(plat::render::Texture::FromImage(quarters));
  struct Probe { int x, y; uint32_t want; };
  struct Case {
    const char* name;
    std::uint16_t cnt, hofs, vofs;
    std::vector<Probe> probes;  // handheld pixels of the touch screen
  };
  const std::vector<Probe> within = {{10, 10, R}, {100, 10, B}, {10, 80, G}, {100, 80, Y}, {10, 170, None}, {200, 10, R}};
  const Case cases[] = {
      {"zero", 0, 0, 0, {{10, 10, R}, {200, 10, B}, {10, 150, G}, {200, 150, Y}}},
      {"within", 0, 64, 32, within},
      {"past_the_size", 0, 256 + 64, 256 + 32, within},
      {"negative", 0, 0xFFC0, 0xFFE0, {{10, 10, None}, {70, 40, R}, {200, 40, B}, {10, 40, B}, {10, 150, Y}, {70, 150, G}}},
      {"wide_layer", 0x4000, 128, 0, {{10, 10, B}, {200, 10, None}}},
      {"wide_layer_round", 0x4000, 400, 0, {{10, 10, None}, {120, 10, R}, {250, 100, Y}}},
      {"tall_layer", 0x8000, 0, 400, {{10, 10, None}, {10, 120, R}, {200, 190, B}}},
  };
  layer.Reg.DISPCNT2 = 0x0200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    layer.Reg.BG1CNT2 = c.cnt;
    layer.Reg.BG1HOFS2 = c.hofs;
    layer.Reg.BG1VOFS2 = c.vofs;
    plat::Image lower = kxtest::Crop(Frame(), 0, 768, 1024, 768);
    for (const Probe& p : c.probes) {
      EXPECT_TRUE(Near(lower.At(p.x * 4 + 2, p.y * 4 + 2), p.want))
          << "at " << p.x << "," << p.y << ": 0x" << std::hex << lower.At(p.x * 4 + 2, p.y * 4 + 2);
    }
  }
}

}  // namespace
