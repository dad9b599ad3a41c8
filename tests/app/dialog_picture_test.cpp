// The built-in storage-error dialog drawn through headless GL: its Japanese text, its
// button and the mask over both screens, against a golden picture.
#include <gtest/gtest.h>

#include "app/dialog_manager.h"
#include "app/dialog_single_button.h"
#include "app/dialog_templates.h"
#include "app/framework/app_error.h"
#include "app/framework/korvex_ui_manager.h"
#include "platform/ui/panel.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/widget.h"
#include "tests/platform/render/golden.h"
#include "tests/platform/ui/ui_scene.h"

namespace {

TEST(DialogPicture, TheStorageErrorDialogShowsItsJapaneseTextOverAMaskedScreen) {
  kxtest::FrameHost fh(kxtest::WithoutGame(/*gl=*/true));
  auto& world = fh.host().world();
  plat::Node* root = world.CreateNode("UIRoot");
  auto* cam = root->AddComponent<plat::ui::UICamera>();
  cam->depth = 10;
  cam->clearFlags = plat::render::ClearMode::Color;
  root->AddComponent<KorvexUIManager>()->UIRootCamera = cam;
  // Something behind the dialog, so the mask's dimming shows.
  plat::Node* back = root->CreateChild("backdrop");
  auto* grey = back->AddComponent<plat::ui::SolidRect>();
  grey->width = 1024;
  grey->height = 1536;
  grey->color = {0.5f, 0.5f, 0.5f, 1};
  auto* dm = world.CreateNode("DialogManager")->AddComponent<DialogManager>();
  dm->singleTemplate = kx::BuildDialogSingleTemplate();

  plat::Node* d = DialogManager::DialogSingle(kLackOfLocalStorageBuiltInText, nullptr);
  ASSERT_NE(d, nullptr);
  d->GetComponent<DialogSingleButton>()->SetIsDispMask(true);
  fh.Step(2);
  plat::Image shot = fh.Screenshot();
  ASSERT_EQ(shot.width, 1024);
  ASSERT_EQ(shot.height, 1536);

  auto near = [](uint32_t a, uint32_t b) {
    for (int s = 8; s < 32; s += 8)
      if (std::abs(int((a >> s) & 255) - int((b >> s) & 255)) > 3) return false;
    return true;
  };
  EXPECT_TRUE(near(shot.At(100, 100), 0x333333FF)) << std::hex << shot.At(100, 100);  // grey under the mask
  // The button (centre at the lower screen's (512, 524)) in its colour, dimmed by nothing.
  EXPECT_TRUE(near(shot.At(512 - 120, 768 + 524), 0xCC751FFF)) << std::hex << shot.At(392, 1292);
  // Text: bright glyph pixels inside the frame above the button.
  int bright = 0;
  for (int y = 768 + 250; y < 768 + 420; ++y)
    for (int x = 100; x < 924; ++x)
      if (((shot.At(x, y) >> 8) & 255) > 200) ++bright;
  EXPECT_GT(bright, 3000);
  EXPECT_TRUE(kxtest::MatchesGolden("storage_error_dialog", shot));
}

}  // namespace
