#pragma once
// The secret lock's display record, saved with the global work.
#include <cstdint>

namespace kx::nitro {

struct SLOCK_CTRL {
  std::uint8_t status = 0;  // display step, SLOCK_STAT_
  std::uint8_t be = 0;      // SLOCK_BE_
  std::uint8_t rno0 = 0, rno1 = 0;
  std::uint16_t cnt = 0, timer = 0;
  std::uint16_t bg_no = 0;  // story picture set again at the exit
  std::uint8_t bgm_no = 0;

  void Clear() { *this = SLOCK_CTRL{}; }
};

}  // namespace kx::nitro
