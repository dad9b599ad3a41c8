// The game started with the debug menu, driven by taps: each of the cell, font, sprite and
// model viewers opens from its menu node, shows its picture, and gives the screens back as
// the menu had them when it is left. Each step is compared with its golden picture.
#include <gtest/gtest.h>

#include <functional>

#include "app/app_core.h"
#include "app/screens/screen_title.h"
#include "engine/korvex.h"
#include "platform/host.h"
#include "platform/ui/label.h"
#include "tests/platform/render/golden.h"
#include "tests/support/find_shown.h"
#include "tests/tools/gui_press.h"
#include "tools/debug/debug_node.h"
#include "tools/debug/screen_test_cell.h"
#include "tools/debug/screen_test_font_viewer.h"
#include "tools/debug/screen_test_model_viewer.h"
#include "tools/debug/screen_test_sprite.h"

namespace {

class ViewerPictures : public ::testing::Test {
 protected:
  static kxtest::FrameHost::Options WithDebugMenu() {
    kxtest::FrameHost::Options o;
    o.gl = true;
    o.debugMenu = true;
    return o;
  }
  ViewerPictures() { EXPECT_TRUE(fh_.StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot"; }
  ~ViewerPictures() override { ScreenTitle::Calls() = {}; }

  Korvex& engine() { return *AppCore::SharedInstance()->Korvex(); }
  plat::Node* FindIf(const std::function<bool(plat::Node*)>& pass) { return kxtest::FindShown(fh_.host().world(), pass); }
  plat::Node* Find(const std::string& name) {
    return FindIf([&](plat::Node* n) { return n->name() == name; });
  }
  template <class T>
  T* Viewer() {
    plat::Node* n = FindIf([](plat::Node* n) { return n->GetComponent<T>() != nullptr; });
    return n != nullptr ? n->GetComponent<T>() : nullptr;
  }
  plat::Node* MenuNode(const std::string& text) {
    return FindIf([&](plat::Node* n) {
      if (n->GetComponent<kx::tools::Debug_Node>() == nullptr) return false;
      plat::Node* t = n->Find("Text");
      return t != nullptr && t->GetComponent<plat::ui::Label>()->text() == text;
    });
  }
  bool Waits(const std::function<bool()>& done, unsigned long long frames = 600) { return fh_.StepUntil(done, frames); }
  // A tap on a widget of the touch screen, held for some frames.
  void TapNode(plat::Node* n, unsigned long long hold = 1, unsigned long long after = 30) {
    ASSERT_NE(n, nullptr);
    const plat::Vec3 p = n->WorldPosition();
    fh_.TapAt(fh_.frame(), p.x + 512, -p.y, hold);
    fh_.Step(after);
  }
  bool Press(const std::string& label, int nth = 0) {
    const bool ok = kxtest::PressControl(fh_, label, nth);
    fh_.Step();
    return ok;
  }
  ::testing::AssertionResult Shows(const std::string& golden) {
    fh_.Step(10);
    return kxtest::MatchesGolden(golden, fh_.Screenshot());
  }
  void ToTheMenu() {
    ASSERT_TRUE(Waits([&] { return engine().Gwk.Rno_0 == Korvex::RNO0_TITLE && engine().Gwk.Rno_1 == 5; }));
    fh_.Step(30);
    fh_.TapAt(fh_.frame(), 80, 720);
    ASSERT_TRUE(Waits([&] { return engine().Gwk.Rno_1 == 4 && Find("EpisodeSelectButton") != nullptr; }));
    fh_.Step(30);
    TapNode(Find("EpisodeSelectButton"));
    ASSERT_TRUE(Waits([&] { return Find("DebugButton") != nullptr; }));
    fh_.Step(30);
    TapNode(Find("DebugButton"));
    ASSERT_TRUE(Waits([&] { return MenuNode("Sprite") != nullptr; }));
    ASSERT_TRUE(Shows("viewers_menu"));
  }

  kxtest::FrameHost fh_{WithDebugMenu()};
};

TEST_F(ViewerPictures, TheCellViewerInTheMiddleOfAnAnimationAndBack) {
  ToTheMenu();
  TapNode(MenuNode("Cell"));
  auto* v = Viewer<kx::tools::ScreenTestCell>();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->m_nceDrawer, nullptr) << "entry 0 is in the pack";
  EXPECT_EQ(MenuNode("Cell"), nullptr) << "the menu hides while the viewer runs";
  ASSERT_TRUE(Press("Play : 0"));
  fh_.Step(20);
  ASSERT_TRUE(v->m_nceDrawer->IsAnimPlaying());
  EXPECT_TRUE(Shows("viewer_cell_mid_animation"));
  ASSERT_TRUE(Press(" 戻る "));
  EXPECT_TRUE(Shows("viewers_menu")) << "the screens as before";
}

TEST_F(ViewerPictures, TheFontViewerOnPageTwoInRedAndBack) {
  ToTheMenu();
  TapNode(MenuNode("Font"));
  auto* v = Viewer<kx::tools::ScreenTestFontViewer>();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->m_messageManager, nullptr);
  ASSERT_EQ(v->colors, &engine().FontColorNormal);
  const plat::Color red{0.952941f, 0.356863f, 0.137255f, 1};
  EXPECT_EQ((*v->colors)[1], red);
  ASSERT_TRUE(Press(">"));
  ASSERT_TRUE(Press("赤"));
  EXPECT_EQ(v->m_index, 1);
  EXPECT_EQ(v->m_colorIndex, 1);
  EXPECT_TRUE(Shows("viewer_font_page2_red"));
  ASSERT_TRUE(Press("戻る"));
  EXPECT_TRUE(Shows("viewers_menu")) << "the screens as before";
}

TEST_F(ViewerPictures, TheSpriteViewerOnSprite12AndBack) {
  ToTheMenu();
  TapNode(MenuNode("Sprite"));
  auto* v = Viewer<kx::tools::ScreenTestSprite>();
  ASSERT_NE(v, nullptr);
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(Press("  >  "));
  EXPECT_EQ(v->m_dispId, 12);
  ASSERT_NE(v->drawer()->Image(), nullptr);
  EXPECT_TRUE(Shows("viewer_sprite_12"));
  ASSERT_TRUE(Press("  戻る  "));
  EXPECT_TRUE(Shows("viewers_menu")) << "the screens as before";
}

TEST_F(ViewerPictures, TheModelViewerOnModel1AfterTwoHeldButtonsAndBack) {
  ToTheMenu();
  TapNode(MenuNode("Model"));
  auto* v = Viewer<kx::tools::ScreenTestModelViewer>();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->m_model, nullptr);
  TapNode(Find("Next"));
  ASSERT_EQ(v->m_index, 1);
  TapNode(Find("Op4"), 20);  // about 30 degrees about y
  TapNode(Find("Op6"), 10);  // and about 15 about x
  EXPECT_TRUE(Shows("viewer_model_1_turned"));
  TapNode(Find("Back"));
  EXPECT_EQ(Viewer<kx::tools::ScreenTestModelViewer>(), nullptr);
  EXPECT_TRUE(Shows("viewers_menu")) << "the screens as before";
}

}  // namespace
