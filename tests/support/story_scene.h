#pragma once
// The stand-in trial scene (scenario 1's first trial page in the pack's message file) started
// on a booted game's engine, as the trial part would start it, with the one piece of the court
// window it needs: the "next" button's touch area. Used by the scene's picture tests and by
// its benchmark.
#include <cstdint>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"

namespace kxtest {

struct StoryScene {
  static constexpr std::uint8_t kScenario = 1;
  static constexpr std::uint16_t kBackground = 30;
  static constexpr std::uint32_t kTune = 3;
  static constexpr std::uint32_t kCharacter = 1;
  static constexpr std::uint16_t kTalkMotion = 1, kWaitMotion = 2;  // on the first page
  static constexpr std::uint16_t kSecondPageMotion = 9;
  // A point of the next button, in the lower screen's 1024 x 768 units.
  static constexpr float kNextX = 512, kNextY = 480;
  // A point of the lower screen above the button's area.
  static constexpr float kAboveNextX = 512, kAboveNextY = 60;
  static constexpr int kPages = 3;

  // A new game in the trial part of a scenario (scenario 1 unless told), its first page's
  // message started and the trial routine at its main step. With courtWindow, the trial's scene
  // is asked for, the court window stands on top of the sub-window stack and the save button
  // is registered, as the trial's opening leaves them.
  static void Start(Korvex& k, std::uint8_t scenario = kScenario, bool courtWindow = true) {
    k.Game_init();
    // The title hands over with the master brightness back at 0: the blend darkening of the new
    // game keeps the story screen black until the script's fade.
    k.Reg.BRIGHT = 0;
    k.Reg.BRIGHT2 = 0;
    k.Reg.DISPCNT = 0x11800;  // the trial part's story screen: its picture (BG3) and objects
    k.Gwk.Scenario = scenario;
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
    k.Message_read(Korvex::MESS_TYPE_HOUTEI);
    k.Gwk.Mess_move_flag = 1;
    k.Message_set(kx::script::MESSAGE_OFFSET);
    // The court window (a touch-screen sub-window) owns the next button and presses A when
    // it is touched; its touch area stands in for it here, clipped to the screen.
    k.EntryTpCheckRect(0, 0, 36, 255, 152, "TpTouchButtonA", 0);
    if (!courtWindow) return;
    if (k.titleLinks.GoToSceneSaiban) k.titleLinks.GoToSceneSaiban(nullptr);
    auto& top = k.SwWk.Top();
    top.Rno_0 = kx::engine::SW_HOUTEI;
    top.Rno_1 = top.Rno_2 = top.Rno_3 = 0;
    k.EntryTpCheckRectAuto(200, 0, 56, 32, "TpTouchButtonInterruption", 0);
  }

  // The scene has shown its last page and ended there.
  static bool Ended(const Korvex& k) { return (k.Mess.status & Korvex::MES_ST_LOOP) != 0; }
  // The script waits at a page for the next touch.
  static bool WaitsAtAPage(const Korvex& k) { return (k.Mess.status & Korvex::MES_ST_RT_WAIT) != 0; }
};

}  // namespace kxtest
