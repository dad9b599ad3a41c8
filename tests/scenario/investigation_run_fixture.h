#pragma once
// The booted game with screens, reading build/pack, for the investigation's runs: its idle and
// page states, taps on the investigation menu, and golden pictures of the screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/app_core.h"
#include "tests/platform/render/golden.h"
#include "tests/support/frame_host.h"
#include "tests/support/investigation_windows.h"

namespace kxtest {

class InvestigationRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
  }
  static FrameHost::Options WithGl() {
    FrameHost::Options o;
    o.gl = true;
    o.assetsDir = std::filesystem::path(KX_TEST_BINARY_DIR) / "pack";
    return o;
  }
  Korvex& engine() { return *AppCore::SharedInstance()->Korvex(); }
  const Korvex::GLOBAL_WK& gwk() { return engine().Gwk; }
  bool Until(const std::function<bool()>& pred, unsigned long long frames = 600) { return fh_.StepUntil(pred, frames); }
  bool PageWaits() { return (engine().Mess.status & Korvex::MES_ST_RT_WAIT) != 0; }
  bool Idle() {
    return gwk().Rno_0 == Korvex::RNO0_TANTEI && gwk().Rno_1 == Korvex::RNO1_TANTEI_MAIN && gwk().Fade_status == 0 &&
           gwk().Fade_status2 == 0 && engine().Mess.mess_win_rno == 1;
  }
  std::string State() {
    const auto& g = gwk();
    return "routine " + std::to_string(g.Rno_0) + "," + std::to_string(g.Rno_1) + "," + std::to_string(g.Rno_2) +
           " room " + std::to_string(g.Room) + " window " + std::to_string(engine().Mess.mess_win_rno) + " fades " +
           std::to_string(g.Fade_status) + "," + std::to_string(g.Fade_status2) + " message " +
           std::to_string(engine().Mess.now_no) + " status " + std::to_string(engine().Mess.status);
  }
  void Tap(const InvestigationWindows::Area& a) {
    fh_.TapAt(fh_.frame() + 1, InvestigationWindows::X(a), InvestigationWindows::Y(a));
  }
  ::testing::AssertionResult Shows(const std::string& golden) {
    fh_.Step(30);
    return MatchesGolden(golden, fh_.Screenshot());
  }

  FrameHost fh_{WithGl()};
};

}  // namespace kxtest
