// The evidence table, by 3D object number: message, scale, the first and the close-up pose and
// the handlers of each entry; its model list and hit boxes are the slot's of the static tables.
#include <array>

#include "scenario/evidence.h"
#include "tables/engine/evidence_tables.h"

namespace kx::scenario {

namespace {

// One entry as written in the table, without its model list and hit boxes, which evidence_tbl adds
// by index. The braces fill the fields by position, so their order is part of the table's format.
// ipos and cpos have the same type, as do iquat and cquat, and demo and click, so a swapped pair
// would compile and show only as a wrong pose or handler.
struct Row {
  // Becomes the copy's msgId, but a click handler may replace it: row 7 starts with 133, and
  // item07_onClick writes 135 for a box other than 0 outside the tutorial. Rows 1, 7, 9, 10 and 11
  // are read again by Restore, so a new number here also changes what their handlers put back.
  std::uint32_t msg;
  // Used for all three axes by EvidenceDemoInit, so row 2 is drawn at (0.12, 0.12, 0.12). _SCALE
  // hands its argument back unchanged; the value is a plain factor, not a fixed-point number.
  float scale;
  // The model's position when the examination starts. _POS has already negated z, so row 23's
  // _POS(0, 0.8, 3) is held as (0, 0.8, -3) and must not be flipped again further on.
  plat::Vec3 ipos;
  // The starting rotation. _ROTATE takes w first, in 4096ths, so (4096, 0, 0, 0) means no turn.
  // The four numbers must make a unit quaternion: row 10's -4040 and -678 give a length of about
  // 4096.5, which is 1 after the division. A negative w is no error, since a quaternion and its
  // negative are the same rotation.
  plat::Quat iquat;
  // The target of the common glide, and of item33_doEvent for row 52. Row 39 can leave it at zero
  // because item27_doEvent takes its targets from its own tables.
  plat::Vec3 cpos;
  // The rotation that goes with cpos. Rows 22, 28 and 38 give it in degrees through EULER, which
  // does no z flip, so its angles can't be mixed with _ROTATE's numbers. Rows 5, 21, 31 and 57
  // hold the same close-up pose that their click handler writes for one of its cases; a change to
  // such a pose has to be made in both places.
  plat::Quat cquat;
  // Runs once, at the end of EvidenceDemoInit, and may be null. In row 1 it also serves as a mark:
  // item0b_onClick compares it with item01_onCreate to tell a copy of row 1 from one of row 11.
  EvidenceInitFunc init;
  // Null selects the common glide to cpos and cquat. Rows 39 and 52 have no creation handler to
  // set demoSkip, so their special demo plays at the first close-up, while rows 1 and 3 begin with
  // the common glide. A handler may change the pointer in the copy, as item03_doEvent does when it
  // ends.
  EvidenceStepFunc demo;
  // Null lets every hit box be examined with the row's own message and pose. Some handlers serve
  // two rows, 1 and 11, 15 and 54, or 32 and 53, so a change to one of them must suit both. Rows
  // 15 and 54, for example, differ only in their message, 129 and 130.
  EvidenceStepFunc click;
};

}  // namespace

// Called once, by the constructor. A row's place in the list is its number: model_id, the static
// tables' slots and the numbers passed to Restore all count on it, so inserting a row in the
// middle would shift each later entry away from its model and boxes. kRows fixes the length. One
// row too many does not compile, but one too few does, and leaves a zeroed last entry with scale
// 0.
void Evidence::evidence_tbl() {
  // clang-format off
  const std::array<Row, kRows> rows = {{
      {0, _SCALE(1.0f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), nullptr, nullptr, nullptr},  // 0
      {138, _SCALE(1.05f), _POS(0.0f, 0.1f, 0.0f), _ROTATE(-4096, -7, 34, 0), _POS(1.0f, 3.2f, 10.0f), _ROTATE(-1084, -460, -3913, 287), &Evidence::item01_onCreate, &Evidence::item01_doEvent, &Evidence::item0b_onClick},  // 1
      {131, _SCALE(0.12f), _POS(0.0f, -1.2f, 0.0f), _ROTATE(-4030, 346, 579, 284), _POS(0.3f, 0.5f, 10.0f), _ROTATE(-549, -76, -4023, 534), nullptr, nullptr, nullptr},  // 2
      {157, _SCALE(0.68f), _POS(1.9f, 0.0f, 0.0f), _ROTATE(1301, 874, -3773, -295), _POS(-1.2f, -1.2f, 10.0f), _ROTATE(271, -1162, 3905, 325), &Evidence::item03_onCreate, &Evidence::item03_doEvent, nullptr},  // 3
      {158, _SCALE(1.13f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(3738, 629, 1461, 523), _POS(-1.8f, -0.8f, 11.7f), _ROTATE(3998, 421, 786, -36), nullptr, nullptr, nullptr},  // 4
      {168, _SCALE(1.91f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(-2273, 0, -3407, 0), _POS(-0.3f, -1.9f, 14.5f), _ROTATE(3610, -1170, -1453, 516), &Evidence::item05_onCreate, nullptr, &Evidence::item05_onClick},  // 5
      {132, _SCALE(1.59f), _POS(-0.1f, -0.6f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(0.5f, 0.0f, 8.5f), _ROTATE(209, -59, -4090, 24), nullptr, nullptr, nullptr},  // 6
      {133, _SCALE(1.63f), _POS(0.5f, 0.0f, 0.0f), _ROTATE(4083, 41, 50, 326), _POS(2.4f, -1.0f, 12.5f), _ROTATE(-82, 365, 4076, -150), nullptr, nullptr, &Evidence::item07_onClick},  // 7
      {136, _SCALE(2.66f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(0.0f, 0.0f, 13.0f), _ROTATE(4096, 0, 0, 0), nullptr, nullptr, nullptr},  // 8
      {136, _SCALE(0.66f), _POS(-1.2f, 1.8f, 0.0f), _ROTATE(-3282, -1362, -1877, -795), _POS(1.2f, -3.0f, 10.0f), _ROTATE(2505, -2361, 1190, -1874), nullptr, nullptr, &Evidence::item09_onClick},  // 9
      {141, _SCALE(1.0f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(-4040, -678, 0, 0), _POS(0.0f, 0.8f, 10.3f), _ROTATE(3154, 2613, 0, 0), nullptr, nullptr, &Evidence::item0a_onClick},  // 10
      {130, _SCALE(1.05f), _POS(0.0f, 0.1f, 0.0f), _ROTATE(-4096, -7, 34, 0), _POS(1.0f, 3.2f, 10.0f), _ROTATE(-1084, -460, -3913, 287), &Evidence::item0b_onCreate, nullptr, &Evidence::item0b_onClick},  // 11
      {128, _SCALE(1.0f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(0.0f, 0.0f, 4.4f), _ROTATE(-1368, 853, 3495, -1400), nullptr, nullptr, nullptr},  // 12
      {142, _SCALE(1.0f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(0.0f, 0.0f, 4.4f), _ROTATE(-1368, 853, 3495, -1400), nullptr, nullptr, nullptr},  // 13
      {128, _SCALE(1.0f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), nullptr, nullptr, nullptr},  // 14
      {129, _SCALE(0.85f), _POS(-0.6f, 0.0f, 0.0f), _ROTATE(-3856, -1164, 712, 223), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), nullptr, nullptr, &Evidence::item0f_onClick},  // 15
      {140, _SCALE(1.0f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(3340, 2205, -867, -61), _POS(0.0f, -4.0f, 13.2f), _ROTATE(60, 71, 2997, -2791), nullptr, nullptr, nullptr},  // 16
      {135, _SCALE(0.62f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(0.0f, 0.7f, 12.0f), _ROTATE(4096, 0, 0, 0), nullptr, nullptr, nullptr},  // 17
      {136, _SCALE(0.62f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(0.0f, 1.6f, 10.6f), _ROTATE(4096, 0, 0, 0), nullptr, nullptr, nullptr},  // 18
      {137, _SCALE(0.46f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(2.1f, -3.3f, 13.4f), _ROTATE(4096, 0, 0, 0), nullptr, nullptr, &Evidence::item13_onClick},  // 19
      {139, _SCALE(0.46f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(1.8f, 3.3f, 14.9f), _ROTATE(4096, 0, 0, 0), nullptr, nullptr, nullptr},  // 20
      {149, _SCALE(1.43f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(-3407, -2000, -1072, -150), _POS(-3.9f, -0.6f, 14.3f), _ROTATE(-2867, -2926, 0, 0), nullptr, nullptr, &Evidence::item15_onClick},  // 21
      {167, _SCALE(1.7f), _POS(0.0f, 0.0f, 0.0f), EULER(19.2f, -106.3f, 45.4f), _POS(-3.86f, 0.67f, 9.0f), EULER(-7.5f, 91.0f, 90.0f), nullptr, nullptr, nullptr},  // 22
      {163, _SCALE(1.0f), _POS(0.0f, 0.8f, 3.0f), _ROTATE(-3675, -993, -1509, -75), _POS(-0.8f, 1.4f, 13.0f), _ROTATE(-4003, -394, 775, 4), nullptr, nullptr, &Evidence::item17_onClick},  // 23
      {171, _SCALE(2.5f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(-3335, 1098, -2005, -660), _POS(0.0f, 0.0f, 12.0f), _ROTATE(3622, 1119, 1488, -441), nullptr, nullptr, nullptr},  // 24
      {159, _SCALE(1.27f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(3633, -43, -1893, -1), _POS(0.1f, -1.4f, 10.1f), _ROTATE(2975, 0, 2816, 0), nullptr, nullptr, &Evidence::item19_onClick},  // 25
      {130, _SCALE(2.33f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(-3926, -565, 1017, 95), _POS(4.3f, 0.9f, 10.0f), _ROTATE(1114, 150, -3902, 538), nullptr, nullptr, &Evidence::item1a_onClick},  // 26
      {143, _SCALE(3.42f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(-3757, -1412, 766, -289), _POS(6.8f, -1.4f, 16.4f), _ROTATE(-2532, -2343, -1500, -1621), nullptr, nullptr, nullptr},  // 27
      {144, _SCALE(1.56f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(-9, -1641, -1048, 3604), _POS(0.0f, 0.0f, 5.0f), EULER(6.0f, -90.0f, 90.0f), nullptr, nullptr, nullptr},  // 28
      {141, _SCALE(2.33f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(-3902, -635, 1050, 221), _POS(0.9f, 0.3f, 10.9f), _ROTATE(758, -18, -3837, 1218), nullptr, nullptr, nullptr},  // 29
      {147, _SCALE(1.27f), _POS(0.0f, 0.3f, 0.0f), _ROTATE(1872, 0, 3643, 0), _POS(0.0f, -0.2f, 9.5f), _ROTATE(1279, -1360, 2505, -2649), nullptr, nullptr, &Evidence::item1e_onClick},  // 30
      {132, _SCALE(1.0f), _POS(1.2f, 1.8f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(-0.1f, 0.8f, 15.2f), _ROTATE(-3882, 0, -1307, 0), nullptr, nullptr, &Evidence::item1f_onClick},  // 31
      {145, _SCALE(1.0f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(-2.6f, 0.0f, 8.2f), _ROTATE(-4084, 0, -315, 0), nullptr, nullptr, &Evidence::item20_onClick},  // 32
      {142, _SCALE(1.85f), _POS(-0.9f, 1.1f, 0.0f), _ROTATE(3331, 2047, 1040, 641), _POS(-0.6f, -2.3f, 12.0f), _ROTATE(-2998, -2570, 1059, -251), nullptr, nullptr, nullptr},  // 33
      {147, _SCALE(2.13f), _POS(-0.1f, 0.6f, 0.0f), _ROTATE(-3118, -2474, 963, -129), _POS(-0.2f, 0.2f, 8.4f), _ROTATE(185, 130, 2820, -2963), nullptr, nullptr, nullptr},  // 34
      {131, _SCALE(2.44f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(-3016, -2654, 799, 82), _POS(0.3f, 0.0f, 11.3f), _ROTATE(-49, -63, 2921, -2870), nullptr, nullptr, nullptr},  // 35
      {132, _SCALE(1.0f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(3275, 2254, -894, -421), _POS(-2.2f, 2.0f, 14.6f), _ROTATE(26, 25, -2941, 2851), nullptr, nullptr, nullptr},  // 36
      {133, _SCALE(1.09f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(-3381, -2178, 727, 287), _POS(0.0f, 0.0f, 10.0f), _ROTATE(46, 49, -2833, 2958), nullptr, nullptr, nullptr},  // 37
      {134, _SCALE(1.05f), _POS(0.0f, 0.5f, 0.0f), _ROTATE(-3724, -1494, 821, 31), _POS(0.0f, -0.6f, 14.5f), EULER(-90.0f, 0.0f, 0.0f), nullptr, nullptr, nullptr},  // 38
      {145, _SCALE(1.85f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(3441, 1917, -844, -743), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), nullptr, &Evidence::item27_doEvent, &Evidence::item27_onClick},  // 39
      {143, _SCALE(1.43f), _POS(0.0f, 0.5f, 0.0f), _ROTATE(1553, -1334, -3546, -133), _POS(0.0f, 0.5f, 11.6f), _ROTATE(3777, -389, 841, 1287), nullptr, nullptr, &Evidence::item28_onClick},  // 40
      {144, _SCALE(0.43f), _POS(0.5f, 1.0f, 0.0f), _ROTATE(-39, 0, 4096, 0), _POS(0.2f, 0.4f, 13.0f), _ROTATE(-4090, 0, 232, 0), nullptr, nullptr, nullptr},  // 41
      {134, _SCALE(1.48f), _POS(0.0f, -1.2f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(-1.2f, -2.8f, 11.3f), _ROTATE(-828, 339, -3998, -1), nullptr, nullptr, nullptr},  // 42
      {129, _SCALE(1.0f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(-3094, -2257, 1309, 632), _POS(2.5f, 1.1f, 13.7f), _ROTATE(3455, 1243, -1816, -22), nullptr, nullptr, nullptr},  // 43
      {133, _SCALE(3.5f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(3969, -306, -730, -631), _POS(0.0f, -0.2f, 8.3f), _ROTATE(-237, -404, 4069, 69), nullptr, nullptr, nullptr},  // 44
      {135, _SCALE(1.33f), _POS(-0.4f, -0.8f, 0.0f), _ROTATE(3757, 841, -867, -1095), _POS(-0.8f, -2.0f, 13.5f), _ROTATE(-3560, -1308, 1079, 1111), nullptr, nullptr, nullptr},  // 45
      {139, _SCALE(2.82f), _POS(0.0f, 0.5f, 0.0f), _ROTATE(-3466, -1912, -1029, -222), _POS(-0.4f, 0.4f, 10.4f), _ROTATE(3918, 1050, -509, 253), nullptr, nullptr, nullptr},  // 46
      {145, _SCALE(1.0f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), nullptr, nullptr, nullptr},  // 47
      {138, _SCALE(2.6f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(-2385, 2855, -122, 1709), _POS(0.0f, -0.2f, 11.9f), _ROTATE(2952, -588, 2771, -193), nullptr, nullptr, nullptr},  // 48
      {137, _SCALE(1.28f), _POS(-0.2f, -0.2f, 0.0f), _ROTATE(-3762, -434, -127, 1557), _POS(-1.2f, -1.9f, 13.9f), _ROTATE(-3785, -99, 11, 1562), nullptr, nullptr, nullptr},  // 49
      {140, _SCALE(2.69f), _POS(-0.4f, 0.0f, 0.0f), _ROTATE(3888, 835, -949, 251), _POS(0.8f, 1.2f, 13.0f), _ROTATE(-3366, -1003, -2107, -96), nullptr, nullptr, nullptr},  // 50
      {151, _SCALE(1.18f), _POS(0.0f, 0.6f, 0.0f), _ROTATE(-3468, -1841, 1168, 25), _POS(-2.2f, 2.0f, 14.6f), _ROTATE(26, 25, -2941, 2851), nullptr, nullptr, nullptr},  // 51
      {146, _SCALE(2.29f), _POS(-0.2f, 0.6f, 0.0f), _ROTATE(3466, 1462, 1449, 724), _POS(0.5f, -0.3f, 12.0f), _ROTATE(3320, 2339, -441, -292), nullptr, &Evidence::item33_doEvent, nullptr},  // 52
      {146, _SCALE(1.0f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(-2.6f, 0.0f, 8.2f), _ROTATE(-4084, 0, -315, 0), nullptr, nullptr, &Evidence::item20_onClick},  // 53
      {130, _SCALE(0.85f), _POS(-0.6f, 0.0f, 0.0f), _ROTATE(-3856, -1164, 712, 223), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), nullptr, nullptr, &Evidence::item0f_onClick},  // 54
      {130, _SCALE(1.0f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(-3094, -2257, 1309, 632), _POS(2.5f, 1.1f, 13.7f), _ROTATE(3455, 1243, -1816, -22), nullptr, nullptr, nullptr},  // 55
      {136, _SCALE(1.33f), _POS(-0.4f, -0.8f, 0.0f), _ROTATE(3757, 841, -867, -1095), _POS(-0.8f, -2.0f, 13.5f), _ROTATE(-3560, -1308, 1079, 1111), nullptr, nullptr, nullptr},  // 56
      {150, _SCALE(1.43f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(-3407, -2000, -1072, -150), _POS(-3.9f, -0.6f, 14.3f), _ROTATE(-2867, -2926, 0, 0), nullptr, nullptr, &Evidence::item39_onClick},  // 57
      {0, _SCALE(1.0f), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), _POS(0.0f, 0.0f, 0.0f), _ROTATE(4096, 0, 0, 0), nullptr, nullptr, nullptr},  // 58
  }};
  // clang-format on
  for (std::size_t i = 0; i < kRows; ++i) {
    const Row& r = rows[i];
    // The slot is looked up with the same index as the row, and either the slot or its model list
    // may be absent, so both are checked before use.
    const kx::tables::EvidenceSlot* slot = kx::tables::EvidenceSlotAt(i);
    // Stays empty when there is no model list. StartExamination then loads nothing and returns
    // false, EvidenceHitCheck reads 0 and EvidenceDemoMain reports its end at once.
    std::span<const std::uint32_t> model;
    // The span only views the slot's list and copies nothing, so the list has to outlive the table
    // and each clone made from it.
    if (slot != nullptr && slot->model != nullptr) model = *slot->model;
    // The constructor converts the row's hit boxes here, once; the clones made at each examination
    // only share them. A row without boxes gets a null pHit, and EvidenceHitCheck then returns 0
    // before it looks at the click handler. The poses are passed on as they are, because _POS,
    // _ROTATE and EULER have already converted them.
    EvidenceInfoTbl[i] = EVIDENCE_INFO(model, r.msg, r.scale, r.ipos, r.iquat, r.cpos, r.cquat, r.init, r.demo,
                                       r.click, kx::tables::EvidenceHits(i));
  }
}

}  // namespace kx::scenario
