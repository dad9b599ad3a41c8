// The hot spots' screen-space test: each box's unit quad placed in the model, projected onto
// the touch screen and tested against the cursor.
#include <algorithm>
#include <array>
#include <utility>

#include "engine/korvex.h"
#include "scenario/evidence.h"
#include "tables/engine/evidence_tables.h"

namespace kx::scenario {

namespace {

// The model's placement under the model root: the node's as the drawer last set it, else the
// work's own (a model not drawn yet is placed where it will be drawn).
plat::Mat4 Placement(const kx::graphics::OBJ3D_WORK& w) {
  if (w.mesh) return plat::Mat4::TRS(w.mesh->localPosition, w.mesh->localRotation, w.mesh->localScale);
  return plat::Mat4::TRS(w.pos, w.q, w.scale);
}

// The quad's outline, V1 to V2, V3 to V1, V0 to V3 and V2 to V0.
constexpr std::array<std::pair<std::size_t, std::size_t>, 4> kEdges{{{1, 2}, {3, 1}, {0, 3}, {2, 0}}};

plat::Vec3 Apply(const plat::Mat4& m, const kx::tables::Vec3f& p) {
  return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
          m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
          m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3)};
}

}  // namespace

std::uint8_t Evidence::EvidenceHitCheck(int tx, int ty) {
  if (eviwk.pModel == nullptr || !eviwk.pInfo || !eviwk.pInfo->pHit) return 0;
  const EVIDENCE_INFO& info = *eviwk.pInfo;
  const plat::Mat4 t = Placement(*eviwk.pModel);
  const plat::Vec3 o = k_.Model.RootPosition;  // the root's world place: it has no parent
  const float x = static_cast<float>(tx), y = static_cast<float>(ty);
  const std::size_t n = std::min<std::size_t>(info.hit_num, info.pHit->size());
  for (std::size_t i = 0; i < n; ++i) {
    const plat::Mat4 m = t * (*info.pHit)[i];
    std::array<plat::Vec3, 4> v;
    for (std::size_t c = 0; c < 4; ++c) v[c] = calcScreenPos(o + Apply(m, kx::tables::quad_tbl[c]));
    // Strictly inside all four edges, taken clockwise on the screen: an edge itself is outside,
    // and a quad seen from behind runs the other way round.
    bool inside = true;
    for (const auto& [a, b] : kEdges) {
      const plat::Vec3& A = v[a];
      const plat::Vec3& B = v[b];
      if (!(calcCrossZ(x - A.x, y - A.y, B.x - A.x, B.y - A.y) < 0)) {
        inside = false;
        break;
      }
    }
    if (!inside) continue;
    eviwk.hit_id = static_cast<std::uint8_t>(i);
    if (info.onClick == nullptr) return 1;
    return (this->*info.onClick)(eviwk) ? 1 : 0;
  }
  return 0;
}

plat::Vec3 Evidence::calcScreenPos(const plat::Vec3& worldPos) const {
  const auto& cam = k_.Model.CameraWork;
  if (!cam) return {};
  const plat::Mat4 view = cam->ViewMatrix();
  const plat::Vec3 eye = view.TransformPoint(worldPos);
  const plat::Vec3 ndc = (cam->ProjectionMatrix() * view).TransformPoint(worldPos);
  const float vx = (ndc.x + 1) * 0.5f, vy = (ndc.y + 1) * 0.5f, vz = -eye.z;  // the view looks down -z
  int tw = 0, th = 0;
  cam->TargetSize(tw, th);
  const plat::Rect px = cam->PixelViewport();
  const float rx = px.x / static_cast<float>(tw), rw = px.width / static_cast<float>(tw);
  const float rh = px.height / static_cast<float>(th), ry = 1 - (px.y + px.height) / static_cast<float>(th);
  return {vx * 256 * rw + rx * 256, (1 - vy) * 192 * rh + (1 - ry - rh) * 192, vz};
}

}  // namespace kx::scenario
