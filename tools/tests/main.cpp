// kx_scripttest: runs the script test cases headless and prints the harness's log lines.
//   kx_scripttest
// Exit 0 when every test passed, 1 when one failed, 2 when the run did not end.
#include <cstdio>
#include <string>

#include "platform/host.h"
#include "platform/log.h"
#include "tools/tests/test_runner.h"

namespace {

// The runner ends a second after its report; a run far past that has stalled.
constexpr int kFrameCap = 60 * 60 * 10;

}  // namespace

int main(int argc, char**) {
  if (argc > 1) {
    std::fprintf(stderr, "usage: kx_scripttest\n");
    return 2;
  }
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
