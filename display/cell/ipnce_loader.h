#pragma once
// Cell-animation assets by key, parsed once: every sequence change makes a new drawer, and
// the drawers of one asset share its parsed form and atlas texture.
#include <memory>
#include <string>
#include <string_view>

#include "display/cell/ipnce_format.h"
#include "platform/render/texture.h"

namespace kx::nitro {

using TellunTln::Nitro::Ipnce;

// A parsed asset with its textures.
struct CellAsset {
  Ipnce data;
  std::shared_ptr<plat::render::Texture> atlas;
  std::shared_ptr<plat::render::Texture> palette;  // none when the asset names none
  const std::string& name() const { return data.Name; }
};

struct IpnceExtensions {
  // Drawn part by part and at scale 4 even when high definition.
  static constexpr std::string_view UseRenderMultiList[] = {"op216_01", "etc014"};
  static bool IsUseRenderMultiException(const Ipnce& asset);
};

class IpnceLoader {
 public:
  static constexpr size_t kRecentCapacity = 10;
  // "ipnce/" + key of the running host's pack; none (logged once per key) when missing or
  // damaged. Assets stay cached while a drawer holds them, and the last ten used besides.
  static std::shared_ptr<const CellAsset> Load(const std::string& key);
  static bool IsExist(const std::string& key);
  static std::shared_ptr<const CellAsset> GetFromCache(const std::string& key);
  // How many times an asset was read from the pack (what the cache saves).
  static int ReadCount();
};

}  // namespace kx::nitro
