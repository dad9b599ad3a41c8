// A stand-in evidence model of the built pack drawn through the 3D engine's perspective
// camera on llvmpipe, shown by the touch screen's BG0, at three angles of a turn.
#include <gtest/gtest.h>

#include <filesystem>

#include "display/graphics/model3d_service.h"
#include "display/nitro/nitro_layer.h"
#include "tests/display/gl_screens.h"
#include "tests/platform/render/golden.h"

namespace {

using kxtest::MostChannelDifference;

TEST(ModelPicture, AStandInEvidenceModelAtThreeAnglesOfATurn) {
  ASSERT_TRUE(std::filesystem::exists(kxtest::BuiltPackDir() / "manifest.json")) << "build the pack first";
  kxtest::GlScreens screens(kxtest::WithPack::Yes);
  auto& renderer = screens.renderer();
  kx::nitro::NitroGraphic3D g3(renderer);
  kx::nitro::NitroLayer layer;
  layer.InitNitro(screens.main, screens.sub, &g3, nullptr);
  layer.Reg.DISPCNT2 = 0x0108;  // the touch screen's BG0 shows the 3D layer

  kx::graphics::KorvexModel models(&g3);
  models.KX_Obj3dInit();
  static constexpr std::array<std::uint32_t, 2> evidence{0, 0xFFFFFFFF};
  kx::graphics::OBJ3D_WORK* work = models.KX_LoadModel(evidence);
  ASSERT_NE(work, nullptr);
  work->pos = {0, 0, 3};

  std::vector<plat::Image> shots;
  for (std::uint32_t angle : {0u, 5461u, 10923u}) {  // 0, 30 and 60 degrees
    work->q = {};
    kx::graphics::KX_QuatRotY(work->q, angle);
    kx::graphics::KX_QuatRotX(work->q, 3641);  // tipped 20 degrees towards the viewer
    models.KX_DrawModels();
    models.ModelUpdate();
    layer.register_trans();
    renderer.BeginFrame();
    layer.SubmitScreens(renderer);
    models.SubmitModels(renderer);
    shots.push_back(kxtest::Crop(screens.Present(), 192, 768 + 64, 640, 640));
  }
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_GT(MostChannelDifference(shots[0], shots[1]), 20) << "the turn shows";
  EXPECT_GT(MostChannelDifference(shots[1], shots[2]), 20) << "the turn shows";

  plat::Image strip(1920, 640);
  for (int i = 0; i < 3; ++i) strip.Blit(shots[static_cast<size_t>(i)], 640 * i, 0);
  EXPECT_TRUE(kxtest::MatchesGolden("models_standin_evidence_three_angles", strip));
}

}  // namespace
