/*
 * Ends a trial one step per call, the step picked by Rno_2 from a table. Step 0 records progress
 * and chooses the way on: straight to the save routine, to step 1, which writes the system save
 * and hands over by the code in Rno_3, or to steps 2 to 4, which wait before going to the save
 * routine. Rno_3 is therefore a hand-over code in step 1 but a countdown in the waiting steps. A
 * step that returns true has the life gauge refilled on that call.
 */
#include "scenario/scenario_end.h"

#include <algorithm>
#include <array>
#include <functional>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "scenario/routine_table.h"
#include "scenario/trial_part.h"

namespace kx::scenario {
namespace {

constexpr std::uint32_t BGM_SAVE = 23;
constexpr std::uint8_t EXIT_AFTER_SAVE = 255;  // Rno_3 of step 1: a section ended, no episode

void ToSave(Korvex& k, GLOBAL_WK& g) {
  Korvex::SET_RNO_0123(g, Korvex::RNO0_SAVE, 0, 1, 1);
  k.BgmRequest(BGM_SAVE, 0, 256);
}

// Step 0's returns tell whether the gauge is refilled this frame.
bool ExitStart(Korvex& k, GLOBAL_WK& g) {
  k.initTalkEndFlg(g);
  std::copy_n(g.sw_move_flag.begin(), 30, g.sw_move_flag.begin() + 30);
  g.step0 = 0;
  // Copied before the branches below change Rno_2 and Rno_3, so later edits to g must be placed
  // with this copy in mind.
  g.CopyTo(k.Swk.Gwk);
  if (k.Mess.sce_end_flag != 0) {
    if ((g.Scenario_enable >> 4) == g.now_chapter) {
      // The furthest episode reached: the next one opens at its first section.
      const auto next = static_cast<std::uint8_t>(g.now_chapter * 16 + 16);
      // In chapter 1 with 0x13 stored, the high nibble matches and 1 * 16 + 16 = 0x20 is recorded:
      // chapter 2, section 0.
      k.Save_sys.Scenario_enable = next;
      g.Scenario_enable = next;
      g.Rno_3 = g.now_chapter;
      g.Rno_2 = 1;
    } else {
      k.Bgm_fadeout(250);
      // Zero lets ExitWaitA and ExitWaitB each pass on their first call. ExitWaitB then leaves 1,
      // so ExitAfterFade goes to the save routine on its second call with the fade at rest.
      g.Rno_3 = 0;
      g.Rno_2 = 2;
    }
    return false;
  }
  if (SetClearScenario(k, g)) {
    g.Rno_3 = EXIT_AFTER_SAVE;
    g.Rno_2 = 1;
  } else {
    ToSave(k, g);
  }
  return true;
}

bool ExitWrite(Korvex& k, GLOBAL_WK& g) {
  k.Save_sys_write();  // a failure is reported by the writer; the flow goes on
  switch (g.Rno_3) {
    case 1: case 2: case 3:
      k.Sub_window_req(kx::engine::SW_REQ_EPISODE_CLEAR);
      Korvex::SET_RNO_0123(g, Korvex::RNO0_EPISODE_CLEAR, 0, 0, g.Rno_3);
      k.BgmRequest(BGM_SAVE, 0, 256);
      break;
    case 4:
      k.Sub_window_req(kx::engine::SW_REQ_EPISODE_CLEAR);
      Korvex::SET_RNO_0123(g, Korvex::RNO0_EPISODE_CLEAR, 2, 0, 0);
      break;
    case EXIT_AFTER_SAVE: ToSave(k, g); break;
    default: plat::LogError("scenario end: no hand-over for " + std::to_string(g.Rno_3)); break;
  }
  return true;
}

// Counts Rno_3 down; true on the frame its old value is 0.
bool Elapsed(GLOBAL_WK& g) { return g.Rno_3-- == 0; }

bool ExitWaitA(Korvex&, GLOBAL_WK& g) {
  if (Elapsed(g)) g.Rno_2 = 3, g.Rno_3 = 0;
  return true;
}
bool ExitWaitB(Korvex&, GLOBAL_WK& g) {
  if (Elapsed(g)) g.Rno_2 = 4, g.Rno_3 = 1;
  return true;
}
bool ExitAfterFade(Korvex& k, GLOBAL_WK& g) {
  if (g.Fade_status != 0) return true;
  if (Elapsed(g)) ToSave(k, g);
  return true;
}

}  // namespace

bool SetClearScenario(Korvex& k, GLOBAL_WK& g) {
  int s = g.now_section;
  // In these scenarios section 1 counts as 9, so chapter 1 is recorded as 0x19. The sum must stay
  // below 16 to fit the low nibble.
  if (g.Scenario == 5 || g.Scenario == 12 || g.Scenario == 15 || g.Scenario == 17) s += 8;
  const std::uint8_t e = k.Save_sys.Scenario_enable;
  // An equal stored point passes and returns true, so ExitStart still takes the way through the
  // system save write.
  if ((e >> 4) > g.now_chapter || (e & 0xF) > s) return false;
  const auto reached = static_cast<std::uint8_t>((g.now_chapter << 4) | s);
  k.Save_sys.Scenario_enable = reached;
  g.Scenario_enable = reached;
  return true;
}

void saiban_exit(Korvex& k, GLOBAL_WK& g) {
  using Step = bool (*)(Korvex&, GLOBAL_WK&);
  static constexpr std::array<Step, 5> exit_proc_tbl = {ExitStart, ExitWrite, ExitWaitA, ExitWaitB, ExitAfterFade};
  static const RoutineGuard guard("scenario end step");
  Step step = guard.Slot(k, exit_proc_tbl, g.Rno_2);
  if (!step || !step(k, g)) return;
  g.gauge_hp = Korvex::LIFE_MAX;
  g.gauge_hp_disp = Korvex::LIFE_MAX;
  k.lifegauge_end();
}

void TrialPart::saiban_exit(GLOBAL_WK& g) { kx::scenario::saiban_exit(k_, g); }

}  // namespace kx::scenario
