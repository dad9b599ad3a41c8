// The background viewer on a drawer of its own, its pictures given as scene assets, driven
// by presses of its panel's controls.
#include <gtest/gtest.h>

#include "app/framework/tln_scene_assets.h"
#include "display/nitro/nitro_bg_drawer.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/render/shader.h"
#include "tables/display/picture_keys.h"
#include "tests/platform/ui/ui_scene.h"
#include "tests/tools/gui_press.h"
#include "tools/debug/screen_test_bgd.h"

namespace {

using kx::tools::ScreenTestBgd;

// Nothing is drawn into the texture. The tests look at its size and at which object the drawer
// holds, so its content does not matter.
std::shared_ptr<plat::render::Texture> Picture(int w, int h) {
  return plat::render::Texture::Create(w, h, plat::render::TextureFormat::Rgba8, "picture");
}

// A component that stands for the menu that opened the viewer.
struct Menu : plat::ComponentOf<Menu> {};

// A test gives its pictures first, then calls Open, whose two frames load entry 0. After that it
// either presses controls by label or writes the viewer's public fields. A written field needs a
// frame before the panel text is checked, while the drawer bg_ is read directly.
class BackgroundViewer : public ::testing::Test {
 protected:
  BackgroundViewer() {
    auto& world = fh_.host().world();
    auto* assets = world.CreateNode("Pictures")->AddComponent<TlnSceneAssets>();
    assets->DirectoryName = "bg";
    assets_ = assets;
    menu_ = world.CreateNode("Menu")->AddComponent<Menu>();
    // The menu starts disabled, as it would be behind an open viewer, so finding it enabled later
    // proves that the back button did it.
    menu_->SetEnabled(false);
  }
  // Entries of the screen list that have a picture of this size.
  void Give(int scnIndex, int w, int h) {
    // The key comes from the screen list, so the index must lie within that list. No test gives a
    // picture for a key of the BGD list through here.
    auto key = std::string(kx::tables::CKEY2D_SCN_LIST[static_cast<size_t>(scnIndex)]);
    assets_->Assets.push_back(std::make_shared<TextureAsset>(key, Picture(w, h)));
  }
  ScreenTestBgd* Open() {
    viewer_ = fh_.host().world().CreateNode("Viewer")->AddComponent<ScreenTestBgd>();
    viewer_->Init(menu_, &bg_);
    fh_.Step(2);  // the first frame's routine loads the first entry
    return viewer_;
  }
  // The display's register transfer frees the drawer's shader once a frame; no engine runs here.
  bool Press(const std::string& label, int nth = 0) {
    bg_.UnlockShader();
    // nth counts from 0 among the controls that share a label. "<" with 0 is the entry row's
    // arrow, and higher numbers reach the rows that a mode adds.
    return kxtest::PressControl(fh_, label, nth);
  }
  // Looks the label up among the panel's controls. It is also false when there is no GUI layer at
  // all, so a negative check alone does not prove that a panel was drawn.
  bool Shows(const std::string& label) {
    auto* gui = kx::tools::GuiLayer::Find();
    return gui != nullptr && gui->FindControl(label) != nullptr;
  }
  const std::string& ShaderName() { return bg_.Material()->shader()->name; }

  // Members are destroyed in reverse order of declaration, so the drawer has to stay declared
  // before the host.
  kx::nitro::NitroBgDrawer bg_{"bg3"};  // outlives the host, whose viewer tends it to the end
  kxtest::FrameHost fh_{kxtest::WithoutGame()};
  TlnSceneAssets* assets_ = nullptr;
  Menu* menu_ = nullptr;
  ScreenTestBgd* viewer_ = nullptr;
};

TEST_F(BackgroundViewer, TheArrowsStepBothListsRoundTheirEnds) {
  // The steps are 1, 10 and 100, taken modulo the list's length. The screen list has 81 entries,
  // so 5 - 100 = -95 needs two turns to reach 67, and 79 + 100 = 179 comes down to 17. The BGD
  // list has 401: 0 - 100 gives 301 and 395 + 10 = 405 gives 4.
  struct Case {
    const char* type;  // "" keeps the screen list
    int from;
    const char* button;
    int to;
  } cases[] = {{"", 0, "<", 80}, {"", 5, "<<<", 67}, {"", 79, ">>>", 17},
               {"BGD", 0, "<<<", 301}, {"BGD", 395, ">>", 4}};
  Give(0, 1024, 768);
  ScreenTestBgd* v = Open();
  EXPECT_TRUE(Shows("    0/80  ")) << "the index and the last index";
  for (const auto& c : cases) {
    // The list button is pressed just once, for the first BGD case. The start index is written
    // after it because changing the list sets the index to 0.
    if (*c.type != '\0' && v->m_selectType != 1) {
      ASSERT_TRUE(Press(c.type));
    }
    v->m_selectFileIndex = c.from;
    fh_.Step();
    ASSERT_TRUE(Press(c.button));
    EXPECT_EQ(v->m_selectFileIndex, c.to) << c.button << " at " << c.from;
  }
  // The last case left the BGD list at entry 4, and its last index is 400.
  EXPECT_TRUE(Shows("    4/400  "));
}

TEST_F(BackgroundViewer, ChoosingTheOtherListStartsAtItsFirstEntryAndTheSelectedOneChangesNothing) {
  Give(0, 1024, 768);
  ScreenTestBgd* v = Open();
  // A start index other than 0 makes the two outcomes differ: pressing the list already chosen
  // keeps 7, while the other list resets it to 0.
  v->m_selectFileIndex = 7;
  fh_.Step();
  ASSERT_TRUE(Press("SCN"));
  EXPECT_EQ(v->m_selectFileIndex, 7);
  ASSERT_TRUE(Press("BGD"));
  EXPECT_EQ(v->m_selectType, 1);
  EXPECT_EQ(v->m_selectFileIndex, 0);
  EXPECT_TRUE(Shows("[ " + std::string(kx::tables::CKEY2D_BGD_LIST[0]) + " ]"));
}

TEST_F(BackgroundViewer, EachPictureIsFittedToTheGameScreen) {
  // The scale is the smaller of 1024 / w and 768 / h, so the whole picture fits and keeps its
  // shape. For 512 x 512 that is min(2, 1.5) = 1.5, and for 2048 x 768 it is min(0.5, 1) = 0.5.
  struct Case {
    int w, h;
    float scale;
  } cases[] = {{256, 192, 4}, {1024, 768, 1}, {2048, 768, 0.5f}, {256, 384, 2}, {512, 512, 1.5f}};
  for (int i = 0; i < 5; ++i) Give(i, cases[i].w, cases[i].h);
  ScreenTestBgd* v = Open();
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(ScreenTestBgd::FitScale(cases[i].w, cases[i].h), cases[i].scale);
    v->m_selectFileIndex = i;
    // The direct call loads the entry and scales the drawer at once, so no frame is needed before
    // the scale is read.
    v->SetBgdTexture();
    EXPECT_FLOAT_EQ(bg_.localScale().x, cases[i].scale) << cases[i].w << "x" << cases[i].h;
    EXPECT_FLOAT_EQ(bg_.localScale().y, cases[i].scale);
  }
  // The panel text does need a frame. It then shows the size of the last case, 512 x 512.
  fh_.Step();
  EXPECT_TRUE(Shows("\t (width : 512, height : 512)"));
}

TEST_F(BackgroundViewer, SepiaTwoStartsAtFullStrengthAndItsSingleStepsStopShortOfTheEnds) {
  Give(0, 1024, 768);
  ScreenTestBgd* v = Open();
  ASSERT_TRUE(Press("セピア2"));
  EXPECT_EQ(ShaderName(), "Custom/Sepia2");
  EXPECT_EQ(v->m_sepia2Value, 255);
  EXPECT_FLOAT_EQ(bg_.Material()->GetFloat("_BlendVal"), 1.0f);
  // Single steps stay within 1 to 254, so 1 and 254 do not move outwards. Steps of ten are clamped
  // to 0 to 255 instead: 5 - 10 becomes 0 and 250 + 10 becomes 255, while 128 - 10 = 118 needs no
  // clamp.
  struct Case {
    int from;
    const char* button;
    int to;
  } cases[] = {{1, "<", 1}, {2, "<", 1}, {254, ">", 254}, {253, ">", 254}, {5, "<<", 0}, {250, ">>", 255}, {128, "<<", 118}};
  for (const auto& c : cases) {
    v->m_sepia2Value = c.from;
    fh_.Step();
    ASSERT_TRUE(Press(c.button, 1));  // the row's own; the first is the entry row's
    EXPECT_EQ(v->m_sepia2Value, c.to) << c.button << " at " << c.from;
    // The start value was written straight into the field, past the material. When the press
    // changes nothing, the material may still hold the blend of an earlier case, so it is compared
    // after a real change alone.
    if (c.to != c.from) {
      EXPECT_FLOAT_EQ(bg_.Material()->GetFloat("_BlendVal"), c.to / 255.0f);
    }
  }
  // The table ended at 118, so 255 after leaving the mode and coming back shows a reset and not a
  // kept value.
  ASSERT_TRUE(Press("モノクロ"));
  ASSERT_TRUE(Press("セピア2"));
  EXPECT_EQ(v->m_sepia2Value, 255) << "always starts at 255";
}

TEST_F(BackgroundViewer, MosaicStartsAtOneByOneAndItsBlockNeverShrinksBelowOne) {
  Give(0, 1024, 768);
  ScreenTestBgd* v = Open();
  ASSERT_TRUE(Press("モザイク"));
  EXPECT_EQ(ShaderName(), "Custom/mosaic optimise");
  EXPECT_EQ(v->m_mosaicSize.x, 1);
  // With the mosaic mode on there are three "<" controls: 0 is the entry row's, 1 the width's and
  // 2 the height's. At a width of 1 the press has no effect.
  ASSERT_TRUE(Press("<", 1));  // the width's
  EXPECT_EQ(v->m_mosaicSize.x, 1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Press(">", 1));
  ASSERT_TRUE(Press(">", 2));  // the height's
  EXPECT_EQ(v->m_mosaicSize.x, 4);
  EXPECT_EQ(v->m_mosaicSize.y, 2);
  // The shader gets the number of blocks across the picture and not the block's size: 1024 / 4 =
  // 256 across and 768 / 2 = 384 down.
  EXPECT_FLOAT_EQ(bg_.Material()->GetFloat("_FactorAW"), 1024 / 4.0f);
  EXPECT_FLOAT_EQ(bg_.Material()->GetFloat("_FactorAH"), 768 / 2.0f);
  ASSERT_TRUE(Press("<", 1));
  EXPECT_EQ(v->m_mosaicSize.x, 3);
  // The block is 3 x 2 at this point, so both sides have something to reset.
  ASSERT_TRUE(Press("デフォルト"));
  ASSERT_TRUE(Press("モザイク"));
  EXPECT_EQ(v->m_mosaicSize.x, 1) << "always starts at 1 x 1";
  EXPECT_EQ(v->m_mosaicSize.y, 1);
}

TEST_F(BackgroundViewer, TheModeStaysWhenTheEntryOrTheListChanges) {
  Give(0, 1024, 768);
  // Entry 1 needs a picture as well, so that the step to it is an ordinary load and not the
  // missing-key case.
  Give(1, 1024, 768);
  ScreenTestBgd* v = Open();
  ASSERT_TRUE(Press("セピア"));
  ASSERT_TRUE(Press(">"));
  EXPECT_EQ(v->m_selectFileIndex, 1);
  EXPECT_EQ(v->m_selectShader, ScreenTestBgd::SHADER_SEPIA);
  EXPECT_EQ(ShaderName(), "Custom/Sepia");
  ASSERT_TRUE(Press("BGD"));
  EXPECT_EQ(ShaderName(), "Custom/Sepia");
}

TEST_F(BackgroundViewer, AMissingKeySaysSoWhileTheDrawerKeepsTheLastPicture) {
  Give(0, 1024, 768);  // entry 1 has no picture anywhere
  ScreenTestBgd* v = Open();
  // Kept for comparison, so that the later check is for the same texture object and not merely for
  // some texture.
  auto first = bg_.Texture();
  ASSERT_NE(first, nullptr);
  std::vector<std::string> warnings;
  // The listener writes into a local vector by reference, so it must be removed before that vector
  // goes. Removing it right after the press also limits the count to what this one step logs.
  int id = plat::AddLogListener([&](std::string_view t, std::string_view, plat::LogLevel l) {
    if (l == plat::LogLevel::Warning) warnings.emplace_back(t);
  });
  ASSERT_TRUE(Press(">"));
  plat::RemoveLogListener(id);
  EXPECT_FALSE(v->m_isExistFile);
  EXPECT_EQ(bg_.Texture(), first) << "the older picture stays";
  const std::string key(kx::tables::CKEY2D_SCN_LIST[1]);
  EXPECT_TRUE(Shows("[ " + key + " ]"));
  EXPECT_TRUE(Shows("!!!!!! No Exist File !!!!!!"));
  EXPECT_FALSE(Shows("\t (width : 1024, height : 768)")) << "no size under the missing key";
  EXPECT_FALSE(Shows("モザイク"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "NOT FOUND -> scn/" + key);
  // Going back to an entry that has a picture clears the missing state, so one failed load does
  // not stick.
  ASSERT_TRUE(Press("<"));
  EXPECT_TRUE(v->m_isExistFile);
}

TEST_F(BackgroundViewer, WithNothingShownBeforeAMissingKeyClearsTheDrawer) {
  Open();  // entry 0 has no picture, and the drawer showed none
  EXPECT_EQ(bg_.Texture(), nullptr);
  EXPECT_TRUE(Shows("!!!!!! No Exist File !!!!!!"));
}

TEST_F(BackgroundViewer, CloseLeavesOnlyOpenAndOpenBringsThePanelBackAsItWas) {
  Give(0, 1024, 768);
  ScreenTestBgd* v = Open();
  // A mode other than the starting one is chosen first, so that its survival over closing and
  // opening can be seen.
  ASSERT_TRUE(Press("モノクロ"));
  ASSERT_TRUE(Press(" Close "));
  EXPECT_EQ(v->m_dispMode, 0);
  EXPECT_TRUE(Shows(" Open "));
  EXPECT_FALSE(Shows("SCN"));
  ASSERT_TRUE(Press(" Open "));
  EXPECT_TRUE(Shows("SCN"));
  EXPECT_EQ(v->m_selectShader, ScreenTestBgd::SHADER_MONO);
}

TEST_F(BackgroundViewer, BackEnablesTheMenuAndDisablingEnablingAndDestroyingTheViewerTendTheDrawer) {
  Give(0, 1024, 768);
  ScreenTestBgd* v = Open();
  ASSERT_TRUE(Press("モノクロ"));
  ASSERT_TRUE(Press("戻る"));
  EXPECT_FALSE(v->enabled());
  EXPECT_TRUE(menu_->enabled());
  // The drawer is not a child of the viewer. The viewer itself has to switch it off when disabled
  // and on again when enabled.
  EXPECT_FALSE(bg_.activeSelf());
  EXPECT_FALSE(Shows("SCN")) << "a disabled viewer draws no panel";
  v->SetEnabled(true);
  fh_.Step();
  EXPECT_TRUE(bg_.activeSelf());
  EXPECT_EQ(v->m_selectShader, ScreenTestBgd::SHADER_MONO);
  EXPECT_TRUE(Shows("SCN"));
  // Press normally unlocks the shader. Destroy is called directly here and the viewer then puts
  // the plain shader back, so the unlock has to be done by hand.
  bg_.UnlockShader();
  v->Destroy();
  fh_.Step(2);  // gone at the end of the first frame
  EXPECT_EQ(bg_.Texture(), nullptr);
  EXPECT_EQ(ShaderName(), "Custom/Texture Transparent");
  EXPECT_FALSE(Shows("SCN"));
}

}  // namespace
