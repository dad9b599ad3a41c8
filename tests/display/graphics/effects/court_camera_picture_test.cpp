// A frame in the middle of a court pan: the story screen's BG2 and BG3 placed by the camera.
#include <gtest/gtest.h>

#include "display/graphics/court_camera.h"
#include "display/nitro/nitro_layer.h"
#include "tests/display/gl_screens.h"
#include "tests/platform/render/golden.h"

namespace kx::nitro {
namespace {

class DrawerLinks : public CourtCameraLinks {
 public:
  explicit DrawerLinks(NitroGraphic2D& sub) : sub_(sub) {}
  OBJ_WORK* Player() override { return &player; }
  OBJ_WORK* Desk() override { return nullptr; }
  void SetDrawerPos(int bg, int x, int y) override {
    sub_.BG[static_cast<std::size_t>(bg)]->SetPos(static_cast<float>(x), static_cast<float>(y), false);
  }
  OBJ_WORK player;

 private:
  NitroGraphic2D& sub_;
};

plat::Image Bands(int w, int h, std::initializer_list<std::uint32_t> colours, bool seeThroughTop) {
  plat::Image img(w, h);
  const int n = static_cast<int>(colours.size());
  int b = 0;
  for (std::uint32_t c : colours) img.Fill(c, b++ * w / n, 0, w / n, h);
  if (seeThroughTop) img.Fill(0x00000000, 0, 0, w, h / 2);
  return img;
}

TEST(CourtCameraPicture, MidPanFramePlacesBothLayersForTheCameraStep) {
  kxtest::GlScreens screens;
  NitroLayer layer;
  layer.InitNitro(screens.main, screens.sub, nullptr, nullptr);
  screens.sub.BG[2]->SetTexture(plat::render::Texture::FromImage(
      Bands(512, 192, {0xC86428FF, 0xF0E0C0FF, 0x40A0E0FF, 0x606060FF}, true)));
  screens.sub.BG[3]->SetTexture(plat::render::Texture::FromImage(
      Bands(256, 192, {0x20C040FF, 0xE04080FF}, false)));

  MOVIE_WK movie;
  movie.status = MOVIE_WK::MOV_PLAY;
  movie.mov_no = 0;
  movie.frame_now = 16;  // camera step 25 of the defence pan
  movie.frame_max = 31;
  movie.pl_posX = 128;
  std::uint8_t win_type = 0;
  std::uint32_t status0 = 0;
  DrawerLinks links(screens.sub);
  KorvexCourtCamera cam(layer.Reg, links, {&movie, &win_type, &status0});
  layer.Reg.DISPCNT = 0x0800;
  ASSERT_NE(cam.houteiCameraMove(), 0);
  EXPECT_EQ(movie.bg_posX, 200);
  EXPECT_EQ(links.player.pos_x, 128 - 200);

  layer.register_trans();
  layer.SubmitScreens(screens.renderer());
  plat::Image upper = kxtest::Crop(screens.Present(), 0, 0, 1024, 768);
  // BG2 starts at -1312 (screen -800): its second band ends at 224 and its last begins at
  // 736; BG3 starts at -288 (screen 224), each band 512 units wide.
  EXPECT_EQ(upper.At(100, 600), 0xF0E0C0FFu);
  EXPECT_EQ(upper.At(300, 600), 0x40A0E0FFu);
  EXPECT_EQ(upper.At(800, 600), 0x606060FFu);
  EXPECT_EQ(upper.At(300, 100), 0x20C040FFu);
  EXPECT_EQ(upper.At(800, 100), 0xE04080FFu);
  EXPECT_TRUE(kxtest::MatchesGolden("court_pan_mid_frame", upper));
}

}  // namespace
}  // namespace kx::nitro
