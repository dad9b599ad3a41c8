/*
 * Sends debug lines to the platform log and, per trace channel, to an optional listener. The
 * channel number indexes the names, the switches and the listeners alike. The first use of the
 * switches reads KX_TRACE and hooks the platform log, so that errors logged there also appear on
 * the events channel. Assertions and the exception hook stand apart from tracing and depend on
 * IsEnable.
 */
#include "app/framework/tln_debug.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace TellunTln {

namespace {
// Indexed by TlnTraceChannel, so the order must match the enum; a new channel needs its name here
// too.
constexpr std::array<const char*, 2> kTraceNames = {"opcodes", "events"};

std::array<std::atomic<bool>, kTraceNames.size()>& TraceSwitches() {
  static std::array<std::atomic<bool>, kTraceNames.size()> on{};
  // A static initialiser, so the environment is read and the listener added once, at the first
  // call; later changes to the variable have no effect.
  static const bool fromEnvironment = [] {
    const char* env = std::getenv("KX_TRACE");
    std::stringstream names(env != nullptr ? env : "");
    // Names must match exactly: "opcodes,events" turns both on, while a space after the comma
    // would make the second name unknown, and unknown names are ignored.
    for (std::string name; std::getline(names, name, ',');)
      for (std::size_t i = 0; i < kTraceNames.size(); ++i)
        if (name == kTraceNames[i]) on[i] = true;
    // An error the run logs is an event of the run too: told on the events channel, from the
    // game's own thread only (a writer thread's would land at no frame of the run).
    plat::AddLogListener([game = std::this_thread::get_id()](std::string_view text, std::string_view, plat::LogLevel level) {
      // Trace writes at level Info, so the line sent from here does not set off this listener
      // again.
      if (level == plat::LogLevel::Error && std::this_thread::get_id() == game &&
          TlnDebug::IsTraceOn(TlnTraceChannel::Events))
        TlnDebug::Trace(TlnTraceChannel::Events, "error " + std::string(text));
    });
    return true;
  }();
  (void)fromEnvironment;
  return on;
}

struct TraceListeners {
  // Tells whether fn holds a listener, so that callers can test a channel without touching the
  // function object.
  std::array<std::atomic<bool>, kTraceNames.size()> set{};
  std::array<std::function<void(const std::string&)>, kTraceNames.size()> fn;
};

TraceListeners& Listeners() {
  static TraceListeners l;
  return l;
}
}  // namespace

bool TlnDebug::IsTraceOn(TlnTraceChannel channel) {
  const auto i = static_cast<std::size_t>(channel);
  return TraceSwitches()[i] || Listeners().set[i];
}

void TlnDebug::SetTraceListener(TlnTraceChannel channel, std::function<void(const std::string&)> listener) {
  // Called for its side effect: it installs the error listener, which a channel that is only
  // listened to needs as well.
  TraceSwitches();
  const auto i = static_cast<std::size_t>(channel);
  auto& l = Listeners();
  // The flag is down while the function is replaced, and comes up again only for a non-empty one.
  l.set[i] = false;
  l.fn[i] = std::move(listener);
  l.set[i] = static_cast<bool>(l.fn[i]);
}

// TraceSwitches applies the environment before it returns, so a value set here overrides KX_TRACE.
void TlnDebug::SetTraceOn(TlnTraceChannel channel, bool on) { TraceSwitches()[static_cast<std::size_t>(channel)] = on; }

void TlnDebug::Trace(TlnTraceChannel channel, const std::string& text) {
  const auto i = static_cast<std::size_t>(channel);
  // The listener gets the bare text; only the log line carries the channel prefix.
  if (auto& l = Listeners(); l.set[i]) l.fn[i](text);
  if (!TraceSwitches()[i]) return;
  plat::Log(plat::LogLevel::Info, std::string("[") + kTraceNames[static_cast<std::size_t>(channel)] + "] " + text);
}

bool TlnDebug::IsEnable = false;
std::function<void(const std::string&)> TlnDebug::DidAssertEvent = [](const std::string& text) {
  throw AssertFailure(text);
};
std::function<void(const std::string&, const std::string&)> TlnDebug::DidUncatchedExceptionEvent;
int TlnDebug::listenerId_ = 0;

void TlnDebug::Log(const std::string& text) { plat::Log(plat::LogLevel::Info, text); }
void TlnDebug::LogWarning(const std::string& text) { plat::Log(plat::LogLevel::Warning, text); }
void TlnDebug::LogError(const std::string& text) { plat::Log(plat::LogLevel::Error, text); }

void TlnDebug::Assert(bool condition, const std::string& text) {
  if (!IsEnable || condition) return;
  // A handler that returns lets the caller carry on past the failed assertion; with no handler
  // set, the failure is thrown.
  if (DidAssertEvent) DidAssertEvent(text);
  else throw AssertFailure(text);
}

void TlnDebug::Init() {
  // Id 0 stands for not yet registered, so a repeated call adds no second listener. IsEnable must
  // be true beforehand, or the call does nothing.
  if (!IsEnable || listenerId_ != 0) return;
  listenerId_ = plat::AddLogListener([](std::string_view text, std::string_view stack, plat::LogLevel level) {
    LogCallbackDelegate(std::string(text), std::string(stack), level);
  });
}

void TlnDebug::LogCallbackDelegate(const std::string& logString, const std::string& stackTrace,
                                   plat::LogLevel type) {
  if (type == plat::LogLevel::Exception && DidUncatchedExceptionEvent) DidUncatchedExceptionEvent(logString, stackTrace);
}

}  // namespace TellunTln
