/*
 * Creates object works from the rows of the object table, starts and stops their sequences, tints
 * them and keeps the speaking character's work at hand. Obj_init prepares the layer, hands it the
 * move functions by kind and then makes the character, whose pointer the motion and colour methods
 * compare against. Requests arrive through the pointers in f_, so each call sees their current
 * values: the message status can hold back a sequence change, and the effect status picks the
 * tint. The layer supplies the works and takes them back.
 */
#include "display/cell/korvex_obj.h"

#include <stdexcept>

#include "display/cell/nitro_cell_drawer.h"
#include "display/cell/seq_cmd.h"
#include "display/sound/sound_requests.h"
#include "platform/log.h"
#include "tables/display/object_table.h"

namespace kx::nitro {

using kx::tables::OBJID_REGIST_NUM;

// The number is an index into the table, so one equal to the table's size is already refused, with
// a logged error.
std::optional<std::uint16_t> SeqSoundEffect(std::uint32_t n) {
  if (n >= SeqSE_Tbl.size()) {
    plat::LogError("sequence sound command " + std::to_string(n) + " is past the sound table (" +
                   std::to_string(SeqSE_Tbl.size()) + ")");
    return std::nullopt;
  }
  return SeqSE_Tbl[n];
}

// The bindings are tested once here, because the methods dereference them without a test of their
// own.
KorvexObj::KorvexObj(KorvexSystemLayer& layer, ObjEngineLinks& links, ObjRequestFields f)
    : layer_(layer), links_(links), f_(f) {
  if (!f.Fade_status || !f.Fade_timer || !f.Fade_time || !f.Fade_speed || !f.SpEf_status || !f.Quake_x ||
      !f.Quake_y || !f.Mess_active_win || !f.Status_flag0 || !f.Obj_flag || !f.Mess_status || !f.Bg256_no)
    throw std::invalid_argument("KorvexObj: every request field must be bound");
}

void KorvexObj::Obj_init() {
  layer_.KX_InitObjWork();
  // Selected by the work's kind.
  if (!moveFuncTbl_[0]) {
    // Position in this table is the kind, so the order must not change. Kinds 0, 3 and 4 have no
    // movement: their work is put straight back.
    auto put = [this](OBJ_WORK& w) { layer_.KX_PutObjWork(&w); };
    moveFuncTbl_ = {put,
                    [this](OBJ_WORK& w) { playerMove(w); },
                    [this](OBJ_WORK& w) { SetMove(w); },
                    put,
                    put,
                    [this](OBJ_WORK& w) { testScrObjMove(w); },
                    [this](OBJ_WORK& w) { ObjDispCommon(w); },
                    [this](OBJ_WORK& w) { dummyMove(w); }};
  }
  // The layer is given the table's address and the entries capture this, so the object has to stay
  // in place while they are in use.
  layer_.KX_SetObjMoveFunc(&moveFuncTbl_);
  playerInit();
  *f_.Obj_flag |= 3;
}

OBJ_WORK* KorvexObj::KX_ObjSet(std::uint32_t id) {
  const auto* row = kx::tables::FindCellAnimInfo(id);
  if (!row) return nullptr;
  return KX_ObjSetEx(id, row->be_flag);
}

OBJ_WORK* KorvexObj::KX_ObjSetEx(std::uint32_t id, std::uint32_t be) {
  const auto* row = kx::tables::FindCellAnimInfo(id);
  // The row is looked up before a work is taken, so an unknown id uses none up.
  if (!row) return nullptr;
  OBJ_WORK* w = layer_.KX_GetObjWork();
  if (!w) return nullptr;
  layer_.KX_CellAnimInit(w->pCellAnim);
  layer_.KX_CellAnimSetup(w->pCellAnim, id);
  // A row without BE_MOVE, BE_TRANS and BE_ALIVE starts animated, visible and alive.
  w->be_flag = be ^ OBJ_WORK::BE_ROW_XOR;
  w->obj_id = static_cast<std::uint16_t>(id);
  w->kind = row->kind;
  w->id = row->id;
  // Read after the setup, so the work starts at the position held in its cell info.
  w->pos_x = w->pCellAnim.info.posX;
  w->pos_y = w->pCellAnim.info.posY;
  layer_.KX_RegistObjWork(w, -1);
  // Comes after be_flag is set, since those bits decide whether the work is tinted at all.
  KX_ObjColorEffectSet(*w);
  return w;
}

OBJ_WORK* KorvexObj::KX_ObjSetPosEx(std::uint32_t id, std::int16_t x, std::int16_t y, std::uint32_t be) {
  OBJ_WORK* w = KX_ObjSetEx(id, be);
  if (w) {
    w->pos_x = x;
    w->pos_y = y;
  }
  return w;
}

// Several works can share an id, so the search repeats until it finds none. It ends only because a
// work that was put back is no longer found.
void KorvexObj::KX_ObjKill(std::uint32_t id) {
  while (OBJ_WORK* w = layer_.KX_FindObjWork(id)) layer_.KX_PutObjWork(w);
}

// The message bit blocks even a forced change; force only skips the readiness test.
void KorvexObj::KX_ObjMotionSetEx(OBJ_WORK* work, std::uint32_t seqNo, bool force) {
  if (!work || (*f_.Mess_status & MES_ST_BG0MESS)) return;
  if (!force && KorvexSystemLayer::KX_CellAnimSeqCheckReady(work->pCellAnim, seqNo)) return;
  work->be_flag &= ~OBJ_WORK::BE_MOTION_STOP;
  work->be_flag |= OBJ_WORK::BE_MOVE;
  if (work == pPlayerWk) {
    // The links may swap the number for the character. Sequences 690 and 691, judged after the
    // swap, keep the current objPrio, and all others set it to 4.
    seqNo = links_.playerException(static_cast<std::uint16_t>(seqNo));
    if (seqNo != 690 && seqNo != 691) work->pCellAnim.info.objPrio = 4;
  }
  layer_.KX_CellAnimSeqSet(work->pCellAnim, seqNo);
  KX_ObjColorEffectSet(*work);
}

// The low seven bits choose: 1 stops the work and any other value lets it run again. Bit 7 counts
// only with a stop: 0x81 also rewinds the character's loop and steps it once, while 0x80 alone
// just resumes.
void KorvexObj::KX_ObjMotionStopEx(OBJ_WORK* work, std::uint32_t flag) {
  if (!work) return;
  if ((flag & 0x7F) != 1) {
    work->be_flag &= ~OBJ_WORK::BE_MOTION_STOP;
    return;
  }
  work->be_flag |= OBJ_WORK::BE_MOTION_STOP;
  if ((flag & 0x80) && pPlayerWk) {
    layer_.KX_CellAnimSeqResetLoop(pPlayerWk->pCellAnim);
    layer_.KX_CellAnimSeqMove(pPlayerWk->pCellAnim);
  }
}

void KorvexObj::KX_ObjColorEffectSet(OBJ_WORK& w) {
  if (&w != pPlayerWk && !(w.be_flag & (OBJ_WORK::BE_SEAL | OBJ_WORK::BE_OPTION | OBJ_WORK::BE_COLSET))) return;
  // An effect already set is applied again with its stored level and type, without looking at the
  // status.
  if (w.pEffectFunc) {
    colorCtrl(w);
    return;
  }
  switch (*f_.SpEf_status) {
    case 0xFFFB:
      w.SetEffectFunc("CLUT_To_NegaPosi");
      w.effect_type = 0;
      break;
    case 0xFFFE:
    case 0xFFFD:
      w.SetEffectFunc("CLUT_To_Monochrome");
      // Status 0xFFFE gives type 1 and 0xFFFD gives type 0 of the same effect.
      w.effect_type = *f_.SpEf_status == 0xFFFE ? 1 : 0;
      break;
    default:
      return;
  }
  w.effect_level = 31;
  colorCtrl(w);
}

void KorvexObj::colorCtrl(OBJ_WORK& w) {
  if (w.pEffectFunc) links_.ModulateObjColor(w, w.effect_level, w.effect_type, *w.pEffectFunc);
}

// Drops the old effect first, so that the status is consulted afresh; a work whose engine id is 0
// stays without one.
void KorvexObj::KX_ObjTdsColorLoad(OBJ_WORK& w) {
  w.ResetEffectFunc();
  if (kx::tables::VRKCELLPROXY_GET_ENGINEID(w.pCellAnim.info.proxyId)) KX_ObjColorEffectSet(w);
}

void KorvexObj::ExplKillAll() {
  for (auto& l : layer_.WorkOT.list)
    for (OBJ_WORK* w : l)
      if (w->kind == kx::tables::OBJKIND_SET && w->id == 3) layer_.KX_PutObjWork(w);
}

void KorvexObj::playerInit() {
  pPlayerWk = layer_.KX_GetObjWork();
  if (!pPlayerWk) {
    plat::LogError("no free object work for the speaking character");
    return;
  }
  layer_.KX_CellAnimSetup(pPlayerWk->pCellAnim, kx::tables::OBJID_PLAYER);
  // Without BE_MOVE the character does not animate yet; KX_ObjMotionSetEx adds that bit with a
  // sequence.
  pPlayerWk->be_flag = OBJ_WORK::BE_ALIVE;
  pPlayerWk->obj_id = 0;
  pPlayerWk->player_id = 0;
  pPlayerWk->kind = kx::tables::OBJKIND_PLAYER;
  layer_.KX_RegistObjWork(pPlayerWk, -1);
  if (!layer_.KX_FindObjWork(kx::tables::OBJID_TABLE)) KX_ObjSet(kx::tables::OBJID_TABLE);
}

// The mask names the bits to keep and flag those to set, and flag wins where both speak. A call
// that drops both BE_SEAL and BE_OPTION puts the work out of reach of the next one.
void KorvexObj::playerPartsSetObjMode(std::uint8_t mode, std::uint32_t mask, std::uint32_t flag) {
  for (auto& l : layer_.WorkOT.list)
    for (OBJ_WORK* w : l)
      if (w->be_flag & (OBJ_WORK::BE_SEAL | OBJ_WORK::BE_OPTION)) {
        KorvexSystemLayer::KX_CellAnimSetObjMode(w->pCellAnim, mode);
        w->be_flag = flag | (w->be_flag & mask);
      }
}

// Tells whether segments p0-p1 and p2-p3 meet. The crossing lies at n1/d of the way from p1 to p0
// and n2/d from p3 to p2; comparing with d avoids the division. For (0,0)-(4,4) and (0,4)-(4,0), d
// is -32 and both n are -16, halfway along each, so the result is 1. Touching ends count.
int KorvexObj::ckTwoLine(POINT p0, POINT p1, POINT p2, POINT p3) {
  // Products of two 16-bit differences need more than 32 bits.
  const std::int64_t dy01 = std::int64_t(p0.y) - p1.y, dx01 = std::int64_t(p0.x) - p1.x;
  const std::int64_t dx23 = std::int64_t(p2.x) - p3.x, dy23 = std::int64_t(p2.y) - p3.y;
  const std::int64_t d = dy23 * dx01 - dx23 * dy01;
  // Parallel segments give 0, even when they overlap, and so does a segment of no length.
  if (d == 0) return 0;
  const std::int64_t ry = std::int64_t(p1.y) - p3.y, rx = std::int64_t(p1.x) - p3.x;
  const std::int64_t n1 = dx23 * ry - dy23 * rx;
  const std::int64_t n2 = dx01 * ry - dy01 * rx;
  auto within = [d](std::int64_t n) { return d > 0 ? (n >= 0 && n <= d) : (n <= 0 && n >= d); };
  return within(n1) && within(n2) ? 1 : 0;
}

}  // namespace kx::nitro
