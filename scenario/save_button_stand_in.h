#pragma once
// Until the parts' own windows carry it (the court window, the investigation menu): the save
// button in the lower screen's upper right corner, which presses START.
class Korvex;

namespace kx::scenario {

void SaveButtonStandIn(Korvex& k);

}  // namespace kx::scenario
