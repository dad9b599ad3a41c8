// The mixer's presenting: the present balloon over the scrolling screen, the report of a
// correct finding and the hand-back to the game (or, for a wrong tutorial answer, the rebuild).
#include <array>

#include "engine/korvex.h"
#include "minigame/mg_frame.h"
#include "minigame/mixer/mixer.h"
#include "tables/engine/minigame_tables.h"
#include "tables/generated/cell_objects_data.h"
#include "engine/minigame_window_links.h"

namespace kx::minigame {

namespace t = kx::tables;
using F = kx::nitro::KorvexFade;

namespace {

// Selected by Rno_2.
constexpr std::array<MixerStepFn, 7> mixer_kurae_tbl = {
    mixerKurae0_PreProcess, mixerKurae1_PreUpcut,  mixerKurae2_Upcut,  mixerKurae3_FadeOut,
    mixerKurae4_FadeIn,     mixerExit3_WaitPopTex, mixerKurae6_RetWork};

bool Tutorial(const SUBW_MIXER_WORK& m) { return (m.attr & MIXER_ATTR_TUTORIAL) != 0; }

}  // namespace

void mixerKurae(Korvex& k, SUB_WINDOW_WK& sw) {
  RunMixerStep(mixer_kurae_tbl, sw.Top().Rno_2, "presenting sub-step", k, sw);
}

void mixerKurae0_PreProcess(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  // Bits 8 to 11 enable the four backgrounds, so both screens drop theirs here. The saved values
  // come back in two halves: the main screen's in mixerKurae1_PreUpcut, the sub screen's in
  // mixerKurae4_FadeIn.
  k.Reg.DISPCNT2 &= ~0xF00u;
  k.Reg.DISPCNT &= ~0xF00u;
  k.Obj.KX_ObjKill(t::OBJID_GUIDE_CUR);
  if (const auto guide = t::MixerGuideObj(m.playType)) k.Obj.KX_ObjKill(*guide);
  // Cleared before Obj_init resets the object system, so that neither pointer outlives the object
  // it named.
  m.pGuideObj = m.pCurObj = nullptr;
  k.Obj.Obj_init();
  k.Obj.KX_ObjSet(t::OBJID_KURAE);
  k.Se_play(SE_COURT_014);
  k.Fade.Fade_set2(F::SET_WFADE_IN, 1, 4, 31);
  SetObjDispFlagSW(k, SW_BTN_ALL);
  sw.bar_req = SW_BAR_REQ_KURAE;
  sw.Top().rtn3d[1].disp_off = 1;
  NextSubStep(sw);
}

void mixerKurae1_PreUpcut(Korvex& k, SUB_WINDOW_WK& sw) {
  Mx(k).bakReg.CopyToMain(k.Reg);
  k.Bg.Bgcnt_set_cnt_bg_def_all();
  sw.Scan.flag = 1;
  k.BgLayout.Sub_window_BG(1);
  k.Tex.KX_ResetTexture();
  auto& panel = sw.Top().rtn3d[1];
  panel.x = -256, panel.y = 0, panel.disp_off = 1;
  NextSubStep(sw);
}

// Runs once a frame until the balloon object is gone, then starts the fade on both screens. The
// background scrolls by 14 a call for as long as that takes, while the panel stops once it is in
// place.
void mixerKurae2_Upcut(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  k.Reg.BG3HOFS2 = static_cast<std::uint16_t>(k.Reg.BG3HOFS2 + 14);
  auto& panel = sw.Top().rtn3d[1];
  // From -256 the panel reaches -16 after 15 calls, and the 16th puts it at 0, where it stays.
  panel.x = panel.x < -16 ? static_cast<std::int16_t>(panel.x + 16) : std::int16_t{0};
  // A balloon that could not be made has already ended.
  if (k.KX_FindObjWork(t::OBJID_KURAE) != nullptr) return;
  k.Fade.Fade_set(F::SET_FADE_OUT, 1, 2, 31);
  // A wrong tutorial answer fades with 31 because the mixer is rebuilt behind it. Otherwise 13 is
  // used, the same value mixerKurae6_RetWork passes when it fades back in.
  k.Fade.Fade_set2(F::SET_FADE_OUT, 1, 2, Tutorial(m) && m.select != 1 ? 31 : 13);
  NextSubStep(sw);
}

void mixerKurae3_FadeOut(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  if (k.Gwk.Fade_status2 != 0) return;
  sw.Top().rtn3d[1].disp_off = 1;
  if (Tutorial(m)) {
    if (m.select != 1) {
      // The saved objects, registers, textures and music stay those of the first set-up.
      sw.Top().Rno_1 = MIXER_R1_INIT;
      // Set by hand, since GotoStep would zero Rno_2 and run the set-up from its first sub-step.
      sw.Top().Rno_2 = 4;
      return;
    }
    // Reached only with select equal to 1, the tutorial's correct answer; the other tracks test
    // for 0 in mixerKurae6_RetWork.
    k.Flag_set(1, SCE2_0_CLEAR_MIXER1, 1);
  }
  k.BgLayout.Sub_window_BG(static_cast<int>(m.bakBgSetNo));
  NextSubStep(sw);
}

void mixerKurae4_FadeIn(Korvex& k, SUB_WINDOW_WK& sw) {
  Mx(k).bakReg.CopyToSub(k.Reg);
  NextSubStep(sw);
}

void mixerKurae6_RetWork(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  RestoreSavedObjs(k);
  // The tutorial's clear flag was already set in mixerKurae3_FadeOut; these two tracks get theirs
  // here, when the answer is 0.
  if (m.select == 0 && m.bgmType == MIXER_BGM_SERE2) k.Flag_set(1, SCE2_3_CLEAR_MIXER3, 1);
  if (m.select == 0 && m.bgmType == MIXER_BGM_SERE1) k.Flag_set(1, SCE2_3_CLEAR_MIXER2, 1);
  k.Gwk.Mess_move_flag = 1;
  k.Gwk.bgm_now = m.bakBgmNo;
  k.Fade.Fade_set2(F::SET_FADE_IN, 1, 2, 13);
  if (Tutorial(m)) {
    k.Gwk.Rno_0 = Korvex::RNO0_TANTEI, k.Gwk.Rno_1 = 8, k.Gwk.Rno_2 = 3;
    SetObjDispFlagSW(k, SW_BTN_REQ_HOUTEI);
    if (k.MiniGameWindow().OBJ_DISP_ON) k.MiniGameWindow().OBJ_DISP_ON(sw, SW_OBJ_COURT_RECORD);
    sw.bar_req = SW_BAR_REQ_TUTO_RET;
    // The level below the mixer is the one that becomes current after the pop; the guard keeps the
    // index from going below zero.
    if (sw.stack > 0) sw.Rtn[static_cast<std::size_t>(sw.stack - 1)].rtn3d[2].Rno_0 = 0;
    k.Mess_window_set(3);
    sw.req = 0;
    sw.busy = 0;
  } else {
    Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
  }
  k.Gwk.Status_flag[0] &= ~Korvex::STSF_MIXER_MOVE;
  // The pop comes last because the index sw.stack - 1 above counts from the mixer's own level.
  --sw.stack;
}

}  // namespace kx::minigame
