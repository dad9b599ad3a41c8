// The sprite viewer on the story screen of two engines of its own, its sprites in a small
// pack, driven by presses of its panel's controls.
#include <gtest/gtest.h>

#include "tables/display/sprite_keys.h"
#include "tables/engine/display_tables.h"
#include "tests/tools/viewer_world.h"
#include "tools/debug/screen_test_sprite.h"

namespace {

using kx::tools::ScreenTestSprite;

// Steps the sprite viewer through the sprite table and checks that the selected id, the counter,
// the name and the drawn picture agree. A test first calls Give for the ids that should load,
// which puts a plain picture in the pack under the path built from the id's table key; Open then
// starts the engines and creates the viewer. An id that was not given has no picture, which is how
// the failing load is tested.
std::string KeyOf(int id) { return std::string(kx::tables::SpriteRow(static_cast<size_t>(id))->obj_addr); }

class SpriteViewer : public kxtest::ViewerWorld {
 protected:
  void Give(int id, int w, int h) { pack_->Picture(kx::tables::SpritePath(KeyOf(id)), w, h, 0xFF8040FF); }
  ScreenTestSprite* Open() {
    Start();
    viewer_ = host().world().CreateNode("Viewer")->AddComponent<ScreenTestSprite>();
    // The layer is set before Init and before the first frame, so the viewer has it from the
    // start.
    viewer_->layer = &layer_;
    viewer_->Init(menu_);
    frames().Step(2);
    return viewer_;
  }
  ScreenTestSprite* viewer_ = nullptr;
};

TEST_F(SpriteViewer, TheArrowsWrapRoundTheTableAndTheCounterEndsAt92) {
  struct Case {
    int from;
    const char* button;
    int to;
    const char* counter;
    const char* name;
  } cases[] = {{0, "  <  ", 92, "  92/92  ", "Name : btn32"},
               {92, "  >  ", 0, "   0/92  ", "Name : bar00"},
               {11, "  >  ", 12, "  12/92  ", nullptr},
               {5, "  <  ", 4, "   4/92  ", nullptr}};
  // These are the four ids the cases end on, so a missing image there is a failure of the viewer.
  // The starts 5 and 11 have no picture.
  for (int id : {0, 4, 12, 92}) Give(id, 8, 8);
  ScreenTestSprite* v = Open();
  for (const auto& c : cases) {
    v->m_dispId = c.from;
    frames().Step();
    ASSERT_TRUE(Press(c.button));
    EXPECT_EQ(v->m_dispId, c.to) << c.from << c.button;
    EXPECT_TRUE(Shows(c.counter)) << c.counter;
    EXPECT_TRUE(Shows(c.name != nullptr ? c.name : "Name : " + KeyOf(c.to)));
    ASSERT_NE(v->drawer(), nullptr);
    ASSERT_NE(v->drawer()->Image(), nullptr) << "sprite " << c.to << " shows";
    EXPECT_EQ(v->drawer()->SpriteID, c.to);
  }
}

TEST_F(SpriteViewer, SpriteZeroShowsOnTheFirstFrameWithItsCornerAt200200OnTheScreen) {
  Give(0, 8, 8);
  ScreenTestSprite* v = Open();
  ASSERT_NE(v->drawer(), nullptr);
  EXPECT_EQ(v->drawer()->SpriteID, 0);
  ASSERT_NE(v->drawer()->Image(), nullptr);
  EXPECT_EQ(v->drawer()->Image()->width(), 8);
  // The position is the picture's centre, so a left edge at 200 means 200 plus half the drawn
  // width: drawn 8 wide, it would be 204. The drawn size is used because it may differ from the
  // image's pixels.
  EXPECT_FLOAT_EQ(v->drawer()->LocalPosition().x, 200 + v->drawer()->DrawnSize().x / 2);
  EXPECT_NE(host().world().FindRoot("Viewer")->Find("Drawer"), nullptr) << "the drawer's own object";
  EXPECT_TRUE(Shows("   0/92  "));
}

TEST_F(SpriteViewer, ASpriteThatDoesNotLoadLeavesNothingOnScreen) {
  Give(0, 8, 8);
  ScreenTestSprite* v = Open();
  // Sprite 0 is on screen before this press, so a picture left over from it would show up in the
  // checks below.
  ASSERT_TRUE(Press("  >  "));  // sprite 1 is not in the pack
  EXPECT_EQ(v->m_dispId, 1);
  EXPECT_TRUE(Shows("   1/92  "));
  EXPECT_TRUE(Shows("Name : " + KeyOf(1)));
  EXPECT_EQ(v->drawer()->Image(), nullptr) << "not sprite 0 under id 1";
  EXPECT_EQ(Logged("sprite viewer: no sprite"), 1);
  frames().Step();
  // A null image on the drawer is not enough: the renderer's list for the next frame must hold no
  // sprite either.
  for (const auto& item : host().renderer().submitted())
    EXPECT_EQ(item.label.find(" sprite "), std::string::npos) << item.label;
}

TEST_F(SpriteViewer, BackHidesTheDrawerAndEnablingAgainShowsTheSameSprite) {
  Give(0, 8, 8);
  // From id 0 the back arrow wraps to 92, so that picture is needed too.
  Give(92, 8, 8);
  ScreenTestSprite* v = Open();
  ASSERT_TRUE(Press("  <  "));
  ASSERT_TRUE(Press("  戻る  "));
  EXPECT_FALSE(v->enabled());
  EXPECT_TRUE(menu_->enabled());
  // Looked up while the viewer is disabled: the drawer's object is hidden, not destroyed, so the
  // pointer still holds when the viewer is enabled again.
  plat::Node* drawer = host().world().FindRoot("Viewer")->Find("Drawer");
  ASSERT_NE(drawer, nullptr);
  EXPECT_FALSE(drawer->activeSelf());
  EXPECT_FALSE(Shows("  <  "));
  v->SetEnabled(true);
  frames().Step(2);
  EXPECT_TRUE(drawer->activeSelf());
  EXPECT_EQ(v->m_dispId, 92);
  EXPECT_TRUE(Shows("  92/92  "));
  // Destroys the component and not its node, so the Viewer root can still be found below. The
  // drawer's child object has to be removed by the viewer.
  v->Destroy();
  frames().Step();
  EXPECT_EQ(host().world().FindRoot("Viewer")->Find("Drawer"), nullptr) << "destroyed with the viewer";
}

TEST_F(SpriteViewer, TheEmptyTestComponentsCanBePlaced) {
  Start();
  plat::Node* n = host().world().CreateNode("Scene");
  EXPECT_NE(n->AddComponent<kx::tools::ScreenTestScenarioSelect>(), nullptr);
  EXPECT_NE(n->AddComponent<kx::tools::ScreenTestSubw_Status>(), nullptr);
  frames().Step(2);
  // After two frames the node holds the two components and nothing more, so neither added a helper
  // or removed itself.
  EXPECT_EQ(n->components().size(), 2u);
}

}  // namespace
