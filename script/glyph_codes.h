#pragma once
// The stand-in font's code table: which character each font code draws. A glyph word of the
// script is 144 + its font code. Printable ASCII takes codes 0 to 94, then the Japanese
// punctuation, hiragana and katakana; code 255 is the silent blank, which types without a
// sound.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx::script {

inline constexpr std::uint16_t kSilentBlankCode = 255;
inline constexpr char32_t kSilentBlankChar = U'\u3000';

// The character of a font code; none past the table.
std::optional<char32_t> GlyphChar(std::uint16_t fontCode);
// The font code of a character; none for a character the font lacks.
std::optional<std::uint16_t> GlyphCode(char32_t c);
// Number of codes in the table.
std::uint16_t GlyphCount();

// UTF-8 of one character.
std::string Utf8(char32_t c);
// Decodes one UTF-8 character from text at pos and moves pos past it; none for bad UTF-8.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos);

}  // namespace kx::script
