// Rotation by handheld units, the handheld's rotation matrix, Euler angles and the two
// interpolators, with the end of sixty steps of 1/60 on the sixtieth.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "display/graphics/model3d_interp.h"

namespace {

using namespace kx::graphics;
using plat::Quat;
using plat::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

// Rotations are compared by where they send a point. A quaternion and its negative are the same
// rotation but would differ in every component.
Vec3 Turn(const Quat& q, Vec3 v) { return plat::Mat4::Rotate(q).TransformPoint(v); }

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

struct AngCase {
  const char* name;
  std::int32_t angle;
  float degrees;
};

class AngToDeg : public testing::TestWithParam<AngCase> {};

TEST_P(AngToDeg, TurnsHandheldUnitsIntoDegrees) { EXPECT_FLOAT_EQ(ANGtoDEG(GetParam().angle), GetParam().degrees); }

// 65536 units make one turn, so 16384 is 16384 * 360 / 65536 = 90 degrees. Whole turns are dropped
// and the sign is kept, so -65536 gives 0 and -16384 gives -90.
INSTANTIATE_TEST_SUITE_P(Cases, AngToDeg,
                         testing::Values(AngCase{"Quarter", 16384, 90}, AngCase{"Half", 32768, 180},
                                         AngCase{"Whole_turn_is_zero", 65536, 0},
                                         AngCase{"Whole_turn_back_is_zero", -65536, 0},
                                         AngCase{"Negative_quarter", -16384, -90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuatRot, OnlyTheLow16BitsOfTheAngleCount) {
  Quat q;
  // The low 16 bits of the sum are 16384, a quarter turn, which takes +x to -z.
  KX_QuatRotY(q, 0x10000 + 16384);
  ExpectNear(Turn(q, {1, 0, 0}), {0, 0, -1});
  Quat full;
  KX_QuatRotZ(full, 0x10000);
  // Compared exactly: an angle whose low bits are 0 must leave no rounding behind.
  EXPECT_EQ(full, Quat{});
}

TEST(QuatRot, ANewTurnIsAppliedAfterTheOldAboutTheParentsAxes) {
  Quat q;
  KX_QuatRotX(q, 16384);  // up -> forward
  KX_QuatRotY(q, 16384);  // forward -> right
  // The order shows in the result. Turning about Y first would leave up where it is, and the X
  // turn would then end at forward instead of right.
  ExpectNear(Turn(q, {0, 1, 0}), {1, 0, 0});
}

TEST(QuatRot, TheHandheldMatrixIsTheTransposeOfTheColumnVectorOne) {
  // A slanted axis gives a matrix that differs from its transpose, so a mix-up of rows and columns
  // cannot pass.
  Quat q = Quat::AxisAngle({1, 2, 3}, 0.7f);
  plat::Mat4 m;
  KX_QuatRotation(q, m);
  plat::Mat4 r = plat::Mat4::Rotate(q);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) EXPECT_NEAR(m.at(row, col), r.at(col, row), 1e-6f) << row << "," << col;
  EXPECT_FLOAT_EQ(m.m[1], 2 * q.x * q.y - 2 * q.z * q.w) << "row 1, column 0 at index 1 + 4 * 0";
}

TEST(QuatRot, EulerAnglesTurnZThenXThenY) {
  Quat q = EulerToQuat({90, 90, 90});
  // z 90: right -> up; x 90: up -> forward; y 90: forward -> right.
  ExpectNear(Turn(q, {1, 0, 0}), {1, 0, 0});
  // Forward lies on the Z axis, so the first turn leaves it alone and only X and then Y remain in
  // the expected value.
  ExpectNear(Turn(q, {0, 0, 1}), Turn(Quat::AxisAngle({0, 1, 0}, kPi / 2), Turn(Quat::AxisAngle({1, 0, 0}, kPi / 2), {0, 0, 1})));
}

TEST(Slerp, EqualRotationsEndAtSetUpAndReportTheEndAtTheFirstStep) {
  QuatSlerp s;
  Quat q = Quat::AxisAngle({0, 1, 0}, 1.0f);
  KX_QuatSetupSLERP(s, q, q, 1.0f / 60);
  // The rate is already 1 after the set-up, so the very first update reports the end.
  EXPECT_EQ(s.rate, 1);
  Quat out;
  EXPECT_TRUE(KX_QuatUpdateSLERP(s, out));
  EXPECT_NEAR(out.y, q.y, 1e-6f);
  EXPECT_NEAR(out.w, q.w, 1e-6f);
}

TEST(Slerp, AnEndOnTheFarSideIsNegatedAndTheShorterArcTaken) {
  QuatSlerp s;
  Quat end = Quat::AxisAngle({0, 1, 0}, kPi / 2);
  // The negated end is the same rotation, but its dot product with the start is negative. Flipping
  // it back gives the short way round.
  KX_QuatSetupSLERP(s, Quat{}, {-end.x, -end.y, -end.z, -end.w}, 0.5f);
  EXPECT_GT(s.qEnd.w, 0);
  // The angle between quaternions is half the turn: 90 degrees of turning is pi / 4 here.
  EXPECT_NEAR(s.theta, kPi / 4, 1e-5f);
  Quat out;
  EXPECT_FALSE(KX_QuatUpdateSLERP(s, out));
  ExpectNear(Turn(out, {1, 0, 0}), Turn(Quat::AxisAngle({0, 1, 0}, kPi / 4), {1, 0, 0}));
  EXPECT_TRUE(KX_QuatUpdateSLERP(s, out));
  ExpectNear(Turn(out, {1, 0, 0}), {0, 0, -1});
}

TEST(Slerp, SixtyStepsOfOneSixtiethEndOnTheSixtieth) {
  QuatSlerp s;
  const Quat end = Quat::AxisAngle({0, 1, 0}, kPi / 2);
  KX_QuatSetupSLERP(s, Quat{}, end, 1.0f / 60);
  EXPECT_EQ(s.speed, 0.016666668f);
  Quat out;
  // The rate is a float sum of 1/60 and rounding need not bring it to exactly 1. The end still has
  // to fall on update 60, neither one early nor one late.
  for (int i = 1; i < 60; ++i) ASSERT_FALSE(KX_QuatUpdateSLERP(s, out)) << "update " << i;
  EXPECT_TRUE(KX_QuatUpdateSLERP(s, out));
  EXPECT_EQ(s.rate, 1.0f);
  EXPECT_NEAR(out.y, end.y, 1e-6f);
  EXPECT_TRUE(KX_QuatUpdateSLERP(s, out)) << "later updates stay at the end";
  EXPECT_NEAR(out.w, end.w, 1e-6f);
}

TEST(Slerp, ADotProductJustAboveOneIsClampedNotANaN) {
  QuatSlerp s;
  // The dot product comes out at about 1.0000001, and the arc cosine of anything above 1 is NaN.
  KX_QuatSetupSLERP(s, Quat{0, 0, 0, 1}, Quat{0, 0, 0, 1.0000001f}, 0.25f);
  EXPECT_EQ(s.theta, 0);
  EXPECT_EQ(s.rate, 1);
  Quat out;
  KX_QuatUpdateSLERP(s, out);
  EXPECT_FALSE(std::isnan(out.w));
  EXPECT_NEAR(out.w, 1, 1e-6f);
}

TEST(Slerp, ANearlyZeroAngleInterpolatesAndStaysAUnitRotation) {
  QuatSlerp s;
  const Quat end = Quat::AxisAngle({0, 0, 1}, 1e-3f);
  KX_QuatSetupSLERP(s, Quat{}, end, 0.5f);
  // Makes sure that this case really interpolates and does not take the route for equal rotations.
  ASSERT_GT(s.theta, 0) << "small, not zero";
  Quat out;
  KX_QuatUpdateSLERP(s, out);
  EXPECT_NEAR(out.z, end.z / 2, 1e-6f);
  EXPECT_NEAR(out.x * out.x + out.y * out.y + out.z * out.z + out.w * out.w, 1, 1e-6f);
}

TEST(Slerp, AZeroAngleBetweenTheEndsGivesTheRotationNotANaN) {
  const Quat q = Quat::AxisAngle({1, 0, 0}, 0.3f);
  // The sine of a zero angle is 0, so the usual weights would be 0 divided by 0.
  const Quat out = Slerp(q, q, 0.5f);
  EXPECT_FALSE(std::isnan(out.w));
  EXPECT_NEAR(out.x, q.x, 1e-6f);
  EXPECT_NEAR(out.w, q.w, 1e-6f);
}

TEST(Lerp, StepsTowardTheEndAndReportsItOnTheStepThatReachesIt) {
  PosLerp l;
  KX_PosSetupLERP(l, {0, 0, 0}, {4, -8, 2}, 0.25f);
  Vec3 out;
  EXPECT_FALSE(KX_PosUpdateLERP(l, out));
  // A quarter is exact in binary, so the steps can be compared without a tolerance: 0.25 of {4,
  // -8, 2} is {1, -2, 0.5}, and the fourth step is the end.
  EXPECT_EQ(out, (Vec3{1, -2, 0.5f}));
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(KX_PosUpdateLERP(l, out));
  EXPECT_TRUE(KX_PosUpdateLERP(l, out));
  EXPECT_EQ(out, (Vec3{4, -8, 2}));
  EXPECT_TRUE(KX_PosUpdateLERP(l, out));
  EXPECT_EQ(l.rate, 1);
}

}  // namespace
