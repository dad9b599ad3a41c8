// A stand-in character of the built pack drawn through the GL backend on llvmpipe at three
// frames of its looping animation: its first keyframe, its second, and the first again after
// the loop restart.
#include <gtest/gtest.h>

#include <filesystem>

#include "display/cell/cell_reg_info.h"
#include "display/nitro/korvex_system_layer.h"
#include "tests/display/gl_screens.h"
#include "tests/platform/render/golden.h"

namespace {

using kxtest::MostChannelDifference;

TEST(CellPicture, AStandInCharacterAtThreeFramesOfItsAnimation) {
  ASSERT_TRUE(std::filesystem::exists(kxtest::BuiltPackDir() / "manifest.json")) << "build the pack first";
  kxtest::GlScreens screens(kxtest::WithPack::Yes);
  auto& renderer = screens.renderer();
  kx::nitro::KorvexSystemLayer layer;
  layer.InitNitro(screens.main, screens.sub, nullptr, nullptr);
  layer.Reg.DISPCNT = 0x1000;  // the story screen's object layer

  kx::nitro::KX_CellAnimCtrl ctrl;
  ctrl.info.proxyId = 0x8008;  // the story screen's player proxy
  ctrl.info.posX = 128;
  ctrl.info.posY = 96;
  ctrl.info.bgPrio = 1;
  ASSERT_TRUE(layer.KX_CellAnimSeqSet(ctrl, 1));  // "_PL0100", animation 0: two keyframes of 30 frames

  auto capture = [&] {
    layer.VnsCellManagerFrameBeginReset();
    layer.KX_CellAnimRegistOT(ctrl);
    layer.VnsCellDrawOT();
    layer.register_trans();
    renderer.BeginFrame();
    layer.SubmitScreens(renderer);
    return kxtest::Crop(screens.Present(), 192, 64, 640, 640);  // the cell and a margin of 16 pixels
  };
  std::vector<plat::Image> shots;
  for (int frame = 0; frame <= 60; ++frame) {
    if (frame > 0) layer.KX_CellAnimSeqMove(ctrl);
    if (frame % 30 == 0) shots.push_back(capture());
  }
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_GT(MostChannelDifference(shots[0], shots[1]), 20) << "the second keyframe shows another picture";
  EXPECT_LE(MostChannelDifference(shots[0], shots[2]), 2) << "the loop starts again at the first keyframe";

  plat::Image strip(1920, 640);
  for (int i = 0; i < 3; ++i) strip.Blit(shots[static_cast<size_t>(i)], 640 * i, 0);
  EXPECT_TRUE(kxtest::MatchesGolden("cells_standin_character_three_frames", strip));
}

}  // namespace
