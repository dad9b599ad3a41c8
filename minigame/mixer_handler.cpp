// The mixer's handler: its step table by Rno_1, and what it lends the sound service's pause.
#include <array>
#include <string>

#include "display/sound/sound_control.h"
#include "engine/korvex.h"
#include "minigame/mixer.h"
#include "platform/log.h"
#include "tables/engine/minigame_tables.h"

namespace kx::minigame {

namespace {

using Step = void (*)(Korvex&, SUB_WINDOW_WK&);
// Presenting, the tutorial and the demonstration are not built: their slots are empty.
constexpr std::array<Step, 6> mixer_proc_tbl = {mixerInit, mixerMain, mixerExit, nullptr, nullptr, nullptr};

// Last step reported as missing, so that an idle mixer logs it once and not every frame; -1
// matches no step.
int lastBadStep = -1;

}  // namespace

// Needs k.pMx to be set, as the pointer is followed without a test.
SUBW_MIXER_WORK& Mx(Korvex& k) { return *k.pMx; }

SoundControl* MixerSound() { return SoundControl::SharedInstance; }

void DispSet(SUBW_MIXER_WORK& m, int bit, bool on) {
  if (on) m.dispFlg |= 1u << bit;
  else m.dispFlg &= ~(1u << bit);
}

// Rno_2 starts over with the new step, but Rno_3 keeps its old value.
void GotoStep(SUB_WINDOW_WK& sw, std::uint8_t step) {
  sw.Top().Rno_1 = step;
  sw.Top().Rno_2 = 0;
}

void Sw_Mixer(Korvex& k, SUB_WINDOW_WK& sw) {
  const int step = sw.Top().Rno_1;
  if (step >= static_cast<int>(mixer_proc_tbl.size()) || mixer_proc_tbl[static_cast<std::size_t>(step)] == nullptr) {
    if (lastBadStep != step) plat::LogError("mixer: step " + std::to_string(step) + " does not exist; idle");
    lastBadStep = step;
    // A request sent to an idle step is dropped, not left pending.
    sw.req = 0;
    return;
  }
  // Once a valid step has run, the same missing step is reported afresh.
  lastBadStep = -1;
  mixer_proc_tbl[static_cast<std::size_t>(step)](k, sw);
}

void InstallMixer(Korvex& k) {
  k.sub_window_proc_tbl[SW_MIXER] = [&k](SUB_WINDOW_WK& sw) { Sw_Mixer(k, sw); };
  // Mx(k) is followed right here to take the two addresses, so pMx must be set before this call
  // and its work must stay in place while the binding is used. The tick row is looked up at each
  // call instead, so it follows a change of bgmType.
  k.Sound.BindMixer({[&k] { return k.SwWk.Top().Rno_1; }, &Mx(k).ceButton[1].cellIdx, &Mx(k).tickCtrBak,
                     [&k]() -> std::span<const std::uint16_t> {
                       return kx::tables::mixerTickNumTbl[Mx(k).bgmType & 3];
                     },
                     [&k](int flg) { mixerBgmStop(k, flg); }});
}

}  // namespace kx::minigame
