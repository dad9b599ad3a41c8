#include "display/graphics/engine_screens.h"

namespace kx::graphics {

// The order of the flip: backgrounds and cells of both engines, then sprites, models and
// panels. Items of one camera at one depth draw in this order.
void SubmitEngineScreens(plat::render::Renderer& renderer, const EngineScreens& screens) {
  screens.layer.SubmitScreens(renderer);
  if (screens.sprites != nullptr) screens.sprites->SubmitSprites(renderer);
  if (screens.models != nullptr) screens.models->SubmitModels(renderer);
  if (screens.polys != nullptr) screens.polys->SubmitPolys(renderer);
}

}  // namespace kx::graphics
