// kx_assetgen --out DIR [--src DIR] [--jobs N]: builds the stand-in asset pack from the
// sources in assets/src, deterministically (the same bytes every run, whatever the number
// of threads).
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#include "assets/gen/family.h"
#include "assets/gen/pack_writer.h"
#include "assets/gen/placeholder.h"

namespace {

// Exit code 2 marks a wrong command line, apart from 1 for a build that failed.
int Usage() {
  std::fprintf(stderr, "usage: kx_assetgen --out DIR [--src DIR] [--jobs N]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, src = KX_ASSET_SOURCE_DIR;
  // hardware_concurrency may answer 0 when the count is unknown, hence the floor of one.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // An option given last, without its value, fails this test and falls through to the usage
    // message.
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else if (a == "--src" && i + 1 < argc) src = argv[++i];
    else if (a == "--jobs" && i + 1 < argc) jobs = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
    else return Usage();
  }
  if (out.empty()) return Usage();
  try {
    auto start = std::chrono::steady_clock::now();
    // Runs before PackWriter, whose constructor creates the output folder.
    kxgen::CheckFont(kxgen::kPlaceholderFont);
    kxgen::PackWriter pack(out);
    kxgen::BuildContext ctx(src, pack);
    for (const auto& family : kxgen::Families()) family.queue(ctx);
    ctx.RunAll(jobs);
    // Must follow RunAll, since the manifest lists what the jobs have added. An exception earlier
    // skips it, leaving any previous manifest as it was.
    pack.Finish();
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("kx_assetgen: %zu assets, %.1f MB in %s (%.1f s)\n", pack.Count(), double(pack.Bytes()) / 1e6,
                out.c_str(), secs);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kx_assetgen: %s\n", e.what());
    return 1;
  }
}
