// The mixer's transport and faders, and the tick arithmetic that ties the music to the blocks.
#include <algorithm>

#include "display/sound/sound_control.h"
#include "engine/korvex.h"
#include "minigame/mixer/mixer.h"
#include "tables/engine/minigame_tables.h"

namespace kx::minigame {

namespace t = kx::tables;

namespace {

// The mask keeps the track index in 0 to 3. Entry j of a row is the start tick of block j, and
// entry j + 1 is its end.
const std::array<std::uint16_t, 5>& Ticks(const SUBW_MIXER_WORK& m) { return t::mixerTickNumTbl[m.bgmType & 3u]; }

// Any status other than SNDST_STOP counts as playing, which is wider than the tutorial's test for
// SNDST_PLAY.
bool Playing(const Korvex& k) { return k.Gwk.sound_status != SNDST_STOP; }

}  // namespace

// Finds the first block, from 0 to last, whose end plus slack lies beyond the tick, or -1 when
// there is none. If block 0 ended at 100, a slack of 96 would still give 0 for tick 195 and move
// on at 196. The rows have five entries, so last may be 3 at most.
int MixerBlockOf(const SUBW_MIXER_WORK& m, std::uint32_t tick, int slack, int last) {
  const auto& row = Ticks(m);
  for (int j = 0; j <= last; ++j)
    if (tick < static_cast<std::uint32_t>(row[j + 1] + slack)) return j;
  return -1;
}

// While stopped, the stored position is the answer, so a position set by hand survives. Otherwise
// the playing time is converted to ticks, rounded down, with 0 for a negative time or a missing
// sound service.
std::uint32_t getTickNum(Korvex& k) {
  auto& m = Mx(k);
  if (k.Gwk.sound_status == SNDST_STOP) return m.tickCtrBak;
  const float seconds = MixerSound() != nullptr ? MixerSound()->GetMixerBGMTime() : 0.0f;
  const auto ticks = static_cast<std::int64_t>(seconds * m.tickForTime);
  return ticks > 0 ? static_cast<std::uint32_t>(ticks) : 0;
}

void mixerBgmPlay(Korvex& k, int bgmId) {
  auto& m = Mx(k);
  k.Gwk.bgm_vol = 127;
  m.slidePartTickNum = static_cast<std::int16_t>(Ticks(m)[static_cast<std::size_t>(bgmId & 3)]);
  m.ceButton[1].cellIdx = MIXER_CELL_PAUSE;
  if (auto* s = MixerSound()) {
    // Ticks divided by tickForTime give seconds, the reverse of getTickNum. The position is set
    // before playback starts so that the music begins at the chosen block.
    s->SetMixerTime(static_cast<float>(m.slidePartTickNum) / m.tickForTime);
    s->PlayMixerBGM();
  }
  for (auto& p : m.part) p.volMoveCtr = 0;
  m.volChNumBak.fill(0x7FFF);
  m.chLengthBak.fill(0x7FFF);
  m.gwaveSoloPos = 0;
}

void tpBgmPlay(Korvex& k, std::uint32_t rno) {
  auto& m = Mx(k);
  const auto& row = Ticks(m);
  // Position and playing state are read once, so the play, rewind and forward buttons all judge
  // the state at entry, even if an earlier button in this call has changed it.
  const std::uint32_t P = m.tickCtrBak;
  const bool playing = Playing(k);
  const auto trg = k.Joy.trg, on = k.Joy.on;
  if (playing) {
    DispSet(m, MIXER_DISP_PLAY, true);
    m.ceButton[1].objMode = 0;
  } else if (rno != 0) {
    m.ceButton[1].objMode = 1;
    m.ceButton[1].cellIdx = MIXER_CELL_PLAY;
  }
  if (k.TP_Check_Click(104, 140, 56, 24) || (trg & Korvex::PAD_BUTTON_A)) {
    const int j = MixerBlockOf(m, P);
    // The position is past the last block, so play starts over from block 0, whether or not music
    // is running.
    if (j < 0) {
      mixerBgmPlay(k, 0);
    } else if (playing) {
      mixerBgmStop(k, 0);
      // Written after the stop, so the start of the block is what remains and the next play
      // resumes there.
      m.tickCtrBak = row[static_cast<std::size_t>(j)];
    } else {
      mixerBgmPlay(k, j);
    }
  }
  std::int16_t dw = 0, dh = 0;
  // The drag test only keeps the button lit while it is held; the jump itself comes from the click
  // test below, and dw and dh go unused.
  DispSet(m, MIXER_DISP_REW, k.TP_Check_Drag(42, 140, 45, 24, dw, dh) || (on & Korvex::PAD_BUTTON_L));
  if (k.TP_Check_Click(42, 140, 45, 24) || (trg & Korvex::PAD_BUTTON_L)) {
    // The slack makes rewind go to the previous block during the first 96 ticks of a block, and to
    // the current block's own start after that.
    if (const int j = MixerBlockOf(m, P, 96); j >= 0) {
      if (playing) mixerBgmPlay(k, j);
      else m.tickCtrBak = row[static_cast<std::size_t>(j)];
    }
  }
  DispSet(m, MIXER_DISP_FF, k.TP_Check_Drag(176, 140, 45, 24, dw, dh) || (on & Korvex::PAD_BUTTON_R));
  if (k.TP_Check_Click(176, 140, 45, 24) || (trg & Korvex::PAD_BUTTON_R)) {
    // The search stops one block short, so j + 1 is at most the last block. Inside the last block
    // the result is -1 and the button does nothing.
    if (const int j = MixerBlockOf(m, P, 0, MIXER_BLOCK_NUM - 2); j >= 0) {
      if (playing) mixerBgmPlay(k, j + 1);
      else m.tickCtrBak = row[static_cast<std::size_t>(j + 1)];
    }
  }
  if (m.bgmType != MIXER_BGM_SERE2) {
    const unsigned r = m.bgmType & 3u;
    for (int j = 0; j < MIXER_BLOCK_NUM; ++j) {
      if (!k.TP_Check_Click(static_cast<std::uint16_t>(t::mixerMovePosTbl[r][j] + MIXER_BLOCK_POS_X), MIXER_BLOCK_POS_Y,
                            t::mixerMoveBlkTbl[r][j], MIXER_BLOCK_POS_H))
        continue;
      mixerBgmPlay(k, j);
      break;
    }
  }
  // Asked again rather than taken from the local, because the buttons above may have started or
  // stopped the music.
  if (!Playing(k)) {
    m.attr &= ~MIXER_ATTR_IND_D_OFF;
  } else if (k.TpWk.state == kx::engine::TP_WK::TP_TOUCH && k.TP_Check_Circle(21, 139, 16)) {
    m.attr ^= MIXER_ATTR_IND_D_OFF;
    k.Se_play(SE_SCRIPT_059);
  }
}

void tpVolume(Korvex& k) {
  auto& m = Mx(k);
  for (int p = 0; p < MIXER_PART_NUM; ++p) {
    auto& part = m.part[p];
    std::int16_t dw = 0, dh = 0;
    if (k.TP_Check_Drag(static_cast<std::uint16_t>(t::VOLUMEBAR_OFFSET + 18 + 46 * p), 36, 32, 66, dw, dh)) {
      // Offset of the pen from the top of the travel. A touch at y = 40 gives -6 and is clamped to
      // 0.
      const int b = std::clamp(static_cast<int>(k.TpWk.y) - 46, 0, MIXER_MOVE_POS_MAX);
      m.ceFader[p].posY = static_cast<std::int16_t>(m.faderBasePos + b);
      // The top of the travel, b = 0, gives 128, and the bottom gives 0. mixerTutoSub_MovePartVol
      // uses the same formula, so the two must change together.
      part.volMax = static_cast<std::int16_t>(128 * (MIXER_MOVE_POS_MAX - b) / MIXER_MOVE_POS_MAX);
    }
    // Sent for each part on every call, dragged or not, so the sound service follows volMax even
    // when something else has changed it.
    if (auto* s = MixerSound()) s->SetMixerPartVolume(p, static_cast<float>(part.volMax) / 127.0f);
  }
}

}  // namespace kx::minigame
