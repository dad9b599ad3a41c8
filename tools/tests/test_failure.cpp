/*
 * Reads the kind and message out of an exception_ptr by rethrowing it, and builds the text and
 * comparison of failures on that. Look does the reading for FailureText and SameFailure.
 */
#include "tools/tests/test_failure.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace kx::harness {

namespace {

struct Seen {
  // Null for an empty failure, typeid(void) for one not derived from std::exception.
  const std::type_info* kind = nullptr;
  std::string message;
};

Seen Look(const std::exception_ptr& failure) {
  Seen s;
  if (!failure) return s;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    // Gives the thrown object's real class, and the type_info outlives the exception.
    s.kind = &typeid(e);
    s.message = e.what();
  } catch (...) {
    s.kind = &typeid(void);
  }
  return s;
}

std::string KindName(const std::type_info& kind) {
  int status = 0;
  // The demangled name is allocated with malloc, hence std::free; if demangling fails the raw name
  // is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(kind.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : kind.name();
}

}  // namespace

std::string FailureText(const std::exception_ptr& failure) {
  const Seen s = Look(failure);
  if (s.kind == nullptr) return {};
  if (*s.kind == typeid(void)) return "unknown failure";
  // A std::runtime_error with message "x" gives "std::runtime_error: x".
  return KindName(*s.kind) + ": " + s.message;
}

bool SameFailure(const std::exception_ptr& a, const std::exception_ptr& b) {
  const Seen x = Look(a), y = Look(b);
  // Two failures of unknown kind compare equal, as both have typeid(void) and no message.
  return x.kind != nullptr && y.kind != nullptr && *x.kind == *y.kind && x.message == y.message;
}

std::string FailureDescription(const std::exception_ptr& failure) {
  if (!failure) return {};
  try {
    std::rethrow_exception(failure);
  } catch (const TestFailure& t) {
    if (typeid(t) == typeid(TestFailure)) return t.description();
  } catch (...) {
  }
  return {};
}

}  // namespace kx::harness
