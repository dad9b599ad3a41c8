// The story screen with the main message window shown and a speaker's name plate on its tab,
// drawn from the stand-in pack.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/korvex.h"
#include "tests/display/gl_screens.h"
#include "tests/platform/render/golden.h"

namespace kxtest {
namespace {

TEST(WindowPicture, TheMainWindowSlidesInWithItsNamePlate) {
  ASSERT_TRUE(std::filesystem::exists(BuiltPackDir() / "manifest.json")) << "build the pack first";
  GlScreens screens(WithPack::Yes);
  Korvex k(&screens.main, &screens.sub, nullptr, nullptr);
  k.Mess.mes_type = 0;
  k.Mess2.mes_type = 1;
  k.Reg.BLDCNT = 0;
  k.Reg.BLDY = 0;
  k.Reg.BRIGHT = 0;  // the engine starts with the screens faded out
  k.Mess_window_set(Korvex::ST_MES_WIN_IN);
  k.Mess_win_set(k.Mess, false);
  k.Mess_win_name_set(k.Mess, 5, 0);
  ASSERT_NE(k.namePlate->atlas(), nullptr) << "the plate atlas came from the pack";
  int frames = 0;
  while (k.Mess.mess_win_rno != Korvex::ST_MES_WIN_DISP_IN && frames < 32) {
    k.Mess_window_main();
    k.NamePlateUpdate();
    ++frames;
  }
  ASSERT_EQ(frames, 17);
  ASSERT_TRUE(k.namePlate->visible());

  k.register_trans();
  screens.renderer().BeginFrame();
  k.SubmitScreens(screens.renderer());
  k.SubmitNamePlate(screens.renderer());
  plat::Image upper = Crop(screens.Present(), 0, 0, 1024, 768);
  // The window box's inside, and the plate over the tab (not the tab's own blue).
  EXPECT_NE(upper.At(512, 680) & 0xFFFFFF00u, 0u) << std::hex << upper.At(512, 680);
  EXPECT_NE(upper.At(30, 542) & 0xFFFFFF00u, 0x3050A000u) << std::hex << upper.At(30, 542);
  EXPECT_TRUE(MatchesGolden("story_window_name_plate", upper));
}

}  // namespace
}  // namespace kxtest
