// A film on the pack's real clip, through the display layer's movie texture: its call-backs
// fire once each as the clip's clock passes their frames, counted within the open part.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/korvex.h"
#include "tables/engine/engine_state.h"
#include "tests/display/movie/engine_movie_fixture.h"
#include "tests/support/game_engine.h"
#include "tests/support/touch_frames.h"

namespace kxtest {
namespace {

class ClipKorvex : public Korvex {
 public:
  ClipKorvex(kx::nitro::NitroGraphic2D& main, kx::nitro::NitroGraphic2D& sub) : Korvex(&main, &sub, nullptr, nullptr) {}
  void Se_play(std::uint32_t se) override { se_.push_back({se, static_cast<int>(Cinema.frame_now)}); }
  void BgmRequest(std::uint32_t tune, std::uint32_t, std::uint32_t) override { bgm_.push_back(tune); }
  std::vector<std::pair<std::uint32_t, int>> se_;
  std::vector<std::uint32_t> bgm_;
};

class FilmOnARealClip : public EngineMovieTest {
 protected:
  FilmOnARealClip() {
    kx::tables::ResetEngineTableState();
    kxtest::InstallLibraries(k);
    // The film's step after each engine update, as the engine's frame runs it.
    driver_->afterUpdate = [this] { kxtest::FrameCinemaMainToCinemaMainDelay(k); };
  }
  ClipKorvex k{main, sub};
};

TEST_F(FilmOnARealClip, APartsCallBacksFireOnceEachOnItsOwnFrames) {
  k.Films().Cinema_init(0, 13, 1);
  k.Films().Cinema_set_frame_top(107);  // part 17, whose rows are film frames 108, 115 and 122
  for (int i = 0; i < 600 && (k.Cinema.status != 0 || k.Cinema_init_delay_); ++i) Step();
  ASSERT_EQ(k.Cinema.status, 0) << "the part played to its end";
  EXPECT_EQ(k.se_, (std::vector<std::pair<std::uint32_t, int>>{{56, 1}, {56, 8}, {56, 15}}));
  EXPECT_TRUE(reported_.empty());
}

TEST_F(FilmOnARealClip, AWholeFilmsCallBacksPlayOnceToItsEnd) {
  k.Films().Cinema_init(0, 13, 1);
  for (int i = 0; i < 900 && (k.Cinema.status != 0 || k.Cinema_init_delay_); ++i) Step();
  ASSERT_EQ(k.Cinema.status, 0);
  std::vector<std::uint32_t> played;
  for (const auto& [id, frame] : k.se_) played.push_back(id);
  EXPECT_EQ(played, (std::vector<std::uint32_t>{72, 56, 56, 56}));
  EXPECT_EQ(k.bgm_, std::vector<std::uint32_t>{11});
}

}  // namespace
}  // namespace kxtest
