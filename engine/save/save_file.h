#pragma once
// One save file: the packed serial form, enciphered with the save key, replaced atomically
// with the previous file kept beside it as NAME.bak. A main file that exists but cannot be
// read is answered from that backup (logged), so one damaged write never loses the save.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/fs.h"
#include "platform/log.h"

namespace kx::save {

using Bytes = std::vector<std::uint8_t>;

std::filesystem::path BackupPath(const std::filesystem::path& path);

// Packs S, enciphers it and replaces the file. Throws plat::IoError as the system reports it;
// the file is then the previous one, whole. `fault` fails a chosen step (tests).
void WriteSaveFile(std::span<const std::uint8_t> serial, const std::filesystem::path& path,
                   const plat::WriteFault& fault = {});

// Removes what interrupted writes of the file left beside it (PATH.tmpNNNNNN, PATH.bak.new),
// nothing else; failures are logged. For the start, before any write of the file.
void RemoveWriteLeftovers(const std::filesystem::path& path);

// S of this one file, no backup: nullopt when it does not exist; plat::IoError for a read
// failure, SaveFormatError when it does not decipher or unpack.
std::optional<Bytes> ReadSaveFileOnly(const std::filesystem::path& path);

// parse(S) of the file. When the file exists but its read or parse fails and the backup
// parses, the backup's result (logged); otherwise the main file's failure. nullopt when
// the file does not exist.
template <class F>
auto ReadSaveFile(const std::filesystem::path& path, F parse) -> std::optional<decltype(parse(Bytes{}))> {
  try {
    std::optional<Bytes> s = ReadSaveFileOnly(path);
    if (!s) return std::nullopt;
    return parse(*s);
  } catch (const std::exception& mainFailure) {
    const std::filesystem::path bak = BackupPath(path);
    try {
      std::optional<Bytes> s = ReadSaveFileOnly(bak);
      if (s) {
        auto r = parse(*s);
        plat::LogError("save " + path.string() + " cannot be read (" + mainFailure.what() + "); using its backup " +
                       bak.string());
        return r;
      }
    } catch (const std::exception& e) {
      plat::LogError("the backup " + bak.string() + " cannot be read either: " + e.what());
    }
    throw;
  }
}

}  // namespace kx::save
