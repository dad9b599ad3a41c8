// The windowed game on a virtual X display (Xvfb, started for the run): in each of the heaviest
// scenes at both frame-rate options (30 and 60), the game's own frame-rate meter read once a second
// over the run (KX_BENCH_WINDOW_SECONDS, 60 by default) and the frames drawn into the window; and
// kx_game itself with its title still on screen, the cores it uses (its CPU time over the wall
// time, once a second). KX_BENCH_DISPLAY names the display to start (":57"), else a free one is
// picked. Skipped without Xvfb.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/frame_host.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kxtest::Spawn;
using kxtest::Stop;
using kxtest::WaitFor;

constexpr double kWarmSeconds = 3;

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
// The slowest tenth starts here.
double Percentile90(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() * 9 / 10];
}

double RunSeconds() {
  const char* s = std::getenv("KX_BENCH_WINDOW_SECONDS");
  const double v = s != nullptr ? std::atof(s) : 0;
  return v > 0 ? v : 60;
}

bool OnPath(const std::string& tool) { return std::system(("command -v " + tool + " >/dev/null").c_str()) == 0; }

std::vector<std::string> Lines(const fs::path& p) {
  std::ifstream in(p);
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string Tail(const fs::path& p) {
  const auto lines = Lines(p);
  std::string out;
  for (size_t i = lines.size() > 20 ? lines.size() - 20 : 0; i < lines.size(); ++i) out += lines[i] + "\n";
  return out;
}

// The virtual display and a folder for the runs, shared by every benchmark of the binary.
class VirtualDisplay {
 public:
  static VirtualDisplay& Get() {
    static VirtualDisplay d;
    return d;
  }
  ~VirtualDisplay() {
    Stop(xvfb_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const std::string& name() const { return name_; }
  const fs::path& dir() const { return dir_; }
  std::string error;

 private:
  VirtualDisplay() {
    dir_ = fs::temp_directory_path() / ("kx-bench-window-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    if (!OnPath("Xvfb")) {
      error = "no Xvfb on the PATH (scripts/setup installs it)";
      return;
    }
    std::vector<int> numbers;
    if (const char* d = std::getenv("KX_BENCH_DISPLAY"); d != nullptr && d[0] == ':') {
      numbers.push_back(std::atoi(d + 1));
    } else {
      for (int t = 0; t < 20; ++t) numbers.push_back(200 + static_cast<int>((::getpid() + t * 7) % 600));
    }
    for (int n : numbers) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
      name_ = ":" + std::to_string(n);
      xvfb_ = Spawn({"Xvfb", name_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, dir_ / "xvfb.log");
      if (WaitFor([&] { return fs::exists(socket); }, 20s)) return;
      Stop(xvfb_);
    }
    error = "no virtual X server could start";
  }
  pid_t xvfb_ = -1;
  std::string name_;
  fs::path dir_;
};

struct Reading {
  double since = 0, meter = 0, meterMin = 0, shown = 0;
  int inPlay = 0;
};

void BM_WindowRate(benchmark::State& state, const std::string& scene, int fps) {
  VirtualDisplay& x = VirtualDisplay::Get();
  if (!x.error.empty()) {
    state.SkipWithError(x.error.c_str());
    return;
  }
  const double seconds = RunSeconds();
  const fs::path run = x.dir() / (scene + "-" + std::to_string(fps));
  fs::remove_all(run);
  fs::create_directories(run);
  kxtest::FrameHost::AcceptTermsIn(run / "data");
  std::vector<Reading> readings;
  std::string failure;
  for (auto _ : state) {
    pid_t game = Spawn({KX_WINDOW_GAME, "--assets", KX_BENCH_PACK_DIR, "--data-dir", (run / "data").string(), "--scene",
                        scene, "--fps", std::to_string(fps), "--meter", (run / "meter").string()},
                       {"DISPLAY=" + x.name()}, run / "game.log");
    // The scene comes within two minutes on a busy machine; the readings after the warm-up count.
    const bool came = game > 0 && WaitFor([&] { return !Lines(run / "meter").empty(); }, 120s);
    if (came)
      WaitFor([&] {
        const auto lines = Lines(run / "meter");
        return !lines.empty() && std::atof(lines.back().c_str()) >= kWarmSeconds + seconds;
      }, std::chrono::seconds(static_cast<int>(kWarmSeconds + seconds) + 60));
    int status = 0;
    const bool alive = game > 0 && ::waitpid(game, &status, WNOHANG) == 0;
    Stop(game);
    if (!came || !alive) {
      failure = "the scene did not run:\n" + Tail(run / "game.log");
      break;
    }
    for (const auto& line : Lines(run / "meter")) {
      Reading r;
      std::istringstream in(line);
      if (in >> r.since >> r.meter >> r.meterMin >> r.shown >> r.inPlay && r.since >= kWarmSeconds) readings.push_back(r);
    }
  }
  if (!failure.empty() || readings.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    state.SkipWithError("the windowed scene was not measured");
    return;
  }
  std::vector<double> meter, shown;
  double lowest = fps, inPlay = 1;
  for (const auto& r : readings) {
    meter.push_back(r.meter);
    shown.push_back(r.shown);
    lowest = std::min(lowest, r.meterMin);
    inPlay = std::min(inPlay, static_cast<double>(r.inPlay));
  }
  state.counters["median_fps"] = Median(meter);
  state.counters["median_shown_fps"] = Median(shown);
  // The slowest tenth of the seconds, and the lowest rate the meter saw between two frames.
  std::sort(meter.begin(), meter.end());
  state.counters["p10_fps"] = meter[meter.size() / 10];
  state.counters["lowest_fps"] = lowest;
  state.counters["in_play"] = inPlay;
  state.counters["seconds"] = static_cast<double>(readings.size());
}

// Seconds of CPU time of a process so far (all its threads, the GL driver's included).
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && rest >> field; ++i) {
    if (i == 14) utime = std::stoull(field);
    if (i == 15) stime = std::stoull(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// kx_game from a data folder whose terms were accepted: the logo, then the title waiting for its
// tap, its fades done; read from the game's trace.
void BM_StillTitleCpu(benchmark::State& state) {
  VirtualDisplay& x = VirtualDisplay::Get();
  if (!x.error.empty()) {
    state.SkipWithError(x.error.c_str());
    return;
  }
  const double seconds = std::min(RunSeconds(), 30.0);
  const fs::path run = x.dir() / "title";
  fs::remove_all(run);
  fs::create_directories(run);
  kxtest::FrameHost::AcceptTermsIn(run / "data");
  std::vector<double> cores;
  std::string failure;
  for (auto _ : state) {
    pid_t game = Spawn({KX_GAME, "--assets", KX_BENCH_PACK_DIR, "--data-dir", (run / "data").string(), "--trace",
                        (run / "trace").string()},
                       {"DISPLAY=" + x.name()}, run / "game.log");
    const bool still = game > 0 && WaitFor([&] {
      const auto lines = Lines(run / "trace");
      return !lines.empty() && lines.back().find("rno 1/5/") != std::string::npos &&
             lines.back().find("fade 0/0") != std::string::npos;
    }, 120s);
    if (still) {
      std::this_thread::sleep_for(2s);
      double cpu = CpuSeconds(game);
      auto at = std::chrono::steady_clock::now();
      for (int i = 0; i < static_cast<int>(seconds); ++i) {
        std::this_thread::sleep_for(1s);
        const double c = CpuSeconds(game);
        const auto now = std::chrono::steady_clock::now();
        cores.push_back((c - cpu) / std::chrono::duration<double>(now - at).count());
        cpu = c;
        at = now;
      }
    }
    Stop(game);
    if (!still || cores.empty()) failure = "the title did not come to rest:\n" + Tail(run / "game.log");
  }
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    state.SkipWithError("the still title was not measured");
    return;
  }
  state.counters["median_cores"] = Median(cores);
  state.counters["p90_cores"] = Percentile90(cores);
}

const int kRegistered = [] {
  for (const char* scene : {"finger", "court_record", "examination"})
    for (int fps : {30, 60})
      benchmark::RegisterBenchmark((std::string("BM_WindowRate/") + scene + "/" + std::to_string(fps)).c_str(),
                                   [scene, fps](benchmark::State& s) { BM_WindowRate(s, scene, fps); })
          ->Unit(benchmark::kSecond)
          ->Iterations(1);
  benchmark::RegisterBenchmark("BM_StillTitleCpu", BM_StillTitleCpu)->Unit(benchmark::kSecond)->Iterations(1);
  return 0;
}();

}  // namespace
