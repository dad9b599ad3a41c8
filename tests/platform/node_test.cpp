/*
 * Drives a world of nodes and components through a host that has no game installed, and checks
 * what the components saw. Probe hooks write tagged lines to a log, and the tests compare that
 * log, node lookups and node counts before and after fh.Step(). The split matters: create and
 * enable run inside the call that causes them, while start, frame and destruction hooks wait for a
 * step. The log is reached through one global pointer that the fixture sets before a test and
 * clears after it. Later tests let destroy hooks change the tree while the end-of-frame sweep is
 * walking it.
 */
#include "platform/node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/template_data.h"
#include "tests/support/frame_host.h"
#include "tests/support/log_capture.h"

namespace {

// Null except between SetUp and TearDown. The fixture's host is destroyed after TearDown, so a
// hook fired during its teardown finds null here and writes nothing.
std::vector<std::string>* g_log = nullptr;

// Writes each hook as "tag:hook", so several probes can share one log and still be told apart: tag
// "a" gives "a:create", then "a:enable".
class Probe : public plat::ComponentOf<Probe> {
 public:
  explicit Probe(std::string tag = "p") : tag_(std::move(tag)) {}
  std::string tag_;
  int frames = 0;

 protected:
  void Put(const char* what) { if (g_log) g_log->push_back(tag_ + ":" + what); }
  void OnCreate() override { Put("create"); }
  void OnEnable() override { Put("enable"); }
  void OnStart() override { Put("start"); }
  void OnFrame() override { ++frames; Put("frame"); }
  void OnLateFrame() override { Put("late"); }
  void OnDisable() override { Put("disable"); }
  void OnDestroy() override { Put("destroy"); }
};

class NodeTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  // Declared before fh, so it is built before the host and destroyed after it.
  std::vector<std::string> log;
  kxtest::FrameHost fh{NoGame()};
  static kxtest::FrameHost::Options NoGame() {
    kxtest::FrameHost::Options o;
    o.installGame = false;
    return o;
  }
  plat::World& world() { return fh.host().world(); }
};

TEST_F(NodeTest, LifecycleOrderAcrossFramesAndDeferredDestruction) {
  // A null builder gives a scene without nodes, so the final NodeCount covers just what the test
  // makes.
  world().RegisterScene(0, "Boot", nullptr);
  world().LoadScene(0, plat::LoadMode::Single);
  plat::Node* n = world().CreateNode("a");
  n->AddComponent<Probe>("a");
  // Both hooks have run inside AddComponent, because the node is active and in the world; start is
  // still to come.
  EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable"}));
  fh.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:frame", "a:late"}));
  log.clear();
  n->Destroy();
  EXPECT_EQ(world().FindRoot("a"), nullptr);  // gone for lookups at once
  EXPECT_TRUE(log.empty());                  // hooks wait for the end of the frame
  fh.Step();
  // No "a:frame" or "a:late" appears: a node marked for destruction gets no more frame hooks, even
  // in the step that frees it.
  EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:destroy"}));
  EXPECT_EQ(world().NodeCount(), 0u);
}

TEST_F(NodeTest, InactiveParentHoldsBackCreationUntilActivated) {
  world().RegisterScene(0, "Boot", nullptr);
  world().LoadScene(0, plat::LoadMode::Single);
  plat::Node* parent = world().CreateNode("parent");
  // Must come before AddComponent, which would otherwise run create and enable at once.
  parent->SetActive(false);
  plat::Node* child = parent->CreateChild("child");
  auto* p = child->AddComponent<Probe>("c");
  EXPECT_TRUE(log.empty());
  fh.Step();
  EXPECT_EQ(p->frames, 0);
  parent->SetActive(true);
  // SetActive itself runs the held-back hooks, down through the child, without waiting for a step.
  EXPECT_EQ(log, (std::vector<std::string>{"c:create", "c:enable"}));
  fh.Step();
  EXPECT_EQ(p->frames, 1);
  parent->SetActive(false);
  // Unlike destruction, deactivation calls its hook at once. The log also holds start, frame and
  // late from the step before, so just the last entry is compared.
  EXPECT_EQ(log.back(), "c:disable");
}

TEST_F(NodeTest, SingleLoadUnloadsScenesButKeepsPersistentNodes) {
  world().RegisterScene(1, "One", [](plat::Scene& s) { s.CreateRoot("fromOne"); });
  world().RegisterScene(2, "Two", [](plat::Scene& s) { s.CreateRoot("fromTwo"); });
  world().LoadScene(1, plat::LoadMode::Single);
  plat::Node* keep = world().CreateNode("keep");
  keep->AddComponent<Probe>("k");
  // Has to happen before the single load below, which takes down what still belongs to scene One.
  world().MarkPersistent(keep);
  world().LoadScene(2, plat::LoadMode::Single);
  fh.Step();
  EXPECT_EQ(world().FindRoot("fromOne"), nullptr);
  EXPECT_NE(world().FindRoot("fromTwo"), nullptr);
  EXPECT_EQ(world().FindRoot("keep"), keep);
  EXPECT_EQ(world().ActiveScene()->name(), "Two");
  // Checked after a step, so a destruction queued by the load would already have reached the log.
  EXPECT_EQ(std::count(log.begin(), log.end(), "k:destroy"), 0);
}

TEST_F(NodeTest, AsyncLoadCompletesOnALaterFrameAndAdditiveKeepsOthers) {
  world().RegisterScene(1, "One", [](plat::Scene& s) { s.CreateRoot("fromOne"); });
  world().RegisterScene(2, "Two", [](plat::Scene& s) { s.CreateRoot("fromTwo"); });
  world().LoadScene(1, plat::LoadMode::Single);
  // Only queues the load: the builder of scene Two has not run when this returns, as the lookup of
  // "fromTwo" shows.
  auto op = world().LoadSceneAsync(2, plat::LoadMode::Additive);
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(world().FindRoot("fromTwo"), nullptr);
  fh.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(world().FindRoot("fromOne"), nullptr);
  EXPECT_NE(world().FindRoot("fromTwo"), nullptr);
  EXPECT_EQ(world().ActiveScene()->name(), "One");  // additive loads leave the active scene
  // Number 7 was never registered, and that is reported at once by a null operation rather than by
  // one that never completes.
  EXPECT_EQ(world().LoadSceneAsync(7, plat::LoadMode::Single), nullptr);
}

TEST_F(NodeTest, TemplatesInCodeAndFromDataAreCopied) {
  world().RegisterScene(0, "Boot", nullptr);
  world().LoadScene(0, plat::LoadMode::Single);
  auto proto = std::make_unique<plat::Node>("Panel");
  proto->transform().position = {1, 2, 3};
  proto->AddComponent<Probe>("t");
  EXPECT_TRUE(log.empty());  // a template lives in no scene: no hooks
  // The world takes ownership and proto is null from here on; the copies are asked for by name.
  world().RegisterTemplate("Panel", std::move(proto));
  plat::Node* parent = world().CreateNode("root");
  plat::Node* a = world().Instantiate("Panel", parent);
  plat::Node* b = world().Instantiate("Panel", parent);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a->GetComponent<Probe>(), b->GetComponent<Probe>());
  EXPECT_EQ(a->transform().position, (plat::Vec3{1, 2, 3}));
  EXPECT_EQ(a->parent(), parent);
  // One create for each copy and none for the template, since the copies hang under a root that is
  // in the world.
  EXPECT_EQ(std::count(log.begin(), log.end(), "t:create"), 2);
  EXPECT_EQ(world().Instantiate("Missing", parent), nullptr);

  // Type names in template data are resolved through this registration, so it has to precede
  // ParseTemplate.
  plat::RegisterComponentType("Probe", [](const nlohmann::json&) { return std::make_unique<Probe>("j"); });
  std::string json = R"({"name":"Box","children":[{"name":"Lid","position":[0,5,0],"components":[{"type":"Probe"}]}]})";
  std::string err;
  auto tree = plat::ParseTemplate({reinterpret_cast<const uint8_t*>(json.data()), json.size()}, &err);
  ASSERT_TRUE(tree) << err;
  ASSERT_NE(tree->Find("Lid"), nullptr);
  EXPECT_NE(tree->Find("Lid")->GetComponent<Probe>(), nullptr);
  // One unknown component type makes the whole parse fail, and the message must name the type so
  // that the data can be corrected.
  std::string bad = R"({"name":"Box","components":[{"type":"NoSuchType"}]})";
  EXPECT_FALSE(plat::ParseTemplate({reinterpret_cast<const uint8_t*>(bad.data()), bad.size()}, &err));
  EXPECT_NE(err.find("NoSuchType"), std::string::npos);
}

TEST_F(NodeTest, ReparentKeepsLocalTransformAndRejectsCycles) {
  world().RegisterScene(0, "Boot", nullptr);
  world().LoadScene(0, plat::LoadMode::Single);
  plat::Node* a = world().CreateNode("a");
  a->transform().position = {10, 0, 0};
  plat::Node* b = world().CreateNode("b");
  b->transform().position = {1, 0, 0};
  b->SetParent(a);
  EXPECT_EQ(b->transform().position, (plat::Vec3{1, 0, 0}));
  // The parent's 10 plus b's own 1: the local position is kept, so the world position moves from 1
  // to 11.
  EXPECT_FLOAT_EQ(b->WorldPosition().x, 11);
  EXPECT_EQ(a->Find("b"), b);
  a->SetParent(b);  // would be a cycle
  // The refused call leaves the tree as it was, with a still a root and b under it.
  EXPECT_EQ(a->parent(), nullptr);
}

class Stopper : public plat::ComponentOf<Stopper> {
 public:
  int ticks = 0;
  // The coroutine keeps the reference, not a copy of the number, so the counter must outlive the
  // last resumption. The loop has no end of its own; the routine stops when its owner goes.
  static plat::Routine Tick(int& t) {
    for (;;) { ++t; co_await plat::NextFrame(); }
  }
 protected:
  void OnStart() override { StartRoutine(Tick(ticks), "tick"); }
};

TEST_F(NodeTest, DestroyingAComponentStopsItsRoutines) {
  world().RegisterScene(0, "Boot", nullptr);
  world().LoadScene(0, plat::LoadMode::Single);
  plat::Node* n = world().CreateNode("n");
  auto* s = n->AddComponent<Stopper>();
  fh.Step(3);
  EXPECT_EQ(fh.host().routines().Count(), 1u);
  s->Destroy();
  // Destroy on a component is deferred too, so the routine is counted again after frames have run.
  fh.Step(2);
  EXPECT_EQ(fh.host().routines().Count(), 0u);
}


TEST_F(NodeTest, ARoutineWhoseOwnerWasFreedOutsideTheWorldIsNotResumed) {
  // A local counter instead of the component's own, so it can still be read once the node is
  // freed.
  int ticks = 0;
  auto loose = std::make_unique<plat::Node>("loose");  // in no scene: no end-of-frame sweep
  auto* s = loose->AddComponent<Stopper>();
  auto h = s->StartRoutine(Stopper::Tick(ticks), "tick");
  // StartRoutine runs the body up to its first co_await, which makes one tick before any frame.
  EXPECT_EQ(ticks, 1);
  // Frees the node and its component directly, without Destroy or a sweep. The two steps below
  // would raise ticks to 3 if the scheduler still resumed the routine.
  loose.reset();
  fh.Step(2);
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(h.IsDone());
  EXPECT_EQ(fh.host().routines().Count(), 0u);
}

// --- End-of-frame destruction while hooks change the tree ---------------------------------

class Ticker : public plat::ComponentOf<Ticker> {
 public:
  int ticks = 0;
  // Counts through the component itself, so it must not be resumed after that component is freed.
  static plat::Routine Tick(Ticker& self) {
    for (;;) { ++self.ticks; co_await plat::NextFrame(); }
  }
};

// On its destruction, adds components (enough to move the vector) to its own dying node.
class GrowsItsNode : public plat::ComponentOf<GrowsItsNode> {
 protected:
  void OnDestroy() override {
    for (int i = 0; i < 16; ++i) node()->AddComponent<Probe>("late");
  }
};

TEST_F(NodeTest, ADestroyHookThatAddsComponentsToItsDyingNodeIsFreedSafely) {
  plat::Node* n = world().CreateNode("n");
  n->AddComponent<Probe>("a");
  n->AddComponent<GrowsItsNode>();
  n->AddComponent<Probe>("b");
  fh.Step();
  log.clear();
  n->Destroy();
  fh.Step();
  // No "late" entry appears: components added to a dying node get no hooks. The probe after the
  // growing one still gets its two hooks, once each, though the vector moved in between.
  EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:destroy", "b:disable", "b:destroy"}));
  EXPECT_EQ(world().NodeCount(), 0u);
}

// On its destruction, adds a sibling under the dying parent, with a component that runs a routine.
class AddsASibling : public plat::ComponentOf<AddsASibling> {
 public:
  // Static, so the test can ask about the routine after the component that started it is gone.
  static inline plat::RoutineHandle lateRoutine;

 protected:
  void OnDestroy() override {
    auto* t = node()->parent()->CreateChild("late")->AddComponent<Ticker>();
    lateRoutine = t->StartRoutine(Ticker::Tick(*t), "tick");
  }
};

TEST_F(NodeTest, AChildAddedToADyingNodeByAHookIsFinalisedToo) {
  plat::Node* parent = world().CreateNode("parent");
  parent->CreateChild("a");
  parent->CreateChild("b");
  // With a vector that doubles, capacity goes 1, 2, 4, so the fourth child is appended without
  // moving the others.
  parent->CreateChild("c")->AddComponent<AddsASibling>();  // three children leave room for a fourth
  fh.Step();
  parent->Destroy();
  fh.Step();
  EXPECT_EQ(world().NodeCount(), 0u);
  EXPECT_TRUE(AddsASibling::lateRoutine.IsDone());  // stopped with the late child's component
  // Clears the static so no handle is left for later tests. The extra frames would resume the late
  // child's routine if it were still scheduled.
  AddsASibling::lateRoutine = {};
  fh.Step(2);
}

// On its destruction, loads another scene in single mode.
class LoadsOnDestroy : public plat::ComponentOf<LoadsOnDestroy> {
 protected:
  void OnDestroy() override { host().world().LoadScene(3, plat::LoadMode::Single); }
};

TEST_F(NodeTest, ADestroyHookThatLoadsASceneUnloadsTheOthersWithTheirHooks) {
  world().RegisterScene(1, "One", [](plat::Scene& s) { s.CreateRoot("fromOne")->AddComponent<LoadsOnDestroy>(); });
  world().RegisterScene(2, "Two", [](plat::Scene& s) { s.CreateRoot("fromTwo")->AddComponent<Probe>("two"); });
  world().RegisterScene(3, "Three", [](plat::Scene& s) { s.CreateRoot("fromThree"); });
  world().LoadScene(1, plat::LoadMode::Single);
  world().LoadScene(2, plat::LoadMode::Additive);
  fh.Step();
  log.clear();
  // The sweep runs this root's destroy hook, which loads scene Three and so unloads Two in the
  // middle of the sweep. The probe in Two must still get each of its hooks exactly once.
  world().FindRoot("fromOne")->Destroy();
  fh.Step();
  EXPECT_EQ(std::count(log.begin(), log.end(), "two:disable"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "two:destroy"), 1);
  EXPECT_EQ(world().FindRoot("fromTwo"), nullptr);
  EXPECT_NE(world().FindRoot("fromThree"), nullptr);
  EXPECT_EQ(world().NodeCount(), 1u);
}

// Each one, destroyed, makes and destroys another: a chain the sweep cannot finish.
bool g_relay = false;
// g_relay is the switch: while it is true each destruction queues the next, and once it is false
// the hook returns and the chain ends.
class Relay : public plat::ComponentOf<Relay> {
 protected:
  void OnDestroy() override {
    if (!g_relay) return;
    host().world().CreateNode("relay")->AddComponent<Relay>()->node()->Destroy();
  }
};

TEST_F(NodeTest, ASweepThatCannotFinishIsLoggedAndGoesOnInTheNextFrame) {
  g_relay = true;
  world().CreateNode("relay")->AddComponent<Relay>()->node()->Destroy();
  {
    kxtest::ErrorLogCapture errors;
    fh.Step();
    // One message for the frame, however many links of the chain the sweep went through before
    // giving up.
    ASSERT_EQ(errors.errors.size(), 1u);
    EXPECT_NE(errors.errors[0].find("end of frame"), std::string::npos) << errors.errors[0];
  }
  EXPECT_EQ(world().NodeCount(), 1u);  // the one left waits for the next frame
  // The waiting relay now dies without a successor, so the next sweep empties the world and logs
  // nothing.
  g_relay = false;
  kxtest::ErrorLogCapture errors;
  fh.Step();
  EXPECT_TRUE(errors.errors.empty());
  EXPECT_EQ(world().NodeCount(), 0u);
}

}  // namespace
