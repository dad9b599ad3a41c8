#include "minigame/install.h"

#include "engine/korvex.h"

namespace kx::minigame {

void Install(Korvex&) {}

}  // namespace kx::minigame
