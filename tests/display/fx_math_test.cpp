// Fixed-point arithmetic and records at their edge values.
#include "display/nitro/fx_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/nitro/fx_convert.h"
#include "display/nitro/geometry_records.h"
#include "display/nitro/nitro_layer.h"
#include "display/nitro/spline_vector.h"

namespace {

using kx::nitro::NitroLayer;

struct MulCase {
  const char* name;
  std::int32_t a, b, expected;
};

class FxMul : public ::testing::TestWithParam<MulCase> {};

// Both spellings must add 2048 to the 64-bit product, shift right by 12 and keep the low 32 bits;
// the added half unit sends ties upwards for either sign.
TEST_P(FxMul, RoundsToNearestTiesUpwardsAndWrapsTo32Bits) {
  const auto& c = GetParam();
  EXPECT_EQ(NitroLayer::FX_MUL(c.a, c.b), c.expected);
  EXPECT_EQ(NitroLayer::FX_Mul(c.a, c.b), c.expected);
}

// 1 × 2048 + 2048 is 4096, which shifts to 1, while -1 × 2048 + 2048 is 0. The smallest value
// squared is 2^62, which shifts to 2^50, and the low 32 bits of that are all zero.
INSTANTIATE_TEST_SUITE_P(
    Values, FxMul,
    ::testing::Values(MulCase{"one_times_one", 0x1000, 0x1000, 0x1000}, MulCase{"half_rounds_up", 1, 2048, 1},
                      MulCase{"minus_half_rounds_up_to_zero", -1, 2048, 0},
                      MulCase{"just_below_half_rounds_down", 1, 2047, 0},
                      MulCase{"negative_times_negative", -0x2000, -0x3000, 0x6000},
                      // 0x7FFFFFFF² >> 12 is far beyond 32 bits: the low 32 bits are kept.
                      MulCase{"overflow_wraps", 0x7FFFFFFF, 0x7FFFFFFF,
                              static_cast<std::int32_t>(static_cast<std::uint32_t>(
                                  ((static_cast<std::int64_t>(0x7FFFFFFF) * 0x7FFFFFFF + 2048) >> 12) & 0xFFFFFFFF))},
                      MulCase{"min_times_min", std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::min(), 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct ConstCase {
  const char* name;
  float f;
  std::int32_t expected;
};

class FxConst : public ::testing::TestWithParam<ConstCase> {};

// Out-of-range input and NaN need a defined answer, since casting such a float straight to an
// integer is undefined behaviour in C++.
TEST_P(FxConst, RoundsHalfAwayFromZeroAndSaturates) {
  const auto& c = GetParam();
  EXPECT_EQ(NitroLayer::FX32_CONST(c.f), c.expected);
  EXPECT_EQ(NitroLayer::FX_F32_TO_FX32(c.f), c.expected);
  EXPECT_EQ(NitroLayer::FX_F32_TP_FX32(c.f), c.expected);
}

// -0.5 / 4096 scales to exactly -0.5 and goes to -1, where the tie rule of FX_MUL would give 0.
// 0.0001 scales to about 0.41 and rounds to 0.
INSTANTIATE_TEST_SUITE_P(
    Values, FxConst,
    ::testing::Values(ConstCase{"zero", 0.0f, 0}, ConstCase{"minus_one", -1.0f, -4096},
                      ConstCase{"tiny_positive", 0.0001f, 0}, ConstCase{"one_and_a_half", 1.5f, 6144},
                      ConstCase{"quarter_texel_rounds_away", -0.5f / 4096, -1},
                      ConstCase{"too_large_saturates", 1e12f, std::numeric_limits<std::int32_t>::max()},
                      ConstCase{"too_small_saturates", -1e12f, std::numeric_limits<std::int32_t>::min()},
                      ConstCase{"nan_is_zero", std::nanf(""), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain integer division by 4096 would truncate -1 to 0 and -4097 to -1.
TEST(FxMath, WholeRoundsTowardsMinusInfinity) {
  EXPECT_EQ(NitroLayer::FX_Whole(-1), -1);
  EXPECT_EQ(NitroLayer::FX_Whole(4095), 0);
  EXPECT_EQ(NitroLayer::FX_Whole(-4096), -1);
  EXPECT_EQ(NitroLayer::FX_Whole(-4097), -2);
}

// The result is 2^24 divided by the raw value, so 8192 (2.0) gives 2048 (0.5). Zero has no inverse
// and is answered with 0; for the smallest value the quotient is -1/128, which truncates to 0.
TEST(FxMath, InverseIsOneOverTheValueAndZeroForZero) {
  EXPECT_EQ(NitroLayer::FX_Inv(0), 0);
  EXPECT_EQ(NitroLayer::FX_Inv(4096), 4096);
  EXPECT_EQ(NitroLayer::FX_Inv(8192), 2048);
  EXPECT_EQ(NitroLayer::FX_Inv(-8192), -2048);
  EXPECT_EQ(NitroLayer::FX_Inv(std::numeric_limits<std::int32_t>::min()), 0);
  EXPECT_EQ(NitroLayer::FX_Inv(3), 5592405);  // truncated towards zero
}

// A full turn is 65536 steps, so 16384 is 90° and 32768 is 180°.
TEST(FxMath, SineAndCosineOfQuarterTurns) {
  EXPECT_EQ(NitroLayer::FX_SinIdx(16384), 4096);
  EXPECT_EQ(NitroLayer::FX_CosIdx(0), 4096);
  EXPECT_EQ(NitroLayer::FX_SinIdx(0), 0);
  EXPECT_EQ(NitroLayer::FX_CosIdx(32768), -4096);
  EXPECT_EQ(NitroLayer::FX_SinIdx(8192), 2896);  // sin 45° × 4096 = 2896.3, truncated
}

// The arguments are y, then x. An angle of -90° is -16384, and adding a full turn of 65536 gives
// 49152.
TEST(FxMath, Atan2WrapsNegativeAnglesIntoTheUpperHalf) {
  EXPECT_EQ(NitroLayer::FX_Atan2Idx(4096, 0), 16384);
  EXPECT_EQ(NitroLayer::FX_Atan2Idx(-4096, 0), 49152);
  EXPECT_EQ(NitroLayer::FX_Atan2Idx(0, 4096), 0);
}

// The registers carry 8 fraction bits where the matrix has 12, so 4096 becomes 256. The position
// equals the centre, which leaves no distance for the matrix to act on.
TEST(FxMath, TheIdentityAffineMatrixGivesUnitRegistersAtTheCentre) {
  NitroLayer::MtxFx22 m;
  m._00() = 4096;
  m._11() = 4096;
  std::array<std::uint32_t, 4> out{};
  NitroLayer::G2x_SetBGyAffine_(out, m, 128, 96, 128, 96);
  EXPECT_EQ(out[0] & 0xFFFF, 256u);  // PA
  EXPECT_EQ(out[0] >> 16, 0u);       // PB
  EXPECT_EQ(out[1] & 0xFFFF, 0u);    // PC
  EXPECT_EQ(out[1] >> 16, 256u);     // PD
  EXPECT_EQ(out[2], 128u * 256);
  EXPECT_EQ(out[3], 96u * 256);
}

TEST(FxMath, ARotationByAQuarterTurnKeepsNegativeElementsInTheirHalves) {
  // inv = 1, cos = 0, sin = 1: _00 = 0, _01 = 4096, _10 = -4096, _11 = 0.
  NitroLayer::MtxFx22 m;
  m._01() = 4096;
  m._10() = -4096;
  std::array<std::uint32_t, 4> out{};
  NitroLayer::G2x_SetBGyAffine_(out, m, 128, 96, 138, 96);
  EXPECT_EQ(out[0], 256u << 16);      // PA 0, PB 1.0
  // -256 is 0xFFFFFF00 in 32 bits; without a mask to 16 bits its sign bits would overwrite PD in
  // the upper half.
  EXPECT_EQ(out[1], 0xFF00u);         // PC -1.0 in the low half only, PD 0
  EXPECT_EQ(out[2], 128u * 256);      // x: 0 × 10 + 1 × 0 + 128
  EXPECT_EQ(out[3], (96u - 10) * 256);  // y: -1 × 10 + 0 + 96
}

// An element's index is row × columns + column, so m(3, 0) is element 9 and holds 10.
TEST(FxRecords, MatricesIndexRowByColumnInOneArray) {
  NitroLayer::MtxFx43 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
  EXPECT_EQ(m._00(), 1);
  EXPECT_EQ(m._12(), 6);
  EXPECT_EQ(m._32(), 12);
  EXPECT_EQ(m(3, 0), 10);
  NitroLayer::MtxFx22 m2;
  m2(1, 0) = 7;
  EXPECT_EQ(m2._10(), 7);
  NitroLayer::VecFx32 v(0xFFFFFFFFu, 1u, 0x80000000u);
  EXPECT_EQ(v.x, -1);
  EXPECT_EQ(v.z, std::numeric_limits<std::int32_t>::min());
}

// 20000 × 4 is 80000, and 80000 - 65536 leaves 14464.
TEST(FxRecords, ARectangleTimesAnIntegerKeepsTheLow16BitsOfEachProduct) {
  kx::nitro::RECT r{-1, 2, 100, 20000};
  EXPECT_EQ(r * 4, (kx::nitro::RECT{-4, 8, 400, 14464}));
}

// The source keeps its translation in row 3, the float matrix in column 3. The point (1, 1, 1)
// therefore goes to (1 + 5, 2 - 2, 1 + 0.5).
TEST(FxConvert, TheFloatMatrixIsTheTransposeWithTheTranslationInColumnThree) {
  NitroLayer::MtxFx43 m(4096, 0, 0, 0, 8192, 0, 0, 0, 4096, 4096 * 5, -4096 * 2, 2048);
  plat::Mat4 f = kx::nitro::FxExt::ToQuillonMatrix4x4(m);
  EXPECT_FLOAT_EQ(f.at(1, 1), 2.0f);
  EXPECT_FLOAT_EQ(f.at(0, 3), 5.0f);
  EXPECT_FLOAT_EQ(f.at(1, 3), -2.0f);
  EXPECT_FLOAT_EQ(f.at(2, 3), 0.5f);
  EXPECT_FLOAT_EQ(f.at(3, 3), 1.0f);
  EXPECT_FLOAT_EQ(f.at(3, 0), 0.0f);
  plat::Vec3 p = f.TransformPoint({1, 1, 1});
  EXPECT_EQ(p, (plat::Vec3{6, 0, 1.5f}));
}

// The first fixed-point component becomes the last float one. The values are small multiples of
// 1/4096, which a float holds exactly, so the round trip can be compared for equality.
TEST(FxConvert, QuaternionsAndVectorsGoBothWays) {
  kx::nitro::QuatFx32 q(4096, 0, 2048, -1024);
  plat::Quat f = kx::nitro::ModelExt::ToQuillonQuaternion(q);
  EXPECT_EQ(f, (plat::Quat{0, 0.5f, -0.25f, 1}));
  EXPECT_EQ(kx::nitro::ModelExt::ToNitroQuatFx32(f), q);
  NitroLayer::VecFx32 v(4096, -6144, 1);
  EXPECT_EQ(kx::nitro::FxExt::ToNitroVecFx32(kx::nitro::FxExt::ToQuillonVector3(v)), v);
}

TEST(Spline, TwoPointsComeBackUnchanged) {
  std::vector<plat::Vec2> pts{{0, 0}, {10, 10}};
  EXPECT_EQ(TellunTln::SplineVector::Make(pts, 4), pts);
}

// The count goes by points and not by segments: 3 × 4 + 1 = 13.
TEST(Spline, ThePathRunsThroughItsEndsWithDivTimesNPlusOnePoints) {
  std::vector<plat::Vec2> pts{{0, 0}, {100, 50}, {200, 0}, {300, 50}};
  auto out = TellunTln::SplineVector::Make(pts, 3);
  ASSERT_EQ(out.size(), 13u);
  EXPECT_NEAR(out.front().x, 0, 1e-3);
  EXPECT_NEAR(out.back().x, 300, 1e-3);
  EXPECT_NEAR(out.back().y, 50, 1e-3);
  for (size_t i = 1; i < out.size(); ++i) EXPECT_GT(out[i].x, out[i - 1].x) << i;
}

TEST(Spline, ANaturalSplineThroughCollinearPointsIsTheLine) {
  std::vector<plat::Vec2> pts{{0, 0}, {10, 20}, {20, 40}};
  for (const auto& p : TellunTln::SplineVector::Make(pts, 5)) EXPECT_NEAR(p.y, 2 * p.x, 1e-3);
}

// z starts as fives to show that maketable overwrites both entries. With zeros there, spline
// interpolates linearly: 30 × 2.5 / 10 = 7.5.
TEST(Spline, TheTablesOfTwoKnotsAreTheStraightLine) {
  std::vector<float> x{0, 10}, y{0, 30}, z{5, 5};
  TellunTln::SplineVector::maketable(x, y, z);
  EXPECT_EQ(z, (std::vector<float>{0, 0}));
  EXPECT_FLOAT_EQ(TellunTln::SplineVector::spline(2.5f, x, y, z), 7.5f);
}

TEST(Spline, ASubdivisionBelowOneGivesThePointsBack) {
  std::vector<plat::Vec2> pts{{0, 0}, {10, 20}, {20, 40}};
  EXPECT_EQ(TellunTln::SplineVector::Make(pts, 0), pts);
  EXPECT_EQ(TellunTln::SplineVector::Make(pts, -3), pts);
}

// The largest arguments need 2 + 1 + 5 + 1 + 1 + 4 + 2 = 16 bits, so 0xFFFF shows that the fields
// meet without gap or overlap. The second case adds up 0x4000, 0x200, 0x80, 4 and 2.
TEST(NitroLayerBuilders, BackgroundControlFieldsShiftIntoPlace) {
  EXPECT_EQ(NitroLayer::REG_G2_BG0CNT_FIELD(3, 1, 31, 1, 1, 15, 3), 0xFFFF);
  EXPECT_EQ(NitroLayer::REG_G2S_DB_BG2CNT_FIELD(1, 0, 2, 1, 0, 1, 2), 0x4286);
  EXPECT_EQ(NitroLayer::REG_G2_BG1CNT_PRIORITY_MASK, 0x3u);
  EXPECT_EQ(NitroLayer::REG_G2S_DB_BG3CNT_SCREENSIZE_MASK, 0xC000u);
  EXPECT_EQ(NitroLayer::REG_GX_DISPCNT_BG02D3D_MASK, 0x8u);
  EXPECT_EQ(NitroLayer::REG_GXS_DB_DISPCNT_DISPLAY_SHIFT, 8u);
}

}  // namespace
