#include "scenario/install.h"

namespace kx::scenario {

void Install(Korvex&) {}

}  // namespace kx::scenario
