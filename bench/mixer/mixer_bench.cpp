// The sound mixer on the booted game in listening mode, its recording playing and part 2's fader
// dragged up and down by the finger, so that the block bar, the indicator, the level display and
// a fader change in most frames. Reports the median of one logical frame (the engine's main
// sequence alone) and of one displayed frame (logic and both screens drawn headless on llvmpipe,
// the GPU work finished).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/booted_game.h"
#include "display/sound/sound_ids.h"
#include "minigame/mixer/mixer.h"
#include "platform/log.h"
#include "subwindow/sw_stack.h"
#include "tests/support/story_scene.h"

namespace {

using kxbench::Engine;

class MixerDriver {
 public:
  explicit MixerDriver(bool gl) : host_(kxbench::BootGame("kx-bench-mixer", KX_BENCH_PACK_DIR, gl)) {
    if (!AppCore::IsReady()) return;
    Korvex& k = Engine();
    kxtest::StoryScene::Start(k);
    for (int i = 0; i < 600 && !kxtest::StoryScene::WaitsAtAPage(k); ++i) host_->RunFrame();
    // As the court window opens it on the script's request: listening mode.
    k.SwFlag = 9;
    auto& sw = k.SwWk;
    kx::subwindow::SwPush(sw, kx::subwindow::SwRno(sw.Top().Rno_0, sw.Top().Rno_1),
                          kx::subwindow::SwRno(kx::minigame::SW_MIXER));
    for (int i = 0; i < 600 && !ready(); ++i) host_->RunFrame();
  }

  bool ready() const {
    const auto& t = Engine().SwWk.Top();
    return AppCore::IsReady() && t.Rno_0 == kx::minigame::SW_MIXER && t.Rno_1 == kx::minigame::MIXER_R1_MAIN &&
           t.Rno_2 == 2;
  }
  plat::Host& host() { return *host_; }

  // The recording plays again whenever it has stopped; the finger drags the fader.
  void PushInput() {
    Korvex& k = Engine();
    if (k.Gwk.sound_status == SNDST_STOP) kx::minigame::mixerBgmPlay(k, 0);
    const int f = frame_++ % kCycle;
    const float x = 4.0f * kFaderX, y = 4.0f * (kTopY + (f < kCycle / 2 ? f : kCycle - f));
    using T = plat::InputEvent::Type;
    const T touch = f == 0 ? T::TouchDown : f == kCycle - 1 ? T::TouchUp : T::TouchMove;
    host_->PushEvent({touch, {x, y}});
  }
  int volume() const { return kx::minigame::Mx(Engine()).part[2].volMax; }

 private:
  static constexpr int kCycle = 120, kFaderX = 19 + 46 * 2 + 16, kTopY = 40;
  std::unique_ptr<plat::Host> host_;
  int frame_ = 0;
};

void BM_MixerLogicalFrame(benchmark::State& state) {
  kxbench::RunLogicalFrames<MixerDriver>(
      state, "the mixer was not reached", [](auto& scene) { scene.PushInput(); },
      [&](auto& scene) { state.counters["volume"] = scene.volume(); });
}
BENCHMARK(BM_MixerLogicalFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_MixerDisplayedFrame(benchmark::State& state) {
  kxbench::RunDisplayedFrames<MixerDriver>(
      state, "the mixer was not reached", [](auto& scene) { scene.PushInput(); },
      [&](auto& scene) { state.counters["volume"] = scene.volume(); });
}
BENCHMARK(BM_MixerDisplayedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1500);

}  // namespace
