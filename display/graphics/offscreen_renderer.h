#pragma once
// Off-screen rendering of cells: a cell drawer whose asset is drawn off screen stands under an
// off-screen renderer, whose camera draws it into a texture, and a visible dummy node shows
// that texture through its bridge. Of the dummies of one engine, one at a time shows it.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/cell/nitro_cell_drawer.h"
#include "display/graphics/offscreen_node.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"

namespace kx::graphics {

struct OffScreenCamera {
  std::shared_ptr<plat::render::Camera> Camera;
  std::function<void(const std::shared_ptr<plat::render::Texture>&)> OnPostRenderDelegate;
};

class OffScreenRenderer : public std::enable_shared_from_this<OffScreenRenderer> {
 public:
  // A camera drawing into a render texture of the screen's size; its renders reach OnPostRender.
  explicit OffScreenRenderer(plat::render::Renderer& renderer);
  ~OffScreenRenderer();
  OffScreenRenderer(const OffScreenRenderer&) = delete;
  OffScreenRenderer& operator=(const OffScreenRenderer&) = delete;

  static std::string ToKey(const OffScreenNode& node) { return node.name + "_" + std::to_string(node.instanceId); }
  // The drawer node, made bare when none is given; a dummy added twice keeps its first drawer
  // (logged).
  std::shared_ptr<OffScreenNode> AddDrawer(const std::shared_ptr<OffScreenNode>& dummy,
                                           std::shared_ptr<OffScreenNode> drawer);
  void DeleteFromNode(const OffScreenNode& dummy);
  // None (logged) for a dummy that was never added.
  std::shared_ptr<nitro::NitroCellDrawer> GetDrawerFromNode(const OffScreenNode& dummy) const;
  // Hands a rendered texture to one dummy: the current one while it is shown, else the first
  // in key order whose bridge takes it.
  void OnPostRender(const std::shared_ptr<plat::render::Texture>& texture);

  OffScreenCamera Camera;
  OffScreenNode node{"OffScreenRenderer"};
  std::map<std::string, std::shared_ptr<OffScreenNode>> drawers;
  std::map<std::string, std::shared_ptr<OffScreenNode>> dummies;
  std::shared_ptr<OffScreenNode> current;
};

class OffScreenRendererManager {
 public:
  // The newest manager is the shared one, until it goes.
  explicit OffScreenRendererManager(plat::render::Renderer& renderer);
  ~OffScreenRendererManager();
  OffScreenRendererManager(const OffScreenRendererManager&) = delete;
  OffScreenRendererManager& operator=(const OffScreenRendererManager&) = delete;

  static OffScreenRendererManager* SharedInstance();
  // Engine type 0 (A, lower screen) or 1 (B, upper screen); none otherwise.
  OffScreenRenderer* GetRendererFromEngine(int type) const;

  std::array<std::shared_ptr<OffScreenRenderer>, 2> Renderer;  // shared: bridges hold them weakly
};

// The engine's off-screen renderers, made on the first demand: each holds a camera that draws
// into a texture every frame, so none lives while no dummy needs one.
class OffScreenRendererOwner {
 public:
  // Without a renderer (an engine object without screens) none is handed out.
  void Bind(plat::render::Renderer* renderer) { renderer_ = renderer; }
  // The renderer of engine type 0 or 1, making the shared manager when none lives; none
  // (logged) for another type or without a renderer.
  OffScreenRenderer* Acquire(int type);
  // Drops the manager once neither of its renderers shows a dummy; run at each frame's end.
  void ReleaseUnused();
  OffScreenRendererManager* Manager() const { return manager_.get(); }

 private:
  plat::render::Renderer* renderer_ = nullptr;
  std::unique_ptr<OffScreenRendererManager> manager_;
};

}  // namespace kx::graphics
