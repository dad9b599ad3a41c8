// The debug viewers on the booted game with the debug menu: the background viewer's picture
// sits at the screen's corner, leaving a viewer hands the story screen back clean, and every
// sprite of the sprite viewer lands on the screen; a node of a damaged layout is logged.
#include <gtest/gtest.h>

#include <functional>

#include "app/app_core.h"
#include "app/screens/screen_title.h"
#include "engine/korvex.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tables/display/sprite_keys.h"
#include "tables/engine/display_tables.h"
#include "tests/platform/ui/ui_scene.h"
#include "tests/tools/debug_menu_game.h"
#include "tests/tools/gui_press.h"
#include "tests/tools/viewer_world.h"
#include "tools/debug/debug_node.h"
#include "tools/debug/screen_test_bgd.h"
#include "tools/debug/screen_test_movie.h"
#include "tools/debug/screen_test_sprite.h"

namespace {

using kx::tools::ScreenTestBgd;

class ViewerRepair : public kxtest::DebugMenuGame {
 protected:
  kx::nitro::NitroBgDrawer& bg3() { return *engine().G2S()->BG[3]; }
  bool Press(const std::string& label, int nth = 0) {
    const bool ok = kxtest::PressControl(fh_, label, nth);
    fh_.Step(10);
    return ok;
  }
  // Lit pixels of the story screen (the upper 1024 x 768 of the shot).
  int UpperLit() {
    const plat::Image shot = fh_.Screenshot();
    int lit = 0;
    for (int y = 0; y < 768; y += 8)
      for (int x = 0; x < 1024; x += 8) {
        const std::uint8_t* p = shot.Pixel(x, y);
        lit += p[0] + p[1] + p[2] > 60 ? 1 : 0;
      }
    return lit;
  }
};

TEST_F(ViewerRepair, ThePictureIsUnscrolledAndLeavingAViewerGivesTheStoryScreenBackToTheNextAndTheTitle) {
  OpenMenu();
  EXPECT_NE(bg3().offset().y, 0.0f) << "the game scrolls the story screen's BG3";
  TapNode(MenuNode("Background"));
  fh_.Step(10);
  EXPECT_EQ(bg3().offset().x - bg3().expansion().x, 0.0f) << "the picture sits at the screen's left";
  EXPECT_EQ(bg3().offset().y + bg3().expansion().y, 0.0f) << "and at its top";
  ASSERT_TRUE(Press("セピア"));
  ASSERT_TRUE(Press("戻る"));
  ASSERT_NE(MenuNode("Movie"), nullptr);

  TapNode(MenuNode("Movie"));
  EXPECT_EQ(bg3().Texture(), nullptr) << "the movie viewer opens without the last background";
  EXPECT_EQ(bg3().Material()->shader()->name, "Custom/Texture Transparent") << "nor its sepia";
  ASSERT_TRUE(Press("戻る"));
  TapNode(MenuNode("Back"));
  ASSERT_TRUE(Waits([&] { return engine().Gwk.Rno_0 == Korvex::RNO0_TITLE && engine().Gwk.Rno_1 == 5; }));
  fh_.Step(30);
  EXPECT_TRUE(bg3().activeSelf()) << "the title's picture layer shows again";
  EXPECT_GT(UpperLit(), 100) << "the title's upper screen is not black";
}

// Every row of the sprite table, each a small picture, on two engines of the viewer's own.
class SpriteRows : public kxtest::ViewerWorld {};

TEST_F(SpriteRows, EverySpriteOfTheTableLandsOnTheScreen) {
  for (std::size_t id = 0; id <= static_cast<std::size_t>(kx::tools::ScreenTestSprite::kLastId); ++id)
    pack_->Picture(kx::tables::SpritePath(std::string(kx::tables::SpriteRow(id)->obj_addr)), 8, 8, 0xFF8040FF);
  Start();
  auto* v = host().world().CreateNode("Viewer")->AddComponent<kx::tools::ScreenTestSprite>();
  v->layer = &layer_;
  v->Init(menu_);
  frames().Step(2);
  for (int id = 0; id <= kx::tools::ScreenTestSprite::kLastId; ++id) {
    v->DispSprite(id);
    ASSERT_NE(v->drawer(), nullptr);
    ASSERT_NE(v->drawer()->Image(), nullptr) << id;
    const plat::Vec3 at = v->drawer()->LocalPosition();
    const plat::Vec2 size = v->drawer()->DrawnSize();
    EXPECT_GE(at.x - size.x / 2, 0) << "sprite " << id;
    EXPECT_LE(at.x + size.x / 2, 1024) << "sprite " << id;
    EXPECT_GE(-at.y - size.y / 2, 0) << "sprite " << id;
    EXPECT_LE(-at.y + size.y / 2, 768) << "sprite " << id;
  }
}

// A node whose layout lost its "Text" label: its set-up stops, is logged, and raises nothing.
TEST(DebugLayoutRepair, ANodeWithoutItsLabelIsLoggedAndTheGameGoesOn) {
  std::vector<std::string> errors;
  const int id = plat::AddLogListener([&](std::string_view text, std::string_view, plat::LogLevel level) {
    if (level == plat::LogLevel::Error) errors.emplace_back(text);
  });
  kxtest::FrameHost fh{kxtest::WithoutGame()};
  plat::Node* n = fh.host().world().CreateNode("Item");
  n->AddComponent<plat::ui::Button>();
  n->CreateChild("Txt")->AddComponent<plat::ui::Label>();
  auto* node = n->AddComponent<kx::tools::Debug_Node>();
  int taps = 0;
  EXPECT_NO_THROW(node->Init("Movie", [&] { ++taps; }));
  plat::RemoveLogListener(id);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"Movie\""), std::string::npos) << errors[0];
  EXPECT_TRUE(n->GetComponent<plat::ui::Button>()->onClick.empty()) << "the set-up stopped at the label";
}

}  // namespace
