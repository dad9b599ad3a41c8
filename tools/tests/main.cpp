// kx_scripttest: runs the script test cases headless and prints the harness's log lines, or
// plays one script source and prints its events.
//   kx_scripttest
//   kx_scripttest --script FILE.mes [--message LABEL] [--choices 0,2] [--frames N] [--seed N]
// Without arguments: exit 0 when every test passed, 1 when one failed, 2 when the run did not
// end. With a script: exit 0 at the message's end, 1 at the frame cap, 2 on an assembly or
// fatal error.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/log.h"
#include "tools/tests/script_player.h"
#include "tools/tests/test_runner.h"

namespace {

// The runner ends a second after its report; a run far past that has stalled.
constexpr int kFrameCap = 60 * 60 * 10;

void Usage() {
  std::fprintf(stderr,
               "usage: kx_scripttest\n"
               "       kx_scripttest --script FILE.mes [--message LABEL] [--choices 0,2] [--frames N] [--seed N]\n");
}

int RunTheTests() {
  const int listener = plat::AddLogListener([](std::string_view text, std::string_view, plat::LogLevel level) {
    std::printf("%s %.*s\n", plat::LogLevelName(level), static_cast<int>(text.size()), text.data());
  });
  plat::SetStderrLevel(plat::LogLevel::Exception);
  int code = 2;
  {
    plat::Host host(plat::HostConfig{});
    host.world().CreateNode("TestRunner")->AddComponent<kx::harness::Quillon3D_TestRunner>();
    for (int f = 0; f < kFrameCap && !kx::harness::Quillon3D_TestRunner::IsEnd(); ++f) host.RunFrame();
    if (auto result = kx::harness::Quillon3D_TestRunner::TestResult())
      code = result->failures().empty() ? 0 : 1;
    else
      std::fprintf(stderr, "kx_scripttest: the run did not end in %d frames\n", kFrameCap);
  }
  plat::RemoveLogListener(listener);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 1) return RunTheTests();
  kx::harness::ScriptPlayOptions options;
  std::string error;
  if (!kx::harness::ParseScriptPlayOptions(std::vector<std::string>(argv + 1, argv + argc), options, &error)) {
    std::fprintf(stderr, "kx_scripttest: %s\n", error.c_str());
    Usage();
    return 2;
  }
  return kx::harness::PlayScript(
      options, [](const std::string& line) { std::printf("%s\n", line.c_str()); },
      [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
}
