// The present-to-person window: the presenting buttons over the investigation menu; the court
// record button hands over to the record with the talk window waiting under it.
#include <array>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_kaiwa.h"
#include "subwindow/sw_stack.h"
#include "subwindow/sw_tantei.h"

namespace kx::subwindow {

using namespace kx::engine;

namespace {

constexpr std::uint8_t kBarThrust = 24;
// 240 is a step number: the steps 1 to 3 follow it.
constexpr std::uint8_t kAttackWaitOut = 240;

void Open(Korvex& k, SUB_WINDOW_WK& sw) {
  SetObjDispFlag(k, sw, SW_BTN_REQ_ATTACK);
  sw.bar_req = kBarThrust;
  sw.Top().Rno_1 = kAttackWaitOut;
}

void WaitOut(Korvex&, SUB_WINDOW_WK& sw) {
  if (CheckObjOut(sw)) sw.Top().Rno_1 = 1;
}

void Appear(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!CheckObjIn(sw) || sw.bar_req != 0) return;
  sw.busy = 0;
  sw.req = 0;
  SubwDelTpCheckRect(k, sw.Top());
  sw.Top().Rno_1 = 2;
}

void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  if (sw.req == SW_REQ_ATTACK_EXIT) {
    sw.busy = 3;
    SubwDelTpCheckRect(k, top);
    top.Rno_1 = 3;
    return;
  }
  if (sw.req == SW_REQ_STATUS) {
    SubwDelTpCheckRect(k, top);
    SwPush(sw, SwRno(SW_KAIWA, SW_KAIWA_BACK_STATUS), SwRno(SW_STATUS));
    return;
  }
  if (sw.req != 0) {
    DropRequest(k, sw);
    return;
  }
  if (k.Mess.mess_win_rno == 1) return;
  // A message has opened: the menu under it restarts and shows its base buttons.
  SubwDelTpCheckRect(k, top);
  sw.busy = 3;
  if (sw.stack == 0) return;
  SetRno(sw.Rtn[sw.stack - 1], SwRno(SW_TANTEI));
  --sw.stack;
}

void Pop(Korvex&, SUB_WINDOW_WK& sw) {
  if (sw.stack > 0) --sw.stack;
}

using Step = void (*)(Korvex&, SUB_WINDOW_WK&);
constexpr std::array<Step, 4> kSteps = {Open, Appear, Main, Pop};

}  // namespace

void sw_attack(Korvex& k, SUB_WINDOW_WK& sw) {
  const std::uint8_t step = sw.Top().Rno_1;
  if (step == kAttackWaitOut) {
    WaitOut(k, sw);
    return;
  }
  RunStep(k, kSteps, SW_ATTACK, step, k, sw);
}

}  // namespace kx::subwindow
