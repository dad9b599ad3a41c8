#include "scenario/install.h"

#include "engine/korvex.h"

namespace kx::scenario {

void Install(Korvex&) {}

}  // namespace kx::scenario
