// The evidence table against its written form, the pose conversions, the box matrices, the
// working copy, the projection and the hit test.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <initializer_list>
#include <variant>
#include <vector>

#include "tables/engine/evidence_tables.h"
#include "tests/scenario/evidence_fixture.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

using kx::scenario::EvidenceInitFunc;
using kx::scenario::EvidenceStepFunc;
using Evidence = kx::scenario::Evidence;

// A rotation as written: fixed-point (w, x, y, z) or Euler degrees.
struct Q {
  // The scalar part comes first and 4096 stands for 1.0, so Q(4096, 0, 0, 0) is no turn at all.
  // The values are held raw; Expected() does the reordering, the sign changes and the division.
  int w, x, y, z;
};
struct E {
  // Degrees about each axis, not yet in radians. Rows 22, 28 and 38 use this form for some of
  // their rotations; elsewhere the fixed-point form stands.
  float x, y, z;
};
using Rot = std::variant<Q, E>;

// One row before any conversion: depths keep their written sign and rotations their written form.
// The row test converts these values by its own arithmetic and compares them with the stored
// table, so a change in the engine's conversions shows up as a mismatch here.
struct WrittenRow {
  // The row is used as the index into EvidenceInfoTbl, so the order of kRows does not matter to
  // the comparison, but each number must be a valid index.
  int row, model;  // model id; -1: no model list
  std::uint32_t msg;
  float scale;
  // Positions are written with the depth as it was before mirroring. The stored depth is its
  // negative: row 23's 3.0 must be found as -3.0, and the close-up depth of 10.0 in row 1 as
  // -10.0.
  plat::Vec3 ipos;
  Rot irot;
  plat::Vec3 cpos;
  Rot crot;
  // Null means that the row has no handler of that kind. The pointers are compared with the stored
  // ones for identity; the row test never calls them.
  EvidenceInitFunc init;
  EvidenceStepFunc demo, click;
  // Checked twice, against the stored count and against the number of converted matrices, since
  // the two are held separately and must agree.
  int boxes;
};

// clang-format off
const WrittenRow kRows[] = {
    {0, -1, 0, 1.0f, {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), nullptr, nullptr, nullptr, 0},
    {1, 1, 138, 1.05f, {0.0f, 0.1f, 0.0f}, Q(-4096, -7, 34, 0), {1.0f, 3.2f, 10.0f}, Q(-1084, -460, -3913, 287), &Evidence::item01_onCreate, &Evidence::item01_doEvent, &Evidence::item0b_onClick, 6},
    {2, 2, 131, 0.12f, {0.0f, -1.2f, 0.0f}, Q(-4030, 346, 579, 284), {0.3f, 0.5f, 10.0f}, Q(-549, -76, -4023, 534), nullptr, nullptr, nullptr, 1},
    {3, 14, 157, 0.68f, {1.9f, 0.0f, 0.0f}, Q(1301, 874, -3773, -295), {-1.2f, -1.2f, 10.0f}, Q(271, -1162, 3905, 325), &Evidence::item03_onCreate, &Evidence::item03_doEvent, nullptr, 1},
    {4, 16, 158, 1.13f, {0.0f, 0.0f, 0.0f}, Q(3738, 629, 1461, 523), {-1.8f, -0.8f, 11.7f}, Q(3998, 421, 786, -36), nullptr, nullptr, nullptr, 1},
    {5, 15, 168, 1.91f, {0.0f, 0.0f, 0.0f}, Q(-2273, 0, -3407, 0), {-0.3f, -1.9f, 14.5f}, Q(3610, -1170, -1453, 516), &Evidence::item05_onCreate, nullptr, &Evidence::item05_onClick, 7},
    {6, 3, 132, 1.59f, {-0.1f, -0.6f, 0.0f}, Q(4096, 0, 0, 0), {0.5f, 0.0f, 8.5f}, Q(209, -59, -4090, 24), nullptr, nullptr, nullptr, 1},
    {7, 4, 133, 1.63f, {0.5f, 0.0f, 0.0f}, Q(4083, 41, 50, 326), {2.4f, -1.0f, 12.5f}, Q(-82, 365, 4076, -150), nullptr, nullptr, &Evidence::item07_onClick, 2},
    {8, 5, 136, 2.66f, {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), {0.0f, 0.0f, 13.0f}, Q(4096, 0, 0, 0), nullptr, nullptr, nullptr, 1},
    {9, 7, 136, 0.66f, {-1.2f, 1.8f, 0.0f}, Q(-3282, -1362, -1877, -795), {1.2f, -3.0f, 10.0f}, Q(2505, -2361, 1190, -1874), nullptr, nullptr, &Evidence::item09_onClick, 5},
    {10, 8, 141, 1.0f, {0.0f, 0.0f, 0.0f}, Q(-4040, -678, 0, 0), {0.0f, 0.8f, 10.3f}, Q(3154, 2613, 0, 0), nullptr, nullptr, &Evidence::item0a_onClick, 15},
    {11, 1, 130, 1.05f, {0.0f, 0.1f, 0.0f}, Q(-4096, -7, 34, 0), {1.0f, 3.2f, 10.0f}, Q(-1084, -460, -3913, 287), &Evidence::item0b_onCreate, nullptr, &Evidence::item0b_onClick, 6},
    {12, 0, 128, 1.0f, {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), {0.0f, 0.0f, 4.4f}, Q(-1368, 853, 3495, -1400), nullptr, nullptr, nullptr, 5},
    {13, 28, 142, 1.0f, {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), {0.0f, 0.0f, 4.4f}, Q(-1368, 853, 3495, -1400), nullptr, nullptr, nullptr, 5},
    {14, 32, 128, 1.0f, {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), nullptr, nullptr, nullptr, 0},
    {15, 21, 129, 0.85f, {-0.6f, 0.0f, 0.0f}, Q(-3856, -1164, 712, 223), {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), nullptr, nullptr, &Evidence::item0f_onClick, 8},
    {16, 22, 140, 1.0f, {0.0f, 0.0f, 0.0f}, Q(3340, 2205, -867, -61), {0.0f, -4.0f, 13.2f}, Q(60, 71, 2997, -2791), nullptr, nullptr, nullptr, 1},
    {17, 23, 135, 0.62f, {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), {0.0f, 0.7f, 12.0f}, Q(4096, 0, 0, 0), nullptr, nullptr, nullptr, 1},
    {18, 24, 136, 0.62f, {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), {0.0f, 1.6f, 10.6f}, Q(4096, 0, 0, 0), nullptr, nullptr, nullptr, 1},
    {19, 26, 137, 0.46f, {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), {2.1f, -3.3f, 13.4f}, Q(4096, 0, 0, 0), nullptr, nullptr, &Evidence::item13_onClick, 1},
    {20, 25, 139, 0.46f, {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), {1.8f, 3.3f, 14.9f}, Q(4096, 0, 0, 0), nullptr, nullptr, nullptr, 1},
    {21, 34, 149, 1.43f, {0.0f, 0.0f, 0.0f}, Q(-3407, -2000, -1072, -150), {-3.9f, -0.6f, 14.3f}, Q(-2867, -2926, 0, 0), nullptr, nullptr, &Evidence::item15_onClick, 2},
    {22, 35, 167, 1.7f, {0.0f, 0.0f, 0.0f}, E(19.2f, -106.3f, 45.4f), {-3.86f, 0.67f, 9.0f}, E(-7.5f, 91.0f, 90.0f), nullptr, nullptr, nullptr, 1},
    {23, 36, 163, 1.0f, {0.0f, 0.8f, 3.0f}, Q(-3675, -993, -1509, -75), {-0.8f, 1.4f, 13.0f}, Q(-4003, -394, 775, 4), nullptr, nullptr, &Evidence::item17_onClick, 1},
    {24, 37, 171, 2.5f, {0.0f, 0.0f, 0.0f}, Q(-3335, 1098, -2005, -660), {0.0f, 0.0f, 12.0f}, Q(3622, 1119, 1488, -441), nullptr, nullptr, nullptr, 5},
    {25, 38, 159, 1.27f, {0.0f, 0.0f, 0.0f}, Q(3633, -43, -1893, -1), {0.1f, -1.4f, 10.1f}, Q(2975, 0, 2816, 0), nullptr, nullptr, &Evidence::item19_onClick, 2},
    {26, 6, 130, 2.33f, {0.0f, 0.0f, 0.0f}, Q(-3926, -565, 1017, 95), {4.3f, 0.9f, 10.0f}, Q(1114, 150, -3902, 538), nullptr, nullptr, &Evidence::item1a_onClick, 9},
    {27, 10, 143, 3.42f, {0.0f, 0.0f, 0.0f}, Q(-3757, -1412, 766, -289), {6.8f, -1.4f, 16.4f}, Q(-2532, -2343, -1500, -1621), nullptr, nullptr, nullptr, 2},
    {28, 11, 144, 1.56f, {0.0f, 0.0f, 0.0f}, Q(-9, -1641, -1048, 3604), {0.0f, 0.0f, 5.0f}, E(6.0f, -90.0f, 90.0f), nullptr, nullptr, nullptr, 1},
    {29, 27, 141, 2.33f, {0.0f, 0.0f, 0.0f}, Q(-3902, -635, 1050, 221), {0.9f, 0.3f, 10.9f}, Q(758, -18, -3837, 1218), nullptr, nullptr, nullptr, 3},
    {30, 33, 147, 1.27f, {0.0f, 0.3f, 0.0f}, Q(1872, 0, 3643, 0), {0.0f, -0.2f, 9.5f}, Q(1279, -1360, 2505, -2649), nullptr, nullptr, &Evidence::item1e_onClick, 1},
    {31, 42, 132, 1.0f, {1.2f, 1.8f, 0.0f}, Q(4096, 0, 0, 0), {-0.1f, 0.8f, 15.2f}, Q(-3882, 0, -1307, 0), nullptr, nullptr, &Evidence::item1f_onClick, 3},
    {32, 12, 145, 1.0f, {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), {-2.6f, 0.0f, 8.2f}, Q(-4084, 0, -315, 0), nullptr, nullptr, &Evidence::item20_onClick, 3},
    {33, 9, 142, 1.85f, {-0.9f, 1.1f, 0.0f}, Q(3331, 2047, 1040, 641), {-0.6f, -2.3f, 12.0f}, Q(-2998, -2570, 1059, -251), nullptr, nullptr, nullptr, 1},
    {34, 13, 147, 2.13f, {-0.1f, 0.6f, 0.0f}, Q(-3118, -2474, 963, -129), {-0.2f, 0.2f, 8.4f}, Q(185, 130, 2820, -2963), nullptr, nullptr, nullptr, 1},
    {35, 17, 131, 2.44f, {0.0f, 0.0f, 0.0f}, Q(-3016, -2654, 799, 82), {0.3f, 0.0f, 11.3f}, Q(-49, -63, 2921, -2870), nullptr, nullptr, nullptr, 1},
    {36, 18, 132, 1.0f, {0.0f, 0.0f, 0.0f}, Q(3275, 2254, -894, -421), {-2.2f, 2.0f, 14.6f}, Q(26, 25, -2941, 2851), nullptr, nullptr, nullptr, 1},
    {37, 19, 133, 1.09f, {0.0f, 0.0f, 0.0f}, Q(-3381, -2178, 727, 287), {0.0f, 0.0f, 10.0f}, Q(46, 49, -2833, 2958), nullptr, nullptr, nullptr, 1},
    {38, 20, 134, 1.05f, {0.0f, 0.5f, 0.0f}, Q(-3724, -1494, 821, 31), {0.0f, -0.6f, 14.5f}, E(-90.0f, 0.0f, 0.0f), nullptr, nullptr, nullptr, 1},
    {39, 29, 145, 1.85f, {0.0f, 0.0f, 0.0f}, Q(3441, 1917, -844, -743), {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), nullptr, &Evidence::item27_doEvent, &Evidence::item27_onClick, 1},
    {40, 30, 143, 1.43f, {0.0f, 0.5f, 0.0f}, Q(1553, -1334, -3546, -133), {0.0f, 0.5f, 11.6f}, Q(3777, -389, 841, 1287), nullptr, nullptr, &Evidence::item28_onClick, 1},
    {41, 31, 144, 0.43f, {0.5f, 1.0f, 0.0f}, Q(-39, 0, 4096, 0), {0.2f, 0.4f, 13.0f}, Q(-4090, 0, 232, 0), nullptr, nullptr, nullptr, 1},
    {42, 39, 134, 1.48f, {0.0f, -1.2f, 0.0f}, Q(4096, 0, 0, 0), {-1.2f, -2.8f, 11.3f}, Q(-828, 339, -3998, -1), nullptr, nullptr, nullptr, 2},
    {43, 40, 129, 1.0f, {0.0f, 0.0f, 0.0f}, Q(-3094, -2257, 1309, 632), {2.5f, 1.1f, 13.7f}, Q(3455, 1243, -1816, -22), nullptr, nullptr, nullptr, 4},
    {44, 41, 133, 3.5f, {0.0f, 0.0f, 0.0f}, Q(3969, -306, -730, -631), {0.0f, -0.2f, 8.3f}, Q(-237, -404, 4069, 69), nullptr, nullptr, nullptr, 1},
    {45, 43, 135, 1.33f, {-0.4f, -0.8f, 0.0f}, Q(3757, 841, -867, -1095), {-0.8f, -2.0f, 13.5f}, Q(-3560, -1308, 1079, 1111), nullptr, nullptr, nullptr, 3},
    {46, 44, 139, 2.82f, {0.0f, 0.5f, 0.0f}, Q(-3466, -1912, -1029, -222), {-0.4f, 0.4f, 10.4f}, Q(3918, 1050, -509, 253), nullptr, nullptr, nullptr, 5},
    {47, 45, 145, 1.0f, {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), nullptr, nullptr, nullptr, 0},
    {48, 46, 138, 2.6f, {0.0f, 0.0f, 0.0f}, Q(-2385, 2855, -122, 1709), {0.0f, -0.2f, 11.9f}, Q(2952, -588, 2771, -193), nullptr, nullptr, nullptr, 1},
    {49, 47, 137, 1.28f, {-0.2f, -0.2f, 0.0f}, Q(-3762, -434, -127, 1557), {-1.2f, -1.9f, 13.9f}, Q(-3785, -99, 11, 1562), nullptr, nullptr, nullptr, 7},
    {50, 48, 140, 2.69f, {-0.4f, 0.0f, 0.0f}, Q(3888, 835, -949, 251), {0.8f, 1.2f, 13.0f}, Q(-3366, -1003, -2107, -96), nullptr, nullptr, nullptr, 6},
    {51, 18, 151, 1.18f, {0.0f, 0.6f, 0.0f}, Q(-3468, -1841, 1168, 25), {-2.2f, 2.0f, 14.6f}, Q(26, 25, -2941, 2851), nullptr, nullptr, nullptr, 1},
    {52, 49, 146, 2.29f, {-0.2f, 0.6f, 0.0f}, Q(3466, 1462, 1449, 724), {0.5f, -0.3f, 12.0f}, Q(3320, 2339, -441, -292), nullptr, &Evidence::item33_doEvent, nullptr, 1},
    {53, 12, 146, 1.0f, {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), {-2.6f, 0.0f, 8.2f}, Q(-4084, 0, -315, 0), nullptr, nullptr, &Evidence::item20_onClick, 3},
    {54, 21, 130, 0.85f, {-0.6f, 0.0f, 0.0f}, Q(-3856, -1164, 712, 223), {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), nullptr, nullptr, &Evidence::item0f_onClick, 8},
    {55, 40, 130, 1.0f, {0.0f, 0.0f, 0.0f}, Q(-3094, -2257, 1309, 632), {2.5f, 1.1f, 13.7f}, Q(3455, 1243, -1816, -22), nullptr, nullptr, nullptr, 4},
    {56, 43, 136, 1.33f, {-0.4f, -0.8f, 0.0f}, Q(3757, 841, -867, -1095), {-0.8f, -2.0f, 13.5f}, Q(-3560, -1308, 1079, 1111), nullptr, nullptr, nullptr, 3},
    {57, 34, 150, 1.43f, {0.0f, 0.0f, 0.0f}, Q(-3407, -2000, -1072, -150), {-3.9f, -0.6f, 14.3f}, Q(-2867, -2926, 0, 0), nullptr, nullptr, &Evidence::item39_onClick, 2},
    {58, -1, 0, 1.0f, {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), {0.0f, 0.0f, 0.0f}, Q(4096, 0, 0, 0), nullptr, nullptr, nullptr, 0},
};
// clang-format on

// The stored rotation: the conjugate of (x, y, -z, w) / 4096, or z, then x, then y turns.
plat::Quat Expected(const Rot& r) {
  // Negating z and then conjugating leaves x and y negated and z and w as written. Row 1's (-4096,
  // -7, 34, 0) becomes x = 7/4096, y = -34/4096, z = 0, w = -1. The sign of w is kept and nothing
  // is normalised, which matters because the comparison goes component by component.
  if (const Q* q = std::get_if<Q>(&r)) return {-q->x / 4096.0f, -q->y / 4096.0f, q->z / 4096.0f, q->w / 4096.0f};
  const E& e = std::get<E>(r);
  // Q was ruled out above, so the variant can hold just Euler degrees here and std::get does not
  // throw.
  const float d = std::numbers::pi_v<float> / 180;
  // AxisAngle takes radians, hence the factor. Each turn is built about one unit axis so that the
  // order of composing them is decided in the return line alone.
  const plat::Quat rx = plat::Quat::AxisAngle({1, 0, 0}, e.x * d), ry = plat::Quat::AxisAngle({0, 1, 0}, e.y * d),
                   rz = plat::Quat::AxisAngle({0, 0, 1}, e.z * d);
  // The rightmost factor acts first. Row 28's close-up, (6, -90, 90), therefore turns 90 degrees
  // about z, then 6 about x, then -90 about y; another order would give a different pose.
  return ry * (rx * rz);
}

// Compares stored components, not the rotations they stand for: a quaternion and its negative turn
// a model alike but fail here. The tolerance absorbs float rounding and is still far below one
// fixed-point step, 1/4096 or about 0.00024, so a value written one unit off is caught.
void ExpectNear(const plat::Quat& a, const plat::Quat& b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
  EXPECT_NEAR(a.w, b.w, 1e-5f) << what;
}

// Each failure carries the row number, so one run reports the mismatches of many rows. The two
// size checks are assertions instead, since they guard the indexing that follows them.
TEST_F(EvidenceTest, EveryRowAsWrittenAfterTheConversions) {
  // Equal counts are needed before the loop: the written rows run from 0 to 58, and a shorter
  // table would be read past its end. It also makes a row added to the engine's table fail here
  // until it is written down above.
  ASSERT_EQ(std::size(kRows), Evidence::kRows);
  for (const WrittenRow& w : kRows) {
    const auto& r = ev->EvidenceInfoTbl[static_cast<std::size_t>(w.row)];
    const std::string at = "row " + std::to_string(w.row);
    // Rows 0 and 58 have no model, and their list must be truly empty rather than hold a lone end
    // mark.
    if (w.model < 0) {
      EXPECT_TRUE(r.pModel.empty()) << at;
    } else {
      // Both elements are read below, so a wrong length has to stop the test.
      ASSERT_EQ(r.pModel.size(), 2u) << at;
      EXPECT_EQ(r.pModel[0], static_cast<std::uint32_t>(w.model)) << at;
      // The list ends with this mark, after its single model id.
      EXPECT_EQ(r.pModel[1], 0xFFFFFFFFu) << at;
    }
    EXPECT_EQ(r.msgId, w.msg) << at;
    // An exact comparison is right for the scale and the positions: they are copied or negated,
    // and neither rounds a float. Only the rotations go through arithmetic that needs a tolerance.
    EXPECT_EQ(r.i_scale, w.scale) << at;
    // A written depth of 0 becomes -0 here, which compares equal to either zero, so the sign of a
    // stored zero is not tested in this place.
    EXPECT_EQ(r.i_pos, (plat::Vec3{w.ipos.x, w.ipos.y, -w.ipos.z})) << at;
    EXPECT_EQ(r.c_pos, (plat::Vec3{w.cpos.x, w.cpos.y, -w.cpos.z})) << at;
    ExpectNear(r.i_quat, Expected(w.irot), at + " first rotation");
    ExpectNear(r.c_quat, Expected(w.crot), at + " close-up rotation");
    EXPECT_EQ(r.initFunc, w.init) << at;
    EXPECT_EQ(r.demoFunc, w.demo) << at;
    EXPECT_EQ(r.onClick, w.click) << at;
    EXPECT_EQ(r.hit_num, w.boxes) << at;
    // A row without boxes may hold a null pointer or an empty list; both count as 0. A null
    // pointer in a row that should have boxes fails as a wrong count instead of being
    // dereferenced.
    EXPECT_EQ(r.pHit ? r.pHit->size() : 0u, static_cast<std::size_t>(w.boxes)) << at;
  }
}

// The two zeros compare equal, so the equality checks alone could not tell whether the depth was
// negated. The sign bit is what proves it.
TEST(EvidenceConversions, IdentityRotationAndAMirroredZeroDepth) {
  EXPECT_EQ(kx::scenario::_ROTATE(4096, 0, 0, 0), (plat::Quat{-0.0f, -0.0f, 0, 1}));
  const plat::Vec3 p = kx::scenario::_POS(0, 0.1f, 0);
  EXPECT_EQ(p, (plat::Vec3{0, 0.1f, 0}));
  EXPECT_TRUE(std::signbit(p.z)) << "the depth is stored negated, -0";
  EXPECT_EQ(kx::scenario::_SCALE(1.05f), 1.05f);
}

// The sample matrix is neither symmetric nor free of movement, so a forgotten transpose, a wrong
// divisor and a missed negation each change some expected element.
TEST(EvidenceConversions, TheBoxMatrixTakesTheTransposeOverFourThousandAndNegatesItsThirdRow) {
  // Linear part (1, 0, 0 / 0, 2, 0 / 0, 0.5, 3) as row vectors, moved by (1, 2, 3).
  const kx::tables::MtxFx43 m{4096, 0, 0, 0, 8192, 0, 0, 2048, 12288, 4096, 8192, 12288};
  // The 2048 in the third row vector is 0.5 and lands in row 1, column 2 after the transpose. The
  // last three numbers are the movement and become the fourth column. The third row is negated as
  // a whole, so 12288 gives -3 both as the depth scale and as the depth moved.
  const plat::Mat4 c = kx::scenario::EVIDENCE_INFO::CalcMatrix(m);
  const float want[4][4] = {{1, 0, 0, 1}, {0, 2, 0.5f, 2}, {0, 0, -3, -3}, {0, 0, 0, 1}};
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) EXPECT_EQ(c.at(r, col), want[r][col]) << r << "," << col;
}

// Two separate calculations of the same corner are held against each other: the converted matrix
// applied to the quad's corner, and HitQuadCorner working from the fixed-point box. They must
// change together, or a box would lie in different places for the two users.
TEST(EvidenceConversions, EveryBoxPlacesTheQuadAsTheStaticTablesDo) {
  for (std::size_t slot = 0; slot < Evidence::kRows; ++slot) {
    // A slot without boxes yields an empty range and is passed over.
    for (const auto& box : kx::tables::EvidenceHits(slot)) {
      const plat::Mat4 c = kx::scenario::EVIDENCE_INFO::CalcMatrix(box);
      for (std::size_t k = 0; k < 4; ++k) {
        const auto& q = kx::tables::quad_tbl[k];
        const plat::Vec3 got = c.TransformPoint({q.x, q.y, q.z});
        const auto want = kx::tables::HitQuadCorner(box, k);
        EXPECT_NEAR(got.x, want.x, 1e-4f) << slot;
        EXPECT_NEAR(got.y, want.y, 1e-4f) << slot;
        EXPECT_NEAR(got.z, want.z, 1e-4f) << slot;
      }
    }
  }
}

// An examination works on a clone whose message, poses and handlers may be changed while it runs.
// The table row must come out untouched, or the next examination of the same evidence would start
// from the altered values.
TEST_F(EvidenceTest, ACloneCarriesItsOwnPosesAndSharesTheBoxes) {
  const auto& row = ev->EvidenceInfoTbl[9];
  auto copy = row.Clone();
  EXPECT_EQ(copy->pHit, row.pHit) << "the same matrices, not converted again";
  EXPECT_EQ(copy->hit_num, 5);
  // The same address shows that the copy refers to the table's own id list and does not hold
  // another.
  EXPECT_EQ(copy->pModel.data(), row.pModel.data());
  EXPECT_EQ(copy->onClick, row.onClick);
  // One field of each changeable kind is overwritten in the copy: a number, a position, a rotation
  // and a handler. The checks below then read the row, not the copy.
  copy->msgId = 999;
  copy->c_pos = {7, 7, 7};
  copy->c_quat = {1, 0, 0, 0};
  copy->demoFunc = &Evidence::item33_doEvent;
  EXPECT_EQ(row.msgId, 136u);
  // Row 9's close-up depth is written as 10, so the stored value is -10.
  EXPECT_EQ(row.c_pos, (plat::Vec3{1.2f, -3, -10}));
  EXPECT_EQ(row.demoFunc, nullptr);
  ExpectNear(row.c_quat, Expected(Q{2505, -2361, 1190, -1874}), "row 9");
}

// Touch-screen position of world points seen by a camera of known placement and viewport.
TEST_F(EvidenceTest, TheProjectionMapsThroughTheCamerasViewportIntoTheTouchScreen) {
  struct Case {
    plat::Vec3 camera;
    plat::Rect viewport;  // pixels of the 1024 x 768 screen, y down
    plat::Vec3 world;
    plat::Vec3 want;  // x, y on the 256 x 192 screen, depth
  };
  // fov 53.13: at depth d the view is d high; the 4:3 full screen is 4d/3 wide.
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 1024, 768}, {0, 0, 10}, {128, 96, 10}},
      {{0, 0, 0}, {0, 0, 1024, 768}, {0, 5, 10}, {128, 0, 10}},
      {{0, 0, 0}, {0, 0, 1024, 768}, {-20.0f / 3, -5, 10}, {0, 192, 10}},
      {{0, 0, -20}, {0, 0, 1024, 768}, {0, 2.5f, -10}, {128, 48, 10}},
      // The examination's rectangle: the middle of the camera is the middle of its part.
      {{0, 0, 0}, {128, 160, 768, 480}, {0, 0, 10}, {128, 100, 10}},
      {{0, 0, 0}, {128, 160, 768, 480}, {8, 5, 10}, {224, 40, 10}},
      {{0, 0, 0}, {128, 160, 768, 480}, {-8, -5, 10}, {32, 160, 10}},
  };
  // The cases share one camera, and each sets both its position and its viewport, so none depends
  // on the case before it.
  for (const Case& c : cases) {
    k->Model.CameraWork->position = c.camera;
    k->Model.CameraWork->viewport = c.viewport;
    // For the last rectangle but one, 480 pixels show 10 units at depth 10, or 48 pixels a unit.
    // The rectangle's middle is (512, 400), so the point (8, 5) falls on (896, 160), and a quarter
    // of that is (224, 40) on the touch screen.
    const plat::Vec3 s = ev->calcScreenPos(c.world);
    EXPECT_NEAR(s.x, c.want.x, 1e-3f) << c.world.x << "," << c.world.y;
    EXPECT_NEAR(s.y, c.want.y, 1e-3f) << c.world.x << "," << c.world.y;
    // The third value is the distance ahead of the camera and not the world depth: from a camera
    // at -20, a point at -10 gives 10.
    EXPECT_NEAR(s.z, c.want.z, 1e-4f);
  }
}

// The hit check also asks the row's click handler, so a result of 1 means both that a box lies
// under the cursor and that the handler of row 11 accepts it.
TEST_F(EvidenceTest, TheCursorOnABoxCentreFindsThatBox) {
  Examine(11);
  for (std::size_t box = 0; box < 6; ++box) {
    const auto [x, y] = BoxCentre(box);
    EXPECT_EQ(ev->EvidenceHitCheck(x, y), 1) << "box " << box;
    // Boxes are tried from the lowest index, so this also proves that no earlier box covers the
    // centre of a later one in this pose.
    EXPECT_EQ(ev->eviwk.hit_id, box);
  }
  // The loop leaves box 5 here. Since a miss does not clear the field, hit_id means something just
  // when the check has returned 1.
  const std::uint8_t before = ev->eviwk.hit_id;
  EXPECT_EQ(ev->EvidenceHitCheck(2, 2), 0) << "a corner of the screen";
  EXPECT_EQ(ev->eviwk.hit_id, before) << "a miss leaves the last box";
}

// These are the four rows written with no boxes. The sweep takes every second pixel both ways, 128
// by 96 points a row, and adds up the results so that a failure tells how many points were hit.
TEST_F(EvidenceTest, RowsWithoutBoxesNeverHit) {
  for (std::size_t row : {0u, 14u, 47u, 58u}) {
    Examine(row);
    int hits = 0;
    for (int y = 0; y < 192; y += 2)
      for (int x = 0; x < 256; x += 2) hits += ev->EvidenceHitCheck(x, y);
    EXPECT_EQ(hits, 0) << "row " << row;
  }
}

// Unit boxes moved right by the given units; moved by 3, a box's left edge stands on the
// camera's axis, where the projection is exact.
std::shared_ptr<kx::scenario::EVIDENCE_INFO> Boxes(std::initializer_list<int> shifts, EvidenceStepFunc click = nullptr) {
  std::vector<kx::tables::MtxFx43> boxes;
  // The linear part is the identity and the shift goes into the x of the movement, in fixed point:
  // a shift of 3 is stored as 12288, which converts to 3.0.
  for (int s : shifts) boxes.push_back({4096, 0, 0, 0, 4096, 0, 0, 0, 4096, s * 4096, 0, 0});
  // The row has no model ids, no init handler and no demo handler, so what the hit check finds
  // depends on the boxes and the click handler alone.
  return std::make_shared<kx::scenario::EVIDENCE_INFO>(std::span<const std::uint32_t>{}, 128, 1.0f, plat::Vec3{},
                                                       plat::Quat{}, plat::Vec3{}, plat::Quat{}, nullptr, nullptr,
                                                       click, boxes);
}

// The comparison with an edge is strict: the cursor must lie inside the box, not on its outline.
TEST_F(EvidenceTest, ACursorOnAnEdgeIsOutside) {
  auto* m = Model();
  ev->EvidenceDemoInit(Boxes({3}), m);
  // Placed after EvidenceDemoInit, in the order Examine() keeps. The draw that follows carries the
  // position over to the node, from which the boxes are placed.
  m->pos = {0, 0, 12};
  Draw();
  // The camera's axis meets the touch screen at (128, 96), exactly where the left edge stands, so
  // these three cursors are on, just inside and just outside it.
  EXPECT_EQ(ev->EvidenceHitCheck(128, 96), 0) << "on the left edge";
  EXPECT_EQ(ev->EvidenceHitCheck(129, 96), 1) << "one pixel inside";
  EXPECT_EQ(ev->EvidenceHitCheck(127, 96), 0) << "one pixel outside";
}

// The first box under the cursor settles the result. A refusal by the handler ends the search; it
// does not pass the cursor on to the next box.
TEST_F(EvidenceTest, TheLowerBoxWinsAlsoWhenItsHandlerRefuses) {
  // Three equal boxes under row 9's handler, which refuses boxes 1 to 3 and takes box 0.
  auto* m = Model();
  ev->EvidenceDemoInit(Boxes({3, 3, 3}, &Evidence::item09_onClick), m);
  m->pos = {0, 0, 12};
  Draw();
  EXPECT_EQ(ev->EvidenceHitCheck(140, 96), 1);
  EXPECT_EQ(ev->eviwk.hit_id, 0) << "box 0 is tested first";

  // Box 0 is moved 50 units left, away from the cursor, which leaves box 1 as the first one under
  // it. The model has not moved since the last draw, so its node is still in place.
  ev->EvidenceDemoInit(Boxes({-50, 3, 3}, &Evidence::item09_onClick), m);
  EXPECT_EQ(ev->EvidenceHitCheck(140, 96), 0) << "box 1 is found and refused; box 2 is not tried";
  // The index is stored although the answer is 0. A refused box thus changes hit_id, whereas a
  // cursor over no box leaves it alone.
  EXPECT_EQ(ev->eviwk.hit_id, 1);
}

// The box has to face the camera to be hit, so a spot on the far side of a model cannot be
// examined through it.
TEST_F(EvidenceTest, ABoxSeenFromBehindIsNeverHit) {
  auto* m = Examine(2);
  const auto [x, y] = BoxCentre(0);
  // Without a hit from the front, the miss expected below would prove nothing.
  ASSERT_EQ(ev->EvidenceHitCheck(x, y), 1) << "from the front";
  m->q = plat::Quat::AxisAngle({0, 1, 0}, std::numbers::pi_v<float>);
  // The turn reaches the node when the model is drawn; before that, both the box centre and the
  // hit check would still see the old pose.
  Draw();
  // The half turn may carry the box elsewhere on the screen, so its centre is projected again. The
  // cursor is then on the box, and facing away is what makes it miss.
  const auto [bx, by] = BoxCentre(0);
  EXPECT_EQ(ev->EvidenceHitCheck(bx, by), 0) << "turned half round";
}

// The calls made each frame must cope with having no examination, both before the first one and
// after a start that failed.
TEST_F(EvidenceTest, NothingExaminedReadsNoHit) {
  EXPECT_EQ(ev->EvidenceHitCheck(128, 96), 0) << "no model";
  ErrorLogCapture log;
  // 59 is the first number past the last row, 58, and 255 is the largest the parameter can hold.
  for (std::uint8_t id : {59, 200, 255}) {
    ev->Set_evidence_id(id);
    EXPECT_FALSE(ev->StartExamination());
    // A failed start leaves neither a working copy nor a model, and the hit check has to accept
    // both as null.
    EXPECT_EQ(ev->eviwk.pInfo, nullptr);
    EXPECT_EQ(ev->eviwk.pModel, nullptr);
    EXPECT_EQ(ev->EvidenceHitCheck(128, 96), 0);
    // True means finished. A caller that waits for the close-up would otherwise wait forever, as
    // there is nothing to play.
    EXPECT_TRUE(ev->EvidenceDemoMain()) << "no close-up to wait for";
  }
  // Reading the front of an empty list is undefined, so this has to stop the test first. The first
  // message belongs to the first number tried, 59.
  ASSERT_FALSE(log.errors.empty());
  EXPECT_NE(log.errors.front().find("evidence 59 has no entry"), std::string::npos);
}

}  // namespace
}  // namespace kxtest
