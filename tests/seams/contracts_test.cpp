// The contracts between the libraries: the engine holds one set per engine object, all unset
// until a library's Install fills them, and a caller of an unset contract idles.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/contracts.h"
#include "engine/korvex.h"
#include "minigame/ashiato.h"
#include "minigame/comparison.h"
#include "minigame/finger/finger.h"
#include "minigame/luminol.h"
#include "minigame/minuku.h"
#include "minigame/mixer/mixer.h"
#include "minigame/saigen.h"
#include "minigame/strongbox.h"
#include "subwindow/sw_houtei.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"

namespace {

using kxtest::MakeEngine;

// Every slot of every contract, as a name and whether it is set.
std::vector<std::pair<std::string, bool>> Slots(const Korvex& k) {
  std::vector<std::pair<std::string, bool>> s;
  // A slot is tested by its conversion to bool and is not called. The list below is kept by hand:
  // a contract slot that is not added here goes unchecked by the fresh-engine test.
  auto add = [&s](const char* name, const auto& f) { s.emplace_back(name, static_cast<bool>(f)); };
  add("frame", k.SubWindow().frame), add("bar_init", k.SubWindow().bar_init), add("bg_return", k.SubWindow().bg_return);
  add("UdewaIconLoad", k.Bracelet().UdewaIconLoad), add("UdewaIconClickCheck", k.Bracelet().UdewaIconClickCheck);
  add("TalismanClickCheck", k.Bracelet().TalismanClickCheck);
  add("status_tukitukeru", k.CourtRecord().status_tukitukeru);
  add("tantei_show_check", k.CourtRecord().tantei_show_check);
  add("QuestAgain", k.CourtWindow().QuestAgain);
  add("ExplUnderSet", k.ExplUnder().ExplUnderSet), add("ExplUnderKillAll", k.ExplUnder().ExplUnderKillAll);
  add("Start", k.Evidence().Start), add("EvidenceHitCheck", k.Evidence().EvidenceHitCheck), add("End", k.Evidence().End);
  add("SetObjDispFlag", k.MiniGameWindow().SetObjDispFlag), add("eff_tbl_proc", k.MiniGameWindow().eff_tbl_proc);
  add("base_button_proc2", k.NextButton().base_button_proc2);
  add("Sw_FingerReq", k.FingerEntry().Sw_FingerReq);
  add("Set_char", k.Person().Set_char);
  add("set34_copy", k.VerirHolder().set34_copy), add("set34_finish", k.VerirHolder().set34_finish);
  add("demo_proc08", k.DemoScene().demo_proc08), add("demo_proc0a", k.DemoScene().demo_proc0a);
  return s;
}

TEST(Contracts, AFreshEngineHoldsThemAllUnset) {
  auto k = MakeEngine();
  for (const auto& [name, set] : Slots(*k)) EXPECT_FALSE(set) << name;
}

// Each engine object has its own: a test's engine filled by hand leaves the next one bare.
TEST(Contracts, EachEngineHoldsItsOwn) {
  // Both engines exist before the slot is filled, so storage shared between them would show as a
  // set slot in the second one.
  auto a = MakeEngine();
  auto b = MakeEngine();
  a->Bracelet().UdewaIconClickCheck = [](Korvex&) { return 1; };
  EXPECT_TRUE(kx::subwindow::UdewaIconClicked(*a)) << "the caller reads the slot the provider filled";
  // With its slot empty the caller has to answer false by itself; calling an empty std::function
  // would throw instead.
  EXPECT_FALSE(kx::subwindow::UdewaIconClicked(*b));
  EXPECT_FALSE(static_cast<bool>(b->Bracelet().UdewaIconClickCheck));
}

TEST(UnsetContract, TheSubWindowFrameIsTheTopWindowsHandlerAlone) {
  auto k = MakeEngine();
  std::vector<std::string> ran;
  // The row number 5 is set as the top window's Rno_0 below, which is how Sub_window_main finds
  // this handler.
  k->sub_window_proc_tbl[5] = [&ran](kx::engine::SUB_WINDOW_WK&) { ran.push_back("window 5"); };
  k->SwWk.Top().Rno_0 = 5;
  kxtest::ErrorLogCapture log;
  // These two calls go to slots that are unset, and must return without running anything or
  // logging. The single entry expected in the list then comes from Sub_window_main, which still
  // runs the window's own handler once when no frame slot surrounds it.
  k->sw_bar_init();
  k->sw_bg_return(k->SwWk, 0);
  k->Sub_window_main();
  EXPECT_EQ(ran, std::vector<std::string>{"window 5"});
  EXPECT_TRUE(log.errors.empty());
}

TEST(UnsetContract, TheBraceletIsNeverClicked) {
  auto k = MakeEngine();
  EXPECT_FALSE(kx::subwindow::UdewaIconClicked(*k));
}

// A mini-game on a step it has no row for (or whose work is gone) idles and says so once per
// engine, not once a frame; a second engine reports its own.
struct GameCase {
  const char* name;
  std::function<void(Korvex&, kx::engine::SUB_WINDOW_WK&)> run;
  // The start of the message; the test adds the step number and the ending. For the mixer this
  // gives "mixer: step 200 does not exist; idle", so a change of wording in a game must be made
  // here too.
  const char* logged;
  bool readsWork;  // step 3 needs the game's work
};

class BadGameStep : public testing::TestWithParam<GameCase> {};

TEST_P(BadGameStep, IsLoggedOncePerEngine) {
  const GameCase& c = GetParam();
  // One capture spans both engines, so the expected total equals the engine's number: 1 after the
  // first has run its 60 frames, 2 after the second.
  kxtest::ErrorLogCapture log;
  std::unique_ptr<Korvex> k;
  for (int engine = 1; engine <= 2; ++engine) {
    // The new engine is built before the assignment frees the old one, so the two can't share an
    // address, and a report remembered by address still counts as new.
    k = MakeEngine();
    k->SwWk.Top().Rno_1 = 200;
    for (int frame = 0; frame < 60; ++frame) c.run(*k, k->SwWk);
    ASSERT_EQ(log.errors.size(), static_cast<std::size_t>(engine)) << testing::PrintToString(log.errors);
    EXPECT_EQ(log.errors.back(), std::string(c.logged) + " 200 does not exist; idle");
  }
  if (!c.readsWork) return;
  // Goes on with the second engine, which has already reported step 200. A different bad step is
  // reported again, once: two messages from the loop plus this one make three. No game was started
  // on this engine, so step 3 finds no work to use.
  k->SwWk.Top().Rno_1 = 3;
  for (int frame = 0; frame < 60; ++frame) c.run(*k, k->SwWk);
  ASSERT_EQ(log.errors.size(), 3u) << testing::PrintToString(log.errors);
  EXPECT_EQ(log.errors.back(), std::string(c.logged) + " 3 does not exist; idle");
}

// The name of each case becomes the end of its test's name, so it must be unique and made of
// letters, digits or underscores. The mixer passes false and leaves the test after the part with
// step 200.
INSTANTIATE_TEST_SUITE_P(
    Games, BadGameStep,
    testing::Values(GameCase{"Perceive", kx::minigame::Sw_Minuku, "perceive step", true},
                    GameCase{"Footprint", kx::minigame::Sw_Ashiato, "footprint step", true},
                    GameCase{"Fingerprint", kx::minigame::sw_finger, "fingerprint step", true},
                    GameCase{"Luminol", kx::minigame::sw_luminol, "luminol step", true},
                    GameCase{"Reconstruction", kx::minigame::Sw_Saigen, "reconstruction step", true},
                    GameCase{"Strongbox", kx::minigame::sw_strongbox, "strongbox step", true},
                    GameCase{"Mixer", kx::minigame::Sw_Mixer, "mixer: step", false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(BadGameStep, TheComparisonEndsOnAStepPastItsTable) {
  auto k = MakeEngine();
  kx::minigame::COMPARISON_WORK cp{};
  cp.rno = 200;
  kxtest::ErrorLogCapture log;
  // Unlike the games above, which idle, the comparison answers 1 for ended, and does so on each of
  // the 60 calls although just the first one logs.
  for (int frame = 0; frame < 60; ++frame) EXPECT_EQ(kx::minigame::Sw_Comparison(*k, cp), 1);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(log.errors[0], "comparison step 200 does not exist; ended");
}

}  // namespace
