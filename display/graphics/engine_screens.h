#pragma once
// What the engine shows in one displayed frame: its registers and drawers have been brought up
// to date by the flip of the last logical frame; this hands the renderer, in one fixed order,
// the story screen's engine, the touch screen's engine, the touch screen's sprites, the models
// and the touch-panel polygons. A service the engine does not hold shows nothing.
#include "display/graphics/model3d_service.h"
#include "display/graphics/sprite_service.h"
#include "display/graphics/touch_panel_poly.h"
#include "display/nitro/nitro_layer.h"
#include "platform/render/renderer.h"

namespace kx::graphics {

struct EngineScreens {
  const nitro::NitroLayer& layer;
  const KorvexSprite* sprites = nullptr;
  const KorvexModel* models = nullptr;
  const KorvexPoly* polys = nullptr;
};

void SubmitEngineScreens(plat::render::Renderer& renderer, const EngineScreens& screens);

}  // namespace kx::graphics
