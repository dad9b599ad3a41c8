#include "cinema/install.h"

#include <memory>

#include "cinema/cinema_links.h"
#include "engine/korvex.h"

namespace kx::cinema {

void Install(Korvex& k) { k.SetFilmLinks(std::make_unique<CinemaLinks>(k)); }

}  // namespace kx::cinema
