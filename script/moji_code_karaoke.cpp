// The perceive mode's phrase colouring: a phrase is typed in one colour, then retyped in
// another from its kept start.
#include "engine/korvex.h"

std::int32_t Korvex::Bunsetsu1(MESSAGE_WK& pMess) {
  if ((pMess.status & MES_ST_KARAOKE) != 0) {
    pMess.index = bunsetsuKeep.index;
    pMess.chara = bunsetsuKeep.chara;
    pMess.write_x = bunsetsuKeep.write_x;
    pMess.line = bunsetsuKeep.line;
    pMess.color = 2;
  } else {
    pMess.status |= MES_ST_KARAOKE_END;
    if ((pMess.meswk & 0xff) == 0) pMess.meswk = static_cast<std::uint16_t>((pMess.meswk & 0xff00) | 15);
    else pMess.meswk = static_cast<std::uint16_t>(pMess.meswk - 1);
    if ((pMess.meswk & 0xff) != 0) return 1;
    pMess.color = 3;
  }
  repairMojiPlate();
  pMess.plate_set_flag = 7;
  pMess.status &= ~(MES_ST_KARAOKE | MES_ST_KARAOKE_SKIP);
  return -1;
}

std::uint32_t Korvex::moji_code7e(MESSAGE_WK& pMess) {
  const std::uint16_t a = pMess.GetCode(1);
  const bool perceive = Gwk.minuku_mode_on != 0;
  if ((pMess.status & MES_ST_MINUITA) != 0) {
    pMess.color = 3;
  } else if (perceive && (a == 0 || a == 1)) {
    if (a == 0) pMess.status &= ~MES_ST_KARAOKE_END;
    if (a == 1 || (pMess.status & MES_ST_KARAOKE) != 0) {
      // The phrase end; after it the cursor may stand on the phrase's first mark again.
      const std::int32_t r = Bunsetsu1(pMess);
      if (r != -1) return static_cast<std::uint32_t>(r);
    } else {
      if ((pMess.meswk & 0xff) == 0) pMess.meswk = static_cast<std::uint16_t>((pMess.meswk & 0xff00) | 30);
      else pMess.meswk = static_cast<std::uint16_t>(pMess.meswk - 1);
      if ((pMess.meswk & 0xff) != 0) return 1;
      bunsetsuKeep = {pMess.index, pMess.chara, pMess.line, pMess.write_x};
      pMess.color = 1;
      pMess.status |= MES_ST_KARAOKE;
    }
  }
  pMess.index += 2;
  return 1;
}
