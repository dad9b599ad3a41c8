#pragma once
// The investigation part (game routine 4): its step table, the entry into the part and into each
// room, the idle keys, the waits on the sub-windows, and the per-scenario tables it calls.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/global_wk.h"
#include "engine/tantei_wk.h"
#include "scenario/routine_table.h"
#include "scenario/secret_lock.h"

class Korvex;

namespace kx::scenario {

using GLOBAL_WK = kx::engine::GLOBAL_WK;
using TANTEI_WK = kx::engine::TANTEI_WK;

class Investigation {
 public:
  using ScenarioProc = std::function<void(GLOBAL_WK&)>;
  static constexpr std::size_t kScenarios = 20;

  explicit Investigation(Korvex& k);

  void Tantei_part(GLOBAL_WK& g);

  void tantei_init(GLOBAL_WK& g, TANTEI_WK& t);
  void tantei_main(GLOBAL_WK& g, TANTEI_WK& t);
  void tantei_exit(GLOBAL_WK&, TANTEI_WK&) {}
  void tantei_bg_scroll_wait(GLOBAL_WK& g, TANTEI_WK& t);
  void tantei_mw_scroll_wait(GLOBAL_WK& g, TANTEI_WK& t);
  void tantei_room_init(GLOBAL_WK& g, TANTEI_WK& t);
  void tantei_inspect(GLOBAL_WK& g, TANTEI_WK& t);
  void tantei_move(GLOBAL_WK&, TANTEI_WK&) {}
  void tantei_talk(GLOBAL_WK& g, TANTEI_WK& t);
  void tantei_show(GLOBAL_WK& g, TANTEI_WK& t);
  void tantei_subwindow_wait(GLOBAL_WK&, TANTEI_WK&) {}
  void tantei_slock(GLOBAL_WK& g, TANTEI_WK&) { slock_.tantei_slock(g); }

  void tantei_main_status_open(GLOBAL_WK& g);
  void tantei_main_save_open();
  void tantei_scroll_event(GLOBAL_WK& g);

  // Entry Scenario of a scenario table; a number past the table runs dm_proc, logged.
  void CallScenario(const std::array<ScenarioProc, kScenarios>& tbl, GLOBAL_WK& g, const char* what);

  std::array<ScenarioProc, kScenarios> Sce_init_proc_tbl, Sce_room_init_tbl, Sce_loop_proc_tbl;

 private:
  using Step = void (Investigation::*)(GLOBAL_WK&, TANTEI_WK&);
  bool KeyAlone(std::uint16_t key) const;
  // The court record or the save on R or START, when allowed; true when one opened.
  bool NoteKeys(GLOBAL_WK& g, bool windowReady);

  Korvex& k_;
  std::vector<Step> tantei_proc_tbl;  // built on the first frame
  SecretLock slock_{k_};
  RoutineGuard stepGuard_{"investigation step"};
};

// Does nothing: the scenario tables' slots without an investigation.
void dm_proc(GLOBAL_WK&);
// Does nothing: the room tables' slots without a room.
void dammy();

}  // namespace kx::scenario
