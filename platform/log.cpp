/*
 * Sends each message to stderr, if its level is high enough, and to the registered listeners. One
 * process-wide state holds the level and the listeners under a mutex. Log releases that mutex
 * before it calls a listener.
 */
#include "platform/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace plat {
namespace {

// An unset or unrecognised value gives Warning; the match is case-sensitive.
LogLevel InitialStderrLevel() {
  const char* env = std::getenv("KX_LOG");
  if (env == nullptr) return LogLevel::Warning;
  if (std::strcmp(env, "info") == 0) return LogLevel::Info;
  if (std::strcmp(env, "error") == 0) return LogLevel::Error;
  return LogLevel::Warning;
}

struct LogState {
  std::mutex mutex;  // the automatic-save writer may log from its thread
  std::map<int, LogListener> listeners;
  int nextId = 1;
  LogLevel stderrLevel = InitialStderrLevel();
};

// Built on first use, so even a static constructor elsewhere may log.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Assert: return "assert";
    case LogLevel::Exception: return "exception";
  }
  return "?";
}

void Log(LogLevel level, std::string_view text, std::string_view stack) {
  auto& s = State();
  std::map<int, LogListener> listeners;
  {
    std::lock_guard lock(s.mutex);
    // Relies on LogLevel being declared in rising severity.
    if (level >= s.stderrLevel) {
      std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    // Listeners run from a copy outside the lock, as one that logs or removes itself would
    // otherwise lock the mutex twice.
    listeners = s.listeners;
  }
  for (auto& [id, listener] : listeners) listener(text, stack, level);
}

int AddLogListener(LogListener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids count up and are not handed out again, so a stale id does not remove a later listener.
  int id = s.nextId++;
  s.listeners.emplace(id, std::move(listener));
  return id;
}

void RemoveLogListener(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.listeners.erase(id);
}

void SetStderrLevel(LogLevel level) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrLevel = level;
}

}  // namespace plat
