#pragma once
// The scanner's masks, one per scan mode.
#include <array>

#include "minigame/mg_picture.h"

namespace kx::minigame {

struct MASK_BUFF {
  std::array<Pixels, 5> mbuff{};  // empty until a mode loads its mask
};

}  // namespace kx::minigame
