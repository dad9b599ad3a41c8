// The running scanner: play by rubbing and turning the dial, its messages on the event window,
// the finished picture, the per-frame animations and the exit back to the investigation.
#include <string>

#include "engine/sub_window_req.h"
#include "minigame/mg_frame.h"
#include "minigame/x1000.h"
#include "tables/engine/minigame_tables.h"
#include "engine/minigame_window_links.h"
#include "engine/next_button_links.h"

namespace kx::minigame {

namespace {

using kx::engine::ROUTINE;
namespace tbl = kx::tables;

constexpr std::uint32_t OBJID_GUIDE_11 = 51;
constexpr std::int8_t EXPL_ARRIVED = 3, EXPL_EXIT = 10;
constexpr std::uint32_t BE_TRANS = 0x20000000;

SUBW_X1000_WORK& Work(Korvex& k) { return *sw_x1000(k); }
bool Faded(const Korvex& k) { return k.Gwk.Fade_status2 == 0; }
// True only while the touch state is TP_TOUCH, so the callers use it for a new press and the
// TP_Check calls for one that is held.
bool NewTouch(const Korvex& k) { return k.TpWk.state == kx::engine::TP_WK::TP_TOUCH; }
bool InWindow(const Korvex& k) { return k.TP_Check_On(16, 32, 144, 128); }
bool InInner(const Korvex& k) { return k.TP_Check_On(22, 38, 134, 110); }
// With no hook linked this returns 1, so x1000Main, which stops on 0, goes straight on to play.
std::uint8_t Expl(Korvex& k, SUB_WINDOW_WK& sw) {
  const auto& show = k.MiniGameWindow().disp_sw_expl;
  return show ? show(k, sw, OBJID_GUIDE_11) : 1;
}
void Brightness(SUBW_X1000_WORK::Cell& c, float b) {
  if (c.animCtrl) c.animCtrl->SetBrightnessNotBridge(b);
}
void FreeCells(Korvex& k, SUBW_X1000_WORK& w) {
  for (auto& c : w.bgcell) k.KX_CellAnimFree(c);
  for (auto& c : w.numcell) k.KX_CellAnimFree(c);
  for (auto& c : w.scancell) k.KX_CellAnimFree(c);
  for (auto* c : {&w.dispcell, &w.lampcell, &w.pointcell, &w.barmaskcell, &w.dialsub}) k.KX_CellAnimFree(*c);
}
// Steps a counter one toward its target.
std::uint8_t Toward(std::uint8_t v, std::uint8_t target) {
  return v < target ? static_cast<std::uint8_t>(v + 1) : v > target ? static_cast<std::uint8_t>(v - 1) : v;
}

// Holds until btn_rno, which mesSet puts at 1, is back to 0 and the fade has ended. Only then does
// the text start and Mess2 get its transfer flag back; the raised Rno_2 sends x1000Mess to
// x1000_messWait from the next call on.
void x1000_messInit(Korvex& k, SUB_WINDOW_WK& sw) {
  SUBW_X1000_WORK& w = Work(k);
  if (w.btn_rno != 0 || !Faded(k)) return;
  k.Message_set(w.messno);
  k.Gwk.Mess_move_flag = 1;
  k.Mess2.Mess_trans_flag = 1;
  ++sw.Top().Rno_2;
}

// Runs each frame while a message is up. The loop status on the active window ends it and restores
// the step that mesSet stored; until then a script request can drive the dial from here.
void x1000_messWait(Korvex& k, SUB_WINDOW_WK& sw) {
  SUBW_X1000_WORK& w = Work(k);
  ROUTINE& top = sw.Top();
  const auto& mess = k.Gwk.Mess_active_win != 0 ? k.Mess2 : k.Mess;
  if ((mess.status & Korvex::MES_ST_LOOP) != 0) {
    top.Rno_1 = w.backrno1, top.Rno_2 = w.backrno2;
    sw.req = 0;
    k.Reg.DISPCNT2 &= ~0x200u;
    // x1000Main calls Expl unless this number is EXPL_ARRIVED, so zeroing it makes play wait for
    // the explanation again.
    if (w.backrno1 == RNO1_X1000_MAIN) sw.sw_expl_rtn_no = 0;
    w.barflag = 1;
    return;
  }
  if (k.NextButton().base_button_proc2) k.NextButton().base_button_proc2(k);
  if (sw.req != SW_REQ_X1000_DIAL) return;
  // The lesson's script turns the dial by itself until the next mode shows.
  k.Gwk.Mess_move_flag = 0;
  // One call adds 1536 / 4096 = 0.375 to the gauge value. barPosSet divides by three, so eight
  // calls move the line one pixel.
  w.movedir = DIALDEMOSPD;
  // DialStep counts old angle minus new, so a positive step goes with a falling angle; both must
  // change together.
  w.dir = static_cast<std::int16_t>(w.Dir() - DIALDEMOSPD);
  // Rno_1 is still the message step here, so this flag is what makes colAnm light the dial.
  w.dtouchreq = 1;
  dialRoll(k, w);
  // Raising tutoscan makes the next request stop one mode further on. Clearing req ends the
  // turning, and the message may then move again.
  if (w.dispscan == w.tutoscan) {
    w.movedir = 0;
    ++w.tutoscan;
    w.dtouchreq = 0;
    sw.req = 0;
    k.Gwk.Mess_move_flag = 1;
  }
}

void x1000_exit00(Korvex& k, SUB_WINDOW_WK& sw) {
  k.Fade.Fade_set2(8, 1, 1, 31);
  ++sw.Top().Rno_2;
}

void x1000_exit01(Korvex& k, SUB_WINDOW_WK& sw) {
  // The pop is tried only after the fade has ended, and a failed pop is tried again next frame.
  // Nothing below has run by then, so the repeat starts clean.
  if (!Faded(k) || !k.KX_PopTextureEx(&k.Tex.texRecInfo)) return;
  SUBW_X1000_WORK& w = Work(k);
  k.Color.Char_monochrome(0, 3);
  if (k.SwFlag <= 4 && k.Obj.pPlayerWk) k.Obj.pPlayerWk->be_flag |= BE_TRANS;
  k.Reg.DISPCNT2 = w.savedisp;
  k.Message_active_win_set(0);
  k.Mess.Mess_trans_flag = 1;
  k.Mess_win_clear(k.Mess);
  k.Mess_win_set2(k.Mess, false);
  k.Mess_yajirusi_init(0);
  k.Mess_yajirusi_disp(k.Mess, 0);
  k.Mess2.obj_vram_mode = 0;
  // A target without a row was never chosen on the choice screen: it leaves without its flag.
  if (w.gameId >= 5 && tbl::ScanInfo(w.gameId) != nullptr) {
    // The flags are counted before this game's own is set. With two already set the id becomes 5 +
    // 2 = 7, and that id picks the closing message below.
    std::uint8_t n = 0;
    for (std::uint8_t f : tbl::scfTbl) n = static_cast<std::uint8_t>(n + (k.Flag_check(3, f) ? 1 : 0));
    w.gameId = static_cast<std::uint8_t>(5 + n);
    k.Flag_set(3, w.sceflag, 1);
  }
  if (const auto mess = tbl::ScanCloseMessage(w.gameId)) k.Message_set(*mess);
  Sw_BackMinigame(k);
  // This is the last read of w, and it comes before Sw_HeapFree.
  FreeCells(k, w);
  Sw_HeapFree(k);
  k.BgLayout.Sub_window_BG(13);
  sw.Scan.flag = 1;
  sw.tantei_tukituke = 0;
  sw.stack = 0;
  ROUTINE& base = sw.Rtn[0];
  base.Rno_0 = kx::engine::SW_TANTEI, base.Rno_1 = 0, base.Rno_2 = 0, base.Rno_3 = 0;
  Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
  k.Mess.mess_win_rno = 0;
  k.Gwk.save_wait = 1;
  k.Fade.Fade_set2(7, 1, 1, 31);
}

}  // namespace

// Parks the game in the message step and remembers where to go afterwards: x1000Main passes the
// wait step, x1000PaintWait the main step. Rno_1 changes at once, so a caller must not set its own
// step after this call. Both windows stay without transfer until x1000_messInit turns Mess2 on.
void mesSet(Korvex& k, SUB_WINDOW_WK& sw, std::uint16_t mess, std::uint8_t rno1, std::uint8_t rno2) {
  SUBW_X1000_WORK& w = Work(k);
  w.backrno1 = rno1, w.backrno2 = rno2, w.messno = mess;
  w.barflag = 0;
  w.btn_rno = 1;
  sw.Top().Rno_1 = RNO1_X1000_MESS, sw.Top().Rno_2 = 0;
  k.Mess2.obj_vram_mode = 1;
  k.Mess2.Mess_trans_flag = 0;
  k.Message_active_win_set(0);
  k.Mess.Mess_trans_flag = 0;
  k.Gwk.Mess_active_win = 1;
  k.Gwk.Mess_move_flag = 0;
  k.Message_read(Korvex::MESS_TYPE_XSEN);
}

// The counter is lowered and tested in the same call, so panmnum advances on every second call and
// runs 0, 1, 2, 3, 0.
void pointColAnm(Korvex& k, SUBW_X1000_WORK& w) {
  if (w.panmtime != 0) --w.panmtime;
  if (w.panmtime == 0) {
    w.panmtime = 2;
    w.panmnum = static_cast<std::uint8_t>((w.panmnum + 1) % 4);
  }
  k.KX_CellAnimSeqMove(w.bgcell[CELL_POINT]);
}

// Drives four separate countdowns: window blend, lamp, triangle and dial lights. A counter
// reloaded with n is tested before it is lowered, so its part steps on every (n + 1)th call; the
// blend's 2 means every third.
void colAnm(Korvex& k, SUB_WINDOW_WK& sw, SUBW_X1000_WORK& w) {
  const std::uint8_t step = sw.Top().Rno_1;
  const float old = w.bg3Lerp;
  // The value 5 is a mark left by a completed mode, outside the normal 0 to 4. It clears the
  // darkening in one call instead of fading it out.
  if (w.dispbld == 1 && w.banmnum == 5) {
    w.bg3Lerp = 0, w.banmtime = 1, w.banmnum = 1, w.bg3MaskChangeFlg = true;
  } else if (w.banmtime != 0) {
    --w.banmtime;
  } else {
    w.banmtime = 2;
    // With a mode shown the window clears to 0; otherwise it darkens to 4, a blend of 0.4.
    const std::uint8_t target = w.dispbld == 1 ? 0 : 4;
    if (w.banmnum != target) {
      w.banmnum = Toward(w.banmnum, target);
      w.bg3Lerp = static_cast<float>(w.banmnum) / 10.0f;
      w.bg3MaskChangeFlg = true;
    }
  }
  if (w.lanmtime != 0) {
    --w.lanmtime;
  } else {
    w.lanmtime = 8;
    const std::uint8_t lamp = Toward(w.lanmnum, w.dispbld == 1 ? 0 : 2);
    if (lamp != w.lanmnum) {
      w.lanmnum = lamp;
      // Lamp steps 0, 1 and 2 give brightness 0, -0.375 and -0.75.
      Brightness(w.bgcell[CELL_LAMP], static_cast<float>(w.lanmnum) * 0.5f * -0.75f);
    }
  }
  if (w.bg3Lerp != old) {
    // Only a changed blend re-blends the window; unchanged frames cost nothing.
    DimWindow(w);
    if (w.demoEndFlg) ApplyBGTexture(k, w.bgTextureHD, w.bg3MaskHD, 9, 160, 636, BLOCK_LEFT, BLOCK_RIGHT);
  }
  if (step == RNO1_X1000_DIAL) {
    if (w.tanmtime != 0) {
      --w.tanmtime;
    } else {
      w.tanmtime = 4;
      w.tanmnum = static_cast<std::uint8_t>((w.tanmnum + 1) % 4);
      // The four steps give 0, -0.2, -0.4 and -0.6; outside the dial step the triangle rests at
      // the last.
      Brightness(w.bgcell[CELL_TRIANGLE], static_cast<float>(w.tanmnum) / 3.0f * -0.6f);
    }
  } else {
    if (w.tanmnum != 3) {
      w.tanmnum = 3;
      Brightness(w.bgcell[CELL_TRIANGLE], -0.6f);
    }
    w.tanmtime = 4;
  }
  // This return skips only the dial lights, so an animation added below it would run on just one
  // call in five.
  if (w.danmtime != 0) {
    --w.danmtime;
    return;
  }
  // Goes to 0 while the dial is turned by hand or script, else to 7. lit is the reverse: 1 at 0
  // and 0 at 7.
  w.danmnum = Toward(w.danmnum, step == RNO1_X1000_DIAL || w.dtouchreq == 1 ? 0 : 7);
  const float lit = static_cast<float>(7 - w.danmnum) / 7.0f;
  for (int i : {1, 2, 3, 4, 6}) Brightness(w.bgcell[static_cast<std::size_t>(i)], lit * 0.5f);
  if (w.dialsub.animCtrl) w.dialsub.animCtrl->SetAlphaNotBridge(lit);
  w.danmtime = 4;
}

void x1000Main(Korvex& k, SUB_WINDOW_WK& sw) {
  if (sw.sw_expl_rtn_no != EXPL_ARRIVED && Expl(k, sw) == 0) return;
  SUBW_X1000_WORK& w = Work(k);
  w.scantrg = 0;
  if (InWindow(k)) {
    if (InInner(k)) w.scantrg = 1;
    // scanData comes before the flag test because it also paints: a finished mode can still be
    // rubbed. The flag then keeps its last few pixels from completing it again.
    if (w.dispscan != NO_SCAN && scanData(k, w) && (w.scanflag & (1u << w.dispscan)) == 0) {
      w.scanflag = static_cast<std::uint8_t>(w.scanflag | (1u << w.dispscan));
      k.Fade.Fade_set2(3, 1, 1, 8);
      w.banmnum = 5;
      std::uint32_t se = 135;
      // All five mode bits are set, 1 + 2 + 4 + 8 + 16 = 31. The shown mode is dropped, but
      // dispbld stays 1 so that colAnm still clears the window.
      if (w.scanflag == SCANALL) {
        sw.sw_expl_rtn_no = EXPL_EXIT;
        Expl(k, sw);
        mesSet(k, sw, 130, RNO1_X1000_WAIT, 0);
        w.dispbld = 1, w.dispscan = NO_SCAN, w.scantrg = 0;
        se = 132;
      }
      k.Se_play(se);
    }
    pointColAnm(k, w);
    return;
  }
  // The check stores the pressed angle, but its step is not rolled. The gauge therefore does not
  // jump to the finger; only later movement counts.
  if (NewTouch(k) && dialTouchCheck(k, sw, w)) sw.Top().Rno_1 = RNO1_X1000_DIAL;
}

// While this step runs the check accepts radius 36 rather than 28, so a drag may stray a little. A
// still finger gives movedir 0 and neither rolls nor sounds.
void x1000Dial(Korvex& k, SUB_WINDOW_WK& sw) {
  SUBW_X1000_WORK& w = Work(k);
  if (!dialTouchCheck(k, sw, w) && !k.TP_Check_Circle(DIAL_X, DIAL_Y, DIAL_R)) {
    sw.Top().Rno_1 = RNO1_X1000_MAIN;
    return;
  }
  if (w.movedir != 0) dialRoll(k, w);
}

// The first call fades in and loads the finished picture, if the target has a row; later calls
// wait for a key or a new touch.
void x1000Wait(Korvex& k, SUB_WINDOW_WK& sw) {
  SUBW_X1000_WORK& w = Work(k);
  ROUTINE& top = sw.Top();
  if (top.Rno_2 == 0) {
    k.Fade.Fade_set2(7, 1, 1, 31);
    if (const auto* info = tbl::ScanInfo(w.gameId)) k.Vram_trans_set(0, Korvex::PACKAGE_VPAC_2D_BGD, info->bgdID, 4, 1, 1);
    k.Reg.DISPCNT2 &= ~0x1B00u;
    top.Rno_2 = 1;
  } else if ((k.Joy.trg & 3) != 0 || NewTouch(k)) {
    top.Rno_1 = RNO1_X1000_EXIT, top.Rno_2 = 0;
  }
}

void x1000Mess(Korvex& k, SUB_WINDOW_WK& sw) {
  if (sw.Top().Rno_2 == 0) x1000_messInit(k, sw);
  else x1000_messWait(k, sw);
}

void x1000Disp(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  k.Reg.DISPCNT2 |= 0x400u;
  if (top.Rno_2 == 0) {
    if ((k.Joy.trg & Korvex::PAD_BUTTON_A) != 0 || NewTouch(k)) {
      top.Rno_2 = 1;
      k.Fade.Fade_set2(8, 1, 1, 31);
    }
    return;
  }
  if (!Faded(k)) return;
  k.Fade.Fade_set2(7, 1, 1, 31);
  top.Rno_1 = RNO1_X1000_START, top.Rno_2 = 2;
  // Must come after the line at the top, which sets this bit again on every call, the last one
  // included.
  k.Reg.DISPCNT2 &= ~0x400u;
}

// Like x1000Main but without the dial or the test for all modes: the first completed mode leads to
// message 129 and then to normal play.
void x1000PaintWait(Korvex& k, SUB_WINDOW_WK& sw) {
  SUBW_X1000_WORK& w = Work(k);
  w.scantrg = 0;
  if (!InWindow(k)) return;
  if (InInner(k)) w.scantrg = 1;
  if (w.dispscan != NO_SCAN && scanData(k, w)) {
    k.Fade.Fade_set2(3, 1, 1, 8);
    w.banmnum = 5;
    w.scantrg = 0;
    const std::uint8_t mode = w.dispscan;
    mesSet(k, sw, 129, RNO1_X1000_MAIN, 0);
    w.scanflag = static_cast<std::uint8_t>(w.scanflag | (1u << mode));
    k.Se_play(135);
  }
  pointColAnm(k, w);
}

void x1000Exit(Korvex& k, SUB_WINDOW_WK& sw) {
  if (sw.Top().Rno_2 == 0) x1000_exit00(k, sw);
  else x1000_exit01(k, sw);
}

}  // namespace kx::minigame
