#pragma once
// Textures from the asset archives shipped beside the packaged assets ("Assets/none",
// "Assets/note"), each archive an asset pack folder, with the three archives last used kept
// by the running host.
#include <array>
#include <memory>
#include <string>

#include "app/framework/tln_lru_cache.h"
#include "platform/asset_pack.h"
#include "platform/image.h"

class KorvexAssetBundleManager {
 public:
  enum class AssetBundleName { none = 0, note = 1 };

  // The fragment that marks a file path as belonging to each archive; "nonenone" matches
  // no asset path, so none stands for no archive.
  static constexpr std::array<const char*, 2> ABResourcesPath{"nonenone", "3D/08_Note"};
  static constexpr const char* TextureExte = ".png";

  static bool CheckUseAssetBundle(const std::string& filePath);
  // The first archive, in ascending order, whose fragment the path contains (exact case).
  static AssetBundleName SearchAssetBundle(const std::string& filePath);
  // The texture "Assets/Resources/" + path + ".png" of the archive; null when the archive
  // cannot be opened (tried again next time) or has no such texture.
  static std::shared_ptr<plat::Image> LoadTexture(AssetBundleName abName, const std::string& path);
  static void DeleteOriginalFromResources() {}

  static const char* Name(AssetBundleName abName) { return abName == AssetBundleName::note ? "note" : "none"; }

 private:
  static std::string LocalAssetsPath();
  static std::string GetAssetsFullPath(const std::string& filePath) { return "Assets/Resources/" + filePath; }
  static TellunTln::TlnLRUCache<AssetBundleName, std::shared_ptr<const plat::AssetPack>>& Cache();
};

