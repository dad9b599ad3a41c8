/*
 * Poses and draws one placed model. The constructor copies each node's rest placement and builds
 * its meshes; PlayClip, Advance and Sample then overwrite the placements from the animation keys.
 * Submit walks the tree from the roots, multiplies the placements down, bakes the light into
 * vertex colours and hands one item per visible mesh to the renderer. The asset is shared and
 * stays unchanged, while placements and meshes belong to the instance.
 */
#include "display/graphics/model3d_instance.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "display/graphics/model3d_interp.h"

namespace kx::graphics {
namespace {

// Light from the upper left, in front of the model; faces turned away keep 40 %.
constexpr plat::Vec3 kLight{-0.4472136f, 0.4472136f, -0.7745967f};

// A zero vector comes back unchanged instead of being divided by zero.
plat::Vec3 Normalised(plat::Vec3 v) {
  const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return l > 0 ? v * (1 / l) : v;
}

// The linear sample of a channel's keys at time t, clamped to its first and last key.
void SampleChannel(const ModelAsset::Channel& c, float t, float* out, std::size_t comps) {
  const auto& k = c.times;
  // hi is the first key later than t. With keys at 0, 0.5 and 1 and t = 0.75, hi is 2, lo is 1 and
  // f is 0.5.
  std::size_t hi = static_cast<std::size_t>(std::upper_bound(k.begin(), k.end(), t) - k.begin());
  // Before the first key, or at or after the last, the end key is returned as stored, without
  // blending.
  if (hi == 0 || hi == k.size()) {
    const std::size_t at = hi == 0 ? 0 : k.size() - 1;
    for (std::size_t i = 0; i < comps; ++i) out[i] = c.values[at * comps + i];
    return;
  }
  const std::size_t lo = hi - 1;
  const float span = k[hi] - k[lo];
  const float f = span > 0 ? (t - k[lo]) / span : 0;
  // Four components mean a rotation, which goes through Slerp to take the shorter arc and keep
  // unit length.
  if (comps == 4) {
    const float* a = &c.values[lo * 4];
    const float* b = &c.values[hi * 4];
    plat::Quat q = Slerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, f);
    out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
    return;
  }
  for (std::size_t i = 0; i < comps; ++i) out[i] = c.values[lo * comps + i] * (1 - f) + c.values[hi * comps + i] * f;
}

}  // namespace

// The asset must not be null. nodes_ and meshes_ run parallel to the asset's node list, so one
// index serves all three; meshes_ stays null for a node without a mesh.
ModelInstance::ModelInstance(std::shared_ptr<const ModelAsset> asset) : asset_(std::move(asset)) {
  nodes_.resize(asset_->nodes.size());
  meshes_.resize(asset_->nodes.size());
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const auto& n = asset_->nodes[i];
    // The values follow NodeState's field order, in which scale comes before rotation.
    nodes_[i] = {true, n.translation, n.scale, n.rotation};
    if (n.mesh >= 0) {
      const auto& src = asset_->meshes[static_cast<std::size_t>(n.mesh)];
      // Each node gets its own copy, even when two share an asset mesh, because SubmitNode writes
      // colours that depend on the node's rotation.
      auto m = std::make_shared<plat::render::Mesh>();
      m->name = n.name;
      m->positions = src.positions;
      m->indices = src.indices;
      m->colors.assign(src.positions.size(), src.colour);
      meshes_[i] = std::move(m);
    }
  }
  material_ = plat::render::Material::Create("Unlit/Texture");
}

// Visits a parent before its children and stops at the first match. Nodes not reachable from the
// roots are not found.
int ModelInstance::FindNode(std::string_view name) const {
  int found = -1;
  std::function<void(int)> walk = [&](int n) {
    if (found >= 0) return;
    if (asset_->nodes[static_cast<std::size_t>(n)].name == name) {
      found = n;
      return;
    }
    for (int c : asset_->nodes[static_cast<std::size_t>(n)].children) walk(c);
  };
  for (int r : asset_->roots) walk(r);
  return found;
}

// Sets only this node's flag; its children keep theirs but are not drawn while it is off, as
// SubmitNode turns back there.
bool ModelInstance::SetNodeActive(std::string_view name, bool on) {
  const int n = FindNode(name);
  if (n < 0) return false;
  nodes_[static_cast<std::size_t>(n)].active = on;
  return true;
}

void ModelInstance::Play() {
  if (!HasAnimation()) return;
  PlayClip(0, 0, 1);
}

int ModelInstance::FindClip(std::string_view name) const {
  for (std::size_t i = 0; i < asset_->clips.size(); ++i)
    if (asset_->clips[i].name == name) return static_cast<int>(i);
  return -1;
}

// An index outside the list, such as FindClip's -1, is ignored and leaves a running clip as it is.
void ModelInstance::PlayClip(int clip, float normTime, float speed) {
  if (clip < 0 || static_cast<std::size_t>(clip) >= asset_->clips.size()) return;
  clip_ = clip;
  speed_ = speed;
  playing_ = true;
  // normTime 0.5 of a 2 second clip starts at 1 second. To play a whole clip backwards start at 1,
  // since from 0 the first Advance stops it.
  time_ = std::clamp(normTime, 0.0f, 1.0f) * asset_->clips[static_cast<std::size_t>(clip)].length;
  Sample(time_);
}

// clip_ needs no check here: only PlayClip sets playing_, after checking the index.
void ModelInstance::Advance(float seconds) {
  if (!playing_) return;
  const float length = asset_->clips[static_cast<std::size_t>(clip_)].length;
  time_ += seconds * speed_;
  // Time is held at the end passed: at 1.9 of 2 seconds, a step of 0.2 gives 2.1, which becomes 2
  // and stops. The sample below still runs, so the end pose is shown.
  if (speed_ >= 0 && time_ >= length) {
    time_ = length;
    playing_ = false;
  } else if (speed_ < 0 && time_ <= 0) {
    time_ = 0;
    playing_ = false;
  }
  Sample(time_);
}

// Leaves time_ and playing_ alone, so a pose set by hand while a clip plays lasts until the next
// Advance.
void ModelInstance::Sample(float t) {
  for (const auto& clip : asset_->clips)
    for (const auto& c : clip.channels) {
      NodeState& n = nodes_[static_cast<std::size_t>(c.node)];
      float v[4];
      switch (c.path) {
        case ModelAsset::Channel::Path::Rotation:
          SampleChannel(c, t, v, 4);
          n.r = {v[0], v[1], v[2], v[3]};
          break;
        case ModelAsset::Channel::Path::Translation:
          SampleChannel(c, t, v, 3);
          n.t = {v[0], v[1], v[2]};
          break;
        case ModelAsset::Channel::Path::Scale:
          SampleChannel(c, t, v, 3);
          n.s = {v[0], v[1], v[2]};
          break;
      }
    }
}

void ModelInstance::SubmitNode(int node, const plat::Mat4& parent, plat::render::Renderer& renderer,
                               const std::shared_ptr<plat::render::Camera>& camera, const std::string& owner,
                               const Shade& shade) const {
  const NodeState& s = nodes_[static_cast<std::size_t>(node)];
  // Returning before the children hides the whole subtree.
  if (!s.active) return;
  const plat::Mat4 world = parent * plat::Mat4::TRS(s.t, s.r, s.s);
  const auto& mesh = meshes_[static_cast<std::size_t>(node)];
  const ModelAsset::Node& src = asset_->nodes[static_cast<std::size_t>(node)];
  if (mesh && !mesh->indices.empty()) {
    const auto& m = asset_->meshes[static_cast<std::size_t>(src.mesh)];
    // A normal is a direction, but TransformPoint also applies the translation; subtracting the
    // transformed origin takes it out again.
    const plat::Vec3 o = world.TransformPoint({0, 0, 0});
    if (!m.normals.empty())
      for (std::size_t i = 0; i < m.normals.size(); ++i) {
        const plat::Vec3 n = Normalised(world.TransformPoint(m.normals[i]) - o);
        const plat::Vec3& l = shade.toLight;
        // At intensity 1 a face towards the light gets 0.4 + 0.6 = 1, one with dot product 0.5
        // gets 0.7, and one turned away keeps 0.4.
        const float lit = 0.4f + 0.6f * shade.intensity * std::max(0.0f, n.x * l.x + n.y * l.y + n.z * l.z);
        mesh->colors[i] = {m.colour.r * lit, m.colour.g * lit, m.colour.b * lit, m.colour.a};
      }
    renderer.Submit({mesh, material_, camera, world, world.at(2, 3), owner + " model " + asset_->name + "/" + src.name});
  }
  for (int c : src.children) SubmitNode(c, world, renderer, camera, owner, shade);
}

// The instance's own placement sits between parent and the asset's roots, so moving it moves the
// whole model.
void ModelInstance::Submit(plat::render::Renderer& renderer, const std::shared_ptr<plat::render::Camera>& camera,
                           const plat::Mat4& parent, const std::string& owner, const ModelLight* light) const {
  if (!active) return;
  const plat::Mat4 root = parent * plat::Mat4::TRS(localPosition, localRotation, localScale);
  // The scene light's direction is normalised here; the fixed one already has unit length (0.2 +
  // 0.2 + 0.6 = 1).
  const Shade shade = light ? Shade{Normalised(light->ToLight()), light->intensity} : Shade{kLight, 1};
  for (int r : asset_->roots) SubmitNode(r, root, renderer, camera, owner, shade);
}

}  // namespace kx::graphics
