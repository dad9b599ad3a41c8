#pragma once
// What the character scenes share: finding and killing the other works of a work's own object
// id, the speaking character's state, and the random source of the trembling figure.
#include <cstdint>

#include "engine/korvex.h"
#include "platform/host.h"
#include "platform/random.h"
#include "scenario/scene_object_programs.h"

namespace kx::scenario::scenes {

// Another live work with w's object id; w itself is never found.
inline OBJ_WORK* FindOther(Korvex& k, OBJ_WORK& w) {
  const std::uint16_t id = w.obj_id;
  w.obj_id = 0;
  OBJ_WORK* o = k.KX_FindObjWork(id);
  w.obj_id = id;
  return o;
}

inline bool Has(const OBJ_WORK& w, std::uint32_t bits) { return (w.be_flag & bits) != 0; }
inline bool PlayerMoving(const Korvex& k) { return k.Obj.pPlayerWk && Has(*k.Obj.pPlayerWk, OBJ_WORK::BE_MOVE); }
inline bool PlayerShown(const Korvex& k) { return k.Obj.pPlayerWk && Has(*k.Obj.pPlayerWk, OBJ_WORK::BE_TRANS); }
inline void SetPlayerMotion(Korvex& k, std::uint16_t seqId) { k.Obj.KX_ObjMotionSetEx(k.Obj.pPlayerWk, seqId, false); }

inline int RandomBelow(int n) {
  static plat::Random own;
  return (plat::Host::HasInstance() ? plat::Host::Instance().random() : own).Range(0, n);
}

}  // namespace kx::scenario::scenes
