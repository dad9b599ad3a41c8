#pragma once
// An engine without screens that keeps the sound effects asked for, with the sub-window and
// mini-game libraries installed, and the frame the puzzle tests step: the sub-windows, then the
// objects; the fades end at once and a new touch is held from the next frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/korvex.h"
#include "subwindow/sw_frame.h"
#include "tests/support/game_engine.h"
#include "tests/support/touch_frames.h"

namespace kxtest {

class SoundKeepingEngine : public kxtest::BareKorvex {
 public:
  void Se_play(std::uint32_t se) override { played.push_back(se); }
  void RequestUnloadAssets() override { unloadAt.push_back(Gwk.System_timer); }
  std::vector<std::uint32_t> played;
  std::vector<std::uint32_t> unloadAt;  // the system timer of each request
};

class PuzzleTest : public ::testing::Test {
 protected:
  void SetUp() override { Renew(); }
  void Renew() {
    engine_ = std::make_unique<SoundKeepingEngine>();
    kxtest::InstallLibraries(k());
    k().Obj.Obj_init();
    k().Gwk.Obj_flag |= 1;
  }
  SoundKeepingEngine& k() { return *engine_; }
  kx::engine::ROUTINE& top() { return k().SwWk.Top(); }
  // The window pushed over a base level of routine `base`.
  void Push(std::uint8_t base, std::uint8_t window) {
    auto& sw = k().SwWk;
    sw.Rtn[0] = {};
    sw.Rtn[0].Rno_0 = base;
    sw.stack = 1;
    sw.Rtn[1] = {};
    sw.Rtn[1].Rno_0 = window;
  }
  void Frame() {
    FrameSubWindowMainToObjMain(k());
  }
  void Frames(int n) { RunFrames([&] { Frame(); }, n); }
  template <class P>
  bool Until(P done, int max = 1000) {
    return RunUntil([&] { Frame(); }, done, max);
  }
  // A touch put down at (x, y) this frame; it is held until Lift.
  void Touch(int x, int y) {
    auto& t = k().TpWk;
    t.state = kx::engine::TP_WK::TP_TOUCH;
    t.x = t.click_x = static_cast<std::uint16_t>(x);
    t.y = t.click_y = static_cast<std::uint16_t>(y);
  }
  void MoveTo(int x, int y) {
    k().TpWk.x = static_cast<std::uint16_t>(x);
    k().TpWk.y = static_cast<std::uint16_t>(y);
  }
  void Lift() { k().TpWk.state = kx::engine::TP_WK::TP_RELEASE; }
  bool Played(std::uint32_t se) const {
    for (auto s : engine_->played)
      if (s == se) return true;
    return false;
  }

 private:
  std::unique_ptr<SoundKeepingEngine> engine_;
};

}  // namespace kxtest
