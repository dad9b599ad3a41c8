#include "app/framework/tln_debug.h"

namespace TellunTln {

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
  if (DidAssertEvent) DidAssertEvent(text);
  else throw AssertFailure(text);
}

void TlnDebug::Init() {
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
