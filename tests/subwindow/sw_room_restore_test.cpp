// A save taken over the inspect, move or talk-topic window: the re-entry rewrite sends the
// window to its first step, and the restored window comes in again and takes keys.
#include <gtest/gtest.h>

#include <string>

#include "engine/save/reentry_rewrite.h"
#include "subwindow/sw_inspect.h"
#include "subwindow/sw_move.h"
#include "subwindow/sw_talk.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/subwindow/sw_room_fixture.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;
using K = Korvex;

// `step` becomes the investigation's Rno_1 while `main` is compared with the window's own Rno_1,
// so the two numbers belong to different routines.
struct RestoreCase {
  const char* name;
  std::uint8_t window, step, main;
};
const RestoreCase kCases[] = {
    {"Inspect", SW_INSPECT, 6, SW_INSPECT_MAIN},
    {"Move", SW_MOVE, 7, SW_MOVE_MAIN},
    {"Talk", SW_TALK, 8, SW_TALK_MAIN},
};

class RoomWindowRestore : public RoomWindowTest, public ::testing::WithParamInterface<RestoreCase> {
 protected:
  void SetUp() override {
    RoomWindowTest::SetUp();
    k().Gwk.Room = 5;
    // Room 5 ties the fixture together: it indexes this move list, with two destinations and two
    // empty slots, and is the first value of the talk record below.
    k().Gwk.Map_data[5].move = {6, 7, SW_MOVE_EMPTY, SW_MOVE_EMPTY};
    k().Obj.pPlayerWk = k().Obj.KX_ObjSet(kx::tables::OBJID_PLAYER);
    for (auto& t : k().Talk_data) *t = {};
    *k().Talk_data[0] = {5, 0, 0, 1, {501, 502, 0, 0}, {1, 2, 0, 0}, {140, 141, 0, 0}, 0};
    k().Talk_data[1]->room = 255;
  }
  bool AtMain(const RestoreCase& c) {
    return top().Rno_0 == c.window && top().Rno_1 == c.main && !k().Sub_window_busy();
  }
};

TEST_P(RoomWindowRestore, TheRestoredWindowStartsAgainAtItsFirstStep) {
  const auto c = GetParam();
  Open(c.window, c.step);
  ASSERT_TRUE(Until([&] { return AtMain(c); }, 150)) << int{top().Rno_1} << "." << int{top().Rno_2};
  // The live window must be at rest before the save, so that the restored first step differs from
  // the step saved.
  k().SaveInitProc();
  k().Save(k().Gwk);
  ASSERT_TRUE(Until([&] { return top().Rno_0 == SW_SAVE; }, 4));
  ASSERT_TRUE(kx::save::RewriteForReentry(k().Swk, kx::save::ReentryUse::ManualSave, K::STSF_QUAKE_ON,
                                          [](auto&, auto&) {}));
  // Clearing the live windows first means the stack and routine checked next come from the
  // restored work.
  sw().Clear();
  k().RestoreSaveWork();
  ASSERT_EQ(sw().stack, 1);
  // All four routine numbers are compared, so a leftover inner step fails too.
  EXPECT_EQ(RnoOf(top()), SwRno(c.window));
  k().Gwk.Rno_0 = K::RNO0_TANTEI;
  ASSERT_TRUE(Until([&] { return AtMain(c); }, 150)) << int{top().Rno_1} << "." << int{top().Rno_2};
  // Press runs a single frame, so the window must leave its main step in that frame.
  Press(K::PAD_BUTTON_B);
  EXPECT_NE(top().Rno_1, c.main) << "the restored window takes keys";
}

// The case name becomes the test's suffix, as in
// Windows/RoomWindowRestore.TheRestoredWindowStartsAgainAtItsFirstStep/Move, so names must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Windows, RoomWindowRestore, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kxtest
