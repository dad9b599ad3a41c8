// The game's entry point: reads the command line, starts the host and runs frames.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/launch.h"
#include "platform/host.h"
#include "platform/log.h"

namespace {

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: kx_game --assets DIR [--data-dir DIR] [--seed N] [--debug-menu]\n"
               "               [--headless --frames N [--screenshot FILE.png]] [--record FILE] [--trace FILE]\n"
               "       kx_game --assets DIR --replay FILE --headless [--screenshot-at FRAMES:FILE.png ...]\n");
}

// The stand-in pack the build put beside this binary's folder (build/app/kx_game: build/pack),
// named in the message when there is one.
std::string BuiltPack() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const auto pack = exe.parent_path().parent_path() / "pack";
  return std::filesystem::is_directory(pack, ec) ? pack.string() : std::string();
}

}  // namespace

int main(int argc, char** argv) {
  kx::LaunchOptions opt;
  std::string error;
  if (!kx::ParseLaunchOptions(argc, argv, opt, &error)) {
    std::fprintf(stderr, "kx_game: %s\n", error.c_str());
    Usage(stderr);
    return 2;
  }
  if (opt.help) {
    Usage(stdout);
    return 0;
  }
  // Without a pack the game would start on nothing: every picture and message missing.
  if (opt.assetsDir.empty()) {
    const std::string pack = BuiltPack();
    std::fprintf(stderr, "kx_game: no asset pack: start it with --assets DIR%s, or with scripts/run\n",
                 pack.empty() ? "" : (" (this build's pack: --assets " + pack + ")").c_str());
    Usage(stderr);
    return 2;
  }
  try {
    return kx::RunGame(opt);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kx_game: %s\n", e.what());
    return 1;
  }
}
