// The peak memory of a whole episode played headless: the stand-in episode from a fresh data
// folder's first start to the title again, by touches (the route the playable tests play). Each
// run is a fresh process of this binary, so its peak (the child's own ru_maxrss) is the run's
// alone: drawing every frame through GL (the whole process with the driver's working set, as a
// window draws), drawing only what a screenshot reads (as a headless run does), and without GL
// (the game's own memory). Reports the peaks in MB and the route's frames.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <new>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>

#include "platform/log.h"
#include "tests/scenario/playable_route_fixture.h"

// Heap accounting of the game's own allocations: every C++ allocation of the process counted
// live by its usable size, and the most live at once.
namespace {
namespace heap {
std::atomic<long long> live{0}, peak{0};
void Count(void* p) {
  const auto size = static_cast<long long>(::malloc_usable_size(p));
  const long long now = live.fetch_add(size) + size;
  for (long long top = peak.load(); now > top && !peak.compare_exchange_weak(top, now);) {
  }
}
void* Allocate(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  Count(p);
  return p;
}
void Free(void* p) {
  if (p == nullptr) return;
  live.fetch_sub(static_cast<long long>(::malloc_usable_size(p)));
  std::free(p);
}
}  // namespace heap

}  // namespace

void* operator new(std::size_t n) { return heap::Allocate(n); }
void* operator new[](std::size_t n) { return heap::Allocate(n); }
void operator delete(void* p) noexcept { heap::Free(p); }
void operator delete[](void* p) noexcept { heap::Free(p); }
void operator delete(void* p, std::size_t) noexcept { heap::Free(p); }
void operator delete[](void* p, std::size_t) noexcept { heap::Free(p); }

namespace {

constexpr const char* kRouteFlag = "--play-route";

// How a run draws: every frame through GL (as the window does), only the frames a screenshot
// reads (as a headless run does; this route reads none), or without GL.
struct Mode {
  const char* name;
  bool gl, everyFrame;
};
constexpr Mode kModes[] = {{"drawn", true, true}, {"headless", true, false}, {"nogl", false, false}};

class MeasuredRoute : public kxtest::PlayableRoute {
 public:
  explicit MeasuredRoute(const Mode& m) : PlayableRoute(FirstStart(m.gl, m.everyFrame)) { comparePictures_ = false; }
  void TestBody() override {
    WinTheStandInEpisode();
    std::printf("route frames %llu\n", fh_.frame());
    std::printf("route heap peak %lld\n", heap::peak.load());
  }
};

// The child: the route as the one test of a gtest run, so the fixture's checks hold as in the
// test; its status says whether the episode was won.
int PlayRoute(char** argv) {
  for (const Mode& m : kModes) {
    if (std::strcmp(argv[2], m.name) != 0) continue;
    int gargc = 1;
    ::testing::InitGoogleTest(&gargc, argv);
    ::testing::RegisterTest("Route", m.name, nullptr, nullptr, __FILE__, __LINE__,
                            [&m]() -> ::testing::Test* { return new MeasuredRoute(m); });
    return RUN_ALL_TESTS();
  }
  std::fprintf(stderr, "no route mode %s\n", argv[2]);
  return 2;
}

struct Peak {
  bool ok = false;
  double mb = 0;
  unsigned long long frames = 0;
  double heapMb = 0;
  std::string why;
};

Peak RunRouteChild(const Mode& mode) {
  Peak p;
  char out[] = "/tmp/kx-route-XXXXXX";
  const int fd = ::mkstemp(out);
  if (fd < 0) {
    p.why = "no temporary file";
    return p;
  }
  const std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    ::execl(exe.c_str(), exe.c_str(), kRouteFlag, mode.name, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  rusage ru{};
  // The rusage of this one child: its own peak, not the largest of every child so far.
  const bool waited = pid > 0 && ::wait4(pid, &status, 0, &ru) == pid;
  std::string log;
  if (std::FILE* f = std::fopen(out, "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) log.append(buf, n);
    std::fclose(f);
  }
  ::close(fd);
  std::filesystem::remove(out);
  if (const auto at = log.find("route frames "); at != std::string::npos)
    p.frames = std::stoull(log.substr(at + std::strlen("route frames ")));
  if (const auto at = log.find("route heap peak "); at != std::string::npos)
    p.heapMb = std::stod(log.substr(at + std::strlen("route heap peak "))) / (1024.0 * 1024.0);
  if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    p.why = "the route failed:\n" + log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    return p;
  }
  p.ok = true;
  p.mb = static_cast<double>(ru.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return p;
}

void BM_EpisodePeakMemory(benchmark::State& state) {
  Peak peaks[std::size(kModes)];
  for (auto _ : state)
    for (size_t i = 0; i < std::size(kModes); ++i) peaks[i] = RunRouteChild(kModes[i]);
  for (const Peak& p : peaks)
    if (!p.ok) {
      std::fprintf(stderr, "%s\n", p.why.c_str());
      state.SkipWithError("the episode was not won");
      return;
    }
  // The whole process drawing every frame and as the headless host runs it; the game's own: its
  // heap at most (C++ allocations, without GL) and the GL-less process.
  state.counters["peak_whole_MB"] = peaks[0].mb;
  state.counters["peak_whole_headless_MB"] = peaks[1].mb;
  state.counters["peak_own_heap_MB"] = peaks[2].heapMb;
  state.counters["peak_own_process_MB"] = peaks[2].mb;
  state.counters["frames"] = static_cast<double>(peaks[0].frames);
}
BENCHMARK(BM_EpisodePeakMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kRouteFlag) == 0) {
    plat::SetStderrLevel(plat::LogLevel::Exception);
    return PlayRoute(argv);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
