// The debug menu's components: the base's cache of components by class and object name, the
// nodes and the scroll view with its Back node, the menu layout from the pack, and the title's
// way to the debug menu with the flag on and off.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/framework/korvex_ui_manager.h"
#include "app/screens/screen_title.h"
#include "app/screens/title_template.h"
#include "platform/host.h"
#include "platform/template_data.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_camera.h"
#include "platform/ui/widget.h"
#include "tests/platform/ui/ui_scene.h"
#include "tests/support/test_dirs.h"
#include "tools/debug/debug_node.h"
#include "tools/debug/debug_scroll_view.h"
#include "tools/debug/layout_types.h"

namespace {

using kx::tools::Debug_Node;
using kx::tools::Debug_ScrollView;
using kx::tools::DebugScriptNotFound;

// A node as the layout's node template makes one: the image and the button on the node's own
// object, the label on "Text".
plat::Node* MakeNode(plat::Node* parent, const std::string& name, bool withText = true, bool withImage = true) {
  // withText and withImage each leave out one piece, so that a test can see how the node copes
  // without it.
  plat::Node* n = parent->CreateChild(name);
  n->AddComponent<Debug_Node>();
  if (withImage) n->AddComponent<plat::ui::SolidRect>();
  n->AddComponent<plat::ui::Button>();
  if (withText) n->CreateChild("Text")->AddComponent<plat::ui::Label>();
  return n;
}

// Calls the button's click handler directly, so no pointer position, camera or frame step is
// involved.
void Tap(plat::Node* n) { n->GetComponent<plat::ui::Button>()->OnClick(); }

class DebugMenu : public ::testing::Test {
 protected:
  // Must stay declared before root_, whose initializer already needs the host's world.
  kxtest::FrameHost fh_{kxtest::WithoutGame()};
  plat::Node* root_ = fh_.host().world().CreateNode("Root");
};

// The first GetScript for a class scans the objects below the base and keeps the result. An object
// made afterwards stays unknown until UpdateScriptList is called for that class.
TEST_F(DebugMenu, TheCacheIsFilledOnTheFirstLookupAndRefreshedOnlyOnRequest) {
  auto* base = root_->AddComponent<Debug_Node>();
  root_->CreateChild("First")->AddComponent<plat::ui::Label>();
  EXPECT_NE(base->GetScript<plat::ui::Label>("First"), nullptr);
  root_->CreateChild("Later")->AddComponent<plat::ui::Label>();
  // A failed lookup throws instead of returning null, and it does not trigger a new scan.
  EXPECT_THROW(base->GetScript<plat::ui::Label>("Later"), DebugScriptNotFound) << "not refreshed by itself";
  base->UpdateScriptList<plat::ui::Label>();
  EXPECT_NE(base->GetScript<plat::ui::Label>("Later"), nullptr);
}

TEST_F(DebugMenu, OfTwoOfOneNameTheLaterWinsAndInactiveObjectsCount) {
  auto* base = root_->AddComponent<Debug_Node>();
  auto* first = root_->CreateChild("Same")->AddComponent<plat::ui::Label>();
  plat::Node* hidden = root_->CreateChild("Box");
  auto* second = hidden->CreateChild("Same")->AddComponent<plat::ui::Label>();
  // Switched off before the first lookup, so the scan itself has to go through an inactive object.
  hidden->SetActive(false);
  auto* deep = hidden->CreateChild("Deep")->AddComponent<plat::ui::SolidRect>();
  // The cache holds one entry per name, so the label under Box replaces the one found directly
  // under the root.
  EXPECT_EQ(base->GetScript<plat::ui::Label>("Same"), second);
  EXPECT_NE(base->GetScript<plat::ui::Label>("Same"), first);
  EXPECT_EQ(base->GetScript<plat::ui::SolidRect>("Deep"), deep) << "below an inactive object";
  // A map per class: a name of another class is not found.
  EXPECT_THROW(base->GetScript<plat::ui::SolidRect>("Same"), DebugScriptNotFound);
}

TEST_F(DebugMenu, ANodeWithoutItsLabelStopsBeforeItsListenerAndWithoutImageKeepsItsColour) {
  plat::Node* n = MakeNode(root_, "NoText", /*withText=*/false);
  auto* node = n->GetComponent<Debug_Node>();
  int taps = 0;
  EXPECT_NO_THROW(node->Init("x", [&] { ++taps; })) << "logged, the game goes on";
  // Init gives up at the missing label, before it reaches the button, so the tap below finds no
  // listener.
  EXPECT_TRUE(n->GetComponent<plat::ui::Button>()->onClick.empty());
  Tap(n);
  EXPECT_EQ(taps, 0);

  plat::Node* m = MakeNode(root_, "NoImage", true, /*withImage=*/false);
  // With no image to colour the call does nothing; here it must simply not throw.
  EXPECT_NO_THROW(m->GetComponent<Debug_Node>()->SetImageColor({1, 0, 0, 1}));
}

// Init adds a listener without removing the earlier one, so two calls make a single tap count
// twice, while the label shows just the last text, "Text 1". A null action is accepted and its tap
// does nothing.
TEST_F(DebugMenu, TapsReachTheActionOncePerInitAndAnEmptyActionDoesNothing) {
  struct Case {
    int inits;
    bool withAction;
    int expected;
  } cases[] = {{1, true, 1}, {2, true, 2}, {1, false, 0}};
  for (const auto& c : cases) {
    plat::Node* n = MakeNode(root_, "Node" + std::to_string(c.inits) + (c.withAction ? "a" : "n"));
    auto* node = n->GetComponent<Debug_Node>();
    int taps = 0;
    // The lambda is wrapped in std::function because a conditional expression cannot pair a bare
    // capturing lambda with nullptr.
    for (int i = 0; i < c.inits; ++i)
      node->Init("Text " + std::to_string(i), c.withAction ? std::function<void()>([&] { ++taps; }) : nullptr);
    EXPECT_EQ(n->Find("Text")->GetComponent<plat::ui::Label>()->text(), "Text " + std::to_string(c.inits - 1));
    Tap(n);
    EXPECT_EQ(taps, c.expected) << c.inits << " inits";
  }
}

class DebugMenuLayout : public DebugMenu {
 protected:
  // The menu's layout as the pack carries it.
  std::unique_ptr<plat::Node> Layout() {
    kx::tools::RegisterLayoutTypes(fh_.host().componentTypes());
    std::ifstream in(std::string(KX_TEST_SOURCE_DIR) + "/assets/src/debug/Screen_DebugMenu.json", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string err;
    auto t = plat::ParseTemplate(bytes, &err);
    // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void.
    EXPECT_NE(t, nullptr) << err;
    return t;
  }
  Debug_ScrollView* View() {
    auto proto = Layout();
    // Only the scroll view: the viewer menu would fill it at its start.
    plat::Node* sv = proto->FindDeep("ScrollView");
    // The copy is placed under root_ and does not depend on proto, which is destroyed when this
    // function returns.
    plat::Node* n = fh_.host().world().Instantiate(*sv, root_);
    return n->GetComponent<Debug_ScrollView>();
  }
};

// The Back node hangs on the action passed to Init: a null action leaves the list empty.
TEST_F(DebugMenuLayout, AScrollViewWithoutBackActionAddsNoNode) {
  Debug_ScrollView* v = View();
  v->Init(nullptr);
  EXPECT_TRUE(v->contentRoot()->children().empty());
}

TEST_F(DebugMenuLayout, TheBackNodeComesFirstInYellowAndATapCallsBackOnce) {
  Debug_ScrollView* v = View();
  int backs = 0, others = 0;
  // Init comes before AddNode, which is what puts Back in row 0; rows keep the order in which they
  // were added.
  v->Init([&] { ++backs; });
  v->AddNode("Second", [&] { ++others; });
  const auto& rows = v->contentRoot()->children();
  ASSERT_EQ(rows.size(), 2u);
  plat::Node* back = rows[0].get();
  EXPECT_EQ(back->Find("Text")->GetComponent<plat::ui::Label>()->text(), "Back");
  // Copied before the tap below, which starts a colour tween on the same image.
  const plat::Color c = back->GetComponent<plat::ui::SolidRect>()->color;
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_FLOAT_EQ(c.g, 235 / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 4 / 255.0f);
  EXPECT_FLOAT_EQ(c.a, 1);
  // y grows upwards, so the first row has the larger value.
  EXPECT_GT(back->transform().position.y, rows[1]->transform().position.y) << "rows go downwards";
  Tap(back);
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(others, 0);
  fh_.Step(20);  // the press tween settles on the node's own colour
  EXPECT_FLOAT_EQ(back->GetComponent<plat::ui::SolidRect>()->color.g, 235 / 255.0f);
}

TEST_F(DebugMenuLayout, ATemplateWithoutDebugNodeAddsNothing) {
  Debug_ScrollView* v = View();
  auto bare = std::make_shared<plat::Node>("Bare");
  v->DebugNodePrefab = bare;
  // A prefab lacking the Debug_Node component is refused with a null result, not an exception.
  EXPECT_EQ(v->AddNode("x", nullptr), nullptr);
  // Lets a frame pass before counting, so that the check does not rely on a rejected row vanishing
  // at once.
  fh_.Step();
  EXPECT_TRUE(v->contentRoot()->children().empty());
}

// The title screen on its own, its engine calls stubbed.
class TitleDebugButton : public ::testing::Test {
 protected:
  ScreenTitle* MakeTitle() {
    auto& world = fh_.host().world();
    // The title is instantiated last, when the UI camera and the manager that refers to it are
    // already in place.
    plat::Node* root = world.CreateNode("UIRoot");
    root->AddComponent<plat::ui::UICamera>();
    root->AddComponent<KorvexUIManager>()->UIRootCamera = root->GetComponent<plat::ui::UICamera>();
    auto proto = kx::BuildScreenTitleTemplate();
    return world.Instantiate(*proto, root)->GetComponent<ScreenTitle>();
  }
  // Calls() is shared by all titles, and the tests store lambdas that refer to their own local
  // counters. Emptying it here keeps the next test from calling into variables that are gone.
  ~TitleDebugButton() override { ScreenTitle::Calls() = {}; }
  kxtest::FrameHost fh_{kxtest::WithoutGame()};
};

TEST_F(TitleDebugButton, WithTheFlagTheButtonStaysAndLeadsToTheDebugScene) {
  int rno = 0, debug = 0;
  ScreenTitle::Calls() = {};
  ScreenTitle::Calls().SET_RNO_TitleToDebugMenu = [&] { ++rno; };
  // Setting this call is what the tests mean by the flag. It has to be set before MakeTitle,
  // because the title decides about its debug button while it is being created.
  ScreenTitle::Calls().GoToSceneDebug = [&] { ++debug; };
  ScreenTitle* t = MakeTitle();
  ASSERT_NE(t->DebugDispRoot, nullptr);
  EXPECT_NE(t->ButtonNode("DebugButton"), nullptr);
  t->GoToDebug();
  EXPECT_EQ(rno, 1);
  EXPECT_EQ(debug, 1);
}

TEST_F(TitleDebugButton, WithoutTheFlagTheButtonIsGoneAndGoToDebugOnlyMovesTheRoutine) {
  int rno = 0;
  ScreenTitle::Calls() = {};
  ScreenTitle::Calls().SET_RNO_TitleToDebugMenu = [&] { ++rno; };
  ScreenTitle* t = MakeTitle();
  EXPECT_EQ(t->DebugDispRoot, nullptr);
  EXPECT_EQ(t->ButtonNode("DebugButton"), nullptr);
  // The pointer is already null after creation, but the node itself is looked for only after a
  // frame has run.
  fh_.Step();
  EXPECT_EQ(t->node()->FindDeep("DebugDispRoot"), nullptr);
  // With no scene call set, GoToDebug still moves the routine and skips the scene change.
  t->GoToDebug();
  EXPECT_EQ(rno, 1);
}

}  // namespace
