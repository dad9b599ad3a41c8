// The fifty-row button table against its rows as the game's layout lists them.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "subwindow/sw_obj_info.h"

namespace kxtest {
namespace {

using namespace kx::subwindow;

// button sprite palette x y | rectangle x y w h | direction speed time | handler key
constexpr const char* kRows = R"(
0 5 2 176 160 176 172 80 20 U 4 6 TpTouchButtonA A
1 19 2 8 672 0 162 36 32 U 16 8 TpTouchBackButton B
2 15 2 404 0 101 0 54 20 D 16 8 TpTouchButtonX X
3 15 2 404 0 101 0 54 20 D 16 8 TpTouchButtonX X
4 8 2 912 8 218 0 37 28 D 16 8 TpTouchButtonR R
5 8 2 912 8 218 0 37 28 D 16 6 TpTouchButtonR R
6 10 2 864 8 210 0 45 28 D 16 8 TpTouchButtonR R
7 12 2 0 312 0 78 18 36 R 16 5 TpTouchButtonL L
8 11 2 960 312 240 78 15 36 L 16 5 TpTouchButtonL L
9 13 2 696 488 166 117 52 21 N 0 0 TpTouchButtonA A
10 14 2 404 0 101 0 54 26 D 16 5 TpTouchButtonA A
11 15 2 404 0 101 0 54 20 D 16 8 TpTouchButtonX X
12 15 2 404 0 101 0 54 20 D 16 8 TpTouchButtonX X
13 16 2 856 312 214 78 34 34 D 16 8 TpTouchButtonR R
14 17 2 32 312 8 78 34 34 D 16 8 TpTouchButtonL L
15 18 2 864 8 210 0 45 28 D 16 8 TpTouchButtonR R
16 19 2 8 672 0 162 36 32 U 16 8 TpTouchBackButton B
17 20 2 404 0 101 0 54 20 D 16 8 TpTouchButtonX X
18 23 2 176 160 176 160 80 30 U 4 8 TpTouchButtonA A
19 29 2 404 0 101 0 54 20 D 16 8 TpTouchButtonX X
20 30 2 404 0 101 0 54 20 D 16 8 TpTouchButtonA A
21 19 2 8 672 0 162 36 32 U 16 8 TpTouchBackButton B
22 19 2 8 672 0 162 36 32 U 16 8 TpTouchBackButton B
23 33 2 896 336 224 84 30 24 D 16 8 TpTouchButtonR R
24 34 2 8 336 2 84 30 24 D 16 8 TpTouchButtonL L
25 43 6 40 112 10 28 64 14 U 16 4 - -
26 44 6 40 112 10 28 64 14 U 16 4 - -
27 58 6 40 112 10 28 64 14 U 16 0 - -
28 72 6 32 0 32 0 32 32 D 4 8 - -
29 53 6 32 0 32 0 32 32 D 4 8 - -
30 73 6 32 0 32 0 32 32 D 4 8 - -
31 45 6 80 16 80 16 32 16 D 4 8 - -
32 45 6 144 16 144 16 32 16 D 4 8 - -
33 45 6 208 16 208 16 32 16 D 4 8 - -
34 54 6 64 0 64 0 16 32 D 4 8 - -
35 60 8 80 0 80 0 32 16 D 4 0 - -
36 60 9 168 0 168 0 32 16 D 4 0 - -
37 19 2 8 672 0 162 36 32 U 16 8 TpTouchBackButton B
38 62 8 176 160 176 160 80 32 U 4 8 - -
39 63 9 0 0 0 0 80 32 D 4 0 - -
40 64 10 88 0 88 0 80 32 D 4 0 - -
41 64 10 88 0 88 0 80 32 D 4 8 - -
42 65 10 88 0 88 0 80 32 D 4 0 - -
43 66 9 0 0 0 0 80 32 D 4 0 - -
44 67 10 88 0 88 0 80 32 D 4 0 - -
45 67 10 88 0 88 0 80 32 D 4 8 - -
46 68 9 80 0 80 0 32 16 D 4 0 - -
47 68 10 168 0 168 0 32 16 D 4 0 - -
48 87 6 40 112 10 28 64 14 U 16 0 - -
49 91 0 8 8 0 0 38 28 D 16 8 TpTouchButtonInterruption -
)";

// Reads kRows line by line and holds each row against the entry of sw_obj_info_tbl with the same
// index, so a changed table entry needs its row here changed too. The field comparisons are
// EXPECTs under a trace with the button's number, so one run lists the differing fields of several
// buttons.
TEST(ButtonTable, EveryRowIsAsTheLayoutLists) {
  const std::map<std::string, std::uint8_t> dirs = {{"U", 0}, {"D", 1}, {"L", 2}, {"R", 3}, {"N", 4}};
  // Key letters as the bits expected in reaction_btn, where "-" is 0. Handler and key are separate
  // columns: button 49 names a handler but has no key. An unknown letter makes at() throw, which
  // gtest reports as a failure.
  const std::map<std::string, std::uint16_t> keys = {{"A", 1}, {"B", 2}, {"R", 0x100}, {"L", 0x200},
                                                     {"X", 0x400}, {"-", 0}};
  std::istringstream in(kRows);
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    // The raw string starts with a line break right after its opening parenthesis, so the first
    // line read is empty.
    if (line.empty()) continue;
    std::istringstream f(line);
    int n, sp, plt, x, y, rx, ry, rw, rh, speed, time;
    std::string dir, proc, key;
    // A row with too few fields, or a word in a number's place, stops the test here before unset
    // values are compared.
    ASSERT_TRUE(f >> n >> sp >> plt >> x >> y >> rx >> ry >> rw >> rh >> dir >> speed >> time >> proc >> key) << line;
    // Rows must run 0, 1, 2 without gaps or repeats, and n is checked before it serves as an
    // index.
    ASSERT_EQ(n, rows);
    const SW_OBJ_INFO& r = sw_obj_info_tbl[static_cast<std::size_t>(n)];
    SCOPED_TRACE("button " + std::to_string(n));
    EXPECT_EQ(r.sp_id, static_cast<std::uint32_t>(sp));
    EXPECT_EQ(r.plt, plt);
    EXPECT_EQ(r.x, x);
    EXPECT_EQ(r.y, y);
    // Brace initialization refuses to narrow int to int16_t, hence the casts.
    EXPECT_EQ(r.rect, (RECT{static_cast<std::int16_t>(rx), static_cast<std::int16_t>(ry),
                            static_cast<std::int16_t>(rw), static_cast<std::int16_t>(rh)}));
    EXPECT_EQ(r.dir, dirs.at(dir));
    EXPECT_EQ(r.speed, speed);
    EXPECT_EQ(r.time, time);
    // A "-" stands for an empty handler name, so proc must point at a string even where there is
    // no handler.
    EXPECT_EQ(std::string(r.proc), proc == "-" ? "" : proc);
    EXPECT_EQ(r.proc_trg, TP_CHECK_CLICK);
    EXPECT_EQ(r.reaction_btn, keys.at(key));
    ++rows;
  }
  // The loop sees just the rows the text has; this count catches a table that grew without a new
  // row here.
  EXPECT_EQ(rows, SW_OBJ_NUM);
}

}  // namespace
}  // namespace kxtest
