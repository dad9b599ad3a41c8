// A stand-in evidence model of the built pack drawn through the 3D engine's perspective
// camera on llvmpipe, shown by the touch screen's BG0, at three angles of a turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "display/graphics/model3d_service.h"
#include "display/nitro/nitro_layer.h"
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

TEST(ModelPicture, AStandInEvidenceModelAtThreeAnglesOfATurn) {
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
  kx::nitro::NitroGraphic3D g3(renderer);
  kx::nitro::NitroLayer layer;
  layer.InitNitro(main, sub, &g3, nullptr);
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
    host.display().Present(renderer);
    shots.push_back(kxtest::Crop(host.Screenshot(), 192, 768 + 64, 640, 640));
  }
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_GT(Difference(shots[0], shots[1]), 20) << "the turn shows";
  EXPECT_GT(Difference(shots[1], shots[2]), 20) << "the turn shows";

  plat::Image strip(1920, 640);
  for (int i = 0; i < 3; ++i) strip.Blit(shots[static_cast<size_t>(i)], 640 * i, 0);
  EXPECT_TRUE(kxtest::MatchesGolden("models_standin_evidence_three_angles", strip));
}

}  // namespace
