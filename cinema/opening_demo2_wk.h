#pragma once
// The second opening demo's work record, made by cut 0 on the event window's message work and
// handed on with it; the 3D wheel reads its part of it. Not saved beyond the base's timer.
#include <array>
#include <cstdint>

#include "engine/opening_demo_records.h"
#include "script/message_wk.h"

namespace kx::cinema {

struct OPDEMO02_WK : kx::script::OPDEMO_WK_BASE, kx::engine::OPDEMO_WHEEL_WK {
  std::int32_t pBgData = 0;
  std::array<std::uint8_t, 1> CharBuf{};
  std::uint32_t BgPosX = 0;   // cut 5: in 8-pixel columns
  std::uint32_t BgSpeed = 0;  // cut 5: added to Cnt each frame
  std::uint32_t Bg3Scale = 0, Bg2Scale = 0;  // 20.12
  std::uint32_t Cnt = 0;
  std::uint32_t SndTblIndex = 0, SndStopIndex = 0, SndCounter = 0;
  std::uint32_t OldSndCnt = 0, OldSndIndex = 0;
  std::int32_t BgHOfs = 0;  // cut 5: sub-column phase
  std::uint16_t TitleStep = 0, TitleTimer = 0;
  std::uint32_t VxmFrameOld = 0;  // cut 9: the movie frame seen last frame

  // The movie cuts and the wheel cuts keep the sound table's place.
  void KeepSoundPlace() {
    OldSndCnt = SndCounter;
    OldSndIndex = SndTblIndex;
  }
};

// The rain object's record (object 162's pPrt); it holds nothing.
struct RAIN_WK {};

}  // namespace kx::cinema
