// The mixer's demonstration: on its script's command a message starts a movie over the mixer
// while the recording plays; once that message waits in its loop the game returns to the trial.
#include <array>

#include "engine/korvex.h"
#include "minigame/mixer/mixer.h"
#include "tables/engine/minigame_tables.h"
#include "engine/next_button_links.h"

namespace kx::minigame {

namespace t = kx::tables;
using F = kx::nitro::KorvexFade;

namespace {

// Selected by Rno_2.
constexpr std::array<MixerStepFn, 8> mixer_demo_tbl = {
    mixerTuto1_WaitFadeIn, mixerDemo1_SetFlashObj, mixerDemo2_SetMessage, mixerDemo3_WaitReq,
    mixerDemo4_PlayMovie,  mixerExit2_RetScreen,   mixerExit3_WaitPopTex, mixerDemo7_RetWork};

// These are positions in mixer_demo_tbl and must change with it.
constexpr std::uint8_t DEMO_PLAY_MOVIE = 4, DEMO_RET_SCREEN = 5;
constexpr std::uint32_t DISP_BG0 = 0x100, DISP_BG1 = 0x200;

// Any play type other than 1 uses the first entry of the message tables.
std::size_t Variant(const SUBW_MIXER_WORK& m) { return m.playType == 1 ? 1 : 0; }

}  // namespace

// Rno_2 is read after the step has run, so the frame in which the movie step moves on to
// DEMO_RET_SCREEN already draws nothing. Sub-steps 5 and 6 are shared with the exit and advance by
// NextSubStep, so the three closing entries must stay next to each other.
void mixerDemo(Korvex& k, SUB_WINDOW_WK& sw) {
  RunMixerStep(mixer_demo_tbl, sw.Top().Rno_2, "demonstration sub-step", k, sw);
  const unsigned rno = sw.Top().Rno_2;
  if (rno >= 2) flashButton(k);
  if (rno >= DEMO_RET_SCREEN) return;  // the mixer's screens are gone
  dispPlayingBar(k);
  dispVolumeBar(k);
  drawCell(k);
}

void mixerDemo1_SetFlashObj(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  DispSet(m, MIXER_DISP_PLAY, true);
  // The play cell joins the blending that flashButton drives from sub-step 2 on.
  m.ceButton[1].objMode = 1;
  k.Mess_yajirusi_init(0);
  if (m.playType == 0) k.Mess_window_set(3);
  NextSubStep(sw);
}

void mixerDemo2_SetMessage(Korvex& k, SUB_WINDOW_WK& sw) {
  // An old request is cleared before the message runs, so mixerDemo3_WaitReq reacts only to one
  // made afterwards.
  sw.busy = 0;
  sw.req = 0;
  k.Gwk.Mess_move_flag = 1;
  NextSubStep(sw);
}

void mixerDemo3_WaitReq(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  if (k.NextButton().base_button_proc2) k.NextButton().base_button_proc2(k);
  if (sw.req != SW_REQ_MIXER_REQ) return;
  sw.req = 0;
  if (k.SwFlag != MIXER_DEMO_STARTMOVIE) return;  // consumed; the message stays stopped
  // mixerDemo4_PlayMovie counts its stages in Rno_3 and must begin at 0.
  sw.Top().Rno_3 = 0;
  sw.Top().Rno_2 = DEMO_PLAY_MOVIE;
  k.Gwk.Mess_move_flag = 1;
  // ApplyMixerGameId may have changed the message type for the demonstration; the saved one
  // returns before the movie's message.
  k.Mess.mes_type = m.messTypeBuff;
  const auto& vp = t::MixerViewPortWhenMovie;
  // The view is narrowed to the movie's area here and set back to the full screen after the movie
  // ends.
  k.Model.G3_ViewPort(vp.x, vp.y, vp.width, vp.height);
  k.Reg.DISPCNT2 &= ~DISP_BG1;
}

// One stage runs per frame, selected by Rno_3, and the waiting stages repeat until their condition
// holds.
void mixerDemo4_PlayMovie(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  auto& top = sw.Top();
  auto& w = k.Get_Active_Mess();
  const bool sinks = m.playType == 1;
  switch (top.Rno_3) {
    case 0:
      // With play type 1 there is no fade here, so the next stage waits only if some other fade is
      // still running.
      if (!sinks) k.Fade.Fade_set(F::SET_FADE_OUT, 1, 1, 31);
      top.Rno_3 = 1;
      return;
    case 1:
      if (k.Gwk.Fade_status != 0) return;
      // The message is halted and hidden while the layers change; the next stage starts it again
      // before setting the new text.
      k.Gwk.Mess_move_flag = 0;
      w.Mess_trans_flag = 0;
      DispSet(m, MIXER_DISP_IND_U, false);
      DispSet(m, MIXER_DISP_TTL, false);
      top.Rno_3 = 2;
      return;
    case 2:
      k.Reg.DISPCNT = (k.Reg.DISPCNT | DISP_BG0) & ~DISP_BG1;
      k.Gwk.Mess_move_flag = 1;
      w.Mess_trans_flag = 1;
      // That message's script starts the movie; the mixer only ends it.
      k.Message_set(MIXER_DEMO_MESS_START[Variant(m)]);
      top.Rno_3 = 3;
      return;
    case 3:
      m.ceButton[1].objMode = 0;
      mixerBgmPlay(k, sinks ? 1 : 0);
      // Stage 4 counts this down once per frame, so the parts begin to move on its 90th frame.
      // Part 3 is left out of the move and keeps its level.
      if (sinks) m.tutoTimer = 90;
      top.Rno_3 = 4;
      return;
    case 4:
      if (sinks) {
        if (m.tutoTimer > 0) --m.tutoTimer;
        if (m.tutoTimer <= 0)
          for (int p : {0, 1, 2, 4}) mixerTutoSub_MovePartVol(k, p, MIXER_DEMO_SINK_POS, 1);
      }
      // The message reaching its loop is the signal that the demonstration is over.
      if (!(w.status & Korvex::MES_ST_LOOP)) return;
      k.Fade.Fade_set(F::SET_FADE_OUT, 1, 1, 31);
      k.Fade.Fade_set2(F::SET_FADE_OUT, 1, 1, 31);
      top.Rno_3 = 5;
      return;
    case 5:
      // The movie is ended and the view restored only after the fade, so the change isn't seen.
      if (k.Gwk.Fade_status != 0) return;
      k.Films().KX_VxMovieTerminate();
      k.Model.G3_ViewPort(0, 0, 1, 1);
      top.Rno_3 = 0;
      top.Rno_2 = DEMO_RET_SCREEN;
      return;
    default: return;
  }
}

// Takes the place of mixerExit4_RetWork: the game goes back to the trial with a closing message,
// and the old track number is restored without starting its music.
void mixerDemo7_RetWork(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  RestoreSavedObjs(k);
  // The buffers are dropped only after RestoreSavedObjs has loaded from them;
  // mixerInit3_BackupInfo allocates new ones on the next run.
  for (auto& s : m.pSaveObjBuf) s.reset();
  if (!(m.attr & MIXER_ATTR_SUBWIN)) {
    k.BgLayout.Sub_window_BG(13);
    k.BgLayout.Sub_window_BG(static_cast<int>(m.bakBgSetNo));
  }
  k.Message_set(MIXER_DEMO_MESS_END[Variant(m)]);
  k.Gwk.bgm_now = m.bakBgmNo;
  k.Fade.Fade_set2(F::SET_FADE_IN, 1, 2, 13);
  Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_SAIBAN, 1, 0, 0);
  k.Gwk.Status_flag[0] &= ~Korvex::STSF_MIXER_MOVE;
  // Popping comes last, because from here on sw.Top() is no longer the mixer's entry.
  --sw.stack;
}

}  // namespace kx::minigame
