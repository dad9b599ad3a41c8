#include "platform/node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/template_data.h"
#include "tests/support/frame_host.h"

namespace {

std::vector<std::string>* g_log = nullptr;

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
  world().RegisterScene(0, "Boot", nullptr);
  world().LoadScene(0, plat::LoadMode::Single);
  plat::Node* n = world().CreateNode("a");
  n->AddComponent<Probe>("a");
  EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable"}));
  fh.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:frame", "a:late"}));
  log.clear();
  n->Destroy();
  EXPECT_EQ(world().FindRoot("a"), nullptr);  // gone for lookups at once
  EXPECT_TRUE(log.empty());                  // hooks wait for the end of the frame
  fh.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:destroy"}));
  EXPECT_EQ(world().NodeCount(), 0u);
}

TEST_F(NodeTest, InactiveParentHoldsBackCreationUntilActivated) {
  world().RegisterScene(0, "Boot", nullptr);
  world().LoadScene(0, plat::LoadMode::Single);
  plat::Node* parent = world().CreateNode("parent");
  parent->SetActive(false);
  plat::Node* child = parent->CreateChild("child");
  auto* p = child->AddComponent<Probe>("c");
  EXPECT_TRUE(log.empty());
  fh.Step();
  EXPECT_EQ(p->frames, 0);
  parent->SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"c:create", "c:enable"}));
  fh.Step();
  EXPECT_EQ(p->frames, 1);
  parent->SetActive(false);
  EXPECT_EQ(log.back(), "c:disable");
}

TEST_F(NodeTest, SingleLoadUnloadsScenesButKeepsPersistentNodes) {
  world().RegisterScene(1, "One", [](plat::Scene& s) { s.CreateRoot("fromOne"); });
  world().RegisterScene(2, "Two", [](plat::Scene& s) { s.CreateRoot("fromTwo"); });
  world().LoadScene(1, plat::LoadMode::Single);
  plat::Node* keep = world().CreateNode("keep");
  keep->AddComponent<Probe>("k");
  world().MarkPersistent(keep);
  world().LoadScene(2, plat::LoadMode::Single);
  fh.Step();
  EXPECT_EQ(world().FindRoot("fromOne"), nullptr);
  EXPECT_NE(world().FindRoot("fromTwo"), nullptr);
  EXPECT_EQ(world().FindRoot("keep"), keep);
  EXPECT_EQ(world().ActiveScene()->name(), "Two");
  EXPECT_EQ(std::count(log.begin(), log.end(), "k:destroy"), 0);
}

TEST_F(NodeTest, AsyncLoadCompletesOnALaterFrameAndAdditiveKeepsOthers) {
  world().RegisterScene(1, "One", [](plat::Scene& s) { s.CreateRoot("fromOne"); });
  world().RegisterScene(2, "Two", [](plat::Scene& s) { s.CreateRoot("fromTwo"); });
  world().LoadScene(1, plat::LoadMode::Single);
  auto op = world().LoadSceneAsync(2, plat::LoadMode::Additive);
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(world().FindRoot("fromTwo"), nullptr);
  fh.Step();
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(world().FindRoot("fromOne"), nullptr);
  EXPECT_NE(world().FindRoot("fromTwo"), nullptr);
  EXPECT_EQ(world().ActiveScene()->name(), "One");  // additive loads leave the active scene
  EXPECT_EQ(world().LoadSceneAsync(7, plat::LoadMode::Single), nullptr);
}

TEST_F(NodeTest, TemplatesInCodeAndFromDataAreCopied) {
  world().RegisterScene(0, "Boot", nullptr);
  world().LoadScene(0, plat::LoadMode::Single);
  auto proto = std::make_unique<plat::Node>("Panel");
  proto->transform().position = {1, 2, 3};
  proto->AddComponent<Probe>("t");
  EXPECT_TRUE(log.empty());  // a template lives in no scene: no hooks
  world().RegisterTemplate("Panel", std::move(proto));
  plat::Node* parent = world().CreateNode("root");
  plat::Node* a = world().Instantiate("Panel", parent);
  plat::Node* b = world().Instantiate("Panel", parent);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a->GetComponent<Probe>(), b->GetComponent<Probe>());
  EXPECT_EQ(a->transform().position, (plat::Vec3{1, 2, 3}));
  EXPECT_EQ(a->parent(), parent);
  EXPECT_EQ(std::count(log.begin(), log.end(), "t:create"), 2);
  EXPECT_EQ(world().Instantiate("Missing", parent), nullptr);

  plat::RegisterComponentType("Probe", [](const nlohmann::json&) { return std::make_unique<Probe>("j"); });
  std::string json = R"({"name":"Box","children":[{"name":"Lid","position":[0,5,0],"components":[{"type":"Probe"}]}]})";
  std::string err;
  auto tree = plat::ParseTemplate({reinterpret_cast<const uint8_t*>(json.data()), json.size()}, &err);
  ASSERT_TRUE(tree) << err;
  ASSERT_NE(tree->Find("Lid"), nullptr);
  EXPECT_NE(tree->Find("Lid")->GetComponent<Probe>(), nullptr);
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
  EXPECT_FLOAT_EQ(b->WorldPosition().x, 11);
  EXPECT_EQ(a->Find("b"), b);
  a->SetParent(b);  // would be a cycle
  EXPECT_EQ(a->parent(), nullptr);
}

class Stopper : public plat::ComponentOf<Stopper> {
 public:
  int ticks = 0;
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
  fh.Step(2);
  EXPECT_EQ(fh.host().routines().Count(), 0u);
}

}  // namespace
