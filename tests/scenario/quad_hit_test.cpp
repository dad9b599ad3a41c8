// The point-in-area test and the touch box's hit test of the inspect spots.
#include <gtest/gtest.h>

#include "engine/quad_hit.h"

namespace {

using kx::engine::Hit_ck_point4;
using kx::engine::ObjHitCheck2;
using kx::nitro::POINT;
using kx::nitro::RECT;
using kx::tables::POINT4;

constexpr POINT4 kSquare{0, 0, 10, 0, 10, 10, 0, 10};    // clockwise on the screen from the top left
constexpr POINT4 kSwapped{0, 0, 0, 10, 10, 10, 10, 0};   // corners 1 and 3 exchanged

struct PointCase {
  POINT p;
  bool inside;
};

TEST(HitCkPoint4, BorderAndCornersCountAsInside) {
  const PointCase cases[] = {{{5, 5}, true},  {{10, 5}, true}, {{5, 10}, true}, {{0, 0}, true},
                             {{10, 10}, true}, {{11, 5}, false}, {{5, 11}, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(Hit_ck_point4(c.p, kSquare), c.inside) << c.p.x << "," << c.p.y;
    // The other corner order tests every point outside.
    EXPECT_FALSE(Hit_ck_point4(c.p, kSwapped)) << c.p.x << "," << c.p.y;
  }
}

TEST(HitCkPoint4, SlantedAreaFollowsItsEdges) {
  // A trapezoid: its top edge rises to the right.
  const POINT4 q{60, 128, 90, 123, 90, 180, 60, 180};
  EXPECT_TRUE(Hit_ck_point4({75, 126}, q));
  EXPECT_FALSE(Hit_ck_point4({88, 123}, q));  // above the slanted edge
  EXPECT_FALSE(Hit_ck_point4({59, 150}, q));
}

struct BoxCase {
  const char* name;
  RECT box;
  POINT4 quad;
  bool hit;
};

TEST(ObjHitCheck2, BoxMeetsArea) {
  const POINT4 big{100, 100, 140, 100, 140, 140, 100, 140};
  const BoxCase cases[] = {
      {"top-left corner inside", {110, 110, 16, 16}, big, true},
      {"box straddles the left edge", {92, 110, 16, 16}, big, true},
      {"box over the bottom-right corner", {132, 132, 16, 16}, big, true},
      {"box left of the area", {80, 110, 16, 16}, big, false},
      {"box below the area", {110, 141, 16, 16}, big, false},
      // A spot smaller than the box, wholly under it: its corners lie in the box.
      {"tiny spot under the box", {50, 50, 16, 16}, {54, 54, 58, 54, 58, 58, 54, 58}, true},
      {"tiny spot beside the box", {50, 50, 16, 16}, {70, 54, 74, 54, 74, 58, 70, 58}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ObjHitCheck2(c.box, c.quad), c.hit) << c.name;
}

}  // namespace
