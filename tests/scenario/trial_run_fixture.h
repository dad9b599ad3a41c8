#pragma once
// The booted game with screens for the trial's runs: the court window's next button, the
// cross-examination window's statements and buttons, and presenting from the court record
// list by touches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "scenario/trial_part.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_quest.h"
#include "subwindow/sw_status.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/platform/render/golden.h"
#include "tests/scenario/investigation_run_fixture.h"
#include "tests/support/trial_windows.h"

namespace kxtest {

class TrialRunTest : public InvestigationRunTest {
 protected:
  // Buttons by number: press (L) and court record (R) of the cross-examination, the court
  // window's court record (R).
  static constexpr int kPressButton = 14, kQuestRecordButton = 13, kCourtRecordButton = 4;

  // The middle of a rectangle in 256 x 192 units, in the 1024 x 768 units a tap takes.
  template <class Rect>
  static std::pair<float, float> Middle(const Rect& r) {
    return {4.0f * (r.x + r.w / 2.0f), 4.0f * (r.y + r.h / 2.0f)};
  }
  bool StatementWaits(std::uint16_t no) {
    const Korvex& k = engine();
    return k.Gwk.Rno_0 == Korvex::RNO0_QUESTIONING && k.Gwk.Rno_1 == kx::scenario::QUESTIONING_MAIN &&
           (k.Mess.status & Korvex::MES_ST_LOOP) != 0 && k.Mess.now_no == no;
  }
  using InvestigationRunTest::Tap;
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
  // A wrong entry presented at statement `no`: a reply of the system block costs two life points
  // (the gauge's damage compared with the golden picture), then the statement plays again.
  void WrongPresent(std::uint8_t index, std::uint16_t no, const std::string& golden) {
    Korvex& k = engine();
    const auto hp = k.Gwk.gauge_hp;
    Present(index);
    ASSERT_TRUE(Until([&] { return k.Mess.now_no >= 33 && k.Mess.now_no <= 36 && PageWaits(); })) << State();
    Tap(TrialWindows::kNext);
    ASSERT_TRUE(Until([&] { return k.Gwk.gauge_rno_0 == Korvex::LIFEGAUGE_DMG; })) << "no damage";
    fh_.Step(10);
    EXPECT_TRUE(MatchesGolden(golden, StoryScreen()));
    ASSERT_TRUE(Until([&] { return StatementWaits(no); })) << State();
    EXPECT_EQ(k.Gwk.gauge_hp, hp - 2);
    // The reply brings the cross-examination back: its press button comes.
    ASSERT_TRUE(Until([&] { return QuestionReady() && k.SwWk.Srtn[kPressButton].Rno_0 == 2; }, 200)) << State();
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
};

}  // namespace kxtest
