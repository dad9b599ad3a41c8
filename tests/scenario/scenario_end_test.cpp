// The trial's exit step: the furthest point reached, the system save and the hand-over.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "engine/sub_window_req.h"
#include "scenario/scenario_end.h"
#include "scenario/trial_part.h"
#include "tests/scenario/verdict_fixture.h"
#include "tests/support/log_capture.h"

namespace {
namespace fs = std::filesystem;
using kx::scenario::SetClearScenario;
using R = std::array<std::uint8_t, 4>;

class ScenarioEnd : public kxtest::VerdictTest {
 protected:
  // Puts the routine on the trial's exit step without running it; the tests do that with
  // Routine(). The furthest point is stored alike in the work and the system save, and the gauge
  // starts at 3 so that a refill to LIFE_MAX can be seen.
  void Exit(int chapter, int section, std::uint8_t enable, bool episodeEnds) {
    k->Gwk.now_chapter = static_cast<std::uint8_t>(chapter);
    k->Gwk.now_section = static_cast<std::uint8_t>(section);
    k->Gwk.Scenario_enable = enable;
    k->Save_sys.Scenario_enable = enable;
    k->Mess.sce_end_flag = episodeEnds ? 1 : 0;
    k->Gwk.gauge_hp = k->Gwk.gauge_hp_disp = 3;
    At(Korvex::RNO0_SAIBAN, kx::scenario::SAIBAN_EXIT, 0, 0);
  }
};

// The furthest point packs the chapter in the high nibble and the section in the low one, so 0x13
// is chapter 1, section 3.
struct EpisodeEnd {
  const char* name;
  int chapter;
  std::uint8_t enable;
  std::uint8_t unlocked;  // Scenario_enable after the exit
  // The routine numbers after the second pass, the one that writes the system file.
  R afterWrite;
  bool clearMusic;
};

class EpisodeEnds : public ScenarioEnd, public testing::WithParamInterface<EpisodeEnd> {};

TEST_P(EpisodeEnds, UnlockTheNextEpisodeAndStartTheEpisodeClear) {
  const EpisodeEnd& c = GetParam();
  Exit(c.chapter, 3, c.enable, true);
  Routine();
  EXPECT_EQ(Rno(), (R{3, 2, 1, static_cast<std::uint8_t>(c.chapter)}));
  EXPECT_EQ(k->Gwk.Scenario_enable, c.unlocked);
  EXPECT_EQ(k->gaugeEnds, 0) << "the episode-end branches leave the gauge";
  EXPECT_EQ(k->Gwk.gauge_hp, 3);
  // The first pass unlocked the next episode and left the gauge at 3; this one writes the file,
  // requests the episode clear and refills the gauge.
  Routine();
  EXPECT_EQ(Rno(), c.afterWrite);
  EXPECT_EQ(k->SwWk.req, kx::engine::SW_REQ_EPISODE_CLEAR);
  EXPECT_EQ(k->music.size(), c.clearMusic ? 1u : 0u);
  EXPECT_EQ(k->Gwk.gauge_hp, Korvex::LIFE_MAX);
  EXPECT_EQ(k->gaugeEnds, 1);
  EXPECT_TRUE(fs::exists(Korvex::FilePath_System()));
}

// The unlock goes to the start of the next chapter whatever section was stored: 0x35 becomes 0x40
// although the exit is at section 3. Episode 4 leads to another routine and starts no music.
INSTANTIATE_TEST_SUITE_P(Cases, EpisodeEnds,
                         testing::Values(EpisodeEnd{"episode1", 1, 0x13, 0x20, {11, 0, 0, 1}, true},
                                         EpisodeEnd{"episode3", 3, 0x35, 0x40, {11, 0, 0, 3}, true},
                                         EpisodeEnd{"episode4", 4, 0x43, 0x50, {11, 2, 0, 0}, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ScenarioEnd, AnEpisodeBehindTheFurthestFadesTheMusicAndSavesAfterTheFade) {
  // The stored point 0x31 is in chapter 3 and the exit in chapter 1, so nothing is unlocked and
  // the music is faded over 250 first.
  Exit(1, 3, 0x31, true);
  k->playing = 1;
  Routine();
  EXPECT_EQ(Rno(), (R{3, 2, 2, 0}));
  EXPECT_EQ(k->pauses, std::vector<std::uint32_t>{250});
  EXPECT_EQ(k->Gwk.Scenario_enable, 0x31) << "no unlock";
  Routine();
  EXPECT_EQ(Rno(), (R{3, 2, 3, 0}));
  Routine();
  EXPECT_EQ(Rno(), (R{3, 2, 4, 1}));
  // The fade status is held by hand: five passes must not move the step on, and the first pass
  // after it drops to 0 must.
  k->Gwk.Fade_status = 1;
  Routine(5);
  EXPECT_EQ(Rno(), (R{3, 2, 4, 1})) << "waits for the fade";
  k->Gwk.Fade_status = 0;
  Routine();
  EXPECT_EQ(Rno(), (R{3, 2, 4, 0}));
  Routine();
  EXPECT_EQ(Rno(), (R{10, 0, 1, 1}));
  EXPECT_EQ(k->music, (std::vector<std::array<std::uint32_t, 3>>{{23, 0, 256}}));
}

TEST_F(ScenarioEnd, StepZeroClearsTheTalksCopiesTheMovesAndTakesTheSnapshot) {
  Exit(1, 3, 0x11, false);
  k->Gwk.Talk_end_flag.fill(0xFFFFFFFF);
  // The entries hold 1 to 60, so the upper half starts as 31 to 60 and a copy that didn't happen
  // would show. Afterwards entry 30 holds 1 and entry 59 holds 30.
  for (int i = 0; i < 60; ++i) k->Gwk.sw_move_flag[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
  k->Gwk.step0 = 5;
  k->Gwk.Scenario = 4;
  Routine();
  for (std::uint32_t w : k->Gwk.Talk_end_flag) EXPECT_EQ(w, 0u);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(k->Gwk.sw_move_flag[static_cast<std::size_t>(30 + i)], i + 1);
  EXPECT_EQ(k->Gwk.step0, 0);
  EXPECT_EQ(k->Swk.Gwk.Scenario, 4);
  // A 1 here, where 31 stood before, proves that the snapshot is taken after the copy.
  EXPECT_EQ(k->Swk.Gwk.sw_move_flag[30], 1);
}

TEST_F(ScenarioEnd, ASectionFurtherThanTheStoredOneIsRecordedAndTheSaveFollows) {
  Exit(1, 3, 0x11, false);
  Routine();
  // Here 255 stands where the episode-end branch puts the chapter.
  EXPECT_EQ(Rno(), (R{3, 2, 1, 255}));
  EXPECT_EQ(k->Gwk.gauge_hp, Korvex::LIFE_MAX) << "the gauge is refilled after the step";
  Routine();
  EXPECT_EQ(Rno(), (R{10, 0, 1, 1}));
  EXPECT_EQ(k->music, (std::vector<std::array<std::uint32_t, 3>>{{23, 0, 256}}));
  // The file is read back before the check, so 0x13 is tested as written and not as left in
  // memory.
  EXPECT_TRUE(k->ReadSaveSystem());
  EXPECT_EQ(k->Save_sys.Scenario_enable, 0x13) << "the file holds the new point";
}

TEST_F(ScenarioEnd, ASectionBehindGoesStraightToTheSave) {
  // Section 1 lies behind the stored 3, so a single pass skips the write step that the test above
  // stops at.
  Exit(1, 1, 0x13, false);
  Routine();
  EXPECT_EQ(Rno(), (R{10, 0, 1, 1}));
  EXPECT_EQ(k->Gwk.Scenario_enable, 0x13);
  EXPECT_EQ(k->gaugeEnds, 1);
}

TEST_F(ScenarioEnd, AFailedSystemWriteClearsTheFirstPlayFlagAndTheFlowGoesOn) {
  Exit(1, 3, 0x11, false);
  k->Gwk.Language_flag = 0;
  k->Save_sys.Set_save_first_flag(0, 1);
  // The fault hits the write step alone; the other steps answer 0 and go on.
  k->saveWriteFault = [](plat::WriteStep s) { return s == plat::WriteStep::Write ? ENOSPC : 0; };
  kxtest::ErrorLogCapture log;
  Routine(2);
  EXPECT_EQ(Rno(), (R{10, 0, 1, 1}));
  EXPECT_EQ(k->Save_sys.Get_save_first_flag(0), 0);
}

TEST_F(ScenarioEnd, TheSystemWriterAnswersAndRaisesTheStoredPoint) {
  k->Gwk.Scenario_enable = 0x22;
  k->Save_sys.Scenario_enable = 0x21;
  // With the sum zeroed first, the check below passes only if the writer works it out again.
  k->Save_sys.Check_sum = 0;
  EXPECT_EQ(k->Save_sys_write(), 1);
  EXPECT_EQ(k->Save_sys.Scenario_enable, 0x22);
  EXPECT_TRUE(k->Check_sum_check_sys());
  k->Gwk.Scenario_enable = 0x10;
  k->saveWriteFault = [](plat::WriteStep s) { return s == plat::WriteStep::Write ? EIO : 0; };
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(k->Save_sys_write(), -1);
  EXPECT_EQ(k->Save_sys.Scenario_enable, 0x22) << "never lowered";
}

struct ClearCase {
  const char* name;
  int scenario, chapter, section;
  std::uint8_t stored;
  // This is the return value, which is true for an equal point as well, though nothing changes
  // then.
  bool raised;
  std::uint8_t after;
};
class ClearScenario : public kxtest::VerdictTest, public testing::WithParamInterface<ClearCase> {};

// Both nibbles must be at least the stored ones. Chapter 2, section 1 against 0x13 is refused
// because 1 is below 3, though as whole bytes 0x21 would be the larger.
TEST_P(ClearScenario, ComparesTheNibblesApart) {
  const ClearCase& c = GetParam();
  k->Gwk.Scenario = static_cast<std::uint8_t>(c.scenario);
  k->Gwk.now_chapter = static_cast<std::uint8_t>(c.chapter);
  k->Gwk.now_section = static_cast<std::uint8_t>(c.section);
  k->Save_sys.Scenario_enable = c.stored;
  k->Gwk.Scenario_enable = c.stored;
  EXPECT_EQ(SetClearScenario(*k, k->Gwk), c.raised);
  EXPECT_EQ(k->Save_sys.Scenario_enable, c.after);
  EXPECT_EQ(k->Gwk.Scenario_enable, c.after);
}

// In scenarios 5, 12, 15 and 17 the section is stored with 8 added: section 2 of scenario 17 gives
// 2 + 8 = 0xA, hence 0x3A.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClearScenario,
    testing::Values(ClearCase{"further_section", 3, 1, 2, 0x11, true, 0x12},
                    ClearCase{"same_point", 3, 1, 2, 0x12, true, 0x12},
                    ClearCase{"scenario5_plus8", 5, 1, 1, 0x11, true, 0x19},
                    ClearCase{"scenario12_plus8", 12, 2, 0, 0x20, true, 0x28},
                    ClearCase{"scenario15_plus8", 15, 3, 1, 0x30, true, 0x39},
                    ClearCase{"scenario17_plus8", 17, 3, 2, 0x30, true, 0x3A},
                    ClearCase{"chapter_ahead_lower_section", 4, 2, 1, 0x13, false, 0x13},
                    ClearCase{"chapter_behind", 4, 1, 5, 0x21, false, 0x21}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
