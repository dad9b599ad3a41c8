/*
 * Wraps OpenSSL's EVP calls for Triple-DES, MD5 and Base64 over byte arrays. Both cipher
 * directions go through Run, which differs only in the flag it hands to the library. Cipher and
 * digest failures are thrown as CryptoError with the library's own reason, while malformed Base64
 * is an ordinary answer of nullopt.
 */
#include "platform/crypto/cipher.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>
#include <string>

namespace plat::crypto {
namespace {

// EVP takes int lengths.
static_assert(kMaxCipherInput < static_cast<size_t>(INT32_MAX - 64));

// Frees the context on each way out of Run, the throws included.
struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Takes the oldest queued error and empties the queue, so a leftover entry is not blamed for a
// later failure.
std::string LastError(const char* what) {
  unsigned long e = ERR_get_error();
  ERR_clear_error();
  std::string text = what;
  if (e != 0) {
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    text += ": ";
    text += buf;
  }
  return text;
}

Bytes Run(bool encrypt, std::span<const uint8_t, kTripleDesKeySize> key,
          std::span<const uint8_t, kTripleDesBlockSize> iv, std::span<const uint8_t> in) {
  // Checked before the allocation; it also keeps the casts to int in range.
  if (in.size() > kMaxCipherInput) {
    throw CryptoError("cipher input longer than " + std::to_string(kMaxCipherInput) + " bytes");
  }
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CryptoError(LastError("cipher context"));
  if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    throw CryptoError(LastError("cipher set-up"));
  }
  // PKCS#7 padding is the library's default.
  Bytes out(in.size() + kTripleDesBlockSize);
  int n = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) != 1) {
    throw CryptoError(LastError(encrypt ? "encipher" : "decipher"));
  }
  int tail = 0;
  // The final call handles the padded block and writes after the n bytes already made. For 10
  // plain bytes, enciphering gives 8 and then 8; deciphering those 16 gives 8 and then 2.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1) {
    // Wrong length or bad padding when deciphering.
    throw CryptoError(LastError(encrypt ? "encipher" : "decipher"));
  }
  out.resize(static_cast<size_t>(n + tail));
  return out;
}

bool IsBase64Char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

Bytes TripleDesCbcEncrypt(std::span<const uint8_t, kTripleDesKeySize> key,
                          std::span<const uint8_t, kTripleDesBlockSize> iv, std::span<const uint8_t> plain) {
  return Run(true, key, iv, plain);
}

Bytes TripleDesCbcDecrypt(std::span<const uint8_t, kTripleDesKeySize> key,
                          std::span<const uint8_t, kTripleDesBlockSize> iv, std::span<const uint8_t> cipher) {
  return Run(false, key, iv, cipher);
}

std::array<uint8_t, 16> Md5(std::span<const uint8_t> data) {
  std::array<uint8_t, 16> out{};
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &len, EVP_md5(), nullptr) != 1 || len != out.size()) {
    throw CryptoError(LastError("md5"));
  }
  return out;
}

std::string Base64Encode(std::span<const uint8_t> data) {
  // Four characters for each started group of three bytes: 4 bytes give 8 characters.
  std::string out(4 * ((data.size() + 2) / 3), '\0');
  if (data.empty()) return out;
  // The library also writes a closing NUL, which lands on the string's own terminator.
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  // EVP_DecodeBlock skips surrounding blanks and keeps padding as zero bytes, so the form is
  // checked here and the padding taken off after.
  if (text.size() % 4 != 0) return std::nullopt;
  size_t pad = 0;
  // Two padding characters mean one real byte in the last group, one means two: "QQ==" decodes to
  // 3 bytes and is cut to 1.
  if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  // Only the padding counted above is left out, so an '=' anywhere else is refused.
  for (size_t i = 0; i < text.size() - pad; ++i) {
    if (!IsBase64Char(text[i])) return std::nullopt;
  }
  if (text.empty()) return Bytes{};
  Bytes out(text.size() / 4 * 3);
  int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0 || static_cast<size_t>(n) != out.size()) return std::nullopt;
  out.resize(out.size() - pad);
  return out;
}

}  // namespace plat::crypto
