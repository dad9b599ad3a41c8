// Room data opcodes of the investigation: a room's background, move destinations and their
// pictures, the talk topics on offer, the inspect table in use, and the move window.
#include <string>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "script/script_error_log.h"

namespace {

// A row number from the script past its table changes nothing and is logged.
bool RowExists(std::size_t row, std::size_t rows, const char* what) {
  if (row < rows) return true;
  kx::script::ScriptError(std::string("script ") + what + " " + std::to_string(row) + " does not exist; ignored");
  return false;
}

// Entries 0 to 3 of a byte array from the four words after the row word (their low bytes).
void SetFour(std::array<std::uint8_t, 4>& dst, const kx::engine::MESSAGE_WK& pMess) {
  for (int i = 0; i < 4; ++i) dst[i] = static_cast<std::uint8_t>(pMess.GetCode(2 + i));
}

}  // namespace

std::uint32_t Korvex::moji_code32(MESSAGE_WK& pMess) {
  const std::uint16_t row = pMess.GetCode(1);
  if (RowExists(row, Gwk.Map_data.size(), "room")) Gwk.Map_data[row].room_bg = pMess.GetCode(2);
  pMess.index += 3;
  return 0;
}

std::uint32_t Korvex::moji_code33(MESSAGE_WK& pMess) {
  const std::uint16_t row = pMess.GetCode(1);
  if (RowExists(row, Gwk.Map_data.size(), "room")) SetFour(Gwk.Map_data[row].move, pMess);
  pMess.index += 6;
  return 0;
}

std::uint32_t Korvex::moji_code60(MESSAGE_WK& pMess) {
  const std::uint16_t row = pMess.GetCode(1);
  if (RowExists(row, Gwk.Map_data.size(), "room")) SetFour(Gwk.Map_data[row].tex, pMess);
  pMess.index += 6;
  return 0;
}

std::uint32_t Korvex::moji_code61(MESSAGE_WK& pMess) {
  const std::uint16_t row = pMess.GetCode(1);
  if (RowExists(row, Gwk.Map_data.size(), "room")) SetFour(Gwk.Map_data[row].tv, pMess);
  pMess.index += 6;
  return 0;
}

std::uint32_t Korvex::moji_code37(MESSAGE_WK& pMess) {
  const std::uint16_t row = pMess.GetCode(1);
  if (RowExists(row, Talk_data.size(), "talk row")) Talk_data[row]->sw = static_cast<std::uint8_t>(pMess.GetCode(2));
  pMess.index += 3;
  return 0;
}

std::uint32_t Korvex::moji_code67(MESSAGE_WK& pMess) {
  const std::uint16_t slot = pMess.GetCode(1);
  pMess.index += 2;
  if (RowExists(slot, Ins_change_tbl.size(), "inspect switch") && Ins_change_tbl[slot]) Ins_change_tbl[slot]();
  return 0;
}

std::uint32_t Korvex::moji_code34(MESSAGE_WK& pMess) {
  if ((pMess.meswk & 0xff) == 0) {
    Sub_window_req(kx::engine::SW_REQ_MOVE_GO);
    pMess.meswk = static_cast<std::uint16_t>(pMess.meswk + 1);
  }
  // The cursor stays here: the move window goes on from this opcode (a room change fades and
  // starts a new message). The frame ends whether or not the window is busy, since running this
  // opcode again in the same frame would change nothing.
  return 1;
}
