#include "minigame/install.h"

#include "minigame/mixer.h"

namespace kx::minigame {

void Install(Korvex& k) { InstallMixer(k); }

}  // namespace kx::minigame
