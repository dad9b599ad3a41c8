#pragma once
// The script operations' error log. A script that loops over the same fault within one run of
// a window would log it on every pass, hundreds of times a frame: while a run lasts, each text
// is written once.
#include <string_view>

namespace kx::script {

void ScriptError(std::string_view text);

// One window's run of opcodes in a frame; outside a run every error is written.
class ScriptErrorRun {
 public:
  ScriptErrorRun();
  ~ScriptErrorRun();
  ScriptErrorRun(const ScriptErrorRun&) = delete;
  ScriptErrorRun& operator=(const ScriptErrorRun&) = delete;
};

}  // namespace kx::script
