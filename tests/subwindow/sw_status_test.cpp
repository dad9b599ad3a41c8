// The court record list: the rectangles it registers, the page arrows' repeat, the page moves
// and the cursor control, the sliding page change and the pictures each list shows after it,
// the opening modes, the added entry's blink, the present check and the hand-overs after a
// present, the requests it drops, and the tutorial's walk.
#include "subwindow/sw_status.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/sub_window_req.h"
#include "platform/render/texture.h"
#include "subwindow/sw_note_page.h"
#include "subwindow/sw_obj_info.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/subwindow/sw_fixture.h"
#include "tests/support/log_capture.h"
#include "engine/court_record_links.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

// Looks for the part anywhere inside a logged error, so a test can name a stable fragment and
// leave the rest of the wording free.
bool Logged(const ErrorLogCapture& log, const std::string& part) {
  for (const auto& e : log.errors)
    if (e.find(part) != std::string::npos) return true;
  return false;
}

// Evidence ids from 1 up and profile ids from 100 up; every id shows its own picture.
constexpr std::uint8_t kFirstItem = 1, kFirstMan = 100;

// Shared fixture: the tests either open the list through its normal steps with OpenAtRest, or put
// it on the window stack by hand and call one function directly. The two links out of the list are
// replaced by recorders, so a present shows up in presentChecks or shown.
class CourtRecordList : public SubWindowTest {
 protected:
  void SetUp() override {
    SubWindowTest::SetUp();
    // Each requested key yields its own small texture, so the keyId found under a name tells which
    // picture was loaded there.
    k().Tex = kx::graphics::KorvexTexture([](std::uint16_t key) {
      return plat::render::Texture::Create(4, 4, plat::render::TextureFormat::Rgba8, "key " + std::to_string(key));
    });
    Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_STATUS, 1, 0, 0);
    // The backup routine is what the list returns to on leaving; the B key test expects
    // RNO0_SAIBAN back in Rno_0.
    k().Gwk.Rno_0_bk = Korvex::RNO0_SAIBAN, k().Gwk.Rno_1_bk = 1;
    auto& links = k().CourtRecord();
    links.status_tukitukeru = [this](Korvex&) { ++presentChecks; };
    links.tantei_show_check = [this](Korvex&, std::uint16_t item) {
      shown.push_back(item);
      return std::uint16_t{0};
    };
  }
  // Fills the leading slots with consecutive ids and marks the rest 255, the empty slot value.
  // Slot i holds id 1 + i for evidence and 100 + i for profiles, so expected ids follow from the
  // position. Both files are cleared first, which lets a test call it again with smaller counts.
  void Fill(int items, int men) {
    k().St.item_file.fill(255), k().St.name_file.fill(255);
    for (int i = 0; i < items; ++i)
      k().St.item_file[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(kFirstItem + i);
    for (int i = 0; i < men; ++i)
      k().St.name_file[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(kFirstMan + i);
    k().St.item_page_max = static_cast<std::uint8_t>(items);
    k().St.name_page_max = static_cast<std::uint8_t>(men);
  }
  // The list pushed over a window as its opener leaves it.
  void Open(std::uint8_t mode, std::uint8_t below = SW_HOUTEI) {
    // The window below stays at level 0 in step 4 and the list lands at level 1, where list()
    // looks for it. The opening mode travels in the game routine's Rno_3, so it must be set before
    // the first frame runs.
    SetRno(sw().Rtn[0], SwRno(below, 4));
    SwPush(sw(), SwRno(below, 4), SwRno(SW_STATUS));
    k().Gwk.Rno_3 = mode;
    sw().req = SW_REQ_STATUS;
  }
  // Holds only while the list sits directly over level 0. With another window in between the list
  // is at level 2, and tests then use Top().
  ROUTINE& list() { return sw().Rtn[1]; }
  // The step alone is not enough: the sub window must also have stopped being busy before input or
  // requests are tried.
  bool InMain() {
    return sw().Top().Rno_0 == SW_STATUS && sw().Top().Rno_1 == STATUS_LIST_RO1_MAIN && !k().Sub_window_busy();
  }
  // Runs frames until the list takes input, 200 at most. A failed ASSERT returns from this helper
  // only, so the calling test still goes on after it.
  void OpenAtRest(int items, int men, std::uint8_t mode = STATUS_OPEN_BROWSE) {
    Fill(items, men);
    Open(mode);
    ASSERT_TRUE(FramesUntil([this] { return InMain(); }, 200)) << RnoOf(sw().Top());
  }
  bool Shown(int button) { return (sw().obj_flag[static_cast<std::size_t>(button)] & SW_OBJ_FLAG_DISP) != 0; }
  std::uint16_t KeyUnder(std::string_view name) {
    // A name without a texture gives 0xFFFF, which the neighbour test uses to prove that nothing
    // was loaded.
    const auto* t = k().Tex.KX_FindTextureByName(name);
    return t ? t->keyId : 0xFFFF;
  }
  std::uint16_t Pic(std::uint8_t id) { return k().Note_data_tbl[id].pic; }
  // Each of the eight names of a list holds the picture of the entry on that slot of `page`.
  void ExpectPagePictures(int list, int page) {
    const auto& names = list == NOTE_MAN ? kx::tables::man_tex_name_tbl : kx::tables::item_tex_name_tbl;
    const int count = list == NOTE_MAN ? k().St.name_page_max : k().St.item_page_max;
    // Stops at the stored count, so a short last page checks just its own entries: 20 pieces of
    // evidence on page 2 give slots 16 to 19, four names.
    for (int i = 0; i < 8 && page * 8 + i < count; ++i) {
      const auto id = static_cast<std::uint8_t>((list == NOTE_MAN ? kFirstMan : kFirstItem) + page * 8 + i);
      EXPECT_EQ(KeyUnder(names[static_cast<std::size_t>(i)]), Pic(id)) << names[static_cast<std::size_t>(i)];
    }
  }

  int presentChecks = 0;
  std::vector<std::uint16_t> shown;
};

// --- rectangles ---

struct RectCase {
  const char* name;
  std::uint8_t window;
  int items, page;
  // Each entry on the page counts two rectangles and the pair of arrows two more: 11 entries on
  // page 1 leave 3, so 3 * 2 + 2 = 8, while 8 entries on a single page give 16 and no arrows.
  // Outside the list window the entries add nothing.
  int rects;
};
class Rectangles : public CourtRecordList, public ::testing::WithParamInterface<RectCase> {};

// Calls the registration directly on a hand-made stack level, with no frames run. The total in use
// and the level's own tp_cnt must agree, since the level later releases what it counted.
TEST_P(Rectangles, EntriesOnThePageAndArrowsOnlyForMorePages) {
  const RectCase& c = GetParam();
  Fill(c.items, 0);
  sw().stack = 1;
  SetRno(sw().Top(), SwRno(c.window));
  sw().note.item_page = static_cast<std::uint8_t>(c.page);
  status_tp_entry(k(), sw());
  EXPECT_EQ(RectanglesInUse(), c.rects);
  EXPECT_EQ(sw().Top().tp_cnt, c.rects);
  status_tp_entry(k(), sw());
  EXPECT_EQ(RectanglesInUse(), c.rects) << "registering again replaces the level's rectangles";
}

INSTANTIATE_TEST_SUITE_P(
    CourtRecord, Rectangles,
    ::testing::Values(RectCase{"ThreeOnTheLastOfTwoPages", SW_STATUS, 11, 1, 8},
                      RectCase{"EightOnOnePage", SW_STATUS, 8, 0, 16}, RectCase{"FullPageOfMany", SW_STATUS, 20, 0, 18},
                      RectCase{"Empty", SW_STATUS, 0, 0, 0}, RectCase{"DamagedCountReadsAs32", SW_STATUS, 40, 3, 18},
                      RectCase{"DetailOfOne", SW_STATUS_DETAIL, 1, 0, 0},
                      RectCase{"DetailOfTwo", SW_STATUS_DETAIL, 2, 0, 2}, RectCase{"OtherWindow", SW_POINT, 5, 0, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged save's count above 32 counts as 32; an empty list's last page is 0, not 255 / 8.
TEST_F(CourtRecordList, CountsAboveThirtyTwoCountAsThirtyTwoAndAnEmptyListEndsOnPageZero) {
  // Pages hold eight, so the last page is (count - 1) / 8 for a filled list: 8 ends on page 0, 9
  // on page 1 and 32 on page 3. A stored 33 or 255 is cut to 32 before that division.
  struct Case {
    int stored, count, lastPage;
  } cases[] = {{0, 0, 0}, {1, 1, 0}, {8, 8, 0}, {9, 9, 1}, {32, 32, 3}, {33, 32, 3}, {255, 32, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    k().St.item_page_max = static_cast<std::uint8_t>(c.stored);
    k().St.name_page_max = static_cast<std::uint8_t>(c.stored);
    for (int list : {NOTE_ITEM, NOTE_MAN}) {
      EXPECT_EQ(NoteCount(k(), list), c.count);
      EXPECT_EQ(NoteLastPage(NoteCount(k(), list)), c.lastPage);
    }
  }
}

TEST_F(CourtRecordList, TheDetailsArrowsSitSixteenHigher) {
  Fill(2, 0);
  sw().stack = 1;
  SetRno(sw().Top(), SwRno(SW_STATUS_DETAIL));
  status_tp_entry(k(), sw());
  // tp_no holds indices into the shared check table, so the rectangle is reached through the
  // level's first index and compared with the first table row.
  const auto& r = k().TpWk.TpCheckInfo[static_cast<std::size_t>(sw().Top().tp_no[0])];
  EXPECT_EQ(r.y, kx::tables::status_tp_tbl[0].y - DETAIL_OFFSET_Y);
}

// --- page arrows ---

TEST_F(CourtRecordList, AHeldArrowActsOnTheTouchThenOnThe21stCallThenEvery11th) {
  Fill(20, 0);
  sw().stack = 1;
  SetRno(sw().Top(), SwRno(SW_STATUS, STATUS_LIST_RO1_MAIN));
  std::vector<int> acted;
  for (int call = 0; call < 50; ++call) {
    // Only the first call is a fresh touch; the other 49 are a hold, which is what drives the
    // repeat.
    k().TpWk.state = call == 0 ? TP_WK::TP_TOUCH : TP_WK::TP_HOLD;
    TpTouchPageRight(k());
    if (sw().cursor_change == NOTE_PAGE_RIGHT) acted.push_back(call);
    // Cleared after each call, otherwise one action would be counted again on the calls that
    // follow it.
    sw().cursor_change = 0;
  }
  // The first repeat comes 21 calls after the touch and the next ones 11 apart: 21, 32, 43. The
  // following one would be call 54, past the 50 made here.
  EXPECT_EQ(acted, (std::vector<int>{0, 21, 32, 43}));
}

// With the detail on top the arrow must not ask for a list page turn, so cursor_change stays 0 and
// the press arrives as a key trigger instead.
TEST_F(CourtRecordList, OverAnotherWindowTheArrowsPressTheDirectionKeys) {
  sw().stack = 1;
  SetRno(sw().Top(), SwRno(SW_STATUS_DETAIL));
  k().TpWk.state = TP_WK::TP_TOUCH;
  TpTouchPageLeft(k());
  EXPECT_NE(k().Joy.trg & Korvex::PAD_KEY_LEFT, 0);
  EXPECT_EQ(sw().cursor_change, 0);
}

// --- page moves ---

enum Move { kLeft, kRight, kFirst, kLast };
struct MoveCase {
  const char* name;
  Move move;
  int count, page;
  // The slot the cursor would like to take on the new page; the result may differ when that page
  // is too short.
  unsigned wish;
  int page_after, cursor_after;
};
class PageMoves : public CourtRecordList, public ::testing::WithParamInterface<MoveCase> {};

// The landing slot depends on the move as well as on the page. With 11 entries page 1 holds slots
// 0 to 2, and a wish for 6 ends on slot 0 after a right move but on slot 2 after a jump to the
// last page. With 14 entries the same right move ends on slot 5.
TEST_P(PageMoves, LandOnTheWishOrTheNearestEntry) {
  const MoveCase& c = GetParam();
  Fill(c.count, 0);
  sw().note.item_page = static_cast<std::uint8_t>(c.page);
  // Indexed by the Move enumerators, so the functions must stay in the order left, right, first,
  // last.
  void (*moves[])(Korvex&, SUB_WINDOW_WK&, unsigned, std::uint8_t) = {status_page_left, status_page_right,
                                                                      status_page_first, status_page_last};
  moves[c.move](k(), sw(), c.wish, 1);
  EXPECT_EQ(sw().note.item_page, c.page_after);
  EXPECT_EQ(sw().note.item_cursor, c.cursor_after);
}

// The empty list is tried with both jumps: page and cursor must be 0, not a value wrapped round
// from count - 1.
INSTANTIATE_TEST_SUITE_P(CourtRecord, PageMoves,
                         ::testing::Values(MoveCase{"RightOntoALastPageOf3", kRight, 11, 0, 6, 1, 0},
                                           MoveCase{"RightOntoALastPageOf6", kRight, 14, 0, 6, 1, 5},
                                           MoveCase{"RightWithinAShortPage", kRight, 11, 0, 2, 1, 2},
                                           MoveCase{"RightOntoAFullPage", kRight, 20, 0, 6, 1, 6},
                                           MoveCase{"LeftOntoAFullPage", kLeft, 11, 1, 6, 0, 6},
                                           MoveCase{"FirstOfAShortList", kFirst, 3, 0, 6, 0, 2},
                                           MoveCase{"LastOfThree", kLast, 11, 0, 6, 1, 2},
                                           MoveCase{"LastFull", kLast, 16, 0, 7, 1, 7},
                                           MoveCase{"FirstOfAnEmptyList", kFirst, 0, 0, 6, 0, 0},
                                           MoveCase{"LastOfAnEmptyList", kLast, 0, 0, 6, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- cursor control ---

struct CtrlCase {
  const char* name;
  int count, page;
  std::uint8_t change;
  // Step 2 is the main step the test starts in, so a case expecting 2 turned no page; a turn moves
  // to step 4 and leaves its direction in flag.
  std::uint8_t step_after, flag_after;
};
class CursorControl : public CourtRecordList, public ::testing::WithParamInterface<CtrlCase> {};

// Twenty entries make pages 0 to 2. Left on page 0 therefore asks for the jump to the bottom and
// right on page 2 for the jump to the top, while moves between neighbouring pages use the plain
// left and right directions.
TEST_P(CursorControl, TurnsPagesWithWrapAround) {
  const CtrlCase& c = GetParam();
  Fill(c.count, 0);
  sw().stack = 1;
  SetRno(sw().Top(), SwRno(SW_STATUS, STATUS_LIST_RO1_MAIN));
  sw().note.item_page = static_cast<std::uint8_t>(c.page);
  sw().cursor_change = c.change;
  sw_cursor_ctrl(k(), sw());
  EXPECT_EQ(sw().Top().Rno_1, c.step_after);
  EXPECT_EQ(sw().Top().flag, c.flag_after);
  // A single page of eight still consumes the arrow although it turns nothing; with one entry the
  // control returns without touching cursor_change.
  EXPECT_EQ(sw().cursor_change, c.count == 1 ? c.change : 0) << "one entry leaves the control idle";
}

INSTANTIATE_TEST_SUITE_P(
    CourtRecord, CursorControl,
    ::testing::Values(CtrlCase{"LeftOnPage0WrapsToTheLast", 20, 0, NOTE_PAGE_LEFT, 4, PG_MOVE_BOTTOM},
                      CtrlCase{"LeftOnPage1", 20, 1, NOTE_PAGE_LEFT, 4, PG_MOVE_L},
                      CtrlCase{"RightOnTheLastWrapsToTheFirst", 20, 2, NOTE_PAGE_RIGHT, 4, PG_MOVE_TOP},
                      CtrlCase{"RightOnPage0", 20, 0, NOTE_PAGE_RIGHT, 4, PG_MOVE_R},
                      CtrlCase{"OnePageDoesNotTurn", 8, 0, NOTE_PAGE_RIGHT, 2, 0},
                      CtrlCase{"OneEntryIsIdle", 1, 0, NOTE_PAGE_RIGHT, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourtRecordList, ATouchedEntryMovesTheCursorAndLoadsItsTexts) {
  OpenAtRest(5, 0);
  k().TpWk.state = TP_WK::TP_TOUCH;
  // The handler is called by its registered name and only moves the cursor and marks the change.
  // The texts and the cursor's place are checked after the next frame, in which the mark is
  // consumed.
  k().CallTpHandler("TpTouchButtonNOTE3");
  EXPECT_EQ(sw().note.item_cursor, 3);
  EXPECT_EQ(sw().cursor_change, NOTE_CURSOR_TOUCHED);
  Frames(1);
  EXPECT_EQ(sw().cursor_change, 0);
  // Slot 3 holds id 1 + 3 = 4, so the note picture must be that of row 4.
  EXPECT_EQ(KeyUnder("itemnote"), k().Note_data_tbl[kFirstItem + 3].note);
  EXPECT_EQ(list().rtn3d[NOTE_CURSOR_SLOT].x, kx::tables::cur_rect_tbl[3].x);
}

// --- page change ---

struct SlideCase {
  const char* name;
  bool profiles;
  std::uint8_t arrow;
  int page_after;
};
class PageSlide : public CourtRecordList, public ::testing::WithParamInterface<SlideCase> {};

// A slide needs two sets of pictures at once and borrows the other list's texture names for the
// incoming page. The test follows one slide from the arrow to rest and then checks that both lists
// hold their own pictures again.
TEST_P(PageSlide, BothListsShowTheirOwnPicturesAfterwards) {
  const SlideCase& c = GetParam();
  OpenAtRest(20, 18);
  if (c.profiles) {
    // Switches lists without the flip animation; the rectangles are registered anew so that they
    // belong to the profiles.
    sw().note.current_mode = 1;
    status_tp_entry(k(), sw());
  }
  // The subtraction works only because the two list numbers are 0 and 1.
  const int own = c.profiles ? NOTE_MAN : NOTE_ITEM, other = 1 - own;
  sw().cursor_change = c.arrow;
  // The first frame only enters the page change step; the incoming pictures are looked for after
  // the second.
  Frames(1);
  ASSERT_EQ(list().Rno_1, STATUS_LIST_RO1_PAGE_CHANGE);
  Frames(1);
  // Mid-slide the other list's names hold the incoming page.
  const auto& otherNames = other == NOTE_MAN ? kx::tables::man_tex_name_tbl : kx::tables::item_tex_name_tbl;
  // First id of the page that slides in: wrapping left from evidence page 0 goes to page 2, so 1 +
  // 2 * 8 = 17.
  const std::uint8_t firstIncoming =
      static_cast<std::uint8_t>((own == NOTE_MAN ? kFirstMan : kFirstItem) + c.page_after * 8);
  EXPECT_EQ(KeyUnder(otherNames[0]), Pic(firstIncoming));
  EXPECT_EQ(list().tp_cnt, 0) << "no touches while it slides";
  // Counts the frames spent in sub-step 1, the slide itself. The limit of 40 ends the loop if the
  // slide never finishes, and the count of 16 then fails.
  int frames = 0;
  while (list().Rno_1 == STATUS_LIST_RO1_PAGE_CHANGE && list().Rno_2 == 1 && frames < 40) Frames(1), ++frames;
  EXPECT_EQ(frames, 16) << "sixteen pixels a frame over 256";
  ASSERT_TRUE(FramesUntil([this] { return InMain(); }, 60));
  EXPECT_EQ(NotePage(sw(), own), c.page_after);
  EXPECT_EQ(NoteCursor(sw(), own), 0);
  ExpectPagePictures(own, c.page_after);
  // The other list never left page 0, so its names must be back on entries 0 to 7 instead of the
  // page they carried during the slide.
  ExpectPagePictures(other, 0);
}

INSTANTIATE_TEST_SUITE_P(CourtRecord, PageSlide,
                         ::testing::Values(SlideCase{"EvidenceRight", false, NOTE_PAGE_RIGHT, 1},
                                           SlideCase{"EvidenceLeftWraps", false, NOTE_PAGE_LEFT, 2},
                                           SlideCase{"ProfilesRight", true, NOTE_PAGE_RIGHT, 1},
                                           SlideCase{"ProfilesLeftWraps", true, NOTE_PAGE_LEFT, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- opening ---

struct OpenCase {
  const char* name;
  std::uint8_t mode;
  std::uint32_t status;
  std::uint8_t force;
  // Whether the back button (SW_OBJ_BTN03) and the present button (SW_OBJ_BTN0E) are displayed
  // once the list has opened.
  bool back, present;
  std::uint8_t list_after;
};
class Opening : public CourtRecordList, public ::testing::WithParamInterface<OpenCase> {};

// A demand to present takes the back button away, and a forced or added opening shows neither
// button. The profile demand also opens on the profiles, and its flag must be cleared so that a
// later opening does not start there again.
TEST_P(Opening, ButtonsAndListByMode) {
  const OpenCase& c = GetParam();
  k().Gwk.Status_flag[0] = c.status;
  sw().status_force = c.force;
  // Needed by the added mode, which looks this id up; the other cases pass with it set as well.
  k().Gwk.Get_note_id = kFirstItem;
  Fill(4, 3);
  Open(c.mode);
  // The added mode goes to its own step and not to the main one, so either counts as opened.
  ASSERT_TRUE(FramesUntil([this] { return InMain() || list().Rno_1 == STATUS_LIST_RO1_ADD; }, 200));
  EXPECT_EQ(Shown(SW_OBJ_BTN03), c.back);
  EXPECT_EQ(Shown(SW_OBJ_BTN0E), c.present);
  EXPECT_EQ(sw().note.current_mode, c.list_after);
  EXPECT_EQ(k().Gwk.Status_flag[0] & Korvex::STSF_SITEKI_MAN, 0u) << "the profiles flag is spent";
  EXPECT_EQ(sw().note.rotate, 0);
  EXPECT_EQ(sw().note.r_appear_flag, 0);
}

INSTANTIATE_TEST_SUITE_P(
    CourtRecord, Opening,
    ::testing::Values(OpenCase{"Browse", STATUS_OPEN_BROWSE, 0, 0, true, false, 0},
                      OpenCase{"PresentInTheTrial", STATUS_OPEN_TRIAL, 0, 0, true, true, 0},
                      OpenCase{"PresentInTheInvestigation", STATUS_OPEN_INVESTIGATION, 0, 0, true, true, 0},
                      OpenCase{"PresentDemanded", STATUS_OPEN_TRIAL, Korvex::STSF_SITEKI, 0, false, true, 0},
                      OpenCase{"ProfileDemanded", STATUS_OPEN_TRIAL, Korvex::STSF_SITEKI | Korvex::STSF_SITEKI_MAN, 0,
                               false, true, 1},
                      OpenCase{"SecretLock", STATUS_OPEN_TRIAL, Korvex::STSF_SITEKI_SLOCK, 0, false, true, 0},
                      OpenCase{"Forced", STATUS_OPEN_BROWSE, 0, 1, false, false, 0},
                      OpenCase{"Added", STATUS_OPEN_ADDED, 0, 0, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourtRecordList, AfterAShownEntrysReplyItReopensOnThatEntryUnlessItsSlotEmptied) {
  for (bool emptied : {false, true}) {
    // Both rounds share one test object, so the second needs a renewed state and SetUp's links and
    // routine again.
    Renew();
    SetUp();
    // The flag and the two old positions are what showing an entry in the room leaves behind; see
    // mode 2 in the fly-off test.
    sw().tantei_tukituke = 1;
    sw().note.item_page_old = 1, sw().note.item_cursor_old = 2;
    Fill(20, 0);
    // Slot 10 is page 1, cursor 2, the remembered place. With it empty the list falls back to page
    // 0, cursor 0.
    if (emptied) k().St.item_file[10] = 255;
    Open(STATUS_OPEN_BROWSE);
    Frames(1);
    EXPECT_EQ(sw().note.item_page, emptied ? 0 : 1) << emptied;
    EXPECT_EQ(sw().note.item_cursor, emptied ? 0 : 2) << emptied;
    // The flag works once; left set, it would send the next ordinary opening to the remembered
    // entry too.
    EXPECT_EQ(sw().tantei_tukituke, 0);
  }
}

// --- the added entry ---

struct AddCase {
  const char* name;
  int count;
  std::uint8_t id;
  int page, cursor;
};
class AddedEntry : public CourtRecordList, public ::testing::WithParamInterface<AddCase> {};

// A found id gives its slot: id 14 is in slot 13, so page 13 / 8 = 1 and cursor 13 % 8 = 5. Id 200
// is in none of the lists, which selects the last entry: 11 entries end in slot 10, page 1 and
// cursor 2. An empty list gives 0 and 0.
TEST_P(AddedEntry, OpensOnTheEntryOrTheLastOne) {
  const AddCase& c = GetParam();
  Fill(c.count, 0);
  k().Gwk.Get_note_id = c.id;
  Open(STATUS_OPEN_ADDED);
  Frames(1);
  EXPECT_EQ(sw().note.item_page, c.page);
  EXPECT_EQ(sw().note.item_cursor, c.cursor);
  EXPECT_EQ(sw().note_add, 1);
}

INSTANTIATE_TEST_SUITE_P(CourtRecord, AddedEntry,
                         ::testing::Values(AddCase{"Found", 20, kFirstItem + 13, 1, 5},
                                           AddCase{"MissingShortPage", 11, 200, 1, 2},
                                           AddCase{"MissingFullPage", 16, 200, 1, 7},
                                           AddCase{"MissingOnAnEmptyList", 0, 200, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourtRecordList, TheAddedEntryBlinks45FramesAndLeavesOnlyOnThePlayer) {
  k().Gwk.Get_note_id = kFirstItem + 2;
  Fill(5, 0);
  Open(STATUS_OPEN_ADDED);
  ASSERT_TRUE(FramesUntil([this] { return list().Rno_1 == STATUS_LIST_RO1_ADD && list().Rno_2 == 1; }, 100));
  // While the added entry is shown, this slot carries the blinking marker. It has to lie on slot
  // 2, where the added id was filled in.
  const RTN_3D& marker = list().rtn3d[STATUS_SLIDE_X_SLOT];
  EXPECT_EQ(marker.x, kx::tables::cur_rect_tbl[2].x);
  int frames = 0;
  while (list().Rno_2 == 1 && frames < 60) {
    Frames(1);
    // The frame that ends the blink is left out of the count, and its timer no longer belongs to
    // the blink.
    if (list().Rno_2 != 1) break;
    ++frames;
    // The marker changes every five timer steps and is hidden in the odd groups: timer 7 gives 7 /
    // 5 = 1, hidden, and timer 12 gives 2, visible.
    EXPECT_EQ(marker.disp_off != 0, (marker.timer / 5) % 2 == 1) << "timer " << int(marker.timer);
  }
  EXPECT_EQ(frames, STATUS_ADD_BLINK_FRAMES);
  // A waiting message must not close the list by itself; twenty frames later it is still in step
  // 3, until A is triggered.
  k().Mess.status |= Korvex::MES_ST_RT_WAIT;
  Frames(20);
  EXPECT_EQ(list().Rno_2, 3) << "waits for the player";
  k().Joy.trg = Korvex::PAD_BUTTON_A;
  Frames(1);
  EXPECT_EQ(list().Rno_2, 4);
  EXPECT_EQ(k().St.bg_x_speed, 14) << "the panel slides out";
  // The test ends the slide by hand by zeroing the speed, after which the list has to leave the
  // stack.
  k().St.bg_x_speed = 0;
  ASSERT_TRUE(FramesUntil([this] { return sw().stack == 0; }, 40));
  // On closing, the waiting message is told to go on and the window below gets 1 in its Rno_3.
  EXPECT_NE(k().Mess.status & Korvex::MES_ST_RT_GO, 0u);
  EXPECT_EQ(sw().Rtn[0].Rno_3, 1);
}

// --- browsing keys ---

TEST_F(CourtRecordList, BLeavesUnlessPresentingIsDemandedAndRequest25AlwaysLeaves) {
  struct Case {
    std::uint32_t status;
    std::uint8_t req;
    bool leaves;
  };
  for (const Case c :
       {Case{0, 0, true}, Case{Korvex::STSF_SITEKI, 0, false}, Case{Korvex::STSF_SITEKI, SW_REQ_STATUS_EXIT, true}}) {
    Renew();
    SetUp();
    OpenAtRest(3, 0, STATUS_OPEN_TRIAL);
    // Set after the list has opened, so the demand is seen by the key handling and not by the
    // opening.
    k().Gwk.Status_flag[0] = c.status;
    // The request case presses no key, so its leaving can come only from the request, which passes
    // even while presenting is demanded.
    k().Joy.trg = c.req == 0 ? Korvex::PAD_BUTTON_B : 0;
    sw().req = c.req;
    Frames(1);
    EXPECT_EQ(list().Rno_1 == STATUS_LIST_RO1_LEAVE, c.leaves) << c.status << " " << int(c.req);
    if (c.leaves) {
      EXPECT_EQ(k().Gwk.Rno_0, Korvex::RNO0_SAIBAN) << "the routine comes back from its backup";
      ASSERT_TRUE(FramesUntil([this] { return sw().stack == 0; }, 40));
    }
  }
}

TEST_F(CourtRecordList, BAtASecretLockLeavesToTheLocksStep) {
  k().Gwk.Status_flag[0] = Korvex::STSF_SITEKI_SLOCK;
  OpenAtRest(3, 0, STATUS_OPEN_INVESTIGATION);
  k().Joy.trg = Korvex::PAD_BUTTON_B;
  Frames(1);
  EXPECT_EQ(list().Rno_1, STATUS_LIST_RO1_LEAVE);
  // The target is fixed and does not come from the backup that SetUp stored. Packing the four
  // numbers compares them in one go.
  EXPECT_EQ(SwRno(k().Gwk.Rno_0, k().Gwk.Rno_1, k().Gwk.Rno_2, k().Gwk.Rno_3), SwRno(4, 11, 7, 0));
}

TEST_F(CourtRecordList, RAloneFlipsToTheProfilesAndBack) {
  OpenAtRest(3, 2);
  // R is set as both held and triggered with no other key, for one frame only, then released so
  // the flip is asked for once.
  k().Joy.on = k().Joy.trg = Korvex::PAD_BUTTON_R;
  Frames(1);
  k().Joy.on = k().Joy.trg = 0;
  ASSERT_EQ(list().Rno_1, STATUS_LIST_RO1_MODE_CHANGE);
  ASSERT_TRUE(FramesUntil([this] { return InMain(); }, 100));
  EXPECT_EQ(sw().note.current_mode, 1);
  EXPECT_TRUE(Shown(SW_OBJ_BTN13));
  EXPECT_FALSE(Shown(SW_OBJ_BTN07));
  EXPECT_TRUE(Shown(SW_OBJ_S2D002));
  // Two profiles take two rectangles each, and a single page adds no arrows.
  EXPECT_EQ(list().tp_cnt, 4) << "two profiles' rectangles";
}

// --- presenting ---

TEST_F(CourtRecordList, PresentingNamesTheSelectedEntryAndRunsTheCheckUnlessADemandWaitsForItsCutIn) {
  struct Case {
    std::uint32_t status;
    std::uint16_t opWork7;
    bool checks;
  };
  for (const Case c :
       {Case{0, 0, true}, Case{Korvex::STSF_SITEKI, 0, false}, Case{Korvex::STSF_SITEKI, 0xFFFC, true}}) {
    Renew();
    SetUp();
    OpenAtRest(12, 2, STATUS_OPEN_TRIAL);
    k().Gwk.Status_flag[0] = c.status;
    // With a demand open, 0 in this work value holds the check back and 0xFFFC lets it run.
    k().Mess.op_work[7] = c.opWork7;
    sw().note.item_page = 1, sw().note.item_cursor = 2;
    // Frames run while opening may already have called the check, and the counter outlives Renew,
    // so it is zeroed just before the frame under test.
    presentChecks = 0;
    Frames(1);
    EXPECT_EQ(presentChecks > 0, c.checks) << c.status << " " << c.opWork7;
    EXPECT_EQ(k().St.now_file, STATUS_WK::NOW_FILE_ITEM);
    // Page 1, cursor 2 is entry 1 * 8 + 2 = 10. The entry is named even in the case where the
    // check is held back.
    EXPECT_EQ(k().St.page_now, 10);
  }
}

struct BelowCase {
  const char* name;
  std::uint8_t level0;
  std::uint8_t below;  // 0: the list is at level 1 over level0
  std::uint8_t r0, r1;
  std::uint8_t thrust;  // the list's Rno_3 in THRUST; 0 none
};
class PresentedOver : public CourtRecordList, public ::testing::WithParamInterface<BelowCase> {};

// The same request leads to different places depending on the windows below and the game routine's
// numbers. Over the cross-examination both upper levels go at once; known combinations enter the
// fly-off with their mode in Rno_3; an unknown one is refused.
TEST_P(PresentedOver, Request27StartsTheFlyOffByTheWindowUnderneath) {
  const BelowCase& c = GetParam();
  Fill(3, 0);
  SetRno(sw().Rtn[0], SwRno(c.level0, 4));
  if (c.below != 0) {
    // Here the list ends up at level 2, which is why the checks below use Top() instead of list().
    SwPush(sw(), SwRno(c.level0, 4), SwRno(c.below, 2));
    SwPush(sw(), SwRno(c.below, 2), SwRno(SW_STATUS, STATUS_LIST_RO1_MAIN));
  } else {
    SwPush(sw(), SwRno(c.level0, 4), SwRno(SW_STATUS, STATUS_LIST_RO1_MAIN));
  }
  Korvex::SET_RNO_0123(k().Gwk, c.r0, c.r1, 0, STATUS_OPEN_TRIAL);
  ErrorLogCapture log;
  sw().req = SW_REQ_STATUS_TUKITUKERU;
  Frames(1);
  if (c.level0 == SW_HOUTEI && c.below == SW_QUEST) {
    EXPECT_EQ(sw().stack, 0);
    EXPECT_EQ(RnoOf(sw().Rtn[0]), SwRno(SW_HOUTEI, 6, 0, 0)) << "the court window plays its present";
  } else if (c.thrust != 0) {
    EXPECT_EQ(sw().Top().Rno_1, STATUS_LIST_RO1_THRUST);
    EXPECT_EQ(sw().Top().Rno_3, c.thrust);
  } else {
    // A refused present must leave the list usable: back in the main step, request cleared, not
    // busy, and two rectangles for each of the three entries.
    EXPECT_EQ(sw().Top().Rno_1, STATUS_LIST_RO1_MAIN);
    EXPECT_EQ(sw().req, 0);
    EXPECT_FALSE(k().Sub_window_busy());
    EXPECT_EQ(sw().Top().tp_cnt, 6) << "its rectangles again";
    EXPECT_TRUE(Logged(log, "presented entry"));
  }
}

INSTANTIATE_TEST_SUITE_P(CourtRecord, PresentedOver,
                         ::testing::Values(BelowCase{"CrossExamination", SW_HOUTEI, SW_QUEST, 6, 1, 0},
                                           BelowCase{"CourtWindow", SW_HOUTEI, 0, 7, 1, 1},
                                           BelowCase{"InvestigationShow", SW_TANTEI, SW_KAIWA, 4, 1, 2},
                                           BelowCase{"InvestigationStep7", SW_TANTEI, SW_KAIWA, 4, 7, 3},
                                           BelowCase{"SecretLock", SW_TANTEI, SW_KAIWA, 4, 11, 5},
                                           BelowCase{"ChoiceWindow", SW_SELECT, 0, 7, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ThrustCase {
  const char* name;
  std::uint8_t r3;
  std::uint8_t stack_after;
  // Packed state of the window on top afterwards; 0 means it is not compared, as in the cases that
  // empty the stack.
  std::uint32_t top_after;
};
class ThrustHandOver : public CourtRecordList, public ::testing::WithParamInterface<ThrustCase> {};

// Starts directly in the fly-off step, so the test must supply what the earlier steps would have
// set: the cursor's place, the chosen entry and its number, 1 * 8 + 1 = 9.
TEST_P(ThrustHandOver, TheFlyOffHandsOverByItsMode) {
  const ThrustCase& c = GetParam();
  Fill(12, 0);
  sw().note.item_page = 1, sw().note.item_cursor = 1;
  k().St.now_file = STATUS_WK::NOW_FILE_ITEM;
  k().St.page_now = 9;
  SetRno(sw().Rtn[0], SwRno(SW_HOUTEI, 4));
  SwPush(sw(), SwRno(SW_HOUTEI, 4), SwRno(SW_STATUS, STATUS_LIST_RO1_THRUST, 0, c.r3));
  list().rtn3d[NOTE_CURSOR_SLOT].x = 87, list().rtn3d[NOTE_CURSOR_SLOT].y = 59, list().rtn3d[NOTE_CURSOR_SLOT].w = 10;
  // Any value other than 1 would do: it makes the change to 1 in mode 0 visible.
  k().Gwk.Rno_1 = 5;
  bool flew = false;
  ASSERT_TRUE(FramesUntil(
      [&] {
        // Collected on each frame, because the flying state is over by the time the list hands
        // over.
        flew |= list().rtn3d[NOTE_CURSOR_SLOT].flag == 1;
        return sw().stack != 1 || sw().Top().Rno_0 != SW_STATUS;
      },
      120));
  EXPECT_TRUE(flew) << "the presented icon flew";
  EXPECT_EQ(sw().stack, c.stack_after);
  if (c.top_after != 0) { EXPECT_EQ(RnoOf(sw().Top()), c.top_after); }
  // Only showing in the room stores the place to return to and asks for the answer to the entry,
  // which gets the id 1 + 9 = 10 and not the slot number.
  if (c.r3 == 2) {
    EXPECT_EQ(sw().tantei_tukituke, 1);
    EXPECT_EQ(sw().note.item_page_old, 1);
    EXPECT_EQ(sw().note.item_cursor_old, 1);
    EXPECT_EQ(shown, (std::vector<std::uint16_t>{kFirstItem + 9})) << "the shown entry is answered";
  } else {
    EXPECT_TRUE(shown.empty());
  }
  if (c.r3 == 0) { EXPECT_EQ(k().Gwk.Rno_1, 1); }
}

INSTANTIATE_TEST_SUITE_P(CourtRecord, ThrustHandOver,
                         ::testing::Values(ThrustCase{"Trial", 1, 0, 0}, ThrustCase{"ShownInTheRoom", 2, 1, SwRno(10)},
                                           ThrustCase{"InvestigationStep7", 3, 0, 0},
                                           ThrustCase{"Luminol", 4, 1, SwRno(SW_LUMINOL)},
                                           ThrustCase{"SecretLock", 5, 1, SwRno(10)}, ThrustCase{"Other", 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- requests ---

TEST_F(CourtRecordList, ARequestWithoutARowIsDroppedAndTheCursorControlGoesOn) {
  OpenAtRest(20, 0);
  ErrorLogCapture log;
  sw().req = SW_REQ_SAVE;
  // The arrow is set together with the unknown request. The first frame drops the request, and by
  // the second the arrow must have been acted on, not lost with it.
  sw().cursor_change = NOTE_PAGE_RIGHT;
  Frames(1);
  EXPECT_EQ(sw().req, 0);
  EXPECT_TRUE(Logged(log, "no row for request 34"));
  Frames(1);
  EXPECT_EQ(list().Rno_1, STATUS_LIST_RO1_PAGE_CHANGE);
}

TEST_F(CourtRecordList, Request26OpensTheDetailAndTheListResumesFromIt) {
  OpenAtRest(3, 0);
  sw().req = SW_REQ_STATUS_SETU;
  ASSERT_TRUE(FramesUntil([this] { return sw().Top().Rno_0 == SW_STATUS_DETAIL; }, 5));
  // The list stays at level 1 with its resume step already stored, so popping the detail is enough
  // to bring it back to the main step.
  EXPECT_EQ(RnoOf(list()), SwRno(SW_STATUS, STATUS_LIST_RO1_FROM_DETAIL));
  SwPop(k(), sw(), false);
  ASSERT_TRUE(FramesUntil([this] { return InMain(); }, 100));
  EXPECT_EQ(list().tp_cnt, 6);
}

// Addresses are compared, so the function must return the table's own row. The empty slot value
// 255 also reads row 0, which keeps callers from indexing past the table.
TEST_F(CourtRecordList, AnIdPastTheTableReadsRowZeroLogged) {
  ErrorLogCapture log;
  EXPECT_EQ(&NoteRow(k(), 250), &k().Note_data_tbl[0]);
  EXPECT_TRUE(Logged(log, "court record id 250"));
  EXPECT_EQ(&NoteRow(k(), 255), &k().Note_data_tbl[0]);
  EXPECT_EQ(&NoteRow(k(), 7), &k().Note_data_tbl[7]);
}

TEST_F(CourtRecordList, TheNeighbourWrapsAndAnEmptyListLoadsNone) {
  Fill(3, 0);
  sw().stack = 1;
  SetRno(sw().Top(), SwRno(SW_STATUS));
  sw().Top().rtn3d[NOTE_CURSOR_SLOT].flag = 1;  // the previous one
  set_icn_tex(k(), sw(), 2);
  EXPECT_EQ(KeyUnder("manicn"), Pic(kFirstItem + 2)) << "from the first to the last, under the other name";
  sw().Top().rtn3d[NOTE_CURSOR_SLOT].flag = 0;
  // Slot 2 is the last of three, so the next neighbour wraps to slot 0.
  sw().note.item_cursor = 2;
  set_icn_tex(k(), sw(), 2);
  EXPECT_EQ(KeyUnder("manicn"), Pic(kFirstItem)) << "from the last to the first";
  // Frees the picture left from the previous call; otherwise the empty list would seem to have
  // loaded one.
  k().Tex.KX_FreeTextureByName("manicn");
  Fill(0, 0);
  set_icn_tex(k(), sw(), 2);
  EXPECT_EQ(KeyUnder("manicn"), 0xFFFF);
}

// --- tutorial ---

struct TutorialCase {
  const char* name;
  std::uint8_t kind;
  int position;
};
class TutorialWalk : public CourtRecordList, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialWalk, WalksToTheEntryAndOpensItsDetail) {
  const TutorialCase& c = GetParam();
  // Three full pages. An id equal to the target that Fill placed elsewhere is turned into 200, so
  // the target stands at the wanted position alone and the walk has one place to end.
  Fill(24, 0);
  for (auto& id : k().St.item_file)
    if (id == TutorialTarget(c.kind)) id = 200;
  k().St.item_file[static_cast<std::size_t>(c.position)] = TutorialTarget(c.kind);
  sw().tutorial = c.kind;
  Open(STATUS_OPEN_BROWSE);
  // Gathers the pages slid to, each once although a slide lasts many frames. Position 21 is on
  // page 21 / 8 = 2, so pages 1 and 2 are expected; reaching page 2 by wrapping left would give
  // just one.
  std::set<int> pages;
  ASSERT_TRUE(FramesUntil(
      [&] {
        if (list().Rno_1 == STATUS_LIST_RO1_PAGE_CHANGE && list().Rno_2 == 1) pages.insert(sw().note.next_page);
        return sw().Top().Rno_0 == SW_STATUS_DETAIL;
      },
      900));
  // Position 21 ends on page 2, cursor 5, and position 6 on page 0, cursor 6, in the second half
  // of the page.
  EXPECT_EQ(sw().note.item_page, c.position / 8);
  EXPECT_EQ(sw().note.item_cursor, c.position % 8);
  EXPECT_EQ(static_cast<int>(pages.size()), c.position / 8) << "one page turn to the right per page";
}

INSTANTIATE_TEST_SUITE_P(CourtRecord, TutorialWalk,
                         ::testing::Values(TutorialCase{"Kind1AlongTheRow", 1, 3}, TutorialCase{"Kind2OnPage2", 2, 21},
                                           TutorialCase{"Kind3Down", 3, 6}, TutorialCase{"Kind4First", 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kxtest
