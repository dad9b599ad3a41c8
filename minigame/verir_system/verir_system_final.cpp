// The final panel: once every room is cleared the single panel slides in, lights up, and a tap
// on it (or A) leads back to the trial.
#include "minigame/verir_system/verir_system.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/texture3d_paths_data.h"

namespace kx::minigame {

namespace {

namespace t = kx::tables;
using Fade = kx::nitro::KorvexFade;
using kx::nitro::OBJ_WORK;
constexpr std::int16_t OFF_SCREEN = 256, SLOW_FROM = 11;
constexpr std::uint8_t SHOW_AFTER = 30, PRESS_HOLD = 60;
constexpr int TAP_X = 36, TAP_Y = 84, TAP_W = 184, TAP_H = 24;
constexpr std::uint8_t SUB_SHOW = 0, SUB_READY = 1, SUB_PRESSED = 2;

}  // namespace

// Entry step of the final panel: it swaps the textures, resets the work to a single window past
// the right edge and hands over to verir_dai3_main, which does the sliding and waits for input.
void verir_goto_dai3(Korvex& k, SUB_WINDOW_WK&, ROUTINE& r) {
  VERIR_SYSTEM_WK& w = k.VerirSystemWk;
  k.Reg.DISPCNT &= ~0xC00u;
  k.Tex.KX_ResetTexture();
  k.Tex.KX_LoadTexture(t::CKEY3D_TEX_VERIR_N0A, "verir_dai3", 0);
  k.Tex.KX_LoadTexture(t::CKEY3D_TEX_VERIR_N09, "verir_chk", 0);
  // A plain assignment, not an OR: every other status bit, SHOWN and DRIVEN among them, is dropped
  // here.
  w.status = VERIR_ST_BUSY | VERIR_ST_DAI3;
  w.age = 0;
  w.win[0].posX = OFF_SCREEN, w.win[0].posY = 0;
  w.win[0].sel_stat[0] = VERIR_SEL_CLOSED;
  // Killing first keeps a second run of this step from leaving two panel objects behind.
  k.Obj.KX_ObjKill(t::OBJID_VERIR_DAI3);
  if (OBJ_WORK* o = k.Obj.KX_ObjSet(t::OBJID_VERIR_DAI3)) o->pPrt = kx::nitro::ObjRef::Unsaved(&w, "VERIR_SYSTEM_WK");
  // This object is only needed for its sequence id, so it is given back as soon as the id is
  // copied.
  if (OBJ_WORK* o = k.Obj.KX_ObjSet(t::OBJID_VERIR_3P)) {
    w.seqID = o->pCellAnim.seqId;
    k.KX_PutObjWork(o);
  }
  r.Rno_1 = VERIR_DAI3_MAIN, r.Rno_2 = SUB_SHOW;
}

void verir_dai3_main(Korvex& k, SUB_WINDOW_WK&, ROUTINE& r) {
  VERIR_SYSTEM_WK& w = k.VerirSystemWk;
  auto& win = w.win[0];
  if (w.status & VERIR_ST_BUSY) {
    // Beyond 11 the window moves every frame. From 11 on it moves by the slow speed on even timer
    // values only, so it eases into place.
    if (win.posX > SLOW_FROM) win.posX = static_cast<std::int16_t>(win.posX - VERIR_IN_SPEED);
    else if ((k.Gwk.System_timer & 1) == 0) win.posX = static_cast<std::int16_t>(win.posX - VERIR_IN_SPEED_SLOW);
    // The last step may overshoot below 0, so the position is set to exactly 0 before BUSY is
    // dropped.
    if (win.posX > 0) return;
    win.posX = 0;
    w.status &= ~VERIR_ST_BUSY;
    r.timer0 = SHOW_AFTER;
    return;
  }
  switch (r.Rno_2) {
    case SUB_SHOW:
      // A count of 30 returns 29 times and goes on at the 30th call; a count already at 0 goes on
      // at once.
      if (r.timer0 != 0 && --r.timer0 != 0) return;
      k.Se_play(SE_VERIR_WINDOW);
      k.Fade.Fade_set2(Fade::SET_MWFADE_IN, 8, 2, 31);
      win.sel_stat[0] = VERIR_SEL_OPENING;
      r.Rno_2 = SUB_READY;
      return;
    case SUB_READY: {
      // Neither a tap nor A counts until the state has moved from OPENING to OPEN.
      if (win.sel_stat[0] != VERIR_SEL_OPEN) return;
      const int x = win.posX + TAP_X, y = win.posY + TAP_Y;
      // The signs are tested before the casts, since -1 would become 65535 as an unsigned
      // coordinate.
      const bool tap = x >= 0 && y >= 0 &&
                       k.TP_Check_Click(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), TAP_W, TAP_H);
      if (!tap && (k.Joy.trg & Korvex::PAD_BUTTON_A) == 0) return;
      k.Se_play(SE_VERIR_KETTEI);
      r.timer0 = PRESS_HOLD;
      win.sel_stat[0] = VERIR_SEL_PRESSED;
      r.Rno_2 = SUB_PRESSED;
      return;
    }
    default:
      if (r.timer0 != 0 && --r.timer0 != 0) return;
      win.sel_stat[0] = VERIR_SEL_OPEN;
      k.Fade.Fade_set(Fade::SET_MFADE_OUT, 4, 1, 31);
      k.Fade.Fade_set2(Fade::SET_MFADE_OUT, 4, 1, 31);
      r.Rno_1 = VERIR_EXIT, r.Rno_2 = VERIR_EXIT_DAI3;
      return;
  }
}

}  // namespace kx::minigame
