#pragma once
// The option screen's template, built in code: the option rows in their grid, the links, the
// licence window and the fade mask.
#include <memory>

#include "platform/node.h"

namespace kx {

std::unique_ptr<plat::Node> BuildScreenOptionTemplate();

}  // namespace kx
