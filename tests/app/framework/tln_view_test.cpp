// Views find their widgets by object name: the first in hierarchy order keeps a name,
// inactive ones count, and the teardown empties the maps for good.
#include <gtest/gtest.h>

#include "app/framework/tln_view.h"
#include "platform/ui/collider.h"
#include "platform/ui/panel.h"
#include "tests/app/shell_scene.h"

namespace {

using namespace plat::ui;

// Builds one small tree for the tests: an active "Ok" under "group", then an inactive branch with
// a second "Ok", "Cancel" and "Icon", and last the "Title" label. firstOk_ keeps the button that
// must win the name.
class Views : public kxtest::ShellScene {
 protected:
  TlnSimpleView* Make() {
    plat::Node* v = root()->CreateChild("view");
    plat::Node* a = v->CreateChild("group");
    auto* first = a->CreateChild("Ok")->AddComponent<Button>();
    first->tweenTarget = "";
    plat::Node* hidden = v->CreateChild("hidden");
    hidden->SetActive(false);
    hidden->CreateChild("Ok")->AddComponent<Button>();  // same name, later: skipped
    hidden->CreateChild("Cancel")->AddComponent<Button>();
    hidden->CreateChild("Icon")->AddComponent<Sprite>()->SetSpriteName("a");
    v->CreateChild("Title")->AddComponent<Label>();
    firstOk_ = first;
    // The view is added once its widgets exist, but its maps stay absent until a test calls the
    // Init methods.
    return v->AddComponent<TlnSimpleView>();
  }
  Button* firstOk_ = nullptr;
};

TEST_F(Views, MapsAreAbsentUntilFilledAndTheFirstWidgetOfANameKeepsIt) {
  auto* v = Make();
  EXPECT_FALSE(v->Buttons().has_value());
  v->InitButton();
  v->InitLabel();
  v->InitSprite();
  ASSERT_TRUE(v->Buttons().has_value());
  // Three buttons exist under two names, so the later "Ok" adds no entry.
  EXPECT_EQ(v->Buttons()->size(), 2u);
  EXPECT_EQ(v->Buttons()->at("Ok"), firstOk_);
  EXPECT_TRUE(v->Buttons()->count("Cancel"));  // found below an inactive object
  EXPECT_TRUE(v->Labels()->count("Title"));
  EXPECT_TRUE(v->Sprites()->count("Icon"));
}

TEST_F(Views, SetSpriteNameHidesOnEmptyShowsOtherwiseAndIgnoresUnknownKeys) {
  auto* v = Make();
  v->InitSprite();
  Sprite* icon = v->Sprites()->at("Icon");
  v->SetSpriteName("Icon", "");
  EXPECT_FALSE(icon->enabled());
  v->SetSpriteName("Icon", "b");
  EXPECT_TRUE(icon->enabled());
  EXPECT_EQ(icon->spriteName(), "b");
  // An unknown key must neither throw nor touch another sprite, so the icon keeps "b".
  v->SetSpriteName("Nope", "c");
  EXPECT_EQ(icon->spriteName(), "b");
}

TEST_F(Views, IsVisibleSwitchesPanelsAndButtons) {
  auto* v = Make();
  auto* panel = v->node()->AddComponent<Panel>();
  firstOk_->node()->AddComponent<BoxCollider>();
  // No Init method has run here, so hiding has to reach the buttons without a filled map.
  v->SetIsVisible(false);
  EXPECT_FALSE(panel->enabled());
  EXPECT_FALSE(firstOk_->isEnabled());
  v->SetIsVisible(true);
  EXPECT_TRUE(panel->enabled());
  EXPECT_TRUE(firstOk_->isEnabled());
}

// Reports what the teardown saw through the caller's two flags, because the component is gone by
// the time the test can look. Both pointers must be set before the node is destroyed: ReleaseView
// writes through them unchecked.
struct ProbeView : TlnSimpleView {
  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<ProbeView>(*this); }
  bool* emptied = nullptr;
  bool* refilled = nullptr;
  void ReleaseView() override {
    // The base teardown has to run first; the lines after it look at the state it leaves and then
    // try to fill the map again.
    TlnSimpleView::ReleaseView();
    *emptied = Buttons().has_value() && Buttons()->empty() && IsDestroyed();
    InitButton();
    *refilled = !Buttons()->empty();
  }
};

TEST_F(Views, TheTeardownEmptiesTheMapsAndALaterFillDoesNotRefillThem) {
  Make();
  // Each flag starts at the opposite of its expected value, so a teardown that is never called
  // fails the test.
  bool emptied = false, refilled = true;
  auto* v = root()->Find("view")->AddComponent<ProbeView>();
  v->emptied = &emptied;
  v->refilled = &refilled;
  v->InitButton();
  ASSERT_FALSE(v->Buttons()->empty());
  v->node()->Destroy();
  // The flags are read after a frame, which gives the destroyed node's teardown time to run.
  frames().Step();
  EXPECT_TRUE(emptied);
  EXPECT_FALSE(refilled);
}

TEST_F(Views, ACopiedViewFindsItsOwnWidgets) {
  auto* v = Make();
  v->InitButton();
  plat::Node* copy = host().world().Instantiate(*v->node(), root());
  auto* cv = copy->GetComponent<TlnSimpleView>();
  // The source's map was filled before the copy. Had it been carried over, its pointers would lead
  // to the source's widgets.
  EXPECT_FALSE(cv->Buttons().has_value());
  cv->InitButton();
  EXPECT_NE(cv->Buttons()->at("Ok"), firstOk_);
  // The copied "Ok" sits under "group", so two steps up must reach the copied view.
  EXPECT_EQ(cv->Buttons()->at("Ok")->node()->parent()->parent(), copy);
}

}  // namespace
