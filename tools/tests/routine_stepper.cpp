/*
 * Resumes a coroutine by hand, one wait per Step, with its progress kept in a private task.
 */
#include "tools/tests/routine_stepper.h"

#include <exception>

namespace kx::harness {

RoutineStepper::RoutineStepper(plat::Routine routine, plat::RoutineRunner& clockOf) : root_(routine.Release()) {
  task_.runner = &clockOf;
  task_.root = root_;
  if (root_) root_.promise().task = &task_;
  else task_.done = true;
}

RoutineStepper::~RoutineStepper() {
  if (root_) root_.destroy();  // with every nested routine held in its frame
}

bool RoutineStepper::Step() {
  if (task_.done) return false;
  std::coroutine_handle<> h = task_.leaf ? task_.leaf : std::coroutine_handle<>(root_);
  // Cleared before resuming, so a leaf recorded during this step survives for the next one.
  task_.leaf = {};
  h.resume();
  if (!task_.done) return true;
  if (auto error = root_.promise().error) {
    // The failure is raised once; later calls return false.
    root_.promise().error = nullptr;
    std::rethrow_exception(error);
  }
  return false;
}

}  // namespace kx::harness
