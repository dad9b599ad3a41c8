#pragma once
// File access with failures that keep their errno, so callers can tell a full or missing
// storage from other faults.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace plat {

class IoError : public std::runtime_error {
 public:
  IoError(const std::string& what, int err) : std::runtime_error(what), errno_(err) {}
  int Errno() const { return errno_; }

 private:
  int errno_;
};

using Bytes = std::vector<uint8_t>;

// Whole-file read; throws IoError (ENOENT for a missing file).
Bytes ReadFile(const std::filesystem::path& path);
// nullopt when the file does not exist; throws IoError for other faults.
std::optional<Bytes> ReadFileIfExists(const std::filesystem::path& path);

// Temporary file in the same folder, every write checked, fsync, rename over the target,
// fsync of the folder. The target is either the old or the new content, never a mix.
// With keepPrevious the old file is kept as path + ".bak" before the rename.
void WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> data,
                     bool keepPrevious = false);
void WriteFileAtomic(const std::filesystem::path& path, const std::string& text, bool keepPrevious = false);

// Creates the folder and its parents; throws IoError.
void CreateDirectories(const std::filesystem::path& path);

}  // namespace plat
