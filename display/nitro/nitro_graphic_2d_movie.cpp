// An engine's movie controllers, cleared when a new message or a new movie starts.
#include "display/movie/movie_controller.h"
#include "display/nitro/nitro_graphic_2d.h"

namespace kx::nitro {

void NitroGraphic2D::ClearMediaPlayerCtrl() {
  auto controllerOf = [](const std::unique_ptr<NitroBgDrawer>& d) -> MovieController* {
    plat::Node* g = d ? d->SceneObject() : nullptr;
    return g ? g->GetComponent<MovieController>() : nullptr;
  };
  auto destroy = [](MovieController& c) {
    c.DestroyProc();
    c.Destroy();
  };
  for (const auto& bg : BG)
    if (MovieController* c = controllerOf(bg); c && c->m_bDelayDestroyTexture && c->IsPauseImmediately()) destroy(*c);
  if (MovieController* c = controllerOf(BGExtra)) destroy(*c);
}

}  // namespace kx::nitro
