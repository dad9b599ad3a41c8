// Item-window opcodes: open the window on a piece of evidence or a face, close it, and hold the
// script while it slides.
#include "engine/korvex.h"

namespace {
constexpr std::uint32_t SE_ITEM_WIN = 9;

// Holds 16 frames, then steps `words`; the counter is left clear so that the same opcode right
// after this one opens its own window.
std::uint32_t ItemWindowHold(Korvex::MESSAGE_WK& pMess, int words) {
  if ((pMess.meswk & 0xf0) == 0) {
    ++pMess.meswk;
    return 1;
  }
  pMess.meswk &= 0xff00;
  pMess.index += words;
  return 0;
}

}  // namespace

std::uint32_t Korvex::moji_code13(MESSAGE_WK& pMess) {
  // The note-added routine has the story screen; the window waits for it.
  if (pMess.mes_type == MESSAGE_WK::TYPE_MAINWIN && Gwk.Rno_0 == RNO0_NOTE_ADD_DISP) return 1;
  if ((pMess.meswk & 0xff) == 0) {
    const std::uint16_t a = pMess.GetCode(1);
    pMess.Item_type = 0;
    pMess.Item_id = static_cast<std::uint8_t>(a & 0xff);
    pMess.Item_pos_x = static_cast<std::uint8_t>(a >> 8);
    pMess.Item_rno_0 = RNO_ITEM_WIN_OPEN;
    Se_play(SE_ITEM_WIN);
  }
  return ItemWindowHold(pMess, 2);
}

std::uint32_t Korvex::moji_code14(MESSAGE_WK& pMess) {
  if ((pMess.meswk & 0xff) == 0) {
    pMess.Item_rno_0 = RNO_ITEM_WIN_CLOSE;
    Se_play(SE_ITEM_WIN);
  }
  return ItemWindowHold(pMess, 1);
}

std::uint32_t Korvex::moji_code76(MESSAGE_WK& pMess) {
  const std::uint16_t a1 = pMess.GetCode(1), a2 = pMess.GetCode(2);
  if (a1 < 2) {
    pMess.Item_rno_0 = RNO_ITEM_WIN_OPEN;
    pMess.Item_type = 1;
    pMess.Item_pos_x = static_cast<std::uint8_t>(a1);
    pMess.Item_id2 = a2;
  } else if (a1 == 2) {
    pMess.Item_rno_0 = RNO_ITEM_WIN_CLOSE;
  }
  pMess.index += 3;
  return 0;
}
