#pragma once
// What the trial and investigation parts both do as they are entered: wait for a restored
// cinema's first picture, and open the scenario's move destinations.
class Korvex;

namespace kx::scenario {

// True (the part runs nothing else this frame) while a restored cinema waits for its first
// picture; on that picture it clears the wait and fades both screens in.
bool Restore_CinemaWait(Korvex& k);
// The move destinations the current scenario opens.
void Set_scenario_enable(Korvex& k);

}  // namespace kx::scenario
