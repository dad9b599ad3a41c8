/*
 * Draws a smooth curve through points by fitting x and y as two separate cubic splines over one
 * shared parameter. Make splits the coordinates, maketable2 derives the parameter from the
 * distances between points and has maketable solve one table per coordinate, and Spline2 then
 * evaluates both at even steps. The tables must exist before anything is evaluated, and all spans
 * of one curve have the same length.
 */
#include "display/nitro/spline_vector.h"

#include <algorithm>
#include <cmath>

namespace TellunTln {

// Solves a tridiagonal system in one forward and one backward pass. x must rise strictly, since
// its differences are divisors.
void SplineVector::maketable(std::span<const float> x, std::span<const float> y, std::span<float> z) {
  const size_t n = x.size();
  if (n < 3) {
    // Through two points the natural spline is the straight line.
    std::fill(z.begin(), z.end(), 0.0f);
    return;
  }
  std::vector<float> h(n), d(n);
  z[0] = 0;
  z[n - 1] = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    h[i] = x[i + 1] - x[i];
    d[i + 1] = (y[i + 1] - y[i]) / h[i];
  }
  z[1] = d[2] - d[1] - h[0] * z[0];
  // From here d changes meaning from slopes to pivots. Each slope is read before its slot is
  // overwritten, so the order of these lines matters.
  d[1] = 2 * (x[2] - x[0]);
  for (size_t i = 1; i + 3 <= n; ++i) {
    float t = h[i] / d[i];
    z[i + 1] = d[i + 2] - d[i + 1] - z[i] * t;
    d[i + 1] = 2 * (x[i + 2] - x[i]) - h[i] * t;
  }
  z[n - 2] -= h[n - 2] * z[n - 1];
  for (size_t i = n - 2; i >= 1; --i) z[i] = (z[i] - h[i] * z[i + 1]) / d[i];
}

float SplineVector::spline(float t, std::span<const float> x, std::span<const float> y, std::span<const float> z) {
  if (x.size() < 2) return y.empty() ? 0.0f : y[0];
  size_t i = 0, j = x.size() - 1;
  // Finds the first knot not below t, then steps back to the start of its segment. With knots 0,
  // 0.4, 1 and t = 0.5 it stops at 2 and uses segment 1. A t outside the knots extends the first
  // or last segment.
  while (i < j) {
    size_t k = (i + j) / 2;
    if (x[k] < t)
      i = k + 1;
    else
      j = k;
  }
  if (i > 0) --i;
  float h = x[i + 1] - x[i];
  float d = t - x[i];
  return y[i] + d * (d * (3 * z[i] + d * (z[i + 1] - z[i]) / h) + ((y[i + 1] - y[i]) / h - h * (2 * z[i] + z[i + 1])));
}

plat::Vec2 SplineVector::Spline2(float t, std::span<const float> p, std::span<const float> x,
                                 std::span<const float> y, std::span<const float> a, std::span<const float> b) {
  return {spline(t, p, x, a), spline(t, p, y, b)};
}

void SplineVector::maketable2(std::span<float> p, std::span<const float> x, std::span<const float> y,
                              std::span<float> a, std::span<float> b) {
  const size_t n = x.size();
  p[0] = 0;
  for (size_t i = 1; i < n; ++i) {
    float dx = x[i] - x[i - 1], dy = y[i] - y[i - 1];
    p[i] = p[i - 1] + std::sqrt(dx * dx + dy * dy);
  }
  // The total in p[n - 1] is divided last, so it stays intact for the others: 0, 3, 12 becomes 0,
  // 0.25, 1.
  for (size_t i = 1; i < n; ++i) p[i] /= p[n - 1];
  maketable(p, x, a);
  maketable(p, y, b);
}

std::vector<plat::Vec2> SplineVector::Make(const std::vector<plat::Vec2>& points, int div) {
  const size_t n = points.size();
  if (n < 3 || div < 1) return points;
  std::vector<float> p(n), x(n), y(n), a(n), b(n);
  for (size_t i = 0; i < n; ++i) {
    x[i] = points[i].x;
    y[i] = points[i].y;
  }
  maketable2(p, x, y, a, b);
  const size_t steps = static_cast<size_t>(div) * n;
  std::vector<plat::Vec2> out;
  out.reserve(steps + 1);
  for (size_t i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(steps);
    out.push_back(Spline2(t, p, x, y, a, b));
  }
  return out;
}

}  // namespace TellunTln
