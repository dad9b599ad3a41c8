#include "minigame/install.h"

namespace kx::minigame {

void Install(Korvex&) {}

}  // namespace kx::minigame
