/*
 * Keeps the text of Error-level log messages through a listener registered for the object's
 * lifetime.
 */
#pragma once
// Collects the error messages logged while it lives.
#include <string>
#include <vector>

#include "platform/log.h"

namespace kxtest {

class ErrorLogCapture {
 public:
  ErrorLogCapture()
      : id_(plat::AddLogListener([this](std::string_view text, std::string_view, plat::LogLevel level) {
          if (level == plat::LogLevel::Error) errors.emplace_back(text);
        })) {}
  ~ErrorLogCapture() { plat::RemoveLogListener(id_); }
  // A copy would remove the same listener id a second time.
  ErrorLogCapture(const ErrorLogCapture&) = delete;
  ErrorLogCapture& operator=(const ErrorLogCapture&) = delete;

  // Declared before id_, so the list exists before the listener can append.
  std::vector<std::string> errors;

 private:
  int id_;
};

}  // namespace kxtest
