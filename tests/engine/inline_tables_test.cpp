// The engine object's inline tables: counts, the rows whose values follow from the index,
// and the builders.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_engine.h"

namespace {

// Reads the constant tables a fresh engine carries and checks them in three ways: by size, by
// rules that hold for every row, and by single rows given as literals. The static NOTEDEF
// builders, which return a NOTE_DATA, are checked apart from the table. The pointing questions
// come last, first the shape shared by all rows, then chosen areas and message lists.
TEST(InlineTables, Counts) {
  auto k = kxtest::MakeEngine();
  EXPECT_EQ(k->Note_data_tbl.size(), 244u);
  EXPECT_EQ(k->face_icon_tbl.size(), 49u);
  EXPECT_EQ(k->plpos_tbl.size(), 6u);
  EXPECT_EQ(k->SceEndNoTbl.size(), 5u);
  EXPECT_EQ(k->title_disp_tbl.size(), 2u);
}

TEST(InlineTables, EveryCourtRecordRowNumbersItsMessagesByIndex) {
  auto k = kxtest::MakeEngine();
  for (std::size_t i = 0; i < k->Note_data_tbl.size(); ++i) {
    const auto& r = k->Note_data_tbl[i];
    // The three message runs adjoin, each as long as the table: 552 to 795, 796 to 1039 and 1040
    // to 1283. Adding or removing a row therefore breaks the count, and the runs would overlap or
    // leave gaps unless their first numbers move too.
    EXPECT_EQ(r.nolb, 552 + i) << i;
    EXPECT_EQ(r.note, 796 + i) << i;
    EXPECT_EQ(r.ntdt, 1040 + i) << i;
    EXPECT_EQ(r.nolbu, 0) << i;
    EXPECT_EQ(r.dmy, 0) << i;
    EXPECT_TRUE(r.type == 0 || r.objid == 0) << i << ": one builder sets one field at most";
  }
  EXPECT_EQ(k->Note_data_tbl[243].nolb, 795);
  EXPECT_EQ(k->Note_data_tbl[243].note, 1039);
  EXPECT_EQ(k->Note_data_tbl[243].ntdt, 1283);
}

struct RowCase {
  const char* name;
  std::size_t row;
  std::uint16_t pic, type, objid;
};

class NoteRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(NoteRow, PictureAndItsOneField) {
  auto k = kxtest::MakeEngine();
  const auto& r = k->Note_data_tbl[GetParam().row];
  EXPECT_EQ(r.pic, GetParam().pic);
  EXPECT_EQ(r.type, GetParam().type);
  EXPECT_EQ(r.objid, GetParam().objid);
}

// The rows cover each shape: only objid set (row 7 with 12), only type set (row 8 with 1), and
// neither (row 20).
INSTANTIATE_TEST_SUITE_P(Rows, NoteRow,
                         ::testing::Values(RowCase{"FirstProfile", 0, 363, 0, 0}, RowCase{"Model", 7, 439, 0, 12},
                                           RowCase{"ExtraPicture", 8, 440, 1, 0},
                                           RowCase{"ExtraPictureHigh", 126, 513, 128, 0},
                                           RowCase{"Plain", 20, 450, 0, 0}, RowCase{"LastModel", 229, 501, 0, 57},
                                           RowCase{"Last", 243, 545, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first four arguments land in the same places for all builders. The fifth goes to the seventh
// place with NOTEDEF_3D and to the sixth with NOTEDEF_SP, while NOTEDEF_XX drops it and so equals
// NOTEDEF_FC.
TEST(InlineTables, TheBuildersSetOnlyTheirField) {
  EXPECT_EQ(Korvex::NOTEDEF_FC(1, 2, 3, 4), (Korvex::NOTE_DATA{1, 2, 0, 3, 4, 0, 0, 0}));
  EXPECT_EQ(Korvex::NOTEDEF_3D(1, 2, 3, 4, 5), (Korvex::NOTE_DATA{1, 2, 0, 3, 4, 0, 5, 0}));
  EXPECT_EQ(Korvex::NOTEDEF_SP(1, 2, 3, 4, 5), (Korvex::NOTE_DATA{1, 2, 0, 3, 4, 5, 0, 0}));
  EXPECT_EQ(Korvex::NOTEDEF_XX(1, 2, 3, 4, 5), (Korvex::NOTE_DATA{1, 2, 0, 3, 4, 0, 0, 0}));
}

TEST(InlineTables, SmallLists) {
  auto k = kxtest::MakeEngine();
  EXPECT_EQ(k->face_icon_tbl.front(), 363);
  EXPECT_EQ(k->face_icon_tbl.back(), 546);
  EXPECT_EQ(k->plpos_tbl, (std::array<std::int16_t, 6>{128, 648, 1168, 128, 1168, 648}));
  EXPECT_EQ(k->SceEndNoTbl, (std::array<std::uint8_t, 5>{0, 2, 7, 12, 0}));
  EXPECT_EQ(k->title_disp_tbl[1], (Korvex::RECT{56, 100, 144, 32}));
}

TEST(InlineTables, EveryPointingQuestionHasFiveAreasAndFiveWrongMessages) {
  auto k = kxtest::MakeEngine();
  ASSERT_EQ(k->expl_ck_data_tbl.size(), 13u);
  for (std::size_t r = 0; r < k->expl_ck_data_tbl.size(); ++r) {
    const auto& q = k->expl_ck_data_tbl[r];
    EXPECT_NE(q.point[0], Korvex::POINT4{}) << r << ": the right area is given";
    // The fifth area is empty in every row, so at most four are in use.
    EXPECT_EQ(q.point[4], Korvex::POINT4{}) << r;
    bool ended = false;
    for (auto m : q.false_) {
      if (ended) {
        EXPECT_EQ(m, 65535) << r << ": past the end only 65535";
      }
      // Updated after the check, so the first 65535 passes as the end mark and only later entries
      // are held to it. Since each row needs a mark, it holds at most four messages, as in 174,
      // 175, 176, 177, 65535.
      ended = ended || m == 65535;
    }
    EXPECT_TRUE(ended) << r;
  }
}

TEST(InlineTables, PointingAreasAsGiven) {
  auto k = kxtest::MakeEngine();
  // A rectangle (a, b)-(c, d) runs (a, b), (c, b), (c, d), (a, d).
  EXPECT_EQ(k->expl_ck_data_tbl[0].point[0], (Korvex::POINT4{208, 48, 256, 48, 256, 91, 208, 91}));
  EXPECT_EQ(k->expl_ck_data_tbl[0].true_, 147);
  EXPECT_EQ(k->expl_ck_data_tbl[0].false_, (std::array<std::uint16_t, 5>{146, 65535, 65535, 65535, 65535}));
  // Not a rectangle: the left edge slants from (46, 0) to (34, 74).
  EXPECT_EQ(k->expl_ck_data_tbl[6].point[0], (Korvex::POINT4{46, 0, 256, 0, 256, 74, 34, 74}));
  // The first two corners coincide, which makes the area a triangle.
  EXPECT_EQ(k->expl_ck_data_tbl[7].point[1], (Korvex::POINT4{88, 94, 88, 94, 104, 110, 88, 110}));
  EXPECT_EQ(k->expl_ck_data_tbl[5].false_, (std::array<std::uint16_t, 5>{174, 175, 176, 177, 65535}));
  EXPECT_EQ(k->expl_ck_data_tbl[12].point[2], Korvex::POINT4{});
}

}  // namespace
