/*
 * Hands out shared, parsed cell assets by key and goes to the pack only when no live copy is left.
 * Weak references by key find an asset for as long as anything holds it, and a short list of
 * strong ones keeps the latest used alive after their drawers are gone. Load tries the weak map,
 * then the set of failed keys, then the pack, and records the outcome. The cache is reached
 * through the running host, so without one every lookup finds nothing.
 */
#include "display/cell/ipnce_loader.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "platform/host.h"
#include "platform/log.h"

namespace kx::nitro {
namespace {

struct LoaderCache {
  std::map<std::string, std::weak_ptr<const CellAsset>, std::less<>> byKey;
  std::deque<std::shared_ptr<const CellAsset>> recent;  // most recent first
  std::set<std::string, std::less<>> failed;  // missing or damaged: not read again
  int reads = 0;
};

LoaderCache* Cache() {
  if (!plat::Host::HasInstance()) return nullptr;
  return &plat::Host::Instance().Local<LoaderCache>();
}

// Moves the asset to the front, or adds it there. An eleventh asset pushes out the last one, which
// is then freed unless a drawer still holds it.
void Touch(LoaderCache& c, const std::shared_ptr<const CellAsset>& a) {
  auto it = std::find(c.recent.begin(), c.recent.end(), a);
  if (it != c.recent.end()) c.recent.erase(it);
  c.recent.push_front(a);
  if (c.recent.size() > IpnceLoader::kRecentCapacity) c.recent.pop_back();
}

// Standard-definition atlases are held bottom row first, as the handheld's converted
// pictures were: their parts' texture rows count from the bottom.
plat::Image FlipRows(const plat::Image& img) {
  plat::Image out = img;
  const size_t row = static_cast<size_t>(img.width) * 4;
  for (int y = 0; y < img.height; ++y)
    std::copy_n(img.Pixel(0, y), row, out.Pixel(0, img.height - 1 - y));
  return out;
}

}  // namespace

bool IpnceExtensions::IsUseRenderMultiException(const Ipnce& asset) {
  return std::find(std::begin(UseRenderMultiList), std::end(UseRenderMultiList), asset.Name) !=
         std::end(UseRenderMultiList);
}

std::shared_ptr<const CellAsset> IpnceLoader::GetFromCache(const std::string& key) {
  LoaderCache* c = Cache();
  if (!c) return nullptr;
  auto it = c->byKey.find(key);
  // An expired entry stays in the map, but its lock gives null, so it counts as absent until Load
  // replaces it.
  return it == c->byKey.end() ? nullptr : it->second.lock();
}

// Tells whether the asset is alive in the cache, not whether the pack has it.
bool IpnceLoader::IsExist(const std::string& key) { return GetFromCache(key) != nullptr; }

int IpnceLoader::ReadCount() {
  LoaderCache* c = Cache();
  return c ? c->reads : 0;
}

std::shared_ptr<const CellAsset> IpnceLoader::Load(const std::string& key) {
  LoaderCache* c = Cache();
  if (!c) {
    plat::LogError("cell asset \"" + key + "\" asked for without a running host");
    return nullptr;
  }
  if (auto a = GetFromCache(key)) {
    Touch(*c, a);
    return a;
  }
  // Nothing here takes a key out of the set again, so one failure holds for the life of the cache.
  if (c->failed.count(key)) return nullptr;
  ++c->reads;
  std::string why;
  auto loaded = TellunTln::Nitro::LoadIpnce(plat::Host::Instance().assets(), key, &why);
  if (!loaded) {
    c->failed.insert(key);
    plat::Host::Instance().LogErrorOnce("cell asset not loaded: " + why);
    return nullptr;
  }
  auto asset = std::make_shared<CellAsset>();
  asset->data = std::move(loaded->data);
  asset->atlas = plat::render::Texture::FromImage(asset->data.IsHD ? loaded->atlas : FlipRows(loaded->atlas),
                                                 asset->data.SpriteAtlas);
  // A palette that cannot be loaded does not fail the asset: it is logged, and the asset is cached
  // with a null palette.
  if (!asset->data.ColorPalette.empty()) {
    auto bytes = plat::Host::Instance().assets().Read(asset->data.ColorPalette, plat::AssetKind::Texture);
    auto img = bytes ? plat::DecodePng(*bytes, &why) : std::nullopt;
    if (img)
      asset->palette = plat::render::Texture::FromImage(*img, asset->data.ColorPalette);
    else
      plat::Host::Instance().LogErrorOnce("cell asset " + key + ": palette " + asset->data.ColorPalette + " not loaded");
  }
  std::shared_ptr<const CellAsset> shared = std::move(asset);
  c->byKey[key] = shared;
  Touch(*c, shared);
  return shared;
}

}  // namespace kx::nitro
