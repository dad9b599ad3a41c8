#include "scenario/part_entry.h"

#include "engine/korvex.h"

namespace kx::scenario {

bool Restore_CinemaWait(Korvex& k) {
  if (!k.m_IsRestoreCinema) return false;
  if (k.Films().Cinema_check_trans_end() != 0) {  // the movie texture never seeks until movies play
    k.m_IsRestoreCinema = false;
    k.Fade.Fade_set(1, 1, 1, 31);
    k.Fade.Fade_set2(1, 1, 1, 31);
  }
  return true;
}

void Set_scenario_enable(Korvex& k) { k.CheckScenario(k.Gwk.Scenario); }

}  // namespace kx::scenario
