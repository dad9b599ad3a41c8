#pragma once
// One hardware object attribute entry. The engine keeps 128 of them; nothing reads their values.
#include <cstdint>

namespace kx::nitro {

struct OAM_WK {
  std::uint16_t para0 = 0, para1 = 0, para2 = 0, para_r = 0;
};

}  // namespace kx::nitro
