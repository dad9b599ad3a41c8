// A stand-in character of the built pack drawn through the GL backend on llvmpipe at three
// frames of its looping animation: its first keyframe, its second, and the first again after
// the loop restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "display/cell/cell_reg_info.h"
#include "display/nitro/korvex_system_layer.h"
#include "platform/host.h"
#include "platform/image.h"
#include "tests/platform/render/golden.h"
#include "tests/support/temp_dir.h"

namespace {

using kx::nitro::NitroGraphic2D;

std::filesystem::path PackDir() {
  const char* env = std::getenv("KX_BINARY_DIR");
  return std::filesystem::path(env ? env : KX_TEST_BINARY_DIR) / "pack";
}

int Difference(const plat::Image& a, const plat::Image& b) {
  int most = 0;
  for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) most = std::max(most, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
  return most;
}

TEST(CellPicture, AStandInCharacterAtThreeFramesOfItsAnimation) {
  ASSERT_TRUE(std::filesystem::exists(PackDir() / "manifest.json")) << "build the pack first";
  kxtest::TempDir data;
  plat::HostConfig c;
  c.headless = true;
  c.gl = true;
  c.dataDir = data.path();
  c.assetsDir = PackDir();
  plat::Host host(c);
  auto& renderer = host.renderer();
  NitroGraphic2D main(renderer, NitroGraphic2D::EngineType::A);
  NitroGraphic2D sub(renderer, NitroGraphic2D::EngineType::B);
  kx::nitro::KorvexSystemLayer layer;
  layer.InitNitro(main, sub, nullptr, nullptr);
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
    host.display().Present(renderer);
    return kxtest::Crop(host.Screenshot(), 192, 64, 640, 640);  // the cell and a margin of 16 pixels
  };
  std::vector<plat::Image> shots;
  for (int frame = 0; frame <= 60; ++frame) {
    if (frame > 0) layer.KX_CellAnimSeqMove(ctrl);
    if (frame % 30 == 0) shots.push_back(capture());
  }
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_GT(Difference(shots[0], shots[1]), 20) << "the second keyframe shows another picture";
  EXPECT_LE(Difference(shots[0], shots[2]), 2) << "the loop starts again at the first keyframe";

  plat::Image strip(1920, 640);
  for (int i = 0; i < 3; ++i) strip.Blit(shots[static_cast<size_t>(i)], 640 * i, 0);
  EXPECT_TRUE(kxtest::MatchesGolden("cells_standin_character_three_frames", strip));
}

}  // namespace
