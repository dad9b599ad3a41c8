/*
 * Turns one sprite request into a textured quad and later into a draw item. UseNew binds an image,
 * builds its quad and hands over to UseUpdate, which sets scale, position and the request mark; a
 * drawer that already has its image needs just UseUpdate. The setters remember the last value and
 * skip the material write when the material already holds it. Submit combines the stored placement
 * with the caller's root and changes nothing in the drawer.
 */
#include "display/graphics/sprite_drawer.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "platform/render/shader.h"

namespace kx::graphics {
namespace {

const plat::render::Shader* SpriteShader() {
  static const plat::render::Shader* s = plat::render::FindShader("Custom/Monoclome");
  return s;
}

// Bit for bit, so a -0 replacing a 0 is still written.
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

void SpriteDrawer::UseNew(std::int16_t key, bool pressed, std::shared_ptr<plat::render::Texture> image, float x,
                          float y, int priority, bool flipH, bool flipV, float scaleW, float scaleH, bool hd) {
  if (!image) return;
  name_ = image->name();
  SpriteID = key;
  Pressed = pressed;
  if (!material_) {
    material_ = std::make_shared<plat::render::Material>(SpriteShader());
    // A new material holds none of the cached values, so both flags drop first; otherwise
    // ResetShaderParameter would skip the defaults 1, 0 and 0 as unchanged.
    floatsHeld_ = colorHeld_ = false;
  }
  ResetShaderParameter();
  image_ = std::move(image);
  material_->SetMainTexture(image_);
  // A unit of the quad is one imported image pixel over SPRITE_WIDTH_DEFAULT, centred.
  const float w = static_cast<float>(image_->width()) / SPRITE_WIDTH_DEFAULT;
  const float h = static_cast<float>(image_->height()) / SPRITE_HEIGHT_DEFAULT;
  imageSize_ = {w, h};
  auto quad = plat::render::Mesh::Quad(w, h);
  for (auto& p : quad.positions) p = {p.x - w / 2, p.y + h / 2, 0};
  quad.name = name_;
  mesh_ = std::make_shared<plat::render::Mesh>(std::move(quad));
  UseUpdate(x, y, priority, flipH, flipV, scaleW, scaleH, hd);
}

plat::Vec2 SpriteDrawer::DrawnSize() const {
  if (!image_) return {0, 0};
  return {imageSize_.x * std::fabs(scale_.x), imageSize_.y * std::fabs(scale_.y)};
}

void SpriteDrawer::UseUpdate(float x, float y, int priority, bool flipH, bool flipV, float scaleW, float scaleH,
                             bool hd) {
  const float k = hd ? 1.0f : 4.0f;
  // A flip is a negative scale, and DrawnSize takes its magnitude. For a 100 pixel wide image at
  // factor 1 with hd false, the quad is 1 wide, the scale 400, and x = 10 gives 4 * 10 + 200 = 240
  // for the centre, so the left edge stands at 40.
  scale_ = {(flipH ? -1.0f : 1.0f) * scaleW * SPRITE_WIDTH_DEFAULT * k,
            (flipV ? -1.0f : 1.0f) * scaleH * SPRITE_HEIGHT_DEFAULT * k, 1};
  const plat::Vec2 size = DrawnSize();
  // The pressed look keeps the depth of its old key, number + 92.
  const int depthKey = SpriteID + (Pressed ? 92 : 0);
  // y grows downwards in a request and upwards here, hence the minus. Priority 2 with depth key 50
  // gives z = 200 + 10 + 5 = 215.
  position_ = {k * x + size.x / 2, -(k * y + size.y / 2),
               static_cast<float>(priority) * 100.0f + 10.0f + static_cast<float>(depthKey) * 0.1f};
  IsUsed = true;
}

void SpriteDrawer::PutFloat(std::string_view name, float v) {
  if (material_ && material_->shader() && material_->shader()->Declares(name)) material_->SetFloat(name, v);
}

void SpriteDrawer::ResetShaderParameter() {
  SetAlpha(1);
  SetBlend(0);
  SetBrightness(0);
  floatsHeld_ = material_ != nullptr;
}

void SpriteDrawer::SetAlpha(float a) {
  if (floatsHeld_ && Same(a, alpha_)) return;
  alpha_ = a;
  PutFloat("_AlphaVal", a);
}

void SpriteDrawer::SetBlend(float b) {
  if (floatsHeld_ && Same(b, blend_)) return;
  blend_ = b;
  PutFloat("_BlendVal", b);
}

void SpriteDrawer::SetBrightness(float b) {
  if (floatsHeld_ && Same(b, brightness_)) return;
  brightness_ = b;
  PutFloat("_BrightnessVal", b);
  PutFloat("_BrightnessABS", std::fabs(b));
  PutFloat("_BrightnessOffset", b > 0 ? b : 0.0f);
}

void SpriteDrawer::SetColor(plat::Color c) {
  const bool same = Same(c.r, color_.r) && Same(c.g, color_.g) && Same(c.b, color_.b) && Same(c.a, color_.a);
  if (colorHeld_ && same) return;
  color_ = c;
  // Without a material the colour is just remembered and colorHeld_ stays false, so the next call
  // writes even an equal colour.
  if (!material_) return;
  material_->SetColor("_Color", c);
  colorHeld_ = true;
}

void SpriteDrawer::Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
                          const plat::Mat4& root, const std::string& owner) const {
  if (!material_ || !mesh_ || !image_) return;
  const plat::Mat4 t =
      root * plat::Mat4::TRS(position_, plat::Quat::AxisAngle({0, 0, 1}, rotZ_ * std::numbers::pi_v<float> / 180.0f),
                             scale_);
  renderer.Submit({mesh_, material_, camera, t, t.at(2, 3), owner + " sprite " + name_});
}

}  // namespace kx::graphics
