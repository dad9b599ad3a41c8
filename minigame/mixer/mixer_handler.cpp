// The mixer's handler: its step table by Rno_1, and what it lends the sound service's pause.
#include <array>
#include <string>

#include "display/sound/sound_control.h"
#include "engine/korvex.h"
#include "engine/step_table.h"
#include "minigame/mixer/mixer.h"
#include "platform/log.h"
#include "tables/engine/minigame_tables.h"

namespace kx::minigame {

namespace {

// Selected by Rno_1.
constexpr std::array<MixerStepFn, 6> mixer_proc_tbl = {mixerInit, mixerMain, mixerExit, mixerKurae, mixerTuto, mixerDemo};

}  // namespace

SUBW_MIXER_WORK& Mx(Korvex& k) { return k.libraryStates.Get<SUBW_MIXER_WORK>(); }

// May be null, so callers test the result before using it.
SoundControl* MixerSound() { return SoundControl::SharedInstance; }

void DispSet(SUBW_MIXER_WORK& m, int bit, bool on) {
  // The flags are a 32-bit mask, so bit must lie within 0 to 31.
  if (on) m.dispFlg |= 1u << bit;
  else m.dispFlg &= ~(1u << bit);
}

// Clearing Rno_2 makes the new step begin with its first sub-step; Rno_3 and Rno_4 keep their
// values.
void GotoStep(SUB_WINDOW_WK& sw, std::uint8_t step) {
  sw.Top().Rno_1 = step;
  sw.Top().Rno_2 = 0;
}

// A number beyond the table or an empty entry is handed to StepRow for reporting instead of being
// called, and the result is false.
bool RunMixerStep(std::span<const MixerStepFn> table, unsigned no, const char* what, Korvex& k, SUB_WINDOW_WK& sw) {
  if (no < table.size() && table[no] != nullptr) {
    table[no](k, sw);
    return true;
  }
  const std::string named = std::string("mixer: ") + what;
  kx::engine::StepRow(kx::engine::StepReportsOf(k.libraryStates), table, no, {named.c_str()});
  return false;
}

void Sw_Mixer(Korvex& k, SUB_WINDOW_WK& sw) {
  // A request nobody takes is dropped, as the play step does.
  if (!RunMixerStep(mixer_proc_tbl, sw.Top().Rno_1, "step", k, sw)) sw.req = 0;
}

void InstallMixer(Korvex& k) {
  // The handler holds k by reference, so k must outlive this table entry.
  k.sub_window_proc_tbl[SW_MIXER] = [&k](SUB_WINDOW_WK& sw) { Sw_Mixer(k, sw); };
  // The sound service receives pointers into the mixer's state, which must therefore stay at the
  // same address while bound. The step and the recording are passed as functions because they
  // change later.
  k.Sound.BindMixer({[&k] { return k.SwWk.Top().Rno_1; }, &Mx(k).ceButton[1].cellIdx, &Mx(k).tickCtrBak,
                     [&k]() -> std::span<const std::uint16_t> {
                       return kx::tables::mixerTickNumTbl[Mx(k).bgmType & 3];
                     },
                     [&k](int flg) { mixerBgmStop(k, flg); }});
}

}  // namespace kx::minigame
