/*
 * Opens a folder of assets through its manifest and hands out entries, file paths and bytes by
 * asset name and kind. Opening is all or nothing: one damaged, repeated or outside entry refuses
 * the whole pack. Lookups then go through Find, FilePath and Read, each built on the one before,
 * and FilePath checks the resolved location again before a file is used.
 */
#include "platform/asset_pack.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"

namespace plat {
namespace {

// Indexed by the number of the AssetKind, so the order must match that enum; the names are also
// the ones the manifest uses.
constexpr const char* kKindNames[] = {"texture", "cell", "model", "sound", "movie",
                                      "message", "text", "template", "font", "binary"};

// Far above any manifest the generator writes.
constexpr size_t kMaxManifestBytes = size_t{64} << 20;

// Looks at the text alone. Any ".." part is refused, even in "a/../b", while a name such as "a..b"
// passes because whole parts are compared.
bool StaysInside(const std::string& rel) {
  if (rel.empty() || rel.front() == '/') return false;
  std::filesystem::path p(rel);
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}

// The name stays inside; a symbolic link on the way may still lead out, so the path is
// resolved (as far as it exists) and compared with the resolved pack folder.
bool ResolvesInside(const std::filesystem::path& resolvedRoot, const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  auto r = resolved.begin();
  // Compares part by part, not as text, so a folder "pack2" does not pass for "pack".
  for (auto it = resolvedRoot.begin(); it != resolvedRoot.end(); ++it, ++r)
    if (r == resolved.end() || *r != *it) return false;
  // Something must follow the root; the pack folder itself is not a file in it.
  return r != resolved.end();
}

}  // namespace

const char* AssetKindName(AssetKind kind) { return kKindNames[static_cast<int>(kind)]; }

std::optional<AssetKind> AssetKindFromName(const std::string& name) {
  for (int i = 0; i < static_cast<int>(std::size(kKindNames)); ++i)
    if (name == kKindNames[i]) return static_cast<AssetKind>(i);
  return std::nullopt;
}

std::optional<AssetPack> AssetPack::Open(const std::filesystem::path& dir, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<AssetPack> {
    if (error) *error = "asset pack " + dir.string() + ": " + why;
    return std::nullopt;
  };
  std::optional<Bytes> bytes;
  try {
    bytes = ReadFileIfExists(dir / "manifest.json", kMaxManifestBytes);
  } catch (const IoError& e) {
    return fail(e.what());
  }
  if (!bytes) return fail("no manifest.json");
  // The last argument turns exceptions off; bad JSON comes back as a discarded value and is tested
  // below.
  nlohmann::json j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("entries") || !j["entries"].is_array())
    return fail("manifest.json is damaged");
  AssetPack pack;
  pack.root_ = dir;
  std::error_code ec;
  // Must be set before the loop, which compares every entry's file with it.
  pack.resolvedRoot_ = std::filesystem::canonical(dir, ec);
  if (ec) return fail("cannot resolve the folder: " + ec.message());
  for (auto& e : j["entries"]) {
    if (!e.is_object() || !e.contains("path") || !e.contains("kind") || !e.contains("file") ||
        !e["path"].is_string() || !e["kind"].is_string() || !e["file"].is_string())
      return fail("manifest entry is damaged");
    auto kind = AssetKindFromName(e["kind"].get<std::string>());
    if (!kind) return fail("unknown kind '" + e["kind"].get<std::string>() + "'");
    std::string file = e["file"].get<std::string>();
    if (!StaysInside(file) || !ResolvesInside(pack.resolvedRoot_, dir / file))
      return fail("entry file leaves the pack: " + file);
    std::string path = e["path"].get<std::string>();
    // emplace leaves an existing entry alone and reports it, so a repeated path fails instead of
    // silently keeping the first.
    if (!pack.entries_.emplace(path, AssetEntry{path, *kind, file}).second)
      return fail("manifest names the path '" + path + "' twice");
  }
  return pack;
}

const AssetEntry* AssetPack::Find(const std::string& path) const {
  auto it = entries_.find(path);
  return it == entries_.end() ? nullptr : &it->second;
}

// An entry of another kind counts as not found.
const AssetEntry* AssetPack::Find(const std::string& path, AssetKind kind) const {
  const AssetEntry* e = Find(path);
  return e != nullptr && e->kind == kind ? e : nullptr;
}

std::optional<std::filesystem::path> AssetPack::FilePath(const std::string& path, AssetKind kind) const {
  const AssetEntry* e = Find(path, kind);
  if (e == nullptr) return std::nullopt;
  // Checked again here: a link may have changed since the pack was opened.
  if (!ResolvesInside(resolvedRoot_, root_ / e->file)) {
    LogError("asset " + path + ": its file leaves the pack: " + e->file);
    return std::nullopt;
  }
  return root_ / e->file;
}

// Returns nothing both for an unknown asset and for a failed read, but only the failure is logged.
std::optional<Bytes> AssetPack::Read(const std::string& path, AssetKind kind) const {
  auto file = FilePath(path, kind);
  if (!file) return std::nullopt;
  try {
    return ReadFile(*file);
  } catch (const IoError& e) {
    LogError(std::string("asset ") + path + ": " + e.what());
    return std::nullopt;
  }
}

// The pointers refer to the pack's own entries and must not outlive it.
std::vector<const AssetEntry*> AssetPack::Entries() const {
  std::vector<const AssetEntry*> out;
  out.reserve(entries_.size());
  for (auto& [k, e] : entries_) out.push_back(&e);
  return out;
}

}  // namespace plat
