#pragma once
// Writes files into a pack folder and records them in its manifest. Add may be called from
// several builder threads at once; the manifest does not depend on their order.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <span>
#include <string>

#include "platform/asset_pack.h"

namespace kxgen {

class PackWriter {
 public:
  explicit PackWriter(std::filesystem::path root);
  // Writes the file (only when its bytes changed, so timestamps stay for unchanged files)
  // and records path -> kind -> file. A path or file added twice is an error.
  void Add(const std::string& path, plat::AssetKind kind, const std::string& file, std::span<const uint8_t> bytes);
  // Writes manifest.json, sorted by path.
  void Finish();
  size_t Count() const;
  uint64_t Bytes() const;
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::filesystem::path root_;
  mutable std::mutex mu_;
  std::map<std::string, plat::AssetEntry> entries_;
  std::map<std::string, std::string> files_;  // file -> path
  uint64_t bytes_ = 0;
};

}  // namespace kxgen
