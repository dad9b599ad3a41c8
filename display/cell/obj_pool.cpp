// The object-work pool: 32 works in 8 ordering levels. Killing only marks a work; after the
// move pass the dead are unlinked, cleared and put at the end of the pool.
#include <algorithm>

#include "display/cell/nitro_cell_drawer.h"
#include "display/nitro/korvex_system_layer.h"
#include "platform/log.h"

namespace kx::nitro {

// The 32 works are allocated once and reused on later calls. The levels are emptied and the pool
// is refilled in slot order.
void KorvexSystemLayer::KX_InitObjWork() {
  for (auto& w : ObjWork) {
    if (!w) {
      w = std::make_unique<OBJ_WORK>();
    } else if (!w->killed()) {
      KX_CellAnimInit(w->pCellAnim);
      w->be_flag = BE_DESTROY;
      w->obj_id = 0;
    }
  }
  clearDeadWork();
  // Without a move table, objMoveMain and the two searches do nothing.
  pMoveFuncArray = nullptr;
  for (auto& l : WorkOT.list) l.clear();
  WorkOT.pool.clear();
  WorkOT.free.clear();
  for (auto& w : ObjWork) WorkOT.pool.push_back(w.get());
}

// Returns null when all works are in use. The work taken belongs to no level until
// KX_RegistObjWork, and is not moved before then. Freed works go to the back, so the one freed
// longest ago is reused first.
OBJ_WORK* KorvexSystemLayer::KX_GetObjWork() {
  if (WorkOT.pool.empty()) return nullptr;
  OBJ_WORK* w = WorkOT.pool.front();
  WorkOT.pool.pop_front();
  return w;
}

void KorvexSystemLayer::KX_RegistObjWork(OBJ_WORK* work, int level) {
  if (!work) return;
  // A negative level means the work's own kind.
  if (level < 0) level = work->kind;
  if (level >= OT_LEVEL_NUM) {
    plat::LogError("object work: no ordering level " + std::to_string(level));
    return;
  }
  WorkOT.list[static_cast<size_t>(level)].push_back(work);
  work->ot_level = static_cast<std::uint8_t>(level);
  work->be_flag |= BE_ALIVE;
}

void KorvexSystemLayer::KX_PutObjWork(OBJ_WORK* work) {
  if (!work || work->killed()) return;
  KX_CellAnimInit(work->pCellAnim);
  // Replaces the whole flag word, so the alive and visible bits go too and the passes skip the
  // work. It stays in its level list, which keeps a kill during the move pass from disturbing the
  // loop.
  work->be_flag = BE_DESTROY;
  work->obj_id = 0;
}

void KorvexSystemLayer::KX_PutAllObjWork() {
  for (auto& l : WorkOT.list)
    for (OBJ_WORK* w : l)
      if (w->be_flag & BE_ALIVE) KX_PutObjWork(w);
  // Unlinking waits until the loops end, since it erases from the lists they walk.
  clearDeadWork();
}

void KorvexSystemLayer::clearDeadWork() {
  for (auto& slot : ObjWork) {
    OBJ_WORK* w = slot.get();
    if (!w || !w->killed()) continue;
    // A work already in the pool must not be appended twice, or it could be handed out to two
    // users.
    if (std::find(WorkOT.pool.begin(), WorkOT.pool.end(), w) != WorkOT.pool.end()) continue;
    if (w->ot_level < OT_LEVEL_NUM) {
      auto& l = WorkOT.list[w->ot_level];
      auto it = std::find(l.begin(), l.end(), w);
      if (it != l.end()) l.erase(it);
    }
    // Clearing resets ot_level and the destroy flag, so it has to follow the unlinking that reads
    // them.
    w->Clear();
    WorkOT.pool.push_back(w);
  }
}

// The lowest level is searched first, and killed works still in a list are passed over.
OBJ_WORK* KorvexSystemLayer::KX_FindObjWork(std::uint32_t objId) {
  if (!pMoveFuncArray) return nullptr;
  for (auto& l : WorkOT.list)
    for (OBJ_WORK* w : l)
      if (w->obj_id == objId && !w->killed()) return w;
  return nullptr;
}

OBJ_WORK* KorvexSystemLayer::KX_FindSeqId(std::uint32_t seqId) {
  if (!pMoveFuncArray) return nullptr;
  for (auto& l : WorkOT.list)
    for (OBJ_WORK* w : l)
      if (w->pCellAnim.seqId == seqId) return w;
  return nullptr;
}

// The range is inclusive and clipped to the levels that exist: -2 to 20 yields levels 0 to 7. The
// pointers refer to the live lists, not to copies.
std::vector<std::vector<OBJ_WORK*>*> KorvexSystemLayer::GetRangeObjWorkList(int from, int to) {
  std::vector<std::vector<OBJ_WORK*>*> out;
  for (int l = std::max(from, 0); l <= to && l < OT_LEVEL_NUM; ++l) out.push_back(&WorkOT.list[static_cast<size_t>(l)]);
  return out;
}

void KorvexSystemLayer::objMoveMain() {
  if (!pMoveFuncArray) return;
  for (auto& l : WorkOT.list) {
    // Works appended during the pass to this or a later level move in the same pass.
    for (size_t j = 0; j < l.size(); ++j) {
      OBJ_WORK* w = l[j];
      if (!(w->be_flag & BE_ALIVE)) continue;
      if (w->kind >= OT_LEVEL_NUM || !(*pMoveFuncArray)[w->kind]) {
        plat::LogError("object work of kind " + std::to_string(w->kind) + " has no move function");
        continue;
      }
      (*pMoveFuncArray)[w->kind](*w);
    }
  }
}

}  // namespace kx::nitro
