// The mixer's play step: the two modes, the guide, the entry sub-steps and the pulsing.
#include "engine/korvex.h"
#include "minigame/mixer/mixer.h"

namespace kx::minigame {

// select is the mode: -1 means free play, any other value the part or block being presented. The
// drawing comes after the input, so a change shows in the same frame.
void mixerMain(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  if (m.select == -1) mixerMain_Normal(k, sw);
  else mixerMain_Tsukitsuke(k, sw);
  if (!(m.attr & (MIXER_ATTR_SYOUSAI | MIXER_ATTR_GUIDEOBJ))) mixerMain_MoveGuideObj(k);
  // The entry pulse reads Rno_2 as its own: once presenting or the exit has begun, their first
  // sub-step is theirs.
  if (sw.Top().Rno_1 == MIXER_R1_MAIN) mixerMain_CtrlAlpha(k, sw);
  dispPlayingBar(k);
  dispVolumeBar(k);
  drawCell(k);
  sw.req = 0;  // a request nobody took this frame is dropped
}

void mixerMain_Normal(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  const bool listening = (m.attr & MIXER_ATTR_SYOUSAI) != 0;
  if (!listening) {
    const int chosen = m.bgmType == MIXER_BGM_SERE2 ? tpBlock(k, sw) : tpPart(k, sw);
    // A new choice uses up the frame, so the same touch can't also reach the play or volume
    // controls.
    if (chosen == 1) return;
  }
  tpBgmPlay(k, sw.Top().Rno_2);
  tpVolume(k);
  // Only listening mode can leave from here; in the other modes the exit request and B cancel a
  // choice.
  if (listening && (sw.req == SW_REQ_MIXER_EXIT_REQ || (k.Joy.trg & Korvex::PAD_BUTTON_B))) {
    k.Se_play(SE_CANCEL);
    GotoStep(sw, MIXER_R1_EXIT);
  }
}

void mixerMain_Tsukitsuke(Korvex& k, SUB_WINDOW_WK& sw) {
  if (tpTsukitsuke(k, sw) == 1) GotoStep(sw, MIXER_R1_KURAE);
}

void mixerMain_MoveGuideObj(Korvex& k) {
  auto& m = Mx(k);
  if (m.pGuideObj == nullptr) return;
  // The guide rises by one each frame, so 24 frames take it from 120 to 96. The next call moves
  // the cursor object there in one jump and sets the attribute that stops further calls.
  if (m.pGuideObj->pos_y >= 97) {
    --m.pGuideObj->pos_y;
    return;
  }
  m.pGuideObj->pos_y = 96;
  if (m.pCurObj != nullptr) m.pCurObj->pos_y = 96;
  m.attr |= MIXER_ATTR_GUIDEOBJ;
}

void mixerMain_CtrlAlpha(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  auto& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      // Blending starts only when the fade-in is over.
      if (k.Gwk.Fade_status != 0) return;
      k.Reg.BLDCNT2 = 0x840;
      k.Reg.BLDALPHA2 = 31;
      top.Rno_2 = 1;
      return;
    case 1:
      DispSet(m, MIXER_DISP_PLAY, true);
      // The play cell joins the blending, and so do the blocks or the part numbers below.
      // Listening mode has nothing to choose, so only the play cell pulses there.
      m.ceButton[1].objMode = 1;
      if (!(m.attr & MIXER_ATTR_SYOUSAI)) {
        if (m.bgmType == MIXER_BGM_SERE2) {
          for (int j = 0; j < MIXER_BLOCK_NUM; ++j) DispSet(m, MIXER_DISP_BLK_A + j, true), m.ceBlock[j].objMode = 1;
        } else {
          for (int p = 0; p < MIXER_PART_NUM; ++p) DispSet(m, MIXER_DISP_NUM1_D + p, true), m.ceNumberD[p].objMode = 1;
        }
      }
      top.Rno_2 = 2;
      flashButton(k);
      return;
    case 2: flashButton(k); return;
    default: return;
  }
}

void flashButton(Korvex& k) {
  auto& m = Mx(k);
  // The two weights add up to 16: a counter of 16 gives 0x0808 and 32 gives 0x0010, fully shown.
  auto fromCtr = [&] {
    const int e = m.fadeCtr / 2;
    k.Reg.BLDALPHA2 = static_cast<std::uint16_t>((16 - e) << 8 | e);
  };
  // One round takes 80 calls: 16 hidden, 32 rising and 32 falling.
  switch (m.fadeFlg) {
    case 0:
      if (++m.fadeCtr >= 16) m.fadeCtr = 0, m.fadeFlg = 1;
      k.Reg.BLDALPHA2 = 0x1000;
      return;
    case 1:
      if (++m.fadeCtr >= 32) m.fadeFlg = 2;
      fromCtr();
      return;
    case 2:
      // The counter ends at 0, which is where the hidden stage starts counting.
      if (--m.fadeCtr == 0) m.fadeFlg = 0;
      fromCtr();
      return;
    default: return;
  }
}

}  // namespace kx::minigame
