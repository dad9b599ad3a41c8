// Parts some characters wear over the speaking character: a wrap in certain motions, an extra
// layer of two motion groups, and a hat with a small figure that walks the character right.
#include <array>

#include "script/script_error_log.h"
#include "scenario/character_scene_shared.h"
#include "scenario/character_scenes.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_display_data.h"

namespace kx::scenario {

using namespace scenes;
namespace t = kx::tables;

namespace {

// The closing 0 only ends the list: InWrapSet skips it, so player sequence 0 never counts as a
// wrap sequence.
constexpr std::array<std::uint16_t, 13> kWrapSeqs = {771, 772, 773, 774, 775, 776, 793, 794, 795, 796, 797, 798, 0};
constexpr std::array<std::uint16_t, 6> kWrapMotions = {799, 800, 801, 802, 803, 804};
constexpr std::int16_t WALK_END_X = 157;
constexpr std::int16_t WALK_STEP = 2;

bool InWrapSet(std::uint16_t seq) {
  for (std::uint16_t s : kWrapSeqs)
    if (s != 0 && s == seq) return true;
  return false;
}

// The hat table's entry of a player sequence: 106..108 and 615..618.
std::optional<std::size_t> HatEntry(std::uint16_t seq) {
  // The two ranges share one table without a gap: 106..108 give entries 0..2 and 615..618 give
  // 3..6, so 616 becomes 616 - 612 = 4.
  if (seq >= 106 && seq <= 108) return seq - 106u;
  if (seq >= 615 && seq <= 618) return seq - 612u;
  return std::nullopt;
}

bool InLayerSet(std::uint16_t seq) { return (seq >= 164 && seq <= 167) || (seq >= 524 && seq <= 527); }

}  // namespace

// Keeps the wrap in step with the player. While rno1 is set, the motion in free32 slot 1 is
// pending and the work waits until the player's sequence enters the wrap set. Slot 0 remembers the
// last sequence seen, and leaving the set ends a wrap that is not pending.
void Set30(Korvex& k, OBJ_WORK& w) {
  const std::uint16_t p = GetPlayerSeqId(k);
  auto f = w.free32();
  if (w.rno0 == 0 || Has(w, OBJ_WORK::BE_RELOADED)) {
    w.be_flag &= ~OBJ_WORK::BE_RELOADED;
    f.Set(0, 0);
    w.rno0 = 1;
    // Hidden until its motion starts.
    if (w.rno1 != 0) w.be_flag &= ~(OBJ_WORK::BE_TRANS | OBJ_WORK::BE_MOVE);
  }
  // Two passes at most: the first may start the pending motion and clear rno1, the second then
  // finds slot 0 equal to p and ends in the syncing branch.
  for (;;) {
    if (w.rno1 != 0 || f.Get(0) != p) {
      f.Set(0, p);
      if (!InWrapSet(p)) {
        if (w.rno1 == 0) k.KX_PutObjWork(&w);
        return;
      }
    }
    if (w.rno1 == 0) {
      if (PlayerShown(k))
        syncPlayer(k, w, OBJ_WORK::BE_OPTION);
      else if (k.Gwk.minuku_mode_on == 0)
        k.KX_PutObjWork(&w);
      return;
    }
    w.rno1 = 0;
    w.be_flag |= OBJ_WORK::BE_TRANS;
    k.Obj.KX_ObjMotionSetEx(&w, f.Get(1), true);
    w.rno0 = 1;
  }
}

// The index runs 0..5, so 2 means sequence 801. A live wrap is reused; a pending motion is only
// stored here, and Set30 starts it.
void demo_proc0a(Korvex& k, std::uint16_t motion, std::uint16_t pending) {
  if (motion >= kWrapMotions.size()) {
    kx::script::ScriptError("wrap motion " + std::to_string(motion) + " does not exist; no wrap is made");
    return;
  }
  OBJ_WORK* w = k.KX_FindObjWork(t::OBJID_RUMISAYA);
  if (!w) w = k.Obj.KX_ObjSet(t::OBJID_RUMISAYA);
  if (!w) return;
  if (pending != 0) {
    w->rno1 = 1;
    w->free32().Set(1, kWrapMotions[motion]);
  } else {
    k.Obj.KX_ObjMotionSetEx(w, kWrapMotions[motion], true);
  }
}

void Set33(Korvex& k, OBJ_WORK& w) {
  if (InLayerSet(GetPlayerSeqId(k)))
    syncPlayer(k, w, OBJ_WORK::BE_OPTION);
  else
    k.KX_PutObjWork(&w);
}

// 165 and 525 return before the kill, so a layer made for 164 or 524 lives on through them. Set33
// removes it once the sequence leaves both groups.
void SeijiSP(Korvex& k, std::uint16_t seqId) {
  std::uint16_t motion = 0;
  switch (seqId) {
    case 164: motion = 168; break;
    case 166: case 167: motion = 169; break;
    case 524: motion = 528; break;
    case 526: case 527: motion = 529; break;
    default: return;
  }
  k.Obj.KX_ObjKill(t::OBJID_SEIJI_SP);
  if (OBJ_WORK* w = k.Obj.KX_ObjSet(t::OBJID_SEIJI_SP)) k.Obj.KX_ObjMotionSetEx(w, motion, false);
}

void Set37(Korvex& k, OBJ_WORK& w) {
  const std::uint16_t p = GetPlayerSeqId(k);
  auto f = w.free32();
  if (w.rno0 == 0) {
    // MiharuSP has already set the motion for this sequence, so the first call only records it.
    w.rno0 = 1;
    f.Set(0, p);
  }
  if (p != f.Get(0)) {
    f.Set(0, p);
    const auto entry = HatEntry(p);
    if (!entry) {
      k.KX_PutObjWork(&w);
      return;
    }
    k.Obj.KX_ObjMotionSetEx(&w, t::boushi_seq_tbl[*entry], true);
  }
  syncPlayer(k, w, OBJ_WORK::BE_OPTION);
}

void Set36(Korvex& k, OBJ_WORK& w) {
  OBJ_WORK* pl = k.Obj.pPlayerWk;
  if (!pl) return;
  if (w.rno0 == 0) {
    w.rno0 = 1;
    w.pos_x = pl->pos_x;
  }
  // The walk counts on its own x and copies it to the player: from 154 it goes to 156, then 157
  // instead of 158, and stays there until sequence 617 or 130.
  w.pos_x = std::min<std::int16_t>(static_cast<std::int16_t>(w.pos_x + WALK_STEP), WALK_END_X);
  pl->pos_x = w.pos_x;
  const std::uint16_t seq = GetPlayerSeqId(k);
  if (seq == 617 || seq == 130) {
    pl->pos_x = WALK_END_X;
    k.KX_PutObjWork(&w);
  }
}

void MiharuSP(Korvex& k, std::uint16_t seqId) {
  OBJ_WORK* pl = k.Obj.pPlayerWk;
  if (!pl) return;
  if (const auto entry = HatEntry(seqId)) {
    pl->pos_x = WALK_END_X;
    k.Obj.KX_ObjKill(t::OBJID_MIHARU_SP);
    if (OBJ_WORK* w = k.Obj.KX_ObjSet(t::OBJID_MIHARU_SP)) k.Obj.KX_ObjMotionSetEx(w, t::boushi_seq_tbl[*entry], true);
    return;
  }
  // Made without killing an older one.
  if (seqId == 112 || seqId == 625) {
    k.Obj.KX_ObjSet(t::OBJID_PUPPET);
    return;
  }
  if (pl->player_id != 27 && pl->player_id != 5) return;
  if (const OBJ_WORK* walker = k.KX_FindObjWork(t::OBJID_PUPPET)) pl->pos_x = walker->pos_x;
}

}  // namespace kx::scenario
