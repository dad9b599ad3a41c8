/*
 * Supplies the default geometry, opacity, visibility and material of widgets. Both panel queries
 * walk from the widget's node to the root on each call and skip destroyed panels, so no panel
 * state is cached here. The material is kept between calls and replaced when the texture differs.
 */
#include "platform/ui/widget.h"

#include <algorithm>

#include "platform/host.h"
#include "platform/ui/panel.h"

namespace plat::ui {

// Disabled panels still multiply in: colour alpha 0.5 under panels of 0.5 and 0.8 gives 0.2.
float Widget::FinalAlpha() const {
  float a = color.a;
  for (const Node* n = node(); n != nullptr; n = n->parent())
    for (auto& c : n->components())
      if (auto* p = ComponentCast<Panel>(c.get()); p != nullptr && !p->IsDestroyed()) a *= p->alpha;
  return a;
}

bool Widget::VisibleByPanels() const {
  for (const Node* n = node(); n != nullptr; n = n->parent())
    for (auto& c : n->components())
      if (auto* p = ComponentCast<Panel>(c.get()); p != nullptr && !p->IsDestroyed() && !p->enabled()) return false;
  return true;
}

// A 100 by 40 widget with pivot (0.5, 0.5) gives x -50, y -20.
Rect Widget::LocalRect() const { return {-pivot.x * width, -pivot.y * height, width, height}; }

Rect Widget::WorldRect() const {
  Rect r = LocalRect();
  Mat4 m = node()->LocalToWorld();
  Vec3 a = m.TransformPoint({r.x, r.y, 0}), b = m.TransformPoint({r.x + r.width, r.y + r.height, 0});
  // A negative scale swaps the corners; min and abs keep the size non-negative.
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void Widget::Fill(std::vector<UIQuad>& out) const {
  Rect r = LocalRect();
  out.push_back({{r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 0}, {1, 1}, color});
}

namespace {
struct WhiteTex {
  std::shared_ptr<render::Texture> texture = render::Texture::FromImage(Image(1, 1, 0xFFFFFFFF), "ui white");
};
}  // namespace

const std::shared_ptr<render::Texture>& Widget::WhiteTexture() { return Host::Instance().Local<WhiteTex>().texture; }

std::shared_ptr<const render::Material> Widget::material() const {
  const auto own = texture();
  // Not copied: asked for every widget in every frame.
  const auto& tex = own ? own : WhiteTexture();
  if (!material_ || materialTexture_ != tex) {
    material_ = render::Material::Create("Custom/Texture Transparent");
    material_->SetMainTexture(tex);
    // Holding the texture keeps its address from being reused, so the pointer comparison above
    // stays reliable.
    materialTexture_ = tex;
  }
  return material_;
}

void MeshWidget::Fill(std::vector<UIQuad>& out) const {
  // Drawn from the mesh itself by the camera; nothing to add here.
  (void)out;
}

}  // namespace plat::ui
