#pragma once
// Known pictures on the booted game's two engines and where a screenshot of both screens
// shows them: the story (sub) engine's on the upper half, the touch (main) engine's on the
// lower, each 256 x 192 picture drawn four times larger. Each picture is a flat colour with a
// white square in one corner (upper left above, lower right below), so a picture drawn on the
// wrong screen, turned or misplaced fails too.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ios>

#include "engine/korvex.h"
#include "platform/image.h"
#include "platform/render/texture.h"

namespace kxtest {

struct EnginePictures {
  std::uint32_t upper = 0x2060A0FF;  // RGBA
  std::uint32_t lower = 0xA04020FF;
};

inline plat::Image EnginePicture(std::uint32_t colour, bool squareUpperLeft) {
  plat::Image pic(256, 192, colour);
  pic.Fill(0xFFFFFFFF, squareUpperLeft ? 16 : 208, squareUpperLeft ? 16 : 144, 32, 32);
  return pic;
}

// The pictures on BG3 of both engines, alone, unscrolled and at full brightness, as of the next flip's
// register transfer.
inline void ShowOnEngines(Korvex& engine, const EnginePictures& p = {}) {
  using plat::render::Texture;
  engine.G2S()->BG[3]->SetTexture(Texture::FromImage(EnginePicture(p.upper, true), "story picture"));
  engine.G2()->BG[3]->SetTexture(Texture::FromImage(EnginePicture(p.lower, false), "touch picture"));
  engine.Reg.DISPCNT = 0x10800;  // BG3 only
  engine.Reg.BG3CNT = 0;
  engine.Reg.BG3HOFS = engine.Reg.BG3VOFS = 0;  // the background reset leaves the story screen's at 8
  engine.Reg.BLDCNT = 0;
  engine.Reg.BLDY = 0;
  engine.Reg.BRIGHT = 0;
  engine.Reg.DISPCNT2 = 0x10800;
  engine.Reg.BG3CNT2 = 0;
  engine.Reg.BG3HOFS2 = engine.Reg.BG3VOFS2 = 0;
  engine.Reg.BLDCNT2 = 0;
  engine.Reg.BLDY2 = 0;
  engine.Reg.BRIGHT2 = 0;
}

inline bool NearColour(std::uint32_t a, std::uint32_t b, int tolerance = 2) {
  for (int s = 0; s < 32; s += 8)
    if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance) return false;
  return true;
}

inline ::testing::AssertionResult ShowsEnginePictures(const plat::Image& both, const EnginePictures& p = {}) {
  if (both.width != 1024 || both.height != 1536)
    return ::testing::AssertionFailure() << "size " << both.width << "x" << both.height;
  struct Point { int x, y; std::uint32_t rgba; const char* what; };
  const Point points[] = {
      {128, 128, 0xFFFFFFFF, "upper square"},           {896, 640, p.upper, "upper colour, lower right"},
      {8, 8, p.upper, "upper colour, upper left"},       {512, 384, p.upper, "upper centre"},
      {896, 768 + 640, 0xFFFFFFFF, "lower square"},     {128, 768 + 128, p.lower, "lower colour, upper left"},
      {1016, 768 + 760, p.lower, "lower colour, lower right"}, {512, 768 + 384, p.lower, "lower centre"},
  };
  for (const auto& pt : points)
    if (!NearColour(both.At(pt.x, pt.y), pt.rgba))
      return ::testing::AssertionFailure() << pt.what << " at " << pt.x << "," << pt.y << " is 0x" << std::hex
                                           << both.At(pt.x, pt.y) << ", not 0x" << pt.rgba;
  return ::testing::AssertionSuccess();
}

// Every pixel opaque black: the fresh game's screens, darkened by its brightness of -16.
inline ::testing::AssertionResult AllBlack(const plat::Image& img) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (!NearColour(img.At(x, y), 0x000000FF))
        return ::testing::AssertionFailure() << x << "," << y << " is 0x" << std::hex << img.At(x, y);
  return ::testing::AssertionSuccess();
}

}  // namespace kxtest
