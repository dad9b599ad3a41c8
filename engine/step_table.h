#pragma once
// One checked way to run row n of a const step table. A hole or a number past the table (a
// damaged save can hold any number) is reported once per table, number and engine, then the
// table's policy applies: idle (nothing runs), start over (the number goes back to 0) or end
// (the caller ends what the table drives).
#include <cstddef>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "engine/library_states.h"
#include "platform/log.h"

namespace kx::engine {

enum class StepPolicy { Idle, StartOver, End };

// What became of one step.
enum class StepResult { Ran, Idled, StartedOver, Ended };

// The bad steps an engine has reported, by table and number.
class StepReports {
 public:
  bool First(const void* table, long long no) { return seen_.emplace(table, no).second; }

 private:
  std::set<std::pair<const void*, long long>> seen_;
};

inline StepReports& StepReportsOf(LibraryStates& states) { return states.Get<StepReports>(); }

// A table's name in the log ("<what> <n> does not exist; ...") and its policy.
struct StepRules {
  const char* what;
  StepPolicy policy = StepPolicy::Idle;
  bool quietHoles = false;  // an empty row is a library not installed: it idles unreported
};

namespace detail {
inline const char* PolicyWord(StepPolicy p) {
  switch (p) {
    case StepPolicy::StartOver: return "started over";
    case StepPolicy::End: return "ended";
    case StepPolicy::Idle: break;
  }
  return "idle";
}
}  // namespace detail

// The row of step no, or none once the miss is reported (the policy is the caller's to apply).
// A row that is there but not ready (the work it reads is gone) counts as a hole.
template <class Table>
const auto* StepRow(StepReports& reports, const Table& table, long long no, const StepRules& rules,
                    bool ready = true) {
  const auto* rows = std::data(table);
  const long long size = static_cast<long long>(std::size(table));
  if (ready && no >= 0 && no < size && rows[no]) return &rows[no];
  if (no >= 0 && no < size && rules.quietHoles) return static_cast<decltype(&rows[0])>(nullptr);
  if (reports.First(static_cast<const void*>(rows), no))
    plat::LogError(std::string(rules.what) + " " + std::to_string(no) + " does not exist; " +
                   detail::PolicyWord(rules.policy));
  return static_cast<decltype(&rows[0])>(nullptr);
}

// Runs row no with args; on a miss reports it and applies the policy (start over sets no to 0).
template <class Table, class No, class... Args>
StepResult RunStepRow(StepReports& reports, const Table& table, No& no, const StepRules& rules, Args&&... args) {
  if (const auto* row = StepRow(reports, table, static_cast<long long>(no), rules)) {
    std::invoke(*row, std::forward<Args>(args)...);
    return StepResult::Ran;
  }
  switch (rules.policy) {
    case StepPolicy::StartOver: no = 0; return StepResult::StartedOver;
    case StepPolicy::End: return StepResult::Ended;
    case StepPolicy::Idle: break;
  }
  return StepResult::Idled;
}

}  // namespace kx::engine
