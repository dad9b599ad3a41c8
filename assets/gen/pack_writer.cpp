/*
 * Stores each asset as a file below the root folder and records it for the manifest that Finish
 * writes last. Add can run on several threads: one mutex guards the entries, the file names and
 * the byte total, while disk work happens outside it. Files whose content is unchanged are not
 * rewritten.
 */
#include "assets/gen/pack_writer.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "platform/fs.h"

namespace kxgen {

namespace {

// The pack is a build product that the build can always make again, so files are written
// without fsync (thousands of them would otherwise cost most of the build time); the rename
// still keeps a reader from ever seeing half a file.
void WriteFileQuick(const std::filesystem::path& full, std::span<const uint8_t> bytes) {
  auto tmp = full;
  // The thread id keeps writers' temporary names apart, and staying in the target's folder keeps
  // the rename within one file system.
  tmp += ".tmp" + std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id()));
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk may only show now; the stream is tested after it.
    out.close();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      throw std::runtime_error("cannot write " + full.string());
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, full, ec);
  if (ec) throw std::runtime_error("cannot write " + full.string() + ": " + ec.message());
}

}  // namespace

PackWriter::PackWriter(std::filesystem::path root) : root_(std::move(root)) { plat::CreateDirectories(root_); }

void PackWriter::Add(const std::string& path, plat::AssetKind kind, const std::string& file,
                     std::span<const uint8_t> bytes) {
  {
    std::lock_guard lock(mu_);
    // Path and file name are claimed before anything is written, so a duplicate throws without
    // touching the first asset's file.
    if (!entries_.emplace(path, plat::AssetEntry{path, kind, file}).second)
      throw std::runtime_error("asset path added twice: " + path);
    if (!files_.emplace(file, path).second) throw std::runtime_error("asset file written twice: " + file);
    bytes_ += bytes.size();
  }
  auto full = root_ / file;
  auto old = plat::ReadFileIfExists(full);
  // The sizes are compared first because std::equal reads as many bytes from the new data as the
  // old file holds.
  if (old && old->size() == bytes.size() && std::equal(old->begin(), old->end(), bytes.begin())) return;
  plat::CreateDirectories(full.parent_path());
  WriteFileQuick(full, bytes);
}

size_t PackWriter::Count() const {
  std::lock_guard lock(mu_);
  return entries_.size();
}

// Counts every added asset, including those whose file was already up to date.
uint64_t PackWriter::Bytes() const {
  std::lock_guard lock(mu_);
  return bytes_;
}

void PackWriter::Finish() {
  std::lock_guard lock(mu_);
  nlohmann::json entries = nlohmann::json::array();
  for (auto& [path, e] : entries_)
    entries.push_back({{"path", e.path}, {"kind", plat::AssetKindName(e.kind)}, {"file", e.file}});
  nlohmann::json manifest = {{"version", 1}, {"entries", entries}};
  std::string text = manifest.dump(1) + "\n";
  auto full = root_ / "manifest.json";
  auto old = plat::ReadFileIfExists(full);
  // An identical manifest is left alone, keeping its modification time.
  if (old && std::string(old->begin(), old->end()) == text) return;
  WriteFileQuick(full, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace kxgen
