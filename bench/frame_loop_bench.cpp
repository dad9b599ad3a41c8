// Cost of one displayed frame of the host with the game installed and nothing drawn.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/launch.h"
#include "platform/host.h"

namespace {

void BM_EmptyFrameLoop(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "kx-bench-data";
  plat::HostConfig c;
  c.dataDir = dir;
  plat::Host host(c);
  kx::InstallGame(host);
  for (int i = 0; i < state.range(0); ++i) host.world().CreateNode("n" + std::to_string(i));
  for (auto _ : state) host.RunFrame();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EmptyFrameLoop)->Arg(0)->Arg(256);

}  // namespace
