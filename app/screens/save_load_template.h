#pragma once
// The save and load window's template, built in code: the main panel with its preview, the
// overwrite panel with the old and the new save side by side, the pop-up and the fade mask.
// Every text is a sprite of the UI atlas chosen by name.
#include <memory>

#include "platform/node.h"

namespace kx {

std::unique_ptr<plat::Node> BuildScreenSaveLoadTemplate();

}  // namespace kx
