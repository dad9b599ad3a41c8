// Cinema films on a fake movie whose clock the test moves: the time base, the frame remaps and
// split parts, the queued status, the states and their ends, the call-backs and the restore.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cinema/cinema_links.h"
#include "engine/korvex.h"
#include "tables/engine/engine_state.h"
#include "tests/cinema/fake_movie.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/touch_frames.h"

namespace {

using kx::cinema::CinemaFilm;
using kxtest::FakeMovie;
// Drives films through a whole engine object and compares the film's state, the movies it opened
// and the sounds it asked for with expected values. Starts and status changes are queued, so their
// effect shows only after Frame, or after Cinema_main_delay when a test steps by hand. Two frame
// counts matter: frame_top and frame_end are film frames, while frame_now counts from the first
// frame of the movie that is open, which for a split part is not the film's head. The call-back
// table is shared between engines and is reset before each test.
constexpr double kFrameMs = 1000.0 / 30;  // one displayed frame

// Records sound requests where the engine would play them. The film position is cut to a whole
// frame at the moment of the call, so a test can tell on which frame an effect fired.
class SoundKorvex : public kxtest::BareKorvex {
 public:
  void Se_play(std::uint32_t se) override { se_.push_back({se, static_cast<int>(Cinema.frame_now)}); }
  void BgmRequest(std::uint32_t tune, std::uint32_t, std::uint32_t vol) override { bgm_.push_back({tune, vol}); }
  std::vector<std::pair<std::uint32_t, int>> se_;  // effect, frame_now when it played
  std::vector<std::pair<std::uint32_t, std::uint32_t>> bgm_;
};

class CinemaFilmTest : public testing::Test {
 protected:
  void SetUp() override {
    kx::tables::ResetEngineTableState();  // the call-back rows outlive an engine
    kxtest::InstallLibraries(*k);
    // Movies come from the shelf, which notes each one it opens and takes its length and refusals
    // from the test. Set lengthMs or refuse before Start, since the movie is made there.
    film().SetOpener(shelf.Opener());
  }
  CinemaFilm& film() { return static_cast<kx::cinema::CinemaLinks&>(k->Films()).film; }
  // Null while no movie is open. The engine owns the movie, so fetch the pointer again after a
  // Start or a close.
  FakeMovie* movie() { return static_cast<FakeMovie*>(k->m_MovieTexture.get()); }
  // Drops the flag bits: a looping film started with 0x8001 reads as state 1.
  std::uint16_t State() const { return k->Cinema.status & CinemaFilm::CINEMA_ST_JMP_MASK; }

  // One frame as the engine runs it: the film's step, the delayed start after the game
  // routine, then the movie's clock.
  void Frame(double ms = kFrameMs) {
    kxtest::FrameCinemaMainToCinemaMainDelay(*k);
    // The movie is fetched after the engine's part of the frame, which may have opened or closed
    // it. Its clock moves last, so the film sees the new position only in the next frame.
    if (FakeMovie* m = movie()) m->Step(ms);
  }
  void Frames(int n) { kxtest::RunFrames([&] { Frame(); }, n); }
  // Runs until pred holds, at most n frames; the frames it took, -1 when it never held.
  int Until(const std::function<bool()>& pred, int n = 2000, double ms = kFrameMs) {
    // Callers that need the condition to come true assert a result above 0, which also rejects the
    // -1.
    int f = 0;
    return kxtest::RunUntil([&] { Frame(ms), ++f; }, pred, n) ? f : -1;
  }
  // A film requested as the script does: sub-op 0, then 4 and 5 before the deferred start.
  void Start(std::uint16_t filmNo, std::uint16_t status = 1, std::int16_t top = 0, std::int16_t end = 0,
             std::uint16_t setType = 0) {
    k->Films().Cinema_init(setType, filmNo, status);
    // 0 leaves the sub-op out, so an explicit frame 0 cannot be asked for through Start. Both
    // calls have to come before Frame, where the queued start opens the movie and picks the part
    // by its start frame.
    if (top != 0) k->Films().Cinema_set_frame_top(top);
    if (end != 0) k->Films().Cinema_set_frame_end(end);
    Frame();
  }

  std::unique_ptr<SoundKorvex> k = std::make_unique<SoundKorvex>();
  kxtest::FakeMovieShelf shelf;
};

// --- time base and frame numbers -----------------------------------------------------------

TEST(CinemaTimeBase, FramesAndMillisecondsTruncateAtEverySpeed) {
  struct Case {
    std::int16_t speed;
    int frame, ms;        // Cinema_Frame2MSecond(frame) = ms
    int readMs, readFrame;  // Cinema_MScecond2Frame(readMs) = readFrame
  };
  // A film frame lasts speed + 1 displayed frames, so ms = frame * (speed + 1) * 1000 / 30, cut to
  // a whole number. At speed 1, frame 346 is 23066.67 ms, cut to 23066; reading that back gives
  // 345.99, cut to 345.
  const Case cases[] = {
      {-1, 30, 0, 1000, 0},  // no length: every position reads frame 0
      {0, 1, 33, 999, 29},    {0, 30, 1000, 1000, 30},
      {1, 1, 66, 66, 0},      {1, 3, 200, 67, 1},
      {2, 1, 100, 99, 0},     {2, 10, 1000, 100, 1},
      {1, 346, 23066, 23066, 345},  // a frame's own position reads back one short
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + " frame " + std::to_string(c.frame));
    EXPECT_EQ(CinemaFilm::Cinema_Frame2MSecond(c.frame, c.speed), c.ms);
    EXPECT_EQ(CinemaFilm::Cinema_MScecond2Frame(c.readMs, c.speed), c.readFrame);
  }
}

TEST(CinemaFrames, RemapsByFilmAndOpenPart) {
  struct Case {
    std::uint16_t film, open;
    std::int16_t frame, expect;
  };
  // The open part matters as well as the film: 87 in film 13 becomes 81 with 0xFFFF as the open
  // part, but 128 with part 17 open. Film 12 with part 17 open gives the same 121 for 74 as film
  // 13 does. Numbers without a remap pass through.
  const Case cases[] = {
      {13, 0xFFFF, 87, 81}, {13, 0xFFFF, 113, 107}, {13, 0xFFFF, 139, 120}, {13, 0xFFFF, 74, 74},
      {13, 17, 74, 121},    {13, 17, 87, 128},      {13, 17, 113, 113},     {12, 17, 74, 121},
      {0, 0xFFFF, 87, 87},  {14, 0xFFFF, 139, 139},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CinemaFilm::Cinema_GetFixFrame(c.film, c.open, c.frame), c.expect)
        << "film " << c.film << " open " << c.open << " frame " << c.frame;
}

TEST_F(CinemaFilmTest, FrameTopCountsMinusOneAsTheHeadAndSkipsARepeatedHead) {
  k->Cinema.film_no = 13;
  film().Cinema_set_frame_top(-1);
  EXPECT_FALSE(film().m_SeekRequest) << "the head of a film at its head is no seek";
  // Once frame_now has left the head, the same call is a real seek. It sets frame_now at once,
  // with no frame run in between.
  k->Cinema.frame_now = 12;
  film().Cinema_set_frame_top(-1);
  EXPECT_TRUE(film().m_SeekRequest);
  EXPECT_EQ(k->Cinema.frame_top, 0);
  EXPECT_EQ(k->Cinema.frame_now, 0);
  film().Cinema_set_frame_top(113);
  EXPECT_EQ(k->Cinema.frame_top, 107);
  EXPECT_EQ(k->Cinema.frame_now, 107);
  film().Cinema_set_frame_end(-1);
  EXPECT_EQ(k->Cinema.frame_end, -1) << "the end keeps -1: until the file's end";
  film().Cinema_set_frame_end(139);
  EXPECT_EQ(k->Cinema.frame_end, 120);
}

TEST_F(CinemaFilmTest, AStartFrameOpensThePartThatHoldsIt) {
  struct Case {
    std::uint16_t film;
    std::int16_t top;
    std::uint16_t opened;
    std::int16_t frameTop;
  };
  // The start frame is remapped first and then looked up: 87 in film 13 becomes 81, which opens
  // movie 20. No part begins at 100, so movie 13, the whole film, is opened and the frame is kept.
  const Case cases[] = {{13, 107, 17, 107}, {13, 128, 20, 128}, {13, 87, 20, 81}, {13, 100, 13, 100},
                        {14, 346, 45, 346}, {12, 104, 21, 104}, {0, 74, 0, 74}};
  for (const auto& c : cases) {
    Start(c.film, 1, c.top);
    ASSERT_FALSE(shelf.opened.empty());
    EXPECT_EQ(shelf.opened.back().movieNo, c.opened) << "film " << c.film << " from " << c.top;
    EXPECT_EQ(k->Cinema_film_no_open, c.opened);
    EXPECT_EQ(k->Cinema.frame_top, c.frameTop);
  }
}

TEST_F(CinemaFilmTest, ASplitPartSeeksWithinItselfAndCountsFromItsOwnFirstFrame) {
  Start(13, 1, 113);  // read as 107: part 17 begins there, nothing to seek
  // A start seek has been made by the time step0 is 1, as the second half shows; checking earlier
  // would find an empty list whatever the film does.
  Until([&] { return k->Cinema.step0 == 1; });
  EXPECT_TRUE(movie()->seeks.empty());
  Start(13, 1, 110);  // no part begins at 110: the whole film, 110 frames in
  Until([&] { return k->Cinema.step0 == 1; });
  // Frame 110 at speed 1 is 7333.33 ms, so the seek goes to 7333.
  EXPECT_EQ(movie()->seeks, std::vector<int>{CinemaFilm::Cinema_Frame2MSecond(110, 1)});
}

// --- status --------------------------------------------------------------------------------

TEST_F(CinemaFilmTest, CheckEndByState) {
  struct Case {
    const char* name;
    std::uint16_t status;
    bool queued, movieAtEnd;
    std::uint32_t expect;
  };
  // 1 tells a script to keep waiting, 0 to go on. A queued start turns the answer to 1 in state 0,
  // but a held film stays at 0 even with one queued. A stopped film still counts as running, and
  // reverse play ends only when its movie reports the end.
  const Case cases[] = {
      {"off", 0, false, false, 0},       {"off with a start queued", 0, true, false, 1},
      {"playing", 1, false, false, 1},   {"ending", 2, false, false, 1},
      {"stopped", 3, false, false, 1},   {"waiting", 6, false, false, 1},
      {"held", 5, false, false, 0},      {"held with flags", 0x4005, true, false, 0},
      {"reverse at the end", 4, false, true, 0}, {"reverse", 4, false, false, 1},
      {"a stop request", 0x2001, false, false, 1},
  };
  for (const auto& c : cases) {
    k->Cinema.status = c.status;
    // The queued function is never run here; that one is present is all the check looks at.
    k->Cinema_init_delay_ = c.queued ? std::function<void()>([] {}) : nullptr;
    auto m = std::make_unique<FakeMovie>(1000);
    m->end = c.movieAtEnd;
    k->m_MovieTexture = std::move(m);
    EXPECT_EQ(k->Films().Cinema_check_end(), c.expect) << c.name;
  }
  k->m_MovieTexture.reset();
  k->Cinema.status = 4;
  EXPECT_EQ(k->Films().Cinema_check_end(), 1u) << "reverse without a movie";
}

TEST_F(CinemaFilmTest, QueuedStatusesLandInOrderANewStateReplacingTheOldFlagsAccumulating) {
  struct Case {
    const char* name;
    std::uint16_t before;
    std::vector<std::uint16_t> queued;
    std::uint16_t after;
    std::uint8_t step0;
  };
  // In the "in order" row, 0x0001 takes the flag 0x8000 and becomes 0x8001, then state 2 replaces
  // the 1 and gives 0x8002. Stop is the exception among the states: it leaves state 1 in place and
  // raises 0x2000, which the play state acts on later.
  const std::vector<Case> cases{
      {"a state replaces the state, keeps the flags", 0x4001, {6}, 0x4006, 0},
      {"a flag keeps the state and its step", 0x4001, {0x8000}, 0xC001, 1},
      {"stop is a request", 0x0001, {3}, 0x2001, 1},
      {"play again", 0x0003, {1}, 0x0001, 0},
      {"in order", 0x0001, {0x8000, 2}, 0x8002, 0},
      {"state 0 changes nothing", 0x0005, {0}, 0x0005, 1},
  };
  for (const auto& c : cases) {
    k->Cinema.status = c.before;
    // Preset to 1 so that a new state's reset of the step to 0 can be told from a step left alone.
    k->Cinema.step0 = 1;
    for (auto s : c.queued) k->Films().Cinema_set_status(s);
    EXPECT_EQ(k->Cinema.status, c.before) << c.name << ": nothing before the delayed step";
    k->Cinema_main_delay();
    EXPECT_EQ(k->Cinema.status, c.after) << c.name;
    EXPECT_EQ(k->Cinema.step0, c.step0) << c.name;
  }
}

TEST_F(CinemaFilmTest, AnEndRequestOnlyQueuesAndTheOpenFilmPlaysUntilItLands) {
  Start(0);
  Until([&] { return k->Cinema.frame_now >= 5; });
  FakeMovie* open = movie();
  // The request names film 3 while film 0 is open. With status 2 that number opens nothing:
  // film_no is still 0 after the call and the shelf has handed out a single movie at the end.
  k->Films().Cinema_init(0, 3, 2);
  EXPECT_EQ(movie(), open) << "the open film is kept";
  EXPECT_EQ(State(), 1);
  EXPECT_EQ(k->Cinema.film_no, 0);
  Frame();  // plays, then the queued end lands
  EXPECT_EQ(State(), 2);
  Frame();
  EXPECT_EQ(k->m_MovieTexture, nullptr);
  EXPECT_EQ(k->Cinema.status, 0);
  EXPECT_EQ(k->Cinema_film_no_open, CinemaFilm::NO_FILM_OPEN);
  EXPECT_TRUE(k->IsMovieClose);
  EXPECT_EQ(shelf.opened.size(), 1u);
}

// --- states --------------------------------------------------------------------------------

TEST_F(CinemaFilmTest, AFilmPlaysToTheMovieEndRestoresTheScreenAndCloses) {
  shelf.lengthMs = 3000;  // 45 frames at speed 1
  Start(0);
  EXPECT_NE(k->Reg.DISPCNT & 0x400, 0) << "the story screen's BG2 shows the film";
  EXPECT_EQ(shelf.opened.at(0).transType, Korvex::VTD_GXS_LOADBG2SCR);
  int top = 0;
  // The condition also samples each frame on the way, so it checks that a script would be kept
  // waiting throughout, the frame that enters state 2 included.
  const int frames = Until([&] {
    top = std::max(top, static_cast<int>(k->Cinema.frame_now));
    EXPECT_EQ(k->Films().Cinema_check_end(), 1u);
    return State() == 2;
  });
  ASSERT_GT(frames, 0);
  EXPECT_EQ(k->Cinema.frame_end, 0) << "no length: the end is the movie's";
  EXPECT_EQ(top, 45);
  EXPECT_EQ(k->Cinema.sw, 2);
  // State 2 needs a frame of its own: that is where the movie is closed, BG2 switched off and its
  // scroll set back to 8.
  Frame();
  EXPECT_EQ(k->Cinema.status, 0);
  EXPECT_EQ(k->Reg.DISPCNT & 0x400, 0);
  EXPECT_EQ(k->Reg.BG2HOFS, 8);
  EXPECT_EQ(k->Films().Cinema_check_end(), 0u);
}

TEST_F(CinemaFilmTest, AnEndFrameFinishesThereWithinTheOpenPart) {
  Start(13, 1, 107, 130);  // part 17 from 107: its frame 23 is the film's 130
  ASSERT_GT(Until([&] { return State() == 2; }), 0);
  EXPECT_EQ(static_cast<int>(k->Cinema.frame_now), 23);
}

TEST_F(CinemaFilmTest, AnEndStopFilmIsHeldOnItsLastPicture) {
  shelf.lengthMs = 1000;
  // Flag 0x4000 changes what happens at the movie's end: the film goes to state 5 and keeps its
  // picture, where a plain film goes to state 2 and closes. The end check then gives 0, so a
  // script goes on with the picture still up.
  Start(0, 0x4001);
  ASSERT_GT(Until([&] { return State() == 5; }), 0);
  EXPECT_EQ(k->Films().Cinema_check_end(), 0u);
  Frames(5);
  EXPECT_EQ(State(), 5);
  ASSERT_NE(movie(), nullptr) << "the held film keeps its movie";
  EXPECT_EQ(k->Cinema.sw, 2);
}

TEST_F(CinemaFilmTest, AStopRequestStopsOnTheNextPlayFrameAndPausesFromTheOneAfter) {
  Start(0);
  Until([&] { return k->Cinema.frame_now >= 10; });
  k->Films().Cinema_set_status(3);
  // The two halves of a frame are called by hand to separate the steps: the delayed step raises
  // the request, the next main step turns it into state 3, and only the main step after that
  // pauses the movie.
  k->Cinema_main_delay();
  EXPECT_EQ(k->Cinema.status, 0x2001);
  const int pauses = movie()->pauses;
  k->Cinema_main();
  EXPECT_EQ(k->Cinema.status, 3) << "the request became the state and is cleared";
  EXPECT_EQ(movie()->pauses, pauses);
  k->Cinema_main();
  EXPECT_EQ(movie()->pauses, pauses + 1);
  Frames(10);
  const float held = k->Cinema.frame_now;
  k->Films().Cinema_set_status(1);
  Frames(10);
  EXPECT_EQ(State(), 1);
  EXPECT_GT(k->Cinema.frame_now, held) << "played on from where it stopped";
}

TEST_F(CinemaFilmTest, APreparedFilmWaitsForItsFirstPictureThenStops) {
  Start(3, 6);
  ASSERT_EQ(shelf.opened.size(), 1u);
  EXPECT_TRUE(shelf.opened[0].wait);
  EXPECT_EQ(shelf.opened[0].movieNo, 3u);
  EXPECT_EQ(k->Cinema.status, 6);
  // With no picture ready the film stays in state 6 however many frames pass. The first picture
  // moves it to state 3, not to play, so it needs a status of 1 to run.
  movie()->picture = false;
  Frames(5);
  EXPECT_EQ(State(), 6);
  EXPECT_EQ(k->Cinema.step0, 1);
  movie()->picture = true;
  Frame();
  EXPECT_EQ(State(), 3);
  EXPECT_EQ(k->Films().Cinema_check_end(), 1u);
  k->Films().Cinema_set_status(1);
  // Three film frames at speed 1 take about six displayed frames, so 60 leaves ample room.
  ASSERT_GT(Until([&] { return k->Cinema.frame_now >= 3; }, 60), 0);
}

TEST_F(CinemaFilmTest, Film14HeldOnAStillFrameEndsHeldWithoutPlaying) {
  struct Case {
    std::int16_t frame;
    bool still;
  };
  // First and last frame are equal in each case, so the frame number alone decides: 163, 164, 308
  // and 309 are held without a play call, while 165, asked for in the same way, is played.
  for (const Case c : {Case{163, true}, Case{164, true}, Case{308, true}, Case{309, true}, Case{165, false}}) {
    Start(14, 1, c.frame, c.frame);
    // Start's own frame opens the movie; this second one runs the film's state for the first time.
    Frame();
    SCOPED_TRACE(c.frame);
    if (c.still) {
      EXPECT_EQ(State(), 5);
      EXPECT_EQ(k->Cinema.sw, 2);
      EXPECT_EQ(movie()->plays, 0);
      EXPECT_EQ(k->Films().Cinema_check_end(), 0u);
    } else {
      EXPECT_NE(State(), 5) << "other frames play (this one, first and last, at once to its end)";
      EXPECT_GT(movie()->plays, 0);
    }
  }
}

TEST_F(CinemaFilmTest, ALoopingFilmRestartsAtItsFirstFrameAndNeverEnds) {
  struct Case {
    const char* name;
    std::uint16_t film;
    std::int16_t top, end;
    int restartMs;
  };
  // The restart point is the first frame counted within the open movie. Frame 30 of a whole film
  // is 2000 ms, but 107 is where part 17 begins, so that part restarts at 0.
  const Case cases[] = {
      {"whole film from its head", 0, 0, 0, 0},
      {"whole film from frame 30", 0, 30, 0, CinemaFilm::Cinema_Frame2MSecond(30, 1)},
      {"a part from its own first frame", 13, 107, 0, 0},
      {"a part to an end frame", 13, 107, 120, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shelf.lengthMs = 2000;
    Start(c.film, 0x8001, c.top, c.end);
    std::size_t firstSeeks = 0;
    Until([&] { return k->Cinema.step0 == 1; });
    // The start may have made a seek of its own. Counting from here leaves only the seeks made by
    // the loop.
    firstSeeks = movie()->seeks.size();
    // 300 displayed frames are 10 seconds, enough for a movie of 2 seconds to come round several
    // times.
    for (int i = 0; i < 300; ++i) {
      Frame();
      ASSERT_EQ(State(), 1);
      ASSERT_EQ(k->Films().Cinema_check_end(), 1u);
    }
    const auto& seeks = movie()->seeks;
    ASSERT_GE(seeks.size(), firstSeeks + 2) << "it came round more than once";
    for (std::size_t i = firstSeeks; i < seeks.size(); ++i) EXPECT_EQ(seeks[i], c.restartMs);
    EXPECT_TRUE(movie()->looping);
  }
}

TEST_F(CinemaFilmTest, StatusZeroClosesTheMovieWithoutRestoringTheScreen) {
  Start(0, 0x8001);
  Until([&] { return k->Cinema.frame_now >= 5; });
  k->Films().Cinema_init(0, 0, 0);  // the script's sub-op 0 with status 0
  EXPECT_EQ(k->Films().Cinema_check_end(), 1u) << "the start is queued";
  Frame();
  Frame();
  EXPECT_EQ(k->m_MovieTexture, nullptr);
  EXPECT_EQ(k->Films().Cinema_check_end(), 0u);
  // An end through state 2 clears this bit. Status 0 closes only the movie, so restoring the layer
  // is left to whoever sent it.
  EXPECT_NE(k->Reg.DISPCNT & 0x400, 0) << "the screen is left as the film set it";
}

TEST_F(CinemaFilmTest, TheLowerScreenFilmUsesItsBg3AndGivesTheLayersBack) {
  Start(1, 1, 0, 0, 1);
  ASSERT_EQ(shelf.opened.size(), 1u);
  EXPECT_EQ(shelf.opened[0].transType, Korvex::VTD_GX_LOADBG3SCR);
  EXPECT_EQ(k->Cinema.bg_no, 3);
  EXPECT_EQ(k->Cinema.win_type, 1);
  // The film's own layer, BG3, is bit 0x800 and lies outside this mask. The layers under the mask
  // are off while it plays, and the end has to bring back at least 0x1100.
  EXPECT_EQ(k->Reg.DISPCNT2 & 0x1700, 0);
  k->Films().Cinema_set_status(2);
  Frame();
  Frame();
  EXPECT_EQ(k->Reg.DISPCNT2 & 0x1100, 0x1100);
}

TEST_F(CinemaFilmTest, TheSaveScreenHoldsTheFilm) {
  Start(13);
  Until([&] { return k->Cinema.frame_now >= 20; });
  const float at = k->Cinema.frame_now;
  const auto se = k->se_.size();
  k->Gwk.Rno_0 = Korvex::RNO0_SAVE;
  // 150 displayed frames would be 75 film frames at speed 1, carrying the film from 20 to 95 and
  // past the call-back at 75. An unchanged effect count therefore shows that the hold works.
  Frames(150);
  EXPECT_EQ(k->Cinema.frame_now, at);
  EXPECT_EQ(k->se_.size(), se) << "no call-back while saving";
  EXPECT_EQ(State(), 1);
  k->Gwk.Rno_0 = 0;
  ASSERT_GT(Until([&] { return State() == 2; }), 0);
  std::vector<std::uint32_t> played;
  for (const auto& [id, frame] : k->se_) played.push_back(id);
  EXPECT_EQ(played, (std::vector<std::uint32_t>{72, 56, 56, 56})) << "every call-back once";
}

// --- call-backs ----------------------------------------------------------------------------

TEST_F(CinemaFilmTest, CallBacksFireOnceEachForTheFramesPassed) {
  // Coarse steps test that a row fires when it is passed, not only when it is hit. Ten displayed
  // frames move the film by 5, so the row at 2 can fall between two positions and still has to
  // fire, once.
  for (double ms : {kFrameMs, 10 * kFrameMs, 500.0}) {
    SCOPED_TRACE(ms);
    k->se_.clear();
    k->bgm_.clear();
    Start(13);
    ASSERT_GT(Until([&] { return State() == 2; }, 2000, ms), 0);
    std::vector<std::uint32_t> played;
    for (const auto& [id, frame] : k->se_) played.push_back(id);
    EXPECT_EQ(played, (std::vector<std::uint32_t>{72, 56, 56, 56}));
    ASSERT_EQ(k->bgm_.size(), 1u);
    EXPECT_EQ(k->bgm_[0], (std::pair<std::uint32_t, std::uint32_t>{11, 256}));
    // With larger steps frame_now may already be beyond the row when the effect plays, so exact
    // frames are compared only here.
    if (ms == kFrameMs) {
      // Frame by frame, each plays on the frame the film reaches its row (2, 75, 108, 115).
      ASSERT_EQ(k->se_.size(), 4u);
      EXPECT_EQ(k->se_[0].second, 2);
      EXPECT_EQ(k->se_[1].second, 75);
      EXPECT_EQ(k->se_[2].second, 108);
      EXPECT_EQ(k->se_[3].second, 115);
    }
  }
}

TEST_F(CinemaFilmTest, APartsCallBacksCountFromItsFirstFrame) {
  Start(13, 1, 107);  // part 17's rows: 108, 115, 122
  ASSERT_GT(Until([&] { return State() == 2; }), 0);
  ASSERT_EQ(k->se_.size(), 3u);
  EXPECT_EQ(k->se_[0], (std::pair<std::uint32_t, int>{56, 1})) << "108 fires as the part passes its frame 1";
  // Rows keep the whole film's numbers, while frame_now starts from 0 at film frame 107: 115 - 107
  // = 8, and 122 - 107 = 15 for the next.
  EXPECT_EQ(k->se_[1].second, 8);
  EXPECT_EQ(k->se_[2].second, 15);
  k->se_.clear();
  Start(13, 1, 87);  // read as 81: part 20, whose only row (75) lies before it
  ASSERT_GT(Until([&] { return State() == 2; }), 0);
  EXPECT_TRUE(k->se_.empty());
}

TEST_F(CinemaFilmTest, Film0sCallBacksWaitForTheirFill) {
  Start(0);
  ASSERT_GT(Until([&] { return State() == 2; }), 0);
  EXPECT_TRUE(k->se_.empty()) << "the opening demo fills film 0's rows";
  // The fill goes into the table that SetUp resets. Without that reset, the silent first half
  // would depend on which tests ran before in the same process.
  CinemaFilm::FillCallBacks(kx::tables::CinemaCallBackId::Op1Mov00);
  Start(0);
  ASSERT_GT(Until([&] { return State() == 2; }), 0);
  EXPECT_EQ(k->se_.size(), 4u);
  EXPECT_EQ(k->bgm_.size(), 1u);
}

// --- no movie ------------------------------------------------------------------------------

TEST_F(CinemaFilmTest, AStartWithoutAMovieEndsSoNothingWaits) {
  struct Case {
    const char* name;
    std::uint16_t film, status;
    bool refuse;
    std::size_t errors;
  };
  // Film numbers and movie numbers are separate ranges: 17 is a valid movie, a part of film 13,
  // but as a film number it is past the table. The error count is a minimum, so the rows with 0
  // say nothing about the log.
  const Case cases[] = {
      {"a film past the table", 17, 1, false, 1},
      {"a film past the table, prepared", 40, 6, false, 1},
      {"a movie the display layer cannot open", 3, 1, true, 0},
      {"prepared, not opened", 3, 6, true, 0},
  };
  for (const auto& c : cases) {
    shelf.refuse = c.refuse;
    kxtest::ErrorLogCapture log;
    Start(c.film, c.status);
    EXPECT_EQ(k->Cinema.status, 0) << c.name;
    EXPECT_EQ(k->Films().Cinema_check_end(), 0u) << c.name;
    EXPECT_EQ(k->Films().Cinema_check_trans_end(), 0u) << c.name;
    EXPECT_GE(log.errors.size(), c.errors) << c.name;
    // One more frame shows that no start is left in the queue to bring the film back.
    Frame();
    EXPECT_EQ(k->Cinema.status, 0) << c.name;
  }
}

TEST_F(CinemaFilmTest, AStateOutsideTheTableIsLoggedAndDoesNothing) {
  Start(0);
  Frame();
  k->Cinema.status = 9;
  const float at = k->Cinema.frame_now;
  // Capture begins after the normal start, so the one error counted belongs to the single frame
  // run in state 9.
  kxtest::ErrorLogCapture log;
  Frame();
  EXPECT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(k->Cinema.frame_now, at);
}

// --- restore -------------------------------------------------------------------------------

TEST_F(CinemaFilmTest, ARestoredFilmGoesOnFromItsSavedFrame) {
  struct Case {
    const char* name;
    std::uint16_t film;
    std::int16_t top;
    float now;
    std::uint16_t opened;
    int seekMs;
  };
  // A restore opens the whole film even if a part was playing. The saved position is turned back
  // into a film frame, 107 + 5 = 112, and at speed 1 the seek goes to 7466 ms.
  const Case cases[] = {
      {"whole film", 0, 0, 40, 0, CinemaFilm::Cinema_Frame2MSecond(40, 1)},
      {"a part, by its film frame", 13, 107, 5, 13, CinemaFilm::Cinema_Frame2MSecond(112, 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The shelf outlives a case, and the count below expects just the movie opened by this
    // restore.
    shelf.opened.clear();
    kx::engine::CINEMA_WK saved;
    saved.film_no = c.film;
    saved.status = 1;
    saved.step0 = 1;
    saved.frame_add = 1;
    saved.frame_top = c.top;
    saved.frame_end = 0;
    saved.frame_now = c.now;
    k->Cinema = saved;
    k->Restore_Cinema();
    // Restore_Cinema opens the movie by itself, with no frame run; the seek is made in the frames
    // that follow.
    ASSERT_EQ(shelf.opened.size(), 1u);
    EXPECT_EQ(shelf.opened[0].movieNo, c.opened);
    EXPECT_TRUE(k->m_IsRestoreCinema);
    EXPECT_EQ(k->Cinema.status, 1);
    Until([&] { return k->Cinema.step0 == 1; });
    EXPECT_EQ(movie()->seeks, std::vector<int>{c.seekMs});
    EXPECT_EQ(k->Films().Cinema_check_trans_end(), 1u);
  }
}

TEST_F(CinemaFilmTest, ARestoredFilmThatCannotOpenHoldsNothingBack) {
  shelf.refuse = true;
  k->Cinema.film_no = 0;
  k->Cinema.status = 1;
  k->Cinema.frame_now = 30;
  k->Restore_Cinema();
  // After a restore that works this flag stays set. Here both it and the status are cleared, so
  // the end check gives 0 and a script waiting on the film goes on.
  EXPECT_FALSE(k->m_IsRestoreCinema);
  EXPECT_EQ(k->Cinema.status, 0);
  EXPECT_EQ(k->Films().Cinema_check_end(), 0u);
}

}  // namespace
