#pragma once
// The strongbox's work: the typed digits and the answer, the shared counters of the power-on,
// the check and the cursor blink, and the objects it draws itself.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/korvex.h"

namespace kx::minigame {

struct KINKO_DATA : kx::engine::SubwWork {
  static constexpr int KEY_NUM = 11, PLACE_NUM = 4;
  static constexpr std::int32_t EMPTY = 16;
  std::uint8_t Rno1 = 0, Rno2 = 0;
  std::int32_t AnswerIndex = 0;
  std::int32_t InputIndex = 0;
  std::int32_t InputKeyIndex = 0;
  std::array<std::int32_t, PLACE_NUM> Code{};
  std::array<std::int32_t, PLACE_NUM> AnsCode{};
  std::uint32_t Timer = 0;
  std::uint32_t InputWaitTimer = 0;
  std::uint32_t MatchNum = 0;
  std::uint16_t InputFlg = 0;
  std::uint32_t DarwState = 0;
  std::array<void (*)(Korvex&, KINKO_DATA&), 4> DarwFuncTbl{};
  std::array<kx::nitro::OBJ_WORK*, KEY_NUM> KeyObjList{};
  std::array<kx::nitro::OBJ_WORK*, PLACE_NUM> InputObjList{};
  kx::nitro::OBJ_WORK* AnswerObj = nullptr;
  kx::nitro::OBJ_WORK* PowerObj = nullptr;
  kx::nitro::OBJ_WORK* EffectObj = nullptr;
};

inline KINKO_DATA* sw_kin(const Korvex& k) { return k.SubwAlloc.As<KINKO_DATA>(); }
inline KINKO_DATA* sw_kin(Korvex& k, std::unique_ptr<KINKO_DATA> w) { return k.SubwAlloc.Put(std::move(w)); }

}  // namespace kx::minigame
