// Life-gauge opcodes: each starts one of the gauge's animation modes and ends the frame; the
// damage wait holds the script until a pending damage has run.
#include "engine/korvex.h"

std::uint32_t Korvex::moji_code66(MESSAGE_WK& pMess) {
  lifegauge_set_move(LIFEGAUGE_BLINK_OFF, 0);
  pMess.index += 1;
  return 1;
}

std::uint32_t Korvex::moji_code6c(MESSAGE_WK& pMess) {
  lifegauge_set_move(pMess.GetCode(1) != 0 ? LIFEGAUGE_APPEAR2 : LIFEGAUGE_APPEAR, 0);
  pMess.index += 2;
  return 1;
}

std::uint32_t Korvex::moji_code6d(MESSAGE_WK& pMess) {
  lifegauge_set_move(pMess.GetCode(1) != 0 ? LIFEGAUGE_DISAPPEAR2 : LIFEGAUGE_DISAPPEAR, 0);
  pMess.index += 2;
  return 1;
}

std::uint32_t Korvex::moji_code6e(MESSAGE_WK& pMess) {
  lifegauge_set_move(LIFEGAUGE_SET_DMG, pMess.GetCode(1));
  pMess.index += 2;
  return 1;
}

std::uint32_t Korvex::moji_code70(MESSAGE_WK& pMess) {
  lifegauge_set_move(LIFEGAUGE_HEAL, pMess.GetCode(1));
  pMess.index += 2;
  return 1;
}

std::uint32_t Korvex::moji_code73(MESSAGE_WK& pMess) {
  lifegauge_end();
  Gwk.gauge_hp = Gwk.gauge_hp_disp = LIFE_MAX;
  lifegauge_init();
  pMess.index += 1;
  return 1;
}

// all_work[0], set by the work opcode, asks for one damage of A once the gauge has finished
// appearing; then the script waits until the gauge is idle.
std::uint32_t Korvex::moji_code2b(MESSAGE_WK& pMess) {
  if (pMess.all_work[0] != 0) {
    if (Gwk.gauge_rno_0 != LIFEGAUGE_APPEAR && Gwk.gauge_rno_0 != LIFEGAUGE_APPEAR2) {
      lifegauge_set_move(LIFEGAUGE_DMG, pMess.GetCode(1));
      pMess.all_work[0] = 0;
    }
    return 1;
  }
  if (Gwk.gauge_rno_0 >= LIFEGAUGE_DISAPPEAR) return 1;
  pMess.index += 2;
  return 0;
}
