#pragma once
// The court pan's record, filled by the script's pan command and stepped by the game step.
#include <cstdint>
#include <optional>
#include <string>

namespace kx::nitro {

struct MOVIE_WK {
  static constexpr std::uint16_t MOV_PLAY_REVERSE = 1, MOV_PLAY = 0x1000;
  std::uint16_t status = 0;  // 0: no pan
  std::uint8_t mov_no = 0;   // side * 2 + reverse
  std::uint8_t rno0 = 0;
  std::uint16_t next_char = 0, next_addr = 0;
  std::int16_t frame_now = 0, frame_max = 0;
  std::uint16_t bg2No = 0;
  std::optional<std::string> bg3No;
  std::int16_t bg_posX = 0, pl_posX = 0;
};

}  // namespace kx::nitro
