// The one text rasteriser: UTF-8 decoding, Japanese glyphs from the UI font, line breaking,
// and a missing font that draws nothing instead of failing.
#include <gtest/gtest.h>

#include "platform/ui/text_raster.h"

namespace {

using namespace plat::ui;

int Covered(const plat::Image& img) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) n += img.Pixel(x, y)[3] > 0;
  return n;
}

TEST(Utf8, DecodesMultiByteTextAndReplacesMalformedBytes) {
  EXPECT_EQ(DecodeUtf8("aé容"), (std::u32string{U'a', U'é', U'容'}));
  EXPECT_EQ(DecodeUtf8("\xE5\xAE"), (std::u32string{U'\uFFFD', U'\uFFFD'}));  // cut short
  EXPECT_EQ(DecodeUtf8("\xFFx"), (std::u32string{U'\uFFFD', U'x'}));
}

TEST(TextRaster, TheUiFontDrawsJapaneseGlyphs) {
  std::string err;
  ASSERT_TRUE(TextRasterizer::CanOpen({}, &err)) << err << " (install fonts-noto-cjk: scripts/setup)";
  auto pic = RenderTextBlock({}, "容量", 40, 0, TextAlign::Left);
  ASSERT_GT(pic.image.width, 60);
  EXPECT_GT(Covered(pic.image), 200);  // not boxes of a font without the glyphs: those are far sparser
  EXPECT_EQ(pic.lines, 1);
  EXPECT_NEAR(TextRasterizer::Measure({}, "容量", 40), 80, 2);  // full-width: one em each
}

TEST(TextRaster, BreaksAtLineBreaksAndWrapsAtTheLastSpace) {
  FontRef f;
  auto lines = TextRasterizer::BreakLines(f, "ab\ncd", 32, 0);
  EXPECT_EQ(lines, (std::vector<std::u32string>{U"ab", U"cd"}));
  int w = TextRasterizer::Measure(f, "hello world", 32);
  auto wrapped = TextRasterizer::BreakLines(f, "hello world", 32, w - 10);
  EXPECT_EQ(wrapped, (std::vector<std::u32string>{U"hello", U"world"}));
  auto cjk = TextRasterizer::BreakLines(f, "容量容量", 32, 70);  // no spaces: before the glyph that passes
  EXPECT_EQ(cjk, (std::vector<std::u32string>{U"容量", U"容量"}));
}

// Wrapped paragraphs, sizes taken in turn: every line fits, the next line's first word would
// not have, and the lines joined again are the text.
TEST(TextRaster, WrapsEachLineAsFullAsFitsAtEverySize) {
  const std::string text =
      "Permission is granted to copy this text\nand to change it, as long as every copy keeps "
      "these words and the list of conditions beside them, whatever else it carries.";
  struct Case {
    int size, maxWidth;
  };
  for (const Case c : {Case{16, 200}, Case{32, 300}, Case{16, 120}, Case{24, 250}, Case{32, 300}}) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << ", width " << c.maxWidth);
    const auto lines = TextRasterizer::BreakLines({}, text, c.size, c.maxWidth);
    ASSERT_GT(lines.size(), 3u);
    std::u32string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string line(lines[i].begin(), lines[i].end());  // the text is ASCII
      EXPECT_LE(TextRasterizer::Measure({}, line, c.size), c.maxWidth) << line;
      if (i + 1 < lines.size()) {
        // The next line's first word and the space after it (which also counts) did not fit.
        const std::u32string& next = lines[i + 1];
        const std::size_t space = next.find(U' ');
        const std::string word(next.begin(), next.begin() + static_cast<long>(space == next.npos ? next.size() : space + 1));
        // A line the text itself ends may be short.
        const bool hardBreak = text.find(line + "\n") != std::string::npos;
        if (!hardBreak) {
          EXPECT_GT(TextRasterizer::Measure({}, line + " " + word, c.size), c.maxWidth) << line;
        }
        joined += lines[i] + (hardBreak ? U"\n" : U" ");
      } else {
        joined += lines[i];
      }
    }
    EXPECT_EQ(joined, DecodeUtf8(text));
  }
}

TEST(TextRaster, AlignsLinesInsideTheWidestOne) {
  auto left = RenderTextBlock({}, "MMMM\nI", 32, 0, TextAlign::Left);
  auto right = RenderTextBlock({}, "MMMM\nI", 32, 0, TextAlign::Right);
  ASSERT_EQ(left.image.width, right.image.width);
  auto firstInk = [](const plat::Image& img, int y0) {
    for (int x = 0; x < img.width; ++x)
      for (int y = y0; y < img.height; ++y)
        if (img.Pixel(x, y)[3] > 0) return x;
    return -1;
  };
  int secondLine = left.image.height / 2 + 2;
  EXPECT_LT(firstInk(left.image, secondLine), left.image.width / 4);
  EXPECT_GT(firstInk(right.image, secondLine), right.image.width / 2);
}

TEST(TextRaster, AMissingFontDrawsNothingAndSaysWhy) {
  FontRef none{"/nonexistent/font.ttf", 0};
  std::string err;
  EXPECT_FALSE(TextRasterizer::CanOpen(none, &err));
  EXPECT_NE(err.find("/nonexistent/font.ttf"), std::string::npos);
  EXPECT_EQ(TextRasterizer::Measure(none, "abc", 20), 0);
  EXPECT_EQ(RenderTextBlock(none, "abc", 20, 0, TextAlign::Left).image.width, 0);
  plat::Image img(8, 8, 0x000000FF);
  EXPECT_EQ(TextRasterizer::DrawLine(img, none, "abc", 0, 6, 8, 0xFFFFFFFF), 0);
}

}  // namespace
