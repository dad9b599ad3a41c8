#pragma once
// An opening demo played headless on the booted game from the pack's message file: a named
// message of a scenario's stand-in opening started under the trial part's main step, whose
// pages wait for "next", with the menu stand-in on the touch screen; cuts run from the frame
// their opcode is reached to the one that ends them, and the story screen against goldens.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "app/app_core.h"
#include "tests/support/booted_pack.h"
#include "tests/support/investigation_windows.h"
#include "tests/support/named_message.h"

namespace kxtest {

class OpeningDemoRun : public BootedPackTest {
 protected:
  using W = InvestigationWindows;

  // The scenario whose opening block the source file (assets/src/messages) fills, and the demo.
  OpeningDemoRun(std::uint8_t scenario, std::string source, std::uint16_t demo)
      : scenario_(scenario), source_(std::move(source)), demo_(demo) {}

  void TapNext() { fh_.TapAt(fh_.frame() + 1, W::X(W::kNext), W::Y(W::kNext)); }
  // Taps on "next" all through a cut: on its 5th frame and every 20th after.
  void TapAll(int f) {
    if (f % 20 == 5) TapNext();
  }

  void Play(const std::string& name) {
    Korvex& k = engine();
    k.Game_init();
    k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;
    k.Gwk.Scenario = scenario_;
    W::Install(k);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
    k.Message_read(Korvex::MESS_TYPE_OPENING);
    k.Gwk.Mess_move_flag = 1;
    const std::uint32_t number = NamedMessage(source_, name);
    ASSERT_NE(number, 0u) << name;
    k.Message_set(number);
  }
  // Runs cut `cut` of the demo from the frame its opcode is reached to the one that ends it,
  // calling each(f) after frame f (1 the first); its length in frames, or 0 when its opcode is
  // never reached or the cut never ends. On the main window, or with `active` on whichever
  // window holds the script (a demo may move it to the event window and back).
  int RunCut(std::uint16_t cut, const std::function<void(int)>& each = {}, bool active = false) {
    Korvex& k = engine();
    const auto mess = [&]() -> Korvex::MESSAGE_WK& { return active ? k.Get_Active_Mess() : k.Mess; };
    constexpr std::uint16_t DEMO = 0x69;
    const auto atCut = [&] { return mess().GetCode(0) == DEMO && mess().GetCode(1) == (demo_ << 8 | cut); };
    if (!fh_.StepUntil(atCut, 900)) return 0;
    const auto at = mess().index.num;
    for (int f = 1; f < 3000; ++f) {
      fh_.Step();
      if (each) each(f);
      if (mess().index.num != at) return f;
    }
    return 0;
  }
  ::testing::AssertionResult ShowsAt(int f, int want, const std::string& golden) {
    if (f != want) return ::testing::AssertionSuccess();
    return MatchesGolden(golden, StoryScreen());
  }

 private:
  std::uint8_t scenario_;
  std::string source_;
  std::uint16_t demo_;
};

}  // namespace kxtest
