/*
 * Turns the serial text into the hidden code by using the key text as a lookup table. Characters
 * splits both texts into code points, Decode finds each serial character's place in the key, and
 * AppendUtf8 writes the shifted place back out as UTF-8. No state is kept between calls.
 */
#include "tools/debug/rom_ex_decoder.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kx::tools {
namespace {

// Above the last code point: an undecodable byte b reads as kLoneByte + b.
constexpr std::uint32_t kLoneByte = 0x110000;

std::vector<std::uint32_t> Characters(std::string_view s) {
  std::vector<std::uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // n is the count of continuation bytes the lead byte announces, or -1 when it cannot lead. For
    // 0xE3, 0xE3 >> 4 is 14, so n is 2 and the mask 0x3F >> 2 keeps the low four bits.
    const int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    std::uint32_t cp = n <= 0 ? c : c & (0x3Fu >> n);
    bool ok = n >= 0 && i + static_cast<size_t>(n) < s.size();
    for (int k = 1; ok && k <= n; ++k) {
      const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = (b >> 6) == 2;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    // Overlong forms, surrogates and codes past the last one are damage too.
    static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    ok = ok && cp >= kLeast[n] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    if (!ok) {
      // Only the one bad byte is consumed, so the bytes after it are tried again as possible
      // starts.
      out.push_back(kLoneByte + c);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(n) + 1;
  }
  return out;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

std::string RomExDecoder::Decode(std::string_view pkey, std::string_view serial) {
  std::unordered_map<std::uint32_t, std::uint32_t> firstPlace;
  const std::vector<std::uint32_t> key = Characters(pkey);
  // emplace keeps the earlier entry, so a repeated character counts at its first place. With the
  // key "BA", the serial "A" is place 1, and 1 + 32 gives code 33, "!".
  for (size_t i = 0; i < key.size(); ++i) firstPlace.emplace(key[i], static_cast<std::uint32_t>(i));
  std::string out;
  for (std::uint32_t c : Characters(serial)) {
    auto it = firstPlace.find(c);
    // One unknown character drops the whole result, including what was already decoded.
    if (it == firstPlace.end()) return {};
    const std::uint64_t code = std::uint64_t{it->second} + kOffset;
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    AppendUtf8(out, static_cast<std::uint32_t>(code));
  }
  return out;
}

}  // namespace kx::tools
