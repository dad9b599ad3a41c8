#pragma once
// One drawn instance of a touch-screen sprite: an image on a quad under the main 2D engine's
// object root, with the sprite shader's alpha, blend and brightness. The sprite service keeps
// one per request of a frame and reuses it by key from frame to frame.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace kx::graphics {

class SpriteDrawer {
 public:
  // Image pixels per world unit of an imported image; the drawer multiplies it back in.
  static constexpr float SPRITE_WIDTH_DEFAULT = 100.0f;
  static constexpr float SPRITE_HEIGHT_DEFAULT = 100.0f;

  // The drawer is found by (SpriteID, Pressed): a pressed look is a key of its own. The old
  // key "number + 92" made sprite 0 pressed and sprite 92 the same key.
  std::int16_t SpriteID = -1;
  bool Pressed = false;
  bool IsUsed = false;
  // 0 brightness and register alpha, 1 always register alpha, other values register alpha only.
  std::uint8_t ColorMode = 0;

  // Binds the image and places the drawer; a missing image leaves it unrequested.
  void UseNew(std::int16_t key, bool pressed, std::shared_ptr<plat::render::Texture> image, float x, float y,
              int priority, bool flipH, bool flipV, float scaleW, float scaleH, bool hd);
  // Places a bound drawer and marks it requested. Scales are factors.
  void UseUpdate(float x, float y, int priority, bool flipH, bool flipV, float scaleW, float scaleH, bool hd);
  void ResetShaderParameter();
  void SetAlpha(float a);
  void SetBlend(float b);
  void SetBrightness(float b);
  void SetColor(plat::Color c);
  void Refresh() { IsUsed = false; }
  void SetRotationZ(float degrees) { rotZ_ = degrees; }

  const std::string& Name() const { return name_; }
  bool HasRenderer() const { return material_ != nullptr; }
  const std::shared_ptr<plat::render::Texture>& Image() const { return image_; }
  const plat::Vec3& LocalPosition() const { return position_; }
  const plat::Vec3& LocalScale() const { return scale_; }
  float RotationZ() const { return rotZ_; }
  float Alpha() const { return alpha_; }
  float Blend() const { return blend_; }
  float Brightness() const { return brightness_; }
  plat::Color Color() const { return color_; }
  const plat::render::Material* Material() const { return material_.get(); }
  // The image's drawn width and height in world units.
  plat::Vec2 DrawnSize() const;

  // This frame's draw item; root places the engine's object root on its screen.
  void Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
              const plat::Mat4& root, const std::string& owner) const;

 private:
  void PutFloat(std::string_view name, float v);

  // What a frame's request and the frame's end read and write come first, beside the keys.
  plat::Vec3 position_{0, 0, 0};
  plat::Vec3 scale_{1, 1, 1};
  plat::Vec2 imageSize_{0, 0};  // the bound image's size in world units, before scaling
  float rotZ_ = 0;
  float alpha_ = 1, blend_ = 0, brightness_ = 0;
  plat::Color color_{1, 1, 1, 1};
  // The material holds the values above (its colour once one was set): a value set again each
  // frame is not written into it again.
  bool floatsHeld_ = false, colorHeld_ = false;
  std::string name_;
  std::shared_ptr<plat::render::Texture> image_;
  std::shared_ptr<plat::render::Material> material_;
  std::shared_ptr<plat::render::Mesh> mesh_;
};

}  // namespace kx::graphics
