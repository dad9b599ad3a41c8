// The game's entry point: reads the command line, starts the host and runs frames.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/launch.h"
#include "platform/host.h"
#include "platform/log.h"

namespace {

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: kx_game [--assets DIR] [--data-dir DIR] [--seed N] [--debug-menu]\n"
               "               [--headless --frames N [--screenshot FILE.png]] [--record FILE]\n"
               "       kx_game --replay FILE --headless [--screenshot-at FRAMES:FILE.png ...]\n");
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
  try {
    return kx::RunGame(opt);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kx_game: %s\n", e.what());
    return 1;
  }
}
