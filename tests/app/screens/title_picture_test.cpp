// The title screen's episode selector drawn through headless GL: the centred episode cell,
// both arrows and the start button, against a golden picture.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/framework/korvex_ui_manager.h"
#include "app/screens/screen_title.h"
#include "app/screens/title_template.h"
#include "platform/ui/ui_camera.h"
#include "tests/platform/render/golden.h"
#include "tests/platform/ui/ui_scene.h"

namespace {

// Screen pixel of a point of the screen template (relative to the lower screen's centre).
int PixelX(float x) { return static_cast<int>(512 + x); }
int PixelY(float y) { return static_cast<int>(768 + 384 - y); }

bool Near(uint32_t a, uint32_t b) {
  for (int s = 8; s < 32; s += 8)
    if (std::abs(int((a >> s) & 255) - int((b >> s) & 255)) > 3) return false;
  return true;
}

TEST(TitlePicture, TheSelectorShowsTheMiddleEpisodeWithBothArrowsAndTheStartButton) {
  kxtest::FrameHost fh(kxtest::WithoutGame(/*gl=*/true));
  auto& world = fh.host().world();
  plat::Node* root = world.CreateNode("UIRoot");
  auto* cam = root->AddComponent<plat::ui::UICamera>();
  cam->clearFlags = plat::render::ClearMode::Color;
  root->AddComponent<KorvexUIManager>()->UIRootCamera = cam;
  ScreenTitle::Calls() = {};
  auto proto = kx::BuildScreenTitleTemplate();
  auto* s = world.Instantiate(*proto, root)->GetComponent<ScreenTitle>();
  s->EnableEpisodeSelectFade(2);
  fh.Step(60);  // the mask uncovers
  s->UpdateTitle();
  fh.Step(2);
  plat::Image shot = fh.Screenshot();
  ASSERT_EQ(shot.width, 1024);
  ASSERT_EQ(shot.height, 1536);
  EXPECT_TRUE(Near(shot.At(PixelX(-200), PixelY(100)), 0x2E4C85FF)) << std::hex << shot.At(PixelX(-200), PixelY(100));
  EXPECT_TRUE(Near(shot.At(PixelX(-400), PixelY(120)), 0xEBDB99FF)) << "left arrow";
  EXPECT_TRUE(Near(shot.At(PixelX(400), PixelY(120)), 0xEBDB99FF)) << "right arrow";
  EXPECT_TRUE(Near(shot.At(PixelX(-180), PixelY(-260)), 0xCC751FFF)) << "start button";
  EXPECT_TRUE(kxtest::MatchesGolden("title_episode_select", shot));
  ScreenTitle::Calls() = {};
}

}  // namespace
