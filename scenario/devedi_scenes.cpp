// One character's motion chain, started by the script's picture token, and the picture laid
// over the character while the chain shows it.
#include "scenario/character_scene_shared.h"
#include "scenario/character_scenes.h"
#include "scenario/player_hooks.h"
#include "tables/generated/cell_objects_data.h"

namespace kx::scenario {

using namespace scenes;
namespace t = kx::tables;

namespace {

constexpr std::uint16_t CHAIN_FIRST = 426, CHAIN_SHOW = 429, CHAIN_WAIT = 430, CHAIN_TALK = 431;
constexpr std::uint16_t OVERLAY_FIRST = 432;  // two per picture: with 429, then with 430 and 431
constexpr std::uint8_t PICTURE_NUM = 8;
constexpr std::uint16_t PICTURE_NONE = 255;

}  // namespace

std::uint16_t DevediPictureSP(Korvex& k, std::uint16_t seqId) {
  if (seqId != SEQ_TOKEN_PICTURE) return seqId;
  k.Obj.KX_ObjKill(t::OBJID_DEVEDI_SP);
  k.Obj.KX_ObjSet(t::OBJID_DEVEDI_SP);
  k.Gwk.Def_wait_foa = CHAIN_WAIT;
  k.Gwk.Def_talk_foa = CHAIN_TALK;
  return CHAIN_FIRST;
}

void Set20(Korvex& k, OBJ_WORK& w) {
  const std::uint16_t a = GetPlayerSeqId(k);
  if (a >= CHAIN_FIRST && a < CHAIN_SHOW) {
    if (!PlayerMoving(k)) SetPlayerMotion(k, static_cast<std::uint16_t>(a + 1));
    return;
  }
  if (a == CHAIN_SHOW) {
    w.be_flag &= ~OBJ_WORK::BE_TRANS;
    if (PlayerMoving(k)) return;
    SetPlayerMotion(k, CHAIN_WAIT);
  }
  k.KX_PutObjWork(&w);
}

void Set21(Korvex& k, OBJ_WORK& w) {
  const std::uint16_t a = GetPlayerSeqId(k);
  if (w.rno0 == 0) {
    w.be_flag &= ~OBJ_WORK::BE_TRANS;
    w.rno0 = 1;
  }
  if (a >= CHAIN_FIRST && a < CHAIN_SHOW) {
    w.be_flag &= ~OBJ_WORK::BE_TRANS;
    return;
  }
  if (a == CHAIN_SHOW || a == CHAIN_WAIT || a == CHAIN_TALK) {
    w.rno0 = 2;
    // A picture number past the table has no overlay: the work stays hidden until it ends.
    if (w.rno1 >= PICTURE_NUM) {
      w.be_flag &= ~OBJ_WORK::BE_TRANS;
      return;
    }
    const auto entry = static_cast<std::uint16_t>(w.rno1 * 2 + (a == CHAIN_SHOW ? 0 : 1));
    k.Obj.KX_ObjMotionSetEx(&w, static_cast<std::uint16_t>(OVERLAY_FIRST + entry), false);
    w.be_flag |= OBJ_WORK::BE_TRANS;
    syncPlayer(k, w, OBJ_WORK::BE_OPTION);
    return;
  }
  if (w.rno0 == 2)
    k.KX_PutObjWork(&w);
  else
    w.be_flag &= ~OBJ_WORK::BE_TRANS;
}

void demo_proc08(Korvex& k, std::uint16_t picture) {
  k.Obj.KX_ObjKill(t::OBJID_DEVEDI_PCT);
  if (picture == PICTURE_NONE) return;
  if (OBJ_WORK* w = k.Obj.KX_ObjSet(t::OBJID_DEVEDI_PCT)) w->rno1 = static_cast<std::uint8_t>(picture);
}

}  // namespace kx::scenario
