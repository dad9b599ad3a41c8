#pragma once
// The speaker's name plate over a message window: one sprite of the name atlas chosen by
// the name number ("0x" and two or more lower-case hex digits), placed at its layout's
// anchor plus the window's slide, drawn with its own material so the text's brightness can
// be handed to it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/sprite.h"

namespace kx::script {

class NamePlate {
 public:
  // The atlas of every name sprite; "_Message/NamePlate" of the pack when none is given
  // (a missing one draws nothing).
  explicit NamePlate(std::shared_ptr<plat::ui::Atlas> atlas = nullptr);
  ~NamePlate();
  NamePlate(const NamePlate&) = delete;
  NamePlate& operator=(const NamePlate&) = delete;

  static std::string SpriteName(std::uint32_t name_no);

  void UpdatePosition(std::int32_t x_offset, std::int32_t y_offset, bool isWide);
  void SetCameraDepth(std::int32_t depth) { cameraDepth_ = depth; }
  void SetNameNo(std::uint32_t name_no) { spriteName_ = SpriteName(name_no); }
  void SetVisible(bool enable) { visible_ = enable; }
  void SetBrightnessVal(float val);

  bool visible() const { return visible_; }
  const std::string& spriteName() const { return spriteName_; }
  const plat::Vec3& position() const { return position_; }
  std::int32_t cameraDepth() const { return cameraDepth_; }
  float brightnessVal() const { return brightnessVal_; }
  const std::shared_ptr<plat::render::Material>& material() const { return material_; }
  const std::shared_ptr<plat::ui::Atlas>& atlas() const { return atlas_; }

  // Game-screen layout (1024 x 768, y up from the screen centre): the plate's anchors.
  // The left end of the window's name tab, halfway up it.
  plat::Vec3 defaultPos{-488, -158, 0};
  plat::Vec3 widePos{-488, -158, 0};

  // This frame's plate on the camera of the window's screen; nothing while hidden or when
  // the atlas lacks the sprite.
  void Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera) const;

 private:
  std::shared_ptr<plat::ui::Atlas> atlas_;
  std::shared_ptr<plat::render::Material> material_;
  std::string spriteName_;
  bool visible_ = false;
  plat::Vec3 position_{};
  std::int32_t cameraDepth_ = 0;
  float brightnessVal_ = 0;
};

}  // namespace kx::script
