// The game started with the debug menu, driven by taps: each of the cell, font, sprite and
// model viewers opens from its menu node, shows its picture, and gives the screens back as
// the menu had them when it is left. Each step is compared with its golden picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/app_core.h"
#include "app/screens/screen_title.h"
#include "engine/korvex.h"
#include "platform/host.h"
#include "platform/ui/label.h"
#include "script/font_info.h"
#include "tests/platform/render/golden.h"
#include "tests/support/find_shown.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/gui_press.h"
#include "tools/debug/debug_node.h"
#include "tools/debug/screen_test_cell.h"
#include "tools/debug/screen_test_font_viewer.h"
#include "tools/debug/screen_test_model_viewer.h"
#include "tools/debug/screen_test_sprite.h"

namespace {

class ViewerPictures : public ::testing::Test {
 protected:
  ~ViewerPictures() override {
    fh_.reset();
    ScreenTitle::Calls() = {};
  }

  Korvex& engine() { return *AppCore::SharedInstance()->Korvex(); }
  plat::Node* FindIf(const std::function<bool(plat::Node*)>& pass) { return kxtest::FindShown(fh_->host().world(), pass); }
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
  bool Waits(const std::function<bool()>& done, unsigned long long frames = 600) { return fh_->StepUntil(done, frames); }
  // A tap on a widget of the touch screen, held for some frames.
  void TapNode(plat::Node* n, unsigned long long hold = 1, unsigned long long after = 30) {
    ASSERT_NE(n, nullptr);
    const plat::Vec3 p = n->WorldPosition();
    fh_->TapAt(fh_->frame(), p.x + 512, -p.y, hold);
    fh_->Step(after);
  }
  bool Press(const std::string& label, int nth = 0) {
    const bool ok = kxtest::PressControl(*fh_, label, nth);
    fh_->Step();
    return ok;
  }
  ::testing::AssertionResult Shows(const std::string& golden) {
    fh_->Step(10);
    return kxtest::MatchesGolden(golden, fh_->Screenshot());
  }
  // Boots the game on the built pack (or on another) and taps through the title into the menu.
  void ToTheMenu(const std::filesystem::path& pack = {}) {
    kxtest::FrameHost::Options o;
    o.gl = true;
    o.debugMenu = true;
    o.assetsDir = pack;
    fh_ = std::make_unique<kxtest::FrameHost>(o);
    ASSERT_TRUE(fh_->StepUntil([] { return AppCore::IsReady(); }, 200)) << "the game did not boot";
    ASSERT_TRUE(Waits([&] { return engine().Gwk.Rno_0 == Korvex::RNO0_TITLE && engine().Gwk.Rno_1 == 5; }));
    fh_->Step(30);
    fh_->TapAt(fh_->frame(), 80, 720);
    ASSERT_TRUE(Waits([&] { return engine().Gwk.Rno_1 == 4 && Find("EpisodeSelectButton") != nullptr; }));
    fh_->Step(30);
    TapNode(Find("EpisodeSelectButton"));
    ASSERT_TRUE(Waits([&] { return Find("DebugButton") != nullptr; }));
    fh_->Step(30);
    TapNode(Find("DebugButton"));
    ASSERT_TRUE(Waits([&] { return MenuNode("Sprite") != nullptr; }));
    ASSERT_TRUE(Shows("viewers_menu"));
  }

  std::unique_ptr<kxtest::FrameHost> fh_;
};

TEST_F(ViewerPictures, TheCellViewerInTheMiddleOfAnAnimationAndBack) {
  ToTheMenu();
  TapNode(MenuNode("Cell"));
  auto* v = Viewer<kx::tools::ScreenTestCell>();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->m_nceDrawer, nullptr) << "entry 0 is in the pack";
  EXPECT_EQ(MenuNode("Cell"), nullptr) << "the menu hides while the viewer runs";
  ASSERT_TRUE(Press("Play : 0"));
  fh_->Step(20);
  ASSERT_TRUE(v->m_nceDrawer->IsAnimPlaying());
  EXPECT_TRUE(Shows("viewer_cell_mid_animation"));
  ASSERT_TRUE(Press(" 戻る "));
  EXPECT_TRUE(Shows("viewers_menu")) << "the screens as before";
}

// The built pack with a message font of 700 codes, so that it has a second page: the stand-in
// font's 288 glyphs are used again for the codes past them. The pack's files are hard links;
// the font is a file of its own.
std::filesystem::path PackWithALongerFont(const kxtest::TempDir& dir) {
  namespace fs = std::filesystem;
  const fs::path pack = dir.path() / "pack";
  fs::copy(kxtest::BuiltPackDir(), pack, fs::copy_options::recursive | fs::copy_options::create_hard_links);
  const fs::path file = pack / "_Message/MessageFont.json";
  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto font = kx::script::FontInfo::FromJson(text);
  if (!font || font->CharacterDataList.empty()) return {};
  const auto glyphs = font->CharacterDataList;
  for (int code = static_cast<int>(glyphs.size()); code < 700; ++code) {
    auto d = glyphs[static_cast<size_t>(code) % glyphs.size()];
    d.Code = code;
    font->CharacterDataList.push_back(d);
  }
  font->CharacterNum = 700;
  fs::remove(file);  // not through the link
  std::ofstream(file) << font->ToJson();
  return pack;
}

TEST_F(ViewerPictures, TheFontViewerOnPageTwoInRedAndBack) {
  kxtest::TempDir dir;
  const auto pack = PackWithALongerFont(dir);
  ASSERT_FALSE(pack.empty());
  ToTheMenu(pack);
  TapNode(MenuNode("Font"));
  auto* v = Viewer<kx::tools::ScreenTestFontViewer>();
  ASSERT_NE(v, nullptr);
  ASSERT_NE(v->m_messageManager, nullptr);
  ASSERT_EQ(v->colors, &engine().FontColorNormal);
  const plat::Color red{0.952941f, 0.356863f, 0.137255f, 1};
  EXPECT_EQ((*v->colors)[1], red);
  ASSERT_GE(v->m_maxPageNum, 2) << v->m_charaNum << " codes in cells of " << v->m_charaSize;
  ASSERT_TRUE(Press(">"));
  ASSERT_TRUE(Press("赤"));
  EXPECT_EQ(v->m_index, 1);
  EXPECT_EQ(v->m_colorIndex, 1);
  EXPECT_TRUE(Shows("viewer_font_page2_red"));
  ASSERT_TRUE(Press("戻る"));
  EXPECT_TRUE(Shows("viewers_menu")) << "the screens as before";
  fh_.reset();  // before its pack goes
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
