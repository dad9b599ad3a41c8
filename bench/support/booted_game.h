#pragma once
// The booted game on a headless host that the scene benchmarks run, and the timing of its
// logical and displayed frames they share.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_core.h"
#include "app/launch.h"
#include "platform/host.h"
#include "platform/log.h"
#include "platform/render/gl_display.h"

namespace kxbench {

using Clock = std::chrono::steady_clock;

// A headless host on the built pack with the game booted on it; check AppCore::IsReady().
inline std::unique_ptr<plat::Host> BootGame(const std::string& dataName, const char* packDir, bool gl) {
  plat::HostConfig c;
  c.headless = true;
  c.simulatedClock = true;
  c.dataDir = std::filesystem::temp_directory_path() / dataName;
  c.assetsDir = packDir;
  c.gl = gl;
  auto host = std::make_unique<plat::Host>(c);
  kx::InstallGame(*host);
  for (int i = 0; i < 300 && !AppCore::IsReady(); ++i) host->RunFrame();
  return host;
}

inline Korvex& Engine() { return *AppCore::SharedInstance()->Korvex(); }

// KX_BENCH_SWEEP_MB=N: the logical benchmarks run on the host without GL and walk N MB of
// memory after its frame instead, so the engine's frame meets caches as cold as after a GL
// frame, in a run valgrind's cache simulation can afford. 0 (unset): the GL host.
inline int SweepMegabytes() {
  static const int mb = [] {
    const char* v = std::getenv("KX_BENCH_SWEEP_MB");
    return v ? std::max(0, std::atoi(v)) : 0;
  }();
  return mb;
}
// Whether a logical benchmark that reads the pictures boots on the GL host.
inline bool LogicalOnGl(bool wantsGl) { return wantsGl && SweepMegabytes() == 0; }

// Reads and writes a line in every 64 bytes of the sweep, so what the engine had cached is
// evicted, dirty lines included.
inline void SweepCaches() {
  const int mb = SweepMegabytes();
  if (mb == 0) return;
  static std::vector<unsigned char> buffer(static_cast<std::size_t>(mb) << 20);
  for (std::size_t i = 0; i < buffer.size(); i += 64) buffer[i] = static_cast<unsigned char>(buffer[i] + 1);
  benchmark::ClobberMemory();
}

// A busy scene (bench/support/busy_scenes.h) on its booted host: entered once the game is up,
// ready while in play.
template <class Scene>
class SceneOnHost {
 public:
  explicit SceneOnHost(std::unique_ptr<plat::Host> host) : host_(std::move(host)) {
    if (AppCore::IsReady()) scene_.Enter(*host_);
  }
  bool ready() const { return AppCore::IsReady() && scene_.InPlay(); }
  plat::Host& host() { return *host_; }
  void PushInput() { scene_.PushInput(*host_); }
  const Scene& scene() const { return scene_; }

 private:
  std::unique_ptr<plat::Host> host_;
  Scene scene_;
};

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The slowest tenth starts here.
inline double Percentile90(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() * 9 / 10];
}

// The engine's frame alone, in microseconds, one a benchmark iteration. `input` runs first;
// the host's own frame then runs outside the timing with the main loop held, only to bring the
// touches in.
// With `touched`, the host's touch is handed to the engine as the main loop hands it, for the
// games that read the touch panel every frame.
inline std::vector<double> TimeLogicalFrames(benchmark::State& state, plat::Host& host,
                                             const std::function<void()>& input, bool touched = false) {
  AppCore& core = *AppCore::SharedInstance();
  std::vector<double> us;
  for (auto _ : state) {
    input();
    core.IsBlockMainLoop = true;
    host.RunFrame();
    core.IsBlockMainLoop = false;
    SweepCaches();
    if (touched) {
      const auto& in = host.input();
      const bool down = in.touchCount > 0 || in.phase == plat::TouchPhase::Began || in.phase == plat::TouchPhase::Held;
      Engine().TouchIn = {down, in.touchPos.x, in.touchPos.y};
    }
    const auto t0 = Clock::now();
    Engine().NitroMain();
    const double t = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    state.SetIterationTime(t / 1e6);
    us.push_back(t);
  }
  return us;
}

// The whole displayed frame through the host, the GPU's work waited for, in milliseconds; with
// the part before the wait, the draw calls and the uploads of each frame.
struct DisplayedFrames {
  std::vector<double> ms, beforeFinish, draws, uploads;
};
inline DisplayedFrames TimeDisplayedFrames(benchmark::State& state, plat::Host& host, plat::render::GlDisplay& gl,
                                           const std::function<void()>& input) {
  DisplayedFrames f;
  for (auto _ : state) {
    input();
    const auto t0 = Clock::now();
    host.RunFrame();
    const auto t1 = Clock::now();
    gl.backend().Finish();
    const double t = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    state.SetIterationTime(t / 1e3);
    f.ms.push_back(t);
    f.beforeFinish.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    f.draws.push_back(gl.backend().drawCalls());
    f.uploads.push_back(gl.backend().uploads());
  }
  return f;
}

// The host's GL display, or null with the benchmark skipped.
inline plat::render::GlDisplay* GlDisplayOf(benchmark::State& state, plat::Host& host) {
  auto* gl = dynamic_cast<plat::render::GlDisplay*>(&host.display());
  if (gl == nullptr) state.SkipWithError("no GL display");
  return gl;
}

// The counters every frame benchmark reports.
inline void ReportLogical(benchmark::State& state, const std::vector<double>& us) {
  state.counters["median_us"] = Median(us);
  state.counters["p90_us"] = Percentile90(us);
}
inline void ReportDisplayed(benchmark::State& state, const DisplayedFrames& f) {
  state.counters["median_ms"] = Median(f.ms);
  // The part before waiting for the GPU: logic, submission and the GL calls.
  state.counters["median_before_finish_ms"] = Median(f.beforeFinish);
  state.counters["median_draw_calls"] = Median(f.draws);
  state.counters["median_uploads"] = Median(f.uploads);
  state.counters["p90_ms"] = Percentile90(f.ms);
}

// A scene driver's frames as a benchmark. D(gl) boots its scene and answers ready() and host();
// `input` runs before each frame, `report` adds the driver's own counters at the end. A touched
// game runs on the GL host, whose pictures it reads.
template <class D>
void RunLogicalFrames(benchmark::State& state, const char* notReached, const std::function<void(D&)>& input,
                      const std::function<void(D&)>& report = nullptr, bool touched = false) {
  plat::SetStderrLevel(plat::LogLevel::Exception);
  D d(LogicalOnGl(touched));
  if (!d.ready()) {
    state.SkipWithError(notReached);
    return;
  }
  ReportLogical(state, TimeLogicalFrames(state, d.host(), [&] { input(d); }, touched));
  if (report) report(d);
}
template <class D>
void RunDisplayedFrames(benchmark::State& state, const char* notReached, const std::function<void(D&)>& input,
                        const std::function<void(D&)>& report = nullptr) {
  plat::SetStderrLevel(plat::LogLevel::Exception);
  D d(true);
  if (!d.ready()) {
    state.SkipWithError(notReached);
    return;
  }
  auto* gl = GlDisplayOf(state, d.host());
  if (gl == nullptr) return;
  ReportDisplayed(state, TimeDisplayedFrames(state, d.host(), *gl, [&] { input(d); }));
  if (report) report(d);
}

}  // namespace kxbench
