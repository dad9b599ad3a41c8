/*
 * Checks the tables behind the ending, the evidence demo and the opening cuts. The ending sets
 * must tile the picture list without gaps, the sound cues must pause at fixed places, and the cut
 * tables must end in the zero entry or empty result their readers rely on. Fixed-point constants
 * count 1/4096 as one unit, and the sixth cut's speeds are quotients of such constants, so
 * rounding and truncation are checked apart.
 */
#include "tables/engine/demo_tables.h"

#include <gtest/gtest.h>

#include "tests/support/log_capture.h"

namespace kx::tables {
namespace {

// EndNo is inclusive, so each set must start at the previous EndNo plus one. Reaching 22 after the
// last set proves that no picture is skipped or shown twice.
TEST(DemoTables, EndingSetsShowEveryPictureOnceInOrder) {
  ASSERT_EQ(EndingBgDataTbl.size(), 22u);
  ASSERT_EQ(EndingBgSetTbl.size(), 13u);
  std::uint32_t next = 0;
  for (const auto& s : EndingBgSetTbl) {
    EXPECT_EQ(s.StartNo, next);
    EXPECT_EQ(s.Wait, 150);
    EXPECT_EQ(s.Wait2, 30);
    next = s.EndNo + 1;
  }
  EXPECT_EQ(next, 22u);
  EXPECT_EQ(EndingBgSetTbl[0].EndBgdID, 4095u);  // no background on BG3 for set 0
  EXPECT_EQ(EndingBgSetTbl[9].EndNo - EndingBgSetTbl[9].StartNo + 1, 4u);
  EXPECT_EQ(EndingBgSetTbl[12].CharSeq, 0u);
  EXPECT_EQ(EndingBgSetTbl[5].MoveFlg, 1u);
  EXPECT_EQ(EndingBgSetTbl[5].CharSeq, 402u);
  EXPECT_EQ(EndingPicture(0), "name00");
  // The number in a picture's name is hexadecimal: index 10 gives 0a and index 21 gives 15.
  EXPECT_EQ(EndingPicture(10), "name0a");
  EXPECT_EQ(EndingPicture(21), "name15");
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(EndingPicture(22), std::nullopt);
  EXPECT_EQ(EndingSet(13), nullptr);
  EXPECT_EQ(log.errors.size(), 2u);
}

// Exact comparison works because the expected numbers are whole multiples of 1/4096 that a float
// holds without loss; 3.25927734375, for example, is 13350/4096.
TEST(DemoTables, EvidenceDemoPosesAreTheStoredFloats) {
  EXPECT_EQ(EvidenceDemo010InitPrm.Pos, (Vec3f{0, -3.25927734375f, 21.32568359375f}));
  EXPECT_EQ(EvidenceDemo010InitPrm.Angle, (Vec3f{-359.725341796875f, -273.75732421875f, 336.796875f}));
  EXPECT_EQ(EvidenceDemo010EndPrm.Angle, (Vec3f{-356.7041015625f, -285.84228515625f, 2.340087890625f}));
  EXPECT_EQ(EvidenceDemo011EndPrm.Pos, (Vec3f{-0.537109375f, -0.79345703125f, 11.4013671875f}));
  EXPECT_EQ(Prm00.Angle, (Vec3f{-60.4248046875f, 10.986328125f, -10.986328125f}));
  EXPECT_EQ(Prm00.CPos, (Vec3f{0, 0, -4.638671875f}));
  for (const auto* p : {&EvidenceDemo010InitPrm, &EvidenceDemo010EndPrm, &EvidenceDemo011EndPrm, &Prm00}) {
    EXPECT_EQ(p->Scale, (Vec3f{1, 1, 1}));
  }
  EXPECT_EQ(EvidenceDemo010EndPrm.CPos, (Vec3f{0, 0, -1}));
  EXPECT_EQ(EviDemo00StartPos.z, -4.638671875f);
  EXPECT_EQ(EviDemo00EndPos.z, -3.41796875f);
  EXPECT_EQ(EVIDEMO011_SPEED, 1.0f / 128.0f);  // 128 steps of the second move's rotation
}

TEST(DemoTables, SoundCuesPauseWhereGiven) {
  ASSERT_EQ(OpDemo2SndTbl.size(), 22u);
  for (std::size_t i = 0; i < OpDemo2SndTbl.size(); ++i) {
    // The comparison runs for all 22 cues, so a pause that is lost and a pause that appears
    // elsewhere both fail.
    const bool pause = i == 3 || i == 11 || i == 16;
    EXPECT_EQ(OpDemo2SndTbl[i] == OPDEMO_SNDFADETBL_PAUSE(), pause) << i;
  }
  EXPECT_EQ(OpDemo2SndTbl[7], (OPDEMO_SNDFADETBL{3, 628, 0, 12}));
  EXPECT_EQ(OpDemo2SndTbl[21], (OPDEMO_SNDFADETBL{0, 1400, 0, 90}));
  EXPECT_EQ(OpDemo3SndTbl[0], (OPDEMO_SNDFADETBL{1, 670, 0, 50}));
  EXPECT_EQ(OpDemo4SndTbl[1], (OPDEMO_SNDFADETBL{3, 3290, 0, 24}));
}

// Pairs a computed constant with its expected integer, both in units of 1/4096; the name only
// labels a failure.
struct FxCase {
  const char* name;
  std::int32_t value, stated;
};

// Take fx(4.6): 4.6 * 4096 is 18841.6, adding 0.5 gives 18842.1, and truncation leaves 18842. For
// fx(0.026) the product 106.496 becomes 106.996 and still yields 106.
TEST(DemoTables, FixedPointValuesAreTheStatedIntegers) {
  // The half goes away from zero before truncation; reals are single precision.
  for (const FxCase& c : {FxCase{"Cut02ObjList[18].SpeedX fx(4.6)", Cut02ObjList[18].SpeedX, 18842},
                          FxCase{"Cut02ObjList[8].SpeedX fx(9.765)", Cut02ObjList[8].SpeedX, 39997},
                          FxCase{"Cut02ObjList[9].SpeedX fx(4.865)", Cut02ObjList[9].SpeedX, 19927},
                          FxCase{"Cut02ObjList[6].SpeedX fx(3)", Cut02ObjList[6].SpeedX, 12288},
                          FxCase{"Cut02ObjList2[1].SpeedX", Cut02ObjList2[1].SpeedX, 0},
                          FxCase{"Cut02ObjList2[1].SpeedY fx(7.4)", Cut02ObjList2[1].SpeedY, 30310},
                          FxCase{"Cut02ObjList2[5].SpeedY fx(9.3)", Cut02ObjList2[5].SpeedY, 38093},
                          FxCase{"CUT02_BG3_SPEED fx(6.6)", CUT02_BG3_SPEED, 27034},
                          FxCase{"CUT06_BG_START_POS_X1 fx(-221.13281)", CUT06_BG_START_POS_X1, -905760},
                          FxCase{"CUT06_BG_END_POS_X1 fx(-45.944336)", CUT06_BG_END_POS_X1, -188188},
                          FxCase{"CUT06_BG_END_POS_Y1 fx(-7.394531)", CUT06_BG_END_POS_Y1, -30288},
                          FxCase{"CUT08_BLOOD_Y_SPEED fx(0.026)", CUT08_BLOOD_Y_SPEED, 106},
                          FxCase{"CUT08_BG_SCALE_START fx(1.1111)", CUT08_BG_SCALE_START, 4551}}) {
    EXPECT_EQ(c.value, c.stated) << c.name;
  }
  // The scale falls by 625 units over the noise time, from 4551 to 3926, or from about 1.11 to
  // 0.96.
  EXPECT_EQ(CUT08_BG_SCALE_START - CUT08_BG_SCALE_SPEED * static_cast<std::int32_t>(CUT08_NOISE_SE_TIME), 3926);
}

// The dividend for X1 is the start minus the end position: -905760 + 188188 = -717572. Integer
// division drops the fraction, so 70 steps of -10251 cover 717570 units and leave 2 over.
TEST(DemoTables, Cut6SpeedsAreDerivedWithTruncation) {
  EXPECT_EQ(CUT06_BG_ROT_SPEED1, 106);  // 7439 / 70 = 106.27
  EXPECT_EQ(CUT06_BG_ROT_SPEED2, 142);
  EXPECT_EQ(CUT06_BG_MOVE_SPEEDX1, -10251);  // -717572 / 70 = -10251.03, toward zero
  EXPECT_EQ(CUT06_BG_MOVE_SPEEDY1, -14546);
  EXPECT_EQ(CUT06_BG_MOVE_SPEEDX2, 12939);
  EXPECT_EQ(CUT06_BG_MOVE_SPEEDY2, -14979);  // -1048576 / 70 = -14979.66
}

TEST(DemoTables, CutTablesEndWhereTheirReadersStop) {
  EXPECT_EQ(Op4Cut07WipeSeqTbl.front(), 1201u);
  EXPECT_EQ(Op4Cut07WipeSeqTbl[15], 1216u);
  EXPECT_EQ(Op4Cut07WipeSeqTbl.back(), 0u);
  EXPECT_EQ(Cut03PointTbl.back().x, 0);
  EXPECT_EQ(Cut03PointTbl[5].y, 42);
  EXPECT_EQ(Cut01BgSetTbl, (std::array<std::uint32_t, 10>{1, 2, 3, 0, 3, 1, 2, 3, 0, 2}));
  EXPECT_EQ(BgData[2].ScnID, "op301_05");
  EXPECT_EQ(Cut03BgTbl[1], "op305_02");
  EXPECT_EQ(Cut08Picture(4), "op408_03");
  // Index 5 lies inside the table and still has no picture, unlike index 6 below, which is past
  // the end and must log an error.
  EXPECT_EQ(Cut08Picture(5), std::nullopt);  // never loaded
  EXPECT_EQ(Cut08NoiseTbl[3].BgType, 1u);
  EXPECT_TRUE(FADE_TYPE);
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(Cut08Picture(6), std::nullopt);
  EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
}  // namespace kx::tables
