// The main thread's share of one automatic save at a page wait, for a busy game state: the
// gate, the snapshot of every record, its re-entry rewrite, its serialisation and the
// hand-over to the worker. The worker's file write is not timed (it runs on its own thread),
// nor is the small system file the request also writes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/korvex.h"
#include "platform/host.h"
#include "tests/support/game_engine.h"

namespace {

// A trial deep into a chapter: flags and read marks set, the court window on top of the
// sub-window stack, talk topics, inspect areas, touch rectangles and 24 live objects.
void MakeBusy(Korvex& k) {
  Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_SAIBAN, 2, 0, 0);
  for (std::size_t i = 0; i < k.Gwk.Sce_flag.size(); ++i) k.Gwk.Sce_flag[i] = 0x9E3779B9u * (i + 1);
  for (std::size_t i = 0; i < k.Gwk.FW_Mess_flag.size(); ++i) k.Gwk.FW_Mess_flag[i] = 0x85EBCA6Bu ^ i;
  for (std::size_t i = 0; i < k.Gwk.Talk_end_flag.size(); ++i) k.Gwk.Talk_end_flag[i] = 0xFFFF0000u | i;
  k.Bgwk[0].Bg256_no = 12;
  k.Bgwk[1].Bg256_no = 40;
  k.SwWk.stack = 1;
  k.SwWk.Rtn[1].Rno_0 = 2;  // the court window: it has a re-entry step
  for (auto& t : k.Talk_data) t->mess = {150, 151, 152, 153};
  for (auto& d : k.Inspect_wk) d->message = 200;
  for (int i = 0; i < 8; ++i) {
    k.TpWk.TpCheckInfo[static_cast<std::size_t>(i)].flag = 1;
    k.TpWk.TpCheckInfo[static_cast<std::size_t>(i)].func = "TpTouchButtonA";
  }
  k.Obj.Obj_init();
  k.KX_PutAllObjWork();
  for (int i = 0; i < 24; ++i) {
    kx::nitro::OBJ_WORK* w = k.KX_GetObjWork();
    if (!w) break;
    w->obj_id = static_cast<std::uint16_t>(100 + i);
    w->be_flag = kx::nitro::OBJ_WORK::BE_ALIVE | kx::nitro::OBJ_WORK::BE_TRANS;
    w->pos_x = static_cast<std::int16_t>(8 * i);
    k.KX_RegistObjWork(w, static_cast<std::uint8_t>(1 + i % 7));
  }
}

void BM_AutoSaveMainThreadShare(benchmark::State& state) {
  plat::HostConfig c;
  c.dataDir = std::filesystem::temp_directory_path() / "kx-bench-autosave";
  plat::Host host(c);
  auto k = kxtest::MakeEngine();
  k->CreateDirectory();
  MakeBusy(*k);
  std::size_t bytes = 0;
  const auto serialise = k->autoSaveLinks.SerializeSaveWork;
  k->autoSaveLinks.SerializeSaveWork = [&] {
    auto s = serialise();
    bytes = s.size();
    return s;
  };
  k->autoSaveLinks.WriteSaveWork = [](std::span<const std::uint8_t>, const std::string&) {};
  k->autoSaveLinks.WriteSaveSystem = [] { return true; };
  for (auto _ : state) {
    k->RequestAutoSave(Korvex::AUTO_SAVE_WAIT_MESSAGE);
    benchmark::ClobberMemory();
  }
  if (!k->IsAutoSaveThreadStarted()) state.SkipWithError("the request never reached the worker");
  state.counters["snapshot_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_AutoSaveMainThreadShare)->Unit(benchmark::kMicrosecond);

}  // namespace
