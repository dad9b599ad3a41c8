// The message step's cost per frame: a page of glyphs typed at speed 0 (the most words one
// frame reads in play), a frame of a script that spins until the word budget stops it, and
// the fuzz input whose centred glyphs once scanned the whole buffer for their line's width.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/korvex.h"
#include "platform/fs.h"
#include "platform/log.h"
#include "tests/fuzz/script_interp_input.h"
#include "tests/support/game_engine.h"

namespace {

// One message: the leading word, then the given words.
void LoadMessage(Korvex& k, const std::vector<std::uint16_t>& words) {
  std::fill(k.work_mess_buff.begin(), k.work_mess_buff.end(), 0);
  auto& b = k.work_mess_buff;
  b[0] = 1;
  b[4] = 8;
  std::size_t at = 10;
  for (std::uint16_t w : words) {
    b[at] = static_cast<std::uint8_t>(w);
    b[at + 1] = static_cast<std::uint8_t>(w >> 8);
    at += 2;
  }
}

void BM_TypeAPageAtSpeedZero(benchmark::State& state) {
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  k.MessageConstruction();
  std::vector<std::uint16_t> words;
  for (int line = 0; line < 3; ++line) {
    for (int i = 0; i < 30; ++i) words.push_back(static_cast<std::uint16_t>(145 + i));
    words.push_back(0x01);
  }
  words.push_back(0x15);
  LoadMessage(k, words);
  k.Gwk.Mess_move_flag = 1;
  for (auto _ : state) {
    k.Message_set(128);
    k.Mess.time = 0;
    k.Message_main();
    benchmark::DoNotOptimize(k.Mess.index.num);
  }
}
BENCHMARK(BM_TypeAPageAtSpeedZero);

void BM_SpinningScriptUpToTheWordBudget(benchmark::State& state) {
  plat::SetStderrLevel(plat::LogLevel::Exception);
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  k.MessageConstruction();
  LoadMessage(k, {0x35, 0x0000, 2});
  k.Gwk.Mess_move_flag = 1;
  k.Message_set(128);
  for (auto _ : state) {
    k.Message_main();
    benchmark::DoNotOptimize(k.Mess.index.num);
  }
}
BENCHMARK(BM_SpinningScriptUpToTheWordBudget);

// One frame of the fuzz target's run of the input; the run starts again after its 48 frames.
// Read the median of the repetitions.
void BM_CentredLineWithoutAnEnding(benchmark::State& state) {
  plat::SetStderrLevel(plat::LogLevel::Exception);
  const plat::Bytes input = plat::ReadFile(KX_BENCH_CORPUS_DIR "/centred_line_without_ending.bin");
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  kxfuzz::ScriptInput in;
  int frame = 0;
  for (auto _ : state) {
    if (frame == 0) {
      state.PauseTiming();
      kxfuzz::StartScriptInput(k, input.data(), input.size(), in);
      state.ResumeTiming();
    }
    kxfuzz::RunScriptFrame(k, in, frame);
    benchmark::DoNotOptimize(k.Mess.index.num);
    frame = (frame + 1) % 48;
  }
}
BENCHMARK(BM_CentredLineWithoutAnEnding)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
