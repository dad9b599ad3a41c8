#pragma once
// Starting the game: command-line options and the run itself, shared by main and the
// headless test host.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/host.h"

namespace kx {

struct LaunchOptions {
  bool help = false;  // print the usage and start nothing
  bool headless = false;
  unsigned long long frames = 0;  // 0: until quit
  std::filesystem::path screenshot;
  std::filesystem::path assetsDir;
  std::string dataDir;
  uint64_t seed = 0x4B58;
};

bool ParseLaunchOptions(int argc, char** argv, LaunchOptions& out, std::string* error);

plat::HostConfig MakeHostConfig(const LaunchOptions& opt);

// Registers the game's scenes and templates with the host and loads the first scene.
void InstallGame(plat::Host& host);

// Runs the game to its end, or through its boot and then opt.frames frames, and prints how
// many displayed and logical frames that was; writes the screenshot; exit code (non-zero
// when the game quit for a fault, did not finish booting, or a counted run ended on an
// error dialog; 128 + the signal when SIGTERM or SIGINT ended it).
// Throws std::runtime_error naming the folder when opt.assetsDir is given but holds no pack
// that opens.
int RunGame(const LaunchOptions& opt);

}  // namespace kx
