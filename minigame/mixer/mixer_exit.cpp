// The mixer's five exit sub-steps, which put back everything the set-up changed, and its pause.
#include <array>
#include <string>

#include "display/sound/sound_control.h"
#include "engine/korvex.h"
#include "minigame/mixer/mixer.h"
#include "platform/log.h"
#include "tables/generated/cell_objects_data.h"

namespace kx::minigame {

namespace {

// Sub-steps 2 and 3 also serve the demonstration, so a change to them affects both ways out.
constexpr std::array<MixerStepFn, 5> mixer_exit_tbl = {mixerExit0_SetFadeOut, mixerExit1_WaitFadeOut, mixerExit2_RetScreen,
                                                mixerExit3_WaitPopTex, mixerExit4_RetWork};

}  // namespace

void mixerExit(Korvex& k, SUB_WINDOW_WK& sw) {
  RunMixerStep(mixer_exit_tbl, sw.Top().Rno_2, "exit sub-step", k, sw);
}

void mixerExit0_SetFadeOut(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  // At a counter of 15 or less the pulsing cells have at most 7 of 16 in weight, so they are
  // hidden for the fade; brighter ones stay. The play cell goes only if the music is already
  // stopped, which must be tested before mixerBgmStop below sets that state.
  if (m.fadeCtr <= 15) {
    DispSet(m, MIXER_DISP_REW, false);
    DispSet(m, MIXER_DISP_FF, false);
    for (int p = 0; p < MIXER_PART_NUM; ++p) DispSet(m, MIXER_DISP_NUM1_D + p, false);
    if (k.Gwk.sound_status == SNDST_STOP) DispSet(m, MIXER_DISP_PLAY, false);
  }
  // Nothing calls flashButton during the exit, so the buttons leave the blending.
  for (auto& c : m.ceButton) c.objMode = 0;
  mixerBgmStop(k, 1);
  drawCell(k);
  using F = kx::nitro::KorvexFade;
  k.Fade.Fade_set(F::SET_FADE_OUT, 1, 1, 31);
  k.Fade.Fade_set2(F::SET_FADE_OUT, 1, 1, 31);
  NextSubStep(sw);
}

void mixerExit1_WaitFadeOut(Korvex& k, SUB_WINDOW_WK& sw) {
  // The cells must be registered again in each frame of the fade, or they would vanish before the
  // screen is dark.
  drawCell(k);
  if (k.Gwk.Fade_status == 0) NextSubStep(sw);
}

void mixerExit2_RetScreen(Korvex& k, SUB_WINDOW_WK& sw) {
  k.Obj.Obj_init();
  k.Bg.Bgcnt_set_cnt_bg_def_all();
  // The whole register copy from mixerInit3_BackupInfo goes in after the background defaults, so
  // the saved values win.
  k.Reg = Mx(k).bakReg;
  sw.Scan.flag = 1;
  NextSubStep(sw);
}

void mixerExit3_WaitPopTex(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  // Repeats each frame until the saved textures are back; the work below therefore runs once.
  if (!k.KX_PopTextureEx(&k.Tex.texRecInfo)) return;
  auto& story = k.Bgwk[0];
  if (m.attr & MIXER_ATTR_SUBWIN) story.Bg256_subwin_flag = 1;
  // Two ways to bring the old background back: through RestoreGuruGuru when that effect has a
  // status, otherwise by setting the saved number again. The last argument, 16 or 32, depends on
  // the scroll found at set-up.
  if (k.GuruGuruWork.status != 0) {
    k.RestoreGuruGuru();
    story.Bg256_no = m.bakBgNo;
    if (m.attr & MIXER_ATTR_DARK_BG) k.FadeLinks.Bg256_monochrome(0, 16, 3, 0);
  } else {
    k.Bg.Bg256_set_ex(story, m.bakBgNo, (m.attr & MIXER_ATTR_BGSCR_R) ? 16 : 32);
  }
  if (auto* s = MixerSound()) s->EndMixer();
  FreeMixerCells(k);
  k.Mess.mes_type = m.messTypeBuff;
  NextSubStep(sw);
}

// Shared by both ways out. The mixer's own objects are put back before the saved ones are loaded,
// and the darkening and the life gauge return only if the set-up noted them.
void RestoreSavedObjs(Korvex& k) {
  auto& m = Mx(k);
  k.KX_PutAllObjWork();
  k.KX_LoadObjWork(m.pSaveObjBuf);
  if (m.attr & MIXER_ATTR_DARK_BG) k.FadeLinks.Table_monochrome(0, 18, 3);
  k.Mess_yajirusi_init(0);
  if (m.attr & MIXER_ATTR_LIFEGAUGE) k.lifegauge_init();
}

void mixerExit4_RetWork(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  auto& w = k.Get_Active_Mess();
  RestoreSavedObjs(k);
  // The message window comes back only if it was open when the mixer started.
  if (m.attr & MIXER_ATTR_MESSWIN) {
    k.Gwk.Mess_move_flag = 1;
    w.Mess_trans_flag = 1;
    k.Mess_win_name_set(w, k.Gwk.win_name_no, 0);
  }
  if (m.attr & MIXER_ATTR_SUBWIN) {
    k.Reg.DISPCNT2 &= ~0x200u;
  } else {
    k.BgLayout.Sub_window_BG(13);
    k.BgLayout.Sub_window_BG(static_cast<int>(m.bakBgSetNo));
  }
  if (k.KX_FindObjWork(kx::tables::OBJID_ICON) != nullptr) k.Item_char_set(w);
  k.Gwk.bgm_now = m.bakBgmNo;
  // The old track fades in only if it was sounding when the mixer began; its number is restored in
  // either case.
  if (!(m.attr & MIXER_ATTR_BAK_MUTE)) k.Bgm_fadein(30, m.bakBgmNo);
  k.Gwk.Status_flag[0] &= ~Korvex::STSF_MIXER_MOVE;
  --sw.stack;
}

// With flg 0 the play cell also changes to its play picture; the exit passes 1 to leave it as it
// is. The sound state becomes stopped even without a sound service.
void mixerBgmStop(Korvex& k, int flg) {
  if (flg == 0) Mx(k).ceButton[1].cellIdx = MIXER_CELL_PLAY;
  if (auto* s = MixerSound()) s->PauseMixerBGM();
  k.Gwk.sound_status = SNDST_STOP;
}

}  // namespace kx::minigame
