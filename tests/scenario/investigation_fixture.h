#pragma once
// The investigation routine on an engine without screens, with the scenario library installed
// as the shell installs it; each frame runs only game routine 4, or the routine Rno_0 names.
#include <gtest/gtest.h>

#include <memory>

#include "engine/inspect_spots.h"
#include "engine/korvex.h"
#include "tests/support/game_engine.h"

namespace kxtest {

// The scenario library's game routines on an engine of kind E (a BareKorvex) without screens.
template <class E>
class ScenarioRoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    k = std::make_unique<E>();
    kxtest::InstallLibraries(*k);
  }
  // One call of the routine that Rno_0 selects.
  void Routine() {
    auto& h = k->game_proc_tbl[k->Gwk.Rno_0];
    if (h) h(k->Gwk);
  }
  // The part's entry for a scenario: the set-up, the first room and the idle step.
  void Enter(std::uint8_t scenario) {
    k->Gwk.Scenario = scenario;
    Korvex::SET_RNO_0123(k->Gwk, Korvex::RNO0_TANTEI, 0, 0, 0);
    Routine();
  }

  std::unique_ptr<E> k;
};

class InvestigationTest : public ScenarioRoutineTest<BareKorvex> {
 protected:
  // The idle step's conditions: the main window rests and its text is over.
  void Resting() {
    k->Gwk.Fade_status = k->Gwk.Fade_status2 = 0;
    k->Gwk.Mess_move_flag = 0;
    k->Mess.mess_win_rno = 1;
    k->Mess.Mess_trans_flag = k->Mess2.Mess_trans_flag = 0;
    k->SwWk.busy = k->SwWk.req = k->SwWk.bar_req = 0;
  }
  void Press(std::uint16_t on, std::uint16_t trg) { k->Joy.on = on, k->Joy.trg = trg; }
  std::array<std::uint8_t, 4> Rno() const { return {k->Gwk.Rno_0, k->Gwk.Rno_1, k->Gwk.Rno_2, k->Gwk.Rno_3}; }
  void Spots(std::initializer_list<kx::engine::INSPECT_DATA> rows) {
    kx::engine::LoadInspectCleared(*k, std::vector<kx::engine::INSPECT_DATA>(rows));
  }
};

}  // namespace kxtest
