/*
 * Compares a picture made by a test with a stored PNG, or rewrites the PNG when KX_UPDATE_GOLDENS
 * is 1. The path is worked out from the source file of the running test, with environment
 * variables taking precedence over the folders compiled in. A mismatch leaves the actual picture
 * in the build folder, and the assertion text says how many pixels differ, by how much and where
 * the first one is.
 */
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

// The folder of the running test's source file in the source tree: __FILE__ of a test is
// relative to the build folder or absolute.
std::filesystem::path TestSourceDir(const std::filesystem::path& source) {
  // Null when no test is running; the empty path then makes GoldenPath use the shared folder.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (info == nullptr || info->file() == nullptr) return {};
  const std::filesystem::path file = std::filesystem::path(info->file()).lexically_normal();
  std::filesystem::path rel = file.lexically_relative(std::filesystem::path(KX_TEST_SOURCE_DIR).lexically_normal());
  // The file did not resolve to a place under the source tree, so the path is rebuilt from its
  // first "tests" part: "../src/tests/platform/a_test.cpp" becomes "tests/platform/a_test.cpp".
  // The empty check must stay ahead of *rel.begin(), which needs an element.
  if (file.is_relative() || rel.empty() || *rel.begin() == "..") {
    rel.clear();
    bool in = false;
    for (const auto& part : file) {
      in = in || part == "tests";
      if (in) rel /= part;
    }
  }
  return rel.empty() ? std::filesystem::path() : source / rel.parent_path();
}

// Beside the test that compares it (its folder's goldens/); a golden still in the one shared
// folder is found there until scripts/move_goldens puts it beside its test.
std::filesystem::path GoldenPath(const std::string& name) {
  const auto source = Dir("KX_SOURCE_DIR", KX_TEST_SOURCE_DIR);
  const auto testDir = TestSourceDir(source);
  const auto beside = testDir.empty() ? std::filesystem::path() : testDir / "goldens" / (name + ".png");
  const auto shared = source / "tests/platform/render/goldens" / (name + ".png");
  if (!beside.empty() && std::filesystem::exists(beside)) return beside;
  // With neither file present, a new golden goes beside its test, unless that folder is unknown.
  if (std::filesystem::exists(shared) || beside.empty()) return shared;
  return beside;
}

}  // namespace

// The region must lie inside img, as nothing is clamped here. Pixels are copied as four bytes
// each.
plat::Image Crop(const plat::Image& img, int x, int y, int w, int h) {
  plat::Image out(w, h);
  for (int row = 0; row < h; ++row)
    for (int col = 0; col < w; ++col) std::copy_n(img.Pixel(x + col, y + row), 4, out.Pixel(col, row));
  return out;
}

::testing::AssertionResult MatchesGolden(const std::string& name, const plat::Image& actual, int tolerance) {
  const auto path = GoldenPath(name);
  const char* update = std::getenv("KX_UPDATE_GOLDENS");
  // Nothing is compared in this mode. Values other than "1" leave the normal comparison on.
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(path.parent_path());
    plat::WritePng(path, actual);
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  std::string err;
  auto golden = plat::ReadPng(path, &err);
  if (!golden)
    return ::testing::AssertionFailure() << "no golden " << path << " (" << err
                                         << "); run with KX_UPDATE_GOLDENS=1 to make it, then look at it";
  // Has to precede the loop, which reads the golden at the actual picture's coordinates.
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
      // The largest difference over the four channels, alpha included. With tolerance 3, a
      // difference of 3 passes and 4 counts as bad.
      for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(a[c]) - int(g[c])));
      if (d > tolerance) {
        // The scan goes row by row, so this is the topmost bad pixel, and the leftmost in its row.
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
