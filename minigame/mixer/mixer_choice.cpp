// The mixer's choice of a part (or, for recording 2, of a block), its change and its cancel.
#include "engine/korvex.h"
#include "minigame/mg_frame.h"
#include "minigame/mixer/mixer.h"
#include "tables/engine/minigame_tables.h"
#include "engine/minigame_window_links.h"

namespace kx::minigame {

namespace t = kx::tables;

namespace {

// Part p's area starts at x = 16 + 48 * p and is 32 wide, so part 2 covers 112 to 143 and a gap of
// 16 separates neighbours.
bool PartTapped(Korvex& k, int p) { return k.TP_Check_Click(static_cast<std::uint16_t>(16 + 48 * p), 104, 32, 16); }

// A block's left edge and width depend on the recording; masking bgmType with 3 keeps the row
// index within 0 to 3.
bool BlockTapped(Korvex& k, const SUBW_MIXER_WORK& m, int j) {
  const unsigned r = m.bgmType & 3u;
  return k.TP_Check_Click(static_cast<std::uint16_t>(t::mixerMovePosTbl[r][j] + MIXER_BLOCK_POS_X), MIXER_BLOCK_POS_Y,
                          t::mixerMoveBlkTbl[r][j], MIXER_BLOCK_POS_H);
}

// The link is optional, and without it nothing is asked to leave.
void HideButtons(Korvex& k, SUB_WINDOW_WK& sw) {
  if (k.MiniGameWindow().ClearObjDispFlag) k.MiniGameWindow().ClearObjDispFlag(sw);
}

// An unset check counts as settled, so tpTsukitsuke doesn't wait for buttons that nobody moves.
bool Settled(const std::function<bool(const SUB_WINDOW_WK&)>& check, const SUB_WINDOW_WK& sw) {
  return !check || check(sw);
}

// What a new choice shares: the buttons, the bar, the sound, the pause at the block's start and
// the pulse starting fully shown.
int StartChoice(Korvex& k, SUB_WINDOW_WK& sw, int chosen, bool pauseAtEnd) {
  auto& m = Mx(k);
  m.select = static_cast<std::int8_t>(chosen);
  // The play cell stays hidden while something is chosen; cancelling in tpTsukitsuke shows it
  // again.
  DispSet(m, MIXER_DISP_REW, false), DispSet(m, MIXER_DISP_PLAY, false), DispSet(m, MIXER_DISP_FF, false);
  SetObjDispFlagSW(k, SW_BTN_REQ_MIXER);
  sw.bar_req = SW_BAR_REQ_MIXER_1;
  k.Se_play(SE_SCRIPT_058);
  const std::uint32_t tick = getTickNum(k);
  const auto& row = t::mixerTickNumTbl[m.bgmType & 3u];
  // Inside a block, playback pauses and the stored position goes back to that block's start.
  // Outside every block, only a choice of a part pauses, at the start of the last block; a choice
  // of a block leaves music and position alone.
  if (const int j = MixerBlockOf(m, tick); j >= 0) {
    mixerBgmStop(k, 0);
    m.tickCtrBak = row[static_cast<std::size_t>(j)];
  } else if (pauseAtEnd) {
    mixerBgmStop(k, 0);
    m.tickCtrBak = row[MIXER_BLOCK_NUM - 1];
  }
  // The next flashButton call raises the counter from 31 to 32, which gives the full weight of 16
  // and turns the pulse downwards.
  m.fadeFlg = 1;
  m.fadeCtr = 31;
  sw.Top().Rno_3 = 0;
  sw.Top().Rno_4 = 0;
  return 1;
}

}  // namespace

// A result of 1 makes mixerMain_Normal skip the play and volume controls for this frame. The
// lowest part that was tapped wins.
int tpPart(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  for (int p = 0; p < MIXER_PART_NUM; ++p) {
    if (!PartTapped(k, p)) continue;
    // The chosen part keeps its lower number and gains the upper one, while the other parts lose
    // their lower numbers.
    for (int q = 0; q < MIXER_PART_NUM; ++q)
      if (q != p) DispSet(m, MIXER_DISP_NUM1_D + q, false);
    DispSet(m, MIXER_DISP_NUM1_U + p, true);
    return StartChoice(k, sw, p, true);
  }
  return m.select != -1 ? 1 : 0;
}

// Works like tpPart, but blocks have a single display bit, so hiding the others is enough to mark
// the choice.
int tpBlock(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  for (int j = 0; j < MIXER_BLOCK_NUM; ++j) {
    if (!BlockTapped(k, m, j)) continue;
    for (int q = 0; q < MIXER_BLOCK_NUM; ++q)
      if (q != j) DispSet(m, MIXER_DISP_BLK_A + q, false);
    return StartChoice(k, sw, j, false);
  }
  return m.select != -1 ? 1 : 0;
}

// Returns 1 only when X presents the choice. Cancelling or moving the choice returns 0 and takes
// effect through select.
int tpTsukitsuke(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  auto& top = sw.Top();
  const auto& links = k.MiniGameWindow();
  const bool held = (k.Joy.on & Korvex::PAD_BUTTON_Y) != 0;
  // Rno_4 is 255 while the old buttons leave after the choice has moved. Otherwise Rno_3 tells
  // whether the voice button is shown, which lasts as long as Y is held.
  if (top.Rno_4 != 255) {
    if (top.Rno_3 == 1) {
      if (!held) {
        SetObjDispFlagSW(k, SW_BTN_REQ_MIXER);
        k.Gwk.speech_status &= 0x7F;
        top.Rno_3 = 0;
      }
    } else if (held && Settled(links.CheckObjIn, sw)) {
      SetObjDispFlagSW(k, SW_BTN_REQ_ATTACK_VOICE_1);
      k.Gwk.speech_status |= 0x80;
      top.Rno_3 = 1;
    }
  } else if (Settled(links.CheckObjOut, sw)) {
    // Only once the old buttons are out are new ones requested, and both counters return to the
    // state StartChoice leaves.
    SetObjDispFlagSW(k, SW_BTN_REQ_MIXER);
    sw.bar_req = SW_BAR_REQ_MIXER_1;
    top.Rno_3 = 0;
    top.Rno_4 = 0;
  }
  if (k.Joy.trg & Korvex::PAD_BUTTON_X) {
    HideButtons(k, sw);
    return 1;
  }
  const bool blocks = m.bgmType == MIXER_BGM_SERE2;
  const int count = blocks ? MIXER_BLOCK_NUM : MIXER_PART_NUM;
  int tapped = -1;
  for (int c = 0; c < count && tapped < 0; ++c)
    if (blocks ? BlockTapped(k, m, c) : PartTapped(k, c)) tapped = c;
  std::uint32_t cancelSound = 0;
  // Tapping another entry moves the choice. The old entry is hidden first, while select still
  // names it.
  if (tapped >= 0 && tapped != m.select) {
    if (blocks) {
      DispSet(m, MIXER_DISP_BLK_A + m.select, false);
      DispSet(m, MIXER_DISP_BLK_A + tapped, true);
    } else {
      DispSet(m, MIXER_DISP_NUM1_D + m.select, false), DispSet(m, MIXER_DISP_NUM1_U + m.select, false);
      DispSet(m, MIXER_DISP_NUM1_D + tapped, true), DispSet(m, MIXER_DISP_NUM1_U + tapped, true);
    }
    HideButtons(k, sw);
    sw.bar_req = SW_BAR_REQ_MIXER_2;
    k.Gwk.speech_status &= 0x7F;
    k.Se_play(SE_SCRIPT_058);
    m.fadeFlg = 1;
    m.fadeCtr = 31;
    m.select = static_cast<std::int8_t>(tapped);
    top.Rno_4 = 255;
    return 0;
  }
  // Tapping the chosen entry again cancels it, with a different sound from the one for the exit
  // request or B.
  if (tapped >= 0) cancelSound = SE_SCRIPT_059;
  else if (sw.req == SW_REQ_MIXER_EXIT_REQ || (k.Joy.trg & Korvex::PAD_BUTTON_B)) cancelSound = SE_CANCEL;
  if (cancelSound == 0) return 0;
  k.Se_play(cancelSound);
  if (blocks) {
    for (int j = 0; j < MIXER_BLOCK_NUM; ++j) DispSet(m, MIXER_DISP_BLK_A + j, true);
  } else {
    for (int p = 0; p < MIXER_PART_NUM; ++p) DispSet(m, MIXER_DISP_NUM1_D + p, true);
    // This must come before select becomes -1, or the bit to clear could no longer be found.
    DispSet(m, MIXER_DISP_NUM1_U + m.select, false);
  }
  DispSet(m, MIXER_DISP_PLAY, true);
  HideButtons(k, sw);
  sw.bar_req = SW_BAR_REQ_MIXER_2;
  k.Gwk.speech_status &= 0x7F;
  m.fadeFlg = 0;
  m.fadeCtr = 0;
  // From the next frame on, mixerMain takes its normal path again.
  m.select = -1;
  top.Rno_4 = 0;
  return 0;
}

}  // namespace kx::minigame
