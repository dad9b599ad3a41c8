/*
 * Keeps the gauge's numbers and draws them as three textured quads. Lifegauge turns hit points and
 * pending changes into bar values, and each GaugeSprite uses its value as horizontal scale. For
 * damage the HP bar jumps down and the blink bar follows; for a heal the blink bar jumps up and
 * the HP bar follows. SetDamegeVal or SetHealVal must come before SetOnceConversionVal, which
 * divides the amount they store.
 */
#include "display/graphics/life_gauge_view.h"

#include <algorithm>
#include <cmath>

#include "display/nitro/packaged_texture.h"
#include "platform/render/shader.h"

namespace kx::nitro {

void GaugeSprite::Init(const GaugeSpriteDef& def, std::shared_ptr<plat::render::Texture> tex, float scale) {
  Tex = std::move(tex);
  Priority = def.Priority;
  DamegeColors = def.DamegeColors;
  HealColors = def.HealColors;
  // Without a texture there is no mesh or material, so Submit skips the sprite while its value and
  // colour index still work.
  if (!Tex) return;
  material = plat::render::Material::Create("Custom/Texture Transparent");
  material->SetMainTexture(Tex);
  InitMesh(static_cast<float>(Tex->width()), static_cast<float>(Tex->height()));
  mesh->name = "Message Material " + Tex->name();
  position = {def.position.x * scale, def.position.y * scale, def.position.z + static_cast<float>(Priority)};
  scaleY = scale;
  val = scale;
  // Colour and brightness may have been set before the mesh and material existed, so the stored
  // values are applied again now.
  SetColor(colorIndex, heal);
  SetBrightnessVal(brightness);
}

void GaugeSprite::InitMesh(float w, float h) {
  // Origin at the top-left corner, growing right and down.
  mesh = std::make_shared<plat::render::Mesh>();
  // The left edge sits at x = 0, so scaling x by the bar value shortens the bar from the right.
  mesh->positions = {{0, -h, 0}, {0, 0, 0}, {w, -h, 0}, {w, 0, 0}};
  mesh->uvs = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  mesh->indices.assign(std::begin(Triangles), std::end(Triangles));
  mesh->colors.assign(4, plat::Color{1, 1, 1, 1});
}

void GaugeSprite::SetVal(float v) { val = std::clamp(v, MinScale, MaxScale); }
void GaugeSprite::AddVal(float v) { SetVal(val + v); }

void GaugeSprite::SetColor(int index, bool healColor) {
  colorIndex = index;
  heal = healColor;
  const auto& list = healColor ? HealColors : DamegeColors;
  if (!mesh || list.empty()) return;
  // The index wraps round the list: with 4 colours, index 5 picks entry 1.
  const plat::Color c = list[static_cast<std::size_t>(index) % list.size()];
  mesh->colors.assign(mesh->positions.size(), c);
}

void GaugeSprite::SetBrightnessVal(float v) {
  brightness = v;
  if (!material || !material->shader()) return;
  // One signed value feeds three shader inputs: -0.5 gives -0.5, magnitude 0.5 and offset 0. Names
  // the shader does not declare are skipped.
  for (auto [name, value] : {std::pair{"_BrightnessVal", v}, std::pair{"_BrightnessABS", std::fabs(v)},
                             std::pair{"_BrightnessOffset", std::max(v, 0.0f)}})
    if (material->shader()->Declares(name)) material->SetFloat(name, value);
}

void GaugeSprite::Clear() {
  mesh.reset();
  material.reset();
}

void GaugeSprite::Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
                         const plat::Mat4& view, const std::string& label) const {
  if (!mesh || !material || val <= 0) return;
  // Only x follows the bar value; the height stays at the template scale.
  const plat::Mat4 t = view * plat::Mat4::TRS(position, {}, {val, scaleY, 1});
  renderer.Submit({mesh, material, camera, t, t.at(2, 3), label});
}

// Negative counts become 0, which the blink methods test before taking a remainder.
Lifegauge::Lifegauge(int damageColors, int healColors)
    : damageColors_(std::max(damageColors, 0)), healColors_(std::max(healColors, 0)) {
  BlinkBar.ResetColor();
}

Lifegauge::Lifegauge(const LifegaugeTemplate& t)
    : SpriteScale(t.SpriteScale),
      damageColors_(static_cast<int>(t.BlinkBar.DamegeColors.size())),
      healColors_(static_cast<int>(t.BlinkBar.HealColors.size())) {
  HpBar.Init(t.HpBar, LoadPackagedTexture(t.HpBar.Tex), SpriteScale);
  BlinkBar.Init(t.BlinkBar, LoadPackagedTexture(t.BlinkBar.Tex), SpriteScale);
  Frame.Init(t.Frame, LoadPackagedTexture(t.Frame.Tex), SpriteScale);
  BlinkBar.ResetColor();
  onceConversionVal = 0;
}

void Lifegauge::Init(const std::shared_ptr<NitroCellDrawer>& gaugeNode, const std::shared_ptr<Lifegauge>& self) {
  // Leaves the previous drawer first, so the view is not attached to two at once. The drawer is
  // held weakly and may already be gone.
  if (auto old = node_.lock()) old->DetachView(this);
  node_ = gaugeNode;
  // The view attaches only through a shared pointer to itself; one to another view would hang the
  // wrong object in the drawer.
  if (gaugeNode && self.get() == this) gaugeNode->AttachView(self);
}

void Lifegauge::Delete() {
  HpBar.Clear();
  BlinkBar.Clear();
  Frame.Clear();
  if (auto n = node_.lock()) n->DetachView(this);
  node_.reset();
}

// Cancels the scale built into the sprites: at SpriteScale 100 and value 100, a texel measures 100
// / 400 = 0.25 units.
plat::Mat4 Lifegauge::LocalMatrix() const {
  const float s = 1.0f / (4.0f * SpriteScale);
  return plat::Mat4::TRS({0, 0, 0}, {}, {s, s, 1});
}

void Lifegauge::Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
                       const plat::Mat4& node, const std::string& owner) const {
  const plat::Mat4 view = node * LocalMatrix();
  Frame.Submit(renderer, camera, view, owner + " gauge frame");
  BlinkBar.Submit(renderer, camera, view, owner + " gauge blink bar");
  HpBar.Submit(renderer, camera, view, owner + " gauge hp bar");
}

// Changes the number only; the bars move when InitHpBar or BlinkOff is called.
void Lifegauge::SetHp(int hp) { CurrentHp = static_cast<std::int16_t>(std::clamp(hp, MinHP, MaxHP)); }

void Lifegauge::InitHpBar(float v) {
  HpBar.SetVal(v);
  BlinkBar.SetVal(v);
}

// Shortens the HP bar and leaves the blink bar where it was, so the gap shows the loss. At 70, a
// loss of 30 puts the HP bar at 40, and a loss of 90 is cut to 70.
void Lifegauge::SetDamegeVal(int v) {
  ConversionVal = static_cast<std::int16_t>(v);
  if (CurrentHp - v < MinHP) ConversionVal = static_cast<std::int16_t>(CurrentHp - MinHP);
  HpBar.SetVal(static_cast<float>(CurrentHp - ConversionVal));
  BlinkBar.SetColor(0, false);
}

void Lifegauge::SetHealVal(int v) {
  ConversionVal = static_cast<std::int16_t>(v);
  if (CurrentHp + v > MaxHP) ConversionVal = static_cast<std::int16_t>(MaxHP - CurrentHp);
  // The blink bar runs ahead to the healed value while the HP bar stays behind to be filled by
  // UpdateBarByHeal.
  BlinkBar.SetVal(static_cast<float>(CurrentHp + ConversionVal));
  BlinkBar.SetColor(0, true);
}

void Lifegauge::SetOnceConversionVal(int count) {
  // A count of 0 means no movement and avoids dividing by zero.
  onceConversionVal = count == 0 ? 0.0f : static_cast<float>(ConversionVal) / static_cast<float>(count);
}

void Lifegauge::DamegeBlink(std::uint32_t i) {
  BlinkBar.SetColor(damageColors_ ? static_cast<int>(i % static_cast<std::uint32_t>(damageColors_)) : 0, false);
}

void Lifegauge::HealBlink(std::uint32_t i) {
  BlinkBar.SetColor(healColors_ ? static_cast<int>(i % static_cast<std::uint32_t>(healColors_)) : 0, true);
}

void Lifegauge::BlinkOff() {
  BlinkBar.SetColor(0, false);
  // Drops a pending preview by bringing both bars back to CurrentHp.
  InitHpBar(CurrentHp);
}

void Lifegauge::SetBrightnessVal(float v) {
  HpBar.SetBrightnessVal(v);
  BlinkBar.SetBrightnessVal(v);
  Frame.SetBrightnessVal(v);
}

}  // namespace kx::nitro
