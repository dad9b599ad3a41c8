#pragma once
// One run's result: tests started and the failures in the order they were recorded.
#include <exception>
#include <string>
#include <vector>

namespace kx::harness {

class TestResultRecord {
 public:
  void TestStarted() { ++runCount_; }
  // An empty failure is refused (std::invalid_argument).
  void AddFailure(std::exception_ptr failure);
  int runCount() const { return runCount_; }
  const std::vector<std::exception_ptr>& failures() const { return failures_; }
  // "Ran N tests, F failed."
  std::string Summary() const;

 private:
  int runCount_ = 0;
  std::vector<std::exception_ptr> failures_;
};

}  // namespace kx::harness
