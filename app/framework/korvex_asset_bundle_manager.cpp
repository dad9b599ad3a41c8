/*
 * Works out which asset archive a file path belongs to and decodes PNG textures from it.
 * SearchAssetBundle gives the archive's enum value, and LoadTexture takes such a value, opens the
 * archive's folder when the cache does not hold it, and reads the texture. Opened archives stay in
 * a cache of the running host, while decoded images are not kept, so each successful call decodes
 * a new image.
 */
#include "app/framework/korvex_asset_bundle_manager.h"

#include <filesystem>

#include "platform/host.h"
#include "platform/log.h"

using AssetBundleName = KorvexAssetBundleManager::AssetBundleName;

namespace {

// The archives a run opened: each host has its own, since another host may have another pack.
struct BundleCache : TellunTln::TlnLRUCache<AssetBundleName, std::shared_ptr<const plat::AssetPack>> {
  BundleCache() : TlnLRUCache(3) {}
};

}  // namespace

TellunTln::TlnLRUCache<AssetBundleName, std::shared_ptr<const plat::AssetPack>>& KorvexAssetBundleManager::Cache() {
  return plat::Host::Instance().Local<BundleCache>();
}

bool KorvexAssetBundleManager::CheckUseAssetBundle(const std::string& filePath) {
  for (const char* fragment : ABResourcesPath) {
    if (filePath.find(fragment) != std::string::npos) return true;
  }
  return false;
}

AssetBundleName KorvexAssetBundleManager::SearchAssetBundle(const std::string& filePath) {
  // The index in ABResourcesPath becomes the enum value, so both must keep the same order: a path
  // with "3D/08_Note" in it matches at i = 1 and gives note.
  for (size_t i = 0; i < ABResourcesPath.size(); ++i) {
    if (filePath.find(ABResourcesPath[i]) != std::string::npos) return static_cast<AssetBundleName>(i);
  }
  return AssetBundleName::none;
}

std::string KorvexAssetBundleManager::LocalAssetsPath() {
  const auto& assets = plat::Host::Instance().config().assetsDir;
  // Without a configured assets folder, the working directory takes its place.
  return ((assets.empty() ? std::filesystem::current_path() : assets) / "Assets").string();
}

std::shared_ptr<plat::Image> KorvexAssetBundleManager::LoadTexture(AssetBundleName abName, const std::string& path) {
  std::shared_ptr<const plat::AssetPack> bundle = Cache().Get(abName);
  if (!bundle) {
    std::string error;
    std::optional<plat::AssetPack> pack =
        plat::AssetPack::Open(std::filesystem::path(LocalAssetsPath()) / Name(abName), &error);
    if (!pack) {
      plat::LogWarning("asset archive " + std::string(Name(abName)) + ": " + error);
      return nullptr;
    }
    bundle = std::make_shared<const plat::AssetPack>(std::move(*pack));
    // The local shared_ptr keeps the archive alive for the read below, whatever the cache later
    // drops.
    Cache().Add(abName, bundle);
  }
  std::optional<plat::Bytes> bytes = bundle->Read(GetAssetsFullPath(path) + TextureExte, plat::AssetKind::Texture);
  // A texture the archive lacks gives null without a log line, unlike an archive that does not
  // open or a PNG that does not decode.
  if (!bytes) return nullptr;
  std::string error;
  std::optional<plat::Image> image = plat::DecodePng(*bytes, &error);
  if (!image) {
    plat::LogWarning("texture " + path + ": " + error);
    return nullptr;
  }
  return std::make_shared<plat::Image>(std::move(*image));
}
