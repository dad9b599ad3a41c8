#pragma once
// The booted game with screens, reading build/pack, for the mini-games' headless runs: a stand-in
// room's or trial's message started as its part starts it (the game routine at the part's main
// step, the part's block loaded, the window the part keeps at the bottom of the lower screen),
// touches at points in 256 x 192 units and on touch buttons by number, steps until a game
// routine, a sub-window step or a message is reached, and golden pictures of the screens.
// Every mini-game's run reuses it; a game's own step numbers stay in its test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_core.h"
#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_stack.h"
#include "tests/support/booted_pack.h"
#include "tests/support/named_message.h"

namespace kxtest {

class MiniGameRunTest : public BootedPackTest {
 protected:
  kx::engine::SUB_WINDOW_WK& sw() { return engine().SwWk; }

  // A message of the stand-in source `file` by name; fails the test when it has none.
  static std::uint16_t Named(const std::string& file, const std::string& name) {
    const std::uint32_t n = NamedMessage(file, name);
    EXPECT_NE(n, 0u) << file << ": " << name;
    return static_cast<std::uint16_t>(n);
  }

  // A new game in room `room` of scenario `scenario`: the investigation's scene at its main step
  // with the room's block loaded, story picture `picture` and the investigation menu alone on the
  // lower screen; then `message` in the main window.
  void StartRoomMessage(std::uint8_t scenario, std::uint8_t room, std::uint16_t picture, std::uint16_t message) {
    Korvex& k = NewGame(scenario);
    k.Gwk.Room = room;
    if (k.titleLinks.GoToSceneTantei) k.titleLinks.GoToSceneTantei(nullptr);
    k.Reg.DISPCNT = 0x11800;  // the story picture (BG3) and the objects
    k.Bg.Bg256_expansion_all_and_set(k.Bgwk[0], picture, 0);
    k.Fade.Fade_set(kx::nitro::KorvexFade::SET_FADE_IN, 1, 1, 31);  // the part's fade from the new game's black
    k.Reg.BLDY = 16;
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
    k.Message_read(Korvex::MESS_TYPE_TANTEI);
    ResetLowerScreen(k, kx::engine::SW_TANTEI);
    k.Mess_window_set(Korvex::ST_MES_WIN_IN);
    k.Message_set(message);
  }
  // The same in a conversation: the talk window opened over the menu, the investigation at its
  // talk step; the games a conversation starts are entered from the talk window.
  void StartTalkMessage(std::uint8_t scenario, std::uint8_t room, std::uint16_t picture, std::uint16_t message) {
    StartRoomMessage(scenario, room, picture, message);
    Korvex& k = engine();
    auto& s = k.SwWk;
    s.stack = 1;
    s.Rtn[1] = {};
    s.Rtn[1].Rno_0 = kx::engine::SW_KAIWA;
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, kTanteiTalk, 0, 0);
  }
  // The same in a trial: the trial at its main step, its block loaded (the scenario's page
  // `page`, from 0), the court window asked for.
  void StartTrialMessage(std::uint8_t scenario, std::uint16_t message, int page = 0) {
    Korvex& k = NewGame(scenario);
    if (k.titleLinks.GoToSceneSaiban) k.titleLinks.GoToSceneSaiban(nullptr);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
    for (int i = 0; i <= page; ++i) k.Message_read(Korvex::MESS_TYPE_HOUTEI);
    ResetLowerScreen(k, kx::engine::SW_IDLE);
    k.Message_set(message);
    k.Sub_window_req(kx::engine::SW_REQ_HOUTEI);
  }

  // A tap at (x, y) of the lower screen in 256 x 192 units, in the next frame, held `hold` frames.
  void Touch(int x, int y, unsigned long long hold = 1) {
    fh_.TapAt(fh_.frame() + 1, 4.0f * static_cast<float>(x) + 2, 4.0f * static_cast<float>(y) + 2, hold);
  }
  // A tap in the middle of touch button n of the touch-button table.
  void TouchButton(int n) {
    const auto& r = kx::subwindow::sw_obj_info_tbl[static_cast<std::size_t>(n)].rect;
    Touch(r.x + r.w / 2, r.y + r.h / 2);
  }

  bool Until(const std::function<bool()>& pred, unsigned long long frames = 600) { return fh_.StepUntil(pred, frames); }
  // The game routine reaches (rno0, rno1).
  bool StepToRoutine(std::uint8_t rno0, std::uint8_t rno1, unsigned long long frames = 600) {
    return Until([&] { return engine().Gwk.Rno_0 == rno0 && engine().Gwk.Rno_1 == rno1; }, frames);
  }
  // Sub-window `window` is on top at step `step`.
  bool StepToWindow(std::uint8_t window, std::uint8_t step, unsigned long long frames = 600) {
    return Until([&] { return sw().Top().Rno_0 == window && sw().Top().Rno_1 == step; }, frames);
  }
  // The active window shows message `no` and waits at its page.
  bool StepToMessage(std::uint16_t no, unsigned long long frames = 600) {
    return Until([&] { return ActiveMess().now_no == no && PageWaits(); }, frames);
  }
  const kx::engine::MESSAGE_WK& ActiveMess() { return engine().Gwk.Mess_active_win != 0 ? engine().Mess2 : engine().Mess; }
  bool PageWaits() { return (ActiveMess().status & Korvex::MES_ST_RT_WAIT) != 0; }
  // The page's next button (the middle of the lower screen's lower half).
  void TouchNext() { Touch(128, 120); }

  std::string State() {
    const auto& g = engine().Gwk;
    return "routine " + std::to_string(g.Rno_0) + "," + std::to_string(g.Rno_1) + " window " +
           std::to_string(sw().Top().Rno_0) + " step " + std::to_string(sw().Top().Rno_1) + "." +
           std::to_string(sw().Top().Rno_2) + " stack " + std::to_string(sw().stack) + " message " +
           std::to_string(ActiveMess().now_no) + " fades " + std::to_string(g.Fade_status) + "," +
           std::to_string(g.Fade_status2);
  }
  // The game has ended into the investigation menu with its closing message in the main window.
  void ExpectLeftToMenuWith(std::uint16_t message) {
    ASSERT_TRUE(Until([&] { return engine().SubwAlloc.Empty(); }, 400)) << State();
    EXPECT_EQ(sw().stack, 0);
    EXPECT_EQ(engine().Mess.now_no, message);
    const auto& base = sw().Rtn[0];
    EXPECT_EQ((std::vector<int>{base.Rno_0, base.Rno_1, base.Rno_2, base.Rno_3}), (std::vector<int>{5, 0, 0, 0}));
    const auto& g = engine().Gwk;
    EXPECT_EQ((std::vector<int>{g.Rno_0, g.Rno_1, g.Rno_2, g.Rno_3}), (std::vector<int>{4, 1, 0, 0}));
    ASSERT_TRUE(StepToMessage(message, 400)) << State();
  }
  // The screens now, against golden picture `golden`.
  ::testing::AssertionResult Shows(const std::string& golden) { return MatchesGolden(golden, fh_.Screenshot()); }

 private:
  static constexpr std::uint8_t kTanteiTalk = 8;
  Korvex& NewGame(std::uint8_t scenario) {
    Korvex& k = engine();
    k.Game_init();
    k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;
    k.Gwk.Scenario = scenario;
    k.Gwk.Mess_move_flag = 1;
    return k;
  }
  static void ResetLowerScreen(Korvex& k, std::uint8_t window) {
    auto& s = k.SwWk;
    for (int i = s.stack; i >= 0; --i) kx::subwindow::SubwDelTpCheckRect(k, s.Rtn[static_cast<std::size_t>(i)]);
    s.stack = 0;
    s.Rtn[0] = {};
    s.Rtn[0].Rno_0 = window;
  }
};

}  // namespace kxtest
