// The move functions the object pass runs, selected by the work's kind.
#include <algorithm>

#include "display/cell/korvex_obj.h"
#include "display/cell/seq_cmd.h"
#include "tables/display/object_table.h"

namespace kx::nitro {

// A work without BE_TRANS is skipped entirely: its animation does not advance, its pending
// commands wait, and it is not registered for drawing.
void KorvexObj::ObjDispCommon(OBJ_WORK& w) {
  if (!(w.be_flag & OBJ_WORK::BE_TRANS)) return;
  if ((w.be_flag & OBJ_WORK::BE_MOVE) && !(w.be_flag & OBJ_WORK::BE_MOTION_STOP)) {
    // A false return ends the stepping for good, as BE_MOVE is dropped. The command is still run
    // afterwards, so one raised by the last step is not lost.
    if (!layer_.KX_CellAnimSeqMove(w.pCellAnim)) w.be_flag &= ~OBJ_WORK::BE_MOVE;
    seqCmdExecute(w);
  }
  // The toggle comes before updatePos, which copies hv_flip, so the new flip shows in this same
  // frame.
  if (w.be_flag & OBJ_WORK::BE_HREVERSE) {
    w.be_flag &= ~OBJ_WORK::BE_HREVERSE;
    w.hv_flip ^= 1;
  }
  updatePos(w);
  // Registration goes last because updatePos has just written the position and flip it relies on.
  layer_.KX_CellAnimRegistOT(w.pCellAnim);
}

void KorvexObj::updatePos(OBJ_WORK& w) {
  VNS_CellRegInfo& info = w.pCellAnim.info;
  const bool sub = kx::tables::VRKCELLPROXY_GET_ENGINEID(info.proxyId) != 0;
  // The quake shakes the screen whose message window is active.
  const bool shaken = sub ? *f_.Mess_active_win == 0 : *f_.Mess_active_win != 0;
  // The shake changes only the registered position. With pos_x 100 and a quake of 3, 97 is
  // registered while the work keeps 100.
  info.posX = static_cast<std::int16_t>(w.pos_x - (shaken ? *f_.Quake_x : 0));
  info.posY = static_cast<std::int16_t>(w.pos_y - (shaken ? *f_.Quake_y : 0));
  info.flipHV = w.hv_flip;
}

void KorvexObj::seqCmdExecute(OBJ_WORK& w) {
  const std::uint32_t cmd = w.pCellAnim.seqCmd;
  // With the mask bit set, the remaining bits select a sound effect; a value that yields none
  // plays nothing. Other commands must match exactly.
  if (cmd & SEQCMD_SE_MASK) {
    if (auto se = SeqSoundEffect(cmd & ~SEQCMD_SE_MASK)) links_.Se_play(*se);
  } else if (cmd == SEQCMD_WHITEOUT_0) {
    links_.Fade_set(SET_WFADE_OUT, 1, 0, 31);
  } else if (cmd == SEQCMD_WHITEIN_0) {
    links_.Fade_set(SET_WFADE_IN, 1, 0, 31);
  } else if (cmd == SEQCMD_PL08_DAMAGE) {
    links_.Fade_set(SET_WFADE_OUT, 1, 0, 15);
    // The damage object may be absent, and then only the fade runs.
    if (OBJ_WORK* dmg = layer_.KX_FindObjWork(kx::tables::OBJID_REZUZU_DMG)) dmg->rno1 = 1;
  }
  // Cleared even for an unknown command, so that each command runs once.
  w.pCellAnim.seqCmd = 0;
}

void KorvexObj::playerMove(OBJ_WORK& w) {
  // While this message flag is set the player is neither advanced nor registered for drawing.
  if (*f_.Mess_status & MES_ST_BG0MESS) return;
  links_.UpdateMotionPlayer(0);
  if (pPlayerWk && pPlayerWk->player_id == 10 && (*f_.Status_flag0 & STSF_BREVAN)) pPlayerWk->pos_y = 98;
  // The fade runs before display. When it hides or kills the work, BE_TRANS is gone and
  // ObjDispCommon returns at once.
  if (w.be_flag & OBJ_WORK::BE_FADE) objFadeMain(w);
  ObjDispCommon(w);
}

void KorvexObj::objFadeMain(OBJ_WORK& w) {
  // A running screen fade cancels the object's own fade.
  if (*f_.Fade_status != 0) {
    w.be_flag &= ~OBJ_WORK::BE_FADE;
    return;
  }
  // A step every Fade_time frames; a time of 0 steps every frame, as 1 does, so it ends.
  if (++*f_.Fade_timer >= *f_.Fade_time) {
    *f_.Fade_timer = 0;
    std::uint8_t& level = *f_.Fade_speed;
    // Fading out counts the level up to 16, and fading in counts it down to 0. Reaching either end
    // restores the blend registers and object mode and returns before the blend write below.
    if (w.be_flag & OBJ_WORK::BE_FADE_OUT) {
      level = static_cast<std::uint8_t>(std::min(level + 1, 16));
      if (level == 16) {
        layer_.Reg.BLDCNT = 0x3942;
        layer_.Reg.BLDALPHA = 0x071F;
        w.be_flag &= ~(OBJ_WORK::BE_TRANS | OBJ_WORK::BE_FADE);
        // The player's work is only hidden here, never killed.
        if (!(w.be_flag & OBJ_WORK::BE_FADE_OUT2) && &w != pPlayerWk) layer_.KX_PutObjWork(&w);
        KorvexSystemLayer::KX_CellAnimSetObjMode(w.pCellAnim, 0);
        playerPartsSetObjMode(0, ~(OBJ_WORK::BE_TRANS | OBJ_WORK::BE_FADE), 0);
        return;
      }
    } else {
      level = static_cast<std::uint8_t>(level > 0 ? level - 1 : 0);
      if (level == 0) {
        layer_.Reg.BLDCNT = 0x3942;
        layer_.Reg.BLDALPHA = 0x071F;
        w.be_flag &= ~OBJ_WORK::BE_FADE;
        KorvexSystemLayer::KX_CellAnimSetObjMode(w.pCellAnim, 0);
        playerPartsSetObjMode(0, ~OBJ_WORK::BE_FADE, 0);
        return;
      }
    }
  }
  // The two weights add up to 16: level 4 gives 0x040C. The cap keeps the subtraction from going
  // negative.
  const std::uint8_t level = std::min<std::uint8_t>(*f_.Fade_speed, 16);
  layer_.Reg.BLDALPHA = static_cast<std::uint16_t>(level << 8 | (16 - level));
}

// Lives as long as the background it first saw. When that changes, a work with a nonzero id is
// killed at once, while id 0 is shown for one more pass in state 2 and killed on the next.
void KorvexObj::testScrObjMove(OBJ_WORK& w) {
  switch (w.rno0) {
    case 0:
      w.rno0 = 1;
      w.Bg_no = *f_.Bg256_no;
      ObjDispCommon(w);
      break;
    case 1:
      if (w.Bg_no == *f_.Bg256_no) {
        ObjDispCommon(w);
      } else if (w.id != 0) {
        layer_.KX_PutObjWork(&w);
      } else {
        w.rno0 = 2;
        ObjDispCommon(w);
      }
      break;
    default:
      layer_.KX_PutObjWork(&w);
      break;
  }
}

void KorvexObj::SetMove(OBJ_WORK& w) {
  if (w.id == 0) {
    layer_.KX_PutObjWork(&w);
    return;
  }
  // The scene's step comes first so that its changes show in this frame. If it kills the work,
  // BE_TRANS is cleared and the display call does nothing.
  links_.SceneObjectMove(w);
  ObjDispCommon(w);
}

}  // namespace kx::nitro
