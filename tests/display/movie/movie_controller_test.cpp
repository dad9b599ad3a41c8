// The movie controller's state machine through the movie texture, on stand-in clips of the
// pack (2 s at 15 pictures a second) and the simulated clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "display/movie/video_asset_load_manager.h"
#include "platform/fs.h"
#include "platform/video/video_player.h"
#include "tests/display/movie/movie_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using State = MovieController::MEDIAPLAYER_STATE;
constexpr const char* kClip = "Movies/Ending02.mp4";  // a frame-timed movie's clip

class MovieControllerTest : public kxtest::MovieHostTest {
 protected:
  // Runs before each test body, also in the parameterised classes derived from this one, so every
  // test starts with an unloaded texture.
  void SetUp() override { tex = NewTexture(); }
  MovieController& ctrl() { return *tex->Controller(); }
  State state() { return ctrl().GetCurrentState(); }
  // Loaded and through its first update: READY.
  void LoadReady(const char* name = kClip) {
    // A failed ASSERT in a helper returns from the helper alone; the calling test goes on, with
    // the failure recorded.
    tex->Load(name);
    Step();
    ASSERT_EQ(state(), MovieController::READY);
  }
  void StepUntilEnd() {
    // A 2 s clip needs about 120 updates at 1/60 s. The limit of 200 leaves room for that and
    // turns a clip that never ends into a failure instead of a hang.
    for (int i = 0; i < 200 && !tex->isEnd(); ++i) Step();
    ASSERT_TRUE(tex->isEnd());
  }
  std::unique_ptr<ImplMovieTexture> tex;
};

TEST_F(MovieControllerTest, ANewTextureWaitsNotReadyWithoutAutoPlayOrLoop) {
  EXPECT_EQ(state(), MovieController::NOT_READY);
  EXPECT_FALSE(ctrl().m_bAutoPlay);
  EXPECT_FALSE(tex->loop());
  EXPECT_FALSE(tex->isReady());
  EXPECT_EQ(tex->GetSeekPosition(), 0);
}

TEST_F(MovieControllerTest, PrepareCompletesAtTheFirstUpdateAndCallsOnReadyEachUpdate) {
  int ready = 0;
  tex->Load(kClip);
  // Setting the handler after Load is early enough, because preparation completes in an update and
  // not inside Load. Three updates then give three calls, so a handler meant to act once must
  // remove itself.
  ctrl().OnReady = [&] { ++ready; };
  EXPECT_EQ(state(), MovieController::NOT_READY);
  Step(3);
  EXPECT_EQ(state(), MovieController::READY);
  EXPECT_TRUE(tex->isReady());
  EXPECT_EQ(ready, 3);
}

TEST_F(MovieControllerTest, TextureIsWiderThanTall) {
  // No clip is loaded at this point, so the size and the texture exist before any clip does.
  EXPECT_EQ(tex->GetVideoWidth(), 480);
  EXPECT_EQ(tex->GetVideoHeight(), 360);
  ASSERT_NE(tex->GetVideoTexture(), nullptr);
  EXPECT_EQ(tex->GetVideoTexture()->width(), 480);
}

TEST_F(MovieControllerTest, PlayOnNotReadyStartsOncePrepared) {
  tex->Load(kClip);
  // The request is remembered, not refused: the state stays NOT_READY until the update that
  // completes preparation, which then starts the movie.
  tex->Play();
  EXPECT_EQ(state(), MovieController::NOT_READY);
  Step();
  EXPECT_EQ(state(), MovieController::PLAYING);
  Step(9);
  // The update that starts playing counts too: 1 + 9 = 10 updates, 10/60 s = 166.67 ms, cut to
  // 166.
  EXPECT_EQ(tex->GetSeekPosition(), 166);  // ten updates of 1/60 s from 0
}

TEST_F(MovieControllerTest, PauseOnReadyAtZeroStartsThePlayerAndPauses) {
  LoadReady();
  // A pause before the first play still ends in PAUSED and not READY, and the position stays 0
  // through later updates.
  tex->Pause();
  EXPECT_EQ(state(), MovieController::PAUSED);
  Step(5);
  EXPECT_EQ(state(), MovieController::PAUSED);
  EXPECT_EQ(tex->GetSeekPosition(), 0);
  EXPECT_FALSE(tex->isPlaying());
}

TEST_F(MovieControllerTest, PauseKeepsThePositionAndPlayResumesFromIt) {
  LoadReady();
  tex->Play();
  Step(30);
  tex->Pause();
  int at = tex->GetSeekPosition();
  // 30 updates are 500 ms. The 20 paused ones add nothing, and 6 more after the resume make 600.
  EXPECT_EQ(at, 500);
  Step(20);
  EXPECT_EQ(tex->GetSeekPosition(), at);
  tex->Play();
  EXPECT_EQ(state(), MovieController::PLAYING);
  Step(6);
  EXPECT_EQ(tex->GetSeekPosition(), 600);
}

TEST_F(MovieControllerTest, StopThenPlayRestartsFromZero) {
  LoadReady();
  tex->Play();
  Step(30);
  tex->Stop();
  EXPECT_EQ(state(), MovieController::STOPPED);
  // The position reads 0 at once, without waiting for an update.
  EXPECT_EQ(tex->GetSeekPosition(), 0);
  Step(5);
  tex->Play();
  EXPECT_EQ(state(), MovieController::PLAYING);
  EXPECT_EQ(tex->GetSeekPosition(), 0);
  Step(3);
  EXPECT_EQ(tex->GetSeekPosition(), 50);
  // No update runs between this stop and the play, so the restart cannot depend on one to take the
  // position back from 50.
  tex->Stop();
  tex->Play();
  EXPECT_EQ(tex->GetSeekPosition(), 0) << "a second stop and play restarts again";
}

TEST_F(MovieControllerTest, AppPauseWhilePlayingPausesAndResumeGoesOnWithoutRepositioning) {
  LoadReady();
  tex->Play();
  Step(12);
  // The event reaches the controller without going through the texture. After 12 updates the
  // position is 200; the 10 during the pause add nothing, and 6 after the resume give 300.
  EngineEvents::Current().AppPausedEvent.Raise(true);
  EXPECT_EQ(state(), MovieController::PAUSED);
  Step(10);
  EXPECT_EQ(tex->GetSeekPosition(), 200);
  EngineEvents::Current().AppPausedEvent.Raise(false);
  EXPECT_EQ(state(), MovieController::PLAYING);
  Step(6);
  EXPECT_EQ(tex->GetSeekPosition(), 300);
}

TEST_F(MovieControllerTest, AppPauseWhilePausedStaysPausedAfterResume) {
  LoadReady();
  tex->Pause();
  // The movie was already paused by its user. The controller has to remember that the
  // application's pause was not what stopped it, or the resume would start a movie nobody asked to
  // play.
  EngineEvents::Current().AppPausedEvent.Raise(true);
  EngineEvents::Current().AppPausedEvent.Raise(false);
  EXPECT_EQ(state(), MovieController::PAUSED);
}

TEST_F(MovieControllerTest, DisablingWhilePlayingPausesAndEnablingResumes) {
  LoadReady();
  tex->Play();
  Step(6);
  // Disabling acts like the application's pause: it takes effect at once, without an update, and
  // enabling again takes it back.
  ctrl().SetEnabled(false);
  EXPECT_EQ(state(), MovieController::PAUSED);
  ctrl().SetEnabled(true);
  EXPECT_EQ(state(), MovieController::PLAYING);
}

TEST_F(MovieControllerTest, TheEndIsReportedATenthOfASecondBeforeTheClipEnds) {
  int ends = 0;
  LoadReady();
  ctrl().OnEnd = [&] { ++ends; };
  tex->Play();
  StepUntilEnd();
  EXPECT_EQ(state(), MovieController::END);
  // The end is 2000 - 100 = 1900 ms, checked once per update. An update adds under 17 ms, so the
  // first position at or past 1900 is still below 1920.
  EXPECT_GE(tex->GetSeekPosition(), 1900);
  EXPECT_LT(tex->GetSeekPosition(), 1920);
  int at = tex->GetSeekPosition();
  Step(5);
  EXPECT_EQ(state(), MovieController::END) << "without loop the movie stays at its end";
  EXPECT_EQ(tex->GetSeekPosition(), at);
  // One call in the update that reaches the end and one in each of the five after it: OnEnd
  // repeats while the movie stays in END.
  EXPECT_GE(ends, 6);
}

TEST_F(MovieControllerTest, LoopPlaysFromZeroInTheUpdateThatReachesTheEnd) {
  int ends = 0;
  LoadReady();
  ctrl().OnEnd = [&] { ++ends; };
  tex->loop(true);
  tex->Play();
  // Waits on the callback instead of isEnd, because a looping movie leaves END within the same
  // update and isEnd would not be seen as true from here.
  for (int i = 0; i < 200 && ends == 0; ++i) Step();
  ASSERT_GT(ends, 0);
  EXPECT_FALSE(tex->isEnd());
  EXPECT_EQ(state(), MovieController::PLAYING);
  // The restart costs no extra update: the position is already 0 when the call returns, and six
  // more updates bring it to 100.
  EXPECT_EQ(tex->GetSeekPosition(), 0);
  Step(6);
  EXPECT_EQ(tex->GetSeekPosition(), 100);
}

TEST_F(MovieControllerTest, PlayAfterTheEndStartsAgainFromZero) {
  LoadReady();
  tex->Play();
  StepUntilEnd();
  // Play alone is enough after the end; no Stop or Unload is needed to go back to 0.
  tex->Play();
  EXPECT_EQ(state(), MovieController::PLAYING);
  EXPECT_EQ(tex->GetSeekPosition(), 0);
}

// A requested position in milliseconds, where playing then starts, and what is left of the request
// afterwards.
struct SeekHeadCase {
  const char* name;
  int request;
  int playsFrom;
  int requestAfter;
};

class SeekHeadTest : public MovieControllerTest, public ::testing::WithParamInterface<SeekHeadCase> {};

TEST_P(SeekHeadTest, PlaysFromTheRequestedPositionAtTheFirstUpdate) {
  const SeekHeadCase& c = GetParam();
  // The request only stores the position. Loading with seek head installs an OnReady handler that
  // uses it at the first update.
  tex->SeekRequest(c.request);
  tex->LoadWithSeekHead(kClip);
  Step();
  EXPECT_EQ(state(), MovieController::PLAYING);
  EXPECT_EQ(tex->GetSeekPosition(), c.playsFrom);
  EXPECT_EQ(tex->SeekPositionRequested(), c.requestAfter);
  // OnReady is called at each update that finds the movie READY, so a handler left in place could
  // seek again later.
  EXPECT_FALSE(ctrl().OnReady) << "the handler runs once";
  Step(6);
  EXPECT_NEAR(tex->GetSeekPosition(), c.playsFrom + 100, 1);
}

// A positive request is used up and goes back to 0. A negative one plays from 0 but is not used
// up: -300 is still stored afterwards.
INSTANTIATE_TEST_SUITE_P(Requests, SeekHeadTest,
                         ::testing::Values(SeekHeadCase{"AtOneSecond", 1000, 1000, 0},
                                           SeekHeadCase{"AtZero", 0, 0, 0},
                                           SeekHeadCase{"Negative", -300, 0, -300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovieControllerTest, SeekHeadRequestMayFollowTheLoad) {
  tex->LoadWithSeekHead(kClip);
  // The stored position is read when the first update runs the handler, not when the load is
  // called, so setting it in between still counts.
  tex->SeekRequest(700);
  Step();
  EXPECT_EQ(tex->GetSeekPosition(), 700);
}

TEST_F(MovieControllerTest, SeekToPlaysFromThePosition) {
  LoadReady();
  // Seeking from READY also starts the movie; no Play is needed. Three updates later the position
  // is 900 + 50.
  tex->SeekTo(900);
  EXPECT_EQ(state(), MovieController::PLAYING);
  EXPECT_EQ(tex->GetSeekPosition(), 900);
  Step(3);
  EXPECT_NEAR(tex->GetSeekPosition(), 950, 1);
}

TEST_F(MovieControllerTest, FixedAnswers) {
  // The answer is no real percentage: 0 in NOT_READY and STOPPED, -1 in READY, PLAYING and PAUSED.
  // The duration likewise reads 0 with a clip loaded, so callers cannot work out progress from
  // these.
  EXPECT_EQ(tex->GetCurrentSeekPercent(), 0) << "NOT_READY";
  LoadReady();
  EXPECT_EQ(tex->GetCurrentSeekPercent(), -1);
  tex->Play();
  EXPECT_EQ(tex->GetCurrentSeekPercent(), -1);
  tex->Pause();
  EXPECT_EQ(tex->GetCurrentSeekPercent(), -1);
  tex->Stop();
  EXPECT_EQ(tex->GetCurrentSeekPercent(), 0) << "STOPPED";
  EXPECT_EQ(tex->GetDuration(), 0);
  EXPECT_FALSE(tex->isSeeking());
}

TEST_F(MovieControllerTest, CloseTwice) {
  LoadReady();
  tex->Play();
  tex->Close();
  EXPECT_EQ(tex->Controller(), nullptr);
  // The controller leaves the update event inside Close and not when the component is freed, so no
  // update reaches it in between.
  EXPECT_EQ(EngineEvents::Current().UpdateEvent.Count(), 0u) << "the controller left the update event";
  // A second Close has no controller to work on and must change nothing. From here on the sizes
  // answer -1 and the texture null.
  tex->Close();
  EXPECT_EQ(tex->Controller(), nullptr);
  EXPECT_FALSE(tex->isReady());
  EXPECT_EQ(tex->GetVideoWidth(), -1);
  EXPECT_EQ(tex->GetVideoHeight(), -1);
  EXPECT_EQ(tex->GetVideoTexture(), nullptr);
  // The component is freed at the end of a frame, so frames have to pass before the drawer can be
  // seen without it.
  Step(2);
  EXPECT_EQ(drawer_->GetComponent<MovieController>(), nullptr);
}

TEST_F(MovieControllerTest, ReloadAfterTheEndPlaysInsteadOfEndingAtOnce) {
  LoadReady();
  tex->Play();
  StepUntilEnd();
  // Unload has to take the position back from the clip's end. If about 1900 were kept, the first
  // update after the reload would report the end again.
  tex->Unload();
  EXPECT_EQ(state(), MovieController::NOT_READY);
  EXPECT_EQ(tex->GetSeekPosition(), 0);
  LoadReady();
  tex->Play();
  Step();
  EXPECT_EQ(state(), MovieController::PLAYING);
  EXPECT_FALSE(tex->isEnd());
  // One update from 0 is 16.67 ms, cut to 16.
  EXPECT_EQ(tex->GetSeekPosition(), 16);
}

TEST_F(MovieControllerTest, LoadWhilePlayingUnloadsFirst) {
  LoadReady();
  tex->Play();
  Step(10);
  // Called without Unload while the first clip plays. The state falls back to NOT_READY at once,
  // and neither the playing nor its position carries over to the new clip.
  tex->Load("Movies/Ending01.mp4");
  EXPECT_EQ(state(), MovieController::NOT_READY);
  Step();
  EXPECT_EQ(state(), MovieController::READY);
  EXPECT_EQ(tex->GetSeekPosition(), 0);
}

// Takes the drawer's place and records what it is told: each texture in order of arrival, and how
// often it was cleared.
class RecordingSurface : public IMovieSurface {
 public:
  void SetMovieTexture(std::shared_ptr<plat::render::Texture> texture) override { shown.push_back(std::move(texture)); }
  void Clear() override { ++clears; }
  std::vector<std::shared_ptr<plat::render::Texture>> shown;
  int clears = 0;
};

struct SurfaceCase {
  const char* name;
  bool delayDestroyTexture;
  int clearsOnUnload;
};

class MovieSurfaceTest : public kxtest::MovieHostTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(MovieSurfaceTest, ThePreparedClipGoesToTheDrawerAndUnloadClearsIt) {
  // Declared before the texture, which is given a pointer to it, so that it outlives the texture
  // at the end of the test.
  RecordingSurface surface;
  ImplMovieTexture tex(*drawer_, &surface);
  tex.isDelayDestroyTexture(GetParam().delayDestroyTexture);
  tex.Load(kClip);
  EXPECT_TRUE(surface.shown.empty()) << "shown once prepared, at the first update";
  Step();
  ASSERT_EQ(surface.shown.size(), 1u);
  EXPECT_EQ(surface.shown[0], tex.GetVideoTexture());
  tex.Unload();
  // With the delay flag set, unloading does not clear the surface, so the last picture stays on
  // the drawer; without it there is exactly one clear.
  EXPECT_EQ(surface.clears, GetParam().clearsOnUnload);
  tex.Close();
}

INSTANTIATE_TEST_SUITE_P(Unload, MovieSurfaceTest,
                         ::testing::Values(SurfaceCase{"ClearsTheDrawer", false, 1},
                                           SurfaceCase{"KeepsThePictureWhenDelayed", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MissingCase {
  const char* name;
  const char* file;
};

class MissingClipTest : public MovieControllerTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingClipTest, IsReportedAsAVideoErrorAndAFatalAppError) {
  std::vector<std::pair<int, int>> errors;
  // The handler has to be in place before Load, because the failure is reported inside that call
  // and not at a later update.
  ctrl().OnVideoError = [&](int code, int extra) { errors.emplace_back(code, extra); };
  // A play request is pending when the load fails; it must not carry the movie out of ERROR in the
  // updates below.
  tex->Play();
  tex->Load(GetParam().file);
  EXPECT_EQ(state(), MovieController::ERROR);
  EXPECT_THAT(errors, ::testing::ElementsAre(std::pair(int(MovieController::MEDIA_ERROR_IO), 0)));
  EXPECT_THAT(reported_, ::testing::ElementsAre(AppErrorType::Fatal));
  Step(3);
  EXPECT_FALSE(tex->isReady());
  EXPECT_EQ(reported_.size(), 1u) << "reported once, not at every update";
}

// The name without a folder fails as well, although ClipPath maps it to _Video/opdemo00. A name
// that ClipPath accepts is therefore not always one that Load accepts.
INSTANTIATE_TEST_SUITE_P(Names, MissingClipTest,
                         ::testing::Values(MissingCase{"NotInThePack", "Movies/absent.mp4"},
                                           MissingCase{"WithoutFolder", "opdemo00.mp4"},
                                           MissingCase{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovieControllerTest, ClipPathDropsFolderAndExtension) {
  // Only the last part of the name counts, and its folder is replaced by _Video; a name without a
  // folder gives the same form of path.
  EXPECT_EQ(VideoAssetLoadManager::ClipPath("Movies/op218_q80_15fps_v5.mp4"), "_Video/op218_q80_15fps_v5");
  EXPECT_EQ(VideoAssetLoadManager::ClipPath("opdemo00.mp4"), "_Video/opdemo00");
}

// A pack whose clips are damaged: one cut short (its index is at the end), one not a video.
class DamagedClipTest : public kxtest::MovieHostTest {
 protected:
  DamagedClipTest() : MovieHostTest(MakePack()) {}
  static std::filesystem::path MakePack() {
    // Static, so the folder outlives each fixture whose host reads from it and is removed only
    // when the program ends. Later tests write the same files into it again.
    static kxtest::TempDir dir;
    auto good = plat::ReadFile(kxtest::BuiltPackDir() / "_Video/opdemo00.mp4");
    std::filesystem::create_directories(dir.path() / "_Video");
    auto write = [&](const char* name, std::span<const uint8_t> bytes) {
      std::ofstream(dir.path() / "_Video" / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("truncated.mp4", std::span(good).first(good.size() / 2));
    // The size passed on below is that of the array, so the closing zero byte is written too.
    const char text[] = "this is no video clip at all";
    write("not_video.mp4", std::span(reinterpret_cast<const uint8_t*>(text), sizeof text));
    // Both clips are listed in the manifest so that looking them up succeeds. The failure then
    // comes from their contents and is reported as malformed, not as the I/O error of a missing
    // clip.
    nlohmann::json entries = nlohmann::json::array();
    for (const char* n : {"truncated", "not_video"})
      entries.push_back({{"path", std::string("_Video/") + n}, {"kind", "movie"},
                         {"file", std::string("_Video/") + n + ".mp4"}});
    std::ofstream(dir.path() / "manifest.json") << nlohmann::json{{"version", 1}, {"entries", entries}}.dump();
    return dir.path();
  }
};

TEST_F(DamagedClipTest, DamagedClipsAreReportedAsMalformedNeverAWait) {
  for (const char* name : {"Movies/truncated.mp4", "Movies/not_video.mp4"}) {
    SCOPED_TRACE(name);
    // The list belongs to the fixture and would still hold the first clip's error in the second
    // round, where exactly one is expected.
    reported_.clear();
    auto tex = NewTexture();
    int code = 0;
    tex->Controller()->OnVideoError = [&](int c, int) { code = c; };
    tex->Load(name);
    // No update runs between the load and this check: a damaged clip has to end in ERROR straight
    // away, not stay in NOT_READY.
    EXPECT_EQ(tex->Controller()->GetCurrentState(), MovieController::ERROR);
    EXPECT_EQ(code, MovieController::MEDIA_ERROR_MALFORMED);
    EXPECT_THAT(reported_, ::testing::ElementsAre(AppErrorType::Fatal));
    tex->Close();
  }
}

}  // namespace
