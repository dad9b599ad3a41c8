#pragma once
// An engine without screens with the sub-window and mini-game libraries installed and the mixer
// open on the top level of the stack. No sound service runs: the tracks answer 0, and the music
// status is what the test sets.
#include <gtest/gtest.h>

#include "display/sound/sound_ids.h"
#include "minigame/mixer/mixer.h"
#include "tables/engine/minigame_tables.h"
#include "tests/subwindow/sw_fixture.h"
#include "tests/support/game_engine.h"
#include "tests/support/touch_frames.h"

namespace kxtest {

class MixerTest : public SubWindowTest {
 protected:
  void SetUp() override {
    SubWindowTest::SetUp();
    k().Gwk.sound_status = SNDST_STOP;  // what the sound tick reads with nothing playing
  }
  void InstallOn(Korvex& e) override { kxtest::InstallLibraries(e); }
  kx::engine::SUBW_MIXER_WORK& mx() { return kx::minigame::Mx(k()); }
  kx::engine::ROUTINE& top() { return sw().Top(); }
  // Pushes the mixer and runs its set-up to the play step's first sub-step, or with running on
  // to its running sub-step.
  void Open(std::uint8_t gameId, bool running = true) {
    k().SwFlag = gameId;
    sw().stack = 1;
    sw().Rtn[1] = kx::engine::ROUTINE{};
    sw().Rtn[1].Rno_0 = kx::minigame::SW_MIXER;
    Until([&] { return top().Rno_1 != 0 && (!running || top().Rno_2 >= 2); }, 16);
  }
  // One mixer frame; fades end at once.
  void Frame() {
    k().Gwk.Fade_status = 0, k().Gwk.Fade_status2 = 0;
    kx::minigame::Sw_Mixer(k(), sw());
    k().Joy.trg = 0;
  }
  void Frames(int n) { RunFrames([&] { Frame(); }, n); }
  template <class P>
  bool Until(P done, int max) {
    return RunUntil([&] { Frame(); }, done, max);
  }
  void Press(std::uint16_t key) { k().Joy.trg = key, k().Joy.on = key; }
  void HoldAt(std::uint16_t x0, std::uint16_t y0, std::uint16_t y) {
    k().TpWk.state = kx::engine::TP_WK::TP_HOLD;
    k().TpWk.click_x = x0, k().TpWk.click_y = y0, k().TpWk.x = x0, k().TpWk.y = y;
  }
  void Tap(std::uint16_t x, std::uint16_t y) {
    TouchStart(x, y);
    k().TpWk.click_x = x, k().TpWk.click_y = y;
  }
  bool Disp(int bit) { return kx::minigame::DispOn(mx(), bit); }
};

}  // namespace kxtest
