// 3D models "3D/..." by model key, as glTF binary. Every model is a root node named after
// its file holding a box "body" and the named nodes game code hides and shows
// (assets/src/models/nodes.txt: "PATH name ..." or "FOLDER/* name ..."), and one animation
// clip "Take 001" that turns the body once in a second, the clip the demos play. A model the
// game places far from the camera is scaled up whole (assets/src/models/scales.txt:
// "PATH SCALE [LIFT]", or "FOLDER/* SCALE" for a folder), so it is seen where the game puts
// it; LIFT raises the root in the model's own units, keeping it on the axis the game turns it
// about.
#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "assets/gen/family.h"
#include "assets/gen/key_lists.h"
#include "assets/gen/model_names.h"
#include "assets/gen/placeholder.h"

namespace kxgen {

namespace {

using NodeTable = std::vector<std::pair<std::string, std::vector<std::string>>>;

NodeTable ReadNodeTable(const std::filesystem::path& file) {
  NodeTable out;
  std::ifstream in(file, std::ios::binary);
  if (!in) return out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string pattern, name;
    fields >> pattern;
    std::vector<std::string> names;
    while (fields >> name) names.push_back(name);
    out.emplace_back(pattern, names);
  }
  return out;
}

struct RootPlace {
  double scale = 1.0, lift = 0.0;
};

std::map<std::string, RootPlace> ReadScaleTable(const std::filesystem::path& file) {
  std::map<std::string, RootPlace> out;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string path;
    RootPlace place;
    if (!(fields >> path >> place.scale) || !(place.scale > 0))
      throw std::runtime_error("models/scales.txt: bad line: " + line);
    if (!(fields >> place.lift)) place.lift = 0.0;
    out[path] = place;
  }
  return out;
}

// A path's own line, else its folder's "FOLDER/*" line, else unscaled.
RootPlace PlaceFor(const std::map<std::string, RootPlace>& scales, const std::string& path) {
  if (auto it = scales.find(path); it != scales.end()) return it->second;
  if (auto it = scales.find(path.substr(0, path.rfind('/') + 1) + "*"); it != scales.end()) return it->second;
  return {};
}

std::vector<std::string> NodesFor(const NodeTable& table, const std::string& path) {
  std::vector<std::string> out;
  for (const auto& [pattern, names] : table) {
    bool match = pattern.size() > 1 && pattern.back() == '*'
                     ? path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0
                     : path == pattern;
    if (match) out.insert(out.end(), names.begin(), names.end());
  }
  return out;
}

template <typename T>
size_t Append(std::vector<unsigned char>& buf, const std::vector<T>& data) {
  while (buf.size() % 4) buf.push_back(0);
  size_t at = buf.size();
  buf.resize(at + data.size() * sizeof(T));
  std::memcpy(buf.data() + at, data.data(), data.size() * sizeof(T));
  return at;
}

int AddView(tinygltf::Model& m, size_t offset, size_t length, int target) {
  tinygltf::BufferView v;
  v.buffer = 0;
  v.byteOffset = offset;
  v.byteLength = length;
  v.target = target;
  m.bufferViews.push_back(v);
  return int(m.bufferViews.size()) - 1;
}

int AddAccessor(tinygltf::Model& m, int view, int componentType, size_t count, int type,
                std::vector<double> lo = {}, std::vector<double> hi = {}) {
  tinygltf::Accessor a;
  a.bufferView = view;
  a.componentType = componentType;
  a.count = count;
  a.type = type;
  a.minValues = std::move(lo);
  a.maxValues = std::move(hi);
  m.accessors.push_back(a);
  return int(m.accessors.size()) - 1;
}

// A unit box with outward normals: 24 vertices so every face has flat shading.
void AddBoxMesh(tinygltf::Model& m, std::vector<unsigned char>& buf, uint32_t colour) {
  std::vector<float> pos, nrm;
  std::vector<uint16_t> idx;
  const int axes[6][3] = {{0, 1, 2}, {0, 1, 2}, {1, 2, 0}, {1, 2, 0}, {2, 0, 1}, {2, 0, 1}};
  for (int f = 0; f < 6; ++f) {
    float s = f % 2 ? -0.5f : 0.5f;
    int n = axes[f][2], a = axes[f][0], b = axes[f][1];
    auto base = uint16_t(pos.size() / 3);
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (auto& c : corners) {
      float p[3], q[3] = {0, 0, 0};
      p[n] = s, p[a] = c[0], p[b] = c[1] * (s > 0 ? 1 : -1);
      q[n] = s > 0 ? 1.0f : -1.0f;
      pos.insert(pos.end(), p, p + 3);
      nrm.insert(nrm.end(), q, q + 3);
    }
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) idx.push_back(uint16_t(base + i));
  }
  int pv = AddView(m, Append(buf, pos), pos.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER);
  int nv = AddView(m, Append(buf, nrm), nrm.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER);
  int iv = AddView(m, Append(buf, idx), idx.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
  int pa = AddAccessor(m, pv, TINYGLTF_COMPONENT_TYPE_FLOAT, 24, TINYGLTF_TYPE_VEC3, {-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5});
  int na = AddAccessor(m, nv, TINYGLTF_COMPONENT_TYPE_FLOAT, 24, TINYGLTF_TYPE_VEC3);
  int ia = AddAccessor(m, iv, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, idx.size(), TINYGLTF_TYPE_SCALAR);

  tinygltf::Material mat;
  mat.name = "placeholder";
  mat.pbrMetallicRoughness.baseColorFactor = {((colour >> 24) & 255) / 255.0, ((colour >> 16) & 255) / 255.0,
                                              ((colour >> 8) & 255) / 255.0, 1.0};
  mat.pbrMetallicRoughness.metallicFactor = 0.0;
  m.materials.push_back(mat);

  tinygltf::Primitive prim;
  prim.attributes["POSITION"] = pa;
  prim.attributes["NORMAL"] = na;
  prim.indices = ia;
  prim.material = 0;
  prim.mode = TINYGLTF_MODE_TRIANGLES;
  tinygltf::Mesh mesh;
  mesh.name = "box";
  mesh.primitives.push_back(prim);
  m.meshes.push_back(mesh);
}

// "Take 001": the body turns about the vertical axis, a quarter turn at each key.
void AddTurnClip(tinygltf::Model& m, std::vector<unsigned char>& buf, int bodyNode) {
  std::vector<float> times, rot;
  for (int k = 0; k <= 4; ++k) {
    times.push_back(float(k) * 0.25f);
    double half = k * M_PI / 4.0;  // half of k quarter turns
    rot.insert(rot.end(), {0.0f, float(std::sin(half)), 0.0f, float(std::cos(half))});
  }
  int tv = AddView(m, Append(buf, times), times.size() * 4, 0);
  int rv = AddView(m, Append(buf, rot), rot.size() * 4, 0);
  int ta = AddAccessor(m, tv, TINYGLTF_COMPONENT_TYPE_FLOAT, times.size(), TINYGLTF_TYPE_SCALAR, {0.0}, {1.0});
  int ra = AddAccessor(m, rv, TINYGLTF_COMPONENT_TYPE_FLOAT, times.size(), TINYGLTF_TYPE_VEC4);
  tinygltf::AnimationSampler sampler;
  sampler.input = ta;
  sampler.output = ra;
  sampler.interpolation = "LINEAR";
  tinygltf::AnimationChannel channel;
  channel.sampler = 0;
  channel.target_node = bodyNode;
  channel.target_path = "rotation";
  tinygltf::Animation clip;
  clip.name = kModelClip;
  clip.samplers.push_back(sampler);
  clip.channels.push_back(channel);
  m.animations.push_back(clip);
}

std::vector<uint8_t> BuildModel(const std::string& path, const std::vector<std::string>& names, RootPlace place) {
  tinygltf::Model m;
  m.asset.version = "2.0";
  m.asset.generator = "kx_assetgen";
  std::vector<unsigned char> buf;
  AddBoxMesh(m, buf, KeyColour(path));

  tinygltf::Node root;
  root.name = path.substr(path.rfind('/') + 1);
  if (place.scale != 1.0) root.scale = {place.scale, place.scale, place.scale};
  if (place.lift != 0.0) root.translation = {0.0, place.lift, 0.0};
  tinygltf::Node body;
  body.name = kModelBody;
  body.mesh = 0;
  m.nodes.push_back(root);
  m.nodes.push_back(body);
  m.nodes[0].children.push_back(1);
  // Named parts sit on a ring around the body, small, so hiding one shows.
  for (size_t i = 0; i < names.size(); ++i) {
    tinygltf::Node n;
    n.name = names[i];
    n.mesh = 0;
    double a = 2 * M_PI * double(i) / double(names.size());
    n.translation = {std::cos(a) * 0.9, 0.0, std::sin(a) * 0.9};
    n.scale = {0.25, 0.25, 0.25};
    m.nodes.push_back(n);
    m.nodes[0].children.push_back(int(m.nodes.size()) - 1);
  }
  AddTurnClip(m, buf, 1);

  tinygltf::Buffer buffer;
  buffer.data = std::move(buf);
  m.buffers.push_back(std::move(buffer));
  tinygltf::Scene scene;
  scene.name = root.name;
  scene.nodes.push_back(0);
  m.scenes.push_back(scene);
  m.defaultScene = 0;

  std::ostringstream out;
  tinygltf::TinyGLTF writer;
  if (!writer.WriteGltfSceneToStream(&m, out, false, true)) throw std::runtime_error("cannot write model " + path);
  std::string s = out.str();
  return std::vector<uint8_t>(s.begin(), s.end());
}

void QueueModels(BuildContext& ctx) {
  auto table = std::make_shared<NodeTable>(ReadNodeTable(ctx.Source() / "models/nodes.txt"));
  auto scales = std::make_shared<std::map<std::string, RootPlace>>(ReadScaleTable(ctx.Source() / "models/scales.txt"));
  for (const std::string& path : Model3dPaths()) {
    ctx.Queue([&ctx, table, scales, path] {
      auto glb = BuildModel(path, NodesFor(*table, path), PlaceFor(*scales, path));
      ctx.Pack().Add(path, plat::AssetKind::Model, path + ".glb", glb);
    });
  }
}

}  // namespace

KXGEN_FAMILY("models", QueueModels);

}  // namespace kxgen
