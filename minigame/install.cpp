#include "minigame/install.h"

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "minigame/luminol.h"
#include "minigame/mixer.h"

namespace kx::minigame {

void Install(Korvex& k) {
  k.sub_window_proc_tbl[kx::engine::SW_LUMINOL] = [&k](kx::engine::SUB_WINDOW_WK& sw) { sw_luminol(k, sw); };
  InstallMixer(k);
}

}  // namespace kx::minigame
