// The counting lock reports only its first lock and its last unlock.
#include <gtest/gtest.h>

#include "app/framework/tln_counting_lock.h"

namespace {

using TellunTln::TlnCountingLock;

// The count goes 1, 2, 1, 0, but the callback hears only the steps from 0 to 1 and from 1 to 0. In
// between, the lock is still held.
TEST(CountingLock, ReportsTheFirstLockAndTheLastUnlockOnly) {
  std::vector<bool> told;
  TlnCountingLock lock([&](bool v) { told.push_back(v); });
  told.clear();  // construction tells false once
  std::vector<int> counts;
  lock.Lock();
  counts.push_back(lock.Count());
  lock.Lock();
  counts.push_back(lock.Count());
  lock.Unlock();
  counts.push_back(lock.Count());
  EXPECT_TRUE(lock.IsLock());
  lock.Unlock();
  counts.push_back(lock.Count());
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0}));
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  EXPECT_FALSE(lock.IsLock());
}

// The count stops at zero. If it went to -1, the next Lock would only bring it back to 0 and hold
// nothing.
TEST(CountingLock, AnUnlockOfAFreshLockChangesNothingAndTellsNothing) {
  int calls = 0;
  TlnCountingLock lock([&](bool) { ++calls; });
  EXPECT_EQ(calls, 1);  // the constructor's reset
  lock.Unlock();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(lock.Count(), 0);
  EXPECT_FALSE(lock.IsLock());
}

TEST(CountingLock, ResetTellsFalseEvenWhenNothingWasHeld) {
  std::vector<bool> told;
  TlnCountingLock lock([&](bool v) { told.push_back(v); });
  lock.Reset();
  lock.SetIsLock(true);
  lock.SetIsLock(true);
  lock.Reset();
  // In order: the constructor, the Reset at zero, the first SetIsLock, and the Reset that drops
  // both locks at once. The second SetIsLock tells nothing.
  EXPECT_EQ(told, (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(lock.Count(), 0);
}

TEST(CountingLock, WorksWithoutACallback) {
  TlnCountingLock lock(nullptr);
  lock.Lock();
  lock.Unlock();
  lock.Unlock();
  EXPECT_EQ(lock.Count(), 0);
}

}  // namespace
