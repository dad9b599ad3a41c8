// Handlers of the opcodes whose effects join later: each steps past its opcode and the
// argument words its handler reads, and the script goes on.
#include "engine/korvex.h"
#include "script/opcode_info.h"

std::uint32_t Korvex::moji_code_step_past(MESSAGE_WK& pMess) {
  // The code at the cursor tells shared handlers apart; it is always below 144 here.
  const std::uint16_t code = pMess.code < kx::script::kOpcodeInfo.size() ? pMess.code : 0;
  // The 1 is the opcode word: an opcode listed with two arguments moves the cursor by three. The
  // count in kOpcodeInfo has to match what the script holds, because a count one too small would
  // leave the cursor on an argument word, which would then be taken for the next opcode, and one
  // too large would swallow an opcode.
  pMess.index += 1 + kx::script::kOpcodeInfo[code].args;
  return 0;
}

// The handler table stores one member pointer per opcode and expects this exact signature, so the
// forwarding functions keep it and hand back the shared result unchanged. The number in the name
// plays no part in the step; the length comes from pMess.code alone.
std::uint32_t Korvex::moji_code11(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code13(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code14(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code16(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code17(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code18(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code19(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code21(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code24(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code25(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code26(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code28(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code29(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code2b(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code2f(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code32(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code33(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code34(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code37(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code39(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code3a(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code3b(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code3c(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
// Nothing is waited for here. A handler that waits, such as moji_code04, leaves the cursor on its
// own opcode and returns 1 until its condition is met, while this one moves on at once.
std::uint32_t Korvex::moji_code3d(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code3e(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code3f(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code40(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code41(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code44(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
// As with moji_code3d, the cursor leaves this opcode on the first call.
std::uint32_t Korvex::moji_code4a(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code4b(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code4f(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code52(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code60(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code61(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code67(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code69(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code74(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code75(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code76(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code7d(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code7f(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code80(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code81(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code82(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code83(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code84(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code85(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code86(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code88(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code89(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code8c(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
std::uint32_t Korvex::moji_code8d(MESSAGE_WK& pMess) { return moji_code_step_past(pMess); }
