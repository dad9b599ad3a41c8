#pragma once
// The one text rasteriser (FreeType): UTF-8 text drawn into pictures, for the UI toolkit's
// labels and the asset generator's placeholder lettering alike.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image.h"

namespace plat::ui {

// Japanese-capable face of Debian's fonts-noto-cjk (face 0 of the collection is JP).
inline constexpr const char* kUiFontPath = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";

struct FontRef {
  std::filesystem::path path = kUiFontPath;
  int faceIndex = 0;
  friend bool operator==(const FontRef&, const FontRef&) = default;
};

// Code points of UTF-8 text; a malformed sequence becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

struct FontMetrics {
  int ascender = 0;   // pixels above the baseline
  int descender = 0;  // pixels below it (positive)
  int lineHeight = 0;
};

enum class TextAlign { Left, Center, Right };

class TextRasterizer {
 public:
  // Whether the face opens; the reason otherwise. Faces are opened once per thread.
  static bool CanOpen(const FontRef& font, std::string* error = nullptr);
  static FontMetrics Metrics(const FontRef& font, int pixelSize);
  // Advance width of one line. 0 when the font cannot be opened.
  static int Measure(const FontRef& font, std::string_view line, int pixelSize);
  // One line blended over the picture in rgba (alpha of the picture: the larger of both),
  // its left edge at x and its baseline at `baseline`. Answers the advance width.
  static int DrawLine(Image& image, const FontRef& font, std::string_view line, int x, int baseline, int pixelSize,
                      uint32_t rgba);
  // One line as coverage: white, alpha = the glyphs' coverage (for tinting by the caller).
  static void CoverLine(Image& image, const FontRef& font, std::u32string_view line, int x, int baseline,
                        int pixelSize);
  // Breaks text at "\n" and, when maxWidth > 0, before the glyph that would pass maxWidth
  // (at the last space of the line when there is one).
  static std::vector<std::u32string> BreakLines(const FontRef& font, std::string_view text, int pixelSize,
                                                int maxWidth);
};

// A block of text as a picture of its own: white glyphs whose alpha is the coverage, lines
// aligned inside the widest line, `spacing` extra pixels between lines.
struct TextPicture {
  Image image;
  int lines = 0;
};
TextPicture RenderTextBlock(const FontRef& font, std::string_view text, int pixelSize, int maxWidth, TextAlign align,
                            int spacing = 0);

}  // namespace plat::ui
