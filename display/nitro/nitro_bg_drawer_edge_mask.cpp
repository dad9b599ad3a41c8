/*
 * Picks a packaged frame picture from the expansion and the picture's size, lays it on a quad that
 * overhangs the picture by the frame's margins, and submits it just in front of the background.
 * Set either shows a frame or clears it, and Submit draws nothing until a frame has both a quad
 * and a loaded texture.
 */
#include "display/nitro/nitro_bg_drawer_edge_mask.h"

#include "display/nitro/packaged_texture.h"

namespace kx::nitro {

NitroBgDrawerEdgeMask::NitroBgDrawerEdgeMask(std::string label)
    : label_(std::move(label)),
      mesh_(std::make_shared<plat::render::Mesh>()),
      material_(plat::render::Material::Create("Unlit/Transparent")) {}

void NitroBgDrawerEdgeMask::Set(float w, float h, float ex, float ey) {
  if (ex == 0 && ey == 0) {
    Clear();
  } else if (ex == 0 && ey == 8) {
    Show(TEXTURE_2H, 2048, 768, 0, 32);
  } else if (ex == 8 && ey == 8) {
    if (h > 192)
      Show(TEXTURE_V2, 1024, 1536, 32, 32);
    else if (w > 256)
      Show(TEXTURE_2, 2048, 768, 32, 32);
    else
      Show(TEXTURE_1, 1024, 768, 32, 32);
  } else {
    Clear();
  }
}

void NitroBgDrawerEdgeMask::Show(const char* path, float w, float h, float mx, float my) {
  // Each path comes with one fixed size and margin, so an equal path means the quad already fits;
  // Clear empties it, which makes the next Show load again.
  if (path_ == path) return;
  path_ = path;
  material_->SetMainTexture(LoadPackagedTexture(path));
  auto m = std::make_shared<plat::render::Mesh>();
  m->name = label_;
  const float z = DEFAULT_Z;
  // For TEXTURE_1 the quad runs from x -32 to 1056 and from y 32 down to -800, that is 1088 by
  // 832.
  m->positions = {{-mx, -h - my, z}, {-mx, my, z}, {w + mx, -h - my, z}, {w + mx, my, z}};
  m->uvs = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  m->indices = {0, 1, 2, 1, 3, 2};
  mesh_ = std::move(m);
}

void NitroBgDrawerEdgeMask::Clear() {
  path_.clear();
  material_->SetMainTexture(nullptr);
  mesh_ = std::make_shared<plat::render::Mesh>();
}

void NitroBgDrawerEdgeMask::Submit(plat::render::Renderer& renderer,
                                   const std::shared_ptr<plat::render::Camera>& camera,
                                   const std::string& owner) const {
  // Without its picture the mask would draw a white sheet over the background.
  if (mesh_->indices.empty() || !material_->mainTexture()) return;
  renderer.Submit({mesh_, material_, camera, plat::Mat4::Translate(position_), position_.z + DEFAULT_Z,
                   owner + " " + label_});
}

}  // namespace kx::nitro
