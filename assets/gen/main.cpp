// kx_assetgen --out DIR: builds the stand-in asset pack from the sources in assets/,
// deterministically (the same bytes every run).
#include <cstdio>
#include <exception>
#include <string>

#include "assets/gen/pack_writer.h"

int main(int argc, char** argv) {
  std::string out;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out = argv[++i];
    else {
      std::fprintf(stderr, "usage: kx_assetgen --out DIR\n");
      return 2;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: kx_assetgen --out DIR\n");
    return 2;
  }
  try {
    kxgen::PackWriter pack(out);
    // Each family of assets adds its entries here.
    pack.Finish();
    std::printf("kx_assetgen: %zu assets in %s\n", pack.Count(), out.c_str());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kx_assetgen: %s\n", e.what());
    return 1;
  }
}
