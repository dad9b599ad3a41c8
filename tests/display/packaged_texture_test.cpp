// Packaged pictures loaded again after their textures were let go come from the colours kept
// from the first decode, each load a texture of its own; the kept colours stay within a budget.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>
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

// A square picture of about 0.4 of the colours kept: two fit, three do not.
const int kBigSide = static_cast<int>(std::sqrt(0.4 * static_cast<double>(kx::nitro::kKeptDecodedBytes) / 4));

TEST(PackagedTexture, TheKeptColoursLetTheLeastRecentlyUsedGoPastTheirBudget) {
  kxtest::FixturePack pack;
  for (const char* p : {"big/a", "big/b", "big/c"}) pack.Picture(p, kBigSide, kBigSide, 0x00FF00FF);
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

// What a load gives as pictures are kept, let go for others, changed or removed on disk, and
// read by a new host. Ops: "L" load (expect the colour, 0 none), "W" write the file anew in
// the colour, "R" remove the file, "H" a new host on the same pack.
struct KeptStep {
  char op;
  const char* path;
  std::uint32_t rgba;
};
struct KeptCase {
  const char* name;
  std::vector<KeptStep> steps;
};

class PackagedTextureKept : public testing::TestWithParam<KeptCase> {};

TEST_P(PackagedTextureKept, ALoadGivesThePictureAsKeptOrAsItsFileNowIs) {
  kxtest::FixturePack pack;
  for (const char* p : {"big/a", "big/b", "big/c"}) pack.Picture(p, kBigSide, kBigSide, 0xFF0000FF);
  const std::filesystem::path dir = pack.Finish();
  auto host = pack.Start();
  int n = 0;
  for (const KeptStep& s : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(++n) + " " + s.op + " " + s.path);
    const std::filesystem::path file = dir / (std::string(s.path) + ".png");
    if (s.op == 'W') {
      plat::WritePng(file, plat::Image(kBigSide, kBigSide, s.rgba));
    } else if (s.op == 'R') {
      std::filesystem::remove(file);
    } else if (s.op == 'H') {
      host.reset();
      host = pack.Start();
    } else {
      const auto t = LoadPackagedTexture(s.path);
      if (s.rgba == 0) {
        EXPECT_FALSE(t);
        continue;
      }
      ASSERT_TRUE(t);
      EXPECT_EQ(t->width(), kBigSide);
      EXPECT_EQ(FirstPixel(*t), s.rgba);
    }
  }
}

constexpr std::uint32_t kRed = 0xFF0000FF, kBlue = 0x0000FFFF;

INSTANTIATE_TEST_SUITE_P(
    Cases, PackagedTextureKept,
    testing::Values(
        KeptCase{"Kept_pictures_stay_as_first_read_though_their_files_change",
                 {{'L', "big/a", kRed}, {'L', "big/b", kRed}, {'W', "big/a", kBlue}, {'R', "big/b", 0},
                  {'L', "big/a", kRed}, {'L', "big/b", kRed}}},
        KeptCase{"A_picture_let_go_for_others_is_decoded_again_from_its_file_as_it_now_is",
                 {{'L', "big/a", kRed}, {'L', "big/b", kRed}, {'L', "big/c", kRed}, {'W', "big/a", kBlue},
                  {'L', "big/a", kBlue}, {'L', "big/c", kRed}}},
        KeptCase{"A_picture_let_go_whose_file_is_gone_gives_none_and_again_none",
                 {{'L', "big/a", kRed}, {'L', "big/b", kRed}, {'L', "big/c", kRed}, {'R', "big/a", 0},
                  {'L', "big/a", 0}, {'L', "big/a", 0}, {'L', "big/b", kRed}}},
        KeptCase{"A_new_host_reads_every_file_anew",
                 {{'L', "big/a", kRed}, {'W', "big/a", kBlue}, {'H', "", 0}, {'L', "big/a", kBlue}}},
        KeptCase{"A_file_missing_at_first_and_back_later_is_read_by_a_new_host",
                 {{'R', "big/c", 0}, {'L', "big/c", 0}, {'W', "big/c", kBlue}, {'L', "big/c", 0}, {'H', "", 0},
                  {'L', "big/c", kBlue}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
