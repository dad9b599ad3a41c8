#pragma once
// The quad that shows a cell drawn off screen. Its dummy node stands beside the drawer's node
// under the engine's object root; the drawer's node moves under the engine's off-screen
// renderer, whose camera draws it into a texture of the screen's size, and the bridge lays
// that texture over the screen where the cell would have been drawn.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "display/graphics/offscreen_node.h"
#include "display/nitro/nitro_graphic_2d.h"
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace kx::graphics {
class OffScreenRenderer;
}

namespace kx::nitro {

class NitroCellDrawerBridge final : public graphics::OffScreenBridge {
 public:
  using EngineType = NitroGraphic2D::EngineType;
  static constexpr std::array<std::uint32_t, 6> Triangles{0, 1, 2, 1, 3, 2};
  static constexpr std::array<plat::Vec2, 4> uvs{{{0, 0}, {0, 1}, {1, 0}, {1, 1}}};

  // The bridge with its dummy node, named name, under parent.
  static std::shared_ptr<NitroCellDrawerBridge> Create(std::string name, const graphics::OffScreenNode* parent);
  ~NitroCellDrawerBridge() override { Dispose(); }
  NitroCellDrawerBridge(const NitroCellDrawerBridge&) = delete;
  NitroCellDrawerBridge& operator=(const NitroCellDrawerBridge&) = delete;

  void Init(EngineType type);
  // Joins renderer: the dummy node is recorded and drawerNode goes under the renderer.
  void Register(graphics::OffScreenRenderer& renderer, const std::shared_ptr<graphics::OffScreenNode>& drawerNode);
  bool SetTexture(const std::shared_ptr<plat::render::Texture>& texture) override;
  void Clear() override;
  // Once: clears it, leaves its off-screen renderer and drops its node.
  void Dispose();

  void SetShader(const plat::render::Shader* shader);
  // Properties the shader does not read are left out.
  void SetFloat(std::string_view name, float v);
  void SetPriority(float z) { position_.z = z; }
  void SetActive(bool on) {
    if (node_) node_->active = on;
  }

  // The renderer it is registered with, or none (never registered, or gone).
  std::shared_ptr<graphics::OffScreenRenderer> Renderer() const { return renderer_.lock(); }
  const std::shared_ptr<graphics::OffScreenNode>& Node() const { return node_; }
  const plat::render::Mesh& mesh() const { return *m_meshFilter; }
  const std::shared_ptr<plat::render::Material>& material() const { return m_material; }
  EngineType Type() const { return type; }

  // This frame's draw item while its node is shown; root places the engine's object root.
  void Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
              const plat::Mat4& root, const std::string& owner) const;

 private:
  NitroCellDrawerBridge() = default;
  void InitMaterial();

  std::shared_ptr<plat::render::Mesh> m_meshFilter;
  std::shared_ptr<plat::render::Material> m_material;
  std::array<plat::Vec3, 4> vertices{};
  EngineType type = EngineType::A;
  std::shared_ptr<graphics::OffScreenNode> node_;
  std::weak_ptr<graphics::OffScreenRenderer> renderer_;
  plat::Vec3 position_{0, 0, 0};
};

}  // namespace kx::nitro
