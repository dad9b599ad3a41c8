// The cell viewer on the story screen of two engines of its own, its assets in a small pack,
// driven by presses of its panel's controls.
#include <gtest/gtest.h>

#include "display/cell/nitro_cell_drawer.h"
#include "tables/display/cell_keys.h"
#include "tests/display/cell/cell_fixture.h"
#include "tests/tools/viewer_world.h"
#include "tools/debug/screen_test_cell.h"

namespace {

using kx::tools::ScreenTestCell;

// Give builds its assets under the same keys that the viewer steps through, so a list index means
// the same entry to both.
std::string KeyAt(int i) { return std::string(kx::tables::CKEY2D_CEL_LIST[static_cast<size_t>(i)]); }

// Assets go into pack_ through Give before Open starts the engines and the viewer. Panel presses
// and label checks come from the base fixture, and the viewer's fields and its cell drawer are
// read directly.
class CellViewer : public kxtest::ViewerWorld {
 protected:
  // An asset under the key at list index i.
  void Give(int i, int sprites, std::vector<kxtest::Ipnce::Anim> anims) {
    // The width is 16 for each sprite, so 5 sprites give 80 x 16. The floor of one keeps the width
    // at 16 for an asset without sprites.
    kxtest::AddCell(*pack_, kxtest::Asset(KeyAt(i), sprites, std::move(anims)), 16 * std::max(sprites, 1), 16);
  }
  ScreenTestCell* Open() {
    Start();
    viewer_ = host().world().CreateNode("Viewer")->AddComponent<ScreenTestCell>();
    // The layer is set before Init and before the first frame, so it is in place when entry 0
    // loads.
    viewer_->layer = &layer_;
    viewer_->Init(menu_);
    frames().Step(2);  // the first frame loads entry 0; the next pass draws its panel
    return viewer_;
  }
  ScreenTestCell* viewer_ = nullptr;
};

TEST_F(CellViewer, TheArrowsStepTheKeyListRoundItsEnds) {
  // The list has 604 keys and the steps are 1, 10 and 100, modulo that length: 0 - 100 gives 504,
  // 550 + 100 = 650 gives 46, and 598 + 10 = 608 gives 4.
  struct Case {
    int from;
    const char* button;
    int to;
  } cases[] = {{0, "<", 603}, {0, "<<<", 504}, {550, ">>>", 46}, {603, ">", 0}, {10, "<<", 0}, {598, ">>", 4}};
  // No asset is given, so this also shows that the entry row works when nothing loads.
  ScreenTestCell* v = Open();
  EXPECT_TRUE(Shows("    0/603  ")) << "the index and the last index";
  for (const auto& c : cases) {
    v->m_selectFileIndex = c.from;
    frames().Step();
    ASSERT_TRUE(Press(c.button)) << c.button;
    EXPECT_EQ(v->m_selectFileIndex, c.to) << c.from << " " << c.button;
  }
}

TEST_F(CellViewer, TheSpriteRowWrapsBothWaysAndNamesTheShownSprite) {
  // There are five sprites but the single animation names just sprite 0, so the sprite row must
  // take its range from the sprite list and not from the animation.
  Give(0, 5, {kxtest::Anim(8, true, {{0, 0}})});
  ScreenTestCell* v = Open();
  ASSERT_NE(v->m_nceDrawer, nullptr);
  EXPECT_EQ(v->m_nceDrawer->NowSpriteIndex(), 0) << "a new asset shows sprite 0";
  EXPECT_TRUE(Shows("Sprite Lenght : 5"));
  // Arrows count by row: 0 is the entry row, 1 the sprite row and 2 the animation row. From 0 the
  // step back wraps to 4, the last of five.
  ASSERT_TRUE(Press("<", 1));  // the sprite row's
  EXPECT_EQ(v->m_selectSprIndex, 4);
  EXPECT_EQ(v->m_nceDrawer->NowSpriteIndex(), 4);
  EXPECT_TRUE(Shows("Disp : 4"));
  ASSERT_TRUE(Press(">", 1));
  EXPECT_EQ(v->m_selectSprIndex, 0);
  EXPECT_TRUE(Shows("Disp : 0"));
}

TEST_F(CellViewer, ThePlayButtonTurnsToStopWhilePlayingAndBackAtAnEnd) {
  // The third animation is the one that comes to an end, and being last it is one step back from
  // 0.
  Give(0, 2, {kxtest::Anim(8, true, {{0, 0}}), kxtest::Anim(8, true, {{0, 1}}), kxtest::Anim(6, false, {{0, 0}, {3, 1}})});
  ScreenTestCell* v = Open();
  EXPECT_TRUE(Shows("Play : 0")) << "a new asset plays nothing";
  EXPECT_TRUE(Shows("Anim Lenght   : 3"));
  ASSERT_TRUE(Press("<", 2));  // the animation row's: 0 -> 2, started at once
  EXPECT_EQ(v->m_selectAnimIndex, 2);
  EXPECT_TRUE(v->m_nceDrawer->IsAnimPlaying());
  // The label carries both the state and the index, so finding "Stop : 2" already proves that
  // animation 2 is playing.
  ASSERT_TRUE(Press("Stop : 2"));
  EXPECT_FALSE(v->m_nceDrawer->IsAnimPlaying());
  ASSERT_TRUE(Shows("Play : 2"));
  ASSERT_TRUE(Press("Play : 2"));
  EXPECT_TRUE(Shows("Stop : 2")) << "while it plays";
  // Ten frames carry the animation of length 6 past its end, and the label turns back without a
  // press.
  frames().Step(10);
  EXPECT_TRUE(Shows("Play : 2")) << "after its end";
  ASSERT_TRUE(Press(">", 2));
  EXPECT_EQ(v->m_selectAnimIndex, 0) << "2 + 1 wraps";
  EXPECT_TRUE(Shows("Stop : 0"));
}

TEST_F(CellViewer, AMissingAssetKeepsTheLastCellUntilAnotherLoads) {
  // Entries 0 and 2 have assets and entry 1 between them has none, so two steps forward go through
  // a failed load and then a good one.
  Give(0, 2, {kxtest::Anim(8, true, {{0, 0}})});
  Give(2, 3, {kxtest::Anim(8, true, {{0, 0}})});
  ScreenTestCell* v = Open();
  auto first = v->m_nceDrawer;
  ASSERT_NE(first, nullptr);
  // With two sprites the step back from 0 gives 1. Without it the index would be 0 already and the
  // reset could not be seen.
  ASSERT_TRUE(Press("<", 1));
  ASSERT_TRUE(Press(">"));  // entry 1 has no asset
  EXPECT_EQ(v->m_nce, nullptr);
  EXPECT_EQ(v->m_selectSprIndex, 0) << "the indices reset";
  EXPECT_EQ(v->m_nceDrawer, first) << "the last cell stays";
  EXPECT_FALSE(first->IsDestroyed());
  EXPECT_FALSE(Shows("Sprite Lenght : 2")) << "only the first row";
  EXPECT_TRUE(Shows("    1/603  "));
  ASSERT_TRUE(Press(">"));
  ASSERT_NE(v->m_nceDrawer, first);
  EXPECT_TRUE(first->IsDestroyed());
  // One object in the engine's list means that the new cell replaced the old one and was not added
  // beside it.
  EXPECT_EQ(sub_->CellObjList().size(), 1u);
  EXPECT_TRUE(Shows("Sprite Lenght : 3"));
}

TEST_F(CellViewer, EmptySpriteAndAnimationListsShowNoRowsAndAreLoggedOnce) {
  struct Case {
    int sprites, anims;
  } cases[] = {{1, 0}, {0, 0}, {2, 0}};  // an asset whose animations name no sprite does not load
  for (int i = 0; i < 3; ++i) Give(i, cases[i].sprites, {});
  ScreenTestCell* v = Open();
  // Running totals over the entries loaded so far. After the three loads they are 0, 1, 1 for
  // missing sprites and 1, 2, 3 for missing animations.
  int noSprites = 0, noAnims = 0;
  for (int i = 0; i < 3; ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(testing::Message() << c.sprites << " sprites, " << c.anims << " animations");
    // Open has already loaded entry 0, so the first case needs no step.
    if (i > 0) { ASSERT_TRUE(Press(">")); }
    ASSERT_EQ(v->m_selectFileIndex, i);
    // The extra frames would push the log counts above the totals if the messages were repeated
    // per frame.
    frames().Step(5);
    EXPECT_TRUE(Shows("Sprite Lenght : " + std::to_string(c.sprites)));
    EXPECT_TRUE(Shows("Anim Lenght   : " + std::to_string(c.anims)));
    EXPECT_EQ(Shows("Disp : 0"), c.sprites > 0);
    EXPECT_EQ(Shows("Play : 0"), c.anims > 0);
    EXPECT_EQ(Shows(">", 1), c.sprites > 0) << "no arrows for an empty list";
    // None of these assets has an animation, so a third ">" never appears. When there are sprites,
    // the second one is the sprite row's.
    EXPECT_FALSE(Shows(">", 2));
    noSprites += c.sprites == 0 ? 1 : 0;
    noAnims += c.anims == 0 ? 1 : 0;
    EXPECT_EQ(Logged("has no sprites"), noSprites) << "once per load, not per frame";
    EXPECT_EQ(Logged("has no animations"), noAnims);
  }
}

TEST_F(CellViewer, TheCellIsPutBackAtTheCentreEveryFrameAndCloseKeepsItPlaying) {
  Give(0, 2, {kxtest::Anim(8, true, {{0, 0}, {4, 1}})});
  ScreenTestCell* v = Open();
  EXPECT_EQ(v->m_centerPos.x, 512);
  EXPECT_EQ(v->m_centerPos.y, 384);
  ASSERT_TRUE(Press(">", 1));  // the sprite call moves the drawer by the centre
  frames().Step();
  EXPECT_EQ(v->m_nceDrawer->LocalPosition().x, 512);
  // The centre (512, 384) counts y downwards while the node's y grows upwards, hence the minus
  // sign.
  EXPECT_EQ(v->m_nceDrawer->LocalPosition().y, -384);
  ASSERT_TRUE(Press("Play : 0"));
  ASSERT_TRUE(Press(" Close "));
  EXPECT_TRUE(Shows(" Open "));
  EXPECT_FALSE(Shows("<<<"));
  EXPECT_TRUE(v->m_nceDrawer->IsAnimPlaying()) << "the cell keeps animating";
  ASSERT_TRUE(Press(" Open "));
  EXPECT_TRUE(Shows("<<<"));
}

TEST_F(CellViewer, BackDestroysTheViewerAndItsCellAndEnablesTheMenu) {
  Give(0, 2, {kxtest::Anim(8, true, {{0, 0}})});
  ScreenTestCell* v = Open();
  // The drawer is copied out first, because the viewer that holds it is gone after the press.
  auto drawer = v->m_nceDrawer;
  ASSERT_TRUE(Press(" 戻る "));
  EXPECT_TRUE(menu_->enabled());
  EXPECT_TRUE(drawer->IsDestroyed());
  EXPECT_TRUE(sub_->CellObjList().empty());
  // Back removes the component but leaves its node, so the node is still found and has no viewer
  // on it.
  EXPECT_EQ(host().world().FindRoot("Viewer")->GetComponent<ScreenTestCell>(), nullptr);
  EXPECT_FALSE(Shows("<<<"));
}

}  // namespace
