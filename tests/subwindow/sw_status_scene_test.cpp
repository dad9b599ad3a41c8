// The court record list on the booted game: scenario 11's stand-in trial page fills the record
// with twenty-one pieces of evidence and three profiles. Real touches on the court window's
// court-record button open the list, touches on entries and on the page arrow browse it, the
// list-switch button flips to the profiles and the back button closes it; on the page that
// demands evidence the present button presents the selected entry and the reply starts. The
// flip-in, the list at rest, a page sliding, the profiles and the fly-off are compared with
// golden pictures of the touch screen.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "app/app_core.h"
#include "engine/sub_window_req.h"
#include "scenario/court_record.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_houtei.h"
#include "subwindow/sw_note_page.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_status.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/platform/render/golden.h"
#include "tests/support/booted_pack.h"
#include "tests/support/frame_host.h"
#include "tests/support/story_scene.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

constexpr std::uint8_t kScenario = 11;
constexpr std::uint16_t kDemand = 129, kRight = 150;
constexpr std::uint8_t kProof = 97;  // the entry the page's rule answers, the 18th of the record

// A button's or rectangle's middle in the 1024 x 768 units a touch takes.
template <class Rect>
float X(const Rect& r) {
  return 4.0f * (r.x + r.w / 2.0f);
}
template <class Rect>
float Y(const Rect& r) {
  return 4.0f * (r.y + r.h / 2.0f);
}
const RECT& Button(int n) { return sw_obj_info_tbl[static_cast<std::size_t>(n)].rect; }

class CourtRecordScene : public BootedPackTest {
 protected:
  Korvex& k() { return engine(); }
  SUB_WINDOW_WK& sw() { return k().SwWk; }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 600) { return fh_.StepUntil(pred, frames); }
  bool PageWaits() { return StoryScene::WaitsAtAPage(k()); }
  bool CourtAtRest() {
    return sw().stack == 0 && sw().Rtn[0].Rno_0 == SW_HOUTEI && sw().Rtn[0].Rno_1 == SW_HOUTEI_MAIN &&
           !k().Sub_window_busy() && sw().Srtn[SW_OBJ_BTN05].Rno_0 == 2;
  }
  bool ListAtRest() {
    return sw().Top().Rno_0 == SW_STATUS && sw().Top().Rno_1 == STATUS_LIST_RO1_MAIN && !k().Sub_window_busy();
  }
  void Tap(float x, float y) { fh_.TapAt(fh_.frame() + 1, x, y); }
  void TapButton(int n) { Tap(X(Button(n)), Y(Button(n))); }
  // A touch on an entry that slides off before it lifts: the cursor moves, no detail opens.
  void TouchEntry(int slot) {
    const auto& r = kx::tables::cur_rect_tbl[static_cast<std::size_t>(slot)];
    const auto f = fh_.frame() + 1;
    fh_.TouchDownAt(f, X(r), Y(r));
    fh_.TouchMoveAt(f + 3, 512, 740);
    fh_.TouchUpAt(f + 4, 512, 740);
    fh_.Step(6);
  }
  void TapRightArrow() { Tap(X(kx::tables::status_tp_tbl[1]), Y(kx::tables::status_tp_tbl[1])); }
  plat::Image TouchScreen() { return Crop(fh_.Screenshot(), 0, 768, 1024, 768); }
  std::string State() {
    const auto& t = sw().Top();
    return "routine " + std::to_string(k().Gwk.Rno_0) + "/" + std::to_string(k().Gwk.Rno_1) + " window " +
           std::to_string(t.Rno_0) + "/" + std::to_string(t.Rno_1) + "/" + std::to_string(t.Rno_2) + " stack " +
           std::to_string(sw().stack) + " message " + std::to_string(k().Mess.now_no) + " busy " +
           std::to_string(k().Sub_window_busy());
  }
  void Start() {
    static constexpr std::array<std::uint8_t, 2> kEmptyRecord{254, 255};
    StoryScene::Start(k(), kScenario);
    // The trial's opening fill, on an empty record: the page fills it.
    k().Note_init_data[kScenario] = kEmptyRecord;
    kx::scenario::Status_init(k(), k().Gwk, k().St);
    ASSERT_TRUE(Until([&] { return PageWaits() && CourtAtRest(); })) << State();
  }

};

TEST_F(CourtRecordScene, TouchesOpenBrowseFlipAndCloseTheList) {
  Start();
  ASSERT_EQ(k().St.item_page_max, 20) << "the page's evidence";
  ASSERT_EQ(k().St.name_page_max, 3);

  TapButton(SW_OBJ_BTN05);
  ASSERT_TRUE(
      Until([&] { return sw().Top().Rno_0 == SW_STATUS && sw().note.rotate >= 130 && sw().note.rotate < 180; }, 120))
      << State();
  EXPECT_TRUE(MatchesGolden("court_record_flip_in", TouchScreen()));

  ASSERT_TRUE(Until([&] { return ListAtRest(); })) << State();
  fh_.Step(2);
  EXPECT_EQ(sw().note.item_cursor, 0);
  EXPECT_TRUE(MatchesGolden("court_record_page0", TouchScreen()));

  TouchEntry(5);
  EXPECT_EQ(sw().note.item_cursor, 5);
  EXPECT_TRUE(ListAtRest()) << "a touch that slides off opens nothing: " << State();

  TapRightArrow();
  ASSERT_TRUE(Until(
      [&] { return sw().Top().Rno_1 == STATUS_LIST_RO1_PAGE_CHANGE && sw().Top().Rno_2 == 1 && SlideInX(k()) <= 128; },
      30))
      << State();
  EXPECT_TRUE(MatchesGolden("court_record_page_slide", TouchScreen()));
  ASSERT_TRUE(Until([&] { return ListAtRest(); })) << State();
  EXPECT_EQ(sw().note.item_page, 1);
  EXPECT_EQ(sw().note.item_cursor, 0) << "a turned page starts on its first entry";

  TapButton(SW_OBJ_BTN07);
  ASSERT_TRUE(Until([&] { return ListAtRest() && sw().note.current_mode == 1; })) << State();
  fh_.Step(2);
  EXPECT_TRUE(MatchesGolden("court_record_profiles", TouchScreen()));

  TapButton(SW_OBJ_BTN03);
  ASSERT_TRUE(Until([&] { return CourtAtRest(); })) << "the court window resumes: " << State();
  EXPECT_EQ(k().Gwk.Rno_0, Korvex::RNO0_SAIBAN);
  EXPECT_TRUE(PageWaits()) << "on the page it left";
}

TEST_F(CourtRecordScene, ThePresentButtonPresentsTheSelectedEntryAndTheReplyStarts) {
  Start();
  // On past the added entry's panel to the demand, which opens the list for presenting.
  for (int i = 0; i < 6 && !(k().Mess.now_no == kDemand && ListAtRest()); ++i) {
    ASSERT_TRUE(Until(
        [&] {
          const bool panel = k().Gwk.Rno_0 == Korvex::RNO0_NOTE_ADD_DISP && k().St.bg_x_speed == 0;
          return ListAtRest() || (PageWaits() && (panel || CourtAtRest()));
        },
        900))
        << State();
    if (!ListAtRest()) Tap(512, 480);
    fh_.Step(3);
  }
  ASSERT_TRUE(Until([&] { return k().Mess.now_no == kDemand && ListAtRest(); }, 300)) << State();
  EXPECT_EQ(k().Gwk.Rno_3, STATUS_OPEN_TRIAL);
  EXPECT_FALSE(sw().obj_flag[SW_OBJ_BTN03] & SW_OBJ_FLAG_DISP) << "no way back while the court waits";

  // The proof is the second entry of the third page: the left arrow wraps there.
  Tap(X(kx::tables::status_tp_tbl[0]), Y(kx::tables::status_tp_tbl[0]));
  ASSERT_TRUE(Until([&] { return ListAtRest() && sw().note.item_page == 2; }, 60)) << State();
  TouchEntry(1);
  ASSERT_EQ(k().St.item_file[static_cast<std::size_t>(2 * 8 + sw().note.item_cursor)], kProof);

  // The cut-in before a demanded present is not built: its end signal stands in.
  k().Mess.op_work[7] = 0xFFFC;
  TapButton(SW_OBJ_BTN0E);
  ASSERT_TRUE(Until([&] { return sw().Top().Rno_1 == STATUS_LIST_RO1_THRUST; }, 30)) << State();
  // The icon waits ten frames before it flies; the objection's flash of the screens is over by then.
  ASSERT_TRUE(Until([&] { return sw().Top().rtn3d[NOTE_CURSOR_SLOT].flag == 1; }, 40)) << State();
  ASSERT_TRUE(Until([&] { return k().Gwk.Fade_status2 == 0 || sw().Top().rtn3d[NOTE_CURSOR_SLOT].flag != 1; }, 20));
  fh_.Step(1);
  EXPECT_EQ(sw().Top().rtn3d[NOTE_CURSOR_SLOT].flag, 1) << "the icon still flies";
  EXPECT_TRUE(MatchesGolden("court_record_fly_off", TouchScreen()));
  ASSERT_TRUE(Until([&] { return sw().stack == 0 && sw().Rtn[0].Rno_0 == SW_HOUTEI; }, 120)) << State();
  ASSERT_TRUE(Until([&] { return k().Mess.now_no == kRight; }, 300)) << "the reply: " << State();
}

}  // namespace
}  // namespace kxtest
