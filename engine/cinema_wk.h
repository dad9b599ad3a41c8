#pragma once
// The cinema film's work; the cinema player fills in the fields between set_type and
// freame_cnt, which a reset zeroes together.
#include <cstdint>

namespace kx::engine {

struct CINEMA_WK {
  std::uint8_t set_type = 0;
  std::uint8_t status = 0;
  std::uint16_t film_no = 0;
  std::uint32_t freame_cnt = 0;

  void Clear() { *this = CINEMA_WK{}; }
};

}  // namespace kx::engine
