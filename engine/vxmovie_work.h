#pragma once
// The in-game video sub-window's work: what it saves at its start and puts back at its end.
#include <cstdint>

#include "display/nitro/reg_wk.h"

namespace kx::engine {

struct SUBW_VXMOVIE_WORK {
  static constexpr std::uint16_t ATTR_MESS_WIN = 0x1, ATTR_BG256_SUBWIN = 0x2, ATTR_NO_BGM_FADE = 0x4,
                                 ATTR_GUIDE_OBJ = 0x8, ATTR_FADE_IN = 0x10;
  nitro::REG_WK bakReg;  // every display register at the start
  std::uint32_t bakBgSetNo = 0;  // 9 for lower picture 6, 8 for 7, else 0
  std::uint8_t bakNameNo = 0, bakNameSet = 0;
  std::uint8_t bakBgmNo = 0;
  std::uint32_t bakPlWkBeFlag = 0;
  std::uint16_t bakGuideObjNo = 0;
  std::uint16_t attr = 0;
  std::uint32_t frame = 0;
  std::int32_t chapter = 0;
};

}  // namespace kx::engine
