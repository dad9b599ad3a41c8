// The 3D examination on the booted game as a player opens it: entry 10's stand-in model is
// drawn in the view, seen at its size, and the view at rest is the golden picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/support/examination_scene.h"

namespace kxtest {
namespace {

TEST(ExaminedModelShown, InTheViewAtRest) {
  FrameHost fh{ExaminationScene::WithGl()};
  ExaminationScene scene{fh};
  ASSERT_TRUE(scene.Start()) << scene.State();
  ASSERT_TRUE(scene.OpenDetail(0)) << scene.State();
  ASSERT_TRUE(scene.Examine()) << scene.State();
  fh.Step(2);
  const plat::Image with = scene.View();
  EXPECT_TRUE(MatchesGolden("examine3d_at_rest", scene.TouchScreen()));
  auto& model = scene.Model();
  const plat::Vec3 scale = model.scale;
  model.scale = {0, 0, 0};
  fh.Step(2);
  const plat::Image without = scene.View();
  model.scale = scale;
  // The model's pixels: where the view differs without it.
  int x0 = with.width, x1 = -1, y0 = with.height, y1 = -1;
  for (int y = 0; y < with.height; ++y)
    for (int x = 0; x < with.width; ++x) {
      const auto* a = with.Pixel(x, y);
      const auto* b = without.Pixel(x, y);
      if (std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])}) <= 24) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  ASSERT_GE(x1, x0) << "the model is drawn";
  EXPECT_GE(x1 - x0, with.width / 8) << "at a size a player can see";
  EXPECT_GE(y1 - y0, with.height / 8);
}

}  // namespace
}  // namespace kxtest
