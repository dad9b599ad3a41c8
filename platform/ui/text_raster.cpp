/*
 * Turns UTF-8 text into pixels with FreeType. Text is decoded to code points, a per-thread cache
 * supplies the opened face, and RunLine moves a pen along the line, either adding up cached
 * advances or rendering glyphs and passing each bitmap to a callback that blends colour or writes
 * coverage. BreakLines wraps text by the same advances, and RenderTextBlock joins wrapping,
 * metrics and coverage into one picture. A font that cannot be opened gives zero widths and
 * metrics, and nothing is drawn.
 */
#include "platform/ui/text_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/host.h"
#include "platform/log.h"

namespace plat::ui {
namespace {

// FreeType faces are not shared between threads: each thread opens its own.
class Face {
 public:
  explicit Face(const FontRef& font) {
    if (FT_Init_FreeType(&lib_)) {
      error_ = "FreeType could not start";
      lib_ = nullptr;
      return;
    }
    if (FT_New_Face(lib_, font.path.c_str(), font.faceIndex, &face_)) {
      error_ = "cannot open the font " + font.path.string() + " (face " + std::to_string(font.faceIndex) + ")";
      face_ = nullptr;
    }
  }
  ~Face() {
    // The face goes before the library: FT_Done_FreeType also frees the faces it still holds, so
    // the other order would free this one twice.
    if (face_) FT_Done_Face(face_);
    if (lib_) FT_Done_FreeType(lib_);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;
  bool ok() const { return face_ != nullptr; }
  const std::string& error() const { return error_; }
  FT_Face Sized(int pixelSize) {
    // Sizes below 1 count as 1. As size_ starts at 0, the first call sets the size, and later
    // calls skip that while the size stays the same. Needs ok(), since face_ is used unchecked.
    pixelSize = std::max(1, pixelSize);
    if (pixelSize != size_) {
      FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
      size_ = pixelSize;
    }
    return face_;
  }
  // A glyph's advance at a size, loaded once: measuring a long text otherwise loads each glyph
  // again for every line it is measured in. 0 for a glyph the face cannot load.
  int Advance(int pixelSize, char32_t ch) {
    auto& bySize = advances_[std::max(1, pixelSize)];
    if (auto it = bySize.find(ch); it != bySize.end()) return it->second;
    FT_Face face = Sized(pixelSize);
    // FreeType counts advances in 1/64 pixel, so 640 >> 6 is 10 pixels. A failed load is stored as
    // 0 as well and is not tried again.
    const int adv = FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_DEFAULT) ? 0 : int(face->glyph->advance.x >> 6);
    bySize.emplace(ch, adv);
    return adv;
  }

 private:
  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
  int size_ = 0;
  std::string error_;
  std::map<int, std::unordered_map<char32_t, int>> advances_;
};

Face& FaceFor(const FontRef& font) {
  // A face that failed to open keeps its entry too, so later calls get the same error without
  // touching the file again. Entries are not removed, so the returned reference holds for the life
  // of the thread.
  thread_local std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces;
  auto& slot = faces[{font.path.string(), font.faceIndex}];
  if (!slot) {
    slot = std::make_unique<Face>(font);
    if (!slot->ok()) {
      // One line per font, not one per label (a thread opens a face once).
      if (Host::HasInstance()) Host::Instance().LogErrorOnce(slot->error());
      else LogError(slot->error());
    }
  }
  return *slot;
}

// Calls draw(bitmap, left, top) per glyph when draw is set; answers the advance.
template <class F>
int RunLine(const FontRef& font, std::u32string_view line, int x, int pixelSize, bool render, F&& draw) {
  Face& f = FaceFor(font);
  if (!f.ok()) return 0;
  int pen = x;
  if (!render) {
    for (char32_t ch : line) pen += f.Advance(pixelSize, ch);
    return pen - x;
  }
  FT_Face face = f.Sized(pixelSize);
  for (char32_t ch : line) {
    // A glyph that fails here leaves the pen where it is, in line with the 0 that Advance stores
    // for a glyph it cannot load.
    if (FT_Load_Char(face, static_cast<FT_ULong>(ch), FT_LOAD_RENDER)) continue;
    FT_GlyphSlot g = face->glyph;
    // The glyph slot is overwritten by the next load, so draw has to use the bitmap before it
    // returns.
    draw(g->bitmap, pen + g->bitmap_left, g->bitmap_top);
    pen += int(g->advance.x >> 6);
  }
  return pen - x;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte give the length: 0xE3 >> 4 is 14, so three bytes. A
    // continuation byte in first place, such as 0x81, matches no pattern and gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool bad = false;
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) { bad = true; break; }
      // Each continuation byte adds six bits: E3 81 82 starts as 3, becomes 193, then 12354, which
      // is U+3042.
      cp = (cp << 6) | (c & 0x3F);
    }
    if (bad) {
      out.push_back(U'\uFFFD');
      // One byte is skipped, not the whole expected length, so good text after a broken sequence
      // survives: E3 41 42 gives U+FFFD, then A and B.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

bool TextRasterizer::CanOpen(const FontRef& font, std::string* error) {
  Face& f = FaceFor(font);
  if (!f.ok() && error) *error = f.error();
  return f.ok();
}

FontMetrics TextRasterizer::Metrics(const FontRef& font, int pixelSize) {
  Face& f = FaceFor(font);
  if (!f.ok()) return {};
  FT_Face face = f.Sized(pixelSize);
  FontMetrics m;
  m.ascender = int(face->size->metrics.ascender >> 6);
  // FreeType's descender is negative below the baseline. The shift rounds down before the sign is
  // turned, so -200 (3.125 pixels) becomes -4 and is answered as 4.
  m.descender = int(-(face->size->metrics.descender >> 6));
  m.lineHeight = int(face->size->metrics.height >> 6);
  return m;
}

int TextRasterizer::Measure(const FontRef& font, std::string_view line, int pixelSize) {
  return RunLine(font, DecodeUtf8(line), 0, pixelSize, false, [](const FT_Bitmap&, int, int) {});
}

int TextRasterizer::DrawLine(Image& img, const FontRef& font, std::string_view line, int x, int baseline,
                             int pixelSize, uint32_t rgba) {
  const int src[3] = {int(rgba >> 24) & 255, int(rgba >> 16) & 255, int(rgba >> 8) & 255};
  return RunLine(font, DecodeUtf8(line), x, pixelSize, true, [&](const FT_Bitmap& bm, int left, int top) {
    for (unsigned row = 0; row < bm.rows; ++row)
      for (unsigned col = 0; col < bm.width; ++col) {
        // top counts upwards from the baseline to the bitmap's first row while picture rows count
        // downwards: baseline 20 and top 15 put that row at 5.
        int px = left + int(col), py = baseline - top + int(row);
        int a = bm.buffer[row * bm.pitch + col];
        if (px < 0 || py < 0 || px >= img.width || py >= img.height || a <= 0) continue;
        uint8_t* p = img.Pixel(px, py);
        // Coverage is the mixing weight: 200 over 0 at coverage 128 gives 25600 / 255 = 100.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((src[c] * a + p[c] * (255 - a)) / 255);
        p[3] = static_cast<uint8_t>(std::max<int>(p[3], a));
      }
  });
}

void TextRasterizer::CoverLine(Image& img, const FontRef& font, std::u32string_view line, int x, int baseline,
                               int pixelSize) {
  RunLine(font, line, x, pixelSize, true, [&](const FT_Bitmap& bm, int left, int top) {
    for (unsigned row = 0; row < bm.rows; ++row)
      for (unsigned col = 0; col < bm.width; ++col) {
        int px = left + int(col), py = baseline - top + int(row);
        int a = bm.buffer[row * bm.pitch + col];
        if (px < 0 || py < 0 || px >= img.width || py >= img.height || a <= 0) continue;
        uint8_t* p = img.Pixel(px, py);
        p[0] = p[1] = p[2] = 255;
        // Taking the larger value keeps a faint edge of one glyph from thinning a neighbour it
        // overlaps.
        p[3] = static_cast<uint8_t>(std::max<int>(p[3], a));
      }
  });
}

std::vector<std::u32string> TextRasterizer::BreakLines(const FontRef& font, std::string_view text, int pixelSize,
                                                       int maxWidth) {
  std::vector<std::u32string> out;
  std::u32string all = DecodeUtf8(text), cur;
  auto width = [&](std::u32string_view s) {
    return RunLine(font, s, 0, pixelSize, false, [](const FT_Bitmap&, int, int) {});
  };
  // The line's width grows by each glyph's advance; it is measured anew only after a break.
  int curWidth = 0;
  for (char32_t ch : all) {
    if (ch == U'\n') {
      out.push_back(std::move(cur));
      cur.clear();
      curWidth = 0;
      continue;
    }
    if (ch == U'\r') continue;
    cur.push_back(ch);
    // Adding single advances equals measuring the whole line, because RunLine applies no kerning
    // between glyphs.
    if (maxWidth > 0) curWidth += width(std::u32string_view(&ch, 1));
    // A single glyph wider than maxWidth stays on its line; without the size test an empty line
    // would be pushed before it.
    if (maxWidth > 0 && cur.size() > 1 && curWidth > maxWidth) {
      // The search begins before the glyph just added. With advances of 10 and maxWidth 50, "ab
      // cde" reaches 60: "ab" is pushed, the space is dropped and "cde" goes on at width 30. A
      // space at position 0 is refused, as it would leave an empty line.
      size_t space = cur.find_last_of(U' ', cur.size() - 2);
      if (space != std::u32string::npos && space > 0) {
        out.push_back(cur.substr(0, space));
        cur = cur.substr(space + 1);
      } else {
        out.push_back(cur.substr(0, cur.size() - 1));
        cur = cur.substr(cur.size() - 1);
      }
      curWidth = width(cur);
    }
  }
  // The rest is pushed even when empty, so empty text gives one line and "a\n" gives two.
  out.push_back(std::move(cur));
  return out;
}

TextPicture RenderTextBlock(const FontRef& font, std::string_view text, int pixelSize, int maxWidth, TextAlign align,
                            int spacing) {
  TextPicture out;
  auto lines = TextRasterizer::BreakLines(font, text, pixelSize, maxWidth);
  FontMetrics m = TextRasterizer::Metrics(font, pixelSize);
  if (m.lineHeight <= 0) return out;  // no font: nothing to draw
  std::vector<int> widths;
  int w = 1;
  for (auto& l : lines) {
    widths.push_back(RunLine(font, l, 0, pixelSize, false, [](const FT_Bitmap&, int, int) {}));
    w = std::max(w, widths.back());
  }
  int n = static_cast<int>(lines.size());
  // n lines have n - 1 gaps: three lines of 20 with spacing 4 take 68 rows. The lower bound of 1
  // covers a negative spacing.
  int h = std::max(1, n * m.lineHeight + (n - 1) * spacing);
  out.image = Image(w, h, 0xFFFFFF00);
  out.lines = n;
  for (int i = 0; i < n; ++i) {
    int x = align == TextAlign::Left ? 0 : align == TextAlign::Center ? (w - widths[i]) / 2 : w - widths[i];
    int baseline = i * (m.lineHeight + spacing) + m.ascender;
    TextRasterizer::CoverLine(out.image, font, lines[i], x, baseline, pixelSize);
  }
  return out;
}

}  // namespace plat::ui
