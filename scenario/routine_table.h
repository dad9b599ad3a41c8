#pragma once
// The scenario routines' step tables: a step number past its table or on an empty slot is
// logged once per table, number and engine, and the frame idles.
#include "engine/korvex.h"
#include "engine/step_table.h"

namespace kx::scenario {

class RoutineGuard {
 public:
  explicit RoutineGuard(const char* what) : rules_{what} {}
  template <class Table>
  typename Table::value_type Slot(Korvex& k, const Table& table, int no) const {
    const auto* row = kx::engine::StepRow(kx::engine::StepReportsOf(k.libraryStates), table, no, rules_);
    return row ? *row : nullptr;
  }

 private:
  kx::engine::StepRules rules_;
};

}  // namespace kx::scenario
