// Decoding the stand-in clips on the simulated clock: the picture shown after each engine
// update is the one due at the play clock, at either display rate; every clip the movie
// tables name is in the pack and plays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "assets/gen/cinema_clip_span.h"
#include "assets/gen/clip_frame_code.h"
#include "display/movie/video_asset_load_manager.h"
#include "platform/video/video_player.h"
#include "tables/display/movie_tables.h"
#include "tables/generated/movies_data.h"
#include "tests/display/movie/movie_fixture.h"

namespace {

constexpr int kClipRate = 15;  // pictures a second of the frame-timed movies' stand-in clips

uint32_t ShownFrame(const plat::render::Texture& t) {
  return kxgen::ReadFrameCode(t.pixels().data(), t.width(), t.height());
}

class MoviePlaybackTest : public kxtest::MovieHostTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override { host().SetTargetFrameRate(GetParam()); }

  // Plays `clip` from `fromMs` to its end and answers the frame number shown after each
  // update in PLAYING, with the play clock (ms) it was shown at.
  std::vector<std::pair<int, uint32_t>> PlayThrough(const std::string& clip, int fromMs) {
    auto tex = NewTexture();
    tex->SeekRequest(fromMs);
    tex->LoadWithSeekHead(clip);
    std::vector<std::pair<int, uint32_t>> shown;
    int clockBefore = fromMs;
    driver_->afterUpdate = [&] {
      MovieController* c = tex->Controller();
      if (c->GetCurrentState() != MovieController::PLAYING || !c->GetVideoTexture()) return;
      if (c->GetSeekPosition() != clockBefore)  // a picture was put up in this update
        shown.emplace_back(clockBefore, ShownFrame(*c->GetVideoTexture()));
      clockBefore = c->GetSeekPosition();
    };
    for (int i = 0; i < 400 && !tex->isEnd(); ++i) Step();
    EXPECT_TRUE(tex->isEnd());
    driver_->afterUpdate = nullptr;
    tex->Close();
    return shown;
  }
};

TEST_P(MoviePlaybackTest, FrameNShowsNumberNAtItsTimeOnThePlayClock) {
  auto shown = PlayThrough("Movies/Ending02.mp4", 0);
  ASSERT_GE(shown.size(), 80u);
  uint32_t last = 0;
  for (auto [ms, frame] : shown) {
    // The clock counts whole updates of 1/60 s: picture n is due from update 4n on.
    uint32_t due = static_cast<uint32_t>((ms + 1) * kClipRate / 1000);
    EXPECT_EQ(frame, due) << "at " << ms << " ms";
    EXPECT_LE(frame, last + 1) << "no picture skipped";
    last = frame;
  }
  EXPECT_EQ(shown.front().second, 0u);
  EXPECT_GE(last, 27u) << "played up to the end margin";
}

TEST_P(MoviePlaybackTest, ASeekHeadStartShowsThePictureOfThatTime) {
  auto shown = PlayThrough("Movies/Ending02.mp4", 1000);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front().second, 15u);
}

TEST_P(MoviePlaybackTest, EveryDisplayedFrameAdvancesTheClockByItsRealTime) {
  auto tex = NewTexture();
  tex->Load("Movies/saigen00.mp4");
  Step();
  tex->Play();
  Step(static_cast<unsigned long long>(GetParam()) / 2);  // half a second
  EXPECT_NEAR(tex->GetSeekPosition(), 500, 1);
}

INSTANTIATE_TEST_SUITE_P(DisplayRates, MoviePlaybackTest, ::testing::Values(30, 60),
                         [](const auto& info) { return "At" + std::to_string(info.param) + "fps"; });

class MoviePackTest : public kxtest::MovieHostTest {};

TEST_F(MoviePackTest, EveryTableNameHasAPlayableClip) {
  std::set<std::string> paths;
  for (uint32_t n = 0; n < kx::tables::movie_tbl_cinema.size(); ++n) paths.insert(*kx::tables::CinemaMoviePath(n));
  for (uint32_t n = 0; n < kx::tables::movie_tbl_vx.size(); ++n) paths.insert(*kx::tables::VxMoviePath(n));
  EXPECT_EQ(paths.size(), 65u) << "cinema 13 repeats cinema 0";
  // Each clip's pictures: a cinema clip's by its film, a frame-timed movie's at 15 a second.
  std::map<std::string, kxgen::ClipSpan> spans;
  for (uint32_t n = 0; n < kx::tables::movie_tbl_vx.size(); ++n)
    spans[*kx::tables::VxMoviePath(n)] = kxgen::VxClipSpan(n);
  for (uint32_t n = 0; n < kx::tables::movie_tbl_cinema.size(); ++n)
    spans[*kx::tables::CinemaMoviePath(n)] = kxgen::CinemaClipSpan(n);
  plat::video::VideoPlayer player(480, 360);
  for (const std::string& p : paths) {
    SCOPED_TRACE(p);
    auto file = VideoAssetLoadManager::Instance().GetVideoClip(p);
    ASSERT_TRUE(file);
    ASSERT_TRUE(player.Prepare(*file)) << player.faultText();
    EXPECT_NEAR(player.Length(), spans[p].seconds(), 0.05);
    EXPECT_EQ(ShownFrame(*player.texture()), static_cast<uint32_t>(spans[p].first));
  }
}

TEST_F(MoviePackTest, ThePlayerSeeksBackAndForth) {
  plat::video::VideoPlayer player(480, 360);
  ASSERT_TRUE(player.Prepare(*VideoAssetLoadManager::Instance().GetVideoClip("Ending05.mp4")));
  for (int frame : {20, 3, 27, 0, 29, 14}) {
    player.SetTime(frame / double(kClipRate));
    ASSERT_TRUE(player.UpdateTexture());
    EXPECT_EQ(ShownFrame(*player.texture()), uint32_t(frame));
  }
  player.SetTime(10);  // past the end: the last picture stays
  ASSERT_TRUE(player.UpdateTexture());
  EXPECT_EQ(ShownFrame(*player.texture()), 29u);
}

}  // namespace
