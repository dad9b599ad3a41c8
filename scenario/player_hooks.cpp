// The chain of character hooks on the speaking character's motions.
#include "scenario/player_hooks.h"

#include "engine/korvex.h"
#include "scenario/character_scenes.h"

namespace kx::scenario {

const PlayerHooks& PlayerHookTbl() {
  static constexpr PlayerHooks hooks{KasugaTaikiSP, DevediPictureSP, SoraneBreakSP, RezuzuBodySP, SeijiSP, MiharuSP};
  return hooks;
}

// The order matters: each token is replaced right after the hook that may return it, so
// DevediPictureSP sees 673 in place of the wait token, and the last four hooks see only the final
// sequence. A null hook is skipped.
std::uint16_t playerException(Korvex& k, const PlayerHooks& hooks, std::uint16_t seqId) {
  if (hooks.KasugaTaikiSP && k.Obj.pPlayerWk) seqId = hooks.KasugaTaikiSP(k, *k.Obj.pPlayerWk, seqId);
  if (seqId == SEQ_TOKEN_WAIT) seqId = 673;
  if (hooks.DevediPictureSP) seqId = hooks.DevediPictureSP(k, seqId);
  if (seqId == SEQ_TOKEN_PICTURE) seqId = 426;
  for (auto hook : {hooks.SoraneBreakSP, hooks.RezuzuBodySP, hooks.SeijiSP, hooks.MiharuSP})
    if (hook) hook(k, seqId);
  return seqId;
}

}  // namespace kx::scenario
