#pragma once
// The renderer display code talks to. Each frame it submits draw items (mesh, material,
// transform, camera, sort key); at the frame's end the host's display executes them
// through a backend, or, without one, only runs the cameras' post-render hooks. What was
// submitted and how it will be drawn (Plan) can be inspected without a GPU.
//
//   auto cam = renderer.CreateCamera(render::Screen::Lower);
//   auto mat = render::Material::Create("Custom/Texture Transparent");
//   mat->SetMainTexture(render::Texture::FromImage(picture));
//   renderer.Submit({mesh, mat, cam, Mat4::Translate({-512, 384, 99}), 99, "bg3"});
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace plat::render {

struct DrawItem {
  std::shared_ptr<const Mesh> mesh;
  std::shared_ptr<const Material> material;
  std::shared_ptr<Camera> camera;
  Mat4 transform;      // the mesh's local space to world space
  float sortKey = 0;   // distance: larger keys draw first (behind), equal keys in submission order
  std::string label{};  // what drew it ("bg2", "cell 7"), for tests and logs
  // Drawn only inside this rectangle of the camera's target, in pixels from its top-left
  // corner, y down (a GUI's clip rectangle); none: the whole viewport.
  std::optional<Rect> scissor{};
};

// A run of items drawn with one material and one state in one call.
struct Batch {
  const Material* material = nullptr;
  RenderState state;
  std::vector<const DrawItem*> items;
  std::optional<Rect> scissor;  // the items' own, clipped to the viewport
};

struct CameraPass {
  std::shared_ptr<Camera> camera;
  std::vector<Batch> batches;
  int culled = 0;  // items outside the view or their scissor, or under an opaque full-view item
  int rejected = 0;  // items whose mesh was changed after submission into one that cannot be drawn
  bool covered = false;  // an opaque item covers the whole view: clearing colour is wasted
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void BeginFrame() {}
  virtual void RenderPass(const CameraPass& pass) = 0;
};

class Renderer {
 public:
  // A camera drawn every frame while someone holds it (targetTexture may be set later).
  std::shared_ptr<Camera> CreateCamera(Screen screen = Screen::Upper);

  // Drops the last frame's items (the host calls it when a frame begins).
  void BeginFrame() { items_.clear(); }
  // False (logged) for an item that cannot be drawn: no mesh, material or camera, a
  // damaged mesh, or a material without shader.
  bool Submit(DrawItem item);
  const std::vector<DrawItem>& submitted() const { return items_; }

  // Cameras in drawing order (render-texture targets first, then screens, each by depth)
  // with their items sorted, culled and batched. Meshes are shared and may change after
  // Submit, so each is checked again here; one that can no longer be drawn is left out
  // (logged).
  std::vector<CameraPass> Plan() const;
  // Plans and hands every pass to the backend (may be null), then calls post-render hooks.
  void Execute(RenderBackend* backend);

 private:
  std::vector<std::weak_ptr<Camera>> cameras_;
  std::vector<DrawItem> items_;
  bool executing_ = false;  // hooks run then; a submit would move the items being drawn
};

// Whether the item's output alpha is 1 wherever it draws, so "over" blending changes nothing.
bool OutputAlphaIsOne(const DrawItem& item);

}  // namespace plat::render
