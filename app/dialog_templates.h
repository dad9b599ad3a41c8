#pragma once
// The dialog and pop-up templates, built in code: where each widget sits, which button calls
// which handler. Dialogs sit on the lower (touch) screen; their masks cover both screens.
#include <memory>

#include "platform/node.h"

namespace plat {
class World;
}

namespace kx {

// World units of the UI root camera: the device screen, origin at its centre, y up; the
// lower screen's centre is at (0, -384).
inline constexpr float kLowerScreenCentreY = -384;

std::unique_ptr<plat::Node> BuildDialogSingleTemplate();
std::unique_ptr<plat::Node> BuildDialogDoubleTemplate();
std::unique_ptr<plat::Node> BuildDialogRetryTemplate();
std::unique_ptr<plat::Node> BuildConventionPopTemplate();
std::unique_ptr<plat::Node> BuildConnectionIndicatorTemplate();

// Registers the packaged-resource templates ("2D/retry/Dialog_Retry",
// "Convention/ConventionPop") with the world.
void RegisterDialogTemplates(plat::World& world);

}  // namespace kx
