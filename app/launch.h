#pragma once
// Starting the game: command-line options and the run itself, shared by main and the
// headless test host.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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
  // Writes the run's touches and keys, with their frames and the seed, when the game ends.
  std::filesystem::path record;
  // Plays a recording back headless to its end frame (its seed replaces --seed).
  std::filesystem::path replay;
  // During a replay: a screenshot once that many frames have run.
  std::vector<std::pair<unsigned long long, std::filesystem::path>> screenshotsAt;
  bool debugMenu = false;  // the title's debug button leads to the debug menu
  // Headless: draw every frame through GL rather than only those a screenshot reads (no
  // command-line option; a test compares the two).
  bool drawEveryFrame = false;
  // Writes a line each time what the game shows changes (app/run_trace.h), for tests that play
  // the windowed game from outside.
  std::filesystem::path trace;
};

// What one run was started with that the game's code reads; the host keeps it
// (host.Local<RunSettings>()), set before InstallGame.
struct RunSettings {
  bool debugMenu = false;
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
// Throws std::runtime_error naming the line of a replay file that is damaged or not a replay.
int RunGame(const LaunchOptions& opt);
// The run of opt.replay: its input applied in the frames it was recorded in, its seed, the
// screenshots of opt.screenshotsAt; exit code as RunGame's.
int RunReplay(const LaunchOptions& opt);

}  // namespace kx
