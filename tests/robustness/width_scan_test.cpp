// A centred line's width is scanned inside the block its window loaded, never into what lies
// after the block in the buffer (an earlier, longer block's words, or zeros to the end).
#include <gtest/gtest.h>

#include "tests/script/glyph_fixture.h"

namespace kxtest {
namespace {

constexpr std::uint16_t END_TEXT = 0x15;

class LoadedBlockWidth : public TextTest {
 protected:
  // An earlier block of glyphs everywhere, then a loaded one whose only line has two glyphs
  // and no ending word.
  void LoadShortBlockOverLongOne() {
    std::vector<std::uint16_t> stale(400, G(1));
    LoadScenario({stale});
    const auto block = BuildBlock({{G(1), G(2)}});
    std::copy(block.begin(), block.end(), k->work_mess_buff.begin());
    k->work_mess_bytes = block.size();
    k->Message_set(128);
  }
};

TEST_F(LoadedBlockWidth, EndsAtTheBlocksEndWithoutAnEndingWord) {
  LoadShortBlockOverLongOne();
  const auto start = W().index;
  EXPECT_EQ(k->Calc_LineWidth(W()), 2 * kGlyphW);
  EXPECT_EQ((W().index.num - start.num) / 2, 2) << "stopped at the block's end";
}

TEST_F(LoadedBlockWidth, CentresTheLineOnTheBlocksGlyphsOnly) {
  LoadShortBlockOverLongOne();
  W().plate_pos_x = 0;
  const auto at = W().index;
  k->centering_adjust(W());
  EXPECT_EQ(W().write_x, static_cast<int>(M().MessageWidth() - 2 * kGlyphW) / 2);
  EXPECT_EQ(W().index.num, at.num);
}

TEST_F(LoadedBlockWidth, ABufferFilledWithoutALoadIsScannedToItsEnding) {
  LoadScenario({{G(1), G(2), G(3), END_TEXT}});
  k->Message_set(128);
  // The window runs; then the buffer is taken as a tool fills it, with no loaded size.
  k->work_mess_bytes = 0;
  EXPECT_EQ(k->Calc_LineWidth(W()), 3 * kGlyphW);
}

}  // namespace
}  // namespace kxtest
