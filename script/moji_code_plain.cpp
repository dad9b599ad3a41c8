// Opcodes that only store their arguments, step over them or end the frame.
#include "engine/korvex.h"
#include "script/opcode_info.h"

// Moves the cursor past opcodes that need little or no work, keeping some arguments in the window
// or in Gwk. The index step must cover the opcode and its arguments, or an argument would be read
// as the next opcode. Returning 0 lets the script run on, 1 ends the frame.
std::uint32_t Korvex::moji_code00(MESSAGE_WK& pMess) {
  ++pMess.index;
  return 0;
}

std::uint32_t Korvex::moji_code0f(MESSAGE_WK& pMess) {
  pMess.tukkomi_no = pMess.GetCode(1);
  pMess.tukkomi_flag = static_cast<std::uint8_t>(pMess.GetCode(2));
  pMess.index += 3;
  return 0;
}

std::uint32_t Korvex::moji_code53(MESSAGE_WK& pMess) {
  ++pMess.index;
  return 1;
}

std::uint32_t Korvex::moji_code62(MESSAGE_WK& pMess) {
  Gwk.now_chapter = static_cast<std::uint8_t>(pMess.GetCode(1));
  Gwk.now_section = static_cast<std::uint8_t>(pMess.GetCode(2));
  pMess.index += 3;
  return 0;
}

std::uint32_t Korvex::moji_code65(MESSAGE_WK& pMess) {
  pMess.index += 3;
  return 0;
}

// Arguments 1 to 3 land in all_work 0 to 2, where moji_code7f reads its movie parameters, so this
// code has to run before it.
std::uint32_t Korvex::moji_code6b(MESSAGE_WK& pMess) {
  for (int i = 0; i < 3; ++i) pMess.all_work[static_cast<std::size_t>(i)] = pMess.GetCode(i + 1);
  pMess.index += 4;
  return 0;
}

std::uint32_t Korvex::moji_code71(MESSAGE_WK& pMess) {
  Gwk.ins_bg_upcut = 1;
  ++pMess.index;
  return 0;
}

std::uint32_t Korvex::moji_code7a(MESSAGE_WK& pMess) {
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code7b(MESSAGE_WK& pMess) {
  pMess.index += 3;
  return 0;
}

// Codes without an effect: stepped over as the width scan steps over them, so the script goes on.
std::uint32_t Korvex::moji_code87(MESSAGE_WK& pMess) {
  // One word for the opcode plus its argument count: an opt of 2 moves the cursor by three.
  pMess.index += 1 + kx::script::kOpcodeInfo[0x87].opt;
  return 0;
}

std::uint32_t Korvex::moji_code8a(MESSAGE_WK& pMess) {
  pMess.index += 1 + kx::script::kOpcodeInfo[0x8a].opt;
  return 0;
}

std::uint32_t Korvex::moji_code8b(MESSAGE_WK& pMess) {
  pMess.index += 1 + kx::script::kOpcodeInfo[0x8b].opt;
  return 0;
}

std::uint32_t Korvex::moji_code_dummy(MESSAGE_WK& pMess) {
  ++pMess.index;
  return 0;
}
