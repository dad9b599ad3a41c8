#include "tests/platform/render/golden.h"

#include <cstdlib>
#include <filesystem>

#include "tests/support/test_dirs.h"

namespace kxtest {
namespace {

std::filesystem::path Dir(const char* env, const char* fallback) {
  const char* v = std::getenv(env);
  return v != nullptr ? std::filesystem::path(v) : std::filesystem::path(fallback);
}

}  // namespace

plat::Image Crop(const plat::Image& img, int x, int y, int w, int h) {
  plat::Image out(w, h);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) std::copy_n(img.Pixel(x + col, y + row), 4, out.Pixel(col, row));
  return out;
}

::testing::AssertionResult MatchesGolden(const std::string& name, const plat::Image& actual, int tolerance) {
  auto path = Dir("KX_SOURCE_DIR", KX_TEST_SOURCE_DIR) / "tests/platform/render/goldens" / (name + ".png");
  const char* update = std::getenv("KX_UPDATE_GOLDENS");
  if (update != nullptr && std::string(update) == "1") {
    plat::WritePng(path, actual);
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  std::string err;
  auto golden = plat::ReadPng(path, &err);
  if (!golden)
    return ::testing::AssertionFailure() << "no golden " << path << " (" << err
                                         << "); run with KX_UPDATE_GOLDENS=1 to make it, then look at it";
  if (golden->width != actual.width || golden->height != actual.height)
    return ::testing::AssertionFailure() << name << ": size " << actual.width << "x" << actual.height
                                         << ", golden " << golden->width << "x" << golden->height;
  long bad = 0;
  int worst = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < actual.height; ++y)
    for (int x = 0; x < actual.width; ++x) {
      const uint8_t* a = actual.Pixel(x, y);
      const uint8_t* g = golden->Pixel(x, y);
      int d = 0;
      for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(a[c]) - int(g[c])));
      if (d > tolerance) {
        if (bad++ == 0) { firstX = x; firstY = y; }
        worst = std::max(worst, d);
      }
    }
  if (bad == 0) return ::testing::AssertionSuccess();
  auto out = Dir("KX_BINARY_DIR", KX_TEST_BINARY_DIR) / "render-actual" / (name + ".png");
  std::filesystem::create_directories(out.parent_path());
  plat::WritePng(out, actual);
  return ::testing::AssertionFailure() << name << ": " << bad << " pixels differ by more than " << tolerance
                                       << " (worst " << worst << ", first at " << firstX << "," << firstY
                                       << "); the picture made is " << out;
}

}  // namespace kxtest
