/*
 * Builds an evidence entry from the static tables, turning its hit boxes into float matrices once,
 * and makes the working clones that share those matrices.
 */
#include "scenario/evidence_info.h"

#include "display/nitro/fx_convert.h"

namespace kx::scenario {

EVIDENCE_INFO::EVIDENCE_INFO(std::span<const std::uint32_t> model, std::uint32_t msg, float scale, plat::Vec3 ipos,
                             plat::Quat iquat, plat::Vec3 cpos, plat::Quat cquat, EvidenceInitFunc init,
                             EvidenceStepFunc demo, EvidenceStepFunc click,
                             std::span<const kx::tables::MtxFx43> hits)
    : pModel(model), msgId(msg), i_scale(scale), i_pos(ipos), i_quat(iquat), c_pos(cpos), c_quat(cquat),
      initFunc(init), demoFunc(demo), onClick(click) {
  if (hits.empty()) return;
  auto boxes = std::make_shared<std::vector<plat::Mat4>>();
  boxes->reserve(hits.size());
  for (const auto& h : hits) boxes->push_back(CalcMatrix(h));
  pHit = std::move(boxes);
  // One byte holds the count, so a list of 256 would read as 0 and none of its boxes would be
  // tested.
  hit_num = static_cast<std::uint8_t>(hits.size());
}

plat::Mat4 EVIDENCE_INFO::CalcMatrix(const kx::tables::MtxFx43& orgin) {
  const kx::nitro::MtxFx43 m(orgin._00, orgin._01, orgin._02, orgin._10, orgin._11, orgin._12, orgin._20, orgin._21,
                             orgin._22, orgin._30, orgin._31, orgin._32);
  // Scaling from the left negates the third row; from the right it would negate the third column
  // instead.
  return plat::Mat4::Scale({1, 1, -1}) * kx::nitro::FxExt::ToQuillonMatrix4x4(m);
}

std::shared_ptr<EVIDENCE_INFO> EVIDENCE_INFO::Clone() const {
  // The empty hit list keeps the constructor from converting boxes; the pointer and count are
  // taken over below.
  auto c = std::make_shared<EVIDENCE_INFO>(pModel, msgId, i_scale, i_pos, i_quat, c_pos, c_quat, initFunc, demoFunc,
                                           onClick, std::span<const kx::tables::MtxFx43>{});
  c->pHit = pHit;
  c->hit_num = hit_num;
  return c;
}

}  // namespace kx::scenario
