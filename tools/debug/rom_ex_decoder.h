#pragma once
// The hidden code's decoding: the key text is a substitution alphabet and the serial text the
// encoded code. Each serial character is replaced by the character whose code is its first
// place in the key plus kOffset. Texts are read as UTF-8; a byte that starts no valid
// sequence counts as a character of its own, equal only to the same byte.
#include <string>
#include <string_view>

namespace kx::tools {

class RomExDecoder {
 public:
  // The serial resource is made with this offset: the key holds the printable ASCII
  // characters from code 32 up, in a shuffled order.
  static constexpr int kOffset = 32;

  // Empty for an empty serial, for a serial character the key lacks, and for a place whose
  // code is no character.
  static std::string Decode(std::string_view pkey, std::string_view serial);
};

}  // namespace kx::tools
