// The message step's cost per frame: a page of glyphs typed at speed 0 (the most words one
// frame reads in play), and a frame of a script that spins until the word budget stops it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/korvex.h"
#include "platform/log.h"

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
  Korvex k(nullptr, nullptr, nullptr, nullptr);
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
  Korvex k(nullptr, nullptr, nullptr, nullptr);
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

}  // namespace
