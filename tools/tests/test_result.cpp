/*
 * Collects failures and words the summary, for example "Ran 3 tests, 1 failed."
 */
#include "tools/tests/test_result.h"

#include <stdexcept>

namespace kx::harness {

void TestResultRecord::AddFailure(std::exception_ptr failure) {
  // Keeps stored failures non-empty, so readers can rethrow them.
  if (!failure) throw std::invalid_argument("An empty failure cannot be added to a test result.");
  failures_.push_back(std::move(failure));
}

std::string TestResultRecord::Summary() const {
  return "Ran " + std::to_string(runCount_) + " tests, " + std::to_string(failures_.size()) + " failed.";
}

}  // namespace kx::harness
