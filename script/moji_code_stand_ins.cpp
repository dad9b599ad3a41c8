// Handlers of the opcodes whose effects join later: each steps past its opcode and the
// argument words its handler reads, and the script goes on.
#include "engine/korvex.h"
#include "script/opcode_info.h"

std::uint32_t Korvex::moji_code_step_past(MESSAGE_WK& pMess) {
  // The code at the cursor tells shared handlers apart; it is always below 144 here.
  const std::uint16_t code = pMess.code < kx::script::kOpcodeInfo.size() ? pMess.code : 0;
  pMess.index += 1 + kx::script::kOpcodeInfo[code].args;
  return 0;
}

std::uint32_t Korvex::moji_code13(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code14(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code17(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code18(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code19(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code2f(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code39(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code3a(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code3b(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code3c(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code3d(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code4b(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code76(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
