// One character's break effect: a front layer drawn once a frame by its own program and a back
// layer that carries the front layer's object id, so that both end together.
#include "scenario/character_scene_shared.h"
#include "scenario/character_scenes.h"
#include "tables/generated/cell_objects_data.h"

namespace kx::scenario {

using namespace scenes;
namespace t = kx::tables;

namespace {
constexpr std::uint16_t SEQ_BREAK = 832, SEQ_FRONT = 833, SEQ_BACK = 834;
}  // namespace

void SoraneBreakSP(Korvex& k, std::uint16_t seqId) {
  if (seqId != SEQ_BREAK) return;
  k.Obj.KX_ObjKill(t::OBJID_SORANE_SP);
  k.Obj.KX_ObjSet(t::OBJID_SORANE_SP);
}

void Set23(Korvex& k, OBJ_WORK& w) {
  const bool back = w.pTgt.Get<OBJ_WORK>() != nullptr;
  if (w.rno0 == 0) {
    w.rno0 = 1;
    if (back) {
      k.Obj.KX_ObjMotionSetEx(&w, SEQ_BACK, false);
    } else {
      OBJ_WORK* b = k.Obj.KX_ObjSet(t::OBJID_SORANE_SP_B);
      if (!b) {
        k.KX_PutObjWork(&w);
        return;
      }
      b->pTgt = &w;
      b->obj_id = t::OBJID_SORANE_SP;
      if (OBJ_WORK* pl = k.Obj.pPlayerWk) pl->pCellAnim.info.objPrio = 3;
      k.Obj.KX_ObjMotionSetEx(&w, SEQ_FRONT, false);
      w.be_flag &= ~OBJ_WORK::BE_TRANS;
    }
  }
  if (back) return;
  if (GetPlayerSeqId(k) != SEQ_BREAK) {
    if (OBJ_WORK* pl = k.Obj.pPlayerWk) pl->pCellAnim.info.objPrio = 4;
    k.Obj.KX_ObjKill(t::OBJID_SORANE_SP);
    return;
  }
  // Drawn here once; the display step after the program finds it hidden.
  w.be_flag |= OBJ_WORK::BE_TRANS;
  k.Obj.ObjDispCommon(w);
  w.be_flag &= ~OBJ_WORK::BE_TRANS;
}

}  // namespace kx::scenario
