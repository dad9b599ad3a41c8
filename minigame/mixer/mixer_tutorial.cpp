// The mixer's tutorial: its script's messages run while it waits, and each command it sends
// (request 87) plays, moves the faders or steps the position, stopping the message until done.
#include <algorithm>
#include <array>
#include <cstdlib>

#include "display/sound/sound_control.h"
#include "engine/korvex.h"
#include "minigame/mixer/mixer.h"
#include "tables/engine/minigame_tables.h"
#include "engine/next_button_links.h"

namespace kx::minigame {

namespace t = kx::tables;

namespace {

// Selected by Rno_2.
constexpr std::array<MixerStepFn, 10> mixer_tuto_tbl = {
    mixerTuto0_SetMessage, mixerTuto1_WaitFadeIn, mixerTuto2_SetFlashObj, mixerTuto3_WaitReq, mixerTuto4_PlayBgm,
    mixerTuto5_MoveFader,  mixerTuto6_MoveBlock,  mixerTuto7_PlayLastBgm, mixerTuto8_LoadBgm, mixerTuto9_Wait};

// These are positions in mixer_tuto_tbl and must move with it if the table is reordered.
constexpr std::uint8_t TUTO_WAIT_REQ = 3, TUTO_LOAD_BGM = 8, TUTO_WAIT = 9;
constexpr int kLastBlock = MIXER_BLOCK_NUM - 1;
// The same slack as the rewind button in tpBgmPlay, so the demonstration steps back as the
// player's button does.
constexpr int kRewindSlack = 96;

// The fader offsets of the fader demonstration, by part and stage, and each stage's end tick.
constexpr std::array<std::array<std::int16_t, 12>, MIXER_PART_NUM> mixerTutoFaderTbl = {{
    {0, 51, 0, 51, 51, 51, 51, 0, 0, 0, 0, 0},
    {0, 51, 51, 0, 51, 51, 51, 51, 0, 0, 0, 0},
    {0, 51, 51, 51, 0, 51, 51, 51, 51, 0, 0, 0},
    {0, 51, 51, 51, 51, 0, 51, 51, 51, 51, 0, 0},
    {0, 51, 51, 51, 51, 51, 0, 51, 51, 51, 51, 0},
}};
// One entry per column of mixerTutoFaderTbl. Column 2, for example, lasts from tick 552 to 648
// with part 0 at offset 0 and the other four at 51, so part 0 is heard above the rest. Columns 2
// to 6 single out the parts in turn, and columns 7 to 11 bring them back one by one.
constexpr std::array<std::int16_t, 12> mixerTutoStageEnd = {432, 552, 648, 744, 840, 936,
                                                            1032, 1128, 1224, 1320, 1416, 1512};

const std::array<std::uint16_t, 5>& Ticks(const SUBW_MIXER_WORK& m) { return t::mixerTickNumTbl[m.bgmType & 3u]; }

// Ends a command: the message runs again and the tutorial waits for the next request.
void ToWaitReq(Korvex& k, SUB_WINDOW_WK& sw) {
  k.Gwk.Mess_move_flag = 1;
  sw.Top().Rno_2 = TUTO_WAIT_REQ;
}

// Rno_3 is the phase inside a command, and the command steps rely on finding 0 there to do their
// set-up.
void Command(SUB_WINDOW_WK& sw, std::uint8_t subStep) {
  sw.Top().Rno_2 = subStep;
  sw.Top().Rno_3 = 0;
}

// What command 20 leaves: the guide, the five candidates and the play button pulsing.
void EndTutorial(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  // Unlike the other commands, this one leaves the message stopped, because control passes to the
  // main step.
  k.Gwk.Mess_move_flag = 0;
  sw.bar_req = SW_BAR_REQ_MIXER_2;
  SetGuideObjs(k);
  m.attr &= ~MIXER_ATTR_GUIDEOBJ;
  // A select of -1 means no candidate is chosen; without this test the bit number below would be
  // off by one place.
  if (m.select != -1) {
    DispSet(m, MIXER_DISP_NUM1_U + m.select, false);
    m.select = -1;
  }
  for (int p = 0; p < MIXER_PART_NUM; ++p) DispSet(m, MIXER_DISP_NUM1_D + p, true), m.ceNumberD[p].objMode = 1;
  DispSet(m, MIXER_DISP_PLAY, true);
  m.ceButton[1].objMode = 1;
  sw.Top().Rno_1 = MIXER_R1_MAIN;
  // Enters the main step at sub-step 2, which GotoStep could not do because it resets Rno_2 to 0.
  sw.Top().Rno_2 = 2;
}

void ShowPlay(SUBW_MIXER_WORK& m, bool on) { DispSet(m, MIXER_DISP_PLAY, on); }

}  // namespace

void mixerTuto(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  // The sub-step goes first so that the drawing below shows what it changed in the same frame.
  RunMixerStep(mixer_tuto_tbl, sw.Top().Rno_2, "tutorial sub-step", k, sw);
  // Brightness moves one unit a call towards its target, so a difference of 8 takes 8 calls.
  if (k.Reg.BRIGHT2 != m.tutoBrightnessD)
    k.Reg.BRIGHT2 = static_cast<std::int16_t>(k.Reg.BRIGHT2 + (k.Reg.BRIGHT2 < m.tutoBrightnessD ? 1 : -1));
  // Reads Rno_2 after the sub-step has run. The opening wait is number 9 and so flashes too, while
  // sub-steps 1 and 2 do not.
  if (sw.Top().Rno_2 >= TUTO_WAIT_REQ) flashButton(k);
  dispPlayingBar(k);
  dispVolumeBar(k);
  drawCell(k);
}

// The opening order is 0, 9, 1, 2, 3: this step jumps to the wait at the end of the table, which
// then returns to sub-step 1.
void mixerTuto0_SetMessage(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  k.Mess_yajirusi_init(0);
  sw.busy = 0;
  sw.req = 0;
  k.Gwk.Mess_move_flag = 1;
  if (m.select != -1) DispSet(m, MIXER_DISP_NUM1_U + m.select, true);
  m.tutoTimer = 4;
  sw.Top().Rno_2 = TUTO_WAIT;
}

void mixerTuto9_Wait(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  // The test is for below zero, so a timer of 4 lasts five calls: 3, 2, 1, 0, -1.
  if (--m.tutoTimer < 0) sw.Top().Rno_2 = 1;
}

void mixerTuto1_WaitFadeIn(Korvex& k, SUB_WINDOW_WK& sw) {
  if (k.Gwk.Fade_status != 0) return;
  k.Reg.BLDCNT2 = 0x840;
  k.Reg.BLDALPHA2 = 31;
  NextSubStep(sw);
}

void mixerTuto2_SetFlashObj(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  if (m.select != -1) {
    DispSet(m, MIXER_DISP_NUM1_D + m.select, true);
    m.ceNumberD[static_cast<std::size_t>(m.select)].objMode = 1;
  }
  NextSubStep(sw);
}

// Takes one command at a time from the script. The four demonstration commands leave the message
// stopped until their step calls ToWaitReq; the simple ones release it here.
void mixerTuto3_WaitReq(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  if (k.NextButton().base_button_proc2) k.NextButton().base_button_proc2(k);
  if (k.Gwk.sound_status != SNDST_PLAY) ShowPlay(m, false);
  // Other requests wait for a step that takes them.
  if (sw.req != SW_REQ_MIXER_REQ) return;
  // Cleared before the switch, so a command is run once and not again when the tutorial comes back
  // to this step.
  sw.req = 0;
  switch (k.SwFlag) {
    case MIXER_TUTO_PLAYBGM: Command(sw, 4); return;
    case MIXER_TUTO_MOVEFADER: Command(sw, 5); return;
    case MIXER_TUTO_FF: Command(sw, 6); return;
    case MIXER_TUTO_PLAYLAST: Command(sw, 7); return;
    case MIXER_TUTO_DARK_U:
    case MIXER_TUTO_LIGHT_U:
    case MIXER_TUTO_DARK_D:
    case MIXER_TUTO_LIGHT_D: k.Gwk.Mess_move_flag = 1; return;
    case MIXER_TUTO_NO_MOVE_VOL:
      m.attr |= MIXER_ATTR_NOMOVE_VOL;
      k.Gwk.Mess_move_flag = 1;
      return;
    case MIXER_TUTO_MOVE_VOL:
      k.BgmStop();
      // The loading is left to the next call, after the stop has been asked for here.
      sw.Top().Rno_2 = TUTO_LOAD_BGM;
      return;
    case MIXER_TUTO_END: EndTutorial(k, sw); return;
    default: return;  // consumed; the message stays stopped as the script asked
  }
}

// The first call starts the music, and the 180 after it only count. The music is still playing
// when the message is released.
void mixerTuto4_PlayBgm(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  auto& top = sw.Top();
  if (top.Rno_3 == 0) {
    mixerBgmPlay(k, 0);
    ShowPlay(m, true);
    m.tutoTimer = 180;
    top.Rno_3 = 1;
    return;
  }
  if (--m.tutoTimer <= 0) ToWaitReq(k, sw);
}

// Moves one fader towards movePos by at most moveSz and sets the part's volume to match. With a
// step of 2, going from 0 to 51 passes 2, 4 and so on up to 50, and then the last unit is taken at
// once.
void mixerTutoSub_MovePartVol(Korvex& k, int partNo, int movePos, int moveSz) {
  auto& m = Mx(k);
  auto& fader = m.ceFader[static_cast<std::size_t>(partNo)];
  const int d = fader.posY - m.faderBasePos;
  // A fader already in place touches neither the volume nor the sound service.
  if (d == movePos) return;
  int next = 0;
  // Without this snap a distance that is not a multiple of the step would make the fader swing
  // around its target.
  if (std::abs(d - movePos) < moveSz) next = movePos;
  else next = std::clamp(d + (movePos > d ? moveSz : -moveSz), 0, MIXER_MOVE_POS_MAX);
  fader.posY = static_cast<std::int16_t>(m.faderBasePos + next);
  auto& part = m.part[static_cast<std::size_t>(partNo)];
  part.volMax = static_cast<std::int16_t>(128 * (MIXER_MOVE_POS_MAX - next) / MIXER_MOVE_POS_MAX);
  if (auto* s = MixerSound()) s->SetMixerPartVolume(partNo, static_cast<float>(part.volMax) / 127.0f);
}

void mixerTuto5_MoveFader(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  auto& top = sw.Top();
  switch (top.Rno_3) {
    case 0:
      mixerBgmStop(k, 1);
      // The demonstration must start from the track's first tick, because the stage ends are fixed
      // tick numbers.
      m.tickCtrBak = Ticks(m)[0];
      ShowPlay(m, false);
      m.tutoTimer = 60;
      top.Rno_3 = 1;
      return;
    case 1:
      if (--m.tutoTimer > 0) return;
      mixerBgmPlay(k, 0);
      ShowPlay(m, true);
      // From here on tutoTimer is no longer a countdown but the stage number, the column in
      // mixerTutoFaderTbl.
      m.tutoTimer = 0;
      top.Rno_3 = 2;
      return;
    default: {
      const int s = m.tutoTimer;
      if (s < 0 || s >= static_cast<int>(mixerTutoStageEnd.size())) {
        ToWaitReq(k, sw);
        return;
      }
      // Stage 1 lowers all the faders by 1 a call, a slower move than the 2 used in the other
      // stages.
      for (int p = 0; p < MIXER_PART_NUM; ++p)
        mixerTutoSub_MovePartVol(k, p, mixerTutoFaderTbl[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)],
                                 s == 1 ? 1 : 2);
      // A stage ends by the music's position and not by a frame count, so the faders keep in step
      // with the sound. One call advances at most one stage.
      if (m.tickCtrBak < mixerTutoStageEnd[static_cast<std::size_t>(s)]) return;
      if (++m.tutoTimer >= static_cast<int>(mixerTutoStageEnd.size())) ToWaitReq(k, sw);
      return;
    }
  }
}

// Walks the stored position to the start of the last block, one block every 30 calls, with the
// music stopped. The button for the direction lights at each jump.
void mixerTuto6_MoveBlock(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  auto& top = sw.Top();
  const auto& row = Ticks(m);
  switch (top.Rno_3) {
    case 0:
      mixerBgmStop(k, 1);
      // Snaps to the start of the current block, so the steps that follow land on block starts.
      if (const int j = MixerBlockOf(m, m.tickCtrBak); j >= 0) m.tickCtrBak = row[static_cast<std::size_t>(j)];
      ShowPlay(m, false);
      m.tutoTimer = 30;
      top.Rno_3 = 1;
      return;
    case 1:
      if (--m.tutoTimer > 0) return;
      m.tutoTimer = 30;
      top.Rno_3 = 2;
      return;
    default: {
      --m.tutoTimer;
      // Puts out the button lit by the previous jump, halfway through the 30 calls before the next
      // one.
      if (m.tutoTimer == 15) DispSet(m, MIXER_DISP_REW, false), DispSet(m, MIXER_DISP_FF, false);
      if (m.tutoTimer > 0) return;
      const std::uint16_t P = m.tickCtrBak;
      if (P == row[kLastBlock]) {
        ToWaitReq(k, sw);
        return;
      }
      if (P < row[kLastBlock]) {
        // The search ends at the block before the last, so j + 1 stays inside the row. From block
        // 0 the position goes to row[1], then to row[2].
        if (const int j = MixerBlockOf(m, P, 0, kLastBlock - 1); j >= 0)
          m.tickCtrBak = row[static_cast<std::size_t>(j + 1)];
        DispSet(m, MIXER_DISP_FF, true);
      } else {
        if (const int j = MixerBlockOf(m, P, kRewindSlack); j >= 0) m.tickCtrBak = row[static_cast<std::size_t>(j)];
        DispSet(m, MIXER_DISP_REW, true);
      }
      m.tutoTimer = 30;
      return;
    }
  }
}

void mixerTuto7_PlayLastBgm(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  auto& top = sw.Top();
  const auto& row = Ticks(m);
  const std::uint16_t last = row[kLastBlock];
  switch (top.Rno_3) {
    case 0:
      m.tutoTimer = 30;
      // Already at the last block, the jump phase is skipped and only the pause of phase 2
      // remains.
      top.Rno_3 = m.tickCtrBak == last ? 2 : 1;
      return;
    case 1: {
      --m.tutoTimer;
      if (m.tutoTimer == 15) DispSet(m, MIXER_DISP_REW, false), DispSet(m, MIXER_DISP_FF, false);
      if (m.tutoTimer > 0) return;
      const std::uint16_t P = m.tickCtrBak;
      // Reloaded before the test, so both ways out of here start with 30: the pause of phase 2, or
      // another round of this phase after a jump.
      m.tutoTimer = 30;
      if (P == last) {
        top.Rno_3 = 2;
        return;
      }
      // One rewind reaches the last block's start only from 96 ticks past it up to 96 past
      // the end; from anywhere else it would walk back or stand still for ever, so the start
      // is taken at once, with the look of the way it came.
      m.tickCtrBak = last;
      // P still holds the position from before the jump, which decides which button lights up. The
      // next time the timer runs out, the position equals last and phase 2 follows.
      DispSet(m, P < last ? MIXER_DISP_FF : MIXER_DISP_REW, true);
      return;
    }
    case 2:
      if (--m.tutoTimer <= 0) top.Rno_3 = 3;
      return;
    case 3:
      mixerBgmPlay(k, kLastBlock);
      ShowPlay(m, true);
      top.Rno_3 = 4;
      return;
    default:
      // Plays to the end tick of the last block, the entry after its start, before stopping and
      // releasing the message.
      if (m.tickCtrBak < row[MIXER_BLOCK_NUM]) return;
      mixerBgmStop(k, 3);
      ShowPlay(m, false);
      ToWaitReq(k, sw);
      return;
  }
}

// Lifts the volume lock set by MIXER_TUTO_NO_MOVE_VOL and loads the track again. With no sound
// service or no entry for the track the loading is skipped, but the command still ends, so the
// script is not left waiting.
void mixerTuto8_LoadBgm(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& m = Mx(k);
  m.attr &= ~MIXER_ATTR_NOMOVE_VOL;
  if (auto* s = MixerSound(); s != nullptr) {
    if (const auto ids = t::MixerBgm(m.bgmType & 3u)) s->SetMixerBGM(*ids);
  }
  ToWaitReq(k, sw);
}

}  // namespace kx::minigame
