#include "assets/gen/pack_writer.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/fs.h"

namespace kxgen {

PackWriter::PackWriter(std::filesystem::path root) : root_(std::move(root)) { plat::CreateDirectories(root_); }

void PackWriter::Add(const std::string& path, plat::AssetKind kind, const std::string& file,
                     std::span<const uint8_t> bytes) {
  if (!entries_.emplace(path, plat::AssetEntry{path, kind, file}).second)
    throw std::runtime_error("asset path added twice: " + path);
  auto full = root_ / file;
  auto old = plat::ReadFileIfExists(full);
  if (old && old->size() == bytes.size() && std::equal(old->begin(), old->end(), bytes.begin())) return;
  plat::CreateDirectories(full.parent_path());
  plat::WriteFileAtomic(full, bytes);
}

void PackWriter::Finish() {
  nlohmann::json entries = nlohmann::json::array();
  for (auto& [path, e] : entries_)
    entries.push_back({{"path", e.path}, {"kind", plat::AssetKindName(e.kind)}, {"file", e.file}});
  nlohmann::json manifest = {{"version", 1}, {"entries", entries}};
  std::string text = manifest.dump(1) + "\n";
  auto full = root_ / "manifest.json";
  auto old = plat::ReadFileIfExists(full);
  if (old && std::string(old->begin(), old->end()) == text) return;
  plat::WriteFileAtomic(full, text);
}

}  // namespace kxgen
