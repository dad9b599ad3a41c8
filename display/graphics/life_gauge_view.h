#pragma once
// The gauge view: a frame, an HP bar and a blink bar that shows the pending damage or heal.
// A bar's value is its node's x scale (0..100); the blink bar's colour steps through the
// template's damage or heal list. Built from the packaged template, the view hangs under the
// gauge object's cell drawer and submits its bars with the drawer's placement; without a
// template it keeps its numbers and draws nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "display/cell/nitro_cell_drawer.h"
#include "display/graphics/life_gauge_template.h"
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace kx::nitro {

struct GaugeSprite {
  static constexpr float MinScale = 0, MaxScale = 100;
  static constexpr std::uint32_t Triangles[6] = {0, 1, 2, 1, 3, 2};
  float val = 0;  // the node's x scale
  int colorIndex = 0;
  bool heal = false;
  float brightness = 0;

  // Drawing, from the template.
  std::shared_ptr<plat::render::Texture> Tex;
  int Priority = 0;
  std::vector<plat::Color> DamegeColors, HealColors;
  std::shared_ptr<plat::render::Mesh> mesh;
  std::shared_ptr<plat::render::Material> material;
  plat::Vec3 position{0, 0, 0};  // local, in the view's units
  float scaleY = 1;

  // Material, mesh of the texture's size, placement; nothing drawn without a texture.
  void Init(const GaugeSpriteDef& def, std::shared_ptr<plat::render::Texture> tex, float scale);
  void InitMesh(float w, float h);
  void SetVal(float v);
  void AddVal(float v);
  void SetColor(int index, bool healColor);
  void ResetColor() { SetColor(0, false); }
  void SetBrightnessVal(float v);
  void Clear();
  int CurrentBarValue() const { return static_cast<int>(val); }
  void Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
              const plat::Mat4& view, const std::string& label) const;
};

class Lifegauge : public CellNodeView {
 public:
  static constexpr int MinHP = 0, MaxHP = 100;

  // Numbers only: the colour lists' lengths stand for the template's.
  explicit Lifegauge(int damageColors = 1, int healColors = 1);
  // With the template's bars, their textures loaded from the pack.
  explicit Lifegauge(const LifegaugeTemplate& t);

  GaugeSprite HpBar, BlinkBar, Frame;
  float SpriteScale = 100;
  std::int16_t CurrentHp = 0;
  std::int16_t ConversionVal = 0;
  float onceConversionVal = 0;

  // Hangs the view under the gauge object's drawer (none: the view is kept but not drawn).
  void Init(const std::shared_ptr<NitroCellDrawer>& gaugeNode, const std::shared_ptr<Lifegauge>& self);
  void SetHp(int hp);
  void InitHpBar(float v);
  void SetDamegeVal(int v);
  void SetHealVal(int v);
  void SetOnceConversionVal(int count);
  void UpdateBarByDamege() { BlinkBar.AddVal(-onceConversionVal); }
  void UpdateBarByHeal() { HpBar.AddVal(onceConversionVal); }
  void AddHp(float v) { HpBar.AddVal(v); }
  void SubHp(float v) { BlinkBar.AddVal(v); }
  void DamegeBlink(std::uint32_t i);
  void HealBlink(std::uint32_t i);
  void BlinkOff();
  void SetBrightnessVal(float v);
  // Clears the bars and leaves the drawer.
  void Delete();

  // The view's local scale: 1 / (4 * SpriteScale) in x and y, at the node's origin.
  plat::Mat4 LocalMatrix() const;
  void Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
              const plat::Mat4& node, const std::string& owner) const override;

 private:
  int damageColors_, healColors_;
  std::weak_ptr<NitroCellDrawer> node_;
};

}  // namespace kx::nitro
