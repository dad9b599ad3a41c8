// The shell's input lock: counted locks, the unlock block, timed locks on real time, and the
// single-instance rule of both UI managers.
#include <gtest/gtest.h>

#include "tests/app/shell_scene.h"

namespace {

class UIManager : public kxtest::ShellScene {};

TEST_F(UIManager, LockInputFollowsTheCountAndAnUnlockBlockHidesIt) {
  auto* m = uiManager();
  m->SetLockInput(true);
  m->SetLockInput(true);
  EXPECT_TRUE(m->LockInput());
  m->UnlockBlockBegin();
  EXPECT_FALSE(m->LockInput());
  EXPECT_FALSE(m->BlockInput());
  m->SetLockInput(false);  // counts still change during the block
  m->SetLockInput(false);
  EXPECT_EQ(m->LockCount(), 0);
  m->UnlockBlockEnd();
  EXPECT_TRUE(m->BlockInput());  // back to the value before the block, whatever the count did
  m->ForceUnlockInput();
  EXPECT_FALSE(m->BlockInput());
  EXPECT_EQ(m->LockCount(), 0);
}

TEST_F(UIManager, LockInputForHoldsTheLockForItsRealSecondsAndZeroLocksAndUnlocksAtOnce) {
  auto* m = uiManager();
  m->LockInputFor(0.5f);
  EXPECT_TRUE(m->LockInput());
  frames().Step(29);
  EXPECT_TRUE(m->LockInput());
  frames().Step(2);
  EXPECT_FALSE(m->LockInput());
  m->LockInputFor(0);
  EXPECT_FALSE(m->LockInput());
  EXPECT_EQ(m->LockCount(), 0);
}

TEST_F(UIManager, LockInputForDoesNothingInsideAnUnlockBlockAndForceUnlockStopsIt) {
  auto* m = uiManager();
  m->UnlockBlockBegin();
  m->LockInputFor(1);
  EXPECT_EQ(m->LockCount(), 0);
  m->UnlockBlockEnd();
  m->LockInputFor(1);
  m->ForceUnlockInput();
  m->SetLockInput(true);
  frames().Step(120);
  EXPECT_EQ(m->LockCount(), 1);  // the stopped routine gave nothing back later
}

TEST_F(UIManager, ASecondManagerRemovesItself) {
  auto* second = host().world().CreateNode("Other")->AddComponent<TlnUIManager>();
  auto* secondUi = host().world().CreateNode("OtherUi")->AddComponent<KorvexUIManager>();
  frames().Step();
  EXPECT_EQ(TlnUIManager::SharedInstance(), uiManager());
  EXPECT_NE(host().world().FindRoot("Other"), nullptr);  // only its component went
  EXPECT_EQ(host().world().FindRoot("Other")->GetComponent<TlnUIManager>(), nullptr);
  EXPECT_EQ(host().world().FindRoot("OtherUi"), nullptr);  // the whole object went
  (void)second;
  (void)secondUi;
}

TEST_F(UIManager, CreateChildPutsACopyUnderTheUiRoot) {
  auto templ = std::make_unique<plat::Node>("T");
  plat::Node* n = KorvexUIManager::SharedInstance()->CreateChild(templ.get());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->parent(), root());
  EXPECT_EQ(KorvexUIManager::SharedInstance()->CreateChild(nullptr), nullptr);
}

}  // namespace
