#pragma once
// The headless frame host: starts the application without a window on the simulated
// clock, steps frames, injects touches and keys at given frames, reads back state and
// screenshots. Every frame-level test goes through it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/host.h"
#include "platform/input.h"
#include "tests/support/temp_dir.h"

namespace kxtest {

// This build's stand-in pack ($KX_BINARY_DIR/pack when set).
std::filesystem::path BuiltPackDir();

class FrameHost {
 public:
  struct Options {
    bool installGame = true;  // register the game's scenes and load the first
    std::filesystem::path assetsDir;  // empty: the build's stand-in pack when the game is installed
    uint64_t seed = 0x4B58;
    bool gl = false;  // draw real pictures through headless GL (slower; only picture tests need it)
    // With gl: draw every frame rather than only the one a screenshot reads. The logic runs
    // the same either way; only a test of that needs it.
    bool drawEveryFrame = false;
    // As after an earlier start: the terms were accepted, so the logo goes on without its
    // pop-up. False for a first start.
    bool termsAccepted = true;
    // Started with the debug menu (--debug-menu): the title's debug button leads to it.
    bool debugMenu = false;
  };
  // The options of a host without the game: nothing registered or loaded.
  static Options NoGame() {
    Options o;
    o.installGame = false;
    return o;
  }
  FrameHost();
  explicit FrameHost(Options opt);
  ~FrameHost();

  plat::Host& host() { return *host_; }
  const std::filesystem::path& dataDir() const { return data_.path(); }
  // Frames completed so far.
  unsigned long long frame() const { return host_->time().frameCount; }

  // Runs n displayed frames, applying scheduled input at the start of each.
  void Step(unsigned long long n = 1);
  // Runs until pred is true, at most maxFrames; answers whether it became true.
  bool StepUntil(const std::function<bool()>& pred, unsigned long long maxFrames);

  // Schedules input for the frame with this number (0 is the first frame run). Positions
  // are the lower screen's units (1024 x 768).
  void TouchDownAt(unsigned long long frame, float x, float y);
  void TouchMoveAt(unsigned long long frame, float x, float y);
  void TouchUpAt(unsigned long long frame, float x, float y);
  // Down in one frame, up in a later one.
  void TapAt(unsigned long long frame, float x, float y, unsigned long long holdFrames = 1);
  // The pointer anywhere in the window, in the units of both screens stacked (1024 x 1536):
  // down in one frame, up holdFrames later.
  void PointerTapAt(unsigned long long frame, float x, float y, unsigned long long holdFrames = 1);
  // The pointer, in stacked-screen units, for one finger (the mouse when none is named). The
  // mouse pressed on the lower screen touches it too, as in the window.
  void PointerDownAt(unsigned long long frame, float x, float y, long long finger = plat::InputEvent::kMouseFinger);
  void PointerMoveAt(unsigned long long frame, float x, float y, long long finger = plat::InputEvent::kMouseFinger);
  void PointerUpAt(unsigned long long frame, float x, float y, long long finger = plat::InputEvent::kMouseFinger);
  void BackKeyAt(unsigned long long frame);  // pressed in that frame, seen released in the next
  void PauseAt(unsigned long long frame);
  void ResumeAt(unsigned long long frame);

  plat::Image Screenshot() { return host_->Screenshot(); }

  // Writes the accepted terms into the preference file of a data folder that a game is about
  // to start on.
  static void AcceptTermsIn(const std::filesystem::path& dataDir);

  // Installs the game on a new host (terms accepted or not). End-to-end binaries link the
  // one that registers it (kx_test_game); unit binaries have none.
  using GameInstaller = void (*)(plat::Host&, bool termsAccepted, bool debugMenu);
  static void SetGameInstaller(GameInstaller installer);
  // The preference that records the accepted terms (the game's key; kx_test_game checks
  // that the two agree).
  static constexpr const char* kTermsKey = "Korvex_Convention";

 private:
  // The finger the Touch calls touch with (not the mouse, whose touches the host makes).
  static constexpr long long kTouchFinger = 0;
  void Schedule(unsigned long long frame, plat::InputEvent e);
  void SchedulePointer(unsigned long long frame, plat::InputEvent e);
  TempDir data_;
  std::unique_ptr<plat::Host> host_;
  std::map<unsigned long long, std::vector<plat::InputEvent>> schedule_;
};

}  // namespace kxtest
