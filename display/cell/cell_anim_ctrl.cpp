// The system layer's cell-animation operations: start, step, reset and free the sequence a
// control plays. Every sequence change makes a new drawer; the parsed asset is shared.
#include "display/cell/nitro_cell_drawer.h"
#include "display/nitro/korvex_system_layer.h"
#include "platform/log.h"
#include "tables/display/object_table.h"
#include "tables/display/parts_table.h"
#include "tables/display/sequence_table.h"

namespace kx::nitro {

// A nonzero engine id selects m_G2S, zero m_G2. The result can be null before the engines exist,
// so callers check it.
NitroGraphic2D* KorvexSystemLayer::EngineOf(std::uint16_t proxyId) const {
  return kx::tables::VRKCELLPROXY_GET_ENGINEID(proxyId) ? m_G2S : m_G2;
}

// Disposes explicitly instead of just dropping the reference, because another one, such as
// info.drawer, may still name the same drawer. An empty reference is left alone.
void KorvexSystemLayer::FreeDrawer(CellDrawerRef& drawer) {
  if (!drawer) return;
  drawer->Clear();
  drawer->SetPos(0, 0, true);
  drawer->Dispose();
  drawer = nullptr;
}

void KorvexSystemLayer::KX_CellAnimInit(KX_CellAnimCtrl& ctrl) {
  ctrl.Clear();
  FreeDrawer(ctrl.animCtrl);
}

void KorvexSystemLayer::KX_CellAnimSetupEx(KX_CellAnimCtrl& ctrl, std::uint32_t objId, int seqId) {
  const kx::tables::KX_CellAnimInfo* row = kx::tables::FindCellAnimInfo(objId);
  // An unknown object leaves the control as it was, its running sequence included.
  if (!row) return;
  KX_CellAnimInit(ctrl);
  ctrl.info.proxyId = row->proxyId;
  ctrl.info.bgPrio = row->bgPrio;
  ctrl.info.objPrio = row->objPrio;
  ctrl.info.posX = row->posX;
  ctrl.info.posY = row->posY;
  // A negative seqId takes the row's own sequence. Zero is not a default: KX_CellAnimSeqSet
  // refuses it, and the control is left without a new drawer.
  KX_CellAnimSeqSet(ctrl, seqId < 0 ? row->seqId : static_cast<std::uint32_t>(seqId));
}

bool KorvexSystemLayer::KX_CellAnimSeqSet(KX_CellAnimCtrl& ctrl, std::uint32_t seqId) {
  // The three lookups come before any change, so an unknown sequence leaves the current one
  // playing. A failure further down returns false as well, but by then seqId is set and the old
  // drawer is gone.
  if (seqId == 0) return false;
  const kx::tables::KX_CellAnimSeqInfo* seq = kx::tables::FindCellAnimSeq(seqId);
  if (!seq) return false;
  std::optional<std::string_view> key = kx::tables::CellAnimPartsKey(seq->partsId);
  if (!key) return false;
  ctrl.seqId = static_cast<std::uint16_t>(seqId);
  const std::uint16_t proxy = ctrl.info.proxyId;
  auto asset = key->empty() ? nullptr : IpnceLoader::Load(std::string(*key));
  ctrl.info.drawer = nullptr;
  FreeDrawer(ctrl.animCtrl);
  NitroGraphic2D* engine = EngineOf(proxy);
  if (!asset || !engine) {
    if (key->empty()) plat::LogError("sequence " + std::to_string(seqId) + " names no cell asset");
    if (!engine) plat::LogError("cell sequence " + std::to_string(seqId) + " started before the engines exist");
    return false;
  }
  ctrl.animCtrl = engine->CreateCellObj(std::move(asset));
  // Both references must name the same drawer: stepping goes through animCtrl, while the cell
  // manager draws through info.
  ctrl.info.drawer = ctrl.animCtrl;
  ctrl.animCtrl->PlayAnim(seq->seqNo, 0, 0);
  // The manager puts cellIdx on the drawer whenever the two differ, so it has to follow the
  // animation here and after each step.
  ctrl.info.cellIdx = static_cast<std::uint16_t>(ctrl.animCtrl->NowSpriteIndex());
  ctrl.seqCmd = ctrl.animCtrl->GetAttribute();
  ctrl.animCtrl->SetPriority(static_cast<std::int8_t>(ctrl.info.bgPrio), 0);
  return true;
}

bool KorvexSystemLayer::KX_CellAnimSeqMove(KX_CellAnimCtrl& ctrl) {
  NitroCellDrawer* d = ctrl.animCtrl.get();
  if (!d) return false;
  if (d->IsAnimPlaying() && d->UpdateAnim()) {
    ctrl.info.cellIdx = static_cast<std::uint16_t>(d->NowSpriteIndex());
    ctrl.seqCmd = d->GetAttribute();
  }
  // Asked again after the update, so the step that ends a sequence already returns false.
  return d->IsAnimPlaying();
}

void KorvexSystemLayer::KX_CellAnimSetPlayMode(KX_CellAnimCtrl& ctrl, int playMode) {
  if (!ctrl.animCtrl) return;
  // A mode other than 0 or 1 keeps the present loop setting.
  if (playMode == 1)
    ctrl.animCtrl->SetAnimLoop(true);
  else if (playMode == 0)
    ctrl.animCtrl->SetAnimLoop(false);
}

void KorvexSystemLayer::KX_CellAnimSeqReset(KX_CellAnimCtrl& ctrl) {
  if (!ctrl.animCtrl) return;
  ctrl.animCtrl->RestartAnim();
  if (ctrl.animCtrl->IsAnimLoop()) ctrl.info.cellIdx = static_cast<std::uint16_t>(ctrl.animCtrl->NowSpriteIndex());
}

void KorvexSystemLayer::KX_CellAnimSeqResetLoop(KX_CellAnimCtrl& ctrl) {
  // Unlike KX_CellAnimSeqReset, this restarts looping sequences only, and skips a control whose
  // seqId KX_CellAnimResetProxy has zeroed.
  if (ctrl.seqId == 0 || !ctrl.animCtrl || !ctrl.animCtrl->IsAnimLoop()) return;
  ctrl.animCtrl->RestartAnim();
  ctrl.info.cellIdx = static_cast<std::uint16_t>(ctrl.animCtrl->NowSpriteIndex());
}

void KorvexSystemLayer::KX_CellAnimResetProxy(KX_CellAnimCtrl& ctrl) {
  ctrl.seqId = 0;
  // The drawer is emptied but not disposed; both references stay until the next KX_CellAnimSeqSet
  // replaces it.
  if (ctrl.info.drawer) ctrl.info.drawer->Clear();
}

std::uint8_t KorvexSystemLayer::KX_GetKindByInfoTbl(std::uint32_t objId) {
  const auto* row = kx::tables::FindCellAnimInfo(objId);
  // An unknown object gives 0, the same as a row that holds 0.
  return row ? row->kind : 0;
}

std::uint8_t KorvexSystemLayer::KX_GetIdByInfoTbl(std::uint32_t objId) {
  const auto* row = kx::tables::FindCellAnimInfo(objId);
  return row ? row->id : 0;
}

VNS_CellRegInfo KorvexSystemLayer::KX_CellRegInfoClone(const VNS_CellRegInfo& src, std::uint32_t seqId) {
  NitroGraphic2D* engine = EngineOf(src.proxyId);
  // The copy gets a drawer of its own on the same parsed data, so it can animate apart from the
  // source.
  CellDrawerRef d = src.drawer && engine ? engine->CreateCellObj(src.drawer->Data()) : nullptr;
  if (!d) {
    plat::LogError("cell copy of a cell without a drawer");
    VNS_CellRegInfo copy = src;
    // Without this the copy would share the source's drawer; with null, VnsCellRegistOT passes it
    // over.
    copy.drawer = nullptr;
    return copy;
  }
  VNS_CellRegInfo copy = src.Clone(d);
  if (const auto* seq = kx::tables::FindCellAnimSeq(seqId)) d->PlayAnim(seq->seqNo, 0, 0);
  return copy;
}

void KorvexSystemLayer::KX_CellRegInfoFree(VNS_CellRegInfo& info) {
  // Meant for a record that owns its drawer, as a clone does. On a control's info it would dispose
  // the drawer animCtrl still plays.
  FreeDrawer(info.drawer);
  info.Clear();
}

void KorvexSystemLayer::updateSeqCmd(KX_CellAnimCtrl& ctrl) {
  // Reads the attribute again without stepping the animation.
  if (ctrl.animCtrl) ctrl.seqCmd = ctrl.animCtrl->GetAttribute();
}

}  // namespace kx::nitro
