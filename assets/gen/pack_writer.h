#pragma once
// Writes files into a pack folder and records them in its manifest.
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>

#include "platform/asset_pack.h"

namespace kxgen {

class PackWriter {
 public:
  explicit PackWriter(std::filesystem::path root);
  // Writes the file (only when its bytes changed, so timestamps stay for unchanged files)
  // and records path -> kind -> file. A path added twice is an error.
  void Add(const std::string& path, plat::AssetKind kind, const std::string& file, std::span<const uint8_t> bytes);
  // Writes manifest.json, sorted by path.
  void Finish();
  size_t Count() const { return entries_.size(); }
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
  std::map<std::string, plat::AssetEntry> entries_;
};

}  // namespace kxgen
