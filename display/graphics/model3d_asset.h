#pragma once
// A packaged 3D model as the model service draws it: the node tree with names and local
// placements, the triangle meshes with one base colour each, and the animation clips sampled
// linearly. Read from glTF binary; damaged input is refused with a message.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/math.h"

namespace kx::graphics {

struct ModelAsset {
  struct Node {
    std::string name;
    plat::Vec3 translation{0, 0, 0};
    plat::Quat rotation{};
    plat::Vec3 scale{1, 1, 1};
    int mesh = -1;
    std::vector<int> children;
  };
  struct Mesh {
    std::vector<plat::Vec3> positions, normals;  // normals empty or one per position
    std::vector<std::uint32_t> indices;
    plat::Color colour{1, 1, 1, 1};
  };
  struct Channel {
    enum class Path { Translation, Rotation, Scale };
    int node = 0;
    Path path = Path::Rotation;
    std::vector<float> times;   // ascending
    std::vector<float> values;  // 3 (translation, scale) or 4 (rotation) per key
  };
  struct Clip {
    std::string name;
    float length = 0;  // seconds
    std::vector<Channel> channels;
  };

  std::string name;
  std::vector<Node> nodes;
  std::vector<int> roots;
  std::vector<Mesh> meshes;
  std::vector<Clip> clips;
};

// Models beyond these sizes are refused as damaged.
inline constexpr std::size_t kModelMaxNodes = 4096;
inline constexpr std::size_t kModelMaxVertices = 1 << 20;

// None, with the reason in error, for input that does not parse or whose references and sizes
// do not hold (indices past their lists, accessors past their buffers, a node under two
// parents or under itself).
std::shared_ptr<const ModelAsset> ParseModelGlb(const plat::Bytes& glb, const std::string& name, std::string* error);
// The model at a packaged path; none (logged once) when missing or damaged.
std::shared_ptr<const ModelAsset> LoadPackagedModel(const std::string& path);

}  // namespace kx::graphics
