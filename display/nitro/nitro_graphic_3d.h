#pragma once
// The handheld's 3D engine: a perspective and an orthographic camera and the plate that shows
// the 3D picture, drawn plain or with an outline.
#include <memory>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace kx::nitro {

class NitroGraphic3D {
 public:
  explicit NitroGraphic3D(plat::render::Renderer& renderer);

  std::shared_ptr<plat::render::Camera> PerspectiveCamera;
  std::shared_ptr<plat::render::Camera> OrthographicCamera;
  std::shared_ptr<plat::render::Material> m_plateDefaultMaterial;
  std::shared_ptr<plat::render::Material> m_plateOutlineMaterial;

  // The plate's material: the outline one while enabled.
  const std::shared_ptr<plat::render::Material>& PlateMaterial() const { return plate_; }
  bool IsEnableOutline() const { return m_outline; }
  void SetIsEnableOutline(bool on);

 private:
  bool m_outline = false;
  std::shared_ptr<plat::render::Material> plate_;
};

}  // namespace kx::nitro
