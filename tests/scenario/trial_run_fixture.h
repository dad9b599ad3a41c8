#pragma once
// The booted game with screens for the trial's runs: the court window's next button, the
// cross-examination window's statements and buttons, and presenting from the court record
// list by touches.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "app/screens/screen_save_load.h"
#include "scenario/trial_part.h"
#include "subwindow/sw_move.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_quest.h"
#include "subwindow/sw_status.h"
#include "subwindow/sw_talk.h"
#include "subwindow/sw_tantei.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/platform/render/golden.h"
#include "tests/scenario/investigation_run_fixture.h"
#include "tests/support/trial_windows.h"

namespace kxtest {

class TrialRunTest : public InvestigationRunTest {
 protected:
  using InvestigationRunTest::InvestigationRunTest;
  // Buttons by number: press (L) and court record (R) of the cross-examination, the court
  // window's court record (R).
  static constexpr int kPressButton = 14, kQuestRecordButton = 13, kCourtRecordButton = 4;
  // The stand-in episode's rooms, the coat's message and the topic that ends the investigation.
  static constexpr std::uint8_t kHall = 3, kSideRoom = 6, kCorridor = 5, kOffice = 0;
  static constexpr std::uint16_t kCoat = 129, kWindowTopic = 145;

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
  // The first part of that route: from the title to the office's menu, the manager there.
  void PlayToTheOffice(bool goldens) {
    using W = InvestigationWindows;
    Korvex& k = engine();
    ChooseTheSecondEpisode("episode_select");
    if (HasFatalFailure()) return;
    // The opening's page, then the hall; L scrolls it to the far end, whose event leads into the
    // side room.
    ASSERT_TRUE(Until([&] { return PageWaits(); }));
    Tap(W::kNext);
    ASSERT_TRUE(Until([&] { return Idle() && gwk().Room == kHall; })) << State();
    if (goldens) { EXPECT_TRUE(Shows("episode_hall")); }
    ASSERT_TRUE(Until([&] { return W::MenuAtRest(k); })) << State();
    Tap(W::kScroll);
    ASSERT_TRUE(Until([&] { return PageWaits(); }));
    Tap(W::kNext);
    ASSERT_TRUE(Until([&] { return Idle() && gwk().Room == kSideRoom; })) << State();
    // Inspect: the coat answers; the manager now waits in the office.
    ASSERT_TRUE(Until([&] { return W::MenuAtRest(k); })) << State();
    W::OpenInspect(fh_);
    ASSERT_TRUE(Until([&] { return W::InspectAtRest(k); }, 200)) << State();
    ASSERT_TRUE(W::ExamineByTouches(fh_, k, 64, 32)) << State();
    ASSERT_TRUE(Until([&] { return PageWaits(); }));
    EXPECT_EQ(k.Mess.now_no, kCoat);
    if (goldens) { EXPECT_TRUE(Shows("episode_inspect_coat")); }
    Tap(W::kNext);
    ASSERT_TRUE(Until([&] { return W::InspectAtRest(k); })) << State();
    EXPECT_TRUE(k.Flag_check(0, 32) && k.Flag_check(0, 36));
    Tap(W::kBack);
    // Move: the side room's one way out, then the corridor's first, the office.
    MoveTo(0, 1, kCorridor);
    ASSERT_TRUE(NextUntil([&] { return MenuReady(); })) << State();
    MoveTo(0, 3, kOffice);
    ASSERT_TRUE(Until([&] { return MenuReady(); })) << State();
    ASSERT_NE(k.Obj.pPlayerWk, nullptr);
    EXPECT_EQ(k.Obj.pPlayerWk->player_id, 5);
    if (goldens) { EXPECT_TRUE(Shows("episode_office")); }
  }
  // The menu's talk button, then the talk window at rest with its topics.
  void OpenTalk() {
    const Korvex& k = engine();
    MenuButton(kx::subwindow::TANTEI_MENU_TALK);
    ASSERT_TRUE(Until([&] {
      return k.SwWk.Top().Rno_0 == kx::engine::SW_TALK && k.SwWk.Top().Rno_1 == kx::subwindow::SW_TALK_MAIN &&
             !k.Sub_window_busy();
    }, 200)) << State();
  }
  // The stand-in episode by touches from the fresh data folder's title to its trial's opening:
  // scenario 2's investigation through the hall into the side room, its coat examined, two moves
  // to the office, where the manager's talk ends the investigation at the save screen; the save,
  // then scenario 3's trial opens. With `goldens`, each stage is compared with its picture.
  void PlayToTheTrial(bool goldens) {
    Korvex& k = engine();
    PlayToTheOffice(goldens);
    if (HasFatalFailure()) return;
    // Talk: the window's topic ends the investigation, and the save screen comes.
    OpenTalk();
    if (HasFatalFailure()) return;
    TapRect(kx::tables::sw_talk_tp_tbl[4 * 2 + 1]);  // three topics, the second
    ASSERT_TRUE(Until([&] { return PageWaits() && k.Mess.now_no == kWindowTopic; })) << State();
    if (goldens) { EXPECT_TRUE(Shows("episode_talk")); }
    Tap(InvestigationWindows::kNext);
    ASSERT_TRUE(Until([&] { return AtTheSaveScreen(); }, 600)) << State();
    EXPECT_EQ(gwk().Scenario, 3);
    EXPECT_EQ(gwk().now_chapter, 2);
    EXPECT_EQ(gwk().now_section, 1);
    if (goldens) { EXPECT_TRUE(Shows("episode_investigation_saved")); }
    // The save, then scenario 3's trial opens with the scenario's own court record.
    TapShown(fh_, "SaveYesButton");
    ASSERT_TRUE(Until([&] { return k.Gwk.Rno_0 == Korvex::RNO0_SAIBAN && k.Gwk.Rno_1 == kx::scenario::SAIBAN_MAIN; },
                      600)) << State();
    EXPECT_TRUE(Korvex::IsCommonLoadDataExists());
    EXPECT_EQ(k.St.item_page_max, 11);
  }
  bool AtTheSaveScreen() {
    return gwk().Rno_0 == Korvex::RNO0_SAVE && FindShownNamed(fh_, "SaveYesButton") != nullptr;
  }
  kx::nitro::OBJ_WORK* Find(std::uint16_t id) { return engine().KX_FindObjWork(id); }
  bool MenuReady() {
    return Idle() && InvestigationWindows::MenuAtRest(engine()) &&
           engine().SwWk.sw_cur.Rno_0 == kx::subwindow::SELECT_CURSOR_MAIN;
  }
  template <class Rect>
  void TapRect(const Rect& rc) {
    fh_.TapAt(fh_.frame() + 1, 4.0f * (rc.x + rc.w / 2.0f), 4.0f * (rc.y + rc.h / 2.0f));
  }
  void MenuButton(int i) {
    ASSERT_TRUE(Until([&] { return MenuReady(); })) << State();
    TapRect(kx::tables::sw_tantei_tp_tbl[static_cast<std::size_t>(i)]);
  }
  // The move window's plate `n` of `count`, chosen by a tap once the plates have turned in; the
  // room is entered and its menu comes back.
  void MoveTo(int n, int count, std::uint8_t room) {
    const auto& sw = engine().SwWk;
    MenuButton(kx::subwindow::TANTEI_MENU_MOVE);
    ASSERT_TRUE(Until([&] {
      return sw.Top().Rno_0 == kx::engine::SW_MOVE && sw.Top().Rno_1 == kx::subwindow::SW_MOVE_MAIN &&
             !engine().Sub_window_busy();
    }, 200)) << State();
    TapRect(kx::tables::sw_move_tp_tbl[static_cast<std::size_t>(4 * (count - 1) + n)]);
    ASSERT_TRUE(Until([&] { return gwk().Room == room; }, 300)) << State();
  }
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
