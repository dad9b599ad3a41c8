#pragma once
// File access with failures that keep their errno, so callers can tell a full or missing
// storage from other faults.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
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

// Reads are bounded: a file holding more than the bound (or growing past it while read) is
// refused with EFBIG before more than the bound is held in memory.
inline constexpr size_t kReadFileLimit = size_t{512} << 20;

// Whole-file read of a regular file; throws IoError (ENOENT for a missing file, EISDIR for a
// folder, EINVAL for anything else that is not a regular file, such as a FIFO or a device,
// without waiting on it; EFBIG above maxBytes).
Bytes ReadFile(const std::filesystem::path& path, size_t maxBytes = kReadFileLimit);
// nullopt when the file does not exist; throws IoError for other faults.
std::optional<Bytes> ReadFileIfExists(const std::filesystem::path& path, size_t maxBytes = kReadFileLimit);
// Everything from the stream's position on; throws IoError (EFBIG) when it holds more than
// maxBytes. `what` names the source in the message.
Bytes ReadStream(std::istream& in, size_t maxBytes, const std::string& what);

// Temporary file in the same folder, every write checked, fsync, rename over the target,
// fsync of the folder. The target is either the old or the new content, never a mix.
// With keepPrevious the old file is kept as path + ".bak" before the rename; when that fails
// nothing is replaced and IoError is thrown.
void WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> data,
                     bool keepPrevious = false);
void WriteFileAtomic(const std::filesystem::path& path, const std::string& text, bool keepPrevious = false);

// The steps of WriteFileAtomic, so that tests can make any one of them fail.
enum class WriteStep { Create, Write, Fsync, Close, KeepPrevious, Rename, FsyncFolder };
// Asked before each step; a nonzero errno fails that step as if the system had refused it.
using WriteFault = std::function<int(WriteStep)>;
void WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> data, bool keepPrevious,
                     const WriteFault& fault);

// Links `to` to the file `from`, never replacing an existing `to` (EEXIST); throws IoError.
void LinkNew(const std::filesystem::path& from, const std::filesystem::path& to);

// Creates the folder and its parents; throws IoError.
void CreateDirectories(const std::filesystem::path& path);

}  // namespace plat
