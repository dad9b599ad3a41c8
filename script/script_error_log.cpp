#include "script/script_error_log.h"

#include <string>
#include <unordered_set>

#include "platform/log.h"

namespace kx::script {

namespace {
// The scripts run on the main thread only.
std::unordered_set<std::string>& WrittenThisFrame() {
  static std::unordered_set<std::string> written;
  return written;
}
}  // namespace

void ScriptError(std::string_view text) {
  if (WrittenThisFrame().emplace(text).second) plat::LogError(text);
}

void ScriptErrorNewFrame() { WrittenThisFrame().clear(); }

}  // namespace kx::script
