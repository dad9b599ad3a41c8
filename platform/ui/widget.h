#pragma once
// Widgets: components that draw quads. A UI camera collects the active widgets below its
// node each frame, orders them by panel depth, widget depth and hierarchy order, and submits
// one draw item per widget with its quads already in world units.
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/node.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace plat::ui {

// A quad in the widget's local units (y up) with texture coordinates (v up) and its colour.
struct UIQuad {
  Vec2 p0, p1;           // bottom-left, top-right
  Vec2 uv0{0, 0}, uv1{1, 1};
  Color color{1, 1, 1, 1};
};

class Widget : public Component {
 public:
  Color color{1, 1, 1, 1};
  int depth = 0;
  float width = 100, height = 100;
  Vec2 pivot{0.5f, 0.5f};  // 0..1 of the size; (0.5, 0.5) centres the widget on its node

  // The setter the toolkit's own code uses; writing `color` directly is seen next frame too
  // (geometry is rebuilt every frame), MarkAsChanged only counts.
  void SetColor(Color c) { color = c; MarkAsChanged(); }
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; MarkAsChanged(); }
  void MarkAsChanged() { ++changes_; }
  unsigned changes() const { return changes_; }

  // Colour alpha times the alpha of every panel on this node and above.
  float FinalAlpha() const;
  // False when a panel on this node or above is disabled (hidden).
  bool VisibleByPanels() const;
  // The widget's rectangle in local units.
  Rect LocalRect() const;
  // The rectangle's corners in world units (bounding box).
  Rect WorldRect() const;

  // This frame's quads in local units, colours without the panels' alpha.
  virtual void Fill(std::vector<UIQuad>& out) const;
  virtual std::shared_ptr<render::Texture> texture() const { return nullptr; }
  // The material the widget is drawn with (by default one per texture, shader
  // "Custom/Texture Transparent"; a solid white texture when there is none).
  virtual std::shared_ptr<const render::Material> material() const;
  // Makes the widget the size of its sprite or text, where that has a meaning.
  virtual void MakePixelPerfect() {}

  static const std::shared_ptr<render::Texture>& WhiteTexture();

 private:
  unsigned changes_ = 0;
  mutable std::shared_ptr<render::Material> material_;
  mutable std::shared_ptr<render::Texture> materialTexture_;
};

template <class T>
class WidgetOf : public Widget {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<T>(static_cast<const T&>(*this)); }
};

// A plain rectangle in its colour (masks, dimmers, frames).
class SolidRect : public WidgetOf<SolidRect> {};

// Draws a given mesh (local units) with a given material: quads that are not a sprite.
class MeshWidget : public WidgetOf<MeshWidget> {
 public:
  std::shared_ptr<render::Mesh> mesh;
  std::shared_ptr<render::Material> meshMaterial;
  void Fill(std::vector<UIQuad>& out) const override;
  std::shared_ptr<const render::Material> material() const override { return meshMaterial; }
};

}  // namespace plat::ui
