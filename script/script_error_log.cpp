#include "script/script_error_log.h"

#include <string>
#include <unordered_set>

#include "platform/log.h"

namespace kx::script {

namespace {
// The scripts run on the main thread only.
struct RunLog {
  int depth = 0;
  std::unordered_set<std::string> written;
};
RunLog& Log() {
  static RunLog log;
  return log;
}
}  // namespace

void ScriptError(std::string_view text) {
  RunLog& log = Log();
  if (log.depth == 0 || log.written.emplace(text).second) plat::LogError(text);
}

ScriptErrorRun::ScriptErrorRun() {
  // Clearing an empty set still wipes all its buckets: a run that logged nothing skips it.
  if (Log().depth++ == 0 && !Log().written.empty()) Log().written.clear();
}

ScriptErrorRun::~ScriptErrorRun() { --Log().depth; }

}  // namespace kx::script
