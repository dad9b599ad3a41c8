/*
 * Checks that a plat::Weak handle reads as null from the Destroy call on and stays null after the
 * next frame step, when the object is freed. The parameterised test builds two trees, points one
 * handle at a node or a mark of the first, destroys that target or its root, and looks at the
 * handle before and after fh.Step(). The second tree is left alone and shows that other handles
 * keep their target. The remaining tests cover instantiated copies, additions to a destroyed node,
 * and empty or converted handles.
 */
#include "platform/weak.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/host.h"
#include "platform/node.h"
#include "tests/support/frame_host.h"

namespace {

class WeakMark : public plat::ComponentOf<WeakMark> {};

class WeakTest : public ::testing::Test {
 protected:
  static kxtest::FrameHost::Options NoGame() {
    kxtest::FrameHost::Options o;
    o.installGame = false;
    return o;
  }
  kxtest::FrameHost fh{NoGame()};
  plat::World& world() { return fh.host().world(); }
};

// A root with a mark, and a child with a mark.
struct WeakTree {
  plat::Node* root;
  plat::Node* child;
  WeakMark* rootMark;
  WeakMark* childMark;
  explicit WeakTree(plat::World& w) {
    root = w.CreateNode("root");
    child = root->CreateChild("child");
    rootMark = root->AddComponent<WeakMark>();
    childMark = child->AddComponent<WeakMark>();
  }
};

enum class Target { Root, Child, RootMark, ChildMark };

struct Case {
  const char* name;
  Target target;
  // True with Target::Child or a mark checks that destroying the root reaches what hangs below it.
  bool destroyRoot;  // else the target itself
};

// GoogleTest finds this overload by argument lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class WeakTargets : public WeakTest, public ::testing::WithParamInterface<Case> {};

TEST_P(WeakTargets, NullFromTheDestroyCallOnAndNeverDangling) {
  const Case& c = GetParam();
  WeakTree t(world());
  WeakTree other(world());
  plat::Weak<plat::Node> node;
  plat::Weak<WeakMark> mark;
  switch (c.target) {
    case Target::Root: node = t.root; break;
    case Target::Child: node = t.child; break;
    case Target::RootMark: mark = t.rootMark; break;
    case Target::ChildMark: mark = t.childMark; break;
  }
  plat::Weak<plat::Node> bystander = other.child;
  // One of the two handles is set per case. Once a node target is destroyed, node tests false and
  // the lambda falls through to mark, which was never set, so the answer is still false.
  auto alive = [&] { return node ? node.Get() != nullptr : mark.Get() != nullptr; };
  auto target = [&] { return node ? static_cast<void*>(node.Get()) : static_cast<void*>(mark.Get()); };
  void* raw = target();
  ASSERT_NE(raw, nullptr);
  // A step with nothing destroyed must leave the handle on the same object.
  fh.Step();
  EXPECT_EQ(target(), raw);

  if (c.destroyRoot) {
    t.root->Destroy();
  } else {
    switch (c.target) {
      case Target::Root: t.root->Destroy(); break;
      case Target::Child: t.child->Destroy(); break;
      case Target::RootMark: t.rootMark->Destroy(); break;
      case Target::ChildMark: t.childMark->Destroy(); break;
    }
  }
  EXPECT_FALSE(alive());  // at once, while the object still exists
  fh.Step();
  EXPECT_FALSE(alive());  // freed
  EXPECT_EQ(bystander.Get(), other.child);
}

INSTANTIATE_TEST_SUITE_P(
    Weak, WeakTargets,
    ::testing::Values(Case{"Node", Target::Root, false}, Case{"ChildNode", Target::Child, false},
                      Case{"ChildOfADestroyedNode", Target::Child, true},
                      Case{"Component", Target::ChildMark, false},
                      Case{"ComponentOfADestroyedNode", Target::RootMark, true},
                      Case{"ComponentBelowADestroyedNode", Target::ChildMark, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeakTest, ACopyIsATargetOfItsOwn) {
  plat::Node* proto = world().CreateNode("proto");
  plat::Weak<WeakMark> original = proto->AddComponent<WeakMark>();
  plat::Node* copy = world().Instantiate(*proto, nullptr);
  plat::Weak<WeakMark> copied = copy->GetComponent<WeakMark>();
  ASSERT_TRUE(copied);
  EXPECT_FALSE(copied == original);
  copy->Destroy();
  fh.Step();
  EXPECT_FALSE(copied);
  EXPECT_TRUE(original);
}

// Between Destroy and the step the node still accepts additions, but handles to them are null from
// the start. The count of 0 after the step shows that the late child went too.
TEST_F(WeakTest, WhatIsAddedToADyingNodeIsDestroyedWithIt) {
  plat::Node* root = world().CreateNode("root");
  root->Destroy();
  plat::Weak<WeakMark> mark = root->AddComponent<WeakMark>();
  plat::Weak<plat::Node> child = root->CreateChild("late");
  EXPECT_FALSE(mark);
  EXPECT_FALSE(child);
  fh.Step();
  EXPECT_EQ(world().NodeCount(), 0u);
}

TEST_F(WeakTest, EmptyAndConvertedHandles) {
  plat::Weak<plat::Node> empty;
  EXPECT_FALSE(empty);
  EXPECT_EQ(empty.Get(), nullptr);
  WeakMark* m = world().CreateNode("n")->AddComponent<WeakMark>();
  // The handle to the derived type converts to one of its base and still yields the same object.
  plat::Weak<plat::Component> base = plat::Weak<WeakMark>(m);
  EXPECT_EQ(base.Get(), m);
  base.Reset();
  EXPECT_FALSE(base);
}

}  // namespace
