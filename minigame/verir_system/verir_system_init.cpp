// The chronicle mode's start: the work rebuilt from the saved record (its numbers checked),
// the lower screen, the model and the textures set up, and the road chosen: the start demo,
// the final panel, or the main step of the saved age; and the panels' scene objects.
#include <numbers>
#include <string>

#include "minigame/mg_frame.h"
#include "minigame/verir_system/verir_display.h"
#include "minigame/verir_system/verir_folder.h"
#include "minigame/verir_system/verir_system.h"
#include "platform/log.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_forensic_data.h"
#include "tables/generated/texture3d_paths_data.h"
#include "engine/person_links.h"
#include "engine/verir_holder_links.h"

namespace kx::minigame {

namespace {

namespace t = kx::tables;
using Fade = kx::nitro::KorvexFade;
using Blend = kx::nitro::NitroGraphic2D::BlendType;
using kx::nitro::OBJ_WORK;
using kx::nitro::ObjRef;
constexpr int BTN_DISP_OFF = 37, SUB_BG_DEMO = 19;
constexpr std::uint8_t MOTION_END_POSE = 2, MOTION_START_POSE = 4;
constexpr std::uint32_t BGM_VERIR = 30;
constexpr std::uint8_t MAX_AGE = 1, MAX_CURSOR = 3, MAX_STATE = VERIR_SEL_PRESSED;
constexpr std::int16_t WINDOW_Y = 12, OFF_SCREEN = 256;
constexpr std::uint8_t TALK_ANIM = 179;

// A damaged save must not index past the windows, the room table or the panel states.
std::uint8_t Checked(std::uint8_t v, std::uint8_t max, const char* what) {
  // A value out of range becomes the largest allowed one, not 0: a saved cursor of 7 reads as 3
  // and a saved age of 5 as 1.
  if (v <= max) return v;
  plat::LogError(std::string("chronicle save: ") + what + " " + std::to_string(v) + " is out of range; " +
                 std::to_string(max) + " is used");
  return max;
}

// The save holds one cursor for both ages, so both windows start on the same row.
void LoadSaved(Korvex& k, VERIR_SYSTEM_WK& w) {
  const auto& sv = k.Gwk.verirSv;
  for (std::size_t a = 0; a < 2; ++a)
    for (std::size_t p = 0; p < 4; ++p) w.win[a].sel_stat[p] = Checked(sv.sel_stat[a][p], MAX_STATE, "panel state");
  const std::uint8_t cursor = Checked(sv.cursor, MAX_CURSOR, "cursor");
  w.win[0].cursor = w.win[1].cursor = cursor;
  w.age = Checked(sv.age, MAX_AGE, "age");
}

void SetUpModel(Korvex& k, VERIR_SYSTEM_WK& w) {
  // The hook is optional. A nonzero result means it has dealt with the model itself: objects and
  // textures are still reset below, but no model is loaded and the root is left alone.
  const bool taken = k.VerirHolder().set34_copy && k.VerirHolder().set34_copy(k, w) != 0;
  if (!k.Flag_check(VERIR_FLAG_SET, VERIR_F_CLEAR_ALL)) {
    k.KX_PutAllObjWork();
    k.Obj.playerInit();
  }
  k.Tex.KX_ResetTexture();
  if (taken) return;
  k.Model.KX_Obj3dInit();
  w.pModel = k.Model.KX_LoadModel(t::denno_tbl);
  if (w.pModel) {
    // The pointer stays null when loading fails; the time shift then counts the model's clip as
    // finished.
    w.pModel->ownerDraw = drawVerirModel;
    // cnt selects the clip, and the pose depends on the age the mode opens in, so the model
    // already stands where the next shift starts from.
    w.pModel->cnt = w.age != 0 ? MOTION_END_POSE : MOTION_START_POSE;
  }
  // The old root position is kept in the work before it is overwritten on the next line.
  w.modelRoot = k.Model.RootPosition;
  k.Model.RootPosition = {0, 0.5f, 102};
  // Half a turn about the vertical axis.
  k.Model.RootRotation = plat::Quat::AxisAngle({0, 1, 0}, std::numbers::pi_v<float>);
  k.SetDispSelect(1);
}

void StartDemo(Korvex& k, SUB_WINDOW_WK& sw, VERIR_SYSTEM_WK& w, ROUTINE& r) {
  k.Tex.KX_LoadTexture(t::CKEY3D_TEX_VERIR_U0B, "verir_pnl", 0);
  k.BgLayout.SetBarMainWin();
  k.BgLayout.Sub_window_BG(SUB_BG_DEMO);
  k.Fade.Fade_set(Fade::SET_MFADE_IN, 1, 1, 31);
  k.Gwk.disp_select_flag = 2;
  // Bits 8 to 11 are the display bits of BG0 to BG3, so all four backgrounds of the second display
  // go dark.
  k.Reg.DISPCNT2 &= ~0xF00u;
  sw.Scan.flag = 0;
  k.Reg.BLDCNT2 = 0x558, k.Reg.BLDALPHA2 = 0x10;
  // verir_init tests this bit: while it is set, a further init does not start the demo again, and
  // ToMain takes its driven branch.
  k.Gwk.Status_flag[0] |= Korvex::STSF_VERIR_DEMO;
  w.status |= VERIR_ST_DRIVEN;
  r.Rno_1 = VERIR_STARTDEMO, r.Rno_2 = 0;
}

// By now verir_init has already started a fade on the second display. Its status and the
// brightness registers are zeroed so that the new fade starts from a clear state.
void ToFinalPanel(Korvex& k, VERIR_SYSTEM_WK& w, ROUTINE& r) {
  w.status &= ~VERIR_ST_SHOWN;
  r.Rno_1 = VERIR_GOTO_DAI3, r.Rno_2 = 0;
  k.Gwk.Fade_status2 = 0;
  k.Reg.BLDY2 = 0, k.Reg.BRIGHT2 = 0;
  k.Fade.Fade_set2(Fade::SET_FADE_IN, 1, 1, 31);
}

void ToMain(Korvex& k, VERIR_SYSTEM_WK& w, ROUTINE& r) {
  // While the demo bit is set the script supplies the key results, so the mode is marked DRIVEN.
  // Otherwise the folder gets its start request, and chkKeyCtrl reads no keys until that request
  // is back at 0.
  if (k.Gwk.Status_flag[0] & Korvex::STSF_VERIR_DEMO) {
    w.status |= VERIR_ST_DRIVEN;
    if (k.Person().Set_char) k.Person().Set_char(k, 2, TALK_ANIM, TALK_ANIM);
    k.Fade.Fade_set(Fade::SET_FADE_IN, 1, 0, 31);
    k.Gwk.Mess_move_flag = 1;
  } else {
    w.info.req = FOLDER_REQ_START;
  }
  // Needs w.age, which LoadSaved has set, to pick the sequence id of the right age.
  startSelectCtrl(k, w);
  k.Bgm_fadein(30, BGM_VERIR);
  r.Rno_1 = w.age != 0 ? VERIR_NOW_MAIN : VERIR_KAKO_MAIN;
  r.Rno_2 = 0;
}

// A room cleared while the mode was away flashes its solved folder at once.
void ClearFlashOnStart(Korvex& k, VERIR_SYSTEM_WK& w) {
  verirEventCheck(k, w);
  if (w.event_ != VERIR_EV_CLEAR) return;
  // The mask keeps the room number within the four panels. Both windows get it, so the cursor is
  // on the solved room in either age.
  w.win[0].cursor = w.win[1].cursor = w.param & 3;
  k.Reg.BRIGHT = k.Reg.BRIGHT2 = 16;
  k.Fade.Fade_set(Fade::SET_MWFADE_IN, 8, 1, 31);
  k.Fade.Fade_set2(Fade::SET_MWFADE_IN, 8, 1, 31);
  // Replaces the start request that ToMain may have made, which is why this runs after the road is
  // chosen.
  w.info.req = FOLDER_REQ_CLEAR;
  w.info.status = 1;
}

}  // namespace

// Order matters here: the work is cleared, then filled from the save, and only then are model,
// textures and button set up, since all three depend on the age. The road is chosen last, and the
// final panel returns early, without the check for a freshly cleared room.
void verir_init(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r) {
  VERIR_SYSTEM_WK& w = k.VerirSystemWk;
  auto release = [&k](kx::nitro::VNS_CellRegInfo& i) { k.KX_CellRegInfoFree(i); };
  // With everything cleared and a fade still running, the routine numbers stay as they are, so
  // this step runs again on the next call until the fade status is 0.
  if (k.Flag_check(VERIR_FLAG_SET, VERIR_F_CLEAR_ALL) && k.Gwk.Fade_status2 != 0) {
    w.Clear(release);
    return;
  }
  r.ClearRtn3D();
  SetObjDispFlagSW(k, BTN_DISP_OFF);
  k.Mess_window_set(4);
  sw.bg_return = 0;
  sw.note.current_mode = 0;
  // Clear must come before LoadSaved, which writes the panel states, cursors and age into the same
  // work.
  w.Clear(release);
  LoadSaved(k, w);

  // Turns BG1 and BG3 off and BG0 on; BG2 keeps its state.
  k.Reg.DISPCNT2 = (k.Reg.DISPCNT2 & ~0xA00u) | 0x100u;
  // The low two bits are the background's priority, 0 being in front. The four lines give the
  // order BG3, BG1, BG2, BG0 from front to back.
  k.Reg.BG0CNT2 = static_cast<std::uint16_t>((k.Reg.BG0CNT2 & ~3u) | 3u);
  k.Reg.BG1CNT2 = static_cast<std::uint16_t>((k.Reg.BG1CNT2 & ~3u) | 1u);
  k.Reg.BG2CNT2 = static_cast<std::uint16_t>((k.Reg.BG2CNT2 & ~3u) | 2u);
  k.Reg.BG3CNT2 = static_cast<std::uint16_t>(k.Reg.BG3CNT2 & ~3u);
  sw.req = 0, sw.busy = 0, sw.tantei_tukituke = 0;
  k.sw_bar_init();

  SetUpModel(k, w);

  verirTexLoad(k, w.age);
  w.status |= VERIR_ST_BUSY | VERIR_ST_SHOWN;
  // The past window waits one screen width to the left and the present one to the right; SlideIn
  // later brings in the window of the current age.
  w.win[0].posX = -OFF_SCREEN, w.win[0].posY = WINDOW_Y;
  w.win[1].posX = OFF_SCREEN, w.win[1].posY = WINDOW_Y;
  w.info.status = 0;
  // The button starts displaced by an amount that depends on the age, and SlideIn moves it back to
  // 0.
  r.rtn3d[VERIR_REC_BUTTON].x = w.age != 0 ? BUTTON_PLACE_HOSEI_G : BUTTON_PLACE_HOSEI_N;
  k.Reg.BLDCNT2 = 0x1144, k.Reg.BLDALPHA = 0x1007;
  if (auto* g = k.G2S()) g->BGBlendType = Blend::ONLY_1ST;
  k.Fade.Fade_set2(Fade::SET_MFADE_IN, 1, 1, 31);

  // The start demo is tested before the final panel, so it wins when both flags are set.
  if (k.Flag_check(VERIR_FLAG_SET, VERIR_F_STARTDEMO) && !(k.Gwk.Status_flag[0] & Korvex::STSF_VERIR_DEMO)) {
    StartDemo(k, sw, w, r);
  } else if (k.Flag_check(VERIR_FLAG_SET, VERIR_F_CLEAR_ALL)) {
    ToFinalPanel(k, w, r);
    return;
  } else {
    ToMain(k, w, r);
  }
  ClearFlashOnStart(k, w);
}

// Sets the panel objects up anew, both at the start and after each time shift. The old lines and
// panels go first, or each shift would add four more objects.
void startSelectCtrl(Korvex& k, VERIR_SYSTEM_WK& w) {
  for (auto& win : w.win) win.FreeLine([&k](kx::nitro::VNS_CellRegInfo& i) { k.KX_CellRegInfoFree(i); });
  k.Obj.KX_ObjKill(t::OBJID_VERIR_PANEL);
  for (std::uint8_t n = 0; n < 4; ++n) {
    OBJ_WORK* o = k.Obj.KX_ObjSet(t::OBJID_VERIR_PANEL);
    if (!o) continue;
    o->pPrt = ObjRef::Unsaved(&w, "VERIR_SYSTEM_WK");
    // The object's own step number carries the panel number, 0 to 3.
    o->rno1 = n;
  }
  // The panels' two texture sets are taken from their objects' cells once and kept.
  OBJ_WORK* past = k.Obj.KX_ObjSet(t::OBJID_VERIR_NP);
  OBJ_WORK* present = k.Obj.KX_ObjSet(t::OBJID_VERIR_GP);
  auto take = [](OBJ_WORK* o, std::optional<kx::nitro::TextureSet>& set) {
    // A set already held is kept. Without an object or its animation control the set stays empty,
    // and the next call tries again.
    if (!set && o && o->pCellAnim.animCtrl) set = o->pCellAnim.animCtrl->GetTextureSet();
  };
  take(past, w.unselectedTexture);
  take(present, w.selectedTexture);
  // The id has to be read before the two objects are given back below. If the object could not be
  // made, seqID keeps its old value.
  if (OBJ_WORK* own = w.age != 0 ? present : past) w.seqID = own->pCellAnim.seqId;
  if (past) k.KX_PutObjWork(past);
  if (present) k.KX_PutObjWork(present);
}

}  // namespace kx::minigame
