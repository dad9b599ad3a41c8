/*
 * Turns glTF binary bytes into a ModelAsset and shares packaged models between callers.
 * LoadPackagedModel looks in a per-host cache, reads the bytes on a miss and hands them to
 * ParseModelGlb. There tinygltf decodes the container, and Build copies meshes, nodes, roots and
 * clips while checking the indices that drawing and animation later follow unchecked. The helpers
 * report bad data by throwing Fail, which ParseModelGlb turns into an empty result and a message.
 */
#include "display/graphics/model3d_asset.h"

#include <tiny_gltf.h>

#include <cstring>
#include <algorithm>
#include <functional>
#include <map>

#include "platform/host.h"
#include "platform/log.h"

namespace kx::graphics {
namespace {

// Thrown by the readers below and caught in ParseModelGlb, so it does not leave this translation
// unit; what becomes the caller's error text.
struct Fail {
  std::string what;
};

// count elements of comps components of componentType read from an accessor, checked
// against its view and buffer.
template <class Out>
std::vector<Out> ReadAccessor(const tinygltf::Model& m, int index, int type, const char* what) {
  if (index < 0 || static_cast<std::size_t>(index) >= m.accessors.size()) throw Fail{std::string(what) + ": no accessor"};
  const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
  if (a.type != type) throw Fail{std::string(what) + ": accessor of another type"};
  // glTF lets an accessor go without a buffer view, but such accessors are refused here.
  if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m.bufferViews.size())
    throw Fail{std::string(what) + ": no buffer view"};
  const tinygltf::BufferView& v = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
  if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= m.buffers.size()) throw Fail{std::string(what) + ": no buffer"};
  const auto& data = m.buffers[static_cast<std::size_t>(v.buffer)].data;
  const int comps = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(type));
  const int compSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
  if (comps <= 0 || compSize <= 0) throw Fail{std::string(what) + ": unknown component type"};
  // The limit holds for whatever is read, indices and animation keys as well as vertices, and
  // comes before the reserve so that a huge count cannot ask for the memory.
  if (a.count > kModelMaxVertices) throw Fail{std::string(what) + ": too many elements"};
  const std::size_t elem = static_cast<std::size_t>(comps * compSize);
  // A stride of 0 means tightly packed elements: a VEC3 of floats then advances 3 * 4 = 12 bytes.
  const std::size_t stride = v.byteStride ? v.byteStride : elem;
  if (stride < elem) throw Fail{std::string(what) + ": stride shorter than an element"};
  const std::size_t start = v.byteOffset + a.byteOffset;
  if (a.count > 0) {
    // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at
    // stride 16 need 2 * 16 + 12 = 44. With a count of 0 the subtraction would wrap, hence the
    // test above.
    const std::size_t need = (a.count - 1) * stride + elem;
    if (a.byteOffset + need > v.byteLength || v.byteOffset + v.byteLength > data.size())
      throw Fail{std::string(what) + ": accessor past its buffer"};
  }
  std::vector<Out> out;
  out.reserve(a.count * static_cast<std::size_t>(comps));
  for (std::size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = data.data() + start + i * stride;
    for (int c = 0; c < comps; ++c, p += compSize) {
      switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: {
          float f;
          // Copied bytewise because offset and stride come from the file and p need not be aligned
          // for the type.
          std::memcpy(&f, p, 4);
          out.push_back(static_cast<Out>(f));
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: out.push_back(static_cast<Out>(*p)); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t u;
          std::memcpy(&u, p, 2);
          out.push_back(static_cast<Out>(u));
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          std::uint32_t u;
          std::memcpy(&u, p, 4);
          out.push_back(static_cast<Out>(u));
          break;
        }
        // Signed integers and doubles have a known size and so pass the earlier check, but are
        // refused here at the first element.
        default: throw Fail{std::string(what) + ": unsupported component type"};
      }
    }
  }
  return out;
}

// Joins the triangle primitives of one glTF mesh into a single vertex and index list. Since a Mesh
// holds one colour, the last primitive with a usable material sets it for the whole mesh.
ModelAsset::Mesh ReadMesh(const tinygltf::Model& m, const tinygltf::Mesh& src) {
  ModelAsset::Mesh out;
  for (const auto& prim : src.primitives) {
    // -1 is tinygltf's unset mode and is taken as triangles. Lines, points, strips and fans are
    // skipped, not refused.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) throw Fail{"mesh \"" + src.name + "\": no positions"};
    auto p = ReadAccessor<float>(m, pos->second, TINYGLTF_TYPE_VEC3, "positions");
    // Indices count from the start of their own primitive, so they are shifted by the vertices
    // already gathered: after a primitive of 24 vertices, index 5 of the next becomes 29.
    const std::uint32_t base = static_cast<std::uint32_t>(out.positions.size());
    const std::size_t n = p.size() / 3;
    if (out.positions.size() + n > kModelMaxVertices) throw Fail{"too many vertices"};
    for (std::size_t i = 0; i < n; ++i) out.positions.push_back({p[3 * i], p[3 * i + 1], p[3 * i + 2]});
    auto nrm = prim.attributes.find("NORMAL");
    if (nrm != prim.attributes.end()) {
      auto q = ReadAccessor<float>(m, nrm->second, TINYGLTF_TYPE_VEC3, "normals");
      if (q.size() != p.size()) throw Fail{"normals do not match the positions"};
      for (std::size_t i = 0; i < n; ++i) out.normals.push_back({q[3 * i], q[3 * i + 1], q[3 * i + 2]});
    }
    std::vector<std::uint32_t> idx;
    // Without an index list the vertices are used in order, three to a triangle.
    if (prim.indices >= 0)
      idx = ReadAccessor<std::uint32_t>(m, prim.indices, TINYGLTF_TYPE_SCALAR, "indices");
    else
      for (std::uint32_t i = 0; i < n; ++i) idx.push_back(i);
    if (idx.size() % 3) throw Fail{"indices are not whole triangles"};
    for (auto i : idx) {
      // Compared with this primitive's own count before the shift; afterwards a bad index could
      // land on another primitive's vertex unnoticed.
      if (i >= n) throw Fail{"index past the positions"};
      out.indices.push_back(base + i);
    }
    if (prim.material >= 0 && static_cast<std::size_t>(prim.material) < m.materials.size()) {
      const auto& f = m.materials[static_cast<std::size_t>(prim.material)].pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4)
        out.colour = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                      static_cast<float>(f[3])};
    }
  }
  // When only some primitives carry normals, the list no longer lines up with the positions: 24
  // normals for 32 positions are dropped, and the mesh is drawn in its plain colour.
  if (!out.normals.empty() && out.normals.size() != out.positions.size()) out.normals.clear();
  return out;
}

// Keeps the order of the glTF lists, so mesh, child and channel indices stay valid in the asset
// without being renumbered.
std::shared_ptr<ModelAsset> Build(const tinygltf::Model& m, const std::string& name) {
  auto out = std::make_shared<ModelAsset>();
  out->name = name;
  if (m.nodes.size() > kModelMaxNodes) throw Fail{"too many nodes"};
  for (const auto& mesh : m.meshes) out->meshes.push_back(ReadMesh(m, mesh));
  // The parent of each node, -1 for none. It is complete only after the node loop, which is why
  // the roots are chosen afterwards.
  std::vector<int> parents(m.nodes.size(), -1);
  for (std::size_t i = 0; i < m.nodes.size(); ++i) {
    const tinygltf::Node& s = m.nodes[i];
    ModelAsset::Node n;
    n.name = s.name;
    // tinygltf leaves these lists empty when the file omits them, and the Node defaults (no shift,
    // no turn, scale 1) then stay.
    if (s.translation.size() == 3)
      n.translation = {static_cast<float>(s.translation[0]), static_cast<float>(s.translation[1]),
                       static_cast<float>(s.translation[2])};
    if (s.rotation.size() == 4)
      n.rotation = {static_cast<float>(s.rotation[0]), static_cast<float>(s.rotation[1]),
                    static_cast<float>(s.rotation[2]), static_cast<float>(s.rotation[3])};
    if (s.scale.size() == 3)
      n.scale = {static_cast<float>(s.scale[0]), static_cast<float>(s.scale[1]), static_cast<float>(s.scale[2])};
    // A negative mesh passes and means that the node has none.
    if (s.mesh >= static_cast<int>(m.meshes.size())) throw Fail{"node \"" + s.name + "\": mesh past the list"};
    n.mesh = s.mesh;
    for (int c : s.children) {
      if (c < 0 || static_cast<std::size_t>(c) >= m.nodes.size()) throw Fail{"node \"" + s.name + "\": child past the list"};
      // A child listed twice by the same node fails here too, as its parent is already set by the
      // first mention.
      if (parents[static_cast<std::size_t>(c)] != -1 || static_cast<std::size_t>(c) == i)
        throw Fail{"node \"" + s.name + "\": a child under two parents or under itself"};
      parents[static_cast<std::size_t>(c)] = static_cast<int>(i);
    }
    n.children = s.children;
    out->nodes.push_back(std::move(n));
  }
  // With one parent each, a cycle would leave its nodes without a root: walk from the roots.
  const int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
  // Without a default scene the first one is used. With no scenes, or a default past the list, the
  // nodes without a parent become the roots.
  if (!m.scenes.empty() && static_cast<std::size_t>(scene) < m.scenes.size()) {
    // A root must have no parent. As each node has at most one, a walk from the roots cannot enter
    // a cycle, and the recursions in ModelInstance rely on that to end.
    for (int r : m.scenes[static_cast<std::size_t>(scene)].nodes) {
      if (r < 0 || static_cast<std::size_t>(r) >= m.nodes.size() || parents[static_cast<std::size_t>(r)] != -1)
        throw Fail{"scene root past the list or under a parent"};
      out->roots.push_back(r);
    }
  } else {
    for (std::size_t i = 0; i < parents.size(); ++i)
      if (parents[i] == -1) out->roots.push_back(static_cast<int>(i));
  }
  for (const auto& a : m.animations) {
    ModelAsset::Clip clip;
    clip.name = a.name;
    for (const auto& ch : a.channels) {
      if (ch.sampler < 0 || static_cast<std::size_t>(ch.sampler) >= a.samplers.size()) throw Fail{"channel without sampler"};
      if (ch.target_node < 0 || static_cast<std::size_t>(ch.target_node) >= m.nodes.size())
        throw Fail{"channel of a node past the list"};
      ModelAsset::Channel c;
      c.node = ch.target_node;
      int type = TINYGLTF_TYPE_VEC3;
      // The path also decides the width of the key values: four floats for a rotation, three
      // otherwise.
      if (ch.target_path == "rotation") c.path = ModelAsset::Channel::Path::Rotation, type = TINYGLTF_TYPE_VEC4;
      else if (ch.target_path == "translation") c.path = ModelAsset::Channel::Path::Translation;
      else if (ch.target_path == "scale") c.path = ModelAsset::Channel::Path::Scale;
      else continue;  // morph weights are not drawn
      const auto& s = a.samplers[static_cast<std::size_t>(ch.sampler)];
      c.times = ReadAccessor<float>(m, s.input, TINYGLTF_TYPE_SCALAR, "key times");
      c.values = ReadAccessor<float>(m, s.output, type, "key values");
      const std::size_t comps = type == TINYGLTF_TYPE_VEC4 ? 4 : 3;
      // SampleChannel reads the first and last key without asking, so an empty channel is refused.
      // Five rotation keys need exactly 20 floats; cubic spline samplers, with three values per
      // key, fail here.
      if (c.times.empty() || c.values.size() != c.times.size() * comps) throw Fail{"keys do not match their times"};
      // The binary search in SampleChannel needs ascending times. Equal neighbours pass; the
      // negated comparison also refuses a NaN next to another key.
      for (std::size_t k = 1; k < c.times.size(); ++k)
        if (!(c.times[k] >= c.times[k - 1])) throw Fail{"key times out of order"};
      // The clip lasts until its latest key in any kept channel. A clip with no kept channel has
      // length 0 but is still stored, so clip indices match the file.
      clip.length = std::max(clip.length, c.times.back());
      clip.channels.push_back(std::move(c));
    }
    out->clips.push_back(std::move(clip));
  }
  return out;
}

// Weak pointers let a model be freed once its last user drops it; the path then stays as an
// expired entry until the next load.
struct PackagedModels {
  std::map<std::string, std::weak_ptr<const ModelAsset>> byPath;
};

}  // namespace

// error may be null when the caller does not want the reason.
std::shared_ptr<const ModelAsset> ParseModelGlb(const plat::Bytes& glb, const std::string& name, std::string* error) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string err, warn;
  if (glb.empty() || !loader.LoadBinaryFromMemory(&model, &err, &warn, glb.data(), static_cast<unsigned>(glb.size()))) {
    if (error) *error = err.empty() ? "not a glTF binary" : err;
    return nullptr;
  }
  // Only Fail is turned into a message; other exceptions, such as a failed allocation, pass
  // through.
  try {
    return Build(model, name);
  } catch (const Fail& f) {
    if (error) *error = f.what;
    return nullptr;
  }
}

// A failed load is not remembered, so the next call for that path reads and parses again.
std::shared_ptr<const ModelAsset> LoadPackagedModel(const std::string& path) {
  if (!plat::Host::HasInstance()) {
    plat::LogError("model \"" + path + "\" asked for without a running host");
    return nullptr;
  }
  plat::Host& host = plat::Host::Instance();
  auto& cache = host.Local<PackagedModels>().byPath;
  // An expired entry falls through to a fresh load, which overwrites it below.
  if (auto it = cache.find(path); it != cache.end())
    if (auto m = it->second.lock()) return m;
  auto bytes = host.assets().Read(path, plat::AssetKind::Model);
  if (!bytes) {
    host.LogErrorOnce("no packaged model \"" + path + "\"");
    return nullptr;
  }
  std::string err;
  // The name is the part after the last slash. Without a slash rfind gives npos, and adding 1
  // wraps to 0, which keeps the whole path.
  auto m = ParseModelGlb(*bytes, path.substr(path.rfind('/') + 1), &err);
  if (!m) {
    host.LogErrorOnce("packaged model \"" + path + "\" is damaged: " + err);
    return nullptr;
  }
  cache[path] = m;
  return m;
}

}  // namespace kx::graphics
