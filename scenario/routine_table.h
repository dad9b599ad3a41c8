#pragma once
// The scenario routines' step tables: a step number past its table or on an empty slot is
// logged (once until another number is met) and the frame idles.
#include <cstddef>
#include <string>

#include "platform/log.h"

namespace kx::scenario {

class RoutineGuard {
 public:
  explicit RoutineGuard(const char* what) : what_(what) {}
  template <class Table>
  typename Table::value_type Slot(const Table& table, int no) {
    if (no >= 0 && no < static_cast<int>(table.size()) && table[static_cast<std::size_t>(no)]) {
      lastBad_ = -1;
      return table[static_cast<std::size_t>(no)];
    }
    if (lastBad_ != no) plat::LogError(std::string(what_) + " " + std::to_string(no) + " does not exist; idle");
    lastBad_ = no;
    return nullptr;
  }

 private:
  const char* what_;
  int lastBad_ = -1;
};

}  // namespace kx::scenario
