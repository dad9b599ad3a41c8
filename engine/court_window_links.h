#pragma once
// The court window as the retry after a lost life reopens it: the cross-examination window
// again over the court window, as the court window opens it for a statement after the first.
// Unset: the court window stays as it is.
// Provider: subwindow/  Callers: scenario/
#include <functional>

class Korvex;

namespace kx::engine {

struct CourtWindowLinks {
  std::function<void(Korvex&)> QuestAgain;
};

}  // namespace kx::engine
