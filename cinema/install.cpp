#include "cinema/install.h"
#include "engine/sub_window_req.h"

#include <memory>

#include "cinema/cinema_links.h"
#include "engine/korvex.h"
#include "platform/host.h"

namespace kx::cinema {

using kx::engine::SW_VXMOVIE;

void Install(Korvex& k) {
  k.SetFilmLinks(std::make_unique<CinemaLinks>(k));
  // Through the links in place now: a test may put others there later.
  k.sub_window_proc_tbl[SW_VXMOVIE] = [&k](kx::engine::SUB_WINDOW_WK& sw) {
    if (auto* links = dynamic_cast<CinemaLinks*>(&k.Films())) links->swMovie.Sw_VxMovie(sw);
    else k.SwStandInConsume(sw);
  };
}

float CinemaLinks::MovieGlyphTimerStep() const {
  // Half the display's rate: text keeps pace with the movie's 30 frames a second.
  if (!plat::Host::HasInstance()) return 0.5f;
  const auto& h = plat::Host::Instance();
  return static_cast<float>(h.time().deltaTime * h.targetFrameRate() * 0.5);
}

}  // namespace kx::cinema
