// The stack of sub-window levels: the resting windows' request tables, push and pop at the
// stack's ends, the background rebuilt under a pop, the rectangles a level may keep, and the
// work's round trip through the save snapshot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sub_window_req.h"
#include "subwindow/sw_frame.h"
#include "subwindow/sw_resting.h"
#include "tests/subwindow/sw_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/serial_fields.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

// Shared by the idle and the blank window's tests. A case whose request is dropped names the
// window under test itself, since that one stays on top.
struct RequestCase {
  std::uint8_t req;
  std::uint8_t window;  // the top window afterwards; 0 with the request dropped
};

// The cast is needed because a std::uint8_t sent to a stream prints as a character.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << "request " << int(c.req); }

class IdleRequest : public SubWindowTest, public ::testing::WithParamInterface<RequestCase> {};

// A request the idle window knows changes the level at once but stays pending, so that the new
// window can take it. One it doesn't know is cleared and the level keeps its buttons.
TEST_P(IdleRequest, SwitchesInTheSameFrameOrDropsTheRequest) {
  const auto c = GetParam();
  ErrorLogCapture log;
  // All bits are set so that both the cleared part and the untouched part of the table show.
  sw().obj_flag.fill(0xFF);
  // A rectangle is recorded in two places, the level's list and the shared touch table. Both are
  // filled with slot 5 here, and both must be emptied by the switch.
  sw().Top().tp_cnt = 1, sw().Top().tp_no[0] = 5;
  k().EntryTpCheckRect(5, 0, 0, 10, 10, "TpTouchButtonA", 0);
  sw().req = c.req;
  sw_idle(k(), sw());
  EXPECT_EQ(sw().Top().Rno_0, c.window);
  EXPECT_EQ(sw().Top().Rno_1, 0);
  if (c.window != SW_IDLE) {
    EXPECT_EQ(sw().req, c.req) << "the new window takes the request on its first frame";
    EXPECT_EQ(sw().busy, 1u);
    EXPECT_EQ(sw().obj_flag[63], 0);
    EXPECT_EQ(sw().obj_flag[64], 0xFF) << "only the first 64 buttons' flags are cleared";
    EXPECT_EQ(sw().Top().tp_cnt, 0);
    EXPECT_EQ(k().TpWk.TpCheckInfo[5].flag & 1, 0) << "the level's rectangle is deleted";
    EXPECT_TRUE(log.errors.empty());
  } else {
    EXPECT_EQ(sw().req, 0);
    EXPECT_EQ(sw().busy, 0u);
    EXPECT_EQ(sw().obj_flag[0], 0xFF);
    // The same request is sent once more to show that a repeated request doesn't fill the log.
    sw().req = c.req;
    sw_idle(k(), sw());
    EXPECT_EQ(log.errors.size(), 1u) << "logged once for the window and the request";
  }
}

// The last three are requests the idle window drops, its own included.
INSTANTIATE_TEST_SUITE_P(Requests, IdleRequest,
                         ::testing::Values(RequestCase{SW_REQ_TITLE, SW_TITLE}, RequestCase{SW_REQ_HOUTEI, SW_HOUTEI},
                                           RequestCase{SW_REQ_TANTEI, SW_TANTEI}, RequestCase{SW_REQ_BLANK, SW_BLANK},
                                           RequestCase{SW_REQ_FORMAT, SW_FORMAT}, RequestCase{SW_REQ_IDLE, SW_IDLE},
                                           RequestCase{SW_REQ_STATUS, SW_IDLE}, RequestCase{SW_REQ_VERIR, SW_IDLE}));

class BlankRequest : public SubWindowTest, public ::testing::WithParamInterface<RequestCase> {};

// Asked on the very frame it became top: its first step falls through to the request check.
TEST_P(BlankRequest, AnswersOnItsFirstFrame) {
  const auto c = GetParam();
  ErrorLogCapture log;
  // Step 0 is the window's set-up step. It must clear the 0x400 bit and still answer the request
  // in the same call.
  SetRno(sw().Top(), SwRno(SW_BLANK));
  k().Reg.DISPCNT2 = 0x400;
  sw().busy = 1;
  sw().req = c.req;
  sw_blank(k(), sw());
  EXPECT_EQ(k().Reg.DISPCNT2 & 0x400, 0u) << "the blank screen's second layer is off";
  if (c.window != SW_BLANK) {
    EXPECT_EQ(sw().Top().Rno_0, c.window);
    EXPECT_EQ(sw().Top().Rno_1, 0);
    EXPECT_EQ(sw().req, c.req) << "the blank window never clears a request it answers";
    EXPECT_EQ(k().Gwk.Fade_status2 != 0, c.req == SW_REQ_HOUTEI) << "only the court fades the lower screen in";
  } else {
    // Even with the request dropped the set-up step has been done, so the window now waits in step
    // 1.
    EXPECT_EQ(sw().Top().Rno_1, 1);
    EXPECT_EQ(sw().req, 0);
    EXPECT_EQ(sw().busy, 0u) << "a dropped request leaves no window busy";
    EXPECT_EQ(log.errors.size(), c.req == SW_REQ_BLANK ? 0u : 1u) << "its own request settles it quietly";
  }
}

// The list differs from the idle window's: the blank window answers SW_REQ_VERIR, which the idle
// one drops, and drops SW_REQ_FORMAT, which the idle one answers.
INSTANTIATE_TEST_SUITE_P(Requests, BlankRequest,
                         ::testing::Values(RequestCase{SW_REQ_TITLE, SW_TITLE}, RequestCase{SW_REQ_HOUTEI, SW_HOUTEI},
                                           RequestCase{SW_REQ_TANTEI, SW_TANTEI}, RequestCase{SW_REQ_VERIR, SW_VERIR},
                                           RequestCase{SW_REQ_BLANK, SW_BLANK}, RequestCase{SW_REQ_IDLE, SW_BLANK},
                                           RequestCase{SW_REQ_FORMAT, SW_BLANK}));

// The luminol game's slot, the strongbox's (18), the perceive game's and its intro's (25, 26), the
// reconstruction's (27), the footprint game's (28), the scanner's (29), the judgment screen's (32)
// and the mixer's (33) are the mini-game library's, the movie window's (30) the cinema library's;
// the chronicle mode's (31) is the mini-game library's.
TEST_F(SubWindowTest, InstalledEverySlotHoldsAWindowButTheStaffSlot) {
  // The comparison works in both directions: a listed slot that suddenly holds a window fails just
  // as an empty one outside the list does. The list must therefore follow any change in what the
  // fixture installs.
  for (int i = 0; i < Korvex::SUB_WINDOW_PROC_NUM; ++i)
    EXPECT_EQ(static_cast<bool>(k().sub_window_proc_tbl[i]), i != SW_STAFF && i != SW_LUMINOL && i != 18 && i != 25 &&
                                                                  i != 26 && i != 27 && i != 28 && i != 29 && i != 30 &&
                                                                  i != 32 && i != 33 && i != 31 &&
                                                                  i != 17 /* the fingerprint game */)
        << i;
  // Touch rectangles name their handler by a string, so the names have to be registered as well as
  // the windows.
  EXPECT_TRUE(k().HasTpHandler("TpTouchBackButton"));
  EXPECT_TRUE(k().HasTpHandler("TpTouchButtonB"));
}

// Step 1 is the waiting step and answers a request without the set-up. Step 7 has no code: two
// frames leave the window where it is and give one error, not one for each frame.
TEST_F(SubWindowTest, TheBlankWindowWaitsInItsSecondStepAndIdlesOnAnUnknownOne) {
  SetRno(sw().Top(), SwRno(SW_BLANK, 1));
  sw().req = SW_REQ_TANTEI;
  Sub_window_main(k());
  EXPECT_EQ(sw().Top().Rno_0, SW_TANTEI);

  ErrorLogCapture log;
  SetRno(sw().Top(), SwRno(SW_BLANK, 7));  // a step a damaged save may hold
  sw().req = SW_REQ_TITLE;
  Sub_window_main(k());
  Sub_window_main(k());
  EXPECT_EQ(sw().Top().Rno_0, SW_BLANK);
  EXPECT_EQ(log.errors.size(), 1u);
}

// Request 67 makes the idle window the empty slot 24, which must not keep it for ever.
TEST_F(SubWindowTest, TheEmptySlotsLeaveNoRequestPending) {
  // The first frame only switches to the new window and leaves the request pending; the second,
  // run by that window, must settle it. Otherwise the game would see the lower screen as busy and
  // wait.
  sw().req = SW_REQ_FORMAT;
  Sub_window_main(k());
  EXPECT_EQ(sw().Top().Rno_0, SW_FORMAT);
  EXPECT_TRUE(k().Sub_window_busy());
  Sub_window_main(k());
  EXPECT_FALSE(k().Sub_window_busy());

  // This empty slot drops a request it can't use in the same frame and stays on top.
  SetRno(sw().Top(), SwRno(SW_GBA_CARTRIDGE));
  sw().req = SW_REQ_TITLE;
  Sub_window_main(k());
  EXPECT_EQ(sw().req, 0);
  EXPECT_EQ(sw().Top().Rno_0, SW_GBA_CARTRIDGE);
}

// Covers a slot inside the table with no window and two numbers past its end. Each runs for two
// frames but is logged once, hence three errors in all.
TEST_F(SubWindowTest, TheEmptySlot22AndSlotsPastTheTableIdle) {
  ErrorLogCapture log;
  for (std::uint8_t slot : {std::uint8_t{SW_STAFF}, std::uint8_t{34}, std::uint8_t{200}}) {
    SetRno(sw().Top(), SwRno(slot));
    Sub_window_main(k());
    Sub_window_main(k());
    EXPECT_EQ(sw().Top().Rno_0, slot);
  }
  EXPECT_EQ(log.errors.size(), 3u);
}

// The first number given to SwPush is what the current level will resume as, the second is the new
// top. Eight pushes from level 0 fill levels 0 to 8, so Rtn[7] holds the court's return step and
// Rtn[8] the choice.
TEST_F(SubWindowTest, APushPastTheLastLevelIsRefused) {
  for (int level = 0; level < SW_STACK_TOP; ++level)
    ASSERT_TRUE(SwPush(sw(), SwRno(SW_HOUTEI, 4), SwRno(SW_SELECT, 0, 1, 2)));
  EXPECT_EQ(sw().stack, 8);
  EXPECT_EQ(sw().Rtn[7].Rno_0, SW_HOUTEI);
  EXPECT_EQ(sw().Rtn[7].Rno_1, 4);
  EXPECT_EQ(sw().Rtn[8].Rno_0, SW_SELECT);
  EXPECT_EQ(sw().Rtn[8].Rno_3, 2);

  ErrorLogCapture log;
  sw().req = SW_REQ_STATUS, sw().busy = 3;
  // The refusal must come before the current level is rewritten: step 9 must not reach Rtn[8], or
  // the window would resume without anything having run above it. The request is dropped too, so
  // it doesn't stay pending.
  EXPECT_FALSE(SwPush(sw(), SwRno(SW_SELECT, 9), SwRno(SW_STATUS)));
  EXPECT_EQ(sw().stack, 8);
  EXPECT_EQ(sw().Rtn[8].Rno_0, SW_SELECT) << "the top level is left as it was";
  EXPECT_EQ(sw().Rtn[8].Rno_1, 0);
  EXPECT_EQ(sw().req, 0);
  EXPECT_EQ(sw().busy, 0u);
  EXPECT_EQ(log.errors.size(), 1u);
}

// The level below comes back at step 3, the return step given at the push. The popped level's
// rectangles must go from the shared touch table as well, or they would still take touches for a
// window that is gone.
TEST_F(SubWindowTest, APopLowersTheStackAndDeletesTheTopLevelsRectangles) {
  ASSERT_TRUE(SwPush(sw(), SwRno(SW_TANTEI, 3), SwRno(SW_MOVE)));
  ASSERT_NE(SubwEntryTpCheckRect(k(), sw().Top(), 10, 10, 20, 20, "TpTouchButtonA", 0), SW_NO_SLOT);
  ASSERT_EQ(RectanglesInUse(), 1);
  SwPop(k(), sw(), false);
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(sw().Top().Rno_0, SW_TANTEI);
  EXPECT_EQ(sw().Top().Rno_1, 3);
  EXPECT_EQ(RectanglesInUse(), 0);
  EXPECT_EQ(sw().Rtn[1].tp_cnt, 0);
}

// There is no level under 0, so the stack isn't lowered. The level is made the idle window, which
// can still answer requests, and the error is logged.
TEST_F(SubWindowTest, APopAtTheBottomLeavesTheIdleWindowThere) {
  ErrorLogCapture log;
  SetRno(sw().Rtn[0], SwRno(SW_HOUTEI, 4));
  SwPop(k(), sw(), true);
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(sw().Rtn[0].Rno_0, SW_IDLE);
  EXPECT_EQ(sw().Rtn[0].Rno_1, 0);
  EXPECT_EQ(log.errors.size(), 1u);
}

// The limit belongs to the level's own list. A refused rectangle must not reach the shared touch
// table either, since the level would have no record by which to delete it.
TEST_F(SubWindowTest, ALevelKeepsEighteenRectanglesAndRefusesTheNineteenth) {
  ErrorLogCapture log;
  for (int i = 0; i < SW_LEVEL_TP_MAX; ++i)
    ASSERT_NE(SubwEntryTpCheckRect(k(), sw().Top(), 0, static_cast<std::uint8_t>(i), 4, 4, "TpTouchButtonA", 0),
              SW_NO_SLOT);
  EXPECT_EQ(SubwEntryTpCheckRect(k(), sw().Top(), 0, 100, 4, 4, "TpTouchButtonA", 0), SW_NO_SLOT);
  EXPECT_EQ(sw().Top().tp_cnt, SW_LEVEL_TP_MAX);
  EXPECT_EQ(RectanglesInUse(), SW_LEVEL_TP_MAX);
  EXPECT_EQ(log.errors.size(), 1u);
  SubwDelTpCheckRect(k(), sw().Top());
  EXPECT_EQ(RectanglesInUse(), 0);
}

// A damaged save can hold any count and slot; nothing outside the tables is touched.
TEST_F(SubWindowTest, DeletingALevelsRectanglesChecksItsCountAndSlots) {
  k().EntryTpCheckRect(3, 0, 0, 4, 4, "TpTouchButtonA", 0);
  auto& top = sw().Top();
  // The count is far past the list and each entry but the last is no valid slot. Only the last,
  // entry 17, names the rectangle in use, so the loop must stop at the list's end and yet not give
  // up at a bad entry.
  top.tp_cnt = 200;
  top.tp_no.fill(-7);
  top.tp_no[17] = 3;
  SubwDelTpCheckRect(k(), top);
  EXPECT_EQ(top.tp_cnt, 0);
  EXPECT_EQ(RectanglesInUse(), 0);
  // Slots run from 0 to 31: -1 and 32 are the first values outside on each side, and 31 below is
  // the last one that works.
  for (int slot : {-1, 32, 255, 1000}) EXPECT_FALSE(DeleteTpCheckRect(k(), slot)) << slot;
  k().EntryTpCheckRect(31, 0, 0, 4, 4, "TpTouchButtonA", 0);
  EXPECT_TRUE(DeleteTpCheckRect(k(), 31));
  EXPECT_FALSE(DeleteTpCheckRect(k(), 31)) << "not in use any more";
}

// --- The background under a pop ---

struct BgReturnCase {
  const char* name;
  std::vector<std::uint8_t> windows;  // levels 0.. and the top
  // The level the pop returns to. It is given apart from the stack's height, so a case can ask for
  // one that isn't there.
  int level;
  std::uint8_t bg_return;
  int type;  // the lower-screen layout it sets: 0, 8, 9 or 13
};

void PrintTo(const BgReturnCase& c, std::ostream* os) { *os << c.name; }

class BgReturn : public SubWindowTest, public ::testing::WithParamInterface<BgReturnCase> {};

// Only the window number of each level is filled in, because the layout depends on that, on the
// level asked for and on bg_return.
TEST_P(BgReturn, SetsTheLayoutOfTheLevelItReturnsTo) {
  const auto& c = GetParam();
  for (std::size_t i = 0; i < c.windows.size(); ++i) sw().Rtn[i].Rno_0 = c.windows[i];
  sw().stack = static_cast<std::uint8_t>(c.windows.size() - 1);
  sw().bg_return = c.bg_return;
  // The registers start with 0x800 set, 0x400 clear and the priority bit on, and the picture is
  // 77. Each layout changes a different part of this, so what was left alone shows as well.
  k().Reg.DISPCNT2 = 0xA00;
  k().Reg.BG3CNT2 = 0x80;
  k().Bgwk[1].Bg256_no = 77;
  sw_bg_return(k(), sw(), c.level);
  const auto d = k().Reg.DISPCNT2;
  switch (c.type) {
    case 0:
      EXPECT_EQ(k().Bgwk[1].Bg256_no, 4) << "the plain lower screen";
      EXPECT_EQ(d & 0x800, 0x800u);
      break;
    case 13:
      EXPECT_EQ(d & 0x400, 0x400u) << "the scan-line layer";
      EXPECT_EQ(k().Bgwk[1].Bg256_no, 77);
      break;
    // These two layouts share their checks: the display register must be exactly as it was, and
    // only the priority bit goes.
    default:  // 8 and 9: the picture's priority bit cleared, nothing loaded
      EXPECT_EQ(k().Reg.BG3CNT2 & 0x80, 0);
      EXPECT_EQ(d, 0xA00u);
      EXPECT_EQ(k().Bgwk[1].Bg256_no, 77);
      break;
  }
}

// The first two rows differ only in bg_return, which turns 13 into 9 and so comes before any look
// at the windows. A choice at level 3 over talk over inspect gives 13, but at level 2 it gives the
// plain screen. Level 5 with a stack of 1, like level -3, is read as level 0, the move window's 8.
const BgReturnCase kBgReturn[] = {
    {"ThePlainClearedScreenFirst", {SW_TANTEI, SW_INSPECT, SW_KAIWA, SW_SELECT, SW_STATUS}, 3, 1, 9},
    {"ChoiceOverTalkOverInspect", {SW_TANTEI, SW_INSPECT, SW_KAIWA, SW_SELECT, SW_STATUS}, 3, 0, 13},
    {"ChoiceWithTwoLevelsBelow", {SW_INSPECT, SW_KAIWA, SW_SELECT, SW_STATUS}, 2, 0, 0},
    {"ChoiceOverTalkOverCourt", {SW_HOUTEI, SW_HOUTEI, SW_KAIWA, SW_SELECT, SW_STATUS}, 3, 0, 0},
    {"Inspect", {SW_TANTEI, SW_INSPECT, SW_STATUS}, 1, 0, 13},
    {"Move", {SW_TANTEI, SW_MOVE, SW_STATUS}, 1, 0, 8},
    {"TalkOverInspect", {SW_TANTEI, SW_INSPECT, SW_KAIWA, SW_STATUS}, 2, 0, 13},
    {"TalkOverCourt", {SW_HOUTEI, SW_KAIWA, SW_STATUS}, 1, 0, 0},
    {"AnyOtherWindow", {SW_HOUTEI, SW_STATUS}, 0, 0, 0},
    {"ALevelAboveTheStackCountsAsTheBottom", {SW_MOVE, SW_STATUS}, 5, 0, 8},
    {"ANegativeLevelCountsAsTheBottom", {SW_MOVE, SW_STATUS}, -3, 0, 8},
};

INSTANTIATE_TEST_SUITE_P(Levels, BgReturn, ::testing::ValuesIn(kBgReturn),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The save snapshot ---

TEST_F(SubWindowTest, ASnapshotRoundTripKeepsEveryLevelAndThe3dPanelsPlaces) {
  auto& s = sw();
  // Three levels are in use, so the restore, which takes one off, ends on level 1, the move
  // window.
  s.stack = 2;
  SetRno(s.Rtn[0], SwRno(SW_TANTEI, 2, 1, 0));
  SetRno(s.Rtn[1], SwRno(SW_MOVE, 5));
  SetRno(s.Rtn[2], SwRno(15, 1));
  // Values of different kinds, among them a negative place, a rotation and a full byte of 255, are
  // spread over the nested parts so that a field left out of the copy shows.
  s.Rtn[1].rtn3d[4].x = -12, s.Rtn[1].rtn3d[4].y = 150, s.Rtn[1].rtn3d[4].w = 64, s.Rtn[1].rtn3d[4].h = 40;
  s.Rtn[1].rtn3d[4].rotate[2] = 0x4000, s.Rtn[1].tp_cnt = 2, s.Rtn[1].tp_no[1] = 9;
  s.Srtn[49].Rno_0 = 2, s.Srtn[49].x = 8, s.Srtn[49].Rno_3 = 255, s.obj_flag[49] = 9;
  s.sw_cur.now_h = 33, s.note.item_page = 3, s.sw_expl_pos = 24, s.Bar.prev_req = 60, s.req = 7;
  k().Reg.BG3CNT2 = 0x80;
  // Both calls are made before the snapshot is read, as the two together make up the save work.
  k().CreateSaveWorkMain();
  k().CreateSaveWorkSub();
  kx::engine::SUB_WINDOW_WK expected;
  // The expected state is taken from the snapshot before the live work is emptied, so the
  // comparison covers the way back as well.
  k().Swk.SwWk.CopyTo(expected);
  s.Clear();

  k().RestoreSaveWork();
  // Two fields differ on purpose after a restore: the stack goes from 2 to 1, as the top level
  // isn't resumed, and the pending request 7 is dropped.
  expected.stack = 1;
  expected.req = 0;
  // The comparison goes field by field and must find no difference, so a field that is saved but
  // not restored fails here.
  EXPECT_EQ(CompareFields(expected, s), std::vector<std::string>{});
  EXPECT_EQ(s.Rtn[1].rtn3d[4].w, 64);
  EXPECT_EQ(k().Reg.BG3CNT2 & 0x80, 0) << "the move window's background was rebuilt for the level resumed";
}

}  // namespace
}  // namespace kxtest
