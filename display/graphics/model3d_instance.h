#pragma once
// One placed model: its node tree with each node's activity and local placement, its clip
// player, and the draw items of its meshes on the perspective camera, opaque and depth
// tested, shaded by the scene's light when one is given, else by a fixed light, so that its
// faces tell apart.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/graphics/model3d_asset.h"
#include "display/graphics/model3d_light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace kx::graphics {

class ModelInstance {
 public:
  explicit ModelInstance(std::shared_ptr<const ModelAsset> asset);

  // The root's placement under the model root.
  plat::Vec3 localPosition{0, 0, 0};
  plat::Quat localRotation{};
  plat::Vec3 localScale{1, 1, 1};
  bool active = true;

  const ModelAsset& Asset() const { return *asset_; }
  // Shows or hides the first node of that name (depth first); false when none has it.
  bool SetNodeActive(std::string_view name, bool on);
  // -1 when no node has the name.
  int FindNode(std::string_view name) const;
  bool NodeActive(int node) const { return nodes_.at(static_cast<std::size_t>(node)).active; }
  void SetNodeActiveAt(int node, bool on) { nodes_.at(static_cast<std::size_t>(node)).active = on; }
  const plat::Quat& NodeRotation(int node) const { return nodes_.at(static_cast<std::size_t>(node)).r; }

  // The default clip (the first).
  bool HasAnimation() const { return !asset_->clips.empty(); }
  void Play();
  // -1 when no clip has the name.
  int FindClip(std::string_view name) const;
  // Plays clip from normalised time (0 start, 1 end) at speed (negative: backwards); it stops
  // at the end it runs towards.
  void PlayClip(int clip, float normTime, float speed);
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  // Moves a playing clip on; it stops at its end, keeping its last pose.
  void Advance(float seconds);
  // The pose of the clips at time t, whether playing or not.
  void Sample(float t);
  float Time() const { return time_; }

  void Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
              const plat::Mat4& parent, const std::string& owner, const ModelLight* light = nullptr) const;

 private:
  struct NodeState {
    bool active = true;
    plat::Vec3 t, s;
    plat::Quat r;
  };
  struct Shade {
    plat::Vec3 toLight;
    float intensity;
  };
  void SubmitNode(int node, const plat::Mat4& parent, plat::render::Renderer& renderer,
                  const std::shared_ptr<plat::render::Camera>& camera, const std::string& owner,
                  const Shade& shade) const;

  std::shared_ptr<const ModelAsset> asset_;
  std::vector<NodeState> nodes_;
  std::vector<std::shared_ptr<plat::render::Mesh>> meshes_;  // one per node with a mesh
  std::shared_ptr<plat::render::Material> material_;
  bool playing_ = false;
  float time_ = 0;
  int clip_ = 0;
  float speed_ = 1;
};

}  // namespace kx::graphics
