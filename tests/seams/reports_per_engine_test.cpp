// A fault met every frame is reported once per engine: a second engine in the same process
// still reports its own first fault, and a second second of the same fault adds nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "engine/sub_window_req.h"
#include "minigame/mg_frame.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/touch_frames.h"

namespace kxtest {
namespace {

struct Case {
  const char* name;
  std::function<void(Korvex&)> setUp;
  std::function<void(Korvex&)> frame;
  std::string reported;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The window `window` alone above the investigation menu, at step `step`, sub-step `sub`.
std::function<void(Korvex&)> Window(std::uint8_t window, std::uint8_t step, std::uint8_t sub = 0) {
  return [=](Korvex& k) {
    auto& sw = k.SwWk;
    sw.Rtn[0] = {};
    sw.Rtn[0].Rno_0 = kx::engine::SW_TANTEI;
    sw.stack = 1;
    sw.Rtn[1] = {};
    sw.Rtn[1].Rno_0 = window, sw.Rtn[1].Rno_1 = step, sw.Rtn[1].Rno_2 = sub;
  };
}

class ReportedOncePerEngine : public testing::TestWithParam<Case> {
 protected:
  // The lines equal to the case's report while one engine runs a second (60 frames) of the fault.
  static long Second(Korvex& k) {
    const Case& c = GetParam();
    ErrorLogCapture log;
    for (int f = 0; f < 60; ++f) c.frame(k);
    return static_cast<long>(std::count(log.errors.begin(), log.errors.end(), c.reported));
  }
};

TEST_P(ReportedOncePerEngine, EachEngineReportsItsOwnFirstFaultOnly) {
  const Case& c = GetParam();
  auto first = MakeGameEngine();
  auto second = MakeGameEngine();
  c.setUp(*first);
  c.setUp(*second);
  EXPECT_EQ(Second(*first), 1) << "the first engine's first second";
  EXPECT_EQ(Second(*first), 0) << "the first engine's next second";
  EXPECT_EQ(Second(*second), 1) << "the second engine has not reported it yet";
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ReportedOncePerEngine,
    testing::Values(
        Case{"AMissingMiniGamePicture", [](Korvex&) {},
             [](Korvex& k) { kx::minigame::PixelsOfPicture(k, nullptr, "gone", 3, 2); },
             "mini-game picture \"gone\" is missing; read as transparent"},
        Case{"AWindowSlotPastTheTable", Window(200, 0), FrameSubWindowMain,
             "sub-window slot 200 holds no window; idle"},
        Case{"ARequestTheWindowHasNoRowFor", Window(kx::engine::SW_GBA_CARTRIDGE, 0),
             [](Korvex& k) {
               k.SwWk.req = 7;
               FrameSubWindowMain(k);
             },
             "sub-window 21 has nothing for request 7; dropped"},
        Case{"AScannerStepPastItsTable", Window(kx::engine::SW_X1000, 40), FrameSubWindowMain,
             "scanner step 40 does not exist; idle"},
        Case{"APerceiveStepPastItsTable", Window(kx::engine::SW_MINUKU, 200), FrameSubWindowMain,
             "perceive step 200 does not exist; idle"},
        Case{"ThePerceiveIntroWithoutItsWork", Window(kx::engine::SW_MINUKU_SELECT, 1), FrameSubWindowMain,
             "perceive intro runs without its work"},
        Case{"ADemoProcedurePastItsTable", [](Korvex& k) { k.Mess.op_no = 9; },
             [](Korvex& k) { k.Message_move(k.Mess); }, "demo procedure 9 does not exist; none runs"}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kxtest
