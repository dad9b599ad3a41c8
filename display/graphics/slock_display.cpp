/*
 * Plays the secret lock's display as a step machine that moves on with each SlockMain call. In the
 * shared SLOCK_CTRL record, status selects the sequence, rno0 its stage and cnt a wait counted in
 * calls; slock_stat_set begins a sequence at stage 0. The start sequence leads into the chains'
 * appearance, while the appearance, lock destruction and chain erasure end in SLOCK_STAT_NONE.
 * Some stages wait on others: fades through Fade_status, chain objects through their free word 3,
 * and the locks through a stage number changed from outside this class.
 */
#include "display/graphics/slock_display.h"

#include <algorithm>
#include <stdexcept>

#include "display/graphics/slock_tables.h"
#include "tables/generated/engine_display_data.h"

namespace kx::nitro {

namespace {
constexpr std::uint32_t DISP_BG0 = 0x100, DISP_BG1 = 0x200, DISP_BG3 = 0x800;
constexpr std::uint32_t DEBUG_SLOCK_BG0 = 4;
constexpr std::uint32_t BG_AT_SCROLL_R_L = 0x10;
}  // namespace

KorvexSlock::KorvexSlock(REG_WK& reg, SlockLinks& links, SlockFields fields) : reg_(reg), links_(links), f_(fields) {
  // The steps use these pointers without testing them, so a missing one is refused here.
  if (!f_.ctrl || !f_.Bg256_no || !f_.Debug_flag || !f_.Status_flag0 ||
      !f_.Quake_timer || !f_.Quake_power || !f_.Fade_status)
    throw std::invalid_argument("KorvexSlock: unbound field");
}

std::size_t KorvexSlock::Row() const {
  const std::size_t k = links_.CurrentLock().key_num;
  // A key count past the tables falls back to row 0, which keeps the lookups by row in bounds.
  return k < slock::kRows ? k : 0;
}

std::uint8_t KorvexSlock::SlockMain() {
  switch (f_.ctrl->status) {
    case SLOCK_STAT_NONE: break;
    case SLOCK_STAT_INIT: f_.ctrl->Clear(); break;
    case SLOCK_STAT_START: slock_start(); break;
    case SLOCK_STAT_CHAIN_APPEAR: slock_chain_appear(); break;
    case SLOCK_STAT_LOCK_DESTROY: slock_lock_destroy(); break;
    case SLOCK_STAT_CHAIN_ERASE: slock_chain_erase(); break;
    case SLOCK_STAT_EXIT: slock_exit(); break;
    default: slock_stat_set(SLOCK_STAT_NONE); break;  // a damaged step number stops the display
  }
  // This is the status after the step, so a caller sees a change of sequence in the same call.
  return f_.ctrl->status;
}

void KorvexSlock::slock_stat_set(std::uint8_t step) {
  // The wait count, be and the saved picture number are left alone; only the stage numbers start
  // over.
  f_.ctrl->status = step;
  f_.ctrl->rno0 = 0;
  f_.ctrl->rno1 = 0;
}

void KorvexSlock::SlockStartPause() {
  // Pausing works from the normal state only, and SlockRestore from the paused one only, so
  // repeating either call does nothing.
  if (f_.ctrl->be != SLOCK_BE_NORMAL) return;
  f_.ctrl->be = SLOCK_BE_PAUSE;
  reg_.DISPCNT &= ~DISP_BG0;
  links_.Bgcnt_set(1);
  links_.Bgcnt_set(4);
}

void KorvexSlock::SlockRestore() {
  if (f_.ctrl->be != SLOCK_BE_PAUSE) return;
  f_.ctrl->be = SLOCK_BE_NORMAL;
  SlockChainCharLoad();
  reg_.DISPCNT |= DISP_BG0 | DISP_BG3;
}

void KorvexSlock::SlockChainCharLoad() {
  links_.Bgcnt_set(23);
  links_.ClearStoryDrawer(18);
  links_.SetBgTransFlag(8, false);
  reg_.BG0HOFS = reg_.BG0VOFS = reg_.BG2HOFS = reg_.BG2VOFS = reg_.BG3HOFS = reg_.BG3VOFS = 0;
  if (*f_.Status_flag0 & 1)
    for (int bg : {0, 2, 3}) links_.SetMessKeep(true, bg, 0, 0);
}

void KorvexSlock::set_lock() {
  // Old locks go first, so that setting them again does not double them.
  links_.KillObjs(OBJID_LOCK);
  const std::size_t row = Row();
  const std::size_t n = std::min<std::size_t>(links_.CurrentLock().key_num, slock::kMaxLocks);
  for (std::size_t i = 0; i < n; ++i) {
    OBJ_WORK* lock = links_.KX_ObjSet(OBJID_LOCK);
    if (!lock) break;
    lock->cnt0 = static_cast<std::uint8_t>(i + 1);
    lock->be_flag &= ~OBJ_WORK::BE_TRANS;
    // The timers run 1, 9, 17 and so on, eight apart, to stagger the locks. Each starts with
    // BE_TRANS off, and cnt0 numbers them from 1.
    lock->timer = static_cast<std::uint32_t>(i * 8 + 1);
    lock->pos_x = slock::kLockPos[row][i].x;
    lock->pos_y = slock::kLockPos[row][i].y;
  }
}

int KorvexSlock::SlockUpdateScreen(KX_CellAnimCtrl& ctrl, int, int) {
  bool playing = links_.CellAnimPlaying(ctrl);
  if (playing) playing = links_.KX_CellAnimSeqMove(ctrl);
  // While paused the animation still advances but is not registered for drawing, so it resumes
  // further on rather than where it stopped.
  if (f_.ctrl->be != SLOCK_BE_PAUSE) links_.VnsCellRegistOT(ctrl);
  return playing ? 1 : 0;
}

void KorvexSlock::slock_start() {
  SLOCK_CTRL& c = *f_.ctrl;
  switch (c.rno0) {
    case 0:
      // Kept so that slock_exit can put the same picture back.
      c.bg_no = *f_.Bg256_no;
      links_.SetBgTransFlag(1, false);
      *f_.Debug_flag |= DEBUG_SLOCK_BG0;
      reg_.DISPCNT &= ~DISP_BG1;
      links_.Fade_set(9, 1, 4, 31);
      c.rno0 = 1;
      links_.Quake_off();
      links_.SetMessKeep(false, 2, 0, 0);
      links_.SetMessKeep(false, 3, 0, 0);
      break;
    case 1:
      if (*f_.Fade_status) break;
      links_.Se_play(50);
      links_.Bg256_NegaPosi(31);
      // The count is taken down from the next call on, so the fade in stage 2 starts on the 45th
      // call after this one.
      c.cnt = 45;
      c.rno0 = 2;
      break;
    case 2:
      if (c.cnt > 0) --c.cnt;
      if (c.cnt == 0) {
        links_.Fade_set(2, 1, 1, 8);
        c.rno0 = 3;
      }
      break;
    case 3:
      if (*f_.Fade_status) break;
      // Only these two pictures, and only with BG0 showing, go through the gradual blend of stage
      // 4; otherwise it is skipped.
      if ((c.bg_no == 37 || c.bg_no == 38) && (reg_.DISPCNT & DISP_BG0)) {
        reg_.DISPCNT &= ~DISP_BG3;
        reg_.BLDCNT = 0x3041;
        reg_.BLDALPHA = 16;
        c.rno0 = 4;
        links_.UpdateBGBlend(reg_.BLDCNT, reg_.BLDALPHA, reg_.BLDY);
      } else {
        c.rno0 = RNO_WAIT_END;
      }
      break;
    case 4: {
      const int b = reg_.BLDALPHA & 0xFF;
      // The low field falls as the high one rises, their sum staying 16: from 16 and 0 the first
      // call gives 15 and 1, and the sixteenth gives 0 and 16, where b is 1 and the blend ends.
      reg_.BLDALPHA = static_cast<std::uint16_t>(((b - 1) & 0x1F) | ((17 - b) & 0x1F) << 8);
      links_.UpdateBGBlend(reg_.BLDCNT, reg_.BLDALPHA, reg_.BLDY);
      if (b <= 1) {
        reg_.BLDCNT = 0;
        reg_.DISPCNT &= ~DISP_BG0;
        c.rno0 = RNO_WAIT_END;
        links_.ResetBGBlend();
        links_.ClearStoryDrawer(11);
      }
      break;
    }
    default:
      if (*f_.Fade_status == 0) slock_stat_set(SLOCK_STAT_CHAIN_APPEAR);
      break;
  }
}

void KorvexSlock::SmallQuake() {
  *f_.Status_flag0 |= 1;
  *f_.Quake_timer = 2;
  *f_.Quake_power = 1;
}

bool KorvexSlock::ChainsDone() {
  // A chain that could not be set, or whose animation never reports its end, must not hold
  // the display for ever.
  if (++chainWait_ > CHAIN_WAIT_LIMIT) return true;
  // A chain object that cannot be found counts as finished; one that exists holds the wait while
  // its word 3 is 0.
  for (std::uint16_t id : {OBJID_CHAIN, OBJID_CHAIN2}) {
    OBJ_WORK* o = links_.FindObj(id);
    if (o && o->free32().Get(3) == 0) return false;
  }
  return true;
}

void KorvexSlock::SetChain(OBJ_WORK& obj, std::uint32_t seq, std::uint32_t p1, std::uint32_t p2) {
  auto w = obj.free32();
  w.Set(0, seq);
  w.Set(1, p1);
  w.Set(2, p2);
  // Word 3 is the end mark ChainsDone reads. Left over from an earlier run, it would end the new
  // wait at once.
  w.Set(3, 0);
}

void KorvexSlock::slock_chain_appear() {
  SLOCK_CTRL& c = *f_.ctrl;
  const std::size_t row = Row();
  const std::uint32_t se = tables::slock_se_tbl[row];
  switch (c.rno0) {
    case 0:
      SlockChainCharLoad();
      reg_.DISPCNT |= DISP_BG0 | DISP_BG3;
      c.rno0 = 1;
      break;
    case 1:
      if (OBJ_WORK* a = links_.KX_ObjSet(OBJID_CHAIN)) {
        SetChain(*a, slock::kChainAppear[row].obj27, 8, 14);
        links_.SetCellPrio(*a, 4, 15);
      }
      if (OBJ_WORK* b = links_.KX_ObjSet(OBJID_CHAIN)) {
        // Both chains are made from the same object id; the second is renumbered so that FindObj
        // can tell them apart.
        b->obj_id = OBJID_CHAIN2;
        SetChain(*b, slock::kChainAppear[row].obj316, 9, 11);
        links_.SetCellPrio(*b, 2, 15);
      }
      links_.Se_play(se);
      links_.Fade_set(1, 1, 0, 8);
      // ChainsDone counts its calls here, so the count must restart before each wait or the limit
      // would come early.
      chainWait_ = 0;
      c.rno0 = 2;
      break;
    case 2:
      SmallQuake();
      if (ChainsDone()) {
        set_lock();
        c.rno0 = 3;
        // Set now but used in stage 5, after the locks' programs have moved the stage on.
        c.cnt = 20;
        links_.Se_stop(se, 30);
      }
      break;
    case 3:
      break;  // the last lock's program moves on
    case 4:
      c.rno0 = 5;
      break;
    case 5:
      if (c.cnt > 0) --c.cnt;
      if (c.cnt == 0) {
        // The brightness stays at 16 for ten calls and then returns to 0, when the display becomes
        // normal and can be paused.
        reg_.BRIGHT = 16;
        c.cnt = 10;
        c.rno0 = 6;
      }
      break;
    default:
      if (c.cnt > 0) --c.cnt;
      if (c.cnt == 0) {
        reg_.BRIGHT = 0;
        c.be = SLOCK_BE_NORMAL;
        slock_stat_set(SLOCK_STAT_NONE);
      }
      break;
  }
}

void KorvexSlock::slock_lock_destroy() {
  SLOCK_CTRL& c = *f_.ctrl;
  if (c.rno0 == 0) {
    std::uint8_t& level = links_.CurrentLock().level;
    // The level drops once per run and is not taken below 0. Stage 1 then does nothing until the
    // stage number is changed elsewhere; with no level left the sequence ends on the next call.
    if (level != 0) {
      --level;
      c.rno0 = 1;
    } else {
      c.rno0 = RNO_WAIT_END;
    }
  } else if (c.rno0 != 1) {
    slock_stat_set(SLOCK_STAT_NONE);
  }
}

void KorvexSlock::slock_chain_erase() {
  SLOCK_CTRL& c = *f_.ctrl;
  const std::size_t row = Row();
  const std::uint32_t se = tables::slock_se_tbl[row];
  switch (c.rno0) {
    case 0:
      c.cnt = 24;
      c.rno0 = 1;
      break;
    case 1:
      if (c.cnt > 0) --c.cnt;
      if (c.cnt == 0) {
        c.rno0 = 2;
        c.cnt = 6;
      }
      break;
    case 2:
      // The count goes into both four-bit fields: 6 gives 0x66, then 0x55 down to 0x11. The
      // seventh call finds 0, clears the mosaic and starts the chains.
      reg_.MOSAIC = static_cast<std::uint16_t>((c.cnt & 0xF) | (c.cnt & 0xF) << 4);
      if (c.cnt > 0) {
        --c.cnt;
        break;
      }
      reg_.MOSAIC = 0;
      if (OBJ_WORK* a = links_.FindObj(OBJID_CHAIN)) {
        SetChain(*a, slock::kChainErase[row].obj27, 8, 14);
        // The chain objects from the appearance are used again, with their own stage set back to
        // 0.
        a->rno0 = 0;
      }
      if (OBJ_WORK* b = links_.FindObj(OBJID_CHAIN2)) {
        SetChain(*b, slock::kChainErase[row].obj316, 9, 11);
        b->rno0 = 0;
      }
      links_.Se_play(se);
      chainWait_ = 0;
      c.rno0 = 3;
      break;
    case 3:
      SmallQuake();
      if (ChainsDone()) {
        c.cnt = 80;
        c.rno0 = 4;
        links_.Se_stop(se, 60);
      }
      break;
    case 4:
      if (c.cnt > 0) --c.cnt;
      if (c.cnt == 0) {
        links_.Fade_set(10, 1, 8, 31);
        c.cnt = 10;
        c.rno0 = 5;
      }
      break;
    default:
      // The ten calls are counted only once the fade has finished.
      if (*f_.Fade_status) break;
      if (c.cnt > 0) --c.cnt;
      if (c.cnt == 0) slock_stat_set(SLOCK_STAT_NONE);
      break;
  }
}

void KorvexSlock::slock_exit() {
  SLOCK_CTRL& c = *f_.ctrl;
  for (std::uint16_t id : {OBJID_CHAIN, OBJID_CHAIN2, OBJID_LOCK}) links_.KillObjs(id);
  reg_.DISPCNT &= ~DISP_BG0;
  links_.Bgcnt_set(1);
  links_.Bgcnt_set(4);
  // The attribute is looked up by the plain number before the top bit is added, and both picture
  // calls below get the marked number.
  if (links_.BgAttr(c.bg_no) & BG_AT_SCROLL_R_L) c.bg_no |= 0x8000;
  links_.Bg256_expansion_all(c.bg_no);
  links_.Bg256_set3(c.bg_no, 0);
  reg_.BG3HOFS = 8;
  reg_.BG3VOFS = 8;
  links_.SetMessKeep(false, 3, 8, 8);
  links_.SetBgTransFlag(1, true);
  *f_.Debug_flag &= ~DEBUG_SLOCK_BG0;
  *f_.Status_flag0 &= ~0x10000u;
  // Clear wipes the whole record, status included, which ends the display; the music number is
  // carried across it.
  const std::uint8_t bgm = c.bgm_no;
  c.Clear();
  c.bgm_no = bgm;
}

}  // namespace kx::nitro
