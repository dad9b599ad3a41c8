/*
 * Passes a finished result to the log, summary first and then the failures in order. The result is
 * stored before either hook runs, because LogSummary reads it through result().
 */
#include "tools/tests/test_reporter.h"

#include "platform/log.h"
#include "tools/tests/test_failure.h"

namespace kx::harness {

void TestReporterBase::LogResults(std::shared_ptr<const TestResultRecord> result) {
  result_ = std::move(result);
  LogSummary();
  if (result_)
    for (const auto& f : result_->failures()) LogFailure(f);
}

void Quillon3D_TestReporter::LogSummary() {
  if (result())
    plat::LogInfo(result()->Summary());
  else
    plat::LogWarning("No test results to report, did you add tests to the test suite?");
}

void Quillon3D_TestReporter::LogFailure(const std::exception_ptr& failure) {
  if (!failure) return;
  // The first line is blank for failures without a description, such as a std::runtime_error.
  plat::LogError(FailureDescription(failure) + "\n" + FailureText(failure));
}

}  // namespace kx::harness
