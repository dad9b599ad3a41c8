#pragma once
// An engine's full-screen fade quad: the master brightness as white or black over everything
// the engine draws.
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace kx::nitro {

class NitroMasterFade {
 public:
  // In front of the cells (60 and more) and the backgrounds (92 and more).
  static constexpr float kDepth = 1;

  NitroMasterFade();
  void SetColor(plat::Color c);
  plat::Color color() const { return color_; }
  // The plain white texture the colour tints.
  void SetWhiteTexture();

  // Nothing while fully transparent.
  void Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
              const std::string& owner) const;

 private:
  plat::Color color_{0, 0, 0, 0};
  std::shared_ptr<plat::render::Mesh> mesh_;
  std::shared_ptr<plat::render::Material> material_;
};

}  // namespace kx::nitro
