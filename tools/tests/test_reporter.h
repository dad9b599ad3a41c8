#pragma once
// Reporters of a run's result: the base remembers the result and asks for the summary and
// then each failure in recorded order; the harness's reporter writes them to the log.
#include <exception>
#include <memory>

#include "tools/tests/test_result.h"

namespace kx::harness {

class TestReporterBase {
 public:
  virtual ~TestReporterBase() = default;
  void LogResults(std::shared_ptr<const TestResultRecord> result);

 protected:
  virtual void LogSummary() = 0;
  virtual void LogFailure(const std::exception_ptr& failure) = 0;
  const std::shared_ptr<const TestResultRecord>& result() const { return result_; }

 private:
  std::shared_ptr<const TestResultRecord> result_;
};

class Quillon3D_TestReporter : public TestReporterBase {
 protected:
  void LogSummary() override;
  void LogFailure(const std::exception_ptr& failure) override;
};

}  // namespace kx::harness
