// The move window: loading a room's destinations and their visit states, the coupled rooms,
// a room without exits, the choice by keys and touches, an empty slot, the preview and its
// noise, the room change, leaving, the court record, and a place past the visit states.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "subwindow/sw_move.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/support/game_engine.h"
#include "tests/subwindow/sw_room_fixture.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;
using K = Korvex;

constexpr std::uint8_t kHere = 5, E = SW_MOVE_EMPTY;
constexpr std::uint32_t kNoExit = 321;

// Opens the move window on room 5 with three exits and one empty slot. The exits are read in the
// first Frame, not in Open, so a test may call Exits again after SetUp as long as no frame has
// run.
class MoveWindow : public RoomWindowTest {
 protected:
  void SetUp() override {
    RoomWindowTest::SetUp();
    k().Gwk.Room = kHere;
    Exits({6, 25, 3, E});
    Open(SW_MOVE, 7);
  }
  void Exits(std::array<std::uint8_t, 4> move) {
    auto& row = k().Gwk.Map_data[kHere];
    row.move = move;
    row.tex = {1, 2, 3, 4};
    row.tv = {5, 6, 7, 8};
    row.no_move_mess = kNoExit;
  }
  // The index is a place, not a room number: rooms 25 and 30 are kept at 24 and 29, while 7 and 20
  // keep their own number. The reference lets a test set a state before the load and read it
  // afterwards.
  std::uint8_t& Visit(int area) { return k().Gwk.sw_move_flag[static_cast<std::size_t>(area)]; }
  RTN_3D& button(int i) { return top().rtn3d[static_cast<std::size_t>(i)]; }
  bool AtMain() { return top().Rno_0 == SW_MOVE && top().Rno_1 == SW_MOVE_MAIN && !k().Sub_window_busy(); }
  // The window and its cursor have separate steps, and both must have arrived. A failed
  // ASSERT_TRUE leaves this helper but not the calling test, which then runs on.
  void ToMain() { ASSERT_TRUE(Until([&] { return AtMain() && sw().sw_cur.Rno_0 == SELECT_CURSOR_MAIN; }, 120)); }
};

// A new engine's window holds four plates without places and no noise or dimming under way.
TEST(MoveWindowWork, StartsEmptyForFourPlates) {
  auto engine = MakeEngine();
  const SubwTanteiMoveWk& m = subw_tantei_move(*engine);
  EXPECT_EQ(m.area.size(), 4u);
  for (std::int16_t a : m.area) EXPECT_EQ(a, 0);
  EXPECT_EQ(m.timer, 0);
  EXPECT_EQ(m.bright_timer, 0);
}

struct LoadCase {
  const char* name;
  std::array<std::uint8_t, 4> move;
  int count;
  // By exit slot, with 0 for an empty one. 21 becomes place 20 and 25 becomes 24, but 20 stays 20,
  // so rooms 20 and 21 share a place.
  std::array<std::int16_t, 4> area;
  std::array<std::int16_t, 4> y;  // of the buttons
};
// The plates are centred on y 93: one sits there, three are 46 apart (47, 93, 139) and four are 42
// apart (30, 72, 114, 156).
const LoadCase kLoadCases[] = {
    {"One", {9, E, E, E}, 1, {9, 0, 0, 0}, {93, 0, 0, 0}},
    {"ThreeAroundAGap", {6, E, 25, 21}, 3, {6, 0, 24, 20}, {47, 93, 139, 0}},
    {"Four", {1, 7, 30, 20}, 4, {1, 7, 29, 20}, {30, 72, 114, 156}},
};

class MoveLoad : public MoveWindow, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(MoveLoad, CountsTheDestinationsAndTheirPlaces) {
  const auto c = GetParam();
  Exits(c.move);
  Frame();
  EXPECT_EQ(top().Rno_3, c.count);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(k().Tantei.sel_place_be[i], c.move[i] != E ? 1 : 0) << i;
    EXPECT_EQ(kx::subwindow::subw_tantei_move(k()).area[i], c.area[i]) << i;
    if (static_cast<int>(i) < c.count) { EXPECT_EQ(button(static_cast<int>(i)).y, c.y[i]) << i; }
  }
  // Hidden at half a turn; the plates turn on from here to 0xFFFF. The preview waits at x 256,
  // just past the right edge, and ends at 21.
  EXPECT_EQ(button(0).rotate[0], 0x8000);
  EXPECT_EQ(button(0).disp_off, 1);
  EXPECT_EQ(top().rtn3d[SW_MOVE_PREVIEW].x, 256);
}

INSTANTIATE_TEST_SUITE_P(Rooms, MoveLoad, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveWindow, LoadingTurnsLastTripsPlacesSeenAndKeepsTheOthers) {
  Visit(6) = SW_MOVE_THIS_TRIP, Visit(24) = SW_MOVE_THIS_TRIP, Visit(3) = SW_MOVE_NEVER, Visit(11) = SW_MOVE_THIS_TRIP;
  Frame();
  EXPECT_EQ(Visit(6), SW_MOVE_SEEN);
  EXPECT_EQ(Visit(24), SW_MOVE_SEEN) << "room 25 keeps its state at 24";
  EXPECT_EQ(Visit(3), SW_MOVE_NEVER);
  EXPECT_EQ(Visit(11), SW_MOVE_THIS_TRIP) << "not a destination here";
}

TEST_F(MoveWindow, ARoomListingZeroTwoOrFourMakesAllThreeSeen) {
  for (std::uint8_t linked : {0, 2, 4}) {
    // Each round needs fresh visit states, since places marked seen in the round before would hide
    // a failure in this one.
    Renew();
    RoomWindowTest::SetUp();
    k().Gwk.Room = kHere;
    Exits({9, linked, E, E});
    Open(SW_MOVE, 7);
    Frame();
    for (int a : {0, 2, 4}) EXPECT_EQ(Visit(a), SW_MOVE_SEEN) << int{linked} << " place " << a;
    // Place 9 is listed as well and stays unseen: being an exit is not enough.
    EXPECT_EQ(Visit(9), SW_MOVE_NEVER);
  }
  Renew();
  RoomWindowTest::SetUp();
  k().Gwk.Room = kHere;
  Exits({9, 3, E, E});
  Open(SW_MOVE, 7);
  Frame();
  for (int a : {0, 2, 4}) EXPECT_EQ(Visit(a), SW_MOVE_NEVER) << a;
}

TEST_F(MoveWindow, ARoomWithoutExitsShowsItsMessageAndGivesTheLevelBackToTheMenu) {
  Exits({E, E, E, E});
  Frame();
  EXPECT_EQ(k().Mess.now_no, kNoExit);
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_TANTEI));
  EXPECT_EQ(GameRno(), SwRno(K::RNO0_TANTEI, K::RNO1_TANTEI_MAIN));
}

TEST_F(MoveWindow, ThePlatesTurnInAndTheWindowWaitsForAChoice) {
  ToMain();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(button(i).disp_off, 0) << i;
    EXPECT_EQ(button(i).rotate[0], 0xFFFF) << "a full turn at " << i;
  }
  EXPECT_EQ(top().rtn3d[SW_MOVE_PREVIEW].x, 21);
  EXPECT_EQ(sw().sw_cur.now_x, 102);
  EXPECT_EQ(sw().sw_cur.now_y, 47 + 1);
}

TEST_F(MoveWindow, UpAndDownWrapOverTheDestinations) {
  ToMain();
  Press(K::PAD_KEY_UP);
  EXPECT_EQ(k().Tantei.sel_place, 2);
  Press(K::PAD_KEY_DOWN);
  EXPECT_EQ(k().Tantei.sel_place, 0);
  Press(K::PAD_KEY_DOWN);
  EXPECT_EQ(k().Tantei.sel_place, 1);
  Frames(6);
  EXPECT_EQ(sw().sw_cur.now_y, 93 + 1) << "the cursor follows";
}

TEST_F(MoveWindow, AOnAnEmptySlotDoesNothing) {
  // Slot 0 is empty but is still where the selection starts, so A has no room to go to and the
  // window must stay in its main step.
  Exits({E, 6, E, E});
  ToMain();
  ASSERT_EQ(k().Tantei.sel_place, 0);
  Press(K::PAD_BUTTON_A);
  EXPECT_EQ(top().Rno_1, SW_MOVE_MAIN);
  EXPECT_FALSE(k().Sub_window_busy());
}

TEST_F(MoveWindow, ChoosingAPlaceChangesTheRoomAfterTheBlinkAndTheFades) {
  ToMain();
  Press(K::PAD_KEY_DOWN);
  Press(K::PAD_BUTTON_A);
  EXPECT_EQ(top().Rno_1, SW_MOVE_DECIDE);
  EXPECT_EQ(button(1).pallet, 1);
  // The blink lasts 60 frames; the room stays until the fades have ended.
  for (int i = 0; i < 50; ++i) Frame();
  EXPECT_EQ(k().Gwk.Room, kHere);
  ASSERT_TRUE(Until([&] { return top().Rno_1 == SW_MOVE_GONE; }, 30));
  EXPECT_EQ(k().Gwk.Room, 25);
  EXPECT_EQ(GameRno(), SwRno(K::RNO0_TANTEI, K::RNO1_TANTEI_ROOM_INIT));
  EXPECT_EQ(Visit(24), SW_MOVE_THIS_TRIP) << "entered on this trip";
  // The room's set-up brings the investigation back to its main step: the menu restarts.
  Frame();
  EXPECT_EQ(sw().stack, 1);
  // Written by hand in place of the set-up. Until the investigation is in its main step the window
  // stays on the stack; the next frame takes it off.
  k().Gwk.Rno_1 = K::RNO1_TANTEI_MAIN;
  Frame();
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_TANTEI));
}

TEST_F(MoveWindow, AReleaseOnAPlateChoosesItAndAHoldOnlySelects) {
  ToMain();
  // (3 - 1) * 4 = 8 is where the rectangles for three exits start.
  const auto& r = kx::tables::sw_move_tp_tbl[8 + 2];  // three exits, the third
  k().TpWk.state = TP_WK::TP_HOLD, k().TpWk.x = static_cast<std::uint16_t>(r.x + 10);
  k().TpWk.y = static_cast<std::uint16_t>(r.y + 10);
  Frame();
  EXPECT_EQ(k().Tantei.sel_place, 2);
  EXPECT_EQ(top().Rno_1, SW_MOVE_MAIN);
  k().TpWk.state = TP_WK::TP_RELEASE;
  Frame();
  EXPECT_EQ(top().Rno_1, SW_MOVE_DECIDE);
  EXPECT_EQ(button(2).pallet, 1);
}

TEST_F(MoveWindow, BLeavesAndTheInvestigationGoesBackToItsMenu) {
  ToMain();
  Press(K::PAD_BUTTON_B);
  EXPECT_EQ(top().Rno_1, SW_MOVE_LEAVE);
  EXPECT_EQ(sw().sw_cur.disp_off, 1);
  ASSERT_TRUE(Until([&] { return sw().stack == 0; }, 60));
  EXPECT_EQ(GameRno(), SwRno(K::RNO0_TANTEI, K::RNO1_TANTEI_MAIN));
  EXPECT_EQ(k().Gwk.Room, kHere);
}

TEST_F(MoveWindow, RTurnsThePlatesAwayOpensTheCourtRecordAndComesBack) {
  ToMain();
  Press(K::PAD_BUTTON_R);
  EXPECT_EQ(k().Gwk.Rno_0, K::RNO0_STATUS);
  ASSERT_TRUE(Until([&] { return sw().stack == 2; }, 60));
  EXPECT_EQ(top().Rno_0, SW_STATUS);
  // The level under the court record is kept with the step SW_MOVE_BACK and the count 3, so the
  // window comes back through that step with its number of plates known.
  EXPECT_EQ(RnoOf(sw().Rtn[1]), SwRno(SW_MOVE, SW_MOVE_BACK, 0, 3));
  SwPop(k(), sw(), false);
  k().Gwk.Rno_0 = K::RNO0_TANTEI;
  ASSERT_TRUE(Until([&] { return AtMain(); }, 60)) << int{top().Rno_1} << "." << int{top().Rno_2};
  EXPECT_EQ(top().Rno_3, 3);
}

TEST_F(MoveWindow, ANeverSeenPlaceShowsNoiseThatChangesEveryFiveFrames) {
  Visit(6) = SW_MOVE_NEVER;
  Frame();
  // The Frame above may have advanced the timer, so it is set back to make the sixteen calls start
  // at the first pattern.
  kx::subwindow::subw_tantei_move(k()).timer = 0;
  std::array<int, 16> polys{};
  for (auto& p : polys) {
    const MovePreview m = NextMovePreview(k(), top());
    EXPECT_GE(m.u, 0);
    EXPECT_LT(m.u, 512);
    p = m.poly;
  }
  // Three patterns of five calls each: calls 1 to 5 give 148, 6 to 10 give 149, 11 to 15 give 150,
  // and the sixteenth starts over.
  EXPECT_EQ(polys, (std::array<int, 16>{148, 148, 148, 148, 148, 149, 149, 149, 149, 149, 150, 150, 150, 150, 150,
                                         148}));
  Visit(6) = SW_MOVE_SEEN;
  const std::int16_t timer = kx::subwindow::subw_tantei_move(k()).timer;
  const MovePreview seen = NextMovePreview(k(), top());
  EXPECT_EQ(seen.poly, 119);
  EXPECT_EQ(seen.u, 0);
  EXPECT_EQ(kx::subwindow::subw_tantei_move(k()).timer, timer) << "the noise waits";
}

TEST_F(MoveWindow, APlacePastTheVisitStatesIsNoiseAndWritesNothing) {
  ErrorLogCapture log;
  Exits({100, 6, E, E});
  const auto before = k().Gwk.sw_move_flag;
  Frame();
  EXPECT_EQ(kx::subwindow::subw_tantei_move(k()).area[0], 99);
  // There are 60 states, 0 to 59, so place 99 has none and a caller of MoveVisitState must check
  // for null.
  EXPECT_EQ(MoveVisitState(k(), 99), nullptr);
  bool logged = false;
  for (const auto& e : log.errors) logged |= e.find("place 99 is past the 60 visit states") != std::string::npos;
  EXPECT_TRUE(logged);
  // Integer division makes 1 of 148, 149 and 150 alike, so the check holds for whichever noise
  // pattern is due; a picture such as 119 would give 0.
  EXPECT_EQ(NextMovePreview(k(), top()).poly / 148, 1) << "noise";
  EXPECT_EQ(k().Gwk.sw_move_flag, before);
}

}  // namespace
}  // namespace kxtest
