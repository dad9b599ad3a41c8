#pragma once
// The single cipher service: Triple-DES (CBC, PKCS#7) with the key and initialisation
// vector derived from a key string, and the MD5 names of stored files.
#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/framework/corrupt_data_error.h"
#include "platform/crypto/cipher.h"

namespace TellunTln::IO {

class TlnEncryptHelper {
 public:
  using Bytes = std::vector<uint8_t>;
  // The longest plain or cipher text handled; longer input is refused before it is held.
  static constexpr size_t MaxDataBytes = plat::crypto::kMaxCipherInput;

  // Byte i is the low 8 bits of (UTF-16 code unit key[i mod key length] + i). The key and
  // vector of every cipher come from this, so the same key string always gives the same
  // pair. Throws std::invalid_argument for an empty key or a negative length.
  static Bytes GenerateKey(std::string_view key, int length);

  // The cipher text is the input rounded up to the next multiple of 8 above its length.
  static Bytes EncryptData(std::string_view key, std::span<const uint8_t> sources);
  // Throws CorruptDataError for a wrong length or bad padding (a wrong key, nearly always).
  static Bytes DecryptData(std::string_view key, std::span<const uint8_t> sources);
  // Everything from the stream's current position on; CorruptDataError when it holds more
  // than MaxDataBytes (read no further than that).
  static Bytes DecryptData(std::string_view key, std::istream& sourceStream);

  // Replaces the file with the cipher text, atomically. Throws plat::IoError as the system
  // reports it (ENOENT for a missing folder, ENOSPC for a full storage, EACCES, ...).
  static void WriteToFile(std::span<const uint8_t> data, std::string_view key, const std::filesystem::path& filePath);
  // nullopt when no file exists; throws plat::IoError for a read failure and
  // CorruptDataError for contents that do not decipher or are longer than MaxDataBytes.
  static std::optional<Bytes> ReadFromFile(std::string_view key, const std::filesystem::path& filePath);

  // 32 lower-case hexadecimal digits of the MD5 of the text's UTF-16LE bytes ("abc" gives
  // ce1473cf80c6b3fda8e3dfc006adc315).
  static std::string ToHashKey(std::string_view str);
  static std::string ToHashKey(std::span<const uint8_t> data);
};

}  // namespace TellunTln::IO
