#pragma once
// The records of the 3D examination: one evidence entry (its model, message, poses, handlers
// and hit boxes), the examination's work, and the conversions from the handheld's fixed-point
// poses into engine coordinates (its z axis points the other way).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "display/graphics/model3d_interp.h"
#include "display/graphics/model3d_work.h"
#include "platform/math.h"
#include "tables/engine/evidence_records.h"

namespace kx::scenario {

class Evidence;
struct EVIDEMO_WORK;

// Handlers bound to the examination; member pointers so that a click handler can tell which
// creation handler a copy carries.
using EvidenceInitFunc = void (Evidence::*)(EVIDEMO_WORK&);
using EvidenceStepFunc = bool (Evidence::*)(EVIDEMO_WORK&);

constexpr plat::Vec3 _POS(float x, float y, float z) { return {x, y, -z}; }
constexpr float _SCALE(float s) { return s; }
// The conjugate of (x, y, -z, w) / 4096: every stored rotation is of unit length.
constexpr plat::Quat _ROTATE(std::int32_t w, std::int32_t x, std::int32_t y, std::int32_t z) {
  const kx::tables::Quaternion q = kx::tables::_ROTATE(w, x, y, z);
  return {q.x, q.y, q.z, q.w};
}
constexpr plat::Quat ToQuat(const kx::tables::Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
constexpr plat::Vec3 ToVec(const kx::tables::Vec3f& v) { return {v.x, v.y, v.z}; }
// Degrees, turned about z, then x, then y; kept as they are (no z flip).
inline plat::Quat EULER(float x, float y, float z) { return kx::graphics::EulerToQuat({x, y, z}); }

struct EVIDENCE_INFO {
  std::span<const std::uint32_t> pModel;  // shared with the static tables
  std::uint32_t msgId = 0;
  float i_scale = 1;
  plat::Vec3 i_pos{};
  plat::Quat i_quat{};
  plat::Vec3 c_pos{};
  plat::Quat c_quat{};
  EvidenceInitFunc initFunc = nullptr;
  EvidenceStepFunc demoFunc = nullptr;
  EvidenceStepFunc onClick = nullptr;
  std::shared_ptr<const std::vector<plat::Mat4>> pHit;  // shared by a row and its clones
  std::uint8_t hit_num = 0;

  EVIDENCE_INFO() = default;
  EVIDENCE_INFO(std::span<const std::uint32_t> model, std::uint32_t msg, float scale, plat::Vec3 ipos,
                plat::Quat iquat, plat::Vec3 cpos, plat::Quat cquat, EvidenceInitFunc init,
                EvidenceStepFunc demo, EvidenceStepFunc click, std::span<const kx::tables::MtxFx43> hits);

  // The 4x3 fixed-point box as a 4x4 float matrix, its third row negated.
  static plat::Mat4 CalcMatrix(const kx::tables::MtxFx43& orgin);
  // A copy the handlers may rewrite; the hit boxes stay shared.
  std::shared_ptr<EVIDENCE_INFO> Clone() const;
};

struct EVIDEMO_WORK {
  std::uint8_t rno = 0;
  std::uint8_t cnt = 0;
  std::uint8_t model_id = 0;
  std::uint8_t hit_id = 0;
  std::shared_ptr<EVIDENCE_INFO> pInfo;
  kx::graphics::OBJ3D_WORK* pModel = nullptr;  // owned by the model service
  kx::graphics::QuatSlerp qs;
  kx::graphics::PosLerp pl;
  std::uint8_t demoSkip = 0;

  void Clear() {
    pInfo.reset();
    pModel = nullptr;
    rno = cnt = model_id = hit_id = demoSkip = 0;
    qs.Clear();
    pl.Clear();
  }
};

}  // namespace kx::scenario
