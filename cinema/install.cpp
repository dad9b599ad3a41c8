#include "cinema/install.h"

#include "engine/korvex.h"

namespace kx::cinema {

void Install(Korvex&) {}

}  // namespace kx::cinema
