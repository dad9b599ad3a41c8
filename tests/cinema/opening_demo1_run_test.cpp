// Scenario 1's opening on the booted game from the pack's message file: the first opening demo
// played cut by cut from its first DEMO to the opcode after its last cut, and its short
// variant to the opcode after its last cut; golden pictures at fixed frames of the scrolling
// pictures, the film fading in, both zooms and the film out of white, whose frame codes are
// read back; taps on "next" during a cut leave its length as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/app_core.h"
#include "assets/gen/clip_frame_code.h"
#include "script/message_blocks.h"
#include "script/toolchain/mes_assembler.h"
#include "tables/engine/cinema_tables.h"
#include "tables/engine/engine_state.h"
#include "tests/platform/render/golden.h"
#include "tests/support/frame_host.h"
#include "tests/support/investigation_windows.h"

namespace kxtest {
namespace {

using W = InvestigationWindows;

class OpeningDemo1Run : public ::testing::Test {
 protected:
  static constexpr std::uint8_t kScenario = 1;

  void SetUp() override {
    ASSERT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
  }
  void TearDown() override { kx::tables::ResetEngineTableState(); }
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
  std::string State() {
    Korvex& k = engine();
    return "cut " + std::to_string(k.Mess.op_rno_0) + " step " + std::to_string(k.Mess.op_rno_1) + " film " +
           std::to_string(k.Cinema.film_no) + " status " + std::to_string(k.Cinema.status) + " at " +
           std::to_string(k.Mess.index.num);
  }

  // The number of a named message of the opening block.
  static std::uint32_t OpeningMessage(const std::string& name) {
    const auto path = std::filesystem::path(KX_TEST_SOURCE_DIR) / "assets/src/messages/opening_1.mes";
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
    k.Reg.DISPCNT = 0x11D00;  // as the trial part's start leaves it: objects and BG0, BG2, BG3 on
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
    const auto atCut = [&] { return k.Mess.GetCode(0) == DEMO && k.Mess.GetCode(1) == (0x100 | cut); };
    if (!fh_.StepUntil(atCut, 900)) return 0;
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
  // As ShowsAt, with the film frame the picture's code must read.
  ::testing::AssertionResult FilmShowsAt(int f, int want, const std::string& golden) {
    if (f != want) return ::testing::AssertionSuccess();
    const plat::Image shot = StoryScreen();
    Korvex& k = engine();
    const int frame = static_cast<int>(k.Cinema.frame_now) + kx::tables::Cinema_GetFrameTop(k.Cinema_film_no_open);
    const auto code = static_cast<int>(kxgen::ReadFrameCode(shot.rgba.data(), shot.width, shot.height));
    if (code != frame)
      return ::testing::AssertionFailure() << golden << " shows film frame " << code << ", not " << frame;
    return MatchesGolden(golden, shot);
  }
  void TapAll(int f) {
    if (f % 20 == 5) TapNext();
  }

  FrameHost fh_{WithGl()};
};

TEST_F(OpeningDemo1Run, TheDemoPlaysEveryCutToTheOpcodeAfterItsLast) {
  Play("demo");
  Korvex& k = engine();
  // Taps on "next" all through the scroll: the cut keeps its 363 frames.
  EXPECT_EQ(RunCut(1, [&](int f) {
              TapAll(f);
              EXPECT_TRUE(ShowsAt(f, 100, "opening1_scroll"));
            }),
            1 + 360 + 1 + 1);
  EXPECT_GT(RunCut(2, [&](int f) { TapAll(f); }), 100) << State();
  EXPECT_GT(RunCut(3), 100) << State();
  EXPECT_EQ(k.Cinema.film_no, 0);
  EXPECT_GE(RunCut(4, [&](int f) {
              TapAll(f);
              EXPECT_TRUE(FilmShowsAt(f, 40, "opening1_film_fading_in"));
            }),
            75)
      << State();
  EXPECT_EQ(k.Reg.BLDALPHA, 15);
  EXPECT_EQ(RunCut(5, [&](int f) { TapAll(f); }), 69);
  ASSERT_TRUE(fh_.StepUntil([&] { return PageWaits(); }, 600)) << "the page after film 0 starts";
  TapNext();
  EXPECT_EQ(RunCut(6), 1) << "no handler: passed in the frame it is reached";
  EXPECT_GT(RunCut(11), 0) << State();
  EXPECT_EQ(RunCut(12), 1);
  EXPECT_EQ(RunCut(13), 1);
  ASSERT_TRUE(fh_.StepUntil([&] { return PageWaits(); }, 600)) << "the page before the zooms";
  TapNext();
  int zoom = 0;
  EXPECT_GT(RunCut(14, [&](int) {
              if (k.Mess.op_rno_1 == 3 && ++zoom == 80) {
                EXPECT_TRUE(MatchesGolden("opening1_first_zoom", StoryScreen()));
              }
            }),
            120 + 156)
      << State();
  EXPECT_EQ(zoom, 156);
  EXPECT_EQ(k.Gwk.Debug_flag & 4u, 4u);
  EXPECT_EQ(RunCut(16, [&](int f) {
              TapAll(f);
              EXPECT_TRUE(ShowsAt(f, 70, "opening1_second_zoom"));
            }),
            1 + 1 + 134 + 1 + 1);
  EXPECT_EQ(RunCut(18, [&](int f) { TapAll(f); }), 1 + 14 + 38) << State();
  EXPECT_GT(RunCut(23, [&](int f) { EXPECT_TRUE(FilmShowsAt(f, 60, "opening1_film_out_of_white")); }), 60)
      << State();
  EXPECT_EQ(k.Cinema.film_no, 8);
  // Its first step ran in the frame the script ended the film, before its opcode was seen.
  EXPECT_EQ(RunCut(25), 1);
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Flag_check(0u, 116u); }, 60)) << "the opcode after the last cut";
  EXPECT_EQ(k.Mess.pOpDemoWk, nullptr);
  EXPECT_EQ(k.Cinema.status, 0) << "the held film was ended by the script";
}

TEST_F(OpeningDemo1Run, TheShortVariantPlaysItsFilmCutsToTheOpcodeAfterTheLast) {
  Play("short");
  Korvex& k = engine();
  EXPECT_GE(RunCut(26, [&](int f) { TapAll(f); }), 75) << State();
  EXPECT_EQ(k.Cinema.film_no, 13);
  EXPECT_EQ(RunCut(5), 69);
  EXPECT_GT(RunCut(11), 0) << State();
  EXPECT_EQ(RunCut(28), 1);
  EXPECT_GT(RunCut(27), 1) << State();
  EXPECT_EQ(RunCut(31), 4) << State();
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Flag_check(0u, 117u); }, 60)) << "the opcode after the last cut";
  EXPECT_EQ(k.Mess.pOpDemoWk, nullptr);
}

}  // namespace
}  // namespace kxtest
