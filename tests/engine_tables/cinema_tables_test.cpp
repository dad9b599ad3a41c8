/*
 * Checks the movie tables by comparing them with expected values. A film row names its callback
 * table by id, and that id leads to the table's length and to the function that fills it. The test
 * of split films chains two lookups: film and start frame give a file number, which gives the
 * file's first frame.
 */
#include <gtest/gtest.h>

#include "tables/display/movie_tables.h"
#include "tables/engine/cinema_tables.h"
#include "tests/support/log_capture.h"

namespace kx::tables {
namespace {

TEST(CinemaTables, KeyFrames) {
  EXPECT_EQ(VMX_IframeToKeyFrame, (std::array<std::int32_t, 10>{0, 185, 265, 398, 566, 723, 863, 964, 1072, 1202}));
  EXPECT_EQ(KeyFramePosition(9), 1202);
  // Capture starts after the good lookup, so the one error counted belongs to index 10, the first
  // past the ten entries.
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(KeyFramePosition(10), std::nullopt);  // the caller leaves the movie where it is
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST(CinemaTables, FilmsAndTheirCallbackTables) {
  ASSERT_EQ(film_tbl.size(), 17u);
  for (std::size_t f = 0; f < film_tbl.size(); ++f) {
    const FILM_TBL& r = film_tbl[f];
    EXPECT_EQ(r.top_addr, 0u);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_TRUE(r.film_size == 0x6000 || r.film_size == 0xC000) << f;
    EXPECT_EQ(r.CallBackTblSize, r.pTbl ? CallBackTableInfo(*r.pTbl).length : 0u) << f;
  }
  EXPECT_EQ(film_tbl[11].Speed, 5u);
  EXPECT_EQ(film_tbl[11].ColorType, 1u);
  EXPECT_EQ(film_tbl[14].Speed, 2u);
  EXPECT_EQ(film_tbl[12].film_num, 260);
  EXPECT_EQ(film_tbl[13].pTbl, CinemaCallBackId::Op1Mov00_m);
  EXPECT_EQ(film_tbl[0].pTbl, CinemaCallBackId::Op1Mov00);
  EXPECT_EQ(film_tbl[16].FileName, "opdemo0407.pac");
  EXPECT_EQ(FilmRow(6)->pTbl, CinemaCallBackId::Op1Mov12);
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(FilmRow(17), nullptr);
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST(CinemaTables, CallbackTablesAndTheirRows) {
  ASSERT_EQ(kCinemaCallBackTables.size(), 9u);
  std::size_t lengths[9] = {};
  for (const auto& f : kCinemaCallBackFills) {
    ++lengths[static_cast<std::size_t>(f.table)];
    EXPECT_GT(f.FreamNo, 0u);
  }
  for (std::size_t t = 0; t < 9; ++t) {
    const auto& info = kCinemaCallBackTables[t];
    // A table is filled completely or not at all, so its fills number either its whole length or
    // 0.
    EXPECT_EQ(lengths[t], info.filledBy.empty() ? 0 : info.length) << info.name;
  }
  // Films 4 and 5 play with tables that nothing fills, so their rows never fire.
  EXPECT_TRUE(CallBackTableInfo(*film_tbl[4].pTbl).filledBy.empty());
  EXPECT_TRUE(CallBackTableInfo(*film_tbl[5].pTbl).filledBy.empty());
  EXPECT_EQ(CallBackTableInfo(CinemaCallBackId::Op1Mov00).filledBy, "OpDemo1_Cut04");
  EXPECT_EQ(kCinemaCallBackFills[5].func, "Op1_CUT12_Func");
  EXPECT_EQ(kCinemaCallBackFills[6].FreamNo, 42u);
}

// Film 13 from frame 107 gives file 17, but frame 90, between the starts 81 and 107, stays on file
// 13 with top 0: there is no search for the nearest start. Frame 128 shares file 20, whose top is
// 81, so it lies 47 frames into that file.
TEST(CinemaTables, SplitFilms) {
  ASSERT_EQ(Cinema_TopFrameList.size(), 30u);
  struct Case { std::uint16_t film; std::int16_t frame; std::uint16_t file; std::int16_t top; };
  for (const Case& c : {Case{13, 81, 20, 81}, Case{13, 128, 20, 81}, Case{13, 90, 13, 0}, Case{13, 107, 17, 107},
                        Case{12, 104, 21, 104}, Case{12, 259, 31, 259}, Case{14, 346, 45, 346}, Case{14, 0, 14, 0},
                        Case{0, 107, 0, 0}}) {
    std::uint16_t file = Cinema_GetFilmNo(c.film, c.frame);
    EXPECT_EQ(file, c.file) << c.film << " from " << c.frame;
    EXPECT_EQ(Cinema_GetFrameTop(file), c.top) << c.film << " from " << c.frame;
  }
  for (const auto& r : Cinema_TopFrameList) EXPECT_TRUE(CinemaMoviePath(r.film_no_new).has_value());
}

}  // namespace
}  // namespace kx::tables
