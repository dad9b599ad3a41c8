#include "engine/quad_hit.h"

#include <array>
#include <cstdint>

#include "display/cell/korvex_obj.h"

namespace kx::engine {
namespace {

struct V {
  std::int32_t x, y;
};
std::int32_t Cross(V m, V n) { return m.x * n.y - m.y * n.x; }
V Sub(std::uint16_t ax, std::uint16_t ay, std::uint16_t bx, std::uint16_t by) {
  return {std::int32_t(ax) - bx, std::int32_t(ay) - by};
}

}  // namespace

bool Hit_ck_point4(kx::nitro::POINT p, const kx::tables::POINT4& c) {
  // From corner 0 the point must lie right of edge 0-1 and left of 0-3; from corner 2 left of
  // 2-1 and right of 2-3. Zero is on the edge and counts.
  const V d = Sub(p.x, p.y, c.x0, c.y0), a = Sub(c.x1, c.y1, c.x0, c.y0), b = Sub(c.x3, c.y3, c.x0, c.y0);
  if (Cross(a, d) < 0) return false;
  if (Cross(b, d) > 0) return false;
  const V e = Sub(p.x, p.y, c.x2, c.y2), u = Sub(c.x1, c.y1, c.x2, c.y2), v = Sub(c.x3, c.y3, c.x2, c.y2);
  if (Cross(u, e) > 0) return false;
  return Cross(v, e) >= 0;
}

bool ObjHitCheck2(const kx::nitro::RECT& r, const kx::tables::POINT4& q) {
  using kx::nitro::POINT;
  const auto x = static_cast<std::uint16_t>(r.x), y = static_cast<std::uint16_t>(r.y);
  const auto xr = static_cast<std::uint16_t>(r.x + r.w), yb = static_cast<std::uint16_t>(r.y + r.h);
  const std::array<POINT, 4> box = {POINT(x, y), POINT(xr, y), POINT(xr, yb), POINT(x, yb)};
  const std::array<POINT, 4> quad = {POINT(q.x0, q.y0), POINT(q.x1, q.y1), POINT(q.x2, q.y2), POINT(q.x3, q.y3)};
  if (Hit_ck_point4(box[0], q)) return true;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (kx::nitro::KorvexObj::ckTwoLine(quad[i], quad[(i + 1) % 4], box[j], box[(j + 1) % 4])) return true;
  // Without this a spot smaller than the box, lying under it, could never be touched.
  for (const POINT& v : quad)
    if (v.x >= x && v.x <= xr && v.y >= y && v.y <= yb) return true;
  return false;
}

}  // namespace kx::engine
