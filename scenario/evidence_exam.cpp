// The examination's side of the engine: the table built once, the start of an examination and
// the links the examination window calls.
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"
#include "scenario/evidence.h"
#include "engine/evidence_links.h"

namespace kx::scenario {

Evidence::Evidence(Korvex& k) : k_(k) { evidence_tbl(); }

bool Evidence::StartExamination() {
  const std::uint8_t id = eviwk.model_id;
  if (id >= kRows) {
    // A damaged save or detail view: no entry, so no model and no hot spot.
    plat::LogError("evidence " + std::to_string(id) + " has no entry in the evidence table; nothing is examined");
    eviwk.Clear();
    return false;
  }
  auto copy = EvidenceInfoTbl[id].Clone();
  kx::graphics::OBJ3D_WORK* model = copy->pModel.empty() ? nullptr : k_.Model.KX_LoadModel(copy->pModel);
  EvidenceDemoInit(std::move(copy), model);
  return model != nullptr;
}

std::shared_ptr<Evidence> InstallEvidence(Korvex& k) {
  auto ev = std::make_shared<Evidence>(k);
  auto& l = k.Evidence();
  l.Set_evidence_id = [ev](std::uint8_t id) { ev->Set_evidence_id(id); };
  l.Get_evidence_id = [ev] { return ev->Get_evidence_id(); };
  l.Start = [ev] { return ev->StartExamination(); };
  l.EvidenceHitCheck = [ev](int x, int y) { return ev->EvidenceHitCheck(x, y); };
  l.EvidenceDemoReset = [ev] { ev->EvidenceDemoReset(); };
  l.EvidenceDemoSkipOff = [ev] { ev->EvidenceDemoSkipOff(); };
  l.EvidenceDemoMain = [ev] { return ev->EvidenceDemoMain(); };
  l.MessageId = [ev] { return ev->eviwk.pInfo ? ev->eviwk.pInfo->msgId : 0u; };
  l.Model = [ev] { return ev->eviwk.pModel; };
  l.Entry = [ev] {
    kx::engine::EvidenceEntry e;
    if (const auto& info = ev->eviwk.pInfo) e.i_pos = info->i_pos, e.msgId = info->msgId, e.demoFunc = info->demoFunc != nullptr;
    return e;
  };
  l.End = [ev] { ev->eviwk.Clear(); };
  return ev;
}

}  // namespace kx::scenario
