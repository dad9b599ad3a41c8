/*
 * Holds what both kinds of drawer share: creation and teardown, placement, off-screen routing and
 * shader floats. Meshes and materials are left to virtual hooks such as BuildSprite, InitMaterial
 * and SetFloat. A float normally goes through PutFloat, which records it in written_ and sends it
 * to the bridge while one exists, else to the drawer's own material. That record lets values be
 * moved or replayed when the route, shader or material changes.
 */
#include "display/cell/nitro_cell_drawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/cell/nitro_cell_drawer_bridge.h"
#include "display/graphics/offscreen_renderer.h"
#include "platform/log.h"
#include "platform/render/shader.h"

namespace kx::nitro {
namespace {

// The brightness b, clamped to -1..1, as the shaders read it.
template <class Put>
void PutBrightness(float b, Put put) {
  // For example, -0.5 gives value -0.5, absolute 0.5 and offset 0, while 1.5 is clamped and gives
  // 1 for all three.
  const float v = std::clamp(b, -1.0f, 1.0f);
  put("_BrightnessVal", v);
  put("_BrightnessABS", std::fabs(v));
  put("_BrightnessOffset", v > 0 ? v : 0.0f);
}

}  // namespace

// Looked up on the first call only; the static keeps that result, as in the three getters below.
const plat::render::Shader* NitroCellDrawer::TransparentShader() {
  static const plat::render::Shader* s = plat::render::FindShader("Custom/Texture Transparent");
  return s;
}
const plat::render::Shader* NitroCellDrawer::IndexShader() {
  static const plat::render::Shader* s = plat::render::FindShader("Index Color/Texture Transparent");
  return s;
}
const plat::render::Shader* NitroCellDrawer::IndexExShader() {
  static const plat::render::Shader* s = plat::render::FindShader("Index Color EX/Texture Transparent");
  return s;
}
const plat::render::Shader* NitroCellDrawer::DepthOnlyShader() {
  static const plat::render::Shader* s = plat::render::FindShader("Index Color EX/Texture Transparent DepthOnly");
  return s;
}

CellDrawerRef NitroCellDrawer::CreateFrom(std::shared_ptr<const CellAsset> asset, EngineType type) {
  if (!asset) return nullptr;
  CellDrawerRef d;
  // The same test as IsStandardScale, so the multi-part kind goes with scale 4 and the single mesh
  // with scale 1. Change both together.
  if (IpnceExtensions::IsUseRenderMultiException(asset->data) || !asset->data.IsHD)
    d = std::make_shared<NitroCellDrawerMulti>();
  else
    d = std::make_shared<NitroCellDrawerSimple>();
  d->m_type = type;
  d->m_data = std::move(asset);
  d->node_->name = "CellObj : " + d->m_data->name();
  d->SetLocalScale();
  d->Init();
  d->SetDisp(false);
  return d;
}

CellDrawerRef NitroCellDrawer::CreateFrom(const std::string& key, EngineType type) {
  return CreateFrom(IpnceLoader::Load(key), type);
}

// A disposed drawer has neither engine nor asset, so its clone is null.
CellDrawerRef NitroCellDrawer::Clone() const {
  if (engine_) return engine_->CreateCellObj(m_data);
  return CreateFrom(m_data, m_type);
}

void NitroCellDrawer::Dispose() {
  if (m_isDestroyed) return;
  Clear();
  if (m_bridge) m_bridge->Dispose();
  m_bridge.reset();
  m_isDestroyed = true;
  // The engine's list may hold the last reference.
  auto keep = weak_from_this().lock();
  // keep lives to the end of the function, so the write to engine_ below still lands on a live
  // object.
  if (engine_) engine_->RemoveCellObj(this);
  engine_ = nullptr;
}

// Placement, engine, bridge and the written floats stay, so SetNce can refill the same drawer.
void NitroCellDrawer::Clear() {
  m_data = nullptr;
  m_spriteIndex = 0;
  m_animIndex = 0;
  m_animPosX = m_animPosY = 0;
  ResetAnimState();
  m_nextFrame = 0;
  ClearMesh();
  ClearMaterial();
  if (m_bridge) m_bridge->Clear();
}

// The asset is taken by value, so it survives Clear even when it is the one already shown. Any
// factor from SetScale is lost; the position stays.
void NitroCellDrawer::SetNce(std::shared_ptr<const CellAsset> asset) {
  if (!asset) return;
  Clear();
  m_data = std::move(asset);
  node_->name = "CellObj : " + m_data->name();
  SetLocalScale();
  InitMaterial();
  SetSpriteToRenderer(0, 0, 0);
}

bool NitroCellDrawer::IsStandardScale() const {
  return !m_data || !m_data->data.IsHD || IpnceExtensions::IsUseRenderMultiException(m_data->data);
}

void NitroCellDrawer::SetLocalScale() {
  float s = IsStandardScale() ? 4.0f : 1.0f;
  scale_ = {s, s, 0.01f};
}

// Starts from the base scale each time, so calls do not build up: (2, 1) on a standard asset gives
// 8 and 4 however often it is called.
void NitroCellDrawer::SetScale(float sx, float sy) {
  SetLocalScale();
  scale_.x *= sx;
  scale_.y *= sy;
}

void NitroCellDrawer::SetPos(float x, float y, bool autoScale) {
  float k = autoScale ? 4.0f : 1.0f;
  position_.x = k * x;
  position_.y = -k * y;
}

void NitroCellDrawer::SetPriority(int prio, int order) {
  // Priority 2 with order 5 gives 265. Capping order at 31 keeps priority 2 at or below 291, clear
  // of priority 3, which starts at 360 for order 0.
  position_.z = static_cast<float>(prio * 100 + 60 + std::min(order, 31));
  if (m_bridge) m_bridge->SetPriority(position_.z);
}

void NitroCellDrawer::SetDisp(bool on) {
  active_ = on;
  if (m_bridge) m_bridge->SetActive(on);
}

std::string NitroCellDrawer::AssetName() const { return m_data ? m_data->name() : std::string(); }

void NitroCellDrawer::CreateBridge() {
  if (m_bridge || m_isDestroyed || !engine_) return;
  graphics::OffScreenRenderer* renderer = engine_->OffScreenTarget();
  if (!renderer) return;
  // The bridge takes the node's parent here, before Register puts the node under the renderer.
  auto bridge = NitroCellDrawerBridge::Create("dummy : " + AssetName(), node_->parent);
  bridge->Init(m_type);
  bridge->SetPriority(position_.z);
  bridge->SetActive(active_);
  node_->drawer = weak_from_this();
  bridge->Register(*renderer, node_);
  // Must be set before MoveFloats, which writes through m_bridge.
  m_bridge = std::move(bridge);
  MoveFloats(true);
}

void NitroCellDrawer::RemoveBridge() {
  if (!m_bridge) return;
  // Read before Dispose, since the bridge's node holds the place the drawer returns to.
  const graphics::OffScreenNode* parent = m_bridge->Node() ? m_bridge->Node()->parent : nullptr;
  m_bridge->Dispose();
  m_bridge.reset();
  node_->parent = parent;
  node_->name = "CellObj : " + AssetName();
  MoveFloats(false);
}

void NitroCellDrawer::MoveFloats(bool toBridge) {
  for (const auto& w : written_) {
    if (w.name == "_PaletteBase") continue;  // chooses the drawer's own palette row
    if (toBridge) {
      m_bridge->SetFloat(w.name, w.value);
      // SetFloat rather than PutFloat: the record must keep the wanted value, not the neutral one,
      // for the way back.
      SetFloat(w.name, plat::render::Material::DefaultFloat(w.name));
    } else {
      SetFloat(w.name, w.value);
    }
  }
}

// Call only while routed, as m_bridge is used unchecked.
void NitroCellDrawer::SetBridgeShader(const plat::render::Shader* shader) {
  m_bridge->SetShader(shader);
  for (const auto& w : written_)
    if (w.name != "_PaletteBase") m_bridge->SetFloat(w.name, w.value);
}

// With no asset or an index out of range, the sprite and position stay as they were.
void NitroCellDrawer::SetSpriteToRenderer(int index, float dx, float dy) {
  if (!m_data || index < 0 || index >= static_cast<int>(m_data->data.SpriteList.size())) return;
  m_spriteIndex = index;
  BuildSprite(m_data->data.SpriteList[static_cast<size_t>(index)]);
  // The offset is added to the current position in local units, without the factor 4, so repeated
  // calls accumulate.
  position_.x += dx;
  position_.y -= dy;
}

plat::Mat4 NitroCellDrawer::LocalMatrix() const {
  return plat::Mat4::TRS(position_, plat::Quat::AxisAngle({0, 0, 1}, rotZ_ * std::numbers::pi_v<float> / 180.0f),
                         scale_);
}

void NitroCellDrawer::AttachView(const std::shared_ptr<CellNodeView>& view) {
  if (!view) return;
  // Detaching first keeps a view attached twice from being drawn twice, and also drops expired
  // entries.
  DetachView(view.get());
  views_.push_back(view);
}

void NitroCellDrawer::DetachView(const CellNodeView* view) {
  std::erase_if(views_, [view](const std::weak_ptr<CellNodeView>& w) {
    auto v = w.lock();
    return !v || v.get() == view;
  });
}

std::size_t NitroCellDrawer::ViewCount() const {
  return static_cast<std::size_t>(
      std::count_if(views_.begin(), views_.end(), [](const auto& w) { return !w.expired(); }));
}

void NitroCellDrawer::SubmitViews(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
                                  const plat::Mat4& root, const std::string& owner) const {
  if (!active_ || m_isDestroyed || views_.empty()) return;
  const plat::Mat4 node = root * LocalMatrix();
  for (const auto& w : views_)
    if (auto v = w.lock()) v->Submit(renderer, camera, node, owner);
}

// The record stores the name as a view, so its characters must outlive the drawer.
void NitroCellDrawer::PutFloat(std::string_view name, float v) {
  // The names are literals: the same one is mostly the same pointer, told before any compare.
  Written* at = nullptr;
  for (auto& w : written_)
    if (w.name.data() == name.data() && w.name.size() == name.size()) {
      at = &w;
      break;
    }
  // Equal literals may have different addresses, so a miss by pointer is checked again by content.
  if (!at)
    for (auto& w : written_)
      if (w.name == name) {
        at = &w;
        break;
      }
  if (at) {
    // A skipped value never reaches a material made since; ReplayFloats supplies it there.
    if (at->value == v) return;  // the cell manager sets the same values every frame
    at->value = v;
  } else {
    written_.push_back({name, v});
  }
  if (EnableBridgeShader() && name != "_PaletteBase")
    m_bridge->SetFloat(name, v);
  else
    SetFloat(name, v);
}

float NitroCellDrawer::FloatValue(std::string_view name) const {
  for (const auto& w : written_)
    if (w.name == name) return w.value;
  return 0;
}

void NitroCellDrawer::ReplayFloats(plat::render::Material& m) const {
  for (const auto& w : written_)
    if (w.name != "_PaletteBase" && m.shader() && m.shader()->Declares(w.name)) m.SetFloat(w.name, w.value);
}

void NitroCellDrawer::SetBrightness(float b) {
  const float v = m_brightness_soft + b;
  // The sum is compared before clamping. putBrightness_ starts as NaN, which equals nothing, so
  // the first call always writes.
  if (v == putBrightness_) return;  // the same three values again
  putBrightness_ = v;
  PutBrightness(v, [this](std::string_view n, float v) { PutFloat(n, v); });
}

// Replaces any brightness set before: after SetBrightness(0.5), a soft value of 0.25 shows 0.25,
// not 0.75.
void NitroCellDrawer::SetBrightnessSoft(float b) {
  m_brightness_soft = b;
  SetBrightness(0);
}

void NitroCellDrawer::SetBrightnessNotBridge(float b) {
  if (!m_bridge) return SetBrightness(b);
  // Bypasses the record, so MoveFloats later restores the recorded values over these.
  PutBrightness(m_brightness_soft + b, [this](std::string_view n, float v) { SetFloat(n, v); });
}

void NitroCellDrawer::SetAlphaNotBridge(float a) {
  if (!m_bridge) return SetAlpha(a);
  SetFloat("_AlphaVal", a);
}

void NitroCellDrawer::ResetShaderParameter(bool soft) {
  SetAlpha(1);
  SetBlend(0);
  if (soft) {
    // The brightness on show stays until the next SetBrightness.
    m_brightness_soft = 0;
  } else {
    SetBrightness(0);
    m_brightness_soft = 0;
    // The call above still added the old soft part; this one puts the final 0.
    SetBrightness(0);
  }
}

}  // namespace kx::nitro
