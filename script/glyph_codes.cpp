/*
 * Maps font codes to characters and back, and converts single characters to and from UTF-8. A
 * character's code is its position in one list, built on first use, and the reverse map is filled
 * from that same list, so both directions agree. The UTF-8 pair works without the table.
 */
#include "script/glyph_codes.h"

#include <map>
#include <vector>

namespace kx::script {

namespace {

struct GlyphTable {
  std::vector<char32_t> chars;
  std::map<char32_t, std::uint16_t> codes;

  GlyphTable() {
    // The order fixes the codes: ASCII takes 0 to 94, the 16 punctuation marks 95 to 110, hiragana
    // 111 to 196. A character added in between shifts those that follow.
    for (char32_t c = 0x20; c <= 0x7E; ++c) chars.push_back(c);
    for (char32_t c : std::u32string_view(U"、。「」『』・ー…！？，：（）〜")) chars.push_back(c);
    for (char32_t c = 0x3041; c <= 0x3096; ++c) chars.push_back(c);  // hiragana
    for (char32_t c = 0x30A1; c <= 0x30FA; ++c) {                    // katakana
      // 58 katakana fill 197 to 254, then the blank takes 255 and U+30DB moves on to 256.
      if (chars.size() == kSilentBlankCode) chars.push_back(kSilentBlankChar);
      chars.push_back(c);
    }
    for (std::size_t i = 0; i < chars.size(); ++i) codes.emplace(chars[i], static_cast<std::uint16_t>(i));
  }
};

const GlyphTable& Table() {
  static const GlyphTable t;
  return t;
}

}  // namespace

std::optional<char32_t> GlyphChar(std::uint16_t fontCode) {
  const auto& t = Table();
  if (fontCode >= t.chars.size()) return std::nullopt;
  return t.chars[fontCode];
}

std::optional<std::uint16_t> GlyphCode(char32_t c) {
  const auto& t = Table();
  auto it = t.codes.find(c);
  if (it == t.codes.end()) return std::nullopt;
  return it->second;
}

std::uint16_t GlyphCount() { return static_cast<std::uint16_t>(Table().chars.size()); }

// U+3042 gives E3 81 82: the top 4 bits, then 6, then 6.
std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  const auto b0 = static_cast<unsigned char>(text[pos]);
  int extra = 0;
  char32_t c = 0;
  if (b0 < 0x80) {
    c = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1, c = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, c = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, c = b0 & 0x07;
  } else {
    return std::nullopt;
  }
  // The last byte needed has to lie inside the text. A character cut short gives none and, like
  // the other failures here, leaves pos where it was.
  if (pos + static_cast<std::size_t>(extra) >= text.size()) return std::nullopt;
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (b & 0x3F);
  }
  pos += 1 + static_cast<std::size_t>(extra);
  return c;
}

}  // namespace kx::script
