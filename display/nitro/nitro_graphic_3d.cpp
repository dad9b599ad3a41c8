#include "display/nitro/nitro_graphic_3d.h"

#include "display/nitro/nitro_bg_drawer.h"

namespace kx::nitro {

NitroGraphic3D::NitroGraphic3D(plat::render::Renderer& renderer)
    : PerspectiveCamera(renderer.CreateCamera(plat::render::Screen::Lower)),
      OrthographicCamera(renderer.CreateCamera(plat::render::Screen::Lower)),
      m_plateDefaultMaterial(plat::render::Material::Create("Unlit/Transparent")),
      m_plateOutlineMaterial(plat::render::Material::Create("Unlit/Transparent")) {
  PerspectiveCamera->projection = plat::render::Projection::Perspective;
  PerspectiveCamera->nearClip = 0.3f;
  PerspectiveCamera->farClip = 1000;
  // The 3D layer reaches the screen through main BG0's render texture.
  PerspectiveCamera->targetTexture = NitroBgDrawer::Nitro3DTexture();
  OrthographicCamera->targetTexture = NitroBgDrawer::Nitro3DTexture();
  OrthographicCamera->clear = plat::render::ClearMode::DepthOnly;
  OrthographicCamera->depth = 1;
  plate_ = m_plateDefaultMaterial;
  // Nothing is placed under the 3D roots yet; the cameras stay off until something is.
  PerspectiveCamera->enabled = false;
  OrthographicCamera->enabled = false;
}

void NitroGraphic3D::SetIsEnableOutline(bool on) {
  if (on == m_outline) return;
  plate_ = on ? m_plateOutlineMaterial : m_plateDefaultMaterial;
  m_outline = on;
}

}  // namespace kx::nitro
