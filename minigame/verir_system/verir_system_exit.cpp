// Leaving the chronicle mode: into a room of scenario 17 (zoom and white fade), into the
// investigation on the script's request (black fade), back to the trial after the final panel,
// or into the save window, from which the mode starts again at its init.
#include "engine/sub_window_req.h"
#include "minigame/mg_frame.h"
#include "minigame/verir_system/verir_folder.h"
#include "minigame/verir_system/verir_system.h"
#include "engine/verir_holder_links.h"

namespace kx::minigame {

namespace {

using Fade = kx::nitro::KorvexFade;
using Blend = kx::nitro::NitroGraphic2D::BlendType;
constexpr std::uint32_t SAVE_AND_NOTE_OFF = Korvex::STSF_SAVE_OFF | Korvex::STSF_NOTE_OFF;
constexpr std::uint8_t ZOOM_HOLD = 30;
constexpr std::uint32_t MUSIC_OUT = 60;
constexpr int BTN_DISP_OFF = 37, VTD_FOLDER_SCREEN = 13;
using kx::engine::SW_BLANK;
using kx::engine::SW_IDLE;
using kx::engine::SW_SAVE;
constexpr std::uint8_t SW_BAR_REQ_IDLE = 2;
constexpr std::uint8_t RNO0_TANTEI = 4, RNO1_ROOM_INIT = 5, RNO0_SAIBAN = 3, RNO1_SAIBAN_MAIN = 1;
constexpr std::uint8_t SAVE_START = 0, SAVE_FADE = 1, SAVE_WAIT_WINDOW = 2;

void UpperBlend(Korvex& k, Blend b) {
  if (auto* g = k.G2S()) g->BGBlendType = b;
}
void LowerBlend(Korvex& k, Blend b) {
  if (auto* g = k.G2()) g->BGBlendType = b;
}

void FreeLines(Korvex& k, VERIR_SYSTEM_WK& w) {
  for (auto& win : w.win) win.FreeLine([&k](kx::nitro::VNS_CellRegInfo& i) { k.KX_CellRegInfoFree(i); });
}

// Master brightness back to normal under a blend fade that is black at once: the next part
// fades the screens in itself.
void BlackByBlend(Korvex& k) {
  k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;
  k.Fade.Fade_set(Fade::SET_FADE_OUT, 1, 0, 31);
  k.Fade.Fade_set2(Fade::SET_FADE_OUT, 1, 0, 31);
}

// Unwinds the whole window stack instead of popping one level: level 0 becomes the blank window
// and the game routine becomes the trial's. The frame code then returns before drawing, since
// Rno_0 is no longer the mode's.
void ToTrial(Korvex& k, SUB_WINDOW_WK& sw) {
  BlackByBlend(k);
  k.Mess.index += 1;
  k.Mess.Mess_trans_flag = 1;
  k.Gwk.Mess_move_flag = 1;
  sw.stack = 0;
  sw.Rtn[0].rtn3d[2].Rno_0 = 0;
  sw.req = 0;
  sw.bar_req = SW_BAR_REQ_IDLE;
  SetObjDispFlagSW(k, BTN_DISP_OFF);
  sw.Scan.flag = 0;
  k.Reg.DISPCNT2 &= ~0x400u;
  sw.Rtn[0].Rno_0 = SW_BLANK, sw.Rtn[0].Rno_1 = 0, sw.Rtn[0].Rno_2 = 0, sw.Rtn[0].Rno_3 = 0;
  Korvex::SET_RNO_0123(k.Gwk, RNO0_SAIBAN, RNO1_SAIBAN_MAIN, 0, 0);
}

// Called every frame until the upper screen's fade is over, then does the whole hand-over in one
// call. Rno_2 tells which destination was chosen.
void Leave(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r) {
  VERIR_SYSTEM_WK& w = k.VerirSystemWk;
  if (k.Gwk.Fade_status != 0) return;
  const std::uint8_t how = r.Rno_2;
  VerirReleaseScreens(k, w);
  k.Obj.Obj_init();
  k.lifegauge_init();
  k.Mess_yajirusi_init(0);
  k.Bg.Bgcnt_set_cnt_bg_def_all();
  k.Vram_trans_set_clear(VTD_FOLDER_SCREEN);
  k.Gwk.disp_select_flag = 1;
  // Clears the background mode bits and BG2 and turns BG3 on, which ends the folder's two-layer
  // setup.
  k.Reg.DISPCNT = (k.Reg.DISPCNT & ~0x407u) | 0x800u;
  if (how == VERIR_EXIT_ROOMIN) {
    k.Gwk.Status_flag[0] |= Korvex::STSF_VERIR_ROOMIN;
    gotoTanteiPart(k, w.age, w.win[w.age != 0 ? 1 : 0].cursor);
  } else if (how == VERIR_EXIT_TANTEI) {
    BlackByBlend(k);
    // Blends BG1 over BG0, BG2, BG3 and the objects; the hardware treats the first weight, 31, as
    // 16.
    k.Reg.BLDCNT = 0x1D42, k.Reg.BLDALPHA = 0x071F;
    LowerBlend(k, Blend::RESET);
    gotoTanteiPart(k, w.age, 0);
  } else {
    ToTrial(k, sw);
  }
  UpperBlend(k, Blend::RESET);
  k.BgmStop();
  // After the trial's hand-over the top is the blank window at level 0: its sub-step, not ours.
  sw.Top().Rno_2 = VERIR_EXIT_POP;
  FreeLines(k, w);
  VerirRestoreRoot(k, w);
}

}  // namespace

// The mode is rebuilt from this record at its next start, so it has to be written before the work
// is given up. One cursor is kept, that of the given age.
void VerirStore(Korvex& k, const VERIR_SYSTEM_WK& w, std::uint8_t age, std::uint8_t cursor) {
  auto& sv = k.Gwk.verirSv;
  sv.sel_stat[0] = w.win[0].sel_stat;
  sv.sel_stat[1] = w.win[1].sel_stat;
  sv.cursor = cursor;
  sv.age = age;
}

void gotoTanteiPart(Korvex& k, std::uint8_t age, std::uint8_t id) {
  // An id of 255 keeps the saved record, scenario and room as they are. Otherwise age and panel
  // pick the room: age 0 with id 2 gives room 13, age 1 with id 0 gives room 12.
  if (id != 255) {
    const VERIR_SYSTEM_WK& w = k.VerirSystemWk;
    VerirStore(k, w, age, id);
    k.Gwk.Scenario = VERIR_SCENARIO;
    k.Gwk.Room = verir_room_tbl[age != 0 ? 1 : 0][id & 3];
  }
  k.Mess_window_set(4);
  Korvex::SET_RNO_0123(k.Gwk, RNO0_TANTEI, RNO1_ROOM_INIT, 0, 0);
}

void VerirReleaseScreens(Korvex& k, VERIR_SYSTEM_WK& w) {
  k.SetDispSelect(0);
  w.status &= ~VERIR_ST_SHOWN;
  if (k.VerirHolder().set34_finish) k.VerirHolder().set34_finish(k);
  k.KX_PutAllObjWork();
  k.Obj.playerInit();
  if (w.pModel) k.Model.KX_PutObj3d(w.pModel);
  // The frame code tests pModel after the step, so clearing it keeps a model already given back
  // from being moved or drawn.
  w.pModel = nullptr;
  k.Tex.TexInit_forMiniGame();
}

void VerirRestoreRoot(Korvex& k, VERIR_SYSTEM_WK& w) {
  // The root position is shared model state, so the value kept in the work is put back; the
  // rotation is zeroed, not restored.
  k.Model.RootPosition = w.modelRoot;
  k.Model.RootRotation = {};
}

// Three entries lead to three waits: 0 to 99, 2 to 33 and 3 to 88. Each wait ends in Leave, which
// sets 255, and that value falls to the default branch.
void verir_exit(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r) {
  VERIR_SYSTEM_WK& w = k.VerirSystemWk;
  switch (r.Rno_2) {
    case VERIR_EXIT_ROOM:
      // The first call places the zoom request; while it stands, the next 30 calls count down and
      // the last of them starts the fades.
      if (w.info.req != FOLDER_REQ_ZOOM) {
        w.info.req = FOLDER_REQ_ZOOM;
        w.cnt = ZOOM_HOLD;
        return;
      }
      if (w.cnt != 0 && --w.cnt != 0) return;
      k.Fade.Fade_set(Fade::SET_MWFADE_OUT, 4, 1, 31);
      k.Fade.Fade_set2(Fade::SET_MWFADE_OUT, 4, 1, 31);
      k.Bgm_fadeout(MUSIC_OUT);
      r.Rno_2 = VERIR_EXIT_ROOMIN;
      return;
    case VERIR_EXIT_DAI3:
      k.Bgm_fadeout(MUSIC_OUT);
      r.Rno_2 = VERIR_EXIT_TRIAL;
      return;
    case VERIR_EXIT_SCRIPT:
      k.Fade.Fade_set(Fade::SET_MFADE_OUT, 1, 1, 31);
      k.Fade.Fade_set2(Fade::SET_MFADE_OUT, 1, 1, 31);
      w.win[w.age != 0 ? 1 : 0].cursor = 0;
      r.Rno_2 = VERIR_EXIT_TANTEI;
      return;
    case VERIR_EXIT_TRIAL:
    case VERIR_EXIT_TANTEI:
    case VERIR_EXIT_ROOMIN: Leave(k, sw, r); return;
    default:
      // The hand-over set the game routine's Rno_2 to 0. The window level stays until the new part
      // has brought it to 1, and only then are the flags cleared and the touch screen faded in.
      if (k.Gwk.Rno_2 != 1) return;
      k.Gwk.Status_flag[0] &= ~SAVE_AND_NOTE_OFF;
      k.Fade.Fade_set2(Fade::SET_FADE_IN, 1, 1, 31);
      if (sw.stack > 0) {
        --sw.stack;
        return;
      }
      // Opened in the court window's own level: as any pop there, the idle window stays.
      sw.Rtn[0] = {};
      sw.Rtn[0].Rno_0 = SW_IDLE;
      return;
  }
}

void verir_go_save(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r) {
  VERIR_SYSTEM_WK& w = k.VerirSystemWk;
  switch (r.Rno_2) {
    case SAVE_START:
      // Stored before the fade, because the return from the save goes through init, which reads
      // this record.
      VerirStore(k, w, w.age, w.win[w.age != 0 ? 1 : 0].cursor);
      k.Fade.Fade_set(Fade::SET_MFADE_OUT, 1, 1, 31);
      k.Fade.Fade_set2(Fade::SET_MFADE_OUT, 1, 1, 31);
      Verir_SaveEnable(k, w);
      r.Rno_2 = SAVE_FADE;
      return;
    case SAVE_FADE:
      // The frame code withdraws the saving offer before every step, so it has to be renewed on
      // each call of the fade.
      Verir_SaveEnable(k, w);
      if (k.Gwk.Fade_status != 0) return;
      VerirReleaseScreens(k, w);
      k.Bg.Bgcnt_set_cnt_bg_def_all();
      // Clears the background mode bits and turns off both folder layers, BG2 and BG3.
      k.Reg.DISPCNT &= ~0xC07u;
      k.Reg.BRIGHT = k.Reg.BRIGHT2 = 0;
      k.Fade.Fade_set(Fade::SET_FADE_OUT, 1, 0, 31);
      k.Fade.Fade_set2(Fade::SET_FADE_OUT, 1, 0, 31);
      k.SaveInitProc();
      r.Rno_2 = SAVE_WAIT_WINDOW;
      FreeLines(k, w);
      VerirRestoreRoot(k, w);
      return;
    default:
      if (sw.req != kx::engine::SW_REQ_SAVE) return;
      // Back on top after the save, the mode starts again from its init.
      r.Rno_0 = SW_VERIR_SYSTEM, r.Rno_1 = 0, r.Rno_2 = 0, r.Rno_3 = 0;
      // With no free level left nothing is pushed, though this level has already been set back to
      // init.
      if (sw.stack + 1 >= static_cast<int>(sw.Rtn.size())) return;
      ++sw.stack;
      sw.Rtn[sw.stack] = {};
      sw.Rtn[sw.stack].Rno_0 = SW_SAVE;
      return;
  }
}

}  // namespace kx::minigame
