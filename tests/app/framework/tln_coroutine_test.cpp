// Routine helpers: chains run their routines in order, runner objects remove themselves
// when their routine ends, and the static host is made again after it is disabled.
#include <gtest/gtest.h>

#include "app/framework/tln_coroutine.h"
#include "tests/app/shell_scene.h"

namespace {

// Logs its start, waits the given number of frames and logs its end. The text is taken by value
// because a coroutine outlives the call, and a reference could dangle after the first wait; the
// log is a plain pointer and must outlive the routine.
plat::Routine Note(std::vector<std::string>* log, std::string what, int frames) {
  log->push_back(what + " start");
  for (int i = 0; i < frames; ++i) co_await plat::NextFrame();
  log->push_back(what + " end");
}

class Coroutines : public kxtest::ShellScene {};

// The chain is given functions that make routines, not routines already made, so nothing of "b"
// runs until "a" has ended.
TEST_F(Coroutines, AChainWaitsAFrameThenRunsEachRoutineToItsEndInOrder) {
  std::vector<std::string> log;
  auto* chain = host().world().CreateNode("chain")->AddComponent<TlnCoroutineChain>();
  chain->Push([&] { return Note(&log, "a", 2); });
  chain->Push([&] { return Note(&log, "b", 1); });
  chain->Push([&] { return Note(&log, "c", 1); });
  // Takes off the routine pushed last, which is why "c" never appears in the log.
  chain->Pop();
  bool ended = false;
  chain->StartRoutine(chain->Run([&] { ended = true; }));
  EXPECT_TRUE(log.empty());
  frames().Step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a start"}));
  frames().Step(5);
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end", "b start", "b end"}));
  EXPECT_TRUE(ended);
}

TEST_F(Coroutines, ExecCoroutineTwiceMakesTwoRunnersOnOneHostEachRemovedAtItsEnd) {
  std::vector<std::string> log;
  auto* a = TlnCoroutineObject::ExecCoroutine(Note(&log, "a", 1));
  auto* b = TlnCoroutineObject::ExecCoroutine(Note(&log, "b", 3));
  plat::Node* hostNode = TlnCoroutineObject::ParentNode();
  EXPECT_EQ(a->node(), hostNode);
  EXPECT_EQ(b->node(), hostNode);
  EXPECT_EQ(hostNode->name(), "TlnCoroutineObject");
  // "a" waits one frame and "b" three, so after two frames only the second runner is left on the
  // shared node.
  frames().Step(2);
  EXPECT_EQ(hostNode->GetComponent<TlnCoroutineObject>(), b);
  frames().Step(3);
  EXPECT_EQ(hostNode->GetComponent<TlnCoroutineObject>(), nullptr);
  EXPECT_EQ(TlnCoroutineObject::ParentNode(), hostNode);  // the host stays
}

TEST_F(Coroutines, ExecProcOnAnEndedRunnerDoesNotRunItsRoutine) {
  std::vector<std::string> log;
  auto* o = TlnCoroutineObject::Create();
  // Keeps the runner after its routine ends; otherwise it would remove itself and the pointer
  // could not be used below.
  o->DestroyAutomatically = false;
  o->Exec(Note(&log, "a", 1));
  frames().Step(2);
  EXPECT_TRUE(o->IsEnd);
  o->Exec(Note(&log, "b", 1));
  frames().Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end"}));
  // Stop clears the end mark that made the second Exec do nothing.
  o->Stop();
  EXPECT_FALSE(o->IsEnd);
}

TEST_F(Coroutines, StopAllDisposesEveryRunner) {
  std::vector<std::string> log;
  TlnCoroutineObject::ExecCoroutine(Note(&log, "a", 10));
  TlnCoroutineObject::ExecCoroutine(Note(&log, "b", 10));
  // Called before any frame has run, so the two start lines in the log were written by
  // ExecCoroutine itself.
  TlnCoroutineObject::StopAll();
  // Twelve frames exceed the ten each routine waits, so the absent end lines mean the routines
  // were dropped, not that they were still waiting.
  frames().Step(12);
  EXPECT_EQ(log, (std::vector<std::string>{"a start", "b start"}));
  EXPECT_EQ(TlnCoroutineObject::ParentNode()->GetComponent<TlnCoroutineObject>(), nullptr);
}

TEST_F(Coroutines, TheStaticHostRunsRoutinesAndIsMadeAgainAfterItIsDisabled) {
  std::vector<std::string> log;
  auto h = StaticRoutine::StartRoutine(Note(&log, "a", 5));
  StaticRoutine* first = StaticRoutine::instance();
  ASSERT_NE(first, nullptr);
  first->SetEnabled(false);  // its host goes, with the routine
  // Longer than the five frames "a" needs, so its absent end line shows it stopped with the host.
  frames().Step(8);
  EXPECT_EQ(log, (std::vector<std::string>{"a start"}));
  // Starting a routine is enough to bring a host back; the caller does not have to create one.
  StaticRoutine::StartRoutine(Note(&log, "b", 1));
  EXPECT_NE(StaticRoutine::instance(), nullptr);
  frames().Step(2);
  EXPECT_EQ(log.back(), "b end");
  (void)h;
}

}  // namespace
