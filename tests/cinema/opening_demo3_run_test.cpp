// Scenario 7's opening on the booted game from the pack's message file: the third opening demo
// played cut by cut from its first DEMO to the opcode after its last cut, and its short
// variant; golden pictures at fixed frames of the strips, both figure lists, the shrinking
// background and the stage; taps on "next" during a cut leave its length as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/app_core.h"
#include "script/message_blocks.h"
#include "script/toolchain/mes_assembler.h"
#include "tests/platform/render/golden.h"
#include "tests/support/frame_host.h"
#include "tests/support/investigation_windows.h"

namespace kxtest {
namespace {

using W = InvestigationWindows;

class OpeningDemo3Run : public ::testing::Test {
 protected:
  static constexpr std::uint8_t kScenario = 7;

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
  plat::Image StoryScreen() { return Crop(fh_.Screenshot(), 0, 0, 1024, 768); }
  bool PageWaits() { return (engine().Mess.status & Korvex::MES_ST_RT_WAIT) != 0; }
  void TapNext() { fh_.TapAt(fh_.frame() + 1, W::X(W::kNext), W::Y(W::kNext)); }

  // The number of a named message of the opening block.
  static std::uint32_t OpeningMessage(const std::string& name) {
    const auto path = std::filesystem::path(KX_TEST_SOURCE_DIR) / "assets/src/messages/opening_7.mes";
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    kx::script::MesAssembler a;
    a.AddSource(path.string(), text.str());
    const auto places = a.MessagesNamed(name);
    return places.empty() ? 0 : kx::script::MESSAGE_OFFSET + places.front().index;
  }
  // The scenario's opening block read and one of its messages started under the trial part's
  // main step, whose pages wait for "next", with the menu stand-in on the touch screen.
  void Play(const std::string& name) {
    Korvex& k = engine();
    k.Game_init();
    k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;
    k.Gwk.Scenario = kScenario;
    W::Install(k);
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
    k.Message_read(Korvex::MESS_TYPE_OPENING);
    k.Gwk.Mess_move_flag = 1;
    const std::uint32_t number = OpeningMessage(name);
    ASSERT_NE(number, 0u) << name;
    k.Message_set(number);
  }
  // Runs cut `cut` of the demo from the frame its opcode is reached to the one that ends it,
  // calling each(f) after frame f (1 the first); its length in frames, or 0 when its opcode is
  // never reached or the cut never ends.
  int RunCut(std::uint16_t cut, const std::function<void(int)>& each = {}) {
    Korvex& k = engine();
    constexpr std::uint16_t DEMO = 0x69;
    const auto atCut = [&] { return k.Mess.GetCode(0) == DEMO && k.Mess.GetCode(1) == (0x300 | cut); };
    if (!fh_.StepUntil(atCut, 600)) return 0;
    const auto at = k.Mess.index.num;
    for (int f = 1; f < 3000; ++f) {
      fh_.Step();
      if (each) each(f);
      if (k.Mess.index.num != at) return f;
    }
    return 0;
  }
  ::testing::AssertionResult ShowsAt(int f, int want, const std::string& golden) {
    if (f != want) return ::testing::AssertionSuccess();
    return MatchesGolden(golden, StoryScreen());
  }

  FrameHost fh_{WithGl()};
};

TEST_F(OpeningDemo3Run, TheDemoPlaysEveryCutToTheOpcodeAfterItsLast) {
  Play("demo");
  Korvex& k = engine();
  EXPECT_EQ(RunCut(0), 1);
  // Taps on "next" all through the strips and the stage: the cut keeps its 309 frames.
  EXPECT_EQ(RunCut(1, [&](int f) {
              if (f % 20 == 5) TapNext();
              EXPECT_TRUE(ShowsAt(f, 100, "opening3_strips_arrived"));
            }),
            1 + 86 + 221 + 1);
  int secondList = 0;
  EXPECT_GT(RunCut(2, [&](int f) {
              EXPECT_TRUE(ShowsAt(f, 60, "opening3_first_figures"));
              if (k.Mess.op_rno_1 == 9 && ++secondList == 60)
                EXPECT_TRUE(MatchesGolden("opening3_second_figures", StoryScreen()));
            }),
            250);
  ASSERT_TRUE(fh_.StepUntil([&] { return PageWaits(); }, 600)) << "the page after the scene";
  TapNext();
  EXPECT_GT(RunCut(3, [&](int f) { EXPECT_TRUE(ShowsAt(f, 40, "opening3_shrinking")); }), 60);
  EXPECT_EQ(RunCut(4), 1);
  EXPECT_GT(RunCut(5, [&](int f) { EXPECT_TRUE(ShowsAt(f, 80, "opening3_stage")); }), 200);
  EXPECT_EQ(k.Reg.BRIGHT, -1);
  EXPECT_EQ(RunCut(6), 1);
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Flag_check(0u, 112u); }, 30)) << "the opcode after the last cut";
  EXPECT_EQ(k.Mess.pOpDemoWk, nullptr);
  EXPECT_EQ(k.Reg.BRIGHT, -1);
}

TEST_F(OpeningDemo3Run, TheShortVariantEndsOnTheStillPicture) {
  Play("short");
  Korvex& k = engine();
  EXPECT_EQ(RunCut(0), 1);
  // It waits for the game's own fade first; the strips then take their 86 frames.
  EXPECT_GE(RunCut(7, [&](int f) {
              if (f % 20 == 5) TapNext();
            }),
            1 + 86 + 1);
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Flag_check(0u, 113u); }, 30)) << "the opcode after the last cut";
  EXPECT_EQ(k.Bgwk[0].Bg256_no, 83);
  EXPECT_EQ(k.KX_FindObjWork(208), nullptr);
}

}  // namespace
}  // namespace kxtest
