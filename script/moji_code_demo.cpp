// Demo selection: the script picks a window's demo handler and its mode, runs it now or holds
// the window on it, and starts the opening demos cut by cut.
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"
#include "script/script_error_log.h"

namespace {

constexpr std::uint8_t DEMO_HOLD = 1;  // low nibble of op_flg: the window reads nothing
constexpr std::uint8_t DEMO_NOW = 2;   // run the handler once, then go on
constexpr int kWords = 3;              // the opcode and its two arguments

}  // namespace

void Korvex::op_demo_play(MESSAGE_WK& pMess) {
  if (pMess.op_no >= Demo_proc_tbl.size()) {
    kx::script::ScriptError("demo handler " + std::to_string(pMess.op_no) + " does not exist; none runs");
    return;
  }
  if (const auto& demo = Demo_proc_tbl[pMess.op_no]) demo(pMess);
}

std::uint32_t Korvex::moji_code69(MESSAGE_WK& pMess) {
  const std::uint16_t a1 = pMess.GetCode(1), a2 = pMess.GetCode(2);
  if (a2 >= 0x800) {
    // Bits 12 to 15 of A2 become bits 3 to 6 of op_flg in this window and the event window.
    const auto bits = static_cast<std::uint8_t>((a2 >> 9) & 0x78);
    pMess.op_flg = static_cast<std::uint8_t>((pMess.op_flg & 0x0f) | bits);
    Mess2.op_flg = static_cast<std::uint8_t>((Mess2.op_flg & 0x0f) | bits);
    pMess.index += kWords;
    return 0;
  }
  // The high byte of A1 selects both the demo handler and the opening demo; past the handler
  // table it names neither, and would hold the window or this opcode for ever.
  const std::uint8_t no = static_cast<std::uint8_t>(a1 >> 8);
  if (no >= Demo_proc_tbl.size()) {
    kx::script::ScriptError("script demo " + std::to_string(no) + " does not exist; ignored");
    pMess.index += kWords;
    return 0;
  }
  pMess.op_no = no;
  pMess.op_workno = static_cast<std::uint8_t>(a1 & 0xff);
  pMess.op_flg = static_cast<std::uint8_t>((pMess.op_flg & 0xf0) | (a2 >> 8));
  pMess.op_para = static_cast<std::uint8_t>(a2 & 0xff);
  const std::uint8_t mode = pMess.op_flg & 0x0f;
  if (mode == DEMO_HOLD) {
    // The interpreter runs the handler every frame and reads nothing until it lets go.
    op_demo_play(pMess);
    return 1;
  }
  if (mode == DEMO_NOW) op_demo_play(pMess);
  pMess.opdemo_no = no;
  pMess.op_rno_0 = static_cast<std::uint16_t>(a1 & 0xff);
  if (no == 0) {
    pMess.index += kWords;
    return 0;
  }
  // The cursor stays here, so the opening demo runs again with this opcode next frame.
  Films().OpDemoMain(pMess);
  return 1;
}
