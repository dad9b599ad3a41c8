#pragma once
// The part of the system and option saves that the boot reads before the first frame.
#include <cstdint>

namespace kx::engine {

struct SAVE_OPTION {
  std::uint32_t Check_sum = 0;
  float bgm_volume = 0.7f;
  float se_volume = 0.7f;
  bool vibration_flag = false;
  bool skip_flag = false;
  std::int32_t fps = 60;
  void Clear() { *this = SAVE_OPTION{}; }
};

struct SAVE_SYS {
  std::uint32_t Check_sum = 0;
  std::uint8_t Scenario_enable = 16;  // chapter in the high nibble, section in the low one
  void Clear() { *this = SAVE_SYS{}; }
};

}  // namespace kx::engine
