/*
 * Stands in for a routed drawer on the screen: a quad with its own material that shows the
 * off-screen texture. Create, Init and Register come in that order, then the first SetTexture
 * builds the quad and Submit draws it. A null node_ marks a disposed bridge, which submits
 * nothing.
 */
#include "display/cell/nitro_cell_drawer_bridge.h"

#include "display/cell/nitro_cell_drawer.h"
#include "display/graphics/offscreen_renderer.h"
#include "platform/render/shader.h"

namespace kx::nitro {

std::shared_ptr<NitroCellDrawerBridge> NitroCellDrawerBridge::Create(std::string name,
                                                                     const graphics::OffScreenNode* parent) {
  std::shared_ptr<NitroCellDrawerBridge> b(new NitroCellDrawerBridge());
  b->node_ = std::make_shared<graphics::OffScreenNode>(std::move(name));
  b->node_->parent = parent;
  b->node_->bridge = b;
  return b;
}

void NitroCellDrawerBridge::Init(EngineType t) {
  InitMaterial();
  // The screen's centre in the object root's 4x units: a screen-sized quad covers it.
  position_ = {512, -384, 0};
  type = t;
}

void NitroCellDrawerBridge::InitMaterial() {
  if (!m_meshFilter) m_meshFilter = std::make_shared<plat::render::Mesh>();
  if (!m_material) m_material = std::make_shared<plat::render::Material>(NitroCellDrawer::TransparentShader());
}

void NitroCellDrawerBridge::Register(graphics::OffScreenRenderer& renderer,
                                     const std::shared_ptr<graphics::OffScreenNode>& drawerNode) {
  if (!node_) return;
  // Held weakly, so the bridge doesn't keep the renderer alive and Dispose copes with one that has
  // gone.
  renderer_ = renderer.weak_from_this();
  renderer.AddDrawer(node_, drawerNode);
}

// True means the active bridge has a texture. The first one stays until Clear; a different texture
// passed later is ignored.
bool NitroCellDrawerBridge::SetTexture(const std::shared_ptr<plat::render::Texture>& texture) {
  if (!m_material || !node_ || !node_->active || !texture) return false;
  if (m_material->mainTexture()) return true;
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // Corners run lower left, upper left, lower right, upper right. A 1024 by 768 texture around
  // (512, -384) spans x 0 to 1024 and y 0 to -768.
  vertices = {{{-w / 2, -h / 2, 0}, {-w / 2, h / 2, 0}, {w / 2, -h / 2, 0}, {w / 2, h / 2, 0}}};
  m_meshFilter->Clear();
  m_meshFilter->name = "bridge";
  m_meshFilter->positions.assign(vertices.begin(), vertices.end());
  m_meshFilter->uvs.assign(uvs.begin(), uvs.end());
  m_meshFilter->indices.assign(Triangles.begin(), Triangles.end());
  m_material->SetMainTexture(texture);
  return true;
}

void NitroCellDrawerBridge::Clear() {
  if (m_material) m_material->SetMainTexture(nullptr);
  if (m_meshFilter) m_meshFilter->Clear();
}

// The node is released last because the renderer needs it to find the entry to delete. A second
// call returns at once.
void NitroCellDrawerBridge::Dispose() {
  if (!node_) return;
  Clear();
  m_meshFilter.reset();
  m_material.reset();
  if (auto r = renderer_.lock()) r->DeleteFromNode(*node_);
  renderer_.reset();
  node_.reset();
}

// A null shader leaves the current one in place.
void NitroCellDrawerBridge::SetShader(const plat::render::Shader* shader) {
  if (m_material && shader) m_material->SetShader(shader);
}

// A property the shader doesn't declare is dropped silently; the drawer's record still has it for
// a later shader.
void NitroCellDrawerBridge::SetFloat(std::string_view name, float v) {
  if (m_material && m_material->shader() && m_material->shader()->Declares(name)) m_material->SetFloat(name, v);
}

void NitroCellDrawerBridge::Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
                                   const plat::Mat4& root, const std::string& owner) const {
  // Also while the mesh is still empty: the texture may come from this frame's off-screen
  // render, which runs before the screens are drawn.
  if (!node_ || !node_->active || !m_material) return;
  const plat::Mat4 t = root * plat::Mat4::Translate(position_);
  // Element (2, 3) is the z of the translation, passed on as the item's depth.
  renderer.Submit({m_meshFilter, m_material, camera, t, t.at(2, 3), owner + " bridge " + node_->name});
}

}  // namespace kx::nitro
