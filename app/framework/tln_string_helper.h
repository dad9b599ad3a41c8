#pragma once
// Text encodings. Game text is UTF-8 in memory; some stored names are UTF-16.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TlnStringHelper {
 public:
  // 0xEF 0xBB 0xBF, then the text's UTF-8 bytes.
  static std::vector<uint8_t> ToUTF8WithBOMBytes(std::string_view utf8);
  static std::vector<uint8_t> ToUTF8WithBOMBytes(std::u16string_view utf16);

  // Conversions; malformed input becomes U+FFFD, never a failure.
  static std::string ToUtf8(std::u16string_view utf16);
  static std::u16string ToUtf16(std::string_view utf8);
  // Little-endian UTF-16 bytes, no byte-order mark.
  static std::vector<uint8_t> ToUtf16LeBytes(std::string_view utf8);
};
