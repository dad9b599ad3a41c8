// Arbitrary key and serial texts, valid UTF-8 or not, through the hidden code's decoder: the
// first byte splits the input into the two texts. The result is always valid UTF-8, empty
// for an empty serial.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/debug/rom_ex_decoder.h"

namespace {

bool IsUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 9;
    if (n == 9 || i + n >= s.size()) return false;
    for (size_t k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data) + 1, size - 1);
  const size_t cut = data[0] % (all.size() + 1);
  const std::string_view key = all.substr(0, cut), serial = all.substr(cut);
  const std::string out = kx::tools::RomExDecoder::Decode(key, serial);
  if (serial.empty() && !out.empty()) std::abort();
  if (!IsUtf8(out)) std::abort();
  return 0;
}
