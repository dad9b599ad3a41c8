// The game started with the debug menu, driven by taps: the title's debug button (shown with
// the episode selector) opens the menu, its "Background" node opens the background viewer on the story screen, and the viewer
// shows a picture plain, in mosaic blocks of 4 x 4 and in sepia at 128; Back leaves for the
// title. Each step is compared with its golden picture.
#include <gtest/gtest.h>

#include <functional>

#include "app/app_core.h"
#include "app/screens/screen_title.h"
#include "engine/korvex.h"
#include "platform/host.h"
#include "platform/ui/label.h"
#include "tests/platform/render/golden.h"
#include "tests/tools/debug_menu_game.h"
#include "tests/tools/gui_press.h"
#include "tools/debug/debug_node.h"
#include "tools/debug/screen_test_bgd.h"
#include "tools/debug/viewer_menu.h"

namespace {

using kx::tools::ScreenTestBgd;

class DebugMenuPicture : public kxtest::DebugMenuGame {
 protected:
  // The display's register transfer has taken this frame's changes (the drawer's shader lock).
  bool Press(const std::string& label, int nth = 0) {
    const bool ok = kxtest::PressControl(fh_, label, nth);
    fh_.Step();
    return ok;
  }
  ::testing::AssertionResult Shows(const std::string& golden) {
    fh_.Step(10);
    return kxtest::MatchesGolden(golden, fh_.Screenshot());
  }
};

TEST_F(DebugMenuPicture, FromTheTitleToTheBackgroundViewerInThreeModesAndBack) {
  OpenMenu();
  EXPECT_EQ(engine().Gwk.Rno_0, Korvex::RNO0_DEBUG_MENU) << "the game routine idles meanwhile";
  ASSERT_NE(MenuNode("Back"), nullptr);
  ASSERT_NE(MenuNode("FPS"), nullptr);
  EXPECT_TRUE(Shows("debug_menu"));

  TapNode(MenuNode("Background"));
  auto* viewer = FindIf([](plat::Node* n) { return n->GetComponent<ScreenTestBgd>() != nullptr; });
  ASSERT_NE(viewer, nullptr);
  ScreenTestBgd* v = viewer->GetComponent<ScreenTestBgd>();
  EXPECT_EQ(v->BG, engine().G2S()->BG[3].get()) << "the story screen's BG3";
  EXPECT_EQ(MenuNode("Background"), nullptr) << "the menu hides while the viewer runs";
  ASSERT_TRUE(v->m_isExistFile);
  EXPECT_TRUE(Shows("debug_viewer_default"));

  ASSERT_TRUE(Press("モザイク"));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press(">", 1));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press(">", 2));
  EXPECT_EQ(v->m_mosaicSize.x, 4);
  EXPECT_EQ(v->m_mosaicSize.y, 4);
  EXPECT_TRUE(Shows("debug_viewer_mosaic_4x4"));

  ASSERT_TRUE(Press("セピア2"));
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(Press("<<", 1));
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(Press("<", 1));
  EXPECT_EQ(v->m_sepia2Value, 128);
  EXPECT_EQ(v->BG->Material()->shader()->name, "Custom/Sepia2");
  EXPECT_TRUE(Shows("debug_viewer_sepia2_128"));

  // Back to the menu, the readout on, and back to the title.
  ASSERT_TRUE(Press("戻る"));
  ASSERT_NE(MenuNode("FPS"), nullptr);
  TapNode(MenuNode("FPS"));
  fh_.Step(5);
  auto* gui = kx::tools::GuiLayer::Find();
  ASSERT_NE(gui, nullptr);
  ASSERT_NE(gui->FindControl("FPS   60.0"), nullptr) << "the readout in the upper right";
  EXPECT_GT(gui->FindControl("FPS   60.0")->rect.x, 800);
  TapNode(MenuNode("Back"));
  ASSERT_TRUE(Waits([&] { return engine().Gwk.Rno_0 == Korvex::RNO0_TITLE && engine().Gwk.Rno_1 == 5; }));
  EXPECT_NE(gui->FindControl("FPS   60.0"), nullptr) << "kept across scenes";
}

}  // namespace
