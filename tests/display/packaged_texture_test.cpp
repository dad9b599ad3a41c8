// Packaged pictures loaded again after their textures were let go come from the colours kept
// from the first decode, each load a texture of its own; the kept colours stay within a budget.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "display/nitro/packaged_texture.h"
#include "tests/display/fixture_pack.h"

namespace {

using kx::nitro::LoadPackagedTexture;

std::uint32_t FirstPixel(const plat::render::Texture& t) {
  const auto& p = t.pixels();
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

TEST(PackagedTexture, AReloadIsNotDecodedAgainAndAWriteIntoAnEarlierTextureDoesNotReachIt) {
  kxtest::FixturePack pack;
  pack.Picture("pic/a", 4, 4, 0xFF0000FF);
  const std::filesystem::path dir = pack.Finish();
  auto host = pack.Start();
  auto first = LoadPackagedTexture("pic/a");
  ASSERT_TRUE(first);
  EXPECT_EQ(LoadPackagedTexture("pic/a"), first) << "held: the same texture";
  const std::uint8_t blue[4] = {0, 0, 255, 255};
  ASSERT_TRUE(first->WriteRegion(0, 0, 1, 1, blue));
  first.reset();
  std::filesystem::remove(dir / "pic/a.png");  // a second decode would fail now
  auto again = LoadPackagedTexture("pic/a");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->width(), 4);
  EXPECT_EQ(FirstPixel(*again), 0xFF0000FFu) << "the picture as packaged, not as the first load was written";
}

TEST(PackagedTexture, TheKeptColoursLetTheLeastRecentlyUsedGoPastTheirBudget) {
  kxtest::FixturePack pack;
  // 5.8 MB each: three do not fit in the 16 MB kept.
  for (const char* p : {"big/a", "big/b", "big/c"}) pack.Picture(p, 1200, 1200, 0x00FF00FF);
  const std::filesystem::path dir = pack.Finish();
  auto host = pack.Start();
  for (const char* p : {"big/a", "big/b"}) ASSERT_TRUE(LoadPackagedTexture(p));
  ASSERT_TRUE(LoadPackagedTexture("big/a")) << "a used again: b is now the oldest";
  ASSERT_TRUE(LoadPackagedTexture("big/c"));
  for (const char* p : {"big/a", "big/b", "big/c"}) std::filesystem::remove(dir / (std::string(p) + ".png"));
  EXPECT_TRUE(LoadPackagedTexture("big/a"));
  EXPECT_TRUE(LoadPackagedTexture("big/c"));
  EXPECT_FALSE(LoadPackagedTexture("big/b")) << "let go for c";
}

}  // namespace
