#pragma once
// The engine log: every debug message of the game goes through here.
#include <functional>
#include <string>
#include <string_view>

namespace plat {

enum class LogLevel { Info, Warning, Error, Assert, Exception };

const char* LogLevelName(LogLevel level);

// A listener sees every message, with the stack trace text (empty where none is known).
using LogListener = std::function<void(std::string_view text, std::string_view stack, LogLevel level)>;

void Log(LogLevel level, std::string_view text, std::string_view stack = {});
inline void LogInfo(std::string_view text) { Log(LogLevel::Info, text); }
inline void LogWarning(std::string_view text) { Log(LogLevel::Warning, text); }
inline void LogError(std::string_view text) { Log(LogLevel::Error, text); }

// Returns an id for RemoveLogListener.
int AddLogListener(LogListener listener);
void RemoveLogListener(int id);

// Messages below this level are not written to stderr (listeners still see them).
// Defaults to Warning, or to the level named by KX_LOG (info, warning, error).
void SetStderrLevel(LogLevel level);

}  // namespace plat
