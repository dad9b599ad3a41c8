// The footprint game on the booted game, the real game (print 1) played through its stages over
// and over: the pointer glides onto the print and picks it, two clicks pour the lobes, held
// touches dry the plaster, the roller is dragged down and up, the pages are turned, and a game
// that has ended is opened again. Reports the median and 90th percentile of one logical frame
// (the engine's main sequence alone) and of one displayed frame (logic and both screens drawn
// headless on llvmpipe, the GPU work finished).
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "bench/support/booted_game.h"
#include "minigame/ashiato.h"
#include "platform/log.h"
#include "subwindow/sw_stack.h"
#include "tests/support/story_scene.h"

namespace {

using kxbench::Engine;
using kx::minigame::SW_ASHIATO;
using T = plat::InputEvent::Type;

class FootprintDriver {
 public:
  static constexpr std::uint8_t kScenario = 12;

  explicit FootprintDriver(bool gl) : host_(kxbench::BootGame("kx-bench-ashiato", KX_BENCH_PACK_DIR, gl)) {
    if (!AppCore::IsReady()) return;
    kxtest::StoryScene::Start(Engine(), kScenario);
    for (int i = 0; i < 600 && !kxtest::StoryScene::WaitsAtAPage(Engine()); ++i) host_->RunFrame();
    Open();
    for (int i = 0; i < 900 && !ready(); ++i) host_->RunFrame();
  }

  bool ready() const {
    const auto& t = Engine().SwWk.Top();
    return AppCore::IsReady() && t.Rno_0 == SW_ASHIATO && t.Rno_1 == kx::minigame::ASHI_SELECT && t.Rno_2 == 2;
  }
  plat::Host& host() { return *host_; }

  // The next frame's touches: a queued gesture goes on, else the step in play picks the next.
  void PushInput() {
    if (queue_.empty()) Plan();
    if (queue_.empty()) return;
    const Step step = queue_.front();
    queue_.pop_front();
    if (step.touch) host_->PushEvent({step.type, step.point});
  }
  void Report(benchmark::State& state) const {
    state.counters["games"] = games_;
    state.counters["stamped"] = stamped_;
  }

 private:
  static plat::Vec2 At(int x, int y) { return {4.0f * static_cast<float>(x) + 2, 4.0f * static_cast<float>(y) + 2}; }
  void Idle(int frames) {
    for (int i = 0; i < frames; ++i) queue_.push_back({false, T::TouchMove, {}});
  }
  void Tap(int x, int y, int hold = 1, int after = 20) {
    queue_.push_back({true, T::TouchDown, At(x, y)});
    Idle(hold);
    queue_.push_back({true, T::TouchUp, At(x, y)});
    Idle(after);
  }
  void Open() {
    Korvex& k = Engine();
    k.SwFlag = 1;
    auto& sw = k.SwWk;
    kx::subwindow::SwPush(sw, kx::subwindow::SwRno(sw.Top().Rno_0, sw.Top().Rno_1), kx::subwindow::SwRno(SW_ASHIATO));
    ++games_;
  }
  void Plan() {
    Korvex& k = Engine();
    const auto& top = k.SwWk.Top();
    if (top.Rno_0 != SW_ASHIATO) {
      if (k.SubwAlloc.Empty() && k.SwWk.busy == 0) Open();
      Idle(10);
      return;
    }
    switch (top.Rno_1) {
      case kx::minigame::ASHI_SELECT:
        if (top.Rno_2 == 2) Tap(247, 145, 30, 40), Tap(247, 145);
        else Idle(10);
        break;
      case kx::minigame::ASHI_MAIN: Tap(128, (pour_++ % 2) == 0 ? 70 : 130, 1, 60); break;
      case kx::minigame::ASHI_DRY:
        Tap(110 + 12 * (dry_ % 4), 46 + 12 * ((dry_ / 4) % 10), 14, 1);
        ++dry_;
        break;
      case kx::minigame::ASHI_PAINT:
        if (top.Rno_2 != 6) {
          Idle(10);
          break;
        }
        queue_.push_back({true, T::TouchDown, At(128, 40)});
        for (int y = 42; y <= 190; y += 2) queue_.push_back({true, T::TouchMove, At(128, y)});
        for (int y = 188; y >= 10; y -= 2) queue_.push_back({true, T::TouchMove, At(128, y)});
        queue_.push_back({true, T::TouchUp, At(128, 10)});
        Idle(10);
        break;
      case kx::minigame::ASHI_STAMP:
        stamped_ = 1;
        Idle(10);
        break;
      default: Tap(128, 120, 1, 40); break;  // a page of the game's messages
    }
  }

  std::unique_ptr<plat::Host> host_;
  // One frame's touch, or none.
  struct Step {
    bool touch;
    T type;
    plat::Vec2 point;
  };
  std::deque<Step> queue_;
  int pour_ = 0, dry_ = 0, games_ = 0, stamped_ = 0;
};

void BM_FootprintLogicalFrame(benchmark::State& state) {
  kxbench::RunLogicalFrames<FootprintDriver>(
      state, "the footprint game's choice of print was not reached",
      [](FootprintDriver& d) { d.PushInput(); }, [&state](FootprintDriver& d) { d.Report(state); }, true);
}
BENCHMARK(BM_FootprintLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_FootprintDisplayedFrame(benchmark::State& state) {
  kxbench::RunDisplayedFrames<FootprintDriver>(
      state, "the footprint game's choice of print was not reached",
      [](FootprintDriver& d) { d.PushInput(); }, [&state](FootprintDriver& d) { d.Report(state); });
}
BENCHMARK(BM_FootprintDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);

}  // namespace
