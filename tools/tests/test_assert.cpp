/*
 * Turns unmet checks into TestFailure exceptions carrying the caller's file and line, which come
 * from the defaulted source_location argument. It also holds the expected failure that a test
 * registers and TestProc reads.
 */
#include "tools/tests/test_assert.h"

#include "tools/tests/test_failure.h"

namespace kx::harness {

namespace {

[[noreturn]] void Fail(const std::string& what, const std::string& message, const std::source_location& at) {
  // A message of "door open" from True becomes "door open (expected true)"; without a message the
  // text is just "expected true".
  throw TestFailure(message.empty() ? what : message + " (" + what + ")", at.file_name(), at.line());
}

std::exception_ptr& Slot() {
  // One slot for the whole process, so two tests with expectations cannot overlap.
  static std::exception_ptr expected;
  return expected;
}

}  // namespace

void Assert::True(bool value, const std::string& message, std::source_location at) {
  if (!value) Fail("expected true", message, at);
}

void Assert::False(bool value, const std::string& message, std::source_location at) {
  if (value) Fail("expected false", message, at);
}

void Assert::NotNull(const void* value, const std::string& message, std::source_location at) {
  if (value == nullptr) {
    if (message.empty()) Fail("expected a value", message, at);
    // Here a given message stands alone, without the added reason.
    throw TestFailure(message, at.file_name(), at.line());
  }
}

void Assert::AreEqualFailures(const std::exception_ptr& expected, const std::exception_ptr& actual,
                              std::source_location at) {
  // Two empty failures do not count as the same, so this throws for them too.
  if (!SameFailure(expected, actual))
    throw TestFailure("Expected " + FailureText(expected) + " but was " + FailureText(actual), at.file_name(),
                      at.line());
}

void ExpectFailure(std::exception_ptr failure) { Slot() = std::move(failure); }
const std::exception_ptr& ExpectedFailure() { return Slot(); }
void ClearExpectedFailure() { Slot() = nullptr; }

}  // namespace kx::harness
