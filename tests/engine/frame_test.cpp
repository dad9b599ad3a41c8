// The logical frame: its order, the game routine guard and the deferred handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/game_engine.h"

namespace {

// Records the frame's steps in the order they run.
class TracedKorvex : public kxtest::BareKorvex {
 public:
  // Filled by the overrides in call order and compared as a whole. A step that is not overridden
  // here leaves no entry, so a step added to the frame stays unnoticed until it gets an override.
  std::vector<std::string> trace;

  void TPMain() override { trace.push_back("TPMain"); }
  void BGControlSP() override { trace.push_back("BGControlSP"); }
  void Cinema_main() override { trace.push_back("Cinema_main"); }
  void Message_main() override { trace.push_back("Message_main"); }
  void Mess_window_main() override { trace.push_back("Mess_window_main"); }
  void Item_disp_main() override { trace.push_back("Item_disp_main"); }
  void Dicon_disp_main() override { trace.push_back("Dicon_disp_main"); }
  void Game_main() override {
    // The name goes in before the base runs, so whatever the base calls, the routine among it, is
    // listed after "Game_main".
    trace.push_back("Game_main");
    Korvex::Game_main();
  }
  void Quake_main() override { trace.push_back("Quake_main"); }
  void lifegauge_main() override { trace.push_back("lifegauge_main"); }
  void Cinema_main_delay() override { trace.push_back("Cinema_main_delay"); }
  void Sub_window_main() override { trace.push_back("Sub_window_main"); }
  void NamePlateUpdate() override { trace.push_back("NamePlateUpdate"); }
  void VxMovieControl() override { trace.push_back("VxMovieControl"); }
  void Obj_main() override { trace.push_back("Obj_main"); }
  void BG256_main() override { trace.push_back("BG256_main"); }
  void FadeControl() override { trace.push_back("FadeControl"); }
  void FadeControl2() override { trace.push_back("FadeControl2"); }
  void SFX_Control() override { trace.push_back("SFX_Control"); }
  void Bg256_expansion() override { trace.push_back("Bg256_expansion"); }
  void SoundMain16ms() override { trace.push_back("SoundMain16ms"); }
  void systemFlip() override {
    // Like Game_main, this step passes on to the base. The other overrides only record, so their
    // real work does not happen in a traced frame.
    trace.push_back("systemFlip");
    Korvex::systemFlip();
  }
};

TEST(Frame, StepsRunInTheFixedOrderWithTheRoutineInsideTheGameStep) {
  TracedKorvex k;
  k.game_proc_tbl[Korvex::RNO0_LOGO] = [&](Korvex::GLOBAL_WK&) { k.trace.push_back("Logo"); };
  k.Joy.on = Korvex::PAD_BUTTON_A;  // the pad read, not traced, shows as the pad emptied
  k.NitroMain();
  EXPECT_EQ(k.Joy.on, 0);
  // The read moves the former keys from on to old before it takes the new ones, so the A set above
  // ends up here.
  EXPECT_EQ(k.Joy.old, Korvex::PAD_BUTTON_A);
  // The story background is not loading: the scroll step runs, the expansion does not.
  const std::vector<std::string> expected = {
      "TPMain",         "BGControlSP",    "Cinema_main",       "Message_main",    "Mess_window_main",
      "Item_disp_main", "Dicon_disp_main", "Game_main",        "Quake_main",      "lifegauge_main",
      "Logo",           "Cinema_main_delay", "Sub_window_main", "NamePlateUpdate", "VxMovieControl",
      "Obj_main",       "BG256_main",     "FadeControl",       "FadeControl2",    "SFX_Control",
      "SoundMain16ms",  "systemFlip"};
  EXPECT_EQ(k.trace, expected);
}

TEST(Frame, WhileTheStoryBackgroundLoadsTheExpansionRunsInsteadOfTheScroll) {
  TracedKorvex k;
  // A non-zero state counts as loading; zero, as in the test before, lets the scroll step run.
  k.Bgwk[0].Bg256_rno_0 = 1;
  k.NitroMain();
  // Gives the index of a step's first entry, or trace.size() if it did not run. That is why
  // equality with the size means "not run", and why the expansion must be asserted below the size
  // before its place is compared.
  auto at = [&](const char* step) { return std::find(k.trace.begin(), k.trace.end(), step) - k.trace.begin(); };
  EXPECT_EQ(at("BG256_main"), static_cast<long>(k.trace.size()));
  ASSERT_LT(at("Bg256_expansion"), static_cast<long>(k.trace.size()));
  EXPECT_LT(at("SFX_Control"), at("Bg256_expansion"));
  EXPECT_LT(at("Bg256_expansion"), at("SoundMain16ms"));
}

// A picture the script asks for is expanded at the end of that frame and set early in the
// next; in between the story screen's registers wait.
TEST(Frame, ARequestedStoryBackgroundIsSetOnTheNextFrame) {
  auto k = kxtest::MakeEngine();
  k->ScriptBgChange(30);
  k->NitroMain();
  // State 7 is where the request stands once the picture is expanded but not yet set; the second
  // frame takes it back to 0.
  EXPECT_EQ(k->Bgwk[0].Bg256_rno_0, 7);
  EXPECT_TRUE(k->isBusyBG_ID(0));
  EXPECT_TRUE(k->IsBusyBG);
  // Zeroed between the frames so that the 8 expected below can only come from the second one.
  k->Reg.BG3HOFS = 0;
  k->NitroMain();
  EXPECT_EQ(k->Bgwk[0].Bg256_rno_0, 0);
  EXPECT_FALSE(k->isBusyBG_ID(0));
  EXPECT_EQ(k->Bgwk[0].Bg256_no, 30);
  EXPECT_EQ(k->Reg.BG3HOFS, 8) << "the set places the picture";
  EXPECT_FALSE(k->IsBusyBG);
}

TEST(Frame, AFreshEngineRunsLogoStepZeroOnItsFirstFrame) {
  auto k = kxtest::MakeEngine();
  std::vector<int> steps;
  k->game_proc_tbl[Korvex::RNO0_LOGO] = [&](Korvex::GLOBAL_WK& g) { steps.push_back(g.Rno_1); };
  k->NitroMain();
  EXPECT_EQ(steps, std::vector<int>{0});
  // The timer counts frames from zero: one frame gives 1, the two frames of IdleRoutine give 2.
  EXPECT_EQ(k->Gwk.System_timer, 1u);
}

struct IdleCase {
  const char* name;
  int rno0;
};

class IdleRoutine : public ::testing::TestWithParam<IdleCase> {};

// Empty and out-of-range routines idle: the rest of the frame runs, nothing fails.
TEST_P(IdleRoutine, TheFrameRunsOnAndNoRoutineRuns) {
  auto k = kxtest::MakeEngine();
  int called = 0;
  // Only filled slots get the counter. An empty slot has to stay empty, because passing over it is
  // what several of the cases are about; filling it would make the routine run and called rise.
  for (auto& slot : k->game_proc_tbl)
    if (slot) slot = [&](Korvex::GLOBAL_WK&) { ++called; };
  bool delayed = false;
  // The deferred handler serves as a mark that the frame went on although no routine ran.
  k->Cinema_init_delay_ = [&] { delayed = true; };
  k->Gwk.Rno_0 = static_cast<std::uint8_t>(GetParam().rno0);
  ASSERT_NO_THROW(k->NitroMain());
  ASSERT_NO_THROW(k->NitroMain());
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(delayed);
  EXPECT_EQ(k->Gwk.System_timer, 2u);
}

// 255 is the largest number the byte Rno_0 can hold, so it stands for the far end of the range.
INSTANTIATE_TEST_SUITE_P(Routines, IdleRoutine,
                         ::testing::Values(IdleCase{"EpisodeSelect", 12}, IdleCase{"EpisodeContinue", 13},
                                           IdleCase{"Format", 14}, IdleCase{"DebugMenu", 16},
                                           IdleCase{"MessTest", 17}, IdleCase{"Max", 255}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Frame, AFailingRoutineKeepsItsChangesAndTheFrameGoesOn) {
  auto k = kxtest::MakeEngine();
  k->game_proc_tbl[Korvex::RNO0_TITLE] = [](Korvex::GLOBAL_WK& g) {
    // Written before the throw and expected afterwards: the guard swallows the exception but does
    // not roll back what the routine has already changed.
    g.Cursol = 3;
    throw std::runtime_error("halfway");
  };
  bool delayed = false;
  k->Cinema_init_delay_ = [&] { delayed = true; };
  k->Gwk.Rno_0 = Korvex::RNO0_TITLE;
  ASSERT_NO_THROW(k->NitroMain());
  EXPECT_EQ(k->Gwk.Cursol, 3);
  EXPECT_TRUE(delayed);
  EXPECT_EQ(k->Gwk.System_timer, 1u);
}

TEST(Frame, AFailureOutsideTheRoutineLeavesTheFrame) {
  auto k = kxtest::MakeEngine();
  // The guard covers the game routine alone. An exception from a deferred handler passes through
  // NitroMain to its caller.
  k->Cinema_init_delay_ = [] { throw std::runtime_error("cinema"); };
  EXPECT_THROW(k->NitroMain(), std::runtime_error);
}

TEST(Frame, DeferredHandlersRunOnce) {
  auto k = kxtest::MakeEngine();
  int cinema = 0, item = 0;
  k->Cinema_init_delay_ = [&] { ++cinema; };
  k->item_win_draw = [&] { ++item; };
  // Both handlers are registered once and two frames run. A count of 2 would mean that a handler
  // stayed in place after its call.
  k->NitroMain();
  k->NitroMain();
  EXPECT_EQ(cinema, 1);
  EXPECT_EQ(item, 1);
}

struct DiconCase {
  const char* name;
  int state, x;
  int wantState, wantX;
};

class DiconSlide : public ::testing::TestWithParam<DiconCase> {};

TEST_P(DiconSlide, OneFrame) {
  auto k = kxtest::MakeEngine();
  const auto& c = GetParam();
  k->Gwk.Dicon_rno_0 = static_cast<std::uint8_t>(c.state);
  k->Gwk.Dicon_pos_x = static_cast<std::int16_t>(c.x);
  // Called directly and not through NitroMain, so exactly one step of the slide is measured.
  k->Dicon_disp_main();
  EXPECT_EQ(k->Gwk.Dicon_rno_0, c.wantState);
  EXPECT_EQ(k->Gwk.Dicon_pos_x, c.wantX);
}

// Each moving frame takes 16 off x. State 1 goes from 100 to 84 and stays; from 40 it would reach
// 24, past the centre, so x is held at 32 and the state becomes 2. State 3 goes from 32 to 16;
// from -190 it would reach -206, so x is held at -200 and the state returns to 0.
INSTANTIATE_TEST_SUITE_P(States, DiconSlide,
                         ::testing::Values(DiconCase{"InOvershootsToCentre", 1, 40, 2, 32},
                                           DiconCase{"InMoving", 1, 100, 1, 84},
                                           DiconCase{"CentreStays", 2, 32, 2, 32},
                                           DiconCase{"OutMoving", 3, 32, 3, 16},
                                           DiconCase{"OutEnds", 3, -190, 0, -200}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The engine's own frame carries a story fade to its end: the fade steps and the object pass's
// fade requests reach the same channel.
TEST(Frame, AStoryFadeOutSetOnTheEngineEndsWithinItsFrames) {
  auto k = kxtest::MakeEngine();
  k->Fade.Fade_set(2, 1, 16, 8);
  int frames = 0;
  // The bound of 10 keeps a fade that does not finish from hanging the test; the count of 2 below
  // then fails instead.
  while (k->Gwk.Fade_status != 0 && frames < 10) {
    k->NitroMain();
    ++frames;
  }
  EXPECT_EQ(frames, 2);
  EXPECT_EQ(k->Reg.BLDY, 16);
  EXPECT_EQ(k->Gwk.Fade_timer, kx::nitro::KorvexFade::FADE_TIMER_ENDED);
}

}  // namespace

namespace {

// The court pan advances once per frame after the routine, in either direction.
struct PanCase {
  const char* name;
  // 1 runs the frames backwards, 2 forwards, and 0 means no pan. A finished pan goes back to 0,
  // which is how the test tells its end.
  std::uint16_t status;
  std::int16_t frame_now, frame_max;
  std::int16_t frameAfter;
  bool ended;
};

class CourtPanStep : public ::testing::TestWithParam<PanCase> {};

TEST_P(CourtPanStep, EndsOnlyPastItsLastFrame) {
  auto k = kxtest::MakeEngine();
  const auto& c = GetParam();
  k->Movie.status = c.status;
  k->Movie.frame_now = c.frame_now;
  k->Movie.frame_max = c.frame_max;
  // Set beforehand so that both outcomes can be seen: a pan that ends must clear this bit, one
  // that goes on must leave it alone.
  k->Reg.DISPCNT |= 0x400u;
  k->NitroMain();
  EXPECT_EQ(k->Movie.frame_now, c.frameAfter);
  EXPECT_EQ(k->Movie.status == 0, c.ended);
  // The pan's end takes the story screen's extra layer off.
  EXPECT_EQ((k->Reg.DISPCNT & 0x400u) == 0, c.ended);
}

// Forwards the pan ends on reaching frame_max: 9 becomes 10 of 10. Backwards frame 0 still belongs
// to the pan, and the end comes only below it: 0 becomes -1. The end value stays in frame_now and
// is not reset.
INSTANTIATE_TEST_SUITE_P(
    Pans, CourtPanStep,
    ::testing::Values(PanCase{"BackwardsFromFrameZeroEndsAtOnce", 1, 0, 10, -1, true},
                      PanCase{"BackwardsMidwayGoesOn", 1, 3, 10, 2, false},
                      PanCase{"ForwardToTheLastFrameEnds", 2, 9, 10, 10, true},
                      PanCase{"ForwardMidwayGoesOn", 2, 5, 10, 6, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CourtPanStep, NoPanLeavesTheFramesAlone) {
  auto k = kxtest::MakeEngine();
  // status is left as constructed, so a frame number alone must not start a pan.
  k->Movie.frame_now = 4;
  k->NitroMain();
  EXPECT_EQ(k->Movie.frame_now, 4);
}

TEST(CourtPanStep, StillRunsWhenTheRoutineFailsHalfway) {
  auto k = kxtest::MakeEngine();
  k->game_proc_tbl[Korvex::RNO0_LOGO] = [](Korvex::GLOBAL_WK&) { throw std::runtime_error("halfway"); };
  k->Movie.status = 2;
  // One step short of the end, so a single advance finishes the pan. status can then be 0 only if
  // the pan step ran in the same frame in which the routine threw.
  k->Movie.frame_now = 9;
  k->Movie.frame_max = 10;
  ASSERT_NO_THROW(k->NitroMain());
  EXPECT_EQ(k->Movie.status, 0);
}

}  // namespace
