#pragma once
// Triple-DES, MD5 and Base64 as published, over byte arrays.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/fs.h"

namespace plat::crypto {

// A cipher text that does not decipher (wrong length, bad padding), or a failure of the
// library itself.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr size_t kTripleDesKeySize = 24;
inline constexpr size_t kTripleDesBlockSize = 8;
// The stored files handled here are saves and settings; anything longer is refused before
// any output is allocated. The cipher text of the longest plain text still fits.
inline constexpr size_t kMaxCipherInput = (size_t{64} << 20) + kTripleDesBlockSize;

// CBC with PKCS#7 padding: the output is the input rounded up to the next whole block
// above its length (one block more for a whole number of blocks). Throws CryptoError, also
// for an input longer than kMaxCipherInput.
Bytes TripleDesCbcEncrypt(std::span<const uint8_t, kTripleDesKeySize> key,
                          std::span<const uint8_t, kTripleDesBlockSize> iv, std::span<const uint8_t> plain);
Bytes TripleDesCbcDecrypt(std::span<const uint8_t, kTripleDesKeySize> key,
                          std::span<const uint8_t, kTripleDesBlockSize> iv, std::span<const uint8_t> cipher);

std::array<uint8_t, 16> Md5(std::span<const uint8_t> data);

// Standard alphabet with padding, no line breaks.
std::string Base64Encode(std::span<const uint8_t> data);
// nullopt for anything but canonical Base64 of that form (no whitespace).
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace plat::crypto
