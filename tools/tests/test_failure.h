#pragma once
// The failure kinds of the script test harness and what is said about a failure: its full
// text and whether two failures are the same.
#include <exception>
#include <source_location>
#include <stdexcept>
#include <string>

namespace kx::harness {

// An unmet assertion. Only this exact kind gets a description naming the case and method.
class TestFailure : public std::runtime_error {
 public:
  explicit TestFailure(const std::string& message, const char* file = nullptr, unsigned line = 0)
      : std::runtime_error(message), file_(file != nullptr ? file : ""), line_(line) {}
  const std::string& description() const { return description_; }
  void SetDescription(std::string d) { description_ = std::move(d); }
  // Empty when the caller's location is not known.
  const std::string& file() const { return file_; }
  unsigned line() const { return line_; }

 private:
  std::string description_;
  std::string file_;
  unsigned line_;
};

// A test body's failure as it leaves a method invoked by name: the body's own failure inside.
class InvocationFailure : public std::runtime_error {
 public:
  explicit InvocationFailure(std::exception_ptr inner)
      : std::runtime_error("Exception has been thrown by the target of an invocation."), inner_(std::move(inner)) {}
  const std::exception_ptr& inner() const { return inner_; }

 private:
  std::exception_ptr inner_;
};

// "kind: message", the kind being the failure's class name.
std::string FailureText(const std::exception_ptr& failure);
// The same kind (exactly) and the same message.
bool SameFailure(const std::exception_ptr& a, const std::exception_ptr& b);
// The failure's description when it is exactly a TestFailure, else empty.
std::string FailureDescription(const std::exception_ptr& failure);

}  // namespace kx::harness
