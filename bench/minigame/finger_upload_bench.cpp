// The fingerprint powder picture's upload on a bare work, without the screens or the rest of the
// game: every row changed over its whole width, and the rows of one puff over its width only.
// The texture's own part; what the GL driver does with it is the displayed frame's.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/korvex.h"
#include "minigame/finger/finger.h"
#include "platform/log.h"

namespace {

using namespace kx::minigame;

class BareEngine : public Korvex {
 public:
  BareEngine() : Korvex(nullptr, nullptr, nullptr, nullptr) {}
};

struct Upload {
  BareEngine k;
  std::unique_ptr<SUBW_FINGER_WORK> w = std::make_unique<SUBW_FINGER_WORK>();
  Upload() {
    plat::SetStderrLevel(plat::LogLevel::Exception);  // no pack: the patterns read empty
    plat::BulkRandom rnd(1);
    Init_staff(k, *w, rnd);
  }
  // Rows [from, to) changed in columns [c0, c1), each byte to another value than it had.
  void Change(int from, int to, int c0, int c1) {
    for (int r = from; r < to; ++r) {
      for (int c = c0; c < c1; ++c) w->BGAlpha[static_cast<std::size_t>(r) * HD_W + static_cast<std::size_t>(c)] += 97;
      w->rowUnsent[static_cast<std::size_t>(r)] = 1;
    }
    w->dirtyFrom = from, w->dirtyTo = to;
  }
};

void Run(benchmark::State& state, int from, int to, int c0, int c1) {
  Upload u;
  for (auto _ : state) {
    state.PauseTiming();
    u.Change(from, to, c0, c1);
    state.ResumeTiming();
    UpdateBgByFinger(u.k, *u.w);
    benchmark::DoNotOptimize(u.w->BGTexture->pixels().data());
  }
}

void BM_UploadWholePicture(benchmark::State& state) { Run(state, 0, HD_H, 0, HD_W); }
BENCHMARK(BM_UploadWholePicture)->Unit(benchmark::kMicrosecond);

void BM_UploadOnePuff(benchmark::State& state) { Run(state, 128, 640, 256, 768); }
BENCHMARK(BM_UploadOnePuff)->Unit(benchmark::kMicrosecond);

}  // namespace
