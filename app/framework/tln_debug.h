#pragma once
// The framework's debug log: log, warning, error, and assertions.
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/log.h"

namespace TellunTln {

// Raised by a failed assertion with the default handler.
class AssertFailure : public std::runtime_error {
 public:
  explicit AssertFailure(const std::string& text) : std::runtime_error("ASSERT!! : " + text) {}
};

class TlnDebug {
 public:
  // Asserts and the log listener act only when true; nothing in the game sets it.
  static bool IsEnable;
  static std::function<void(const std::string&)> DidAssertEvent;
  static std::function<void(const std::string& message, const std::string& stack)> DidUncatchedExceptionEvent;

  static void Log(const std::string& text);
  static void LogWarning(const std::string& text);
  static void LogError(const std::string& text);
  static void Assert(bool condition, const std::string& text);
  static void Init();

 private:
  static void LogCallbackDelegate(const std::string& logString, const std::string& stackTrace, plat::LogLevel type);
  static int listenerId_;
};

}  // namespace TellunTln
