// The shout bubble: it shakes around the screen's middle for its first 33 frames and ends
// itself after 61.
#include "engine/korvex.h"
#include "scenario/scene_object_programs.h"

namespace kx::scenario {

void Set02(Korvex& k, OBJ_WORK& w) {
  const std::uint32_t t = w.timer;
  if (t > 32) {
    w.pos_x = 128;
    w.pos_y = 96;
  } else if (t & 4) {
    const int r = k.FadeLinks.Random255();
    w.pos_x = static_cast<std::int16_t>((r & 7) + 125);
    w.pos_y = static_cast<std::int16_t>(((r >> 4) & 7) + 93);
  }
  w.timer = t + 1;
  if (w.timer > 60) k.KX_PutObjWork(&w);
}

}  // namespace kx::scenario
