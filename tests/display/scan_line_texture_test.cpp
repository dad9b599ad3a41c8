// The scan-line picture from a small source whose tile has eight different rows and eight
// different columns, set among pixels of other colours: a flipped, shifted or mirrored tile
// shows in the result.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>

#include "display/graphics/scan_line_texture.h"
#include "tests/support/log_capture.h"

namespace {

using plat::render::Texture;
using plat::render::TextureFormat;
using kx::graphics::MakeScanLineTexture;

using Rgba = std::array<std::uint8_t, 4>;

// The tile's texel at (x, y) counted from its bottom left.
Rgba TileTexel(int x, int y) {
  return {static_cast<std::uint8_t>(0x10 + y), static_cast<std::uint8_t>(0x80 + x), 0x33,
          static_cast<std::uint8_t>(0x40 + 16 * y + x)};
}

// A 24x12 picture: the tile's lower-left corner at (8, height - 8), everything else grey.
std::shared_ptr<Texture> Source(int w = 24, int h = 12) {
  auto t = Texture::Create(w, h, TextureFormat::Rgba8, "source");
  auto px = t->MutablePixels();
  for (int row = 0; row < h; ++row)
    for (int x = 0; x < w; ++x) {
      const int yUp = h - 1 - row;
      Rgba c{0x99, 0x99, 0x99, 0xFF};
      if (x >= 8 && x < 16 && yUp >= h - 8) c = TileTexel(x - 8, yUp - (h - 8));
      for (int i = 0; i < 4; ++i) px[static_cast<std::size_t>((row * w + x) * 4 + i)] = c[static_cast<std::size_t>(i)];
    }
  return t;
}

// The result's texel at (x, y) counted from the bottom left.
Rgba At(const Texture& t, int x, int y) {
  const auto& p = t.pixels();
  const std::size_t o = static_cast<std::size_t>(((t.height() - 1 - y) * t.width() + x) * 4);
  return {p[o], p[o + 1], p[o + 2], p[o + 3]};
}

TEST(ScanLineTexture, EveryTexelIsTheTilesTexelAtItsPlaceModEightFromTheBottomLeft) {
  auto src = Source();
  auto out = MakeScanLineTexture(src.get());
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(out->width(), 256);
  ASSERT_EQ(out->height(), 192);
  EXPECT_EQ(out->filter(), plat::render::FilterMode::Point);
  for (int y = 0; y < 192; ++y)
    for (int x = 0; x < 256; ++x) ASSERT_EQ(At(*out, x, y), TileTexel(x % 8, y % 8)) << x << "," << y;
}

TEST(ScanLineTexture, RowsEightApartAreEqualAndTheTileRowsComeBottomUp) {
  auto out = MakeScanLineTexture(Source().get());
  ASSERT_NE(out, nullptr);
  for (int y = 0; y + 8 < 192; ++y)
    for (int x = 0; x < 256; x += 37) EXPECT_EQ(At(*out, x, y), At(*out, x, y + 8)) << x << "," << y;
  // The bottom row is the tile's bottom row, the top row its top row.
  EXPECT_EQ(At(*out, 0, 0)[0], 0x10);
  EXPECT_EQ(At(*out, 0, 7)[0], 0x17);
  EXPECT_EQ(At(*out, 0, 191)[0], 0x17);
}

TEST(ScanLineTexture, TheTileIsTakenFromTheTopTileRowOfATallerPicture) {
  auto out = MakeScanLineTexture(Source(32, 40).get());
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(At(*out, 3, 5), TileTexel(3, 5));
  EXPECT_EQ(At(*out, 255, 191), TileTexel(7, 7));
}

struct BadSource {
  const char* name;
  std::shared_ptr<Texture> source;
};

TEST(ScanLineTexture, AMissingOrTooSmallSourceGivesATransparentPictureLoggedOnce) {
  const BadSource cases[] = {
      {"missing", nullptr},
      {"too narrow", Source(15, 12)},
      {"too low", Texture::Create(24, 7, TextureFormat::Rgba8)},
      {"indexed", Texture::Create(24, 12, TextureFormat::Index8)},
  };
  kxtest::ErrorLogCapture log;
  for (const auto& c : cases) {
    auto out = MakeScanLineTexture(c.source.get());
    ASSERT_NE(out, nullptr) << c.name;
    ASSERT_EQ(out->width(), 256) << c.name;
    for (std::uint8_t b : out->pixels()) ASSERT_EQ(b, 0) << c.name;
  }
  // Once in the whole run: an earlier case may already have spent it.
  EXPECT_LE(log.errors.size(), 1u);
}

}  // namespace
