#include "display/nitro/packaged_texture.h"

#include <map>
#include <set>

#include "platform/host.h"
#include "platform/image.h"
#include "platform/log.h"

namespace kx::nitro {
namespace {

// The host's pictures by path, kept while anyone holds them, and the paths that gave none:
// the pack does not change while the host runs, and a picture asked for every frame would
// otherwise be read and logged every frame.
struct PackagedTextures {
  std::map<std::string, std::weak_ptr<plat::render::Texture>> byPath;
  std::set<std::string> missing;
};

}  // namespace

std::shared_ptr<plat::render::Texture> LoadPackagedTexture(const std::string& path) {
  if (!plat::Host::HasInstance()) {
    plat::LogError("picture \"" + path + "\" asked for without a running host");
    return nullptr;
  }
  plat::Host& host = plat::Host::Instance();
  auto& textures = host.Local<PackagedTextures>();
  auto& cache = textures.byPath;
  if (textures.missing.contains(path)) return nullptr;
  auto it = cache.find(path);
  if (it != cache.end())
    if (auto t = it->second.lock()) return t;
  const auto miss = [&](const std::string& why) -> std::shared_ptr<plat::render::Texture> {
    textures.missing.insert(path);
    if (!why.empty()) plat::LogError(why);
    return nullptr;
  };
  // A listed picture whose file cannot be read is logged by the pack's read.
  const bool listed = host.assets().Find(path, plat::AssetKind::Texture) != nullptr;
  auto bytes = host.assets().Read(path, plat::AssetKind::Texture);
  if (!bytes) return miss(listed ? "" : "no packaged picture \"" + path + "\"");
  std::string err;
  auto img = plat::DecodePng(*bytes, &err);
  if (!img) return miss("packaged picture \"" + path + "\" does not decode: " + err);
  auto t = plat::render::Texture::FromImage(*img, path);
  if (t) cache[path] = t;
  return t;
}

}  // namespace kx::nitro
