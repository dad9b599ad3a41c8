#include "scenario/part_entry.h"

#include "display/movie/movie_texture.h"
#include "engine/korvex.h"

namespace kx::scenario {

bool Restore_CinemaWait(Korvex& k) {
  if (!k.m_IsRestoreCinema) return false;
  // A restored film seeks to its frame first: fade in only once that picture is up.
  const bool seeking = k.m_MovieTexture && k.m_MovieTexture->isSeeking();
  if (!seeking && k.Films().Cinema_check_trans_end() != 0) {
    k.m_IsRestoreCinema = false;
    k.Fade.Fade_set(1, 1, 1, 31);
    k.Fade.Fade_set2(1, 1, 1, 31);
  }
  return true;
}

void Set_scenario_enable(Korvex& k) { k.CheckScenario(k.Gwk.Scenario); }

}  // namespace kx::scenario
