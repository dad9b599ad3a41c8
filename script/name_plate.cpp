// The name plate's sprite, place and material.
#include "script/name_plate.h"

#include <cstdio>

#include "platform/host.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"

namespace kx::script {

namespace {
constexpr const char* kAtlasPath = "_Message/NamePlate";
}

NamePlate::NamePlate(std::shared_ptr<plat::ui::Atlas> atlas) : atlas_(std::move(atlas)) {
  if (!atlas_ && plat::Host::HasInstance()) atlas_ = plat::ui::Atlas::Load(plat::Host::Instance().assets(), kAtlasPath);
  material_ = plat::render::Material::Create("Custom/Texture Transparent");
  if (atlas_) material_->SetMainTexture(atlas_->texture());
}

NamePlate::~NamePlate() { material_.reset(); }

std::string NamePlate::SpriteName(std::uint32_t name_no) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%02x", name_no);
  return buf;
}

void NamePlate::UpdatePosition(std::int32_t x_offset, std::int32_t y_offset, bool isWide) {
  const plat::Vec3& anchor = isWide ? widePos : defaultPos;
  position_ = {anchor.x + static_cast<float>(x_offset), anchor.y + static_cast<float>(y_offset), anchor.z};
}

void NamePlate::SetBrightnessVal(float val) {
  brightnessVal_ = val;
  // The stand-in shader takes the two derived values only.
  if (material_->shader() && material_->shader()->Declares("_BrightnessVal")) material_->SetFloat("_BrightnessVal", val);
  material_->SetFloat("_BrightnessABS", val < 0 ? -val : val);
  material_->SetFloat("_BrightnessOffset", val > 0 ? val : 0);
  // Hidden and shown again so that the sprite draws with the new values.
  if (visible_) {
    SetVisible(false);
    SetVisible(true);
  }
}

void NamePlate::Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera) const {
  if (!visible_ || !atlas_ || !atlas_->texture() || !camera) return;
  const plat::Rect* r = atlas_->Find(spriteName_);
  if (!r) return;
  const auto& t = *atlas_->texture();
  auto mesh = std::make_shared<plat::render::Mesh>(plat::render::Mesh::Quad(r->width, r->height));
  const float u0 = r->x / static_cast<float>(t.width()), u1 = (r->x + r->width) / static_cast<float>(t.width());
  // Atlas texels run from the top-left; the quad's uvs from the bottom-left.
  const float v1 = 1.0f - r->y / static_cast<float>(t.height());
  const float v0 = 1.0f - (r->y + r->height) / static_cast<float>(t.height());
  mesh->uvs = {{u0, v0}, {u0, v1}, {u1, v0}, {u1, v1}};
  // The sprite's left edge sits on the anchor, vertically centred on it.
  // In front of the screen's backgrounds and cells.
  constexpr float kDepth = 10.0f;
  const plat::Vec3 at{position_.x, position_.y + r->height / 2, kDepth};  // the quad's top-left corner
  renderer.Submit({mesh, material_, camera, plat::Mat4::Translate(at), kDepth, "name plate " + spriteName_});
}

}  // namespace kx::script
