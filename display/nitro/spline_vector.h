#pragma once
// A natural cubic spline through 2D points, parametrised by chord length (single precision).
#include <span>
#include <vector>

#include "platform/math.h"

namespace TellunTln {

class SplineVector {
 public:
  // div points per input point along the spline through `points`, plus the last one:
  // div * n + 1 points at t = i / (div * n). Fewer than 3 points, or a div below 1, give the
  // points back as they are.
  static std::vector<plat::Vec2> Make(const std::vector<plat::Vec2>& points, int div);

  // p: chord-length parameters 0..1 of the points; a, b: the tables of x and y over p.
  static void maketable2(std::span<float> p, std::span<const float> x, std::span<const float> y,
                         std::span<float> a, std::span<float> b);
  // z[i]: a sixth of the natural spline's second derivative at knot i (all 0 below 3 knots).
  static void maketable(std::span<const float> x, std::span<const float> y, std::span<float> z);
  static float spline(float t, std::span<const float> x, std::span<const float> y, std::span<const float> z);
  // The point at parameter t of the tables maketable2 made.
  static plat::Vec2 Spline2(float t, std::span<const float> p, std::span<const float> x, std::span<const float> y,
                            std::span<const float> a, std::span<const float> b);
};

}  // namespace TellunTln
