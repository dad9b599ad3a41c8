#pragma once
// The character hooks every motion set on the speaking character passes through, in their
// order: the first two may replace the sequence, the other four only make objects. The chain
// also turns the script's two sequence tokens into real sequences, so no token reaches the
// cell layer.
#include <cstdint>

#include "display/cell/obj_work.h"

class Korvex;

namespace kx::scenario {

inline constexpr std::uint16_t SEQ_TOKEN_WAIT = 0x8000;     // becomes 673
inline constexpr std::uint16_t SEQ_TOKEN_PICTURE = 0x8001;  // becomes 426, with a picture overlay

struct PlayerHooks {
  std::uint16_t (*KasugaTaikiSP)(Korvex&, kx::nitro::OBJ_WORK& player, std::uint16_t seqId) = nullptr;
  std::uint16_t (*DevediPictureSP)(Korvex&, std::uint16_t seqId) = nullptr;
  void (*SoraneBreakSP)(Korvex&, std::uint16_t seqId) = nullptr;
  void (*RezuzuBodySP)(Korvex&, std::uint16_t seqId) = nullptr;
  void (*SeijiSP)(Korvex&, std::uint16_t seqId) = nullptr;
  void (*MiharuSP)(Korvex&, std::uint16_t seqId) = nullptr;
};

// The game's hooks.
const PlayerHooks& PlayerHookTbl();

// The sequence to play for the one requested on the speaking character.
std::uint16_t playerException(Korvex& k, const PlayerHooks& hooks, std::uint16_t seqId);
inline std::uint16_t playerException(Korvex& k, std::uint16_t seqId) { return playerException(k, PlayerHookTbl(), seqId); }

}  // namespace kx::scenario
