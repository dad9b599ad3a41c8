// The affine background helpers: the stated values of the three matrix builders, the wrapped
// 32-bit product of a small scale, writers that touch only their own layer, and the first
// demo's zoom of two layers at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "display/graphics/affine_bg.h"
#include "tests/support/game_engine.h"

namespace kxtest {
namespace {

namespace g = kx::graphics;
using kx::nitro::OBJ_WORK;
using kx::nitro::REG_WK;

// Signed view of one block. The matrix entries carry 8 fraction bits, so 256 is 1.0, and the
// reference point does too, so 128 * 256 is pixel 128.
struct Regs {
  std::int16_t pa, pb, pc, pd;
  std::int32_t x, y;
};

// The first two words each hold two matrix entries, low half first. The 16-bit casts bring the
// sign back: a half of 0xFF00 reads as -256, which the quarter turn row needs for pc.
Regs Unpack(const g::AffineBlock& b) {
  return {static_cast<std::int16_t>(b[0] & 0xFFFF), static_cast<std::int16_t>(b[0] >> 16),
          static_cast<std::int16_t>(b[1] & 0xFFFF), static_cast<std::int16_t>(b[1] >> 16),
          static_cast<std::int32_t>(b[2]), static_cast<std::int32_t>(b[3])};
}

// Reference X or Y as the registers take it: single precision, truncated.
std::int32_t Ref(std::int32_t m0, std::int32_t m1, std::int32_t dx, std::int32_t dy, std::int32_t c) {
  // m0 and m1 have 12 fraction bits, hence the division by 4096; dx and dy are distances from the
  // centre c, which is added back last. For scale 2.0 the entry is 2048, and 0.5 * -128 + 128
  // gives pixel 64.
  const float v = (static_cast<float>(m0) / 4096.0f) * static_cast<float>(dx) +
                  (static_cast<float>(m1) / 4096.0f) * static_cast<float>(dy) + static_cast<float>(c);
  // The cast drops the fraction towards zero, so a negative result moves up, not down.
  return static_cast<std::int32_t>(v * 256.0f);
}

struct BuildCase {
  std::string what;
  // The rows fill this in the order scale (4096 is 1.0), angle (16384 is a quarter turn), centre x
  // and y, offset x and y; the last member is 0 in each row.
  g::AFFINE_BG_PRM prm;
  Regs want;
};

// In the last row 5592405 * 4096 is 22906490880, which leaves 1431654400 in 32 bits; shifted down
// by 12 that is 349525, and by 4 more 21845, the 0x5555 expected in pa and pd. In the quarter
// turn, x is -96 + 128 = 32 and y is 128 + 96 = 224.
TEST(AffineBgPrm, RecordFormGivesTheStatedRegisters) {
  // FX_Inv(3) = 5592405; times cos 4096 leaves 32 bits, and its wrapped product shifted is 349525.
  const std::vector<BuildCase> cases = {
      {"identity", {4096, 0, 128, 96, 0, 0, 0}, {256, 0, 0, 256, 0, 0}},
      {"twice as large", {8192, 0, 128, 96, 0, 0, 0}, {128, 0, 0, 128, 16384, 12288}},
      {"scale 0 is a zero matrix", {0, 0, 128, 96, 0, 0, 0}, {0, 0, 0, 0, 128 * 256, 96 * 256}},
      {"a quarter turn", {4096, 16384, 128, 96, 0, 0, 0}, {0, 256, -256, 0, 32 * 256, 224 * 256}},
      {"negative offset stays signed", {4096, 0, 0, 0, -10, -20, 0}, {256, 0, 0, 256, -2560, -5120}},
      {"small scale wraps the product", {3, 0, 128, 96, 0, 0, 0},
       {0x5555, 0, 0, 0x5555, Ref(349525, 0, -128, -96, 128), Ref(0, 349525, -128, -96, 96)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g::AffineBlock b{};
    g::SetAffineBGPrm(c.prm, b);
    const Regs r = Unpack(b);
    EXPECT_EQ(r.pa, c.want.pa);
    EXPECT_EQ(r.pb, c.want.pb);
    EXPECT_EQ(r.pc, c.want.pc);
    EXPECT_EQ(r.pd, c.want.pd);
    EXPECT_EQ(r.x, c.want.x);
    EXPECT_EQ(r.y, c.want.y);
  }
}

// These two forms take no centre from the caller: the results fit a turn about (128, 96), the
// middle of a 256 x 192 screen.
TEST(AffineBgPrm, ScaleAndObjectFormsCentreOnTheScreen) {
  g::AffineBlock b{};
  g::SetAffineBGPrm(8192, b, 0);
  // pd sits in the upper half of the second word, hence the shift; pb and pc are 0.
  EXPECT_EQ(b, (g::AffineBlock{128, 128u << 16, 16384, 12288}));
  // At scale 1.0 the centre cancels out, -128 + 128 = 0, so X holds the slide alone.
  g::SetAffineBGPrm(4096, b, 40);  // slid 40 pixels, nothing else
  EXPECT_EQ(Unpack(b).x, 40 * 256);
  EXPECT_EQ(Unpack(b).y, 0);

  OBJ_WORK w;
  auto f = w.free32();
  f.Set(0, 0), f.Set(1, 8192), f.Set(2, 10), f.Set(3, 20);  // angle, scale, x, y in that order
  g::SetAffineBGPrm(w, b);
  EXPECT_EQ(Unpack(b).pa, 128);
  EXPECT_EQ(Unpack(b).x, 69 * 256);  // (0.5 * (10 - 128) + 128) * 256
  // The same sum for y: 0.5 * (20 - 96) + 96 = 58.
  EXPECT_EQ(Unpack(b).y, 58 * 256);
}

// Story stands for the registers without a suffix, Touch for those ending in 2; the digit is the
// background layer.
enum class Layer { Story3, Story2, Touch3, Touch2 };

// Overwrites the six registers of one layer and leaves the others in `to` alone. The tests use it
// to put a layer's old values back, after which the whole register set must equal its earlier
// copy.
void CopyLayer(const REG_WK& from, REG_WK& to, Layer l) {
  switch (l) {
    case Layer::Story3:
      to.BG3PA = from.BG3PA, to.BG3PB = from.BG3PB, to.BG3PC = from.BG3PC, to.BG3PD = from.BG3PD;
      to.BG3X = from.BG3X, to.BG3Y = from.BG3Y;
      break;
    case Layer::Story2:
      to.BG2PA = from.BG2PA, to.BG2PB = from.BG2PB, to.BG2PC = from.BG2PC, to.BG2PD = from.BG2PD;
      to.BG2X = from.BG2X, to.BG2Y = from.BG2Y;
      break;
    case Layer::Touch3:
      to.BG3PA2 = from.BG3PA2, to.BG3PB2 = from.BG3PB2, to.BG3PC2 = from.BG3PC2, to.BG3PD2 = from.BG3PD2;
      to.BG3X2 = from.BG3X2, to.BG3Y2 = from.BG3Y2;
      break;
    case Layer::Touch2:
      to.BG2PA2 = from.BG2PA2, to.BG2PB2 = from.BG2PB2, to.BG2PC2 = from.BG2PC2, to.BG2PD2 = from.BG2PD2;
      to.BG2X2 = from.BG2X2, to.BG2Y2 = from.BG2Y2;
      break;
  }
}

// Gives the registers in the order PA, PB, PC, PD, X, Y; the expected lists, and Layer6, must keep
// that order.
std::vector<std::uint32_t> Read(const REG_WK& r, Layer l) {
  switch (l) {
    case Layer::Story3: return {r.BG3PA, r.BG3PB, r.BG3PC, r.BG3PD, r.BG3X, r.BG3Y};
    case Layer::Story2: return {r.BG2PA, r.BG2PB, r.BG2PC, r.BG2PD, r.BG2X, r.BG2Y};
    case Layer::Touch3: return {r.BG3PA2, r.BG3PB2, r.BG3PC2, r.BG3PD2, r.BG3X2, r.BG3Y2};
    case Layer::Touch2: return {r.BG2PA2, r.BG2PB2, r.BG2PC2, r.BG2PD2, r.BG2X2, r.BG2Y2};
  }
  // Reached just for a value outside the enumerators.
  return {};
}

struct WriterCase {
  std::string what;
  // Some rows capture `obj` and `twice` by reference, so both must outlive the list of cases.
  std::function<void(REG_WK&)> write;
  Layer layer;
};

// The writers' names do not settle the screen: BG3 by scale lands on the touch screen, BG3 by
// object on the story screen. The seven rows use scale 2.0 about the same centre, so one expected
// list serves them all.
TEST(AffineBgPrm, EachWriterTouchesOnlyItsLayersSixRegisters) {
  const g::AFFINE_BG_PRM twice{8192, 0, 128, 96, 0, 0, 0};
  OBJ_WORK obj;
  // Slot 1 is the scale. Angle, x and y stay at their initial 0, without which X would not come
  // out as 16384.
  obj.free32().Set(1, 8192);
  const std::vector<WriterCase> cases = {
      {"BG2 by scale", [](REG_WK& r) { g::SetAffineBGPrmBG2(r, 8192, 0); }, Layer::Touch2},
      {"BG3 by scale", [](REG_WK& r) { g::SetAffineBGPrmBG3(r, 8192, 0); }, Layer::Touch3},
      {"BG3 by object", [&](REG_WK& r) { g::SetAffineBGPrmBG3(r, obj); }, Layer::Story3},
      {"BG3PA", [&](REG_WK& r) { g::SetAffineBGPrmBG3PA(r, twice); }, Layer::Story3},
      {"BG3PA2", [&](REG_WK& r) { g::SetAffineBGPrmBG3PA2(r, twice); }, Layer::Touch3},
      {"BG2PA2", [&](REG_WK& r) { g::SetAffineBGPrmBG2PA2(r, twice); }, Layer::Touch2},
      {"park", [](REG_WK& r) { g::SetAffineBGPrmSet0e(r, 8192, 0); }, Layer::Story3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    REG_WK before;
    // Nonzero marks that differ from the results 128 and 0, so a stray write to one of these
    // registers shows up, even a write of 0.
    before.DISPCNT = 0x1F00, before.BG3CNT = 7, before.BG2PA = 99, before.BG3PA2 = 98, before.BG2PA2 = 97;
    before.BG3PA = 96;
    REG_WK after = before;
    c.write(after);
    EXPECT_EQ(Read(after, c.layer), (std::vector<std::uint32_t>{128, 0, 0, 128, 16384, 12288}));
    REG_WK rest = after;
    // With the layer's own registers restored, a remaining difference can come just from a write
    // outside it.
    CopyLayer(before, rest, c.layer);
    EXPECT_TRUE(rest == before) << "a register outside the layer changed";
  }
}

// The matrix entries go through 16 bits first so that a negative one is not sign-extended to 32; a
// negative x or y becomes its two's complement.
std::vector<std::uint32_t> Layer6(std::int16_t pa, std::int16_t pd, std::int32_t x, std::int32_t y) {
  return {static_cast<std::uint16_t>(pa), 0, 0, static_cast<std::uint16_t>(pd), static_cast<std::uint32_t>(x),
          static_cast<std::uint32_t>(y)};
}

struct Cut1416Case {
  std::string what;
  std::int32_t bgScale, humScale;
  std::uint32_t bgPosY, humPosY;
  std::vector<std::uint32_t> bg3, bg2;  // the figure layer, the background
};

// At the zoom's start 88480 >> 4 = 5530, whose reciprocal 3033 gives 189 after another shift by 4.
// Background X is (3033 / 4096 * (0 - 128) + 128) * 256 = 8504. Scales 8 and 15 both shift to 0,
// so each reference point falls back to its layer's centre.
TEST(AffineBgPrm, TheFirstDemosZoomWritesTheStoryScreensTwoAffineLayers) {
  // Scales are 16.16 and reach the reciprocal as 20.12; the figure layer turns about (256, 256)
  // slid to (128, HUMPosY), the background about (128, 96) slid to (0, BGPosY).
  const std::vector<Cut1416Case> cases = {
      {"both at 1.0", 65536, 65536, 0, 0, Layer6(256, 256, 128 * 256, 0), Layer6(256, 256, 0, 0)},
      // 1.35 and 0.8: reciprocals 3033 and 5119; the offsets the cut sets with them.
      {"the zoom's start", 88480, 52432, 33, 140, Layer6(319, 319, 24584, 28423), Layer6(189, 189, 8504, 12633)},
      {"below 16 the matrix is zero", 8, 15, 33, 140, Layer6(0, 0, 256 * 256, 256 * 256),
       Layer6(0, 0, 128 * 256, 96 * 256)},
      // 48 >> 4 = 3: the reciprocal times the cosine leaves 32 bits and wraps to 349525.
      {"a tiny figure scale wraps the product", 65536, 48, 0, 0, Layer6(0x5555, 0x5555, -2730664, -5526864),
       Layer6(256, 256, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    REG_WK before;
    before.DISPCNT = 0x10D05, before.BG2CNT = 0x4057, before.BG3CNT = 0x844A, before.BG3PA2 = 98, before.BG2PA2 = 97;
    before.BG2HOFS = 5, before.BG3VOFS = 6;
    REG_WK after = before;
    // Background before figure, for the scales and again for the positions; swapping a pair would
    // still compile.
    g::SetCut1416AffineBG(after, c.bgScale, c.humScale, c.bgPosY, c.humPosY);
    EXPECT_EQ(Read(after, Layer::Story3), c.bg3);
    EXPECT_EQ(Read(after, Layer::Story2), c.bg2);
    REG_WK rest = after;
    CopyLayer(before, rest, Layer::Story3);
    CopyLayer(before, rest, Layer::Story2);
    EXPECT_TRUE(rest == before) << "a register outside the two layers changed";
  }
}

// Entry 3 of the table writes through to BG3VOFS and leaves the touch screen's BG3VOFS2 at 0. Read
// back as signed 16 bits, 0xFFF0 is 65520 - 65536 = -16.
TEST(AffineBgPrm, TheEnginesVerticalOffsetTableReachesTheStoryScreen) {
  auto k = MakeEngine();
  k->Cut01VOfsTbl.Set(3, 0xFFF0);
  EXPECT_EQ(k->Reg.BG3VOFS, 0xFFF0);
  EXPECT_EQ(k->Reg.BG3VOFS2, 0);
  EXPECT_EQ(static_cast<std::int16_t>(k->Cut01VOfsTbl.Get(3)), -16);
}

}  // namespace
}  // namespace kxtest
