// The start demo: a monitor and the mode's logo play on the touch screen, then the demo panel
// shrinks under a scan-line overlay and slides away, and the script's first page follows.
#include "display/graphics/scan_line_texture.h"
#include "minigame/verir_system/verir_system.h"
#include "minigame/verir_system/verir_folder.h"
#include "tables/generated/cell_objects_data.h"

namespace kx::minigame {

namespace {

namespace t = kx::tables;
using Fade = kx::nitro::KorvexFade;
using Blend = kx::nitro::NitroGraphic2D::BlendType;
using kx::nitro::OBJ_WORK;
constexpr std::uint32_t ANIM_PLAYING = 0x80000000u;
constexpr std::int16_t PANEL_X = 126, PANEL_Y = 106, PANEL_REST_Y = 96, PANEL_GONE_X = 384;
// The shrink takes 25 calls: 24 steps of 64 bring 4813 to exactly 3277, which still returns, and
// the 25th gives 3213, clamped back to 3277.
constexpr std::uint16_t SCALE_START = 4813, SCALE_END = 3277, SCALE_STEP = 64;
constexpr std::int8_t ALPHA_START = 31, ALPHA_END = 24;
constexpr std::uint8_t LOGO_WAIT = 60, LOGO_HOLD = 90, FADE_STEPS = 16, DRIFT = 45;
constexpr std::int16_t SLIDE_SPEED = 16;
constexpr std::uint16_t FIRST_PAGE = 129;
constexpr int VTD_SCAN_LINE = 4;  // the touch screen's BG2

void LowerBlend(Korvex& k, Blend b) {
  if (auto* g = k.G2()) g->BGBlendType = b;
}

// The effect object has played out: it exists and its animation no longer runs.
OBJ_WORK* PlayedOut(Korvex& k, std::uint16_t id) {
  // Null stands both for an object still playing and for one not found, so steps 1 and 3 wait on
  // either.
  OBJ_WORK* o = k.KX_FindObjWork(id);
  return o && (o->be_flag & ANIM_PLAYING) == 0 ? o : nullptr;
}

}  // namespace

// Each call runs one sub-step, and a step loads timer0 for the one after it. Only the last step
// leaves the switch and reaches the hand-over below.
void verir_startdemo(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r) {
  auto& panel = r.rtn3d[VERIR_REC_DEMO];
  const std::uint32_t frame = k.Gwk.System_timer;
  switch (r.Rno_2) {
    case 0:
      if (k.Gwk.Fade_status2 != 0) return;
      panel.x = PANEL_X, panel.y = PANEL_Y, panel.rotate[0] = 0, panel.scale = SCALE_START, panel.flag = ALPHA_START;
      k.Obj.KX_ObjSet(t::OBJID_VERIR_EFT_D);
      k.Se_play(SE_VERIR_MONITOR);
      r.Rno_2 = 1;
      return;
    case 1: {
      OBJ_WORK* monitor = PlayedOut(k, t::OBJID_VERIR_EFT_D);
      if (!monitor) return;
      k.KX_PutObjWork(monitor);
      k.Fade.Fade_set2(Fade::SET_MWFADE_IN, 1, 8, 31);
      k.Reg.DISPCNT2 |= 0x800u;
      k.Obj.KX_ObjSet(t::OBJID_VERIR_PRG_D);
      k.Se_play(SE_VERIR_LOGO);
      r.timer0 = LOGO_WAIT;
      r.Rno_2 = 2;
      return;
    }
    case 2:
      if (k.Gwk.Fade_status2 != 0) return;
      if (r.timer0 != 0 && --r.timer0 != 0) return;
      r.timer0 = LOGO_HOLD;
      r.Rno_2 = 3;
      return;
    case 3: {
      OBJ_WORK* logo = PlayedOut(k, t::OBJID_VERIR_PRG_D);
      if (!logo) return;
      // The hold counts only after the logo's animation has ended, and the object is kept until
      // the 90th call.
      if (r.timer0 != 0 && --r.timer0 != 0) return;
      k.Reg.DISPCNT2 |= 0x100u;
      k.KX_PutObjWork(logo);
      r.timer0 = FADE_STEPS;
      r.Rno_2 = 4;
      return;
    }
    case 4:
      if ((frame & 3) == 0 && r.timer0 != 0) {
        --r.timer0;
        // This puts 16 - n in the high byte and n in the low one, so the two weights sum to 16: n
        // = 15 gives 0x010F, n = 0 gives 0x1000.
        k.Reg.BLDALPHA2 = static_cast<std::uint16_t>(0x1000 - 0xFF * r.timer0);
        LowerBlend(k, Blend::ONLY_1ST);
      }
      if (r.timer0 != 0) return;
      k.Reg.DISPCNT2 = (k.Reg.DISPCNT2 & ~0x800u) | 0x400u;
      sw.Scan.flag = 1;
      // BG2 is added at 4/16 over BG0, BG3 and the objects, which keep their full 16/16.
      k.Reg.BLDALPHA2 = 0x1004, k.Reg.BLDCNT2 = 0x1944;
      LowerBlend(k, Blend::ENABLE);
      k.Vram_trans_set_texture(kx::graphics::OpDemo4_Load_ScanLine(), VTD_SCAN_LINE);
      r.Rno_2 = 5;
      return;
    case 5:
      if (panel.flag > ALPHA_END) --panel.flag;
      panel.scale = static_cast<std::uint16_t>(panel.scale - SCALE_STEP);
      if (panel.scale >= SCALE_END) return;
      panel.scale = SCALE_END;
      r.timer0 = DRIFT;
      r.Rno_2 = 6;
      return;
    case 6:
      // Over 45 frames x loses 5 or 6, depending on where the frame counter stands.
      if ((frame & 7) == 0) --panel.x;
      if (panel.y > PANEL_REST_Y) --panel.y;
      if (r.timer0 != 0 && --r.timer0 != 0) return;
      k.Se_play(SE_VERIR_FOLDER);
      r.Rno_2 = 7;
      return;
    default:
      panel.x = static_cast<std::int16_t>(panel.x + SLIDE_SPEED);
      // From 120 or 121 it takes 17 steps of 16 to pass 384.
      if (panel.x <= PANEL_GONE_X) return;
      break;
  }
  VERIR_SYSTEM_WK& w = k.VerirSystemWk;
  startSelectCtrl(k, w);
  k.Gwk.Status_flag[0] |= Korvex::STSF_VERIR_DEMO;
  k.Gwk.Mess_move_flag = 1;
  k.Message_active_win_set(1);
  k.Message_set(FIRST_PAGE);
  // The frame code tests Rno_1 after the step, so the demo window is not drawn in this frame.
  r.Rno_1 = VERIR_KAKO_MAIN, r.Rno_2 = 0;
  k.Se_play(SE_VERIR_FOLDER);
}

}  // namespace kx::minigame
