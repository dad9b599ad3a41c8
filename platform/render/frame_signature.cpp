/*
 * Writes what the passes draw into one byte string, in draw order, so that frames can be compared
 * with a plain string comparison. Objects count by address, and meshes also by their full
 * contents, while textures count by their change numbers instead of their pixels. A frame that
 * builds on older pixels gives an empty string.
 */
#include "platform/render/frame_signature.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <set>
#include <type_traits>

namespace plat::render {
namespace {

class Bytes {
 public:
  template <class T>
  void Add(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Append(&v, sizeof v);
  }
  template <class T>
  void AddAll(const std::vector<T>& v) {
    // The length goes first so that neighbouring lists cannot run together: without it "ab" then
    // "c" would give the same bytes as "a" then "bc".
    Add(v.size());
    if (!v.empty()) Append(v.data(), v.size() * sizeof(T));
  }
  void AddText(const std::string& s) {
    Add(s.size());
    out_.append(s);
  }
  void AddScissor(const std::optional<Rect>& r) {
    Add(r.has_value());
    if (r) Add(*r);
  }
  void AddTexture(const Texture* t) {
    Add(t);
    if (t == nullptr) return;
    // The change numbers stand in for the pixels, which would be costly to copy each frame.
    Add(t->version());
    Add(t->samplerVersion());
  }
  std::string Take() { return std::move(out_); }

 private:
  void Append(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
  std::string out_;
};

void AddCamera(Bytes& b, const Camera& c) {
  b.Add(&c);
  b.Add(c.projection);
  b.Add(c.orthoLeft), b.Add(c.orthoRight), b.Add(c.orthoBottom), b.Add(c.orthoTop);
  b.Add(c.fovYDegrees), b.Add(c.nearClip), b.Add(c.farClip);
  b.Add(c.position), b.Add(c.rotation), b.Add(c.screen);
  b.Add(c.targetTexture.get());
  b.Add(c.viewport), b.Add(c.viewportInPixels), b.Add(c.depth), b.Add(c.clear), b.Add(c.clearColor);
}

void AddMaterial(Bytes& b, const Material& m) {
  b.Add(&m);
  b.Add(m.shader());
  for (const auto& [name, v] : m.floats()) b.AddText(name), b.Add(v);
  for (const auto& [name, c] : m.colors()) b.AddText(name), b.Add(c);
  for (const auto& [name, t] : m.textures()) b.AddText(name), b.AddTexture(t.get());
  b.Add(m.textureOffset()), b.Add(m.textureScale()), b.Add(m.textureWrap());
}

void AddMesh(Bytes& b, const Mesh& m) {
  b.Add(&m);
  b.AddAll(m.positions);
  b.AddAll(m.uvs);
  b.AddAll(m.colors);
  b.AddAll(m.indices);
}

bool ClearsAll(const Camera& c) {
  return c.clear == ClearMode::Color && c.viewport == Rect{0, 0, 1, 1} && !c.viewportInPixels;
}

}  // namespace

std::string FrameSignature(const std::vector<CameraPass>& passes) {
  Bytes b;
  // A target counts by its texture, or by its screen.
  std::set<std::pair<const Texture*, int>> drawn;
  for (const auto& pass : passes) {
    const Camera& c = *pass.camera;
    // For a texture the screen field is replaced by -1, so two cameras that share a texture but
    // name different screens still count as one target.
    const std::pair<const Texture*, int> target{c.targetTexture.get(), c.targetTexture ? -1 : static_cast<int>(c.screen)};
    // Only the first pass on a target has to clear it. Later passes may keep what is there, since
    // this frame drew it.
    if (drawn.insert(target).second && !ClearsAll(c)) return {};
    AddCamera(b, c);
    b.Add(pass.covered);
    b.Add(pass.batches.size());
    for (const auto& batch : pass.batches) {
      AddMaterial(b, *batch.material);
      b.Add(batch.state.blend), b.Add(batch.state.src), b.Add(batch.state.dst);
      b.Add(batch.state.depthTest), b.Add(batch.state.depthWrite), b.Add(batch.state.stencil);
      b.Add(batch.state.stencilCompare);
      b.AddScissor(batch.scissor);
      b.Add(batch.items.size());
      for (const DrawItem* item : batch.items) {
        AddMesh(b, *item->mesh);
        b.Add(item->transform);
        b.AddScissor(item->scissor);
      }
    }
  }
  std::string out = b.Take();
  // Keeps a frame without passes apart from the empty string, which means that no comparison is
  // possible.
  if (out.empty()) out.push_back('\0');  // no pass at all is still a frame
  return out;
}

}  // namespace plat::render
