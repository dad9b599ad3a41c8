/*
 * Enciphers and deciphers byte blocks and whole files under a key string, and makes hexadecimal
 * MD5 names. Each cipher call derives its key and vector afresh through CipherSetup, so no state
 * is kept between calls. Cipher failures and oversized input are turned into CorruptDataError,
 * which lets callers tell bad contents from a plat::IoError of the storage itself.
 */
#include "app/framework/tln_encrypt_helper.h"

#include <cerrno>
#include <stdexcept>

#include "app/framework/tln_string_helper.h"
#include "platform/crypto/cipher.h"
#include "platform/fs.h"

namespace TellunTln::IO {
namespace {

// Key() and Iv() return views into the vectors held here, so the object must outlive the cipher
// call that uses them.
struct CipherSetup {
  TlnEncryptHelper::Bytes key;
  TlnEncryptHelper::Bytes iv;
  explicit CipherSetup(std::string_view keyString)
      : key(TlnEncryptHelper::GenerateKey(keyString, plat::crypto::kTripleDesKeySize)),
        iv(TlnEncryptHelper::GenerateKey(keyString, plat::crypto::kTripleDesBlockSize)) {}
  std::span<const uint8_t, plat::crypto::kTripleDesKeySize> Key() const {
    // A fixed-extent span requires exactly this many bytes, which holds because GenerateKey
    // returns the length it was asked for.
    return std::span<const uint8_t, plat::crypto::kTripleDesKeySize>(key.data(), key.size());
  }
  std::span<const uint8_t, plat::crypto::kTripleDesBlockSize> Iv() const {
    return std::span<const uint8_t, plat::crypto::kTripleDesBlockSize>(iv.data(), iv.size());
  }
};

}  // namespace

TlnEncryptHelper::Bytes TlnEncryptHelper::GenerateKey(std::string_view key, int length) {
  // Also keeps the modulo below from dividing by zero.
  if (key.empty()) throw std::invalid_argument("empty cipher key string");
  if (length < 0) throw std::invalid_argument("negative key length");
  const std::u16string units = TlnStringHelper::ToUtf16(key);
  Bytes out(static_cast<size_t>(length));
  // The key string repeats and the index is added, then the sum is cut to a byte: "ab" with length
  // 4 gives 97, 99, 99, 101. Stored data depends on this formula, so changing it makes existing
  // files undecipherable.
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<uint8_t>(units[i % units.size()] + i);
  return out;
}

TlnEncryptHelper::Bytes TlnEncryptHelper::EncryptData(std::string_view key, std::span<const uint8_t> sources) {
  CipherSetup c(key);
  return plat::crypto::TripleDesCbcEncrypt(c.Key(), c.Iv(), sources);
}

TlnEncryptHelper::Bytes TlnEncryptHelper::DecryptData(std::string_view key, std::span<const uint8_t> sources) {
  CipherSetup c(key);
  try {
    return plat::crypto::TripleDesCbcDecrypt(c.Key(), c.Iv(), sources);
  } catch (const plat::crypto::CryptoError& e) {
    throw CorruptDataError(e.what());
  }
}

TlnEncryptHelper::Bytes TlnEncryptHelper::DecryptData(std::string_view key, std::istream& sourceStream) {
  Bytes all;
  try {
    all = plat::ReadStream(sourceStream, MaxDataBytes, "cipher stream");
  } catch (const plat::IoError& e) {
    // EFBIG is how the reader reports more than MaxDataBytes, which counts as corrupt contents;
    // other I/O errors pass on unchanged.
    if (e.Errno() != EFBIG) throw;
    throw CorruptDataError(e.what());
  }
  return DecryptData(key, all);
}

void TlnEncryptHelper::WriteToFile(std::span<const uint8_t> data, std::string_view key,
                                   const std::filesystem::path& filePath) {
  // Written aside and renamed over: a failed write leaves the previous file whole.
  plat::WriteFileAtomic(filePath, EncryptData(key, data));
}

std::optional<TlnEncryptHelper::Bytes> TlnEncryptHelper::ReadFromFile(std::string_view key,
                                                                      const std::filesystem::path& filePath) {
  std::optional<Bytes> raw;
  try {
    raw = plat::ReadFileIfExists(filePath, MaxDataBytes);
  } catch (const plat::IoError& e) {
    if (e.Errno() != EFBIG) throw;
    throw CorruptDataError(filePath.filename().string() + ": longer than any stored file");
  }
  // Decided before the key is used, so a missing file gives nullopt even for an empty key string,
  // which would throw once a file exists.
  if (!raw) return std::nullopt;
  CipherSetup c(key);
  try {
    return plat::crypto::TripleDesCbcDecrypt(c.Key(), c.Iv(), *raw);
  } catch (const plat::crypto::CryptoError& e) {
    // Only the file name goes into the message, without its folder.
    throw CorruptDataError(filePath.filename().string() + ": " + e.what());
  }
}

std::string TlnEncryptHelper::ToHashKey(std::string_view str) {
  return ToHashKey(TlnStringHelper::ToUtf16LeBytes(str));
}

std::string TlnEncryptHelper::ToHashKey(std::span<const uint8_t> data) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : plat::crypto::Md5(data)) {
    // High half first, so the byte 0xce becomes "ce".
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
  return out;
}

}  // namespace TellunTln::IO
