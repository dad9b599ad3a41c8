// The court record detail and the profiles on the booted game with scenario 15's page: the page
// fills the record with an entry of every kind the detail shows, then asks for the profiles as
// a print's person, a footprint's and a question. Real touches open an entry's detail from the
// list, swipe and tap the arrows through the entries, turn a view's pages and go back; on the
// profiles they pick a card, open its page, close it and present. The detail at rest, mid-slide
// and half-flipped, the view, the profiles list, a profile page and the present flash are
// compared with golden pictures of the touch screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "app/app_core.h"
#include "engine/sub_window_req.h"
#include "scenario/court_record.h"
#include "subwindow/sw_houtei.h"
#include "subwindow/sw_human.h"
#include "subwindow/sw_human_detail.h"
#include "subwindow/sw_note_page.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_status.h"
#include "subwindow/sw_status_detail.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/platform/render/golden.h"
#include "tests/support/booted_pack.h"
#include "tests/support/frame_host.h"
#include "tests/support/story_scene.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

constexpr std::uint8_t kScenario = 15;
constexpr std::uint8_t kPaged = 203;  // the record's third entry
constexpr std::uint16_t kQuestionAnswer = 130;  // the block's third message

template <class Rect>
float X(const Rect& r) {
  return 4.0f * (r.x + r.w / 2.0f);
}
template <class Rect>
float Y(const Rect& r) {
  return 4.0f * (r.y + r.h / 2.0f);
}
const RECT& Button(int n) { return sw_obj_info_tbl[static_cast<std::size_t>(n)].rect; }

class RecordDetailScene : public BootedPackTest {
 protected:
  Korvex& k() { return engine(); }
  SUB_WINDOW_WK& sw() { return k().SwWk; }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 600) { return fh_.StepUntil(pred, frames); }
  bool PageWaits() { return StoryScene::WaitsAtAPage(k()); }
  bool CourtAtRest() {
    return sw().stack == 0 && sw().Rtn[0].Rno_0 == SW_HOUTEI && sw().Rtn[0].Rno_1 == SW_HOUTEI_MAIN &&
           !k().Sub_window_busy() && sw().Srtn[SW_OBJ_BTN05].Rno_0 == 2;
  }
  bool At(std::uint8_t window, std::uint8_t step) {
    return sw().Top().Rno_0 == window && sw().Top().Rno_1 == step && sw().Top().Rno_2 == 0 &&
           !k().Sub_window_busy();
  }
  bool ListAtRest() { return At(SW_STATUS, STATUS_LIST_RO1_MAIN); }
  bool DetailAtRest() { return At(SW_STATUS_DETAIL, DETAIL_RO1_MAIN); }
  bool ProfilesAtRest() { return At(SW_HUMAN, RNO1_HUMANLIST_MAIN); }
  bool ProfilePageAtRest() { return At(SW_HUMAN_DETAIL, RNO1_HUMANDETAIL_MAIN); }
  void Tap(float x, float y) { fh_.TapAt(fh_.frame() + 1, x, y); }
  void TapButton(int n) { Tap(X(Button(n)), Y(Button(n))); }
  void TapCard(int slot) {
    const auto& r = kx::tables::cur_rect_tbl[static_cast<std::size_t>(slot)];
    Tap(X(r), Y(r));
  }
  // A drag across the detail's swipe area, in touch units, one step a frame.
  void Drag(int fromX, int toX, int y, int step) {
    auto f = fh_.frame() + 1;
    fh_.TouchDownAt(f, 4.0f * fromX, 4.0f * y);
    int x = fromX;
    while (x != toX) {
      x = step > 0 ? std::min(x + step, toX) : std::max(x + step, toX);
      fh_.TouchMoveAt(++f, 4.0f * x, 4.0f * y);
    }
    fh_.TouchUpAt(++f, 4.0f * toX, 4.0f * y);
  }
  plat::Image TouchScreen() { return Crop(fh_.Screenshot(), 0, 768, 1024, 768); }
  std::string State() {
    const auto& t = sw().Top();
    return "routine " + std::to_string(k().Gwk.Rno_0) + "/" + std::to_string(k().Gwk.Rno_1) + " window " +
           std::to_string(t.Rno_0) + "/" + std::to_string(t.Rno_1) + "/" + std::to_string(t.Rno_2) + " stack " +
           std::to_string(sw().stack) + " message " + std::to_string(k().Mess.now_no) + " busy " +
           std::to_string(k().Sub_window_busy()) + " mode " + std::to_string(t.Rno_3) + " examine " +
           std::to_string(sw().obj_flag[SW_OBJ_BTN0C]);
  }
  void Start() {
    static constexpr std::array<std::uint8_t, 2> kEmptyRecord{254, 255};
    StoryScene::Start(k(), kScenario);
    k().Note_init_data[kScenario] = kEmptyRecord;
    kx::scenario::Status_init(k(), k().Gwk, k().St);
    ASSERT_TRUE(Until([&] { return PageWaits() && CourtAtRest(); })) << State();
  }
  std::uint8_t DetailEntry() {
    return k().St.item_file[static_cast<std::size_t>(sw().note.item_page * 8 + sw().note.item_cursor)];
  }

};

TEST_F(RecordDetailScene, TouchesOpenStepFlipAndViewTheDetail) {
  Start();
  ASSERT_EQ(k().St.item_page_max, 6) << "the page's evidence";

  TapButton(SW_OBJ_BTN05);
  ASSERT_TRUE(Until([&] { return ListAtRest(); })) << State();
  TapCard(0);
  ASSERT_TRUE(Until([&] { return DetailAtRest(); })) << "a touch and release on an entry: " << State();
  fh_.Step(2);
  EXPECT_TRUE(MatchesGolden("record_detail_rest", TouchScreen()));

  // A drag to the left steps on; the picture mid-slide.
  Drag(180, 100, 80, -8);
  ASSERT_TRUE(Until([&] { return sw().Top().Rno_1 == DETAIL_RO1_PAGE_CHANGE && sw().Top().Rno_2 == 1; }, 30))
      << State();
  fh_.Step(4);
  EXPECT_TRUE(MatchesGolden("record_detail_slide", TouchScreen()));
  ASSERT_TRUE(Until([&] { return DetailAtRest(); })) << State();
  EXPECT_EQ(sw().note.item_cursor, 1);

  // The right arrow steps on to the paged view's entry.
  const auto& arrow = kx::tables::status_tp_tbl[1];
  Tap(X(arrow), 4.0f * (arrow.y - DETAIL_OFFSET_Y + arrow.h / 2.0f));
  ASSERT_TRUE(Until([&] { return DetailAtRest() && sw().note.item_cursor == 2; }, 120)) << State();
  ASSERT_EQ(DetailEntry(), kPaged);

  // The list switch flips to the profiles; half-way it stands on edge.
  TapButton(SW_OBJ_BTN07);
  ASSERT_TRUE(Until([&] { return sw().Top().Rno_1 == DETAIL_RO1_MODE_CHANGE && sw().note.rotate >= 0x3000; }, 60))
      << State();
  EXPECT_TRUE(MatchesGolden("record_detail_half_flip", TouchScreen()));
  ASSERT_TRUE(Until([&] { return DetailAtRest() && sw().note.current_mode == 1; })) << State();
  TapButton(SW_OBJ_BTN13);
  ASSERT_TRUE(Until([&] { return DetailAtRest() && sw().note.current_mode == 0; })) << State();

  // The view of two pages: a tap turns it, the back button leaves it.
  Tap(X(Button(SW_OBJ_BTN0C)), Y(Button(SW_OBJ_BTN0C)) - 4.0f * DETAIL_OFFSET_Y);  // raised over the detail
  ASSERT_TRUE(Until([&] { return sw().Top().Rno_1 == DETAIL_RO1_SPECIAL && sw().Top().Rno_2 == 3 &&
                                 !k().Sub_window_busy() && k().Gwk.Fade_status2 == 0; }))
      << State();
  fh_.Step(2);
  EXPECT_TRUE(MatchesGolden("record_detail_view", TouchScreen()));
  Tap(512, 300);
  ASSERT_TRUE(Until([&] { return k().St.exception_page == 1; }, 30)) << State();
  Tap(512, 300);
  ASSERT_TRUE(Until([&] { return k().St.exception_page == 0; }, 30)) << "the pages wrap: " << State();
  TapButton(SW_OBJ_BTN14);
  ASSERT_TRUE(Until([&] { return DetailAtRest(); })) << State();

  TapButton(SW_OBJ_BTN03);
  ASSERT_TRUE(Until([&] { return ListAtRest(); })) << "the back button: " << State();
}

TEST_F(RecordDetailScene, TouchesPickAndPresentTheProfilesAndTheScriptGoesOn) {
  Start();
  Tap(StoryScene::kNextX, StoryScene::kNextY);
  ASSERT_TRUE(Until([&] { return ProfilesAtRest(); })) << "the print's person: " << State();
  fh_.Step(2);
  EXPECT_TRUE(MatchesGolden("profiles_list", TouchScreen()));

  TapCard(2);  // a touch and release: the card is picked and its page opens
  ASSERT_TRUE(Until([&] { return ProfilePageAtRest(); })) << State();
  EXPECT_EQ(sw().note.man_cursor, 2);
  fh_.Step(2);
  EXPECT_TRUE(MatchesGolden("profile_page", TouchScreen()));
  TapButton(SW_OBJ_BTN03);
  ASSERT_TRUE(Until([&] { return ProfilesAtRest(); })) << State();

  TapButton(SW_OBJ_BTN28);
  ASSERT_TRUE(Until([&] { return CourtAtRest(); })) << State();
  EXPECT_EQ(k().SwFlag, 2) << "the card to the script";

  Tap(StoryScene::kNextX, StoryScene::kNextY);
  ASSERT_TRUE(Until([&] { return ProfilesAtRest() && sw().Top().Rno_3 == 4; })) << "the footprint's: " << State();
  TapCard(5);
  ASSERT_TRUE(Until([&] { return ProfilePageAtRest(); })) << State();
  TapButton(SW_OBJ_BTN28);
  ASSERT_TRUE(Until([&] { return CourtAtRest(); })) << "presented from the page: " << State();
  EXPECT_EQ(k().SwFlag, 5);

  Tap(StoryScene::kNextX, StoryScene::kNextY);
  ASSERT_TRUE(Until([&] { return ProfilesAtRest() && sw().Top().Rno_3 == 7; })) << "the question: " << State();
  TapButton(SW_OBJ_BTN0E);
  ASSERT_TRUE(Until([&] { return k().Gwk.Fade_status2 != 0; }, 30)) << State();
  fh_.Step(2);
  EXPECT_TRUE(MatchesGolden("profiles_present_flash", TouchScreen()));
  ASSERT_TRUE(Until([&] { return k().Mess.now_no == kQuestionAnswer; }, 600)) << "the answer: " << State();
}

}  // namespace
}  // namespace kxtest
