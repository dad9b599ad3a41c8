/*
 * Converts between UTF-8 and UTF-16 by way of single code points, and builds byte vectors for
 * output on top of those two conversions. Malformed input costs one replacement character per
 * rejected unit or byte, and decoding resumes right after it, so the loops always advance.
 */
#include "app/framework/tln_string_helper.h"

namespace {

// The lead byte carries the length and the top bits, each later byte six more: U+20AC becomes E2
// 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

std::string TlnStringHelper::ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    // The bound on i + 1 comes before the read of the next unit, so a high surrogate at the end
    // falls through to the replacement branch.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = kReplacement;  // lone surrogate
    }
    AppendUtf8(out, c);
  }
  return out;
}

std::u16string TlnStringHelper::ToUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    char32_t cp;
    int len;
    if (b < 0x80) { cp = b; len = 1; }
    else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; len = 2; }
    else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; len = 3; }
    else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; len = 4; }
    else { out.push_back(static_cast<char16_t>(kReplacement)); ++i; continue; }
    // A sequence cut off by the end of the text fails here, before the loop could read past it.
    bool ok = i + len <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      unsigned char cb = static_cast<unsigned char>(s[i + k]);
      if ((cb & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cb & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by sequence length: C0 80 decodes to 0, below the two-byte minimum 0x80, and
    // is rejected.
    if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (!ok) {
      out.push_back(static_cast<char16_t>(kReplacement));
      // Skips just the lead byte, so a valid character after a broken sequence survives: E2 41
      // gives U+FFFD, then "A".
      ++i;
      continue;
    }
    if (cp >= 0x10000) {
      // Reverses the pairing in ToUtf8: 0x1F600 leaves 0xF600, whose upper bits 0x3D give D83D and
      // lower bits 0x200 give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

std::vector<uint8_t> TlnStringHelper::ToUTF8WithBOMBytes(std::string_view utf8) {
  // Round trip through UTF-16 so malformed bytes are replaced as an encoder would.
  std::string clean = ToUtf8(ToUtf16(utf8));
  std::vector<uint8_t> out{0xEF, 0xBB, 0xBF};
  out.insert(out.end(), clean.begin(), clean.end());
  return out;
}

std::vector<uint8_t> TlnStringHelper::ToUTF8WithBOMBytes(std::u16string_view utf16) {
  // One pass is enough here, because ToUtf8 already replaces lone surrogates.
  std::string s = ToUtf8(utf16);
  std::vector<uint8_t> out{0xEF, 0xBB, 0xBF};
  out.insert(out.end(), s.begin(), s.end());
  return out;
}

std::vector<uint8_t> TlnStringHelper::ToUtf16LeBytes(std::string_view utf8) {
  std::vector<uint8_t> out;
  for (char16_t c : ToUtf16(utf8)) {
    // Low byte first whatever the machine's byte order: U+20AC is stored as AC 20.
    out.push_back(static_cast<uint8_t>(c & 0xFF));
    out.push_back(static_cast<uint8_t>(c >> 8));
  }
  return out;
}
