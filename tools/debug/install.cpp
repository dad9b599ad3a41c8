#include "tools/debug/install.h"

namespace kx::tools {

void Install(Korvex&) {}

}  // namespace kx::tools
