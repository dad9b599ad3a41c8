#pragma once
// A frame drawn just in front of a background that was expanded beyond the screen, hiding
// the margins the expansion shows. Which frame is chosen by the expansion and the picture size.
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace kx::nitro {

class NitroBgDrawerEdgeMask {
 public:
  static constexpr float DEFAULT_Z = -0.1f;
  static constexpr const char* TEXTURE_1 = "2D/00_System/bgmask_1088_832";
  static constexpr const char* TEXTURE_2 = "2D/00_System/bgmask_2112_832";
  static constexpr const char* TEXTURE_2H = "2D/00_System/bgmask_2112_832H";
  static constexpr const char* TEXTURE_V2 = "2D/00_System/bgmask_1088_1600";

  explicit NitroBgDrawerEdgeMask(std::string label = "BG EdgeMask");

  // For a picture of W x H screen pixels expanded by (ex, ey).
  void Set(float w, float h, float ex, float ey);
  void Clear();
  void SetPosition(plat::Vec3 p) { position_ = p; }
  const plat::Vec3& position() const { return position_; }

  // The chosen mask's resource path, empty when cleared.
  const std::string& maskPath() const { return path_; }
  const plat::render::Mesh& mesh() const { return *mesh_; }
  const std::shared_ptr<plat::render::Material>& material() const { return material_; }

  void Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
              const std::string& owner) const;

 private:
  void Show(const char* path, float w, float h, float mx, float my);

  std::string label_;
  std::string path_;
  plat::Vec3 position_;
  std::shared_ptr<plat::render::Mesh> mesh_;
  std::shared_ptr<plat::render::Material> material_;
};

}  // namespace kx::nitro

namespace TellunTln::Nitro {
using kx::nitro::NitroBgDrawerEdgeMask;
}
