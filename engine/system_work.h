#pragma once
#include <cstdint>

namespace kx::engine {

struct SYSTEM_WORK {
  std::uint8_t frameRate = 0;
  std::uint8_t ignition = 0;  // 0 after the first start, 1 after a reboot
  std::uint16_t systemCtr = 0;
};

struct SOUND_WK {
  std::uint8_t bgmNo = 0;
  std::uint8_t bgmType = 0;
  std::uint16_t seNo = 0;
};

}  // namespace kx::engine
