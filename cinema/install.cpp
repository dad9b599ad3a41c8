#include "cinema/install.h"

namespace kx::cinema {

void Install(Korvex&) {}

}  // namespace kx::cinema
