#pragma once
// The per-scenario side of the investigation: the scenario tables' set-ups, room dispatchers and
// loop procedures, the court record's start lists, the inspect switches of the script and the
// room handlers' shared steps.
#include <cstdint>
#include <memory>

#include "scenario/investigation_part.h"

class Korvex;

namespace kx::scenario {

// Fills the investigation's tables and the engine's slots it owns; the routine it returns is
// what game routine 4 runs.
std::shared_ptr<Investigation> InstallInvestigation(Korvex& k);

// A person in the room with its talking and waiting motions.
void Set_char(Korvex& k, std::uint32_t id, std::uint32_t foa0, std::uint32_t foa1);
// Flag `flag` of set 0, then message `mess` with the window sliding in.
void Set_event(Korvex& k, std::uint32_t mess, std::uint32_t flag);
void Set_event2(Korvex& k, std::uint32_t mess, std::uint32_t flag);
// The same from the idle step, the menu pushed aside.
void Set_event_loop(Korvex& k, std::uint32_t mess, std::uint32_t flag);

}  // namespace kx::scenario
