#pragma once
// The armband icon that starts the perceive mode from the touch screen: its textures, and
// whether it was just touched (asked every frame by the court and cross-examination windows).
#include "display/cell/obj_work.h"

class Korvex;

namespace kx::scenario {

// Loads "udewaicon" and "udewabase" into texture group 0 where not loaded yet.
void UdewaIconLoad(Korvex& k);
// 1 when the icon, fully out and touchable, was touched or X alone was pressed; the icon then
// keeps its touched state.
int UdewaIconClickCheck(Korvex& k);
// Grey while the perceive mode may not be started, the textures' own colours otherwise.
void updateUdewaColor(Korvex& k, kx::nitro::OBJ_WORK& w);
void Set09(Korvex& k, kx::nitro::OBJ_WORK& w);

}  // namespace kx::scenario
