// The stand-in trial of scenario 3 played headless on the booted game from the pack's message
// file: from the trial's opening through the testimony to its cross-examination, where the
// statements are stepped through and a press, a wrong present and the right one are made by
// touches on the cross-examination window, the court window and the court record list. The testimony banner, the press, the wrong present's life gauge, the objection and the
// added evidence are compared with their golden pictures.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>

#include "app/app_core.h"
#include "engine/sub_window_req.h"
#include "scenario/court_record.h"
#include "scenario/trial_part.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_quest.h"
#include "subwindow/sw_status.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/platform/render/golden.h"
#include "tests/support/frame_host.h"
#include "tests/support/trial_windows.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;

constexpr std::uint16_t kSecondStatement = 130, kSecondPress = 133, kObjection = 136;
constexpr std::uint8_t kAddedEntry = 24;
// Buttons by number: press (L) and court record (R) of the cross-examination, the court
// window's court record (R).
constexpr int kPressButton = 14, kQuestRecordButton = 13, kCourtRecordButton = 4;

// The middle of a rectangle in 256 x 192 units, in the 1024 x 768 units a tap takes.
template <class Rect>
std::pair<float, float> Middle(const Rect& r) {
  return {4.0f * (r.x + r.w / 2.0f), 4.0f * (r.y + r.h / 2.0f)};
}

class TrialRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
    TrialWindows::StartTrial(engine());
  }
  static FrameHost::Options WithGl() {
    FrameHost::Options o;
    o.gl = true;
    o.assetsDir = std::filesystem::path(KX_TEST_BINARY_DIR) / "pack";
    return o;
  }
  Korvex& engine() { return *AppCore::SharedInstance()->Korvex(); }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 600) { return fh_.StepUntil(pred, frames); }
  bool PageWaits() { return (engine().Mess.status & Korvex::MES_ST_RT_WAIT) != 0; }
  bool StatementWaits(std::uint16_t no) {
    const Korvex& k = engine();
    return k.Gwk.Rno_0 == Korvex::RNO0_QUESTIONING && k.Gwk.Rno_1 == sc::QUESTIONING_MAIN &&
           (k.Mess.status & Korvex::MES_ST_LOOP) != 0 && k.Mess.now_no == no;
  }
  void Tap(const TrialWindows::Area& a) { fh_.TapAt(fh_.frame() + 1, TrialWindows::X(a), TrialWindows::Y(a)); }
  template <class Rect>
  void Tap(const Rect& r) {
    const auto [x, y] = Middle(r);
    fh_.TapAt(fh_.frame() + 1, x, y);
  }
  void TapButton(int n) { Tap(kx::subwindow::sw_obj_info_tbl[static_cast<std::size_t>(n)].rect); }
  // The statement buttons are in and the statement waits for a touch.
  bool QuestionReady() {
    const auto& top = engine().SwWk.Top();
    return top.Rno_0 == kx::engine::SW_QUEST && top.Rno_1 == kx::subwindow::SW_QUEST_MAIN &&
           top.rtn3d[kx::subwindow::SW_QUEST_BUTTON_SLOT].Rno_0 == kx::subwindow::QUEST_BUTTON_MAIN;
  }
  // A touch on the back strip or on the large area of the statement buttons.
  void Step(int area) {
    ASSERT_TRUE(Until([&] { return QuestionReady(); })) << "the statement buttons are not there: " << State();
    Tap(kx::tables::quest_touch_tbl[static_cast<std::size_t>(area)]);
  }
  // Touches "next" at each page until the predicate holds; a page that holds while a banner
  // plays is touched again.
  bool NextUntil(const std::function<bool()>& pred, int touches = 16) {
    for (int i = 0; i < touches; ++i) {
      if (!Until([&] { return pred() || PageWaits(); })) return false;
      if (pred()) return true;
      Tap(TrialWindows::kNext);
      Until([&] { return !PageWaits(); }, 30);
    }
    return pred();
  }
  // R opens the court record for presenting (the court record button of the window on top); a
  // touch selects the entry (sliding off before it lifts, so that no detail opens) and the
  // present button presents it.
  void Present(std::uint8_t index) {
    namespace sub = kx::subwindow;
    const bool question = engine().SwWk.Top().Rno_0 == kx::engine::SW_QUEST;
    const int button = question ? kQuestRecordButton : kCourtRecordButton;
    ASSERT_TRUE(Until([&] { return engine().SwWk.Srtn[static_cast<std::size_t>(button)].Rno_0 == 2; }))
        << "the court record button did not come in";
    TapButton(button);
    const auto& sw = engine().SwWk;
    ASSERT_TRUE(Until([&] {
      return sw.Top().Rno_0 == kx::engine::SW_STATUS && sw.Top().Rno_1 == sub::STATUS_LIST_RO1_MAIN &&
             !engine().Sub_window_busy();
    })) << "the record did not open";
    const auto [x, y] = Middle(kx::tables::cur_rect_tbl[index]);
    const auto f = fh_.frame() + 1;
    fh_.TouchDownAt(f, x, y);
    fh_.TouchMoveAt(f + 3, 512, 740);
    fh_.TouchUpAt(f + 4, 512, 740);
    fh_.Step(6);
    ASSERT_EQ(sw.note.item_cursor, index);
    TapButton(sub::SW_OBJ_BTN0E);
    ASSERT_TRUE(Until([&] { return engine().Gwk.Rno_0 == Korvex::RNO0_QUESTIONING; })) << "the present was not made";
  }
  kx::nitro::OBJ_WORK* Find(std::uint16_t id) { return engine().KX_FindObjWork(id); }
  // Where the trial stands, for a failure's message.
  std::string State() {
    const Korvex& k = engine();
    return "routine " + std::to_string(k.Gwk.Rno_0) + "/" + std::to_string(k.Gwk.Rno_1) + "/" +
           std::to_string(k.Gwk.Rno_2) + " message " + std::to_string(k.Mess.now_no) + " status " +
           std::to_string(k.Mess.status) + " window " + std::to_string(k.SwWk.Top().Rno_0) + " fade " +
           std::to_string(k.Gwk.Fade_status) + " busy " + std::to_string(k.Sub_window_busy());
  }
  plat::Image StoryScreen() { return Crop(fh_.Screenshot(), 0, 0, 1024, 768); }

  FrameHost fh_{WithGl()};
};

TEST_F(TrialRun, TheRightPresentAfterAPressAndAWrongOneReachesItsJump) {
  Korvex& k = engine();
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 == Korvex::RNO0_SAIBAN && k.Gwk.Rno_1 == sc::SAIBAN_MAIN; }));
  EXPECT_EQ(k.St.item_page_max, 3);

  // The opening calls the witness; the testimony's banner meets in the middle.
  ASSERT_TRUE(NextUntil([&] { return k.Gwk.Rno_0 == Korvex::RNO0_TESTIMONY; }));
  ASSERT_TRUE(Until([&] { return Find(kx::tables::OBJID_SYOGEN_0) != nullptr; })) << "no testimony banner";
  fh_.Step(4);
  EXPECT_TRUE(MatchesGolden("trial_testimony_banner", StoryScreen()));

  // Three statements, then the cross-examination, whose banner waits for its window.
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(129); })) << "the first statement was not reached: " << State();
  EXPECT_EQ(k.Gwk.Bk_start_mess, 128);
  EXPECT_EQ(k.SwWk.Top().Rno_0, kx::engine::SW_QUEST);
  Step(1);
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecondStatement); }));
  Step(1);
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecondStatement + 1); }));
  Step(0);  // back to the second statement
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecondStatement); }));

  // The press: the shout, the cut-in, then the press conversation.
  ASSERT_TRUE(Until([&] { return QuestionReady() && k.SwWk.Srtn[kPressButton].Rno_0 == 2; }));
  TapButton(kPressButton);
  ASSERT_TRUE(Until([&] { return k.Gwk.Rno_1 == sc::QUESTIONING_YUSABURI; }));
  EXPECT_NE(Find(kx::tables::OBJID_MATTA), nullptr);
  ASSERT_TRUE(Until([&] { return k.Mess.now_no == kSecondPress && PageWaits(); }));
  EXPECT_TRUE(MatchesGolden("trial_press", StoryScreen()));
  ASSERT_TRUE(NextUntil([&] { return StatementWaits(kSecondStatement + 1); }));
  // The press conversation brings the cross-examination back at the next statement; its back
  // strip returns to the second.
  Step(0);
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecondStatement); })) << State();

  // A wrong entry (22): a reply of the system block costs two life points, then the statement
  // plays again.
  const auto hp = k.Gwk.gauge_hp;
  Present(1);
  ASSERT_TRUE(Until([&] { return k.Mess.now_no >= 33 && k.Mess.now_no <= 36 && PageWaits(); })) << State();
  Tap(TrialWindows::kNext);
  ASSERT_TRUE(Until([&] { return k.Gwk.gauge_rno_0 == Korvex::LIFEGAUGE_DMG; })) << "no damage";
  fh_.Step(10);
  EXPECT_TRUE(MatchesGolden("trial_wrong_present_gauge", StoryScreen()));
  ASSERT_TRUE(Until([&] { return StatementWaits(kSecondStatement); }));
  EXPECT_EQ(k.Gwk.gauge_hp, hp - 2);

  // The right entry (21): the objection, its cut-in, the jump and the evidence it adds.
  Present(0);
  EXPECT_NE(Find(kx::tables::OBJID_IGIARI), nullptr);
  fh_.Step(12);  // past the flash
  EXPECT_TRUE(MatchesGolden("trial_objection", StoryScreen()));
  ASSERT_TRUE(Until([&] { return k.Mess.now_no == kObjection; })) << "the jump was not started";
  EXPECT_EQ(k.Gwk.Rno_0_bk, Korvex::RNO0_SAIBAN);
  ASSERT_TRUE(NextUntil([&] { return k.Gwk.Rno_0 == Korvex::RNO0_NOTE_ADD_DISP; }));
  ASSERT_TRUE(Until([&] { return k.St.bg_x_speed == 0 && PageWaits(); })) << "the panel did not come to rest";
  EXPECT_TRUE(MatchesGolden("trial_evidence_added", fh_.Screenshot()));
  bool added = false;
  for (int i = 0; i < k.St.item_page_max; ++i) added |= k.St.item_file[static_cast<std::size_t>(i)] == kAddedEntry;
  EXPECT_TRUE(added);
}

}  // namespace
}  // namespace kxtest
