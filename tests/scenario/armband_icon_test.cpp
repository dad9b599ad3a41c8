// The armband icon: its slide, its touch rectangle and key, its grey disabled state, the
// introduction, and a stand-in of the cross-examination window that makes it and asks it.
#include "scenario/armband_icon.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "tests/scenario/character_fixture.h"
#include "tests/support/cross_examination_stand_in.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;
namespace eng = kx::engine;

class ArmbandIcon : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    // The disabled tests clear ENABLE alone and leave the UI flag set.
    k->Gwk.Status_flag[0] |= Korvex::STSF_MINUKU_UI | Korvex::STSF_MINUKU_ENABLE;
  }
  // One frame: the window asks, then the object pass; what the window was told.
  int Frame() {
    // The window asks before the pass moves the icon, so a touch is judged by the position of the
    // frame before. On the fifth frame the icon is still at 16 when asked and reaches 20
    // afterwards, hence the 0 there.
    const int r = CrossExaminationStandIn{*k}.Frame();
    Pass();
    // Touch and keys last one frame: a test must set them again before each Frame that should see
    // them.
    k->TpWk.state = 0;
    k->Joy.on = k->Joy.trg = 0;
    return r;
  }
  // Needs the icon to exist, so a Frame or Make has to come first.
  OBJ_WORK& Icon() { return *Find(t::OBJID_MINUWAKU); }
  std::uint32_t Y() { return Icon().free32().udewa_y(); }
  void Touch(int x, int y) {
    k->TpWk.state = eng::TP_WK::TP_TOUCH;
    k->TpWk.x = static_cast<std::uint16_t>(x);
    k->TpWk.y = static_cast<std::uint16_t>(y);
  }
  // `on` holds the keys that are down, `trg` those newly pressed.
  void Keys(std::uint16_t on, std::uint16_t trg) { k->Joy.on = on, k->Joy.trg = trg; }
};

TEST_F(ArmbandIcon, ItSlidesOutOverFiveFramesAndOnlyThenTakesATouch) {
  std::vector<std::uint32_t> ys;
  for (int i = 0; i < 5; ++i) {
    Touch(120, 10);
    EXPECT_EQ(Frame(), 0) << "frame " << i;
    ys.push_back(Y());
  }
  EXPECT_EQ(ys, (std::vector<std::uint32_t>{4, 8, 12, 16, 20}));
  Frame();
  EXPECT_EQ(Y(), 20u) << "held fully out";
  EXPECT_FALSE(Shown(Icon())) << "its own cell is never drawn";
  EXPECT_EQ(k->Reg.WININ2, 0x3F3F);
  EXPECT_EQ(k->Reg.WINOUT2, 0x213F);
  EXPECT_NE(k->Reg.DISPCNT2 & 0x8000u, 0u);
  Touch(120, 10);
  // The icon is asked at 20 and accepts; the pass of the same frame already moves it to 16.
  EXPECT_EQ(Frame(), 1);
  EXPECT_EQ(Icon().free32().udewa_click(), 1u);
  EXPECT_EQ(Y(), 16u);
  std::vector<std::uint32_t> back;
  for (int i = 0; i < 3; ++i) {
    Frame();
    back.push_back(Y());
  }
  EXPECT_EQ(back, (std::vector<std::uint32_t>{12, 8, 4})) << "a touched icon slides back up from its frame on";
  EXPECT_EQ(Icon().free32().udewa_click(), 1u) << "and keeps its touched state";
}

// The edges are exclusive: x must lie in 102 to 154 and y in 1 to 19. X counts when it is newly
// pressed and no other key is down, and another held key also blocks the touch.
TEST_F(ArmbandIcon, TheTouchRectangleAndTheKeys) {
  struct Case {
    const char* name;
    int x, y;  // -1: no touch
    std::uint16_t on, trg;
    int result;
  };
  const std::vector<Case> cases{
      {"Inside", 102, 1, 0, 0, 1},
      {"LastInside", 154, 19, 0, 0, 1},
      {"LeftEdgeIsOutside", 101, 10, 0, 0, 0},
      {"TopEdgeIsOutside", 120, 0, 0, 0, 0},
      {"RightEdgeIsOutside", 155, 10, 0, 0, 0},
      {"BottomEdgeIsOutside", 120, 20, 0, 0, 0},
      {"XAlone", -1, -1, Korvex::PAD_BUTTON_X, Korvex::PAD_BUTTON_X, 1},
      {"XHeldNotPressed", -1, -1, Korvex::PAD_BUTTON_X, 0, 0},
      {"XWithAnotherKey", -1, -1, Korvex::PAD_BUTTON_X | Korvex::PAD_BUTTON_R, Korvex::PAD_BUTTON_X, 0},
      {"AnotherKeyBlocksATouch", 120, 10, Korvex::PAD_BUTTON_L, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh engine for each row, since an icon touched in one row would be sliding away in the
    // next.
    SetUp();
    for (int i = 0; i < 5; ++i) Frame();
    ASSERT_EQ(Y(), 20u);
    if (c.x >= 0) Touch(c.x, c.y);
    Keys(c.on, c.trg);
    EXPECT_EQ(Frame(), c.result);
    EXPECT_EQ(Icon().free32().udewa_click(), static_cast<std::uint32_t>(c.result));
  }
}

TEST_F(ArmbandIcon, DisabledItIsGreyStillAndUntouchable) {
  k->Gwk.Status_flag[0] &= ~Korvex::STSF_MINUKU_ENABLE;
  // One ask makes the icon, so that Icon() finds it before the loop.
  CrossExaminationStandIn{*k}.Frame();
  OBJ_WORK& icon = Icon();
  for (int i = 0; i < 24; ++i) {
    // The animation follows this timer. Values 0 to 23 span three periods of eight, enough to show
    // that the disabled icon stands still.
    k->Gwk.System_timer = static_cast<std::uint32_t>(i);
    Frame();
  }
  EXPECT_EQ(Y(), 20u) << "still shown";
  EXPECT_EQ(icon.cnt0, 0) << "not animated";
  EXPECT_EQ(icon.free32().udewa_pltt_stat(), 0u) << "grey";
  // An enabled icon would accept the touch or the key, so the 0 comes from its disabled state.
  Touch(120, 10);
  Keys(Korvex::PAD_BUTTON_X, Korvex::PAD_BUTTON_X);
  EXPECT_EQ(Frame(), 0);
  k->Gwk.Status_flag[0] |= Korvex::STSF_MINUKU_ENABLE;
  for (int i = 0; i < 8; ++i) {
    // Timer values 1 to 8 meet each remainder modulo 8 once, so cnt0 advances exactly once.
    k->Gwk.System_timer = static_cast<std::uint32_t>(i + 1);
    Frame();
  }
  EXPECT_EQ(icon.free32().udewa_pltt_stat(), 1u) << "its own colours once enabled";
  EXPECT_EQ(icon.cnt0, 1) << "a frame every eighth frame";
}

TEST_F(ArmbandIcon, TheIntroductionShowsItEverywhereAndIgnoresTouches) {
  OBJ_WORK* icon = Make(t::OBJID_MINUWAKU);
  icon->rno1 = 1;
  k->SwWk.Top().Rno_0 = eng::SW_TANTEI;  // not a window that asks for it
  // Pass, unlike Frame, neither asks the window nor clears the input, so the touch and key set
  // below stay in force for each direct check.
  for (int i = 0; i < 6; ++i) Pass();
  EXPECT_EQ(Y(), 20u);
  EXPECT_EQ(k->SwWk.bar_req, 88);
  Touch(120, 10);
  EXPECT_EQ(sc::UdewaIconClickCheck(*k), 0);
  Keys(Korvex::PAD_BUTTON_X, Korvex::PAD_BUTTON_X);
  EXPECT_EQ(sc::UdewaIconClickCheck(*k), 0);
  // The input is unchanged; the new state alone turns the answer from 0 to 1.
  icon->rno1 = 2;  // the introduction over
  EXPECT_EQ(sc::UdewaIconClickCheck(*k), 1);
}

TEST_F(ArmbandIcon, OutsideItsWindowsANormalIconSlidesBackUp) {
  for (int i = 0; i < 5; ++i) Frame();
  k->SwWk.Top().Rno_0 = eng::SW_TANTEI;
  // From 20 at 4 a pass the way up takes five passes; the others show that the unsigned position
  // stops at 0 and does not wrap.
  for (int i = 0; i < 7; ++i) Pass();
  EXPECT_EQ(Y(), 0u);
  EXPECT_EQ(Count(t::OBJID_MINUWAKU), 1u) << "it stays, above the screen edge";
  Touch(120, 10);
  EXPECT_EQ(sc::UdewaIconClickCheck(*k), 0);
}

TEST_F(ArmbandIcon, NoIconNoTouch) {
  Touch(120, 10);
  Keys(Korvex::PAD_BUTTON_X, Korvex::PAD_BUTTON_X);
  EXPECT_EQ(sc::UdewaIconClickCheck(*k), 0);
}

TEST_F(ArmbandIcon, ARestoredIconAppliesItsColoursAgain) {
  for (int i = 0; i < 5; ++i) Frame();
  OBJ_WORK& icon = Icon();
  ASSERT_EQ(icon.free32().udewa_pltt_stat(), 1u);
  k->Gwk.Status_flag[0] &= ~Korvex::STSF_MINUKU_ENABLE;
  // The stored state and the wanted one are now both grey, so comparing them would show nothing to
  // do. The reload flag forces the colours to be applied, and is cleared once that has happened.
  icon.free32().set_udewa_pltt_stat(0);  // what the save held
  icon.be_flag |= OBJ_WORK::BE_RELOADED;
  Frame();
  EXPECT_EQ(icon.be_flag & OBJ_WORK::BE_RELOADED, 0u);
  EXPECT_EQ(icon.free32().udewa_pltt_stat(), 0u) << "forced, then applied grey again";
}

}  // namespace
}  // namespace kxtest
