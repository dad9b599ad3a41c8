// The fingerprint powder of a play drawn from the run's seed: the same seed shows the same
// picture at every upload, another seed another picture of the same kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "minigame/finger/finger.h"
#include "minigame/mg_frame.h"
#include "tests/support/frame_host.h"
#include "tests/support/game_engine.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

struct Played {
  std::vector<std::vector<std::uint8_t>> uploads;  // the texture after each upload
  long powdered = 0, shownParticles = 0;           // at the end
};

// Puffs on and beside a print for five frames each, then blows of 30 to 60, as a play of 48
// frames does: every pass that draws numbers runs.
Played PlayWithSeed(std::uint64_t seed) {
  FrameHost::Options o = FrameHost::NoGame();
  o.seed = seed;
  FrameHost fh(o);
  auto k = MakeEngine();
  auto w = std::make_unique<SUBW_FINGER_WORK>();
  plat::BulkRandom& rnd = FingerRandom();
  Init_staff(*k, *w, rnd);  // no pack: the patterns read empty, so they are drawn here
  for (std::size_t i = 0; i < w->block_powder2.size(); ++i) {
    const int dx = static_cast<int>(i % POWDER2_DROPWIDTH) - 256, dy = static_cast<int>(i / POWDER2_DROPWIDTH % 512) - 256;
    w->block_powder2[i] = dx * dx + dy * dy < 200 * 200;  // every pattern a disc
  }
  w->memmask.assign(HD_PIXELS, 0);
  for (int r = 300; r < 460; ++r)
    for (int c = 400; c < 600; ++c) w->memmask[static_cast<std::size_t>(r * HD_W + c)] = 200;
  Played out;
  for (int f = 0; f < 48; ++f) {
    if (f < 5) drop_powder(*w, rnd, rnd.Range(0, 4), 128, 96, 1);
    else if (f < 10) drop_powder(*w, rnd, rnd.Range(0, 4), 90, 120, 1);
    else Blow_finger(*w, rnd, 30 + f % 31);
    const bool upload = w->trans_frame == 3;
    Update_finger(*k, *w, rnd);
    if (upload) out.uploads.push_back(w->BGTexture->pixels());
  }
  out.powdered = std::count_if(w->membmp.begin(), w->membmp.end(), [](std::uint8_t p) { return p != 0; });
  out.shownParticles = std::count(w->BGAlpha.begin(), w->BGAlpha.end(), 255);
  return out;
}

TEST(FingerPowderReplay, TheSameSeedShowsTheSamePictureAndAnotherOneOfTheSameKind) {
  const Played a = PlayWithSeed(41), b = PlayWithSeed(41), c = PlayWithSeed(42);
  ASSERT_EQ(a.uploads.size(), 12u);
  for (std::size_t i = 0; i < a.uploads.size(); ++i) EXPECT_TRUE(a.uploads[i] == b.uploads[i]) << "upload " << i;
  EXPECT_FALSE(a.uploads.back() == c.uploads.back());
  // Powder left where the blows have not yet reached, and particles flying.
  EXPECT_GT(a.powdered, 50'000);
  EXPECT_GT(a.shownParticles, 100);
  EXPECT_NEAR(static_cast<double>(c.powdered), static_cast<double>(a.powdered), 0.05 * a.powdered);
  EXPECT_NEAR(static_cast<double>(c.shownParticles), static_cast<double>(a.shownParticles), 0.25 * a.shownParticles);
}

}  // namespace
}  // namespace kxtest
