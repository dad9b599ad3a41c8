#pragma once
// The scene nodes the off-screen renderers meet: a cell drawer's node and the visible dummy
// node that shows the off-screen texture through its bridge. Nodes name their components
// weakly: the drawer owns its node and its bridge, and the bridge owns the dummy node.
#include <memory>
#include <string>

#include "platform/render/texture.h"

namespace kx::nitro {
class NitroCellDrawer;
}

namespace kx::graphics {

// What a dummy node shows the off-screen texture with.
class OffScreenBridge {
 public:
  virtual ~OffScreenBridge() = default;
  // False when the bridge cannot show it (it then keeps showing nothing).
  virtual bool SetTexture(const std::shared_ptr<plat::render::Texture>& texture) = 0;
  virtual void Clear() = 0;
};

// A scene node as the off-screen renderers meet it: named, numbered, active or not, with the
// bridge (dummy nodes) or the cell drawer (drawer nodes) it carries.
struct OffScreenNode {
  OffScreenNode();
  explicit OffScreenNode(std::string n) : OffScreenNode() { name = std::move(n); }
  std::string name;
  int instanceId;
  bool active = true;
  std::weak_ptr<OffScreenBridge> bridge;
  std::weak_ptr<nitro::NitroCellDrawer> drawer;
  const OffScreenNode* parent = nullptr;
};

}  // namespace kx::graphics
