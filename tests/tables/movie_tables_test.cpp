/*
 * Pins the film name tables and the paths made from them. CinemaMoviePath and VxMoviePath each
 * turn a number into kMovieDirectory plus the name at that index of their own table, or into
 * nullopt with a logged error past its end. The tests check telling numbers, repeated names, and
 * that a path can be taken apart into the name it came from.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "tables/display/movie_tables.h"
#include "tests/support/log_capture.h"

namespace kx::tables {
namespace {

TEST(MovieTables, CountsAndTellingNumbers) {
  ASSERT_EQ(movie_tbl_cinema.size(), 46u);
  ASSERT_EQ(movie_tbl_vx.size(), 20u);
  ASSERT_EQ(movie_tbl_vx_other.size(), 5u);
  // Both sides are optional, so a refused number shows as a mismatch and is never dereferenced.
  struct Case { std::optional<std::string> path, want; };
  for (const Case& c : {Case{CinemaMoviePath(0), "Movies/opdemo00.mp4"}, Case{CinemaMoviePath(13), "Movies/opdemo00.mp4"},
                        Case{CinemaMoviePath(16), "Movies/opdemo0407.mp4"},
                        Case{CinemaMoviePath(17), "Movies/opdemo00_113-139_74-87.mp4"},
                        Case{CinemaMoviePath(45), "Movies/saigen04_346.mp4"},
                        Case{VxMoviePath(0), "Movies/korvex_epi3_5_q80.mp4"},
                        Case{VxMoviePath(7), "Movies/op218_q80_15fps_v5.mp4"}, Case{VxMoviePath(8), "Movies/Ending01.mp4"},
                        Case{VxMoviePath(19), "Movies/Ending12.mp4"}}) {
    EXPECT_EQ(c.path, c.want);
  }
}

// Cinema numbers 0 and 13 are one film; nothing else repeats.
TEST(MovieTables, OnlyCinemaZeroAndThirteenShareAName) {
  std::map<std::string_view, std::vector<std::size_t>> cinema;
  for (std::size_t i = 0; i < movie_tbl_cinema.size(); ++i) cinema[movie_tbl_cinema[i]].push_back(i);
  // 46 entries with one name used twice leave 45 names.
  EXPECT_EQ(cinema.size(), 45u);
  EXPECT_EQ(cinema["opdemo00.mp4"], (std::vector<std::size_t>{0, 13}));
  EXPECT_EQ(std::set<std::string_view>(movie_tbl_vx.begin(), movie_tbl_vx.end()).size(), 20u);
}

TEST(MovieTables, VxOtherRepeatsFiveVxNames) {
  // Entry i of the other table repeats the vx name at from[i]: entry 3 is vx number 7,
  // op218_q80_15fps_v5.mp4.
  const std::size_t from[] = {2, 1, 4, 7, 0};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(movie_tbl_vx_other[i], movie_tbl_vx[from[i]]) << i;
}

// The player splits "Movies/NAME" at '/' and drops the extension to find the clip, so each
// name must come back whole from its path and carry one extension only.
TEST(MovieTables, EveryPathSplitsBackToItsName) {
  // Passing data pointer and size gives both tuples one type although the tables differ in length.
  for (auto [table, count, path_of] : {std::tuple{movie_tbl_cinema.data(), movie_tbl_cinema.size(), &CinemaMoviePath},
                                       std::tuple{movie_tbl_vx.data(), movie_tbl_vx.size(), &VxMoviePath}}) {
    for (std::uint32_t i = 0; i < count; ++i) {
      std::string path = *path_of(i);
      std::size_t slash = path.find('/');
      // For Movies/opdemo00.mp4 the slash is at 6, so the first 7 characters are the directory
      // with its slash and the rest is the name.
      ASSERT_NE(slash, std::string::npos);
      EXPECT_EQ(path.substr(0, slash + 1), kMovieDirectory);
      std::string name = path.substr(slash + 1);
      EXPECT_EQ(name, table[i]);
      EXPECT_EQ(name.find('/'), std::string::npos) << name;
      // Keeps size() - 4 from wrapping below zero, and asks for at least one character before the
      // extension.
      ASSERT_GT(name.size(), 4u);
      EXPECT_EQ(name.substr(name.size() - 4), ".mp4") << name;
      // The first dot must be the extension's own: opdemo00.mp4 has 12 characters and its dot at
      // 8.
      EXPECT_EQ(name.find('.'), name.size() - 4) << name;
    }
  }
}

TEST(MovieTables, NumberPastTheTableIsNoneAndLogged) {
  kxtest::ErrorLogCapture log;
  EXPECT_EQ(CinemaMoviePath(46), std::nullopt);
  EXPECT_EQ(VxMoviePath(20), std::nullopt);
  ASSERT_EQ(log.errors.size(), 2u);
  EXPECT_NE(log.errors[0].find("movie_tbl_cinema"), std::string::npos);
  EXPECT_NE(log.errors[1].find("movie_tbl_vx"), std::string::npos);
}

}  // namespace
}  // namespace kx::tables
