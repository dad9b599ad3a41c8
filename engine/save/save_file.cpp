/*
 * Moves a save between its serial bytes and its file on disk. Writing packs and then enciphers;
 * reading undoes the two in reverse order.
 */
#include "engine/save/save_file.h"

#include "app/framework/client_define.h"
#include "app/framework/tln_encrypt_helper.h"
#include "engine/save/byte_pack.h"
#include "engine/save/save_format_error.h"

namespace kx::save {
namespace fs = std::filesystem;
using TellunTln::IO::TlnEncryptHelper;

fs::path BackupPath(const fs::path& path) {
  fs::path bak = path;
  bak += ".bak";
  return bak;
}

void WriteSaveFile(std::span<const std::uint8_t> serial, const fs::path& path, const plat::WriteFault& fault) {
  const Bytes cipher = TlnEncryptHelper::EncryptData(ClientDefine::KeyLocalData(), PackBytes(serial));
  plat::WriteFileAtomic(path, cipher, /*keepPrevious=*/true, fault);
}

void RemoveWriteLeftovers(const fs::path& path) {
  const std::string tmp = path.filename().string() + ".tmp";
  const std::string bakNew = path.filename().string() + ".bak.new";
  std::error_code ec;
  // The error_code overloads keep a directory that cannot be opened from throwing; the loop then
  // ends.
  for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // One to six digits must follow ".tmp": for a file named s, "s.tmp12" matches, but "s.tmp",
    // "s.tmp1234567" and "s.tmp1x" are left alone.
    const bool isTmp = name.size() > tmp.size() && name.size() <= tmp.size() + 6 && name.starts_with(tmp) &&
                       name.find_first_not_of("0123456789", tmp.size()) == std::string::npos;
    if (!isTmp && name != bakNew) continue;
    std::error_code rm;
    if (!it->is_regular_file(rm) || !fs::remove(it->path(), rm))
      plat::LogError("cannot remove the leftover " + it->path().string() + (rm ? ": " + rm.message() : ""));
  }
}

std::optional<Bytes> ReadSaveFileOnly(const fs::path& path) {
  std::optional<Bytes> plain;
  try {
    plain = TlnEncryptHelper::ReadFromFile(ClientDefine::KeyLocalData(), path);
  } catch (const serial::SaveFormatError&) {
    // SaveFormatError derives from CorruptDataError, so this handler must come first; otherwise
    // the next one would turn its kind into Undecipherable.
    throw;
  } catch (const TellunTln::IO::CorruptDataError& e) {
    throw serial::SaveFormatError(serial::SaveFormatErrorKind::Undecipherable, e.what());
  }
  if (!plain) return std::nullopt;
  // Unpacking stands outside the try, so its errors reach the caller with their own kind.
  return UnpackBytes(*plain);
}

}  // namespace kx::save
