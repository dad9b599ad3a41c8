// The hidden code's two text resources: "Debug/RomEx/Android_pkey", the printable ASCII
// characters in a fixed shuffled order, and "Debug/RomEx/Android_serial", the stand-in code
// text encoded with it (each character c becomes the key's character at place c - 32, the
// offset the decoder adds back).
#include <cstdint>
#include <random>
#include <string>

#include "assets/gen/family.h"

namespace kxgen {

namespace {

constexpr const char* kCodeText = "KX7Q-2M9D-R4EX-0001";
constexpr int kFirstPrintable = 32, kPrintableCount = 95;

std::string ShuffledKey() {
  std::string key;
  for (int c = kFirstPrintable; c < kFirstPrintable + kPrintableCount; ++c) key += static_cast<char>(c);
  std::mt19937 rng(0x524F4D45u);  // fixed: the pack is the same on every build
  for (size_t i = key.size() - 1; i > 0; --i) {
    const size_t j = static_cast<size_t>(rng() % (i + 1));
    std::swap(key[i], key[j]);
  }
  return key;
}

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

void QueueRomEx(BuildContext& ctx) {
  ctx.Queue([&ctx] {
    const std::string key = ShuffledKey();
    std::string serial;
    for (const char* p = kCodeText; *p != '\0'; ++p) serial += key[static_cast<size_t>(*p - kFirstPrintable)];
    ctx.Pack().Add("Debug/RomEx/Android_pkey", plat::AssetKind::Text, "Debug/RomEx/Android_pkey.txt", Bytes(key));
    ctx.Pack().Add("Debug/RomEx/Android_serial", plat::AssetKind::Text, "Debug/RomEx/Android_serial.txt", Bytes(serial));
  });
}

}  // namespace

KXGEN_FAMILY("hidden code", QueueRomEx);

}  // namespace kxgen
