// The fourth opening demo's noise cut on the booted game from the pack's message file, with the
// host's fixed seed: the cut alone to the opcode after it, with golden pictures of the touch
// screen in a burst, among the cell-15 specks, in the moving noise and after the restore; the
// burst pictures, the texture list put back, taps on "next" that leave its length; and the two
// replays of the short form, each to the cut after it.
#include <string>
#include <vector>

#include "cinema/opening_demo4/opening_demo4_wk.h"
#include "tests/support/opening_demo_run.h"

namespace kxtest {
namespace {

class NoiseCutRun : public OpeningDemoRun {
 protected:
  NoiseCutRun() : OpeningDemoRun(12, "opening_4.mes", 4) {}
  plat::Image TouchScreen() { return Crop(fh_.Screenshot(), 0, 768, 1024, 768); }
  kx::cinema::OPDEMO04_WK* Wk() { return dynamic_cast<kx::cinema::OPDEMO04_WK*>(engine().Mess.pOpDemoWk.get()); }
  std::string Bg1Picture() {
    const auto* d = engine().GetBGDrawer(kx::nitro::KorvexSystemLayer::VTD_GX_LOADBG1SCR);
    return d && d->Texture() ? d->Texture()->name() : "";
  }
  std::vector<std::string> Textures() {
    std::vector<std::string> names;
    for (const auto& e : engine().Tex.LoadTextureInfo) names.push_back(e->name);
    return names;
  }
};

// Frame f of the cut runs with Timer2 = f - 1.
constexpr int AtTimer2(int t) { return t + 1; }

TEST_F(NoiseCutRun, TheCutPlaysToTheOpcodeAfterItWithItsPictures) {
  Play("noise");
  Korvex& k = engine();
  EXPECT_EQ(RunCut(0), 1);
  const auto before = Textures();
  int most = 0;
  std::string burst50, burst340;
  const int length = RunCut(8, [&](int f) {
    if (f % 20 == 5) TapNext();
    if (auto* w = Wk()) most = std::max(most, static_cast<int>(w->NoiseNum));
    if (f == AtTimer2(51)) burst50 = Bg1Picture();
    if (f == AtTimer2(341)) burst340 = Bg1Picture();
    if (f == AtTimer2(50)) { EXPECT_TRUE(MatchesGolden("opening4_noise_burst", TouchScreen())); }
    if (f == AtTimer2(200)) { EXPECT_TRUE(MatchesGolden("opening4_noise_specks", TouchScreen())); }
    if (f == AtTimer2(400)) { EXPECT_TRUE(MatchesGolden("opening4_noise_moving", TouchScreen())); }
  });
  // A run without taps is as long: "next" shortens nothing.
  EXPECT_EQ(length, 583);
  EXPECT_NE(burst50.find("op408_03"), std::string::npos) << burst50;
  EXPECT_NE(burst340.find("op408_04"), std::string::npos) << burst340;
  EXPECT_LE(most, 27);
  EXPECT_GT(most, 10);
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Flag_check(0u, 114u); }, 30)) << "the opcode after the cut";
  fh_.Step();
  EXPECT_TRUE(MatchesGolden("opening4_noise_restored", TouchScreen()));
  EXPECT_EQ(Textures(), before);
  ASSERT_NE(Wk(), nullptr);
  EXPECT_EQ(Wk()->ScanLineTexture, nullptr);
  EXPECT_EQ(k.KX_FindObjWork(204), nullptr);
}

TEST_F(NoiseCutRun, TheReplaysRunToTheCutAfterThem) {
  Play("short");
  Korvex& k = engine();
  EXPECT_EQ(RunCut(12), 2);
  EXPECT_EQ(RunCut(11, [&](int f) { if (f % 20 == 5) TapNext(); }), 299);
  EXPECT_EQ(RunCut(16, [&](int f) { if (f % 20 == 5) TapNext(); }), 291);
  EXPECT_EQ(RunCut(13), 101);
  EXPECT_EQ(RunCut(15), 1);
  ASSERT_TRUE(fh_.StepUntil([&] { return k.Flag_check(0u, 113u); }, 30));
  EXPECT_EQ(k.Gwk.Fade_status2, 0);
}

}  // namespace
}  // namespace kxtest
