// The display register record: whole and per-screen copies, and the offset accessor.
#include <gtest/gtest.h>

#include <cstring>

#include "display/nitro/reg_wk.h"

namespace {

using kx::nitro::REG_WK;

// Every byte of the record set to v: each field gets a value no default has.
REG_WK Filled(unsigned char v) {
  REG_WK r;
  std::memset(static_cast<void*>(&r), v, sizeof r);
  return r;
}

TEST(RegWk, CopyToSubTakesTheUpperScreenOnly) {
  const REG_WK src = Filled(0x11), before = Filled(0x22);
  REG_WK dest = before;
  src.CopyToSub(dest);
  EXPECT_EQ(dest.BG0CNT, src.BG0CNT);
  EXPECT_EQ(dest.BG3Y, src.BG3Y);
  EXPECT_EQ(dest.DISPCNT, src.DISPCNT);
  EXPECT_EQ(dest.BRIGHT, src.BRIGHT);
  // The main half is still the destination's own: putting it back changes nothing.
  REG_WK again = dest;
  before.CopyToMain(again);
  EXPECT_EQ(again, dest);
  EXPECT_EQ(dest.BG0CNT2, before.BG0CNT2);
  EXPECT_EQ(dest.DISPCNT2, before.DISPCNT2);
  EXPECT_EQ(dest.BRIGHT2, before.BRIGHT2);
}

TEST(RegWk, CopyToSubAndToMainTogetherMakeAWholeCopy) {
  const REG_WK src = Filled(0x5A);
  REG_WK dest;
  src.CopyToSub(dest);
  EXPECT_NE(dest, src);
  src.CopyToMain(dest);
  EXPECT_EQ(dest, src) << "one of the 72 registers is in neither half";
}

TEST(RegWk, CopyToMainLeavesTheUpperScreen) {
  const REG_WK src = Filled(0x33);
  REG_WK dest;
  dest.BRIGHT = -16;
  dest.BG3Y = 7;
  src.CopyToMain(dest);
  EXPECT_EQ(dest.BRIGHT, -16);
  EXPECT_EQ(dest.BG3Y, 7u);
  EXPECT_EQ(dest.BG3Y2, src.BG3Y2);
  EXPECT_EQ(dest.WINOUT2, src.WINOUT2);
}

TEST(RegWk, ClearZeroesEveryField) {
  REG_WK r = Filled(0x7F);
  r.Clear();
  EXPECT_EQ(r, REG_WK{});
}

TEST(RegReferenceArray, FourOffsetsAndNothingElse) {
  REG_WK r;
  kx::nitro::RegReferenceArray a(r);
  for (int i = 0; i < 4; ++i) a.Set(i, static_cast<std::uint16_t>(10 + i));
  a.Set(4, 99);
  a.Set(-1, 99);
  EXPECT_EQ(r.BG0VOFS, 10);
  EXPECT_EQ(r.BG3VOFS, 13);
  EXPECT_EQ(a.Get(2), 12);
  EXPECT_EQ(a.Get(4), 0);
  REG_WK want;
  want.BG0VOFS = 10, want.BG1VOFS = 11, want.BG2VOFS = 12, want.BG3VOFS = 13;
  EXPECT_EQ(r, want) << "a write reached another register";
}

}  // namespace
