#pragma once
// Until the investigation menu carries its own: the save button in the lower screen's upper
// right corner, which presses START.
class Korvex;

namespace kx::scenario {

void SaveButtonStandIn(Korvex& k);

}  // namespace kx::scenario
