// The release of assets no longer referenced, as the engine asks the application core for it:
// granted only while no film's movie is open and the frame-timed movie has finished, served
// on the next displayed frame, and never started twice at once.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "cinema/cinema_links.h"
#include "tests/app/core/booted_game.h"
#include "tests/cinema/fake_movie.h"
#include "tests/support/story_scene.h"

namespace kxtest {
namespace {

class UnloadRequest : public BootedGame {
 protected:
  UnloadRequest() {
    host().AddAssetReleaser([this] { ++releases; });
  }
  kx::cinema::CinemaLinks& Films() { return dynamic_cast<kx::cinema::CinemaLinks&>(engine()->Films()); }
  int releases = 0;
};

enum class Held { Nothing, FilmMovie, FrameTimedMovie };
struct HeldCase {
  const char* name;
  Held held;
  bool granted;
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class UnloadCondition : public UnloadRequest, public testing::WithParamInterface<HeldCase> {};

// Through the engine's own request, as its callers make it.
TEST_P(UnloadCondition, TheEnginesRequestIsGrantedOnlyWithNoMovieRunning) {
  const HeldCase& c = GetParam();
  FakeMovie movie(10000);
  if (c.held == Held::FilmMovie) engine()->m_MovieTexture = std::make_unique<FakeMovie>(10000);
  if (c.held == Held::FrameTimedMovie) Films().vxm.pVx().videoHandle = &movie;
  ASSERT_FALSE(core()->m_bUnloadRequest);
  engine()->RequestUnloadAssets();
  EXPECT_EQ(core()->m_bUnloadRequest, c.granted);
  engine()->m_MovieTexture.reset();
  Films().vxm.pVx().videoHandle = nullptr;
  frames().Step();
  EXPECT_EQ(releases, c.granted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, UnloadCondition,
                         testing::Values(HeldCase{"AllClear", Held::Nothing, true},
                                         HeldCase{"FilmMovieOpen", Held::FilmMovie, false},
                                         HeldCase{"FrameTimedMovieNotFinished", Held::FrameTimedMovie, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UnloadConditionBeforeTheEngine, ACoreWithoutItsEngineRefuses) {
  FrameHost fh;
  ASSERT_TRUE(fh.StepUntil([] { return AppCore::SharedInstance() != nullptr; }, 20));
  AppCore* core = AppCore::SharedInstance();
  ASSERT_EQ(core->Korvex(), nullptr) << "the start-up makes the engine a frame after the core";
  core->RequestUnloadAssets();
  EXPECT_FALSE(core->m_bUnloadRequest);
}

TEST_F(UnloadRequest, ARequestIsServedOnTheNextDisplayedFrameAndARunningReleaseIsNotStartedAgain) {
  engine()->RequestUnloadAssets();
  EXPECT_EQ(releases, 0) << "nothing before the core's next frame";
  frames().Step();
  EXPECT_EQ(releases, 1);
  EXPECT_FALSE(core()->m_bUnloadRequest);
  // Under way until the platform's release answers, a frame later.
  core()->UnloadAssets();
  EXPECT_EQ(releases, 1);
  frames().Step(2);
  EXPECT_EQ(releases, 1) << "one request, one release";
  engine()->RequestUnloadAssets();
  frames().Step();
  EXPECT_EQ(releases, 2) << "the release ended: a new request starts one";
}

// The stand-in trial scene fades the story screen in over every layer (FADE with a speed, all
// layers, in the main window): that asks the core, which serves it on its next frame.
TEST_F(UnloadRequest, TheScriptsFadeOfAllLayersAsksTheCore) {
  StoryScene::Start(*engine());
  ASSERT_TRUE(frames().StepUntil([this] { return core()->m_bUnloadRequest; }, 30)) << "no request from the fade";
  const int before = releases;
  frames().Step();
  EXPECT_FALSE(core()->m_bUnloadRequest);
  EXPECT_GT(releases, before);
  int asked = 0;
  for (int f = 0; f < 30; ++f) {
    frames().Step();
    asked += core()->m_bUnloadRequest;
  }
  EXPECT_EQ(asked, 0) << "one fade, one request";
}

}  // namespace
}  // namespace kxtest
