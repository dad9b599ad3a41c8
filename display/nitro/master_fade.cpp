/*
 * Keeps one screen-sized quad whose white texture is tinted by the fade colour, and hands it to
 * the renderer in front of the other layers.
 */
#include "display/nitro/master_fade.h"

#include "platform/image.h"

namespace kx::nitro {
namespace {

const std::shared_ptr<plat::render::Texture>& WhiteTexture() {
  // Made on first use and shared by all fades.
  static const auto t = plat::render::Texture::FromImage(plat::Image(1, 1, 0xFFFFFFFF), "white");
  return t;
}

}  // namespace

NitroMasterFade::NitroMasterFade()
    : mesh_(std::make_shared<plat::render::Mesh>(plat::render::Mesh::Quad(1024, 768))),
      material_(plat::render::Material::Create("Custom/Texture Transparent")) {
  mesh_->name = "master fade";
  SetWhiteTexture();
  // color_ starts transparent; writing it here makes the material agree with color() from the
  // start.
  SetColor(color_);
}

void NitroMasterFade::SetWhiteTexture() { material_->SetMainTexture(WhiteTexture()); }

void NitroMasterFade::SetColor(plat::Color c) {
  color_ = c;
  material_->SetColor("_Color", c);
}

void NitroMasterFade::Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
                             const std::string& owner) const {
  // Alpha alone decides, whatever the other channels hold.
  if (color_.a <= 0) return;
  renderer.Submit({mesh_, material_, camera, plat::Mat4::Translate({-512, 384, kDepth}), kDepth, owner + " master fade"});
}

}  // namespace kx::nitro
