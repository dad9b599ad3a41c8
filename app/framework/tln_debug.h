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

// Detail channels of the debug log, each off unless the environment variable KX_TRACE names
// it (names separated by commas; "opcodes" prints each opcode the script runs, by name; "events"
// what a script run does: its pages, waits, jumps, flags, requests, hand-overs, effects, the
// player's answers, presses and presents, and the errors the run logs). Their lines
// go out at the log level Info, so KX_LOG=info shows them on stderr. A listener set on a channel
// takes its lines as well, switched on or not.
enum class TlnTraceChannel { Opcodes, Events };

class TlnDebug {
 public:
  // Switched on or listened to: a caller builds its line only then.
  static bool IsTraceOn(TlnTraceChannel channel);
  static void SetTraceOn(TlnTraceChannel channel, bool on);
  // One listener per channel; an empty one takes the channel's listener away.
  static void SetTraceListener(TlnTraceChannel channel, std::function<void(const std::string&)> listener);
  // The line to the channel's listener, and prefixed with the channel's name to the log when the
  // channel is switched on.
  static void Trace(TlnTraceChannel channel, const std::string& text);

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
