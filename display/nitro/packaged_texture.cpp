#include "display/nitro/packaged_texture.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>

#include "platform/host.h"
#include "platform/image.h"
#include "platform/log.h"

namespace kx::nitro {
namespace {

// The host's pictures by path, kept while anyone holds them; the paths that gave none (the pack
// does not change while the host runs, and a picture asked for every frame would otherwise be
// read and logged every frame); and the decoded colours of the pictures read last, so a page
// that frees its pictures and loads them again (the court record turning) does not decode them
// again. Each load still gets a texture of its own from the colours: a caller that writes into
// its texture changes no later load.
struct PackagedTextures {
  struct Decoded {
    std::shared_ptr<const plat::Image> image;
    std::uint64_t lastUse = 0;
  };
  std::map<std::string, std::weak_ptr<plat::render::Texture>> byPath;
  std::set<std::string> missing;
  std::map<std::string, Decoded> decoded;
  std::size_t decodedBytes = 0;
  std::uint64_t uses = 0;

  std::shared_ptr<const plat::Image> Find(const std::string& path) {
    auto it = decoded.find(path);
    if (it == decoded.end()) return nullptr;
    it->second.lastUse = ++uses;
    return it->second.image;
  }
  void Keep(const std::string& path, std::shared_ptr<const plat::Image> image) {
    const std::size_t bytes = image->rgba.size();
    if (bytes > kKeptDecodedBytes) return;
    while (decodedBytes + bytes > kKeptDecodedBytes && !decoded.empty()) {
      auto oldest = decoded.begin();
      for (auto it = decoded.begin(); it != decoded.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse) oldest = it;
      decodedBytes -= oldest->second.image->rgba.size();
      decoded.erase(oldest);
    }
    decoded[path] = {std::move(image), ++uses};
    decodedBytes += bytes;
  }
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
  std::shared_ptr<const plat::Image> img = textures.Find(path);
  if (!img) {
    // A listed picture whose file cannot be read is logged by the pack's read.
    const bool listed = host.assets().Find(path, plat::AssetKind::Texture) != nullptr;
    auto bytes = host.assets().Read(path, plat::AssetKind::Texture);
    if (!bytes) return miss(listed ? "" : "no packaged picture \"" + path + "\"");
    std::string err;
    auto decoded = plat::DecodePng(*bytes, &err);
    if (!decoded) return miss("packaged picture \"" + path + "\" does not decode: " + err);
    img = std::make_shared<const plat::Image>(std::move(*decoded));
    textures.Keep(path, img);
  }
  auto t = plat::render::Texture::FromImage(*img, path);
  if (t) cache[path] = t;
  return t;
}

}  // namespace kx::nitro
