// The main thread's share of one automatic save at a page wait, for a busy game state: the
// gate, the snapshot and its serialisation and the hand-over. The worker's file write and the
// system file are left out (they never hold the frame's thread on the disk here).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/korvex.h"
#include "platform/host.h"

namespace {

// A game deep into a chapter: flags set, rooms and objects in use.
void MakeBusy(Korvex& k) {
  k.Gwk.Rno_0 = Korvex::RNO0_SAIBAN;
  for (std::size_t i = 0; i < k.Gwk.Sce_flag.size(); ++i) k.Gwk.Sce_flag[i] = 0x9E3779B9u * (i + 1);
  for (std::size_t i = 0; i < k.Gwk.FW_Mess_flag.size(); ++i) k.Gwk.FW_Mess_flag[i] = 0x85EBCA6Bu ^ i;
  for (std::size_t i = 0; i < k.Gwk.Talk_end_flag.size(); ++i) k.Gwk.Talk_end_flag[i] = 0xFFFF0000u | i;
  k.Bgwk[0].Bg256_no = 12;
  k.Bgwk[1].Bg256_no = 40;
}

void BM_AutoSaveMainThreadShare(benchmark::State& state) {
  plat::HostConfig c;
  c.dataDir = std::filesystem::temp_directory_path() / "kx-bench-autosave";
  plat::Host host(c);
  auto k = std::make_unique<Korvex>(nullptr, nullptr, nullptr, nullptr);
  MakeBusy(*k);
  // Stand-ins until the save work's snapshot and serializer are bound here: the copy of the
  // global work and the background works, and their flag words as bytes.
  auto copy = std::make_unique<Korvex::GLOBAL_WK>();
  std::array<kx::nitro::BG_WK, 2> bgCopy{};
  if (!k->autoSaveLinks.TakeSnapshot()) {
    k->autoSaveLinks.TakeSnapshot = [&] {
      k->Gwk.CopyTo(*copy);
      k->Bgwk[0].CopyTo(bgCopy[0]);
      k->Bgwk[1].CopyTo(bgCopy[1]);
      return true;
    };
    k->autoSaveLinks.SerializeSaveWork = [&] {
      std::vector<std::uint8_t> out(sizeof(copy->Sce_flag) + sizeof(copy->FW_Mess_flag));
      std::memcpy(out.data(), copy->Sce_flag.data(), sizeof(copy->Sce_flag));
      std::memcpy(out.data() + sizeof(copy->Sce_flag), copy->FW_Mess_flag.data(), sizeof(copy->FW_Mess_flag));
      return out;
    };
  }
  k->autoSaveLinks.WriteSaveWork = [](std::span<const std::uint8_t>, const std::string&) {};
  k->autoSaveLinks.WriteSaveSystem = [] { return true; };
  for (auto _ : state) {
    k->RequestAutoSave(Korvex::AUTO_SAVE_WAIT_MESSAGE);
    benchmark::ClobberMemory();
  }
  if (!k->IsAutoSaveThreadStarted()) state.SkipWithError("the request never reached the worker");
}
BENCHMARK(BM_AutoSaveMainThreadShare)->Unit(benchmark::kMicrosecond);

}  // namespace
