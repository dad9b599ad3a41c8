// The effect keys' interpolation and the explanation slide.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "subwindow/sw_eff_keys.h"
#include "subwindow/sw_expl.h"
#include "tests/subwindow/sw_fixture.h"

namespace kxtest {
namespace {

using namespace kx::subwindow;

// frame scale alpha x y ang(degrees)
constexpr std::array<SW_EFF_INFO, 4> kKeys = {{{0, 100, 0, 10, -10, 0},
                                               {10, 200, 16, 30, -30, 90},
                                               {14, 0, 16, -10, 0, 360},
                                               {SW_EFF_END, 0, 0, 0, 0, 0}}};

// One timer value, the answer eff_tbl_proc must give for it, and the whole state it must leave.
struct KeyCase {
  const char* name;
  std::int16_t timer;
  std::uint8_t result;
  SW_EFF_INFO state;  // afterwards
};

// Without this, gtest would print a failing case as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class EffectKeys : public ::testing::TestWithParam<KeyCase> {};

// The frame field goes in as the timer and comes back one higher while the list runs, so 10
// becomes 11. Past the end the answer is 1 and the timer stays, as does x; the other fields become
// 0.
TEST_P(EffectKeys, StepTheStateFromItsTimer) {
  const auto& c = GetParam();
  SW_EFF_INFO state;
  state.frame = c.timer;
  state.x = 777;  // what a finished list leaves
  EXPECT_EQ(eff_tbl_proc(kKeys, state), c.result);
  EXPECT_EQ(state, c.state);
}

// The way from the earlier key is truncated before it is added. Timer 13 is three quarters from
// key 10 to 14: y moves 22.5, cut to 22, so -30 becomes -8. The angle moves 202.5, cut to 202, and
// 292 degrees become 292 * 65535 / 360 = 53156.
INSTANTIATE_TEST_SUITE_P(
    Timers, EffectKeys,
    ::testing::Values(KeyCase{"OnTheFirstKey", 0, 0, {1, 100, 0, 10, -10, 0}},
                      KeyCase{"OnAKeyTheAngleTurnsIntoTurnUnits", 10, 0, {11, 200, 16, 30, -30, 16383}},
                      KeyCase{"BetweenKeysTruncatedTowardsZero", 3, 0, {4, 130, 4, 16, -16, 4915}},
                      KeyCase{"BetweenKeysGoingDown", 13, 0, {14, 50, 16, 0, -8, 53156}},
                      KeyCase{"PastTheLastKey", 14 + 1, 1, {15, 0, 0, 777, 0, 0}},
                      KeyCase{"FarPastTheEnd", 3000, 1, {3000, 0, 0, 777, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two keys on the same frame would make the interpolation divide by 4 - 4 = 0, so the earlier key
// is taken as it is, with its angle still turned into turn units.
TEST(EffectKeysEdges, EqualFramesGiveThePreviousKeyAndAListWithoutEndStops) {
  const SW_EFF_INFO a{4, 10, 20, 30, 40, 50}, b{4, 99, 99, 99, 99, 99};
  const SW_EFF_INFO s = calc_eff_tbl(a, b, 4);
  EXPECT_EQ(s.scale, 10);
  EXPECT_EQ(s.x, 30);
  EXPECT_EQ(s.ang, static_cast<std::uint16_t>(50 * 65535 / 360));

  // A list without the end mark, or with no key at all, must count as finished and not be read
  // past its last element.
  const std::array<SW_EFF_INFO, 1> noEnd = {{{0, 5, 5, 5, 5, 0}}};
  SW_EFF_INFO state;
  state.frame = 3;
  EXPECT_EQ(eff_tbl_proc(noEnd, state), 1);
  EXPECT_EQ(eff_tbl_proc(std::span<const SW_EFF_INFO>{}, state), 1);
  // A timer before the first key holds that key's values, here its scale of 100.
  state.frame = -5;  // before the first key
  EXPECT_EQ(eff_tbl_proc(kKeys, state), 0);
  EXPECT_EQ(state.scale, 100);
}

class ExplSlide : public SubWindowTest {};

// Forty calls stand for forty frames. The explanation moves for the first 24 and then stays, and
// the caller hears 1 on calls 24 and 25 alone, so it can't use that answer to ask whether the
// slide is still in place.
TEST_F(ExplSlide, ArrivesAfterTwentyFourFramesAndAnswersOneExactlyTwice) {
  constexpr std::uint32_t kObj = 40;
  k().Obj.Obj_init();
  k().Gwk.Language_flag = 0;
  std::vector<int> ones;
  for (int f = 0; f < 40; ++f)
    if (disp_sw_expl(k(), sw(), kObj) == 1) ones.push_back(f);
  EXPECT_EQ(ones, (std::vector<int>{24, 25})) << "entering steps 2 and 3";
  EXPECT_EQ(sw().sw_expl_pos, SW_EXPL_SLIDE);
  EXPECT_EQ(sw().sw_expl_rtn_no, SW_EXPL_RNO_DISP_NOW);
  EXPECT_EQ(k().Reg.BG1VOFS, 24);
  EXPECT_EQ(k().Mess.plate_pos_y, 148 - 24);

  // Switching off takes one call: position and scroll go straight back to 0 with no slide out.
  sw().sw_expl_rtn_no = SW_EXPL_RNO_DISP_OFF;
  disp_sw_expl(k(), sw(), kObj);
  EXPECT_EQ(sw().sw_expl_pos, 0);
  EXPECT_EQ(k().Reg.BG1VOFS, 0);
  sw().sw_expl_rtn_no = SW_EXPL_RNO_EXIT;
  // 5 is neither the slide's end nor its start, so any write to the scroll register would show.
  k().Reg.BG1VOFS = 5;
  disp_sw_expl(k(), sw(), 39);
  EXPECT_EQ(k().Reg.BG1VOFS, 5) << "object 39 leaves the story screen's text where it is";
}

}  // namespace
}  // namespace kxtest
