// The font viewer on the touch screen of two engines of its own, with small fonts of its own
// in a pack, driven by presses of its panel's controls.
#include <gtest/gtest.h>

#include <set>

#include "script/font_info.h"
#include "script/message_manager.h"
#include "tests/tools/viewer_world.h"
#include "tools/debug/screen_test_font_viewer.h"

namespace {

using kx::tools::ScreenTestFontViewer;

// The message colours in the order of the colour row.
const std::array<plat::Color, 4> kColours{{{0.941177f, 0.941177f, 0.941177f, 1},
                                           {0.952941f, 0.356863f, 0.137255f, 1},
                                           {0.356863f, 0.698039f, 0.937255f, 1},
                                           {0.047059f, 0.92549f, 0, 1}}};

// GiveFont puts the font, its atlas and the glyph template into the pack, and Open then starts the
// engines and the viewer. What a page shows is read from the message manager's characters, whose
// codes, positions and colours stand for the picture.
class FontViewer : public kxtest::ViewerWorld {
 protected:
  // A font of `codes` codes in cells of `size`; the codes in `gaps` have no glyph, those in
  // `spaces` a space glyph.
  void GiveFont(int codes, int size, std::set<int> gaps = {}, std::set<int> spaces = {}) {
    kx::script::FontInfo f;
    f.TextureSize[0] = 64;
    f.TextureSize[1] = 64;
    f.CharacterSize = size;
    for (int c = 0; c < codes; ++c) {
      // A gap leaves its code out of the list but does not shift the codes after it.
      if (gaps.count(c) != 0) continue;
      kx::script::FontInfo::CharacterData d;
      d.Code = c;
      // Every glyph uses the same atlas rectangle, since the tests compare codes, cells and
      // colours and not shapes.
      d.CharacterRect = {0, 16, 16, 16};
      d.IsSpace = spaces.count(c) != 0;
      f.CharacterDataList.push_back(d);
    }
    // This counts the listed glyphs and not the highest code: 40 codes with one gap give 39.
    f.CharacterNum = static_cast<int>(f.CharacterDataList.size());
    const std::string json = f.ToJson();
    pack_->Bytes(kx::script::kMessageFontPath, "font", {json.begin(), json.end()});
    pack_->Picture(kx::script::kMessageFontAtlasPath, 64, 64, 0xFFFFFFFF);
    const std::string t = R"({"name": "Message"})";
    pack_->Bytes(kx::script::kMessageTemplatePath, "template", {t.begin(), t.end()});
  }
  ScreenTestFontViewer* Open() {
    Start();
    viewer_ = host().world().CreateNode("Viewer")->AddComponent<ScreenTestFontViewer>();
    viewer_->layer = &layer_;
    viewer_->colors = &kColours;
    viewer_->Init(menu_);
    // DrawStart follows Init and comes before the frames, so the first page stands when Open
    // returns.
    viewer_->DrawStart();
    frames().Step(2);
    return viewer_;
  }
  // Holds the glyphs of the current page alone. It needs a live message manager, so it cannot be
  // used after Back or when the font did not load.
  const std::vector<std::unique_ptr<kx::script::CharacterManager>>& Glyphs() { return viewer_->m_messageManager->characters(); }
  ScreenTestFontViewer* viewer_ = nullptr;
};

TEST_F(FontViewer, TheGridAndItsPagesFollowTheGlyphSize) {
  // A cell is the glyph size plus 2. Columns are 1024 / cell, and rows are 768 / cell less one.
  // Size 30 gives 32 columns and 768 / 32 - 1 = 23 rows, so 736 codes a page. 3000 codes then need
  // 5 pages, and the last holds 3000 - 4 * 736 = 56.
  struct Case {
    int codes, size;
    int cell, cols, rows, pages, lastPageGlyphs;
  } cases[] = {{3000, 30, 32, 32, 23, 5, 56},  // the last page holds 2944 to 2999
               {736, 30, 32, 32, 23, 1, 736},  // exactly one page
               {737, 30, 32, 32, 23, 2, 1},
               {10, 382, 384, 2, 1, 5, 2}};    // 768 / 384 - 1: a single row
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.codes << " codes of size " << c.size);
    // Each case has a font of its own, so the world is made anew before the next one goes into the
    // pack.
    Renew();
    GiveFont(c.codes, c.size);
    ScreenTestFontViewer* v = Open();
    EXPECT_EQ(v->m_charaNum, c.codes);
    EXPECT_EQ(v->m_charaSize, c.cell);
    EXPECT_EQ(v->m_colNum, c.cols);
    EXPECT_EQ(v->m_rowNum, c.rows);
    EXPECT_EQ(v->m_maxPageNum, c.pages);
    EXPECT_TRUE(Shows("1 / " + std::to_string(c.pages)));
    ASSERT_TRUE(Press("<"));  // the first page's "<" shows the last
    EXPECT_EQ(v->m_index, c.pages - 1);
    ASSERT_EQ(Glyphs().size(), static_cast<size_t>(c.lastPageGlyphs));
    // A page starts at its index times the page's capacity: 4 * 736 = 2944 in the first case and 4
    // * 2 = 8 in the last.
    EXPECT_EQ(Glyphs().front()->Code(), (c.pages - 1) * c.cols * c.rows);
    ASSERT_TRUE(Press(">"));  // and the last page's ">" the first
    EXPECT_EQ(v->m_index, 0);
  }
}

TEST_F(FontViewer, GlyphsKeepTheirCellsAndMissingOrBlankCodesLeaveThemEmpty) {
  GiveFont(40, 30, /*gaps=*/{3}, /*spaces=*/{5});
  Open();
  std::vector<int> codes;
  for (const auto& g : Glyphs()) {
    const int k = g->Code();
    codes.push_back(k);
    // The cell follows from the code and not from the glyph's place in the list. Code 33 sits at
    // (32, -32) even though 3 and 5 before it are not drawn.
    EXPECT_EQ(g->Character.localPosition().x, 32.0f * static_cast<float>(k % 32)) << k;
    EXPECT_EQ(g->Character.localPosition().y, -32.0f * static_cast<float>(k / 32)) << k;
  }
  // The gap makes the font's count 39, so the page covers codes 0 to 38. Without 3 and 5 that
  // leaves 37.
  EXPECT_EQ(codes.size(), 37u) << "39 codes but the missing 3 and the blank 5";
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 3), 0);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 5), 0);
}

TEST_F(FontViewer, AColourTintsThePageAndKeepsIt) {
  GiveFont(3000, 30);
  ScreenTestFontViewer* v = Open();
  // The second page is chosen first, because a colour change that went back to the first page
  // would otherwise go unnoticed.
  ASSERT_TRUE(Press(">"));
  ASSERT_EQ(v->m_index, 1);
  // Index 0 comes last, so that white too is reached by a change from another colour.
  for (int i : {1, 3, 2, 0}) {
    ASSERT_TRUE(Press(std::array<const char*, 4>{"白", "赤", "青", "緑"}[static_cast<size_t>(i)]));
    EXPECT_EQ(v->m_colorIndex, i);
    EXPECT_EQ(v->m_index, 1) << "the page stays";
    EXPECT_TRUE(Shows("2 / 5"));
    ASSERT_FALSE(Glyphs().empty());
    EXPECT_EQ(Glyphs().front()->Code(), 736);
    const auto colour = Glyphs().front()->Character.GetColor();
    ASSERT_TRUE(colour.has_value());
    EXPECT_EQ(*colour, kColours[static_cast<size_t>(i)]);
  }
}

TEST_F(FontViewer, AFontWithoutCodesOrWithoutARowIsOneEmptyPage) {
  // Beside the font without codes, these sizes leave no row: 400 gives a cell of 402 and 768 / 402
  // - 1 = 0, and 766 gives 768 / 768 - 1 = 0. With 1100 the cell of 1102 is wider than the screen
  // too, so there is not even a column.
  struct Case {
    int codes, size;
  } cases[] = {{0, 30}, {10, 400}, {10, 766}, {10, 1100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.codes << " codes of size " << c.size);
    Renew();
    GiveFont(c.codes, c.size);
    ScreenTestFontViewer* v = Open();
    EXPECT_EQ(v->m_maxPageNum, 1);
    EXPECT_TRUE(Shows("1 / 1"));
    EXPECT_TRUE(Glyphs().empty());
    // With a single page both arrows wrap onto that same page.
    ASSERT_TRUE(Press(">"));
    ASSERT_TRUE(Press("<"));
    EXPECT_EQ(v->m_index, 0);
    EXPECT_TRUE(Glyphs().empty());
    EXPECT_GE(Logged("leave no glyph to show"), 1);
  }
}

TEST_F(FontViewer, TheGlyphsGoOnTheTouchScreensBg0AndBackGivesItBack) {
  GiveFont(40, 30);
  // In the display control register bit 3 makes BG0 the 3D layer and bit 8 shows BG0. The viewer
  // has to clear the first and set the second, which turns 0x1208 into 0x1300 and leaves BG1 and
  // objects on.
  layer_.Reg.DISPCNT2 = 0x1208;  // before: BG1 and objects, BG0 as the 3D layer
  ScreenTestFontViewer* v = Open();
  auto* mm = v->m_messageManager.get();
  ASSERT_NE(mm, nullptr);
  EXPECT_EQ(mm->currentEngine(), main_.get()) << "the touch screen's engine";
  EXPECT_EQ(mm->parent(), kx::script::MessageManager::Parent::BG);
  EXPECT_EQ(mm->parentBG(), 0);
  EXPECT_EQ(layer_.Reg.DISPCNT2, 0x1300u) << "BG0 on, as text";
  ASSERT_TRUE(Press("戻る"));
  EXPECT_EQ(v->m_messageManager, nullptr);
  // Back disables the viewer and releases its message manager but does not destroy the component,
  // so v can still be read here.
  EXPECT_FALSE(v->enabled());
  EXPECT_TRUE(menu_->enabled());
  EXPECT_EQ(layer_.Reg.DISPCNT2, 0x1208u);
  EXPECT_FALSE(Shows("戻る"));
}

TEST_F(FontViewer, AMissingMessageTemplateIsLoggedAndShowsNothing) {
  // Nothing is put into the pack, so the load fails at DrawStart. The viewer still has to draw its
  // panel, or there would be no way back to the menu.
  Start();
  auto* v = host().world().CreateNode("Viewer")->AddComponent<ScreenTestFontViewer>();
  v->layer = &layer_;
  v->colors = &kColours;
  v->Init(menu_);
  v->DrawStart();
  frames().Step(2);
  EXPECT_EQ(v->m_messageManager, nullptr);
  EXPECT_EQ(Logged("font viewer: the message font or its glyph template is missing"), 1);
  ASSERT_TRUE(Press("戻る"));
  EXPECT_TRUE(menu_->enabled());
}

}  // namespace
