#pragma once
// Read-only packaged assets. A pack is a folder with manifest.json:
//   {"version": 1, "entries": [{"path": "bgd/bg0001", "kind": "texture", "file": "bgd/bg0001.png"}, ...]}
// Paths carry no extension and match in exact case. A missing path, or one of another
// kind, answers none: never a crash.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/fs.h"

namespace plat {

enum class AssetKind { Texture, Cell, Model, Sound, Movie, Message, Text, Template, Font, Binary };

const char* AssetKindName(AssetKind kind);
std::optional<AssetKind> AssetKindFromName(const std::string& name);

struct AssetEntry {
  std::string path;
  AssetKind kind;
  std::string file;  // relative to the pack folder
};

class AssetPack {
 public:
  AssetPack() = default;  // an empty pack: every lookup answers none

  // Reads the manifest. nullopt with an error text for a missing or damaged manifest, one
  // that names a path twice, or an entry whose file would leave the pack folder (by its name
  // or through a symbolic link).
  static std::optional<AssetPack> Open(const std::filesystem::path& dir, std::string* error = nullptr);

  const std::filesystem::path& Root() const { return root_; }
  size_t Size() const { return entries_.size(); }
  const AssetEntry* Find(const std::string& path, AssetKind kind) const;
  // Any kind.
  const AssetEntry* Find(const std::string& path) const;
  // The file's full path, when the entry exists with that kind.
  std::optional<std::filesystem::path> FilePath(const std::string& path, AssetKind kind) const;
  // The file's bytes; none when absent, of another kind, or unreadable (logged).
  std::optional<Bytes> Read(const std::string& path, AssetKind kind) const;
  std::vector<const AssetEntry*> Entries() const;

 private:
  std::filesystem::path root_;
  std::filesystem::path resolvedRoot_;
  std::map<std::string, AssetEntry> entries_;
};

}  // namespace plat
