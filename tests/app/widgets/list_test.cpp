// Lists, the endless carousel, the slide menu and the custom grid.
#include <gtest/gtest.h>

#include "app/widgets/ui_grid_custom.h"
#include "app/widgets/ui_list.h"
#include "app/widgets/ui_slide_menu.h"
#include "platform/ui/collider.h"
#include "platform/ui/panel.h"
#include "platform/ui/widget.h"
#include "tests/app/shell_scene.h"

namespace {

using namespace plat::ui;

// Drives the list widgets through frames, touches and direct calls, then reads node positions,
// item order and the events received. MakeList() builds a clipped scroll view around a list and
// runs one frame before the tests use Items(). The list places the items and scrolling moves the
// view node, so a scroll is read from the view's position. The slide menu tests share a fixture of
// their own, and the grid tests build what they need. Waits are counted in frames, 60 to the
// second.
class Lists : public kxtest::ShellScene {
 protected:
  // A vertical view clipping 200 x clipHeight, with a list of n items 100 high.
  UIList* MakeList(int n, float clipHeight, UIList::Arrangement arrangement = UIList::Arrangement::Vertical,
                   float cell = 100, float pivotX = 0) {
    plat::Node* v = root()->CreateChild("view");
    v->transform().position = {0, -384, 0};
    auto* p = v->AddComponent<Panel>();
    p->clipping = true;
    bool vertical = arrangement == UIList::Arrangement::Vertical;
    // The clip is one cell across and clipHeight along the direction of scrolling, so for a
    // horizontal list clipHeight is a width.
    p->baseClipRegion = vertical ? plat::Rect{0, 0, cell, clipHeight} : plat::Rect{0, 0, clipHeight, cell};
    auto* sv = v->AddComponent<ScrollView>();
    sv->movement = vertical ? ScrollView::Movement::Vertical : ScrollView::Movement::Horizontal;
    plat::Node* ln = v->CreateChild("list");
    auto* list = ln->AddComponent<UIList>();
    list->arrangement = arrangement;
    list->IsFindListItemInChildren = true;
    for (int i = 0; i < n; ++i) Item(ln, "item" + std::to_string(i), cell)->node()->GetComponent<SolidRect>()->pivot.x = pivotX;
    // The items must be in place before this frame, since the list gathers them from its children.
    frames().Step();
    return list;
  }
  UIListItem* Item(plat::Node* parent, const std::string& name, float cell = 100) {
    plat::Node* it = parent->CreateChild(name);
    auto* w = it->AddComponent<SolidRect>();
    w->width = w->height = cell;
    // The item hangs right and down from its position, its top-left corner. MakeList may change
    // pivot.x afterwards: 0.5 centres the item on its x.
    w->pivot = {0, 1};
    auto* item = it->AddComponent<UIListItem>();
    item->CellWidth = item->CellHeight = cell;
    return item;
  }
  static std::vector<std::string> Names(UIList* l) {
    std::vector<std::string> out;
    for (auto* i : l->Items()) out.push_back(i->node()->name());
    return out;
  }
};

TEST_F(Lists, ItemsAreStackedFromTheTopAndInactiveOnesTakeNoPlace) {
  UIList* l = MakeList(3, 250);
  auto& items = l->Items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2]->node()->transform().position.y, -200);
  items[0]->node()->SetActive(false);
  l->Reposition(false);
  EXPECT_EQ(items[1]->node()->transform().position.y, 0);
  EXPECT_FLOAT_EQ(l->GetTotalItemSize(), 200);
}

TEST_F(Lists, AnItemReportsTapsAndAdjustedDragsWhileTheViewFollowsTheTouch) {
  UIList* l = MakeList(6, 250);
  UIListItem* item = l->Items()[0];
  item->node()->AddComponent<BoxCollider>()->size = {100, 100, 0};
  // The node's position is the item's top-left corner, so the box is centred half a cell right and
  // down to cover it.
  item->node()->GetComponent<BoxCollider>()->center = {50, -50, 0};
  std::vector<bool> taps;
  plat::Vec2 dragged;
  item->DidTapEvent = [&](UIListItem&, bool p) { taps.push_back(p); };
  item->AdjustDragInputFunc = [](UIListItem&, plat::Vec2 d) { return plat::Vec2{0, d.y * 2}; };
  item->DidDragEvent = [&](UIListItem&, plat::Vec2 d) { dragged = {dragged.x + d.x, dragged.y + d.y}; };
  auto* sv = l->DraggablePanel();
  float y0 = sv->node()->transform().position.y;
  plat::Vec3 p = item->node()->WorldPosition();
  // World x runs from the middle of the 1024-wide screen, and world y is 0 at its top and negative
  // below, while touches count from the top-left corner. The 50s aim at the item's middle.
  float lx = 512 + p.x + 50, ly = -(p.y - 50);
  frames().TouchDownAt(frames().frame(), lx, ly);
  frames().TouchMoveAt(frames().frame() + 1, lx, ly - 60);  // 60 up
  frames().Step(2);
  EXPECT_TRUE(item->IsTapping());
  EXPECT_TRUE(l->IsTapping());
  EXPECT_FLOAT_EQ(dragged.y, 120);  // the adjusted delta reaches the event only
  EXPECT_FLOAT_EQ(sv->node()->transform().position.y, y0 + 60);
  frames().TouchUpAt(frames().frame(), lx, ly - 60);
  frames().Step(1);
  EXPECT_EQ(taps, (std::vector<bool>{true, false}));
  EXPECT_FALSE(l->IsTapping());
}

TEST_F(Lists, RemoveRangeReachingPastTheLastItemRemovesNothing) {
  UIList* l = MakeList(4, 250);
  // Items 2, 3 and 4 are asked for but the last is 3, so the whole call is refused rather than cut
  // down to what exists.
  l->RemoveRange(2, 3, true);
  EXPECT_EQ(l->Items().size(), 4u);
  l->RemoveRange(1, 2, false);
  EXPECT_EQ(Names(l), (std::vector<std::string>{"item0", "item3"}));
  l->RemoveAt(7, true);
  l->RemoveAt(-1, true);
  EXPECT_EQ(l->Items().size(), 2u);
}

TEST_F(Lists, InsertItemBeyondTheCountAppendsAndAnInsertInsideMovesTheView) {
  UIList* l = MakeList(2, 250);
  auto* sv = l->DraggablePanel();
  float y0 = sv->node()->transform().position.y;
  l->InsertItem(9, Item(l->node(), "late"));
  EXPECT_EQ(Names(l).back(), "late");
  EXPECT_EQ(sv->node()->transform().position.y, y0);  // beyond the count: not moved
  // The items already there move down by 100 to make room and the view moves up by 100, so they
  // stay where they were on the screen.
  l->InsertItem(0, Item(l->node(), "first"));
  EXPECT_EQ(Names(l).front(), "first");
  EXPECT_EQ(sv->node()->transform().position.y, y0 + 100);
}

TEST_F(Lists, AListThatFitsItsClipAreaDoesNotScroll) {
  UIList* l = MakeList(2, 250);
  auto* sv = l->DraggablePanel();
  plat::Vec3 before = sv->node()->transform().position;
  l->ScrollAt(1, false);
  l->ScrollAt(1, true);
  frames().Step(20);
  EXPECT_EQ(sv->node()->transform().position, before);
}

TEST_F(Lists, ScrollAtBringsAnItemToTheTopAndTheAnimatedScrollStopsAtTheEnd) {
  UIList* l = MakeList(6, 250);
  auto* sv = l->DraggablePanel();
  float origin = l->initDragPos().y;
  l->ScrollAt(2, false);
  EXPECT_FLOAT_EQ(sv->node()->transform().position.y, origin + 200);
  l->ScrollAt(0, false);
  EXPECT_FLOAT_EQ(sv->node()->transform().position.y, origin);
  l->ScrollAt(5, true);  // the last item: bounded so the list's end meets the clip's bottom
  frames().Step(20);
  // Item 5 lies 500 down, but 600 of list less 250 of clip leaves only 350 to scroll.
  EXPECT_NEAR(sv->node()->transform().position.y, origin + 600 - 250, 1e-3);
}

TEST_F(Lists, AHorizontalListScrollsTowardsTheItem) {
  UIList* l = MakeList(6, 250, UIList::Arrangement::Horizontal);
  auto* sv = l->DraggablePanel();
  float origin = l->initDragPos().x;
  l->ScrollAt(2, false);
  // Items lie at rising x, so the view goes left to show them: item 2 at 200 asks for -200.
  EXPECT_FLOAT_EQ(sv->node()->transform().position.x, origin - 200);
  l->ScrollAt(5, true);
  frames().Step(20);
  EXPECT_NEAR(sv->node()->transform().position.x, origin - (600 - 250), 1e-3);
}

TEST_F(Lists, WritingIsEnableTapTurnsTheItemsTapsOffAndOnAgain) {
  UIList* l = MakeList(2, 250);
  for (auto* i : l->Items()) i->node()->AddComponent<BoxCollider>();
  l->SetIsEnableTap(false);
  EXPECT_FALSE(l->Items()[0]->enabled());
  EXPECT_FALSE(l->Items()[1]->node()->GetComponent<BoxCollider>()->enabled());
  l->SetIsEnableTap(true);
  EXPECT_TRUE(l->Items()[0]->enabled());
}

TEST_F(Lists, AFiveItemCarouselKeepsRotatingInBothDirections) {
  UIList* l = MakeList(5, 540, UIList::Arrangement::Horizontal, 540, 0.5f);  // items centred on their x
  for (auto* i : l->Items()) i->node()->AddComponent<UIListItemInfinityLoop>();
  auto* sv = l->DraggablePanel();
  // The carousel has no end to stop at, so the view must be free to go past the list's first
  // extent.
  sv->restrictWithinPanel = false;
  frames().Step();
  // Centre the third item, then move one item at a time and let the carousel follow.
  sv->MoveRelative({-1080, 0, 0});
  frames().Step();
  std::vector<std::string> seen;
  for (int step = 0; step < 6; ++step) {
    sv->MoveRelative({-540, 0, 0});
    frames().Step();
    bool centred = false;
    for (auto* i : l->Items())
      if (i->node()->GetComponent<UIListItemInfinityLoop>()->IsInCenter()) {
        centred = true;
        seen.push_back(i->node()->name());
      }
    EXPECT_TRUE(centred) << "step " << step;
    // Always one item on each side of the centred one.
    float cx = -sv->node()->transform().position.x;
    // cx is the x within the list that now lies at the middle: the view's own x with its sign
    // turned. The bounds start far beyond the items so that the first one sets both.
    float lo = 1e9f, hi = -1e9f;
    for (auto* i : l->Items()) {
      lo = std::min(lo, i->node()->transform().position.x);
      hi = std::max(hi, i->node()->transform().position.x);
    }
    EXPECT_LE(lo, cx - 540);
    EXPECT_GE(hi, cx + 540);
  }
  // item3 comes twice. It began at 1620, and after six steps the view is at -4320, so it has been
  // moved one round of 5 * 540 = 2700 further, to 4320. Six names for six steps also mean that no
  // two items were centred at once.
  EXPECT_EQ(seen, (std::vector<std::string>{"item3", "item4", "item0", "item1", "item2", "item3"}));
  for (int step = 0; step < 7; ++step) {
    sv->MoveRelative({540, 0, 0});
    frames().Step();
  }
  std::string centred;
  for (auto* i : l->Items())
    if (i->node()->GetComponent<UIListItemInfinityLoop>()->IsInCenter()) centred = i->node()->name();
  // Seven steps back from item3 pass item2, 1, 0, 4, 3 and 2 to reach item1.
  EXPECT_EQ(centred, "item1");
}

class SlideMenu : public kxtest::ShellScene {
 protected:
  SlideMenu() {
    plat::Node* holder = root()->CreateChild("holder");
    moveRoot_ = holder->CreateChild("moving");
    menuNode_ = holder->CreateChild("menu");
    menu_ = menuNode_->AddComponent<UISlideMenu>();
    menu_->Init(moveRoot_);
  }
  plat::Node* moveRoot_;
  plat::Node* menuNode_;
  UISlideMenu* menu_;
};

TEST_F(SlideMenu, OpensAfterItsMoveAndARequestWhileMovingRunsItsCallbackAtOnce) {
  EXPECT_FALSE(menuNode_->activeSelf());
  ASSERT_NE(menu_->outerButton(), nullptr);
  EXPECT_EQ(menu_->outerButton()->name(), "menu_OuterBtn");
  EXPECT_FALSE(menu_->outerButton()->activeSelf());
  int opened = 0, immediate = 0;
  menu_->StartOpenCloseMove([&] { ++opened; });
  EXPECT_TRUE(menu_->IsMoving());
  EXPECT_TRUE(menuNode_->activeSelf());
  // The second request is not queued and does not turn the move round: its callback runs inside
  // the call, and the menu still ends open.
  menu_->StartOpenCloseMove([&] { ++immediate; });
  EXPECT_EQ(immediate, 1);
  frames().Step(21);  // 0.15 s + 0.2 s
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(menu_->IsOpened());
  EXPECT_FALSE(menu_->IsMoving());
  EXPECT_EQ(moveRoot_->transform().position, (plat::Vec3{424, 0, 0}));
  EXPECT_TRUE(menu_->outerButton()->activeSelf());
}

TEST_F(SlideMenu, AReleaseOnTheCatcherClosesTheOpenMenu) {
  std::vector<bool> did;
  menu_->DidOpenCloseMoveEvent = [&](UISlideMenu&, bool open) { did.push_back(open); };
  menu_->StartOpenCloseMove(nullptr);
  // Opening takes 21 frames, so the menu is at rest and its catcher active before the touch comes.
  frames().Step(25);
  // The catcher lies under the moved root at (424 - 0, -55): touch it there.
  frames().TapAt(frames().frame(), 512 + 424, 55 + 100);
  frames().Step(30);
  EXPECT_EQ(did, (std::vector<bool>{true, false}));
  EXPECT_FALSE(menu_->IsOpened());
  EXPECT_FALSE(menuNode_->activeSelf());
  EXPECT_EQ(moveRoot_->transform().position, (plat::Vec3{0, 0, 0}));
}

TEST_F(SlideMenu, CloseDelayWaitsBeforeClosingAndDoesNothingWhenClosed) {
  int ran = 0;
  menu_->StartCloseDelay(0.5f, [&] { ++ran; });
  EXPECT_EQ(ran, 1);  // closed: at once
  menu_->StartOpenCloseMove(nullptr);
  frames().Step(25);
  menu_->StartCloseDelay(0.5f, [&] { ++ran; });
  // The wait already counts as moving, though the menu stays open for it.
  EXPECT_TRUE(menu_->IsMoving());
  // The delay of 0.5 s is 30 frames, so one is still to go.
  frames().Step(29);
  EXPECT_TRUE(menu_->IsOpened());
  frames().Step(25);
  EXPECT_FALSE(menu_->IsOpened());
  EXPECT_EQ(ran, 2);
}

class CustomGrid : public kxtest::ShellScene {};

TEST_F(CustomGrid, LaysOutOnlyOnRequestAndRemovingAChildLaysOutTheRestAtOnce) {
  plat::Node* g = root()->CreateChild("grid");
  // A place the layout does not give, so a child still at 7, 7 has not been laid out.
  for (int i = 0; i < 3; ++i) g->CreateChild("c" + std::to_string(i))->transform().position = {7, 7, 0};
  auto* grid = g->AddComponent<UIGridCustom>();
  frames().Step();
  EXPECT_FALSE(grid->enabled());
  EXPECT_EQ(g->children()[1]->transform().position, (plat::Vec3{7, 7, 0}));
  EXPECT_TRUE(grid->RemoveChildCustom(g->children()[0].get()));
  // The removed child is still in children() here, so c1 and c2 keep indexes 1 and 2 although they
  // take the places at 0 and 200.
  EXPECT_EQ(g->children()[1]->transform().position, (plat::Vec3{0, 0, 0}));
  EXPECT_EQ(g->children()[2]->transform().position, (plat::Vec3{200, 0, 0}));
}

TEST_F(CustomGrid, RemovingANodeThatIsNotAChildAnswersFalseAndDestroysNothing) {
  plat::Node* g = root()->CreateChild("grid");
  g->CreateChild("c0");
  auto* grid = g->AddComponent<UIGridCustom>();
  plat::Node* stranger = root()->CreateChild("stranger");
  EXPECT_FALSE(grid->RemoveChildCustom(stranger));
  EXPECT_FALSE(grid->RemoveChildCustom(nullptr));
  // A destruction may be put off until a frame runs, so the node is looked for only after one.
  frames().Step();
  EXPECT_NE(root()->Find("stranger"), nullptr);
}

}  // namespace
