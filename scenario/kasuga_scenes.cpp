// One character's special motions: the wait motion reached through a transition, the flashing
// backgrounds during and before a damage motion, and the overlay of two motions.
#include "scenario/character_scene_shared.h"
#include "scenario/character_scenes.h"
#include "scenario/player_hooks.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_display_data.h"

namespace kx::scenario {

using namespace scenes;
namespace t = kx::tables;

namespace {

constexpr std::uint16_t SEQ_WAIT = 673, SEQ_TO_WAIT = 681, SEQ_ASR_A = 690, SEQ_ASR_B = 691, SEQ_DMG = 695;
constexpr std::uint16_t SEQ_BRK_1 = 697, SEQ_BRK_2 = 698;
constexpr std::uint16_t OVL_A = 701, OVL_B = 702;

// Either sign is enough: a status other than 0, or a film not yet finished.
bool MoviePlaying(Korvex& k) { return k.Movie.status != 0 || !k.Films().VXM_IsFinishedMovie(); }

// The story background counts as flashing unless it has settled on another picture than
// 26, 37 and 38.
bool FlashingBackground(const Korvex& k) {
  // Picture 40 at rest passes all three tests and is not flashing. Picture 26 fails its own test
  // and is, and so is any picture while Bg256_rno_0 is not 0.
  return !(isBgChangeAndReady(k, 26) && isBgChangeAndReady(k, 37) && isBgChangeAndReady(k, 38));
}

}  // namespace

bool isBgChangeAndReady(const Korvex& k, std::uint16_t bgNo) {
  const auto& bg = k.Bg.Bgwk[0];
  return bg.Bg256_no != bgNo && bg.Bg256_rno_0 == 0;
}

std::uint16_t KasugaTaikiSP(Korvex& k, OBJ_WORK& player, std::uint16_t seqId) {
  switch (seqId) {
    case SEQ_WAIT: {
      const std::uint16_t now = static_cast<std::uint16_t>(player.pCellAnim.seqId);
      // A wait asked for during the wait or its transition gives 673 directly, so the transition
      // does not start over. From another motion the answer is 681, which Set18 follows until it
      // ends.
      if (now == SEQ_WAIT || now == SEQ_TO_WAIT) return SEQ_WAIT;
      k.Obj.KX_ObjSet(t::OBJID_KASUGA_SP);
      return SEQ_TO_WAIT;
    }
    case SEQ_ASR_A:
    case SEQ_ASR_B:
      // The overlay object is set once; when the motion changes between 690 and 691, Set1b swaps
      // the overlay itself.
      if (!k.KX_FindObjWork(t::OBJID_KASUGA_ASR)) {
        player.pCellAnim.info.objPrio = 5;
        k.Obj.KX_ObjSet(t::OBJID_KASUGA_ASR);
      }
      return seqId;
    case SEQ_DMG:
      if (!k.KX_FindObjWork(t::OBJID_KASUGA_DMG)) k.Obj.KX_ObjSet(t::OBJID_KASUGA_DMG);
      return seqId;
    case SEQ_TOKEN_WAIT:
      return SEQ_WAIT;
    default:
      return seqId;
  }
}

void Set18(Korvex& k, OBJ_WORK& w) {
  // This object is needed only during the transition 681; when another motion has taken over, it
  // goes without touching that motion.
  if (GetPlayerSeqId(k) != SEQ_TO_WAIT) {
    k.KX_PutObjWork(&w);
    return;
  }
  if (w.rno0 == 0) {
    w.rno0 = 1;
    w.be_flag &= ~(OBJ_WORK::BE_TRANS | OBJ_WORK::BE_MOVE);
    if (OBJ_WORK* pl = k.Obj.pPlayerWk) k.KX_CellAnimSetPlayMode(pl->pCellAnim, 0);
  }
  // The wait motion is set only once the transition has stopped moving.
  if (PlayerMoving(k)) return;
  SetPlayerMotion(k, SEQ_WAIT);
  k.KX_PutObjWork(&w);
}

void Set19(Korvex& k, OBJ_WORK& w) {
  if (w.rno0 == 0) {
    // An earlier object's pattern is ended before this one starts its own, so the two do not run
    // on the background together.
    if (OBJ_WORK* old = FindOther(k, w)) {
      k.BgLayout.KX_BgPtnFinish(*old);
      k.KX_PutObjWork(old);
    }
    w.pPrt = nullptr;
    k.BgLayout.KX_BgPtnInit(w, t::pl1a112_bgptn);
    w.rno0 = 1;
  }
  // The effect ends when the damage motion is left, the player is hidden or the background has
  // settled on another picture. This is tested on the first call too, after the pattern was
  // started.
  if (GetPlayerSeqId(k) != SEQ_DMG || !PlayerShown(k) || !FlashingBackground(k)) {
    // Under a movie the story layer 2 belongs to the movie.
    if (MoviePlaying(k))
      w.pPrt = nullptr;
    else
      k.BgLayout.KX_BgPtnFinish(w);
    k.KX_PutObjWork(&w);
    return;
  }
  // A result of 0 means the pattern has run out. State 2 stops stepping it, but the object stays
  // and keeps following the player.
  if (w.rno0 == 1 && k.BgLayout.KX_BgPtnMove(w) == 0) {
    k.BgLayout.KX_BgPtnFinish(w);
    w.rno0 = 2;
  }
  syncPlayer(k, w, OBJ_WORK::BE_OPTION);
}

void Set1a(Korvex& k, OBJ_WORK& w) {
  if (w.rno0 == 0) {
    w.rno0 = 1;
    w.be_flag &= ~(OBJ_WORK::BE_TRANS | OBJ_WORK::BE_MOVE);
    if (OBJ_WORK* old = FindOther(k, w)) {
      k.BgLayout.KX_BgPtnFinish(*old);
      k.KX_PutObjWork(old);
    }
    // Keeps the motion playing at the start; if it changes while the pattern runs, the object
    // gives up without setting the break motions.
    w.free32().Set(0, GetPlayerSeqId(k));
    k.BgLayout.KX_BgPtnInit(w, t::pl1a113_bgptn);
  }
  // State 1 runs the pattern, state 2 waits for motion 697 to end, and state 3 keeps the object
  // until motion 698 is left.
  switch (w.rno0) {
    case 1:
      if (GetPlayerSeqId(k) != w.free32().Get(0) || !FlashingBackground(k)) {
        k.BgLayout.KX_BgPtnFinish(w);
        k.KX_PutObjWork(&w);
        return;
      }
      if (k.BgLayout.KX_BgPtnMove(w) != 0) return;
      k.BgLayout.KX_BgPtnFinish(w);
      SetPlayerMotion(k, SEQ_BRK_1);
      // State 1 must be left together with the motion change, or its test against the kept motion
      // would put the object away on the next call.
      w.rno0 = 2;
      return;
    case 2:
      if (PlayerMoving(k)) return;
      SetPlayerMotion(k, SEQ_BRK_2);
      PlayerEffectSet(k);
      w.rno0 = 3;
      return;
    default:
      if (GetPlayerSeqId(k) != SEQ_BRK_2) k.KX_PutObjWork(&w);
      return;
  }
}

void Set1b(Korvex& k, OBJ_WORK& w) {
  auto overlayFor = [](std::uint16_t seq) { return seq == SEQ_ASR_A ? OVL_A : OVL_B; };
  const std::uint16_t seq = GetPlayerSeqId(k);
  if (w.rno0 == 0) {
    w.rno0 = 1;
    // Unlike in Set19 and Set1a, the newcomer gives way here and the overlay already present
    // carries on.
    if (FindOther(k, w)) {
      k.KX_PutObjWork(&w);
      return;
    }
    w.free32().Set(0, seq);
    k.Obj.KX_ObjMotionSetEx(&w, overlayFor(seq), false);
    PlayerEffectSet(k);
  }
  // Going from 690 to 691 swaps overlay 701 for 702 on the same object and remembers the new
  // motion; a change to any other motion puts the object away.
  if (seq != w.free32().Get(0)) {
    if (seq != SEQ_ASR_A && seq != SEQ_ASR_B) {
      k.KX_PutObjWork(&w);
      return;
    }
    k.Obj.KX_ObjMotionSetEx(&w, overlayFor(seq), false);
    w.free32().Set(0, seq);
    PlayerEffectSet(k);
  }
  syncPlayer(k, w, OBJ_WORK::BE_OPTION);
}

}  // namespace kx::scenario
