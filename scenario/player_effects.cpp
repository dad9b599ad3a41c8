// Effect overlays on the speaking character, paired with its motions, and the one-shot
// effect that ends with its sequence.
#include <span>

#include "engine/korvex.h"
#include "scenario/scene_object_programs.h"
#include "tables/engine/display_tables.h"
#include "tables/generated/cell_objects_data.h"

namespace kx::scenario {

namespace {

struct SealPair {
  std::uint16_t player, overlay;
};

// The table's (player sequence, overlay sequence) pairs up to its closing 0.
template <class F>
void ForEachSealPair(F&& f) {
  const auto& t = kx::tables::player_seal_tbl;
  for (std::size_t i = 0; i + 1 < t.size() && t[i] != 0; i += 2) f(SealPair{t[i], t[i + 1]});
}

bool IsOverlay(const OBJ_WORK& w) { return w.kind == kx::tables::OBJKIND_SET && w.id == SET_PLEFFECT; }

std::uint8_t OverlayPriority(const Korvex& k, std::uint16_t seqId) {
  if (seqId >= 692 && seqId <= 694) return 4;
  if (seqId == 699) return 2;
  const OBJ_WORK* pl = k.Obj.pPlayerWk;
  return static_cast<std::uint8_t>((pl ? pl->pCellAnim.info.objPrio : 0) - 1);
}

}  // namespace

void PlayerEffectSet(Korvex& k) {
  const std::uint16_t seq = GetPlayerSeqId(k);
  ForEachSealPair([&](SealPair p) {
    if (p.player != seq) return;
    OBJ_WORK* w = k.Obj.KX_ObjSet(kx::tables::OBJID_PLEFFECT);
    if (!w) return;
    w->seal().set_seqPl(p.player);
    w->seal().set_seqId(p.overlay);
  });
}

bool sealNeedCheck(const Korvex& k, OBJ_WORK& w) {
  const std::uint16_t seq = GetPlayerSeqId(k), overlay = w.seal().seqId();
  bool paired = false;
  ForEachSealPair([&](SealPair p) { paired = paired || (p.player == seq && p.overlay == overlay); });
  return paired;
}

OBJ_WORK* sealDupCheck(Korvex& k, const OBJ_WORK& w, std::uint32_t /*target*/, std::uint16_t seqId) {
  for (auto* list : k.GetRangeObjWorkList(0, 7))
    for (OBJ_WORK* o : *list)
      if (o != &w && IsOverlay(*o) && o->seal().seqId() == seqId) return o;
  return nullptr;
}

void Set05(Korvex& k, OBJ_WORK& w) {
  auto seal = w.seal();
  // A bare overlay made by the script only makes the proper ones.
  if (w.free32().Get(0) == 0) {
    PlayerEffectSet(k);
    k.KX_PutObjWork(&w);
    return;
  }
  if (!sealNeedCheck(k, w)) {
    k.KX_PutObjWork(&w);
    return;
  }
  if (w.rno0 == 0) {
    if (sealDupCheck(k, w, 0, seal.seqId())) {
      // Emptied first, so that the other one's check does not find this one.
      seal.set_seqPl(0);
      seal.set_seqId(0);
      k.KX_PutObjWork(&w);
      return;
    }
    k.KX_CellAnimSeqSetEx(w.pCellAnim, seal.seqId());
    k.Obj.KX_ObjColorEffectSet(w);
    w.pCellAnim.info.objPrio = OverlayPriority(k, seal.seqId());
    if (seal.seqId() == 699 && seal.seqPl() == 700) {
      w.pCellAnim.info.cellIdx = 6;  // a still frame
      w.be_flag &= ~OBJ_WORK::BE_MOVE;
    }
    w.rno0 = 1;
  }
  syncPlayer(k, w, OBJ_WORK::BE_SEAL);
  w.ResetEffectFunc();
  k.Obj.KX_ObjColorEffectSet(w);
}

void Set08(Korvex& k, OBJ_WORK& w) {
  if (!(w.be_flag & OBJ_WORK::BE_MOVE)) k.KX_PutObjWork(&w);
}

}  // namespace kx::scenario
