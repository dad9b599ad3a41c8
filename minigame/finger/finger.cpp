// The fingerprint game's handler and step table, its two ways in, the set-up, the zoom from the
// 3D view and the play.
#include "minigame/finger/finger.h"

#include <array>
#include <string>

#include "engine/step_table.h"
#include "engine/sub_window_req.h"
#include "minigame/mg_frame.h"
#include "platform/log.h"
#include "tables/engine/display_tables.h"
#include "tables/engine/forensic_tables.h"
#include "tables/generated/bgd_keys_data.h"
#include "tables/generated/engine_display_data.h"
#include "tables/generated/texture3d_paths_data.h"
#include "engine/minigame_window_links.h"

namespace kx::minigame {

namespace {

using kx::engine::ROUTINE;
using kx::engine::RTN_3D;

constexpr int BTN_FINGER = 17, BTN_DISP_OFF = 37;
constexpr std::uint16_t OBJ_BTN2B_X = 0, OBJ_BTN2B_Y = 162, OBJ_BTN2B_W = 36, OBJ_BTN2B_H = 32;
constexpr std::uint8_t BAR_IDLE = 2, BAR_FINGER_MAIN = 76;
constexpr std::int8_t EXPL_INIT = 0, EXPL_EXIT = 10;
constexpr std::uint32_t EXPL_PLAY = 39, EXPL_NO_PRINT = 35;
constexpr std::uint8_t SPRITE_S2D034 = 83;
constexpr int TP_FINGER_ZOOM = 147;
constexpr std::array<int, 10> kZoomFrames = {0, 0, 1, 1, 2, 3, 4, 5, 6, 7};

const kx::engine::MiniGameWindowLinks& Links(const Korvex& k) { return k.MiniGameWindow(); }
// Without a linked callback the wait counts as over, so the steps that poll ObjIn, ObjOut or Expl
// move on instead of standing still.
bool ObjIn(const Korvex& k) { return !Links(k).CheckObjIn || Links(k).CheckObjIn(k.SwWk); }
bool ObjOut(const Korvex& k) { return !Links(k).CheckObjOut || Links(k).CheckObjOut(k.SwWk); }
bool Faded2(const Korvex& k) { return k.Gwk.Fade_status2 == 0; }
void Goto(ROUTINE& top, std::uint8_t step, std::uint8_t sub = 0) { top.Rno_1 = step, top.Rno_2 = sub; }
std::uint8_t Expl(Korvex& k, SUB_WINDOW_WK& sw, std::uint32_t kind) {
  return Links(k).disp_sw_expl ? Links(k).disp_sw_expl(k, sw, kind) : 1;
}
void Hide23(ROUTINE& top) { top.rtn3d[2].disp_off = 1, top.rtn3d[3].disp_off = 1; }
// Needs the work to exist. sw_finger refuses to run a step without it, except for init00, which
// creates it.
SUBW_FINGER_WORK& Work(Korvex& k) { return *sw_fng(k); }
void DrawModel(Korvex& k, const SUBW_FINGER_WORK& w) {
  if (w.pModel) k.Model.KX_DrawModels();
}

// Start of the direct way in, which plays the safe's print. The way from the 3D view joins at
// init01.
void init00(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  Hide23(top);
  SUBW_FINGER_WORK& w = *sw_fng(k, std::make_unique<SUBW_FINGER_WORK>());
  w.savedisp = k.Reg.DISPCNT;
  // The talk window's surface is always the safe's.
  k.SwFlag = FNG_ID_KINKO;
  w.game_id = 3;
  top.Rno_2 = 1;
}

void init01(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Faded2(k)) return;
  ROUTINE& top = sw.Top();
  SUBW_FINGER_WORK& w = Work(k);
  if (k.Flag_check(2, FINGER_NO_FLAG)) {
    w.sp_flag = 1;
    sw.sw_expl_rtn_no = EXPL_EXIT;
    Expl(k, sw, EXPL_NO_PRINT);
  }
  // Saved here as well because the way from the 3D view skips init00.
  w.savedisp = k.Reg.DISPCNT;
  // SwFlag is taken once and cleared; from here on finger_id names the print.
  w.finger_id = k.SwFlag;
  k.SwFlag = 0;
  // Tested before the texture push, the scroll save and the message read, so leaving here starts
  // none of them.
  if (w.finger_id >= FNG_ID_MAX) {
    // Only four prints exist: the game is left at once, as if the player had given up.
    plat::LogError("fingerprint " + std::to_string(w.finger_id) + " does not exist; the game ends");
    w.exitflag = 1;
    Goto(top, SW_FNG_RNO1_EXIT, 0);
    return;
  }
  k.Reg.DISPCNT2 &= ~0x200u;
  if (w.finger_id == FNG_ID_KINKO) {
    k.KX_PushTextureEx(k.Tex.texRecInfo);
  } else {
    Hide23(top);
    if (w.finger_id != FNG_ID_TUTORIAL) w.bg1h = k.Reg.BG1HOFS, w.bg1v = k.Reg.BG1VOFS;
  }
  k.Gwk.Mess_move_flag = 0;
  k.Mess.Mess_trans_flag = 0;
  k.Message_read(Korvex::MESS_TYPE_SHIMON);
  top.Rno_2 = 2;
}

void init02(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Faded2(k) || (k.Gwk.speech_status & 1) != 0) return;
  sw.Top().Rno_2 = 3;
}

void init03(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_FINGER_WORK& w = Work(k);
  k.Tex.KX_LoadTexture(kx::tables::CKEY3D_TEX_EFF021, "eff021", 0);
  sw.sw_bg_no = k.Bgwk[0].Bg256_no;
  sw.Scan.flag = 0;
  top.ClearRtn3D();
  // Hidden again after the clear, because sw_finger draws the cursor of entry 2 whenever its
  // disp_off is 0.
  Hide23(top);
  for (auto& e : k.EfWk) e->Clear();
  w.bg256_subwin_flag = k.Bgwk[0].Bg256_subwin_flag;
  k.Bgwk[0].Bg256_subwin_flag = 0;
  k.Gwk.Bg3_freeze_flag = 0;
  SetObjDispFlagSW(k, BTN_DISP_OFF);
  w.velocity = 0;
  k.Reg.DISPCNT2 |= 0x100u;
  // Only the safe needs the fade and background load of the down scroll; the other prints go
  // straight to the select step.
  Goto(top, w.finger_id == FNG_ID_KINKO ? SW_FNG_RNO1_DOWN_SCROLL : SW_FNG_RNO1_SELECT);
}

// Runs one sub-step a frame by Rno_2. Sub-step 0 may run without the work because it creates it;
// an unknown number does nothing and leaves the game in this step.
void sw_finger_init(Korvex& k, SUB_WINDOW_WK& sw) {
  using Sub = void (*)(Korvex&, SUB_WINDOW_WK&);
  static constexpr std::array<Sub, 4> kSubs = {init00, init01, init02, init03};
  const std::uint8_t sub = sw.Top().Rno_2;
  if (sub >= kSubs.size()) return;
  if (sub != 0 && sw_fng(k) == nullptr) return;
  kSubs[sub](k, sw);
}

void Corners(SUBW_FINGER_WORK& w, int x0, int y0, int x1, int y1) {
  w.pos_x0 = static_cast<std::int16_t>(x0), w.pos_y0 = static_cast<std::int16_t>(y0);
  w.pos_x1 = static_cast<std::int16_t>(x1), w.pos_y1 = static_cast<std::int16_t>(y1);
}
void MoveCorners(SUBW_FINGER_WORK& w) {
  w.pos_x0 = static_cast<std::int16_t>(w.pos_x0 + w.dir_x0), w.pos_y0 = static_cast<std::int16_t>(w.pos_y0 + w.dir_y0);
  w.pos_x1 = static_cast<std::int16_t>(w.pos_x1 + w.dir_x1), w.pos_y1 = static_cast<std::int16_t>(w.pos_y1 + w.dir_y1);
}

// Zooms in from the 3D view: a cursor box closes on the print, an animation plays there, a polygon
// opens out to the full screen, and the display is then set up for 2D. rtn3d[2] holds the target
// and the frame count of each stage.
void sw_finger_From3D(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_FINGER_WORK& w = Work(k);
  RTN_3D& p2 = top.rtn3d[2];
  switch (top.Rno_2) {
    case 0: {
      Hide23(top);
      k.Tex.KX_LoadTexture(kx::tables::CKEY3D_TEX_SAI_12, "sai_12", 0);
      // A number outside the table borrows row 0 for the zoom, and init01 rejects it afterwards.
      // If there is no row, the position given to Sw_FingerReq is the target.
      const auto* row = kx::tables::FingerRow(k.SwFlag < FNG_ID_MAX ? k.SwFlag : 0);
      const int X = row ? row->tposx : p2.x, Y = row ? row->tposy : p2.y;
      p2.timer = 8, p2.x = static_cast<std::int16_t>(X), p2.y = static_cast<std::int16_t>(Y);
      // Eight steps take the full 256 by 192 screen to a 16 by 16 box around the target. The
      // division drops remainders: for X 100 the left edge moves 11 a frame to 88 and the right
      // edge -18 a frame to 112, so sub-step 1 ends by setting the exact 92 and 108.
      w.dir_x0 = static_cast<std::int16_t>((X - 8) / 8), w.dir_y0 = static_cast<std::int16_t>((Y - 8) / 8);
      w.dir_x1 = static_cast<std::int16_t>((X - 248) / 8), w.dir_y1 = static_cast<std::int16_t>((Y - 184) / 8);
      Corners(w, 0, 0, 256, 192);
      top.Rno_2 = 1;
      break;
    }
    case 1:
      MoveCorners(w);
      k.Sprite.sprite_disp_cursor({w.pos_x0, w.pos_y0, static_cast<std::int16_t>(w.pos_x1 - w.pos_x0),
                                   static_cast<std::int16_t>(w.pos_y1 - w.pos_y0)},
                                  3, 1);
      if (--p2.timer != 0) break;
      Corners(w, p2.x - 8, p2.y - 8, p2.x + 8, p2.y + 8);
      k.Fade.Fade_set2(3, 1, 8, 31);
      p2.timer = 41;
      top.Rno_2 = 2;
      break;
    case 2:
      // Counting down from 41 gives 40 frames of animation; the 41st prepares the opening box.
      if (--p2.timer != 0) {
        k.Sprite.sprite_disp_anm_SD(SPRITE_S2D034, w.pos_x0, w.pos_y0, kZoomFrames[k.Gwk.System_timer % 10], 0, 1,
                                    4096, 0, 0, 0);
        break;
      }
      p2.disp_off = 1;
      p2.timer = 8;
      // These steps are truncated as well: a left edge at 92 moves by -11 and stops at 4. Sub-step
      // 3 therefore ends by setting the full screen.
      w.dir_x0 = static_cast<std::int16_t>(w.pos_x0 / -8), w.dir_y0 = static_cast<std::int16_t>(w.pos_y0 / -8);
      w.dir_x1 = static_cast<std::int16_t>((240 - w.pos_x1) / 8);
      w.dir_y1 = static_cast<std::int16_t>((176 - w.pos_y1) / 8);
      k.Sprite.sprite_disp_anm_SD(SPRITE_S2D034, w.pos_x0, w.pos_y0, 6, 0, 1, 4096, 0, 0, 0);
      top.Rno_2 = 3;
      break;
    case 3:
      MoveCorners(w);
      k.Poly.DispPolyCommon(TP_FINGER_ZOOM, w.pos_x0, w.pos_y0, 0, w.pos_x1 - w.pos_x0, w.pos_y1 - w.pos_y0, 0, 0, 0,
                            4096, 0, 0, 32, 32, 31, 0, 0, 0, false, -1, false);
      if (--p2.timer != 0) break;
      Corners(w, 0, 0, 256, 192);
      if (w.pModel) k.Model.KX_PutObj3d(w.pModel);
      // Cleared at once, because DrawModel at the end of this same call still tests it.
      w.pModel = nullptr;
      k.Reg.DISPCNT2 &= ~0x1F00u;
      Sw_G2dSetup(k, 1);
      sw.bank = 1;
      top.Rno_2 = 4;
      break;
    case 4:
      k.BgLayout.Sub_window_BG(12);
      k.Reg.DISPCNT2 |= 0x800u | 0x1000u;
      // Joins at sub-step 1: init00 would put new work in the slot and set SwFlag to the safe,
      // losing the chosen print.
      Goto(top, SW_FNG_RNO1_INIT, 1);
      break;
    default: break;
  }
  DrawModel(k, w);
}

// Changes the display to the safe's surface between two fades. Each wait leaves Rno_2 as it is, so
// the same sub-step is tried again in the next frame.
void sw_finger_down_scroll(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      k.Fade.Fade_set2(8, 1, 1, 31);
      top.Rno_2 = 1;
      break;
    case 1:
      if (!Faded2(k)) return;
      SetObjDispFlagSW(k, BTN_DISP_OFF);
      sw.bar_req = BAR_IDLE;
      sw.bank = 1;
      top.Rno_2 = 2;
      break;
    case 2:
      // The background is replaced only when the first fade is over, the objects are in and the
      // bar request has gone back to 0.
      if (!ObjIn(k) || sw.bar_req != 0) return;
      Sw_G2dSetup(k, 1);
      k.Vram_trans_set(0, 4, kx::tables::CKEY2D_BGD_KINKO0B, 5, 1, 1);
      k.Reg.BG3HOFS2 = k.Reg.BG3VOFS2 = 0;
      k.Reg.BG2HOFS = k.Reg.BG2VOFS = 0;
      k.Reg.DISPCNT2 = (k.Reg.DISPCNT2 | 0x800u) & ~(0x400u | 0x200u);
      k.Reg.DISPCNT &= ~0x200u;
      k.Fade.Fade_set2(7, 1, 1, 31);
      top.Rno_2 = 3;
      break;
    case 3:
      if (Faded2(k)) top.Rno_2 = 4;
      break;
    case 4:
      if (ObjOut(k)) top.Rno_2 = 5;
      break;
    case 5:
      sw.busy = 0, sw.req = 0;
      Goto(top, SW_FNG_RNO1_SELECT);
      break;
    default: break;
  }
}

void sw_finger_select(Korvex&, SUB_WINDOW_WK& sw) {
  sw.sw_expl_rtn_no = EXPL_EXIT;
  sw.Top().rtn3d[3].disp_off = 1;
  // The zoom step handles only sub-steps 4 and 5; entered at 0 it would do nothing and never move
  // on.
  Goto(sw.Top(), SW_FNG_RNO1_ZOOM1, 4);
}

void sw_finger_zoom1(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_FINGER_WORK& w = Work(k);
  switch (top.Rno_2) {
    case 4:
      if (!ObjOut(k)) return;
      sw.busy = 0;
      top.rtn3d[2].disp_off = 1;
      k.Reg.DISPCNT2 |= 0x400u;
      k.Bgwk[1].Bg_trans_flag = 4;
      Init_finger(k, w, w.finger_id, FingerRandom());
      // The tutorial leaves before the play buttons and the bar are requested. toTutorial sets
      // step and sub-step itself and notes the main step as the one to go on with.
      if (w.finger_id == FNG_ID_TUTORIAL) {
        toTutorial(k, w, 0, SW_FNG_RNO1_MAIN, 0);
        return;
      }
      SetObjDispFlagSW(k, BTN_FINGER);
      sw.bar_req = BAR_FINGER_MAIN;
      top.Rno_2 = 5;
      break;
    case 5:
      if (!ObjIn(k) || sw.bar_req != 0) return;
      for (auto& e : k.EfWk) e->Clear();
      top.ClearRtn3D();
      Hide23(top);
      Goto(top, SW_FNG_RNO1_MAIN);
      break;
    default: break;
  }
}

// B, or a click where touch button 22 (the back button) sits, shown or not.
bool GiveUp(Korvex& k) {
  if ((k.Joy.trg & Korvex::PAD_BUTTON_B) != 0) return true;
  // The request is cleared as it is read, so that it is not seen again in a later frame.
  if (k.SwWk.req == kx::engine::SW_REQ_FINGER_EXIT) {
    k.SwWk.req = 0;
    return true;
  }
  return k.TP_Check_Click(OBJ_BTN2B_X, OBJ_BTN2B_Y, OBJ_BTN2B_W, OBJ_BTN2B_H);
}

// One frame of play. Sub-steps 0 and 1 start the explanation and wait for it; sub-step 2 handles
// giving up, taps, the clear test and the effects. The blow is measured and the print updated
// during the explanation too; only giving up returns before the update.
void sw_finger_main(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_FINGER_WORK& w = Work(k);
  plat::BulkRandom& rnd = FingerRandom();
  Hide23(top);
  MeasureBlow(k, w);
  switch (top.Rno_2) {
    case 0:
      sw.sw_expl_rtn_no = EXPL_INIT;
      top.Rno_2 = 1;
      break;
    case 1:
      if (w.finger_id == FNG_ID_KINKO) k.Reg.BLDCNT2 = 0;
      if (Expl(k, sw, EXPL_PLAY) != 0) top.Rno_2 = 2;
      break;
    case 2: {
      // Tested before the taps, so a click on the back button does not also start an effect. The
      // tutorial cannot be left this way.
      if (w.finger_id != FNG_ID_TUTORIAL && GiveUp(k)) {
        Goto(top, SW_FNG_RNO1_EXIT, 0);
        w.exitflag = 1;
        sw.sw_expl_rtn_no = EXPL_EXIT;
        Expl(k, sw, EXPL_PLAY);
        sw.bar_req = BAR_IDLE;
        SetObjDispFlagSW(k, BTN_DISP_OFF);
        k.Se_play(3);
        return;
      }
      // The pen must lift exactly where it went down, so a drag starts nothing. Entries 0 and 1 of
      // rtn3d are two effect slots, free while flag is 0; a tap while both are busy is ignored.
      if (k.TP_Check_Off(0, 0, 255, 192) && k.TpWk.x == k.TpWk.click_x && k.TpWk.y == k.TpWk.click_y) {
        const int slot = top.rtn3d[0].flag == 0 ? 0 : top.rtn3d[1].flag == 0 ? 1 : -1;
        if (slot >= 0) {
          for (auto& e : k.EfWk) e->Clear();
          RTN_3D& s = top.rtn3d[static_cast<std::size_t>(slot)];
          s.x = static_cast<std::int16_t>(k.TpWk.x), s.y = static_cast<std::int16_t>(k.TpWk.y), s.flag = 1;
        }
      }
      const auto* check = kx::tables::FingerCheck(w.finger_id);
      // Without a table row the print cannot be cleared. The tutorial shows message 1 first and
      // keeps discovery as its next step. The effects and the update below still run in the
      // clearing frame.
      if (check && Mg_check_clear_finger(w, check->min_cnt) != 0) {
        sw.sw_expl_rtn_no = EXPL_EXIT;
        Expl(k, sw, EXPL_PLAY);
        if (w.finger_id == FNG_ID_TUTORIAL) toTutorial(k, w, 1, SW_FNG_RNO1_DISCOVERY, 0);
        else Goto(top, SW_FNG_RNO1_DISCOVERY);
        k.Se_play(105);
        top.Rno_2 = 0;
      }
      for (int i = 0; i < 2; ++i) {
        RTN_3D& s = top.rtn3d[static_cast<std::size_t>(i)];
        // A non-zero result ends the effect and frees its slot for the next tap.
        if (s.flag != 0 && finger_eff(k, w, rnd, i, s.x, s.y, true) != 0) s.flag = 0;
      }
      break;
    }
    default: break;
  }
  // Copied first, because velocity is zeroed when trans_frame is 3 and Update_finger must still
  // get this frame's blow. In other frames the value stays in the work.
  const int blow = w.velocity;
  if (w.trans_frame == 3) w.velocity = 0;
  Update_finger(k, w, rnd, blow);
}

// An empty row that keeps the later steps at their numbers. It never changes Rno_1, so the game
// would stand still in it.
void sw_finger_message(Korvex&, SUB_WINDOW_WK&) {}

using Step = void (*)(Korvex&, SUB_WINDOW_WK&);
// By Rno_1 of the game's level.
constexpr std::array<Step, 13> sw_finger_proc_tbl = {
    sw_finger_init,      sw_finger_From3D,      sw_finger_down_scroll, sw_finger_select,  sw_finger_zoom1,
    sw_finger_main,      sw_finger_discovery,   sw_finger_message,     sw_finger_comparison, sw_finger_up_scroll,
    sw_finger_comp_main, sw_finger_exit,        sw_finger_tutorial};

}  // namespace

void sw_finger(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  const std::uint8_t step = top.Rno_1;
  const bool opening = step == SW_FNG_RNO1_INIT && top.Rno_2 == 0;
  // Only the very first sub-step may run without the work; for any other, StepRow is told that the
  // game is not ready.
  const bool ready = opening || sw_fng(k) != nullptr;
  const Step* row = kx::engine::StepRow(kx::engine::StepReportsOf(k.libraryStates), sw_finger_proc_tbl, step, {"fingerprint step"}, ready);
  if (!row) return;
  (*row)(k, sw);
  // The top level is read again because the step may have changed the stack. The Rno_0 test keeps
  // another level's entry from being drawn as this game's cursor.
  const RTN_3D& frame = sw.Top().rtn3d[2];
  if (sw.Top().Rno_0 == SW_FINGER && frame.disp_off == 0)
    k.Sprite.sprite_disp_cursor({frame.x, frame.y, frame.w, frame.h}, 2, 2);
}

// The way in from the 3D view. SwFlag must already name the print, since the zoom picks its target
// by it and init01 takes the id from it. The model is kept as a bare pointer and must stay valid
// until the zoom gives it up.
void Sw_FingerReq(Korvex& k, kx::graphics::OBJ3D_WORK* model, int x, int y) {
  SUB_WINDOW_WK& sw = k.SwWk;
  SUBW_FINGER_WORK& w = *sw_fng(k, std::make_unique<SUBW_FINGER_WORK>());
  w.Clear();
  w.pModel = model;
  SetObjDispFlagSW(k, BTN_DISP_OFF);
  // Tested before the increment, so with a full stack the current level stays as it is.
  if (sw.stack + 1 >= static_cast<int>(sw.Rtn.size())) {
    plat::LogError("fingerprint game: the sub-window stack is full; not opened");
    return;
  }
  ++sw.stack;
  ROUTINE& top = sw.Top();
  top.Clear();
  top.Rno_0 = SW_FINGER, top.Rno_1 = SW_FNG_RNO1_FROM_3D;
  top.rtn3d[2].x = static_cast<std::int16_t>(x), top.rtn3d[2].y = static_cast<std::int16_t>(y);
  // The request is taken: left pending, it would hold every page of the game's messages.
  sw.req = 0;
}

// Sends the game through the tutorial step, with the message number in Rno_3 and the step to go on
// with in rno1_next and rno2_next. It overwrites Rno_1, so a caller must not choose another step
// afterwards.
void toTutorial(Korvex& k, SUBW_FINGER_WORK& w, std::uint8_t mesno, std::uint8_t rno1, std::uint8_t rno2) {
  w.rno1_next = rno1, w.rno2_next = rno2;
  ROUTINE& top = k.SwWk.Top();
  top.Rno_1 = SW_FNG_RNO1_TUTORIAL, top.Rno_2 = 0, top.Rno_3 = mesno;
  k.SwWk.bar_req = BAR_IDLE;
  SetObjDispFlagSW(k, BTN_DISP_OFF);
}

}  // namespace kx::minigame
