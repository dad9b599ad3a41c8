#pragma once
// The title screen's template, built in code: the tap prompt, the main menu's grid, the
// episode carousel with its arrows, start and back buttons, and the full-screen fade mask.
#include <memory>

#include "platform/node.h"

namespace kx {

// One carousel step in world units (the selector grid's cell width).
inline constexpr float kTitleCarouselStep = 640;

std::unique_ptr<plat::Node> BuildScreenTitleTemplate();

}  // namespace kx
