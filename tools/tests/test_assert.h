#pragma once
// Assertions of script test cases, and the one expected-failure slot of the process.
#include <exception>
#include <source_location>
#include <string>

namespace kx::harness {

namespace Assert {
void True(bool value, const std::string& message = {}, std::source_location at = std::source_location::current());
void False(bool value, const std::string& message = {}, std::source_location at = std::source_location::current());
void NotNull(const void* value, const std::string& message = {},
             std::source_location at = std::source_location::current());
// Same kind and same message.
void AreEqualFailures(const std::exception_ptr& expected, const std::exception_ptr& actual,
                      std::source_location at = std::source_location::current());
}  // namespace Assert

// The failure a test expects its body to raise; empty when none is registered.
void ExpectFailure(std::exception_ptr failure);
const std::exception_ptr& ExpectedFailure();
void ClearExpectedFailure();

}  // namespace kx::harness
