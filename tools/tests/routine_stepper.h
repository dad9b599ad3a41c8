#pragma once
// Runs a routine one step at a time outside the host's runner, so that each step can be
// checked before the next: Step resumes it up to its next wait (or its end) and raises its
// failure; NextWait is that wait, for the caller to await in its own routine.
#include "platform/routine.h"

namespace kx::harness {

class RoutineStepper {
 public:
  RoutineStepper(plat::Routine routine, plat::RoutineRunner& clockOf);
  ~RoutineStepper();
  RoutineStepper(const RoutineStepper&) = delete;
  RoutineStepper& operator=(const RoutineStepper&) = delete;

  // True when the routine has another step; false at its end. Raises the step's failure.
  bool Step();
  plat::WaitAwaiter NextWait() const { return {task_.wait}; }

 private:
  plat::RoutineTask task_;  // a private entry: never in a runner's list
  plat::Routine::Handle root_;
};

}  // namespace kx::harness
