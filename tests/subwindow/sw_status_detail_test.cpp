// The court record detail: stepping by keys and swipes with its page moves and wraps, the
// half-turn flip, the background view's pages, the mixer, the movie and the 3D view it opens
// and returns from, presenting, the requests it drops, and the text toggle.
#include "subwindow/sw_status_detail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sub_window_req.h"
#include "platform/render/texture.h"
#include "subwindow/sw_note_page.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_status.h"
#include "tests/subwindow/sw_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/touch_frames.h"
#include "engine/court_record_links.h"
#include "engine/evidence_links.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

// Ids of the stand-in record: plain, with a model (16), the map-parts view (53), the mixer (126),
// the movie (127) and the two-page view (203).
constexpr std::uint8_t kPlain = 1, kModel = 16, kMapView = 53, kMixer = 126, kMovie = 127, kPaged = 203;

// Tests reach the detail through OpenDetail, which drives the list and detail routines with
// requests instead of setting the detail's state by hand. They then advance one frame at a time
// and use AtRest to tell when a slide, flip or opened view has finished.
class CourtRecordDetail : public SubWindowTest {
 protected:
  void SetUp() override {
    SubWindowTest::SetUp();
    // Any key gets a small 4 x 4 texture labelled with that key, so slides and views can load
    // pictures without picture data.
    k().Tex = kx::graphics::KorvexTexture([](std::uint16_t key) {
      return plat::render::Texture::Create(4, 4, plat::render::TextureFormat::Rgba8, "key " + std::to_string(key));
    });
    Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_STATUS, 1, 0, 0);
    // The hook only counts its calls, so a test can tell that the present check ran at all.
    k().CourtRecord().status_tukitukeru = [this](Korvex&) { ++presentChecks; };
  }
  // Unused slots hold 255. The page_max fields take the number of entries, not pages: twenty items
  // store 20, which the detail browses as pages of 8, 8 and 4. The items must fit in item_file,
  // and the two profiles give the flip a second list to show.
  void Fill(const std::vector<std::uint8_t>& items) {
    k().St.item_file.fill(255), k().St.name_file.fill(255);
    for (std::size_t i = 0; i < items.size(); ++i) k().St.item_file[i] = items[i];
    k().St.item_page_max = static_cast<std::uint8_t>(items.size());
    k().St.name_file[0] = 100, k().St.name_file[1] = 101, k().St.name_page_max = 2;
  }
  // A list of n plain entries with a few special ones first.
  static std::vector<std::uint8_t> Plain(int n) {
    std::vector<std::uint8_t> v;
    // Ids cycle through 1 to 10, below every special id, so a list of any length opens nothing on
    // A. Ids repeat from the eleventh entry on, so tests on long lists must tell entries apart by
    // page and cursor.
    for (int i = 0; i < n; ++i) v.push_back(static_cast<std::uint8_t>(kPlain + i % 10));
    return v;
  }
  // Fades run one step a frame, as the frame loop runs them.
  void Frame() {
    kxtest::FrameSubWindowMainToFadeControl2(k());
  }
  template <class Pred>
  bool Until(Pred done, int max = 300) {
    return RunUntil([&] { Frame(); }, done, max);
  }
  // The main state alone is not enough: its step must be 0 and the sub window must not be busy, or
  // a following key press could land while an opening or a return is still in progress.
  bool AtRest() {
    const ROUTINE& t = sw().Top();
    return t.Rno_0 == SW_STATUS_DETAIL && t.Rno_1 == DETAIL_RO1_MAIN && t.Rno_2 == 0 && !k().Sub_window_busy();
  }
  // The list over the court window, its detail opened on (page, cursor).
  void OpenDetail(const std::vector<std::uint8_t>& items, int page = 0, int cursor = 0,
                  std::uint8_t mode = STATUS_OPEN_BROWSE) {
    Fill(items);
    // The court window sits at the bottom of the stack with the list pushed over it, so leaving or
    // presenting has a window to return to.
    SetRno(sw().Rtn[0], SwRno(SW_HOUTEI, 4));
    SwPush(sw(), SwRno(SW_HOUTEI, 4), SwRno(SW_STATUS));
    // The mode replaces the 0 that SetUp left in Rno_3, and has to be in place before the list
    // starts on its request.
    k().Gwk.Rno_3 = mode;
    sw().req = SW_REQ_STATUS;
    ASSERT_TRUE(Until([this] { return sw().Top().Rno_1 == STATUS_LIST_RO1_MAIN && !k().Sub_window_busy(); }));
    // Page and cursor are written only once the list has settled, and before the request that
    // opens the detail on them. The ASSERTs around this step are why the helper returns void.
    sw().note.item_page = static_cast<std::uint8_t>(page), sw().note.item_cursor = static_cast<std::uint8_t>(cursor);
    sw().req = SW_REQ_STATUS_SETU;
    ASSERT_TRUE(Until([this] { return AtRest(); })) << RnoOf(sw().Top());
  }
  // This is whatever routine is on top, so it means the detail only while nothing is open above
  // it. Under a 3D view, mixer or movie the detail is at Rtn[stack - 1].
  ROUTINE& detail() { return sw().Top(); }
  void Press(std::uint16_t trg) {
    // The key is down for exactly one frame and cleared afterwards, so a test can check the new
    // state as soon as Press returns, and later frames do not repeat the key.
    k().Joy.trg = trg, k().Joy.on = trg;
    Frame();
    k().Joy.trg = 0, k().Joy.on = 0;
  }
  // A held touch at x on the swipe area, for one frame.
  void HoldAt(std::uint16_t x) {
    // The touch stays held after the call. Two calls in a row make a drag from the first x to the
    // second, and NoTouch has to end it.
    k().TpWk.state = TP_WK::TP_HOLD;
    k().TpWk.x = x, k().TpWk.y = 60;
    Frame();
  }
  int presentChecks = 0;
};

// --- stepping ---

struct StepCase {
  const char* name;
  // The cursor counts within its page, from 0 to 7, so the entry's index is page * 8 + cursor.
  int items, page, cursor;
  std::uint16_t key;
  std::uint8_t flag;  // the slide target
  int endPage, endCursor;
};
class Stepping : public CourtRecordDetail, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Stepping, TheKeySlidesToTheNeighbourAndItsPage) {
  const StepCase& c = GetParam();
  OpenDetail(Plain(c.items), c.page, c.cursor);
  Press(c.key);
  ASSERT_EQ(detail().Rno_1, DETAIL_RO1_PAGE_CHANGE);
  EXPECT_EQ(detail().flag, c.flag);
  // The sign is the direction the pictures travel: 1 moves them right for the previous entry, -1
  // moves them left for the next.
  EXPECT_EQ(detail().rtn3d[DETAIL_SLIDE_SLOT].flag, c.key == Korvex::PAD_KEY_LEFT ? 1 : -1);
  // The slide is already running here, but the page and cursor are compared only after it has come
  // to rest.
  ASSERT_TRUE(Until([this] { return AtRest(); }));
  EXPECT_EQ(sw().note.item_page, c.endPage);
  EXPECT_EQ(sw().note.item_cursor, c.endCursor);
}

// The low bits of the target hold the cursor and a high bit marks a page move: 16 previous, 32
// next, 64 first, 128 last. Going left from page 1's neighbour, page 2, gives 16 + 7 = 23. Going
// left from page 0 gives 128 + 7 = 135, yet ends on cursor 3, because the last of twenty entries
// is the fourth on its page. A list of one page wraps with no page bit, as in targets 0 and 4.
INSTANTIATE_TEST_SUITE_P(
    CourtRecord, Stepping,
    ::testing::Values(StepCase{"RightWithinAPage", 5, 0, 1, Korvex::PAD_KEY_RIGHT, 2, 0, 2},
                      StepCase{"LeftWithinAPage", 5, 0, 3, Korvex::PAD_KEY_LEFT, 2, 0, 2},
                      StepCase{"RightFromTheLastOfOnePageWraps", 5, 0, 4, Korvex::PAD_KEY_RIGHT, 0, 0, 0},
                      StepCase{"LeftFromTheFirstOfOnePageWraps", 5, 0, 0, Korvex::PAD_KEY_LEFT, 4, 0, 4},
                      StepCase{"LeftFromPageTwoGoesToEntrySevenBefore", 20, 2, 0, Korvex::PAD_KEY_LEFT, 23, 1, 7},
                      StepCase{"LeftFromPageZeroGoesToTheLastPage", 20, 0, 0, Korvex::PAD_KEY_LEFT, 135, 2, 3},
                      StepCase{"RightFromAFullPageGoesToTheNext", 20, 0, 7, Korvex::PAD_KEY_RIGHT, 32, 1, 0},
                      StepCase{"RightFromTheLastPageGoesToTheFirst", 20, 2, 3, Korvex::PAD_KEY_RIGHT, 64, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourtRecordDetail, ASingleEntryDoesNotStep) {
  OpenDetail({kPlain});
  Press(Korvex::PAD_KEY_RIGHT);
  EXPECT_TRUE(AtRest());
}

struct SwipeCase {
  const char* name;
  // The drag is in touch pixels, positive to the right. From 100 to 109 is 9 and steps back from
  // cursor 2 to 1, while 108 stays put.
  int drag;
  bool steps;
  int endCursor;
};
class Swiping : public CourtRecordDetail, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(Swiping, MoreThanEightBackOrNineOnSteps) {
  const SwipeCase& c = GetParam();
  // Cursor 2 of five has a neighbour on both sides, so neither direction wraps.
  OpenDetail(Plain(5), 0, 2);
  // The first held frame sets where the drag begins; the second supplies the distance.
  HoldAt(100);
  HoldAt(static_cast<std::uint16_t>(100 + c.drag));
  if (!c.steps) {
    EXPECT_EQ(detail().Rno_1, DETAIL_RO1_MAIN);
    // Cases that do not step end here, so their endCursor is not compared.
    return;
  }
  ASSERT_EQ(detail().Rno_1, DETAIL_RO1_PAGE_CHANGE);
  NoTouch();
  Frame();
  // The slide starts where the finger left it.
  EXPECT_EQ(std::abs(detail().rtn3d[DETAIL_SLIDE_SLOT].x), 8);
  ASSERT_TRUE(Until([this] { return AtRest(); }));
  EXPECT_EQ(sw().note.item_cursor, c.endCursor);
}

INSTANTIATE_TEST_SUITE_P(CourtRecord, Swiping,
                         ::testing::Values(SwipeCase{"RightNineBringsThePrevious", 9, true, 1},
                                           SwipeCase{"RightEightIsNotEnough", 8, false, 2},
                                           SwipeCase{"LeftNineBringsTheNext", -9, true, 3},
                                           SwipeCase{"LeftEightIsNotEnough", -8, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourtRecordDetail, ASwipeOutsideTheAreaDoesNothing) {
  OpenDetail(Plain(5), 0, 2);
  k().TpWk.state = TP_WK::TP_HOLD;
  // The drag of 30 that follows is far beyond the threshold, so only the height of the touch, 150
  // instead of 60, can stop it.
  k().TpWk.x = 100, k().TpWk.y = 150;
  Frame();
  k().TpWk.x = 130;
  Frame();
  EXPECT_EQ(detail().Rno_1, DETAIL_RO1_MAIN);
}

TEST_F(CourtRecordDetail, TheSlideRunsSixteenAFrameToTheFarSide) {
  OpenDetail(Plain(5), 0, 2);
  Press(Korvex::PAD_KEY_RIGHT);
  Frame();  // textures
  std::vector<int> xs;
  // Step 1 is the moving part. Sixteen frames of 16 cover the 256 pixels. The slot's y holds the
  // incoming entry's horizontal position, not a height: it goes from 240 when x is -16 to 0 when x
  // is -256.
  while (detail().Rno_1 == DETAIL_RO1_PAGE_CHANGE && detail().Rno_2 == 1) {
    Frame();
    xs.push_back(detail().rtn3d[DETAIL_SLIDE_SLOT].x);
    EXPECT_EQ(detail().rtn3d[DETAIL_SLIDE_SLOT].y, xs.back() + 256) << "the next entry follows from the right";
  }
  ASSERT_EQ(xs.size(), 16u);
  EXPECT_EQ(xs.front(), -16);
  EXPECT_EQ(xs.back(), -256);
}

// --- the flip ---

TEST_F(CourtRecordDetail, RFlipsToTheProfilesInSixteenFrames) {
  OpenDetail(Plain(3));
  Press(Korvex::PAD_BUTTON_R);
  ASSERT_EQ(detail().Rno_1, DETAIL_RO1_MODE_CHANGE);
  // This frame runs the preparation step, so the count below covers only the frames spent turning.
  Frame();
  int frames = 0;
  while (detail().Rno_2 == 1) {
    Frame();
    ++frames;
  }
  EXPECT_EQ(frames, 16);
  // The list has already changed by the end of the turn, before the detail is at rest again.
  EXPECT_EQ(CurrentList(sw()), NOTE_MAN);
  EXPECT_TRUE(Until([this] { return AtRest(); }));
}

// --- examining ---

TEST_F(CourtRecordDetail, APlainEntryIgnoresA) {
  OpenDetail({kPlain, kPlain + 1});
  Press(Korvex::PAD_BUTTON_A);
  EXPECT_TRUE(AtRest());
}

TEST_F(CourtRecordDetail, AModelOpensTheThreeDViewAndReturnsToBack) {
  std::uint8_t chosen = 0;
  k().Evidence().Set_evidence_id = [&](std::uint8_t id) { chosen = id; };
  OpenDetail({kModel, kPlain});
  Press(Korvex::PAD_BUTTON_A);
  ASSERT_TRUE(Until([this] { return sw().Top().Rno_0 == SW_STATUS_3D; }));
  // The view is given the object id from the note table, not the record entry's own id.
  EXPECT_EQ(chosen, k().Note_data_tbl[kModel].objid);
  // The detail waits underneath in its back state. Popping the view therefore resumes it there,
  // which restores its two touch rectangles before it rests.
  EXPECT_EQ(RnoOf(sw().Rtn[sw().stack - 1]), SwRno(SW_STATUS_DETAIL, DETAIL_RO1_BACK));
  SwPop(k(), sw(), false);
  EXPECT_TRUE(Until([this] { return AtRest(); }));
  EXPECT_EQ(detail().tp_cnt, 2);
}

struct OpenCase {
  const char* name;
  std::uint8_t id, window, swFlag;
  // The movie hides the detail text while it is open and the mixer leaves it on; after either one
  // it must be shown again.
  bool textShown;
};
class Opens : public CourtRecordDetail, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(Opens, TheWindowAboveAndBackByPopping) {
  const OpenCase& c = GetParam();
  OpenDetail({c.id, kPlain});
  Press(Korvex::PAD_BUTTON_A);
  ASSERT_EQ(sw().Top().Rno_0, c.window);
  EXPECT_EQ(k().SwFlag, c.swFlag);
  EXPECT_EQ(k().disp_detail_ntdt, c.textShown);
  EXPECT_EQ(RnoOf(sw().Rtn[sw().stack - 1]), SwRno(SW_STATUS_DETAIL, DETAIL_RO1_BACK));
  // The window's stand-in leaves at once, as the built one leaves by popping.
  SwPop(k(), sw(), false);
  EXPECT_TRUE(Until([this] { return AtRest(); }));
  EXPECT_TRUE(k().disp_detail_ntdt);
}

INSTANTIATE_TEST_SUITE_P(CourtRecord, Opens,
                         ::testing::Values(OpenCase{"MixerWithFlagNine", kMixer, SW_MIXER, 9, true},
                                           OpenCase{"Movie", kMovie, SW_VXMOVIE, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CourtRecordDetail, ThePagedViewTurnsBothWaysAndBGoesBack) {
  OpenDetail({kPaged, kPlain});
  // The view uses the background layers, so the list's picture number is kept to prove that B puts
  // it back.
  const auto listBg = k().Bgwk[0].Bg256_no;
  Press(Korvex::PAD_BUTTON_A);
  ASSERT_EQ(detail().Rno_1, DETAIL_RO1_SPECIAL);
  ASSERT_TRUE(Until([this] { return detail().Rno_2 == 3 && !k().Sub_window_busy(); }));
  EXPECT_EQ(k().St.exception_page, 0);
  EXPECT_TRUE(k().Reg.DISPCNT2 & 0x800u) << "the view's layer is on";
  EXPECT_EQ(detail().tp_cnt, 1) << "a tap anywhere turns the page";
  // With two pages, forward and backward both land on the other page. The table therefore proves
  // that each key turns the page, not which way it goes.
  const std::vector<std::pair<std::uint16_t, int>> turns = {
      {Korvex::PAD_KEY_RIGHT, 1}, {Korvex::PAD_BUTTON_A, 0}, {Korvex::PAD_KEY_UP, 1}, {Korvex::PAD_KEY_LEFT, 0}};
  for (const auto& [key, page] : turns) {
    Press(key);
    EXPECT_EQ(k().St.exception_page, page) << key;
  }
  Press(Korvex::PAD_BUTTON_B);
  ASSERT_TRUE(Until([this] { return AtRest(); }));
  EXPECT_EQ(detail().tp_cnt, 2);
  EXPECT_EQ(k().Bgwk[0].Bg256_no, listBg);
}

TEST_F(CourtRecordDetail, TheMapViewRunsTheHookAndLScrolls) {
  OpenDetail({kMapView, kPlain});
  Press(Korvex::PAD_BUTTON_A);
  ASSERT_TRUE(Until([this] { return detail().Rno_1 == DETAIL_RO1_SPECIAL && detail().Rno_2 == 3 && !k().Sub_window_busy(); }));
  EXPECT_EQ(detail().tp_cnt, 0) << "a single view has no page rectangle";
  Press(Korvex::PAD_BUTTON_L);
  // L leaves the waiting step 3 for the scrolling step 7. B is pressed only after the scroll has
  // returned to step 3.
  EXPECT_EQ(detail().Rno_2, 7);
  EXPECT_EQ(k().Bgwk[1].Bg256_scroll_speed_x, 6);
  ASSERT_TRUE(Until([this] { return detail().Rno_2 == 3; }));
  Press(Korvex::PAD_BUTTON_B);
  EXPECT_TRUE(Until([this] { return AtRest(); }));
}

TEST_F(CourtRecordDetail, TheTutorialWalksToItsEntryAndOpensTheThreeDView) {
  std::uint8_t chosen = 0;
  k().Evidence().Set_evidence_id = [&](std::uint8_t id) { chosen = id; };
  Fill({kPlain, kModel, kPlain + 1});
  // The layer bit is set beforehand so that the check at the end sees it being cleared, not merely
  // never set.
  k().Reg.DISPCNT2 |= 0x200u;
  // OpenDetail is not used because no test input may pick the entry: after the one list request,
  // the tutorial itself moves the cursor to index 1, opens the detail and then the 3D view. That
  // longer walk has a limit of 600 frames.
  sw().tutorial = 1;  // its entry is the model's
  SetRno(sw().Rtn[0], SwRno(SW_HOUTEI, 4));
  SwPush(sw(), SwRno(SW_HOUTEI, 4), SwRno(SW_STATUS));
  sw().req = SW_REQ_STATUS;
  ASSERT_TRUE(Until([this] { return sw().Top().Rno_0 == SW_STATUS_3D; }, 600)) << RnoOf(sw().Top());
  EXPECT_EQ(chosen, k().Note_data_tbl[kModel].objid);
  EXPECT_EQ(sw().note.item_cursor, 1);
  EXPECT_EQ(RnoOf(sw().Rtn[sw().stack - 1]), SwRno(SW_STATUS_DETAIL, DETAIL_RO1_BACK));
  EXPECT_FALSE(k().Reg.DISPCNT2 & 0x200u) << "the detail's frame layer is off under the 3D view";
  EXPECT_FALSE(k().disp_detail_ntdt);
}

// --- leaving, presenting, requests ---

TEST_F(CourtRecordDetail, BReturnsToTheList) {
  OpenDetail(Plain(3));
  Press(Korvex::PAD_BUTTON_B);
  EXPECT_EQ(sw().Top().Rno_0, SW_STATUS);
  // One frame is enough to hand control back, so the list is still in its returning state here,
  // with the detail text already off.
  EXPECT_EQ(sw().Top().Rno_1, STATUS_LIST_RO1_FROM_DETAIL);
  EXPECT_FALSE(k().disp_detail_ntdt);
}

TEST_F(CourtRecordDetail, RequestsWithoutARowAreDroppedAndItStillSteps) {
  for (std::uint8_t req : {SW_REQ_STATUS, SW_REQ_STATUS_EXIT, SW_REQ_STATUS_SETU}) {
    // Each request starts from a fresh engine, so the step made for one cannot affect the next.
    Renew();
    OpenDetail(Plain(3));
    // Capturing starts after the detail is open, so only errors logged from the request onwards
    // are counted.
    ErrorLogCapture log;
    sw().req = req;
    Frame();
    EXPECT_EQ(sw().req, 0) << int{req};
    EXPECT_FALSE(log.errors.empty());
    Press(Korvex::PAD_KEY_RIGHT);
    EXPECT_EQ(detail().Rno_1, DETAIL_RO1_PAGE_CHANGE) << int{req};
  }
}

TEST_F(CourtRecordDetail, APresentNothingTakesKeepsBrowsing) {
  OpenDetail(Plain(3));
  // The bottom window is swapped after opening, so the present request finds a window that does
  // not take it. The detail must log that and keep its two touch rectangles.
  SetRno(sw().Rtn[0], SwRno(SW_POINT));
  ErrorLogCapture log;
  sw().req = SW_REQ_STATUS_TUKITUKERU;
  Frame();
  EXPECT_TRUE(AtRest());
  EXPECT_EQ(detail().tp_cnt, 2);
  EXPECT_FALSE(log.errors.empty());
}

TEST_F(CourtRecordDetail, PresentingInCourtHandsOverToTheCourtWindow) {
  OpenDetail(Plain(3), 0, 1, STATUS_OPEN_TRIAL);
  Frame();
  EXPECT_GT(presentChecks, 0);
  EXPECT_EQ(k().St.page_now, 1);
  sw().req = SW_REQ_STATUS_TUKITUKERU;
  // An empty stack means both the detail and the list are gone, leaving the court window at the
  // bottom as the top routine.
  ASSERT_TRUE(Until([this] { return sw().stack == 0; }));
  EXPECT_EQ(sw().Top().Rno_0, SW_HOUTEI);
}

TEST_F(CourtRecordDetail, TheTextToggleFlipsInTheEnglishLayoutOnly) {
  for (std::uint8_t language : {Korvex::LANGUAGE_USA, Korvex::LANGUAGE_JAPAN}) {
    Renew();
    // The language is set after Renew and before opening, so the detail is opened with it already
    // in force.
    k().Gwk.Language_flag = language;
    OpenDetail(Plain(3));
    ASSERT_TRUE(k().disp_detail_ntdt);
    TouchStart(125, 120);
    Frame();
    // A whole tap takes three frames: touch, release and no touch. The text ends up hidden in the
    // first language and still shown in the second.
    k().TpWk.state = TP_WK::TP_RELEASE;
    Frame();
    NoTouch();
    Frame();
    EXPECT_EQ(k().disp_detail_ntdt, language == Korvex::LANGUAGE_JAPAN) << int{language};
  }
}

TEST_F(CourtRecordDetail, TheBarRequestFollowsTheModeAndTheExamineButton) {
  OpenDetail({kModel, kPlain});
  SetBarReq(k(), sw(), SW_STATUS_DETAIL);
  EXPECT_EQ(sw().bar_req, 16);
  // The cursor moves from the model to the plain entry, which changes the request from 16 to 18.
  // Trial mode on that same plain entry then gives 26.
  sw().note.item_cursor = 1;
  SetBarReq(k(), sw(), SW_STATUS_DETAIL);
  EXPECT_EQ(sw().bar_req, 18);
  k().Gwk.Rno_3 = STATUS_OPEN_TRIAL;
  SetBarReq(k(), sw(), SW_STATUS_DETAIL);
  EXPECT_EQ(sw().bar_req, 26);
  // Clearing the request first makes a write visible: called for the list's window, SetBarReq must
  // leave it at 0.
  sw().bar_req = 0;
  SetBarReq(k(), sw(), SW_STATUS);
  EXPECT_EQ(sw().bar_req, 0);
}

}  // namespace
}  // namespace kxtest
