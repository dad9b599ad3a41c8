// Scroll views: dragging moves the content, the clip region stays in place on screen, and
// the release springs the content back inside it.
#include <gtest/gtest.h>

#include "platform/ui/collider.h"
#include "platform/ui/panel.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/widget.h"
#include "tests/platform/ui/ui_scene.h"

namespace {

using namespace plat::ui;

class Scrolling : public kxtest::UIScene {
 protected:
  // A vertical view clipping 400 x 300 at (0, -384), with content 600 high from its top.
  ScrollView* Make() {
    plat::Node* v = root()->CreateChild("view");
    v->transform().position = {0, -384, 0};
    auto* p = v->AddComponent<Panel>();
    p->clipping = true;
    p->baseClipRegion = {0, 0, 400, 300};
    auto* sv = v->AddComponent<ScrollView>();
    plat::Node* content = v->CreateChild("content");
    auto* w = content->AddComponent<SolidRect>();
    w->width = 400;
    w->height = 600;
    w->pivot = {0.5f, 1};
    content->AddComponent<BoxCollider>()->size = {400, 600, 0};
    content->transform().position = {0, 150, 0};
    content->AddComponent<DragScrollView>();
    return sv;
  }
};

TEST_F(Scrolling, MovingTheViewKeepsItsClipRegionWhereItWas) {
  ScrollView* sv = Make();
  plat::Rect before = sv->panel()->WorldClipRect();
  sv->MoveRelative({0, 120, 0});
  EXPECT_EQ(sv->panel()->WorldClipRect(), before);
  EXPECT_EQ(sv->node()->transform().position.y, -384 + 120);
}

TEST_F(Scrolling, ContentPastItsEndSpringsBackAndContentInsideStays) {
  ScrollView* sv = Make();
  EXPECT_EQ(sv->ConstrainOffset(), (plat::Vec3{0, 0, 0}));
  sv->MoveRelative({0, 400, 0});  // the content's bottom is now above the clip's bottom
  EXPECT_EQ(sv->ConstrainOffset(), (plat::Vec3{0, -100, 0}));
  EXPECT_TRUE(sv->RestrictWithinBounds(false));
  frames().Step(120);
  EXPECT_NEAR(sv->node()->transform().position.y, -384 + 300, 1e-3);
  sv->MoveRelative({0, -500, 0});  // its top below the clip's top
  EXPECT_TRUE(sv->RestrictWithinBounds(true));
  EXPECT_NEAR(sv->node()->transform().position.y, -384, 1e-3);
}

TEST_F(Scrolling, ADragFollowsTheTouchAlongTheAxisAndTheReleaseRestricts) {
  ScrollView* sv = Make();
  frames().TouchDownAt(1, 512, 384);
  frames().TouchMoveAt(2, 560, 300);  // 84 up (y is downward on the screen), 48 across
  frames().Step(3);
  EXPECT_EQ(sv->node()->transform().position.x, 0);
  EXPECT_NEAR(sv->node()->transform().position.y, -384 + 84, 1e-3);
  frames().TouchMoveAt(frames().frame(), 560, 600);  // 300 down: past the top
  frames().TouchUpAt(frames().frame() + 1, 560, 600);
  frames().Step(150);
  EXPECT_NEAR(sv->node()->transform().position.y, -384, 1e-3);
}

TEST_F(Scrolling, ResetPositionPutsTheContentTopAtTheClipTop) {
  ScrollView* sv = Make();
  sv->MoveRelative({0, 77, 0});
  sv->ResetPosition();
  EXPECT_NEAR(sv->node()->transform().position.y, -384, 1e-3);
}

}  // namespace
