#pragma once
// The emulated pad: emptied by each frame's pad read, filled by touched on-screen buttons.
#include <cstdint>

namespace kx::engine {

struct JOY {
  std::uint16_t on = 0;   // held this frame
  std::uint16_t trg = 0;  // held now, not in the previous frame
  std::uint16_t old = 0;  // on of the previous frame
  std::uint16_t repeatKey = 0;
  std::uint8_t repeatCnt = 0;
  std::uint8_t isDetect = 0;
};

}  // namespace kx::engine
