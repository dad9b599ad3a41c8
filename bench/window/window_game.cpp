// kx_game's window (the same host, loop and display) started straight into one of the heaviest
// scenes for the windowed rate benchmark, at a chosen frame-rate option, with the game's own
// frame-rate meter read once a second into a file:
//   kx_window_game --assets DIR --data-dir DIR --scene finger|court_record|examination
//                  --fps 30|60 --meter FILE
// Each meter line: seconds since the scene came, the meter's average over its window, its
// lowest, the frames drawn into the window in that second, whether the scene is still in play.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/app_core.h"
#include "app/launch.h"
#include "bench/support/busy_scenes.h"
#include "platform/asset_pack.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/node.h"
#include "platform/render/gl_display.h"
#include "tools/debug/fps_measurement.h"

namespace {

using Clock = std::chrono::steady_clock;

class SceneMeter : public plat::ComponentOf<SceneMeter> {
 public:
  kxbench::BusyScene* scene = nullptr;
  std::FILE* out = nullptr;

 protected:
  void OnFrame() override {
    scene->PushInput(host());
    meter_.measurement();
    const auto now = Clock::now();
    if (!started_) {
      started_ = true;
      start_ = last_ = now;
      lastShown_ = Shown();
      return;
    }
    if (now - last_ < std::chrono::seconds(1)) return;
    const double since = std::chrono::duration<double>(now - start_).count();
    const double span = std::chrono::duration<double>(now - last_).count();
    const unsigned long long shown = Shown();
    std::fprintf(out, "%.2f %.2f %.2f %.2f %d\n", since, meter_.fps(), meter_.fps_min(),
                 static_cast<double>(shown - lastShown_) / span, scene->InPlay() ? 1 : 0);
    std::fflush(out);
    last_ = now;
    lastShown_ = shown;
  }

 private:
  unsigned long long Shown() {
    auto* gl = dynamic_cast<plat::render::GlDisplay*>(&host().display());
    return gl != nullptr ? gl->backend().presented() : 0;
  }
  kx::tools::FPSMeasurement meter_{60};
  bool started_ = false;
  Clock::time_point start_, last_;
  unsigned long long lastShown_ = 0;
};

int Run(int argc, char** argv) {
  std::string sceneName, meterFile;
  int fps = 60;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    const bool more = i + 1 < argc;
    if (more && std::strcmp(argv[i], "--scene") == 0) {
      sceneName = argv[++i];
    } else if (more && std::strcmp(argv[i], "--fps") == 0) {
      fps = std::atoi(argv[++i]);
    } else if (more && std::strcmp(argv[i], "--meter") == 0) {
      meterFile = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  auto scene = kxbench::MakeBusyScene(sceneName);
  kx::LaunchOptions opt;
  std::string error;
  if (!scene || meterFile.empty() || (fps != 30 && fps != 60) ||
      !kx::ParseLaunchOptions(static_cast<int>(rest.size()), rest.data(), opt, &error) || opt.headless) {
    std::fprintf(stderr,
                 "kx_window_game: %s\nusage: kx_window_game --assets DIR --data-dir DIR "
                 "--scene finger|court_record|examination --fps 30|60 --meter FILE\n",
                 error.c_str());
    return 2;
  }
  if (!plat::AssetPack::Open(opt.assetsDir, &error)) {
    std::fprintf(stderr, "kx_window_game: %s\n", error.c_str());
    return 2;
  }
  std::FILE* out = std::fopen(meterFile.c_str(), "w");
  if (out == nullptr) return 2;
  plat::Host host(kx::MakeHostConfig(opt));
  kx::InstallGame(host);
  for (int i = 0; i < 600 && !AppCore::IsReady(); ++i) host.RunFrame();
  if (!AppCore::IsReady() || !scene->Enter(host)) {
    std::fprintf(stderr, "kx_window_game: the scene %s was not reached\n", sceneName.c_str());
    return 1;
  }
  // As the option screen sets the rate it records.
  AppCore::SharedInstance()->Korvex()->Save_option.fps = fps;
  host.SetTargetFrameRate(fps);
  plat::Node* n = host.world().CreateNode("SceneMeter");
  auto* meter = n->AddComponent<SceneMeter>();
  meter->scene = scene.get();
  meter->out = out;
  host.world().MarkPersistent(n);
  host.Run();
  std::fclose(out);
  return host.quitSignal() != 0 || host.quitRequested() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  plat::SetStderrLevel(plat::LogLevel::Error);
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kx_window_game: %s\n", e.what());
    return 1;
  }
}
