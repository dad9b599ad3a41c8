#pragma once
// The player's charms on the touch screen: the amulet that guards a locked talk topic (its
// icon slides in over the talk window; chosen, a 3D amulet is thrown into the scene and the
// talk window goes on to the lock) and the 3D armband of the perceive mode's selection window.
#include "display/cell/obj_work.h"
#include "display/graphics/model3d_work.h"

class Korvex;

namespace kx::scenario {

// 1 when the player chose the fully shown amulet in this frame, by X or by a touch on its
// base; its work then starts the throw. 0 without an amulet or while it slides.
int TalismanClickCheck(Korvex& k);
// The model a charm keeps in pTgt, while the model service still holds it.
kx::graphics::OBJ3D_WORK* CharmModel(Korvex& k, const kx::nitro::OBJ_WORK& w);
void Set2e(Korvex& k, kx::nitro::OBJ_WORK& w);
void Set31(Korvex& k, kx::nitro::OBJ_WORK& w);

}  // namespace kx::scenario
