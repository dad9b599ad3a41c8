#pragma once
// The first opening demo's work records, hung on the message work by the cut that makes them;
// only their frame timer is saved.
#include <cstdint>

#include "display/nitro/fx_records.h"
#include "script/message_wk.h"

namespace kx::cinema {

// Cuts 1 and 18.
struct OPDEMO1_01_WK : kx::script::OPDEMO_WK_BASE {};
// Cut 3.
struct OPDEMO1_03_WK : kx::script::OPDEMO_WK_BASE {};
// Cut 23.
struct OPDEMO1_23_WK : kx::script::OPDEMO_WK_BASE {};

// The two zooms of cuts 14 and 16: the background (story BG2) shrinks while the figure layer
// (story BG3) grows. Scales are 16.16 (65536 = 1.0).
struct OPDEMO1_11_WK : kx::script::OPDEMO_WK_BASE {
  std::uint8_t Bg_mem = 0;
  std::int32_t pNclData = 0, pChrData = 0, pScrData = 0;
  std::int32_t BGScale = 0;
  std::int32_t HUMScale = 0;
  std::int32_t BGScaleSpeed = 0;   // taken off BGScale each frame
  std::int32_t HUMScaleSpeed = 0;  // added to HUMScale each frame
  std::int32_t BGScaleAdd = 0;     // added to BGScaleSpeed every 20 frames
  std::int32_t HUMScaleAdd = 0;
  kx::nitro::MtxFx22 Mtx;
  std::uint32_t Timer = 0;
  std::uint32_t BGPosY = 0;  // keeps the scaled background centred
  std::uint32_t HUMPosY = 0;

  OPDEMO1_11_WK Clone() const { return *this; }
  // The background's height at BGScale, 192 lines on screen, split above and below.
  void SetBGPosY() {
    const std::int32_t h = (BGScale >> 4) * 192 / 4096;
    BGPosY = static_cast<std::uint32_t>((h - 192) / 2);
  }
};

}  // namespace kx::cinema
