// The mixer's block bar with its progress cells and indicator, and the five level displays.
#include "display/sound/sound_control.h"
#include "engine/korvex.h"
#include "minigame/mixer/mixer.h"
#include "tables/engine/minigame_tables.h"

namespace kx::minigame {

namespace t = kx::tables;

void dispPlayingBar(Korvex& k) {
  auto& m = Mx(k);
  // With this attribute set, the bar keeps its last picture and tickCtrBak isn't updated.
  if (m.attr & MIXER_ATTR_NOMOVE_VOL) return;
  const unsigned r = m.bgmType & 3u;
  const auto& ticks = t::mixerTickNumTbl[r];
  for (int j = 0; j < MIXER_BLOCK_NUM; ++j) DispSet(m, MIXER_DISP_MEM_A + j, false);
  for (int j = 0; j < MIXER_BLOCK_NUM; ++j) {
    // The unplayed cell is set anew every frame because a played block adds 4 below; without this
    // the index would keep growing. Recording 2 keeps the cells from the set-up.
    if (r == MIXER_BGM_GWAVE) m.ceBlock[j].cellIdx = static_cast<std::uint16_t>(8 + j);
    else if (r != MIXER_BGM_SERE2) m.ceBlock[j].cellIdx = static_cast<std::uint16_t>(j);
  }
  std::uint32_t tick = 0;
  if (k.Gwk.sound_status == SNDST_STOP) {
    // While stopped, the bar shows the stored position, which StartChoice may have moved to a
    // block's start.
    tick = m.tickCtrBak;
    m.ceIndicator[0].cellIdx = MIXER_CELL_IND_IDLE;
  } else {
    tick = getTickNum(k);
    // The indicator changes every 12 ticks and repeats after 96: tick 60 gives cell 5, tick 100
    // gives cell 0.
    m.ceIndicator[0].cellIdx =
        (m.attr & MIXER_ATTR_IND_D_OFF) ? MIXER_CELL_IND_IDLE : static_cast<std::uint16_t>((tick / 12) % 8);
  }
  m.ceIndicator[1].cellIdx = m.ceIndicator[0].cellIdx;
  for (int j = 0; j < MIXER_BLOCK_NUM; ++j) {
    // The comparison is strict, so a block counts as reached one tick after its start.
    if (!(ticks[j] < tick)) continue;
    if (r != MIXER_BGM_SERE2) m.ceBlock[j].cellIdx = static_cast<std::uint16_t>(m.ceBlock[j].cellIdx + 4);
    DispSet(m, MIXER_DISP_MEM_A + j, true);
  }
  for (int j = 0; j < MIXER_BLOCK_NUM; ++j) {
    const std::uint32_t width = t::mixerMoveBlkTbl[r][j], length = t::mixerTickBlkTbl[r][j];
    // ticks[j + 1] is the block's end, so each row needs one entry more than there are blocks.
    // Blocks before the current one are drawn full.
    if (tick < ticks[j + 1]) {
      const std::uint32_t into = tick - ticks[j];
      // Multiplying first keeps the precision: 480 ticks into a block of 1920 with width 60 give
      // 15, and so cell 15 / 2 + 16 = 23. A block of length zero stays at 0.
      m.slideMovePos = static_cast<std::int16_t>(length == 0 ? 0 : into * width / length);
      m.ceMem[j].cellIdx = static_cast<std::uint16_t>(m.slideMovePos / 2 + 16);
      break;
    }
    m.ceMem[j].cellIdx = static_cast<std::uint16_t>((width - 1) / 2 + 16);
  }
  m.tickCtrBak = static_cast<std::uint16_t>(tick);
}

void dispVolumeBar(Korvex& k) {
  auto& m = Mx(k);
  auto* s = MixerSound();
  for (int p = 0; p < MIXER_PART_NUM; ++p) {
    auto& part = m.part[p];
    // Without the sound service the level is 0, so no new peak starts and the old ones run out.
    const float level = s != nullptr ? s->GetMixerBGMWaveLength(p) : 0.0f;
    const bool rose = level > part.length;
    part.length = level;
    // The peak follows the fader: a volMax of 128 gives 96, while 1 gives 0 and shows no peak at
    // all.
    const int peak = part.volMax * 3 / 4;
    if (rose && peak >= 1) {
      part.volMoveCtr = static_cast<std::int16_t>(peak);
      part.volDispCtr = MIXER_VOLUME_DISP_TIME;
      part.dispFlg = static_cast<std::int16_t>(part.dispFlg | MIXER_DISP_PART_MAX | MIXER_DISP_PART_DEC);
      m.ceMax[p].posY = static_cast<std::int16_t>(m.volBasePos - 2 * (part.volMax / 4));
    } else {
      // The two marks run out separately, and a mark is hidden one frame after its counter has
      // reached 0.
      if (part.volDispCtr <= 0) part.dispFlg = static_cast<std::int16_t>(part.dispFlg & ~MIXER_DISP_PART_MAX);
      else --part.volDispCtr;
      if (part.volMoveCtr <= 0) part.dispFlg = static_cast<std::int16_t>(part.dispFlg & ~MIXER_DISP_PART_DEC);
      else --part.volMoveCtr;
    }
    // As the counter falls, the cell index climbs: 96 gives cell 15, 48 gives 31 and 1 gives 46.
    if (part.volMoveCtr > 0)
      m.ceDec[p].cellIdx = static_cast<std::uint16_t>((3072.0 - 32.0 * part.volMoveCtr) / 96.0 + 15);
  }
}

}  // namespace kx::minigame
