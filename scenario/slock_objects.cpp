// The secret lock's scene objects: the padlocks and chains the lock display makes, and the
// unlock banner the lock flow makes once the last lock has gone.
#include <algorithm>

#include "engine/korvex.h"
#include "scenario/scene_object_programs.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/cell_sequences_data.h"

namespace kx::scenario {
namespace {

namespace tb = kx::tables;
using kx::nitro::KorvexSlock;

constexpr std::int32_t LOCK_SCALE_START = 6144;  // 1.5 in 20.12
constexpr std::int32_t LOCK_SCALE_STEP = 205;    // 0.05
constexpr std::int32_t SCALE_ONE = 4096;
constexpr std::uint32_t SE_LOCK_LAND = 81, SE_LOCK_BREAK = 82, SE_UNLOCK = 28;
constexpr std::uint32_t CHAIN_ATTR_BG0 = 11, CHAIN_ATTR_BG3 = 14;
constexpr std::int16_t CHAIN_X = 128, CHAIN_Y = 96;
constexpr std::int16_t BANNER_STEP_X = 10, BANNER_STEP_Y = 7, BANNER_MID = 128, BANNER_TOP = -61;
constexpr std::int32_t BANNER_SPLIT_X = 128, BANNER_SPLIT_Y = 76;
constexpr std::uint8_t LIFEGAUGE_APPEAR = 3;
constexpr std::uint16_t LIFE_BELOW_FULL = 9;

OBJ_WORK* Find(Korvex& k, std::uint32_t id) { return k.KX_FindObjWork(id); }

// Moves the work when there is one, and shows it.
void MoveShown(OBJ_WORK* w, int dx, int dy) {
  if (!w) return;
  w->pos_x = static_cast<std::int16_t>(w->pos_x + dx);
  w->pos_y = static_cast<std::int16_t>(w->pos_y + dy);
  w->be_flag |= OBJ_WORK::BE_TRANS;
}

void LockScale(OBJ_WORK& w, std::int32_t scale) {
  auto& info = w.pCellAnim.info;
  info.scaleX = info.scaleY = scale;
  kx::nitro::KorvexSystemLayer::VnsCellAffineCalc(info.mtx, scale, scale, 0);
}

}  // namespace

// The padlock: it waits its turn, lands from one and a half times its size with the screen
// shaking, and breaks once the lock flow has lowered the closed locks below its number. The
// lock it belongs to is the current one, which the display made it for.
void Set2c(Korvex& k, OBJ_WORK& w) {
  auto& c = *k.Gwk.slockCtrl;
  const auto lock = k.SlockLinks_.CurrentLock();
  switch (w.rno0) {
    case 0:
      w.pCellAnim.info.rsMode = 3;
      LockScale(w, LOCK_SCALE_START);
      if (k.Gwk.Status_flag[0] & Korvex::STSF_BLACK_SLOCK) {
        k.KX_CellAnimSeqSet(w.pCellAnim, tb::PLDSTRY_BLACK_SEQ);
        k.Obj.KX_ObjColorEffectSet(w);
      }
      w.rno0 = 1;
      break;
    case 1:
      if (w.timer > 0 && --w.timer == 0) {
        w.be_flag |= OBJ_WORK::BE_TRANS;
        w.rno0 = 2;
      }
      break;
    case 2:
      k.Gwk.Status_flag[0] |= Korvex::STSF_QUAKE_ON;
      k.Gwk.Quake_timer = 2;
      k.Gwk.Quake_power = 2;
      LockScale(w, w.pCellAnim.info.scaleX - LOCK_SCALE_STEP);
      if (w.pCellAnim.info.scaleX > SCALE_ONE) break;
      if (w.cnt0 == lock.key_num) ++c.rno0;  // the last one has landed
      w.pCellAnim.info.rsMode = 0;
      w.rno0 = 3;
      k.Se_play(SE_LOCK_LAND);
      break;
    case 3:
      if (c.be == KorvexSlock::SLOCK_BE_PAUSE) {
        w.be_flag &= ~OBJ_WORK::BE_TRANS;
        break;
      }
      w.be_flag |= OBJ_WORK::BE_TRANS;
      if (lock.level >= w.cnt0) break;
      w.be_flag |= OBJ_WORK::BE_TRANS | OBJ_WORK::BE_MOVE;
      w.rno0 = 4;
      k.Obj.KX_ObjMotionSetEx(&w, tb::PLDSTRY_SEQ, true);
      k.Se_play(SE_LOCK_BREAK);
      break;
    default:
      if (w.be_flag & OBJ_WORK::BE_MOVE) break;
      ++c.rno0;
      KX_PutObjWork(k, w);
      break;
  }
}

// The chain: it plays the sequence the display gave it over the background it belongs to and
// marks the end of that sequence; the display restarts it for the disappearance and kills it.
void Set2d(Korvex& k, OBJ_WORK& w) {
  auto f = w.free32();
  if (w.rno0 == 0) {
    w.rno0 = 1;
    w.be_flag &= ~(OBJ_WORK::BE_MOVE | OBJ_WORK::BE_TRANS);
    k.KX_CellAnimSeqSet(w.pCellAnim, f.Get(0));
    w.be_flag |= OBJ_WORK::BE_OPTION;
  }
  auto& info = w.pCellAnim.info;
  info.posX = CHAIN_X;
  info.posY = CHAIN_Y;
  if (f.Get(2) == CHAIN_ATTR_BG0) {
    info.posX = static_cast<std::int16_t>(info.posX - k.Reg.BG0HOFS);
    info.posY = static_cast<std::int16_t>(info.posY - k.Reg.BG0VOFS);
  } else if (f.Get(2) == CHAIN_ATTR_BG3) {
    info.posX = static_cast<std::int16_t>(info.posX - k.Reg.BG3HOFS);
    info.posY = static_cast<std::int16_t>(info.posY - k.Reg.BG3VOFS);
  }
  if (k.Slock.SlockUpdateScreen(w.pCellAnim) == 0) f.Set(3, 1);
}

// The unlock banner: two halves meet in a white flash, the centre piece plays, and the halves
// part up and down; it ends once the life gauge rests. A piece that could not be made is left
// out of its step.
void Set2f(Korvex& k, OBJ_WORK& w) {
  auto& g = k.Gwk;
  switch (w.rno0) {
    case 0:
      k.Fade.Fade_set(9, 0, 0, 31);
      k.Obj.KX_ObjSet(tb::OBJID_KAIZYO_1);
      k.Obj.KX_ObjSet(tb::OBJID_KAIZYO_2);
      k.Se_play(SE_UNLOCK);
      w.rno0 = 1;
      if (g.gauge_hp <= LIFE_BELOW_FULL) k.lifegauge_set_move(LIFEGAUGE_APPEAR, 0);
      [[fallthrough]];
    case 1: {
      OBJ_WORK* left = Find(k, tb::OBJID_KAIZYO_1);
      MoveShown(left, BANNER_STEP_X, 0);
      MoveShown(Find(k, tb::OBJID_KAIZYO_2), -BANNER_STEP_X, 0);
      if (!left || left->pos_x >= BANNER_MID) w.rno0 = 2;
      break;
    }
    case 2:
      k.Fade.Fade_set(9, 1, 8, 31);
      k.Obj.KX_ObjKill(tb::OBJID_KAIZYO_1);
      k.Obj.KX_ObjKill(tb::OBJID_KAIZYO_2);
      if (OBJ_WORK* centre = k.Obj.KX_ObjSet(tb::OBJID_KAIZYO_0); centre && k.Bgwk[0].Bg256_pos_x != 0)
        centre->pos_x = static_cast<std::int16_t>(centre->pos_x + 256);
      w.rno0 = 3;
      break;
    case 3:
      if (g.Fade_status == 0) w.rno0 = 4;
      break;
    case 4: {
      const OBJ_WORK* centre = Find(k, tb::OBJID_KAIZYO_0);
      if (centre && (centre->be_flag & OBJ_WORK::BE_MOVE)) break;
      k.Obj.KX_ObjKill(tb::OBJID_KAIZYO_0);
      KX_ObjSetPos(k, tb::OBJID_KAIZYO_1, BANNER_SPLIT_X, BANNER_SPLIT_Y);
      KX_ObjSetPos(k, tb::OBJID_KAIZYO_2, BANNER_SPLIT_X, BANNER_SPLIT_Y);
      w.rno0 = 5;
      break;
    }
    case 5: {
      OBJ_WORK* up = Find(k, tb::OBJID_KAIZYO_1);
      MoveShown(up, 0, -BANNER_STEP_Y);
      MoveShown(Find(k, tb::OBJID_KAIZYO_2), 0, BANNER_STEP_Y);
      if (!up || up->pos_y <= BANNER_TOP) w.rno0 = 6;
      break;
    }
    default:
      if (g.gauge_rno_0 > 1) break;
      k.Obj.KX_ObjKill(tb::OBJID_KAIZYO_1);
      k.Obj.KX_ObjKill(tb::OBJID_KAIZYO_2);
      k.Obj.KX_ObjKill(tb::OBJID_SLOCK_END);  // the banner itself
      break;
  }
  Set2f_Brightness(Find(k, tb::OBJID_KAIZYO_0));
}

}  // namespace kx::scenario
