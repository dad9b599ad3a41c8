#include "tools/debug/install.h"

#include "engine/korvex.h"

namespace kx::tools {

void Install(Korvex&) {}

}  // namespace kx::tools
