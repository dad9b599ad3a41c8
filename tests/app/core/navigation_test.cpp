// Scene changes: the input lock taken and given back, refused controllers, the fade-out,
// changes asked for while one loads, and the investigation part's scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/framework/tln_ui_manager.h"
#include "app/scene_name.h"
#include "app/screen_controllers.h"
#include "tests/app/core/booted_game.h"

namespace {

using kxtest::BootedGame;

// A controller that answers its preparation as told and records what it is asked.
class ProbeController : public TlnScreenControllerOf<ProbeController> {
 public:
  // False makes the controller refuse its preparation, and the navigator then drops the change.
  bool answer = true;
  // Borrowed from the fixture, which outlives the test body; null means nothing is recorded.
  std::vector<std::string>* log = nullptr;
  std::string name;
  // The answer is given inside the call, so a refusal is settled before GoToSceneAndScreen
  // returns.
  void OnInit(std::function<void(bool)> didInit) override { didInit(answer); }
  void OnDispStart() override {
    if (log != nullptr) log->push_back(name + " shown");
  }
};

class Navigation : public BootedGame {
 protected:
  ScreenNavigator* nav() { return ScreenNavigator::SharedInstance(); }
  int Locks() { return TlnUIManager::SharedInstance()->LockCount(); }
  std::string Scene() { return host().world().ActiveScene()->name(); }
  // Both conditions are needed: a change may have finished while another still waits in the queue.
  // Returns false if that is not reached within 200 frames.
  bool SettleNavigation() {
    return frames().StepUntil([this] { return !nav()->IsSceneLoading() && nav()->QueuedCount() == 0; }, 200);
  }
  // The answer has to be set before the controller goes to the navigator, which asks for it during
  // preparation. Callers pass the pointer on and do not delete it.
  ProbeController* Probe(const std::string& name, bool answer = true) {
    auto* c = TlnScreenController::Create<ProbeController>();
    c->name = name;
    c->answer = answer;
    c->log = &log_;
    return c;
  }
  // Shared by all probes of a test, so it keeps the order in which they were shown.
  std::vector<std::string> log_;
};

enum class Change { Completed, Refused, WithFadeOut, Queued };

struct LockCase {
  const char* name;
  Change change;
};

class LockBalance : public Navigation, public testing::WithParamInterface<LockCase> {};

TEST_P(LockBalance, TheInputLockCountComesBackToItsValue) {
  // Starting from a held lock tells a change that gives back its own lock from one that just
  // resets the count to zero.
  TlnUIManager::SharedInstance()->SetLockInput(true);  // a count held by someone else
  const int before = Locks();
  switch (GetParam().change) {
    case Change::Completed:
      nav()->GoToSceneTitle();
      break;
    case Change::Refused:
      nav()->GoToSceneAndScreen(SceneIndex(SceneName::Option), Probe("refusing", false), nullptr);
      break;
    case Change::WithFadeOut:
      nav()->GoToSceneAndScreen(SceneIndex(SceneName::Option), Probe("fading"), nullptr);
      break;
    case Change::Queued:
      nav()->GoToSceneTitle();
      // Asked for while the title still loads, so this change goes through the queue and both have
      // to balance their locks.
      nav()->GoToSceneSaiban();
      break;
  }
  ASSERT_TRUE(SettleNavigation());
  frames().Step(60);  // past any fade
  EXPECT_EQ(Locks(), before);
  EXPECT_FALSE(nav()->BlackPanel()->IsVisible());
}

INSTANTIATE_TEST_SUITE_P(Table, LockBalance,
                         testing::Values(LockCase{"completed", Change::Completed}, LockCase{"refused", Change::Refused},
                                         LockCase{"with_fade_out", Change::WithFadeOut},
                                         LockCase{"queued", Change::Queued}),
                         [](const testing::TestParamInfo<LockCase>& i) { return std::string(i.param.name); });

TEST_F(Navigation, AChangeAskedForWhileOneLoadsWaitsAndThenRuns) {
  std::vector<std::string> calls;
  nav()->GoToSceneAndScreen(SceneIndex(SceneName::Title), Probe("first"), [&](bool ok) {
    // The scene name is read when the callback runs, which proves that each callback comes with
    // its own scene active and before the next change replaces it.
    calls.push_back(std::string("first ") + (ok ? "loaded" : "failed") + " in " + Scene());
  });
  ASSERT_TRUE(nav()->IsSceneLoading());
  frames().Step();  // the old scene is on its way out: the waiting controller must outlive it
  ProbeController* second = Probe("second");
  nav()->GoToSceneAndScreen(SceneIndex(SceneName::Saiban), second, [&](bool ok) {
    calls.push_back(std::string("second ") + (ok ? "loaded" : "failed") + " in " + Scene());
  });
  EXPECT_EQ(nav()->QueuedCount(), 1u);
  ASSERT_TRUE(SettleNavigation());
  EXPECT_EQ(calls, (std::vector<std::string>{"first loaded in Title", "second loaded in Saiban"}));
  EXPECT_EQ(log_, (std::vector<std::string>{"first shown", "second shown"}));
  // The controller waited through the unloading of the old scene and the whole first change, and
  // the same object must now be current.
  EXPECT_EQ(nav()->NowScreenController(), second);
  EXPECT_EQ(Scene(), "Saiban");
}

TEST_F(Navigation, ARefusingControllerLeavesTheSceneAndTheCurrentController) {
  nav()->GoToSceneTitle();
  ASSERT_TRUE(SettleNavigation());
  TlnScreenController* title = nav()->NowScreenController();
  // Starts as true, so finding it false proves that the callback ran and reported the failure.
  bool told = true;
  ProbeController* refusing = Probe("refusing", false);
  nav()->GoToSceneAndScreen(SceneIndex(SceneName::Option), refusing, [&](bool ok) { told = ok; });
  // Checked before any frame is stepped: the refusal disposes of the controller within the call.
  EXPECT_TRUE(refusing->node()->IsDestroyed()) << "disposed";
  frames().Step();
  EXPECT_FALSE(told);
  EXPECT_EQ(nav()->NowScreenController(), title);
  EXPECT_EQ(Scene(), "Title");
}

TEST_F(Navigation, NoLogicalFrameRunsFromTheFirstLoadUntilThePanelIsGone) {
  bool loaded = false;
  nav()->GoToSceneSaiban([&](bool) { loaded = true; });
  // Taken after the change is asked for, so just the frames of the load itself are compared.
  const auto before = Logical();
  while (nav()->IsSceneLoading()) frames().Step();
  EXPECT_TRUE(loaded);
  EXPECT_EQ(Logical(), before);
  // The loop is free again in the very next frame, at one logical frame for the default rate of
  // 60.
  EXPECT_EQ(LogicalInNextFrame(), 1u);
}

TEST_F(Navigation, TheInvestigationPartPlaysInTheTrialScene) {
  nav()->GoToSceneTantei();
  ASSERT_TRUE(SettleNavigation());
  EXPECT_EQ(Scene(), "Saiban");
  // The scene name cannot tell the two parts apart, since both use Saiban; the controller's type
  // does.
  EXPECT_NE(dynamic_cast<TanteiSController*>(nav()->NowScreenController()), nullptr);
}

TEST_F(Navigation, TheGamesChangesHideThePanelAtOnceAndOthersFadeIt) {
  nav()->GoToSceneTitle();
  frames().StepUntil([this] { return !nav()->IsSceneLoading(); }, 50);
  EXPECT_FALSE(nav()->BlackPanel()->IsVisible());
  nav()->GoToSceneAndScreen(SceneIndex(SceneName::Option), Probe("fading"), nullptr);
  frames().StepUntil([this] { return Scene() == "Option"; }, 50);
  // Two frames into the new scene the fade is still running, and the navigator counts as loading
  // until it ends. A change to the title hides the panel without that delay.
  frames().Step(2);
  EXPECT_TRUE(nav()->IsSceneLoading()) << "the fade-out runs still";
  EXPECT_TRUE(nav()->BlackPanel()->IsVisible());
  ASSERT_TRUE(SettleNavigation());
  EXPECT_FALSE(nav()->BlackPanel()->IsVisible());
}

TEST_F(Navigation, ASecondNavigatorRemovesItsOwnComponent) {
  ScreenNavigator* first = nav();
  plat::Node* n = host().world().CreateNode("Another");
  plat::Weak<ScreenNavigator> second(n->AddComponent<ScreenNavigator>());
  frames().Step();
  EXPECT_FALSE(second);
  // The second navigator removes its component but leaves the node alone, since that node may
  // carry other things.
  EXPECT_FALSE(n->IsDestroyed());
  EXPECT_EQ(nav(), first);
}

}  // namespace
