#pragma once
// One run of the script player as the tests read it.
#include <string>
#include <vector>

#include "tools/tests/script_player.h"

namespace kxtest {

// Its status (-1: the options were refused), the lines it printed, the same lines without their
// frame numbers, and its error lines.
struct Played {
  int code = -1;
  std::vector<std::string> lines, events, errors;
};

// The script player on file, with args after its --script.
inline Played PlayScriptFile(const std::string& file, std::vector<std::string> args) {
  args.insert(args.begin(), {"--script", file});
  kx::harness::ScriptPlayOptions options;
  std::string error;
  Played p;
  if (!kx::harness::ParseScriptPlayOptions(args, options, &error)) {
    p.errors.push_back(error);
    return p;
  }
  p.code = kx::harness::PlayScript(
      options,
      [&](const std::string& l) {
        p.lines.push_back(l);
        p.events.push_back(l.substr(l.find(' ') + 1));
      },
      [&](const std::string& l) { p.errors.push_back(l); });
  return p;
}

}  // namespace kxtest
