// The save snapshot: the live work records copied into the save work, the objects into
// saved-object records, and the way back for the objects.
#include <memory>

#include "engine/korvex.h"
#include "engine/save/saved_records.h"
#include "tables/display/object_table.h"
#include "tables/generated/cell_objects_data.h"

using kx::nitro::OBJ_WORK;

void Korvex::CreateSaveWorkMain() { kx::engine::saved::SnapshotHalf<kx::engine::saved::Half::Main>(*this); }

void Korvex::CreateSaveWorkSub() { kx::engine::saved::SnapshotHalf<kx::engine::saved::Half::Sub>(*this); }

int Korvex::SaveObj(SaveObjBuffer& buffer) {
  // A save work copied from this one shares its records; filling them in place would
  // change that copy too.
  for (auto& rec : buffer) {
    if (!rec || rec.use_count() > 1) rec = std::make_shared<SAVEOBJ>();
    rec->Clear();
  }
  KX_SaveObjWork(buffer);
  return 0;
}

int Korvex::KX_SaveObjWork(SaveObjBuffer& buffer) {
  int n = 0;
  for (auto& level : WorkOT.list) {
    for (OBJ_WORK* w : level) {
      if (n == SAVE_WK::SVOBJ_NUM) return n;
      if (w->be_flag & OBJ_WORK::BE_NOSAVE) continue;
      // Killed earlier in this frame and not yet taken off the list: saving it would bring
      // back a work without its object id.
      if (w->killed()) continue;
      SAVEOBJ& rec = *buffer[static_cast<std::size_t>(n++)];
      w->pCellAnim.info.CopyTo(rec.info);
      rec.info.drawer = nullptr;  // drawers belong to the live objects
      rec.seqId = w->pCellAnim.seqId;
      w->CopyTo(rec.obj);
      rec.obj.pCellAnim.info.drawer = nullptr;
    }
  }
  return n;
}

void Korvex::KX_LoadObjWork(const SaveObjBuffer& buffer) {
  for (const auto& p : buffer) {
    if (!p || p->obj.kind == 0) break;
    const SAVEOBJ& rec = *p;
    OBJ_WORK* w = KX_GetObjWork();
    if (!w) continue;
    rec.obj.CopyTo(*w);
    w->pCellAnim.info.drawer = nullptr;
    w->be_flag |= OBJ_WORK::BE_RELOADED;
    KX_CellAnimInit(w->pCellAnim);
    KX_CellAnimSetupEx(w->pCellAnim, w->obj_id, 0);  // the placement only: the saved sequence starts below
    const kx::nitro::CellDrawerRef drawer = w->pCellAnim.info.drawer;
    rec.info.CopyTo(w->pCellAnim.info);
    w->pCellAnim.info.drawer = drawer;
    const std::uint16_t seq = (w->be_flag & OBJ_WORK::BE_SEAL) ? w->seal().seqId() : rec.seqId;
    KX_CellAnimSeqSet(w->pCellAnim, seq);
    w->pCellAnim.info.cellIdx = rec.info.cellIdx;
    KX_RegistObjWork(w, w->kind);
    if (w->kind == kx::tables::OBJKIND_PLAYER) Obj.pPlayerWk = w;
    Obj.colorCtrl(*w);
  }
  if (!KX_FindObjWork(kx::tables::OBJID_TABLE)) Obj.KX_ObjSet(kx::tables::OBJID_TABLE);
}

void Korvex::RestoreObj(const SaveObjBuffer& buffer) {
  KX_PutAllObjWork();
  KX_LoadObjWork(buffer);
}
