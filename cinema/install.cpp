#include "cinema/install.h"

#include <memory>

#include "cinema/cinema_links.h"
#include "engine/korvex.h"
#include "platform/host.h"

namespace kx::cinema {

void Install(Korvex& k) { k.SetFilmLinks(std::make_unique<CinemaLinks>(k)); }

float CinemaLinks::MovieGlyphTimerStep() const {
  // Half the display's rate: text keeps pace with the movie's 30 frames a second.
  if (!plat::Host::HasInstance()) return 0.5f;
  const auto& h = plat::Host::Instance();
  return static_cast<float>(h.time().deltaTime * h.targetFrameRate() * 0.5);
}

}  // namespace kx::cinema
