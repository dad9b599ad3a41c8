#pragma once
// An engine without screens with the sub-window library installed; the buttons' pictures
// are collected instead of drawn, and the touch panel is set by hand.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/korvex.h"
#include "subwindow/install.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_frame.h"
#include "subwindow/sw_stack.h"
#include "tests/support/game_engine.h"
#include "tests/support/touch_frames.h"

namespace kxtest {

// A routine's or the game's steps packed as SwRno packs them, for the cases' expectations.
inline std::uint32_t RnoOf(const kx::engine::ROUTINE& r) {
  return kx::subwindow::SwRno(r.Rno_0, r.Rno_1, r.Rno_2, r.Rno_3);
}
inline std::uint32_t GameRno(const Korvex& k) {
  return kx::subwindow::SwRno(k.Gwk.Rno_0, k.Gwk.Rno_1, k.Gwk.Rno_2, k.Gwk.Rno_3);
}

class SubWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallOn(k());
    kx::subwindow::SetButtonPictureSink([this](const kx::subwindow::ButtonPicture& p) { drawn.push_back(p); });
  }
  void TearDown() override { kx::subwindow::SetButtonPictureSink(nullptr); }
  // The library alone: its tests also see what stays unset without the others.
  virtual void InstallOn(Korvex& e) { kx::subwindow::Install(e); }

  // A fresh engine, set up again: one case of a table after another.
  void Renew() {
    engine_ = MakeEngine();
    SetUp();
  }
  Korvex& k() { return *engine_; }
  kx::engine::SUB_WINDOW_WK& sw() { return engine_->SwWk; }
  // A touch that starts in this frame at (x, y), 256 x 192 units.
  void TouchStart(std::uint16_t x, std::uint16_t y) {
    k().TpWk.state = kx::engine::TP_WK::TP_TOUCH;
    k().TpWk.x = x, k().TpWk.y = y;
  }
  void NoTouch() { k().TpWk.state = kx::engine::TP_WK::TP_IDLE; }
  // The pictures of button n drawn since the last call.
  std::vector<kx::subwindow::ButtonPicture> DrawnOf(int n) {
    std::vector<kx::subwindow::ButtonPicture> out;
    for (const auto& p : drawn)
      if (p.button == n) out.push_back(p);
    drawn.clear();
    return out;
  }
  // Whole lower-screen frames.
  void Frames(int n) {
    RunFrames([&] { kx::subwindow::Sub_window_main(k()); }, n);
  }
  template <class Pred>
  bool FramesUntil(Pred done, int max) {
    return RunUntil([&] { kx::subwindow::Sub_window_main(k()); }, done, max);
  }
  int RectanglesInUse() {
    int n = 0;
    for (const auto& r : k().TpWk.TpCheckInfo) n += r.flag & 1;
    return n;
  }

  std::vector<kx::subwindow::ButtonPicture> drawn;

 private:
  std::unique_ptr<Korvex> engine_ = MakeEngine();
};

}  // namespace kxtest
