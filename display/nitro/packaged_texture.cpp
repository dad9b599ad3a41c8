#include "display/nitro/packaged_texture.h"

#include <map>

#include "platform/host.h"
#include "platform/image.h"
#include "platform/log.h"

namespace kx::nitro {
namespace {

// The host's pictures by path, kept while anyone holds them.
struct PackagedTextures {
  std::map<std::string, std::weak_ptr<plat::render::Texture>> byPath;
};

}  // namespace

std::shared_ptr<plat::render::Texture> LoadPackagedTexture(const std::string& path) {
  if (!plat::Host::HasInstance()) {
    plat::LogError("picture \"" + path + "\" asked for without a running host");
    return nullptr;
  }
  plat::Host& host = plat::Host::Instance();
  auto& cache = host.Local<PackagedTextures>().byPath;
  auto it = cache.find(path);
  if (it != cache.end())
    if (auto t = it->second.lock()) return t;
  auto bytes = host.assets().Read(path, plat::AssetKind::Texture);
  if (!bytes) {
    host.LogErrorOnce("no packaged picture \"" + path + "\"");
    return nullptr;
  }
  std::string err;
  auto img = plat::DecodePng(*bytes, &err);
  if (!img) {
    host.LogErrorOnce("packaged picture \"" + path + "\" does not decode: " + err);
    return nullptr;
  }
  auto t = plat::render::Texture::FromImage(*img, path);
  if (t) cache[path] = t;
  return t;
}

}  // namespace kx::nitro
