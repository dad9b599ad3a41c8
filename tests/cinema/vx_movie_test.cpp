// The frame-timed movie player and the story-movie control on fake movies whose clock the test
// moves: the time base, the start, the counters and the ends of one and two sides, pauses,
// key-frame jumps, the closes, and the control's states with the registers it saves and puts
// back; a movie number past the table finishes at once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cinema/cinema_links.h"
#include "engine/korvex.h"
#include "tests/cinema/fake_movie.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"

namespace {

using kx::cinema::VX_CTRL;
using kx::cinema::VXMOVIE;
using kx::cinema::VxMovie;
using kxtest::FakeMovie;
using Layer = kx::nitro::KorvexSystemLayer;
// Each Tick moves a clock by about 16.67 ms, so at fifteen movie frames a second a movie frame
// lasts four ticks.
constexpr double kFrameMs = 1000.0 / 60;  // one logical frame

// Records, at each close, whether the drawer keeps its last picture.
class ClosingMovie : public FakeMovie {
 public:
  ClosingMovie(int ms, std::vector<bool>& log) : FakeMovie(ms), log_(log) {}
  void Close() override {
    // Read before the base Close runs, so the log holds the flag as the player left it at that
    // moment.
    log_.push_back(delayDestroy);
    FakeMovie::Close();
  }

 private:
  std::vector<bool>& log_;
};

// One record per successful opener call, in the order the player asked, so with two sides the main
// one comes first.
struct Opened {
  std::uint32_t movieNo;
  int transType;
  // Not owned. The player holds the movie through the unique_ptr it was given, so this pointer
  // must not be used once the handle has been closed or replaced.
  FakeMovie* movie;
};

// The fixture puts an opener into the player that builds fake movies from lengthMs, readyIn and
// seekFrames. Those fields are read when a movie is opened, so a test sets them before Open or
// before the control's first frame; later changes do not reach a movie already open.
class VxMovieTest : public testing::Test {
 protected:
  void SetUp() override {
    kxtest::InstallLibraries(*k);
    // Must follow InstallLibraries, because links() casts whatever Films() returns to the concrete
    // CinemaLinks without a check.
    links().vxm.SetOpener([this](std::uint32_t no, int type) -> std::unique_ptr<IMovieTexture> {
      if (no >= 20) return nullptr;  // as the display layer answers past the movie table
      auto m = std::make_unique<ClosingMovie>(lengthMs, closes);
      m->readyIn = readyIn;
      m->seekFrames = seekFrames;
      // The raw pointer is taken here because ownership leaves with the return below.
      opened.push_back({no, type, m.get()});
      return m;
    });
  }
  kx::cinema::CinemaLinks& links() { return static_cast<kx::cinema::CinemaLinks&>(k->Films()); }
  VxMovie& vxm() { return links().vxm; }
  VXMOVIE& vx() { return vxm().pVx(); }
  // The movies' clocks after the frame's play step.
  void Tick() {
    // A side that was not opened has a null handle and is skipped. Both clocks get the same step,
    // so the sides drift apart only through their own lengths.
    for (auto* h : {vx().mainHandle.get(), vx().subHandle.get()})
      if (h) static_cast<FakeMovie*>(h)->Step(kFrameMs);
  }
  // Returns what the player answered before the clocks moved: 0 while it prepares or runs, -1 when
  // paused or finished, -2 when no movie is open. The time added by Tick is first seen by the next
  // call.
  int Play() {
    const int r = vxm().VXM_PlayMovie();
    Tick();
    return r;
  }
  // The control's frame, as the engine runs it, then the clocks.
  void Control() {
    k->VxMovieControl();
    Tick();
  }
  // A side given as -1 stays closed. Init comes first and drops the handles of an earlier movie,
  // so a test may call Open repeatedly.
  void Open(std::int32_t mainNo, std::int32_t subNo) {
    vxm().VXM_InitMovie();
    vxm().VXM_SetMovie(mainNo, subNo, VxMovie::VXM_FRAME_DEFAULT, VxMovie::VXM_NO_SOUND);
    vxm().VXM_StartMovie();
  }
  // Plays until the movie has started.
  void Started() {
    // The limit of ten plays turns a movie that never starts into a failure instead of an endless
    // loop. It must exceed readyIn, since each unready frame uses up one play.
    for (int i = 0; i < 10 && !vx().Bit(VXMOVIE::START_MOVIE); ++i) Play();
    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_TRUE(vx().Bit(VXMOVIE::START_MOVIE));
  }

  std::unique_ptr<Korvex> k = kxtest::MakeEngine();
  std::vector<Opened> opened;
  std::vector<bool> closes;
  int lengthMs = 10000, readyIn = 0, seekFrames = 0;
};

// --- time base -------------------------------------------------------------------------------

TEST(VxTimeBase, FramesAndMillisecondsAtEachSpeed) {
  // Both directions are checked per row, and the two halves of a row need not be inverses. Speed 1
  // is 15 frames a second and speed 0 is 30: 398 / 15 is 26.533 s, cut to 26533 ms, and 26533 ms
  // is 397.995 frames, raised to 398. At speed 0, 34 ms is 1.02 frames and counts as 2.
  struct Case {
    std::int16_t speed;
    int frame, ms;  // Vx_Frame2MSecond(frame) = ms
    int readMs, readFrame;  // Vx_MSecond2Frame(readMs) = readFrame
  };
  const Case cases[] = {
      {1, 398, 26533, 26533, 398},  // a key frame, seconds rounded down then frames up
      {0, 1, 33, 34, 2},            // ceil: a started frame counts
      {1, 0, 0, 0, 0},
      {1, 1202, 80133, 1, 1},
      {-1, 5, 0, 1000, 0},          // no speed: no frames, no division by zero
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VxMovie::Vx_Frame2MSecond(c.frame, c.speed), c.ms) << c.speed << " " << c.frame;
    EXPECT_EQ(VxMovie::Vx_MSecond2Frame(c.readMs, c.speed), c.readFrame) << c.speed << " " << c.readMs;
  }
}

TEST(VxAttribute, FieldsReadAndReplaceOnlyTheirBits) {
  VXMOVIE v;
  // Starting from all ones shows any neighbouring bit that the write clears by mistake.
  v.attribute = 0xFFFFFFFF;
  v.SetAttribute(VXMOVIE::RNO, 3, 2);
  EXPECT_EQ(v.GetAttribute(VXMOVIE::RNO, 3), 2u);
  // The field covers bits 13 to 15. Writing 2 (binary 010) leaves bit 14 set and clears 13 and 15,
  // which turns that hex digit from F to 5.
  EXPECT_EQ(v.attribute, 0xFFFF5FFFu);
  // 9 is binary 1001; the fourth bit is cut off and 001 remains.
  v.SetAttribute(VXMOVIE::RNO, 3, 9);  // too wide: only its three bits
  EXPECT_EQ(v.GetAttribute(VXMOVIE::RNO, 3), 1u);
}

// --- the player --------------------------------------------------------------------------------

TEST_F(VxMovieTest, WithoutAMovieEveryCallIsANoOpAndTheQueriesAnswerFinished) {
  EXPECT_EQ(vxm().VXM_PlayMovie(), -2);
  EXPECT_EQ(vxm().VXM_StartMovie(), -1);
  vxm().VXM_PauseMovie();
  vxm().VXM_JumpToKeyFrame(3);
  vxm().VXM_TerminateMovie();
  // Finished is the answer that lets a caller waiting for the end go on when nothing was opened.
  EXPECT_TRUE(vxm().VXM_IsFinishedMovie());
  EXPECT_FALSE(vxm().VXM_IsPauseMovie());
  EXPECT_FALSE(vxm().Vx_IsWait());
  EXPECT_EQ(vxm().VXM_GetVideoFrame(), 0u);
  // -1 means no seek is pending, so the jump above left no request behind.
  EXPECT_EQ(vx().seekPosition, -1);
  EXPECT_FALSE(k->IsMovieClose);
}

TEST_F(VxMovieTest, SetUpOpensEachSideOnItsBg3AndTheClockIsTheMainOne) {
  Open(0, 7);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].movieNo, 0u);
  EXPECT_EQ(opened[0].transType, Layer::VTD_GX_LOADBG3SCR);
  EXPECT_EQ(opened[1].movieNo, 7u);
  EXPECT_EQ(opened[1].transType, Layer::VTD_GXS_LOADBG3SCR);
  EXPECT_EQ(vx().videoHandle, vx().mainHandle.get());
  EXPECT_NE(k->Reg.DISPCNT2 & 0x800, 0u);
  EXPECT_NE(k->Reg.DISPCNT & 0x800, 0u);
  EXPECT_FALSE(opened[0].movie->looping);  // no caller's attribute loops

  // Opening again closes the first pair, so the movie pointers in the first two records are no
  // longer valid from here. With no main side the sub handle becomes the clock.
  Open(-1, 7);
  EXPECT_EQ(vx().videoHandle, vx().subHandle.get());
}

TEST_F(VxMovieTest, StartTwiceChangesNothingAndStillAnswersOne) {
  Open(0, -1);
  EXPECT_EQ(vx().GetAttribute(VXMOVIE::RNO, 3), 1u);
  // A marker value: a second start that reset the counters would wipe the 5.
  vx().mainFrameCtr = 5;
  EXPECT_EQ(vxm().VXM_StartMovie(), 1);
  EXPECT_EQ(vx().GetAttribute(VXMOVIE::RNO, 3), 1u);
  EXPECT_EQ(vx().mainFrameCtr, 5u);
}

TEST_F(VxMovieTest, PreparingWaitsForReadinessAndATextureThenStartsBothSidesInOneFrame) {
  readyIn = 3;
  Open(0, 7);
  EXPECT_TRUE(vxm().Vx_IsWait());
  int frames = 0;
  while (!vx().Bit(VXMOVIE::START_MOVIE) && frames < 20) {
    EXPECT_EQ(Play(), 0);
    ++frames;
  }
  EXPECT_EQ(frames, 4);  // three not ready, then the start
  // The loop stopped in the very frame the start flag came up, so a play on both handles shows
  // that neither side lags behind the other.
  EXPECT_GE(opened[0].movie->plays, 1);
  EXPECT_GE(opened[1].movie->plays, 1);
  EXPECT_FALSE(vxm().Vx_IsWait());
}

TEST_F(VxMovieTest, AMainOnlyMovieCountsFifteenAMovieSecondAndFinishesAtItsEnd) {
  lengthMs = 2000;
  Open(0, -1);
  Started();
  for (int i = 0; i < 30; ++i) Play();  // half a second
  // Thirty plays are 500 ms, which is 7.5 movie frames, and a frame that has begun is counted.
  EXPECT_EQ(vxm().VXM_GetVideoFrame(), 8u);  // 7.5 frames begun
  // About 90 plays remain of the two seconds, so the limit of 200 is reached only if the end is
  // missed.
  int r = 0, frames = 0;
  while ((r = Play()) == 0 && frames < 200) ++frames;
  EXPECT_EQ(r, -1);
  EXPECT_TRUE(vxm().VXM_IsFinishedMovie());
  EXPECT_FALSE(vx().Bit(VXMOVIE::FLIP_STATUS));
  EXPECT_EQ(vxm().VXM_GetVideoFrame(), 30u);
  EXPECT_EQ(Play(), -1);  // it stays finished
}

TEST_F(VxMovieTest, WithBothSidesTheFirstToEndOnlyWaitsForTheOther) {
  Open(0, 7);
  // The opener gives both sides lengthMs, so the sub movie is lengthened afterwards. The main side
  // ends after about 600 plays and the sub side after about 1200.
  static_cast<FakeMovie*>(vx().subHandle.get())->length = 20000;
  Started();
  int frames = 0;
  while (!vx().Bit(VXMOVIE::MAIN_WAIT) && frames < 2000) {
    EXPECT_EQ(Play(), 0);
    ++frames;
  }
  EXPECT_FALSE(vxm().VXM_IsFinishedMovie());
  const std::uint32_t mainAtEnd = vx().mainFrameCtr;
  Play();
  EXPECT_EQ(vx().mainFrameCtr, mainAtEnd);  // the waiting side stops counting
  EXPECT_GT(vxm().VXM_GetVideoFrame(), 0u);  // the sub side's count
  while (Play() == 0 && frames < 4000) ++frames;
  EXPECT_TRUE(vxm().VXM_IsFinishedMovie());
}

TEST_F(VxMovieTest, PauseHoldsThePlayerUntilContinued) {
  Open(0, 7);
  Started();
  vxm().VXM_PauseMovie();
  vxm().VXM_PauseMovie();  // already paused: the handles are not paused twice
  EXPECT_EQ(opened[0].movie->pauses, 1);
  EXPECT_TRUE(vxm().VXM_IsPauseMovie());
  // A paused player gives the same -1 as a finished one, so VXM_IsPauseMovie is needed to tell the
  // two apart.
  EXPECT_EQ(Play(), -1);
  const int plays = opened[1].movie->plays;
  vxm().VXM_ContMovie();
  // Continuing plays the handles at once; no further play step has run at this point.
  EXPECT_EQ(opened[1].movie->plays, plays + 1);
  EXPECT_EQ(Play(), 0);
}

TEST_F(VxMovieTest, KeyFrameJumpsApplyToMovieZeroOnlyAndWaitForTheirSeek) {
  struct Case {
    std::int32_t mainNo, subNo;
    std::uint32_t iframe;
    int seekMs;  // -1: ignored
  };
  // Key frame 3 is movie frame 398 and key frame 9 is frame 1202, giving 26533 and 80133 ms at
  // fifteen a second. Either side may carry movie 0. Movies 1 and 7 are refused, and so is key
  // frame 10, one past the last accepted here.
  const Case cases[] = {
      {0, -1, 3, 26533}, {-1, 0, 9, 80133}, {0, -1, 0, 0}, {1, -1, 3, -1}, {-1, 7, 3, -1}, {0, -1, 10, -1},
  };
  kxtest::ErrorLogCapture log;
  for (const auto& c : cases) {
    opened.clear();
    seekFrames = 3;
    Open(c.mainNo, c.subNo);
    Started();
    vxm().VXM_JumpToKeyFrame(c.iframe);
    if (c.seekMs < 0) {
      EXPECT_EQ(vx().seekPosition, -1) << c.mainNo << " " << c.iframe;
      EXPECT_FALSE(vxm().Vx_IsWait());
      continue;
    }
    // The wait is reported from the request itself, before any play step has handed the seek to
    // the movie. A script polling straight after the jump therefore does not run on.
    EXPECT_TRUE(vxm().Vx_IsWait());
    Play();
    // The clock is the main or the sub movie depending on the row, so the same checks serve both.
    FakeMovie* clock = static_cast<FakeMovie*>(vx().videoHandle);
    ASSERT_EQ(clock->seeks.size(), 1u);
    EXPECT_EQ(clock->seeks[0], c.seekMs);
    EXPECT_TRUE(vxm().Vx_IsWait());  // still seeking
    for (int i = 0; i < 3; ++i) Play();
    EXPECT_FALSE(vxm().Vx_IsWait());
  }
}

TEST_F(VxMovieTest, InitClosesTheOldHandlesKeepingTheirPicturesWithoutFlaggingAClose) {
  Open(0, 7);
  Started();
  vxm().VXM_InitMovie();
  EXPECT_EQ(closes, (std::vector<bool>{true, true}));  // closed, each with its picture kept
  EXPECT_EQ(vx().mainHandle, nullptr);
  EXPECT_EQ(vx().subHandle, nullptr);
  EXPECT_EQ(vx().videoHandle, nullptr);
  EXPECT_EQ(vx().attribute, 0u);
  EXPECT_FALSE(k->IsMovieClose);  // the script's sub-op 8 does not wait a frame for it
}

TEST_F(VxMovieTest, TerminateClosesEachHandleFlaggingTheClose) {
  Open(0, 7);
  Started();
  // The first argument is for the main side and the second for the sub side, which the order of
  // the logged closes confirms.
  vxm().Vx_IsDelayDestroyTexture(false, true);
  vxm().VXM_TerminateMovie();
  EXPECT_EQ(closes, (std::vector<bool>{false, true}));
  EXPECT_TRUE(k->IsMovieClose);
  EXPECT_TRUE(vxm().VXM_IsFinishedMovie());
  EXPECT_EQ(vxm().VXM_PlayMovie(), -2);
}

TEST_F(VxMovieTest, AMovieNumberPastTheTableOpensNothingAndCountsAsFinished) {
  // The opener answers null for 20, so the player is left as if no movie had been set.
  Open(20, -1);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(vxm().VXM_PlayMovie(), -2);
  EXPECT_TRUE(vxm().VXM_IsFinishedMovie());
  EXPECT_FALSE(vxm().Vx_IsWait());
}

// --- the control -------------------------------------------------------------------------------

TEST_F(VxMovieTest, ControlRunsTheStoryMovieAndPutsTheScreenBack) {
  auto& r = k->Reg;
  r.DISPCNT = 0x1F00 | 0x200;
  r.BG3CNT = 0x1234;
  r.BG0HOFS = 7, r.BG0VOFS = 9;
  lengthMs = 1000;
  readyIn = 2;
  auto& c = links().vxCtrl.vxCtrl();
  k->Films().KX_VxMoviePreset(3, 0, 0);
  k->Films().KX_VxMovieStart(5);
  k->Films().KX_VxMovieStart(6);  // busy: the first one stands
  // Starting only changes the state. The movie is opened by the control's next frame.
  EXPECT_EQ(c.stat, VX_CTRL::VXSTAT_INIT);
  Control();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].movieNo, 5u);
  EXPECT_EQ(opened[0].transType, Layer::VTD_GXS_LOADBG3SCR);
  EXPECT_EQ(c.stat, VX_CTRL::VXSTAT_FRAME1ST);
  int frames = 0;
  while (c.stat == VX_CTRL::VXSTAT_FRAME1ST && frames < 20) Control(), ++frames;
  EXPECT_EQ(frames, 2);  // one not ready (the set-up's frame was the other), then the start and the screen
  EXPECT_EQ(c.stat, VX_CTRL::VXSTAT_PLAY);
  // Of the bits 0x1F00 set beforehand only 0x200 and 0x800 are up during the movie, so the old
  // value has to come from the saved copy at the exit.
  EXPECT_EQ(r.DISPCNT, 0x10023u | 0x200u | 0x800u);
  EXPECT_EQ(r.BG3CNT, 0x4287);
  EXPECT_EQ(r.BG3PA, 256);  // 1.0 in the registers' 8.8
  EXPECT_EQ(r.BG3PD, 256);
  EXPECT_EQ(r.BG3PB, 0);
  EXPECT_NE(k->Mess.status & Korvex::MES_ST_BG0MESS, 0u);
  while (c.stat == VX_CTRL::VXSTAT_PLAY && frames < 200) Control(), ++frames;
  EXPECT_EQ(c.stat, VX_CTRL::VXSTAT_WAIT);
  EXPECT_EQ(k->Films().VxCtrlStat(), VX_CTRL::VXSTAT_WAIT);
  EXPECT_GE(k->Films().VXM_GetVideoFrame(), 15u);
  Control();
  EXPECT_EQ(c.stat, VX_CTRL::VXSTAT_WAIT);  // the last picture stays until terminated
  k->Films().KX_VxMovieTerminate();
  // Terminating closes the movie now but leaves the registers alone; the next control frame puts
  // them back.
  EXPECT_EQ(c.stat, VX_CTRL::VXSTAT_EXIT);
  Control();
  EXPECT_EQ(r.DISPCNT, 0x1F00u | 0x200u);
  EXPECT_EQ(r.BG3CNT, 0x1234);
  EXPECT_EQ(r.BG0HOFS, 7);
  EXPECT_EQ(r.BG0VOFS, 9);
  EXPECT_EQ(k->Mess.status & Korvex::MES_ST_BG0MESS, 0u);
  EXPECT_EQ(c.stat, VX_CTRL::VXSTAT_IDLE);  // no character to place
}

TEST_F(VxMovieTest, TerminateActsFromTheFirstFrameOnAndKeepsTheUpperPictureForABackground) {
  auto& c = links().vxCtrl.vxCtrl();
  for (std::uint8_t stat : {VX_CTRL::VXSTAT_IDLE, VX_CTRL::VXSTAT_INIT}) {
    c.stat = stat;
    k->Films().KX_VxMovieTerminate();
    EXPECT_EQ(c.stat, stat);
  }
  // The loop above left the state at VXSTAT_INIT, where a new start would be ignored as busy.
  c.stat = VX_CTRL::VXSTAT_IDLE;
  k->Films().KX_VxMoviePreset(0, 0, 281);
  k->Films().KX_VxMovieStart(7);
  for (int i = 0; i < 10 && c.stat != VX_CTRL::VXSTAT_PLAY; ++i) Control();
  k->Films().KX_VxMovieTerminate();
  // Checked before the next control frame: the close happens inside the terminate call, and the
  // picture is kept because background 281 is still to be loaded.
  EXPECT_EQ(closes, (std::vector<bool>{true}));  // the sub handle keeps its picture
  Control();
  EXPECT_EQ(k->Bgwk[0].Bg256_no, 281);
  // The exit frame only requests the background, by setting its number and moving its step to 1.
  EXPECT_EQ(k->Bgwk[0].Bg256_rno_0, 1);
}

TEST_F(VxMovieTest, ACharacterReturnsTwoFramesAfterTheExitThenTheControlIsIdle) {
  auto& c = links().vxCtrl.vxCtrl();
  // With 67 as the second value the exit passes through VXSTAT_PLSET; with 0 there it goes
  // straight to idle.
  k->Films().KX_VxMoviePreset(4, 67, 0);
  k->Films().KX_VxMovieStart(7);
  for (int i = 0; i < 10 && c.stat != VX_CTRL::VXSTAT_PLAY; ++i) Control();
  k->Films().KX_VxMovieTerminate();
  Control();
  EXPECT_EQ(c.stat, VX_CTRL::VXSTAT_PLSET);
  Control();
  EXPECT_EQ(c.stat, VX_CTRL::VXSTAT_PLSET);
  Control();
  EXPECT_EQ(c.stat, VX_CTRL::VXSTAT_IDLE);
  EXPECT_EQ(c.seqId, 0);
}

TEST_F(VxMovieTest, AStoryMoviePastTheTableFinishesSoItsWaitsEnd) {
  auto& c = links().vxCtrl.vxCtrl();
  k->Films().KX_VxMovieStart(20);
  // Five frames are enough to pass the first-frame and play states, neither of which may hang on a
  // movie that never opened.
  for (int i = 0; i < 5; ++i) Control();
  EXPECT_EQ(c.stat, VX_CTRL::VXSTAT_WAIT);
  EXPECT_TRUE(k->Films().VXM_IsFinishedMovie());
}

TEST_F(VxMovieTest, TheControlSavesEveryRegisterAndTheBackgroundsClearIt) {
  // An arbitrary marker, written before the start so that the first control frame copies it.
  k->Reg.BLDALPHA = 0x0A0B;
  k->Films().KX_VxMovieStart(7);
  Control();
  auto& c = links().vxCtrl.vxCtrl();
  EXPECT_EQ(c.svReg.BLDALPHA, 0x0A0B);
  k->Films().ClearMovieControl();
  EXPECT_EQ(c.stat, VX_CTRL::VXSTAT_IDLE);
  EXPECT_EQ(c.svReg.BLDALPHA, 0);
}

TEST_F(VxMovieTest, TheStoryPictureDoesNotScrollWhileTheControlRuns) {
  auto& bg = k->Bgwk[0];
  // Every field is set again on each call, so one result does not depend on the scroll before it.
  const auto scrollOnce = [&] {
    bg.Bg256_no = 1;
    bg.Bg256_rno_0 = 0;
    bg.Bg256_scroll_flag = 1;
    bg.Bg256_dir = 0x20;  // from the left end, moving right
    bg.Bg256_scroll_speed_x = 2;
    bg.Bg256_pos_x = 0;
    k->BG256_main();
    return bg.Bg256_pos_x;
  };
  EXPECT_EQ(scrollOnce(), 2);  // idle: the picture moves
  k->Films().KX_VxMovieStart(7);
  for (std::uint8_t stat : {VX_CTRL::VXSTAT_INIT, VX_CTRL::VXSTAT_PLAY, VX_CTRL::VXSTAT_WAIT, VX_CTRL::VXSTAT_PLSET}) {
    // The state is written directly and no control frame runs, so only the scroll's own check of
    // the state is under test.
    links().vxCtrl.vxCtrl().stat = stat;
    // The braces make it an int, since a uint8_t would be printed as a character.
    EXPECT_EQ(scrollOnce(), 0) << int{stat};
  }
}

TEST_F(VxMovieTest, AControlStatePastTheTableIsLoggedAndCleared) {
  kxtest::ErrorLogCapture log;
  links().vxCtrl.vxCtrl().stat = 9;
  Control();
  // Falling back to idle means the error is logged once and not on every later frame.
  EXPECT_EQ(links().vxCtrl.vxCtrl().stat, VX_CTRL::VXSTAT_IDLE);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("movie control state 9"), std::string::npos);
}

}  // namespace
