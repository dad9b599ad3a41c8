// Court-record opcodes: add, remove and replace an entry of the evidence or the profiles. An
// entry word's bit 15 selects the profiles, bit 14 asks for the added display (or the removal
// sound) and its low byte is the stored id.
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"
#include "script/script_error_log.h"

namespace {

constexpr std::uint16_t NOTE_SEL_NAME = 0x8000, NOTE_DISP = 0x4000;
constexpr std::uint32_t SE_NOTE_REMOVE = 12;

std::uint32_t Sel(std::uint16_t a) { return (a & NOTE_SEL_NAME) != 0 ? 1 : 0; }

// An id that names no court-record row (255 among them, the empty mark) is never stored.
bool NoteIdExists(const Korvex& k, std::uint16_t a) {
  if ((a & 0xff) < k.Note_data_tbl.size()) return true;
  kx::script::ScriptError("court-record id " + std::to_string(a & 0xff) + " names no entry; ignored");
  return false;
}

// The note-added routine shows the id, then the routine that was running goes on. Asked for
// again while it runs, it starts over on the new id and keeps the routine it returns to: backing
// itself up would make its exit restart it for good.
void NoteAddedDisplay(Korvex& k, std::uint16_t a) {
  k.Gwk.Get_note_file = 0;
  k.Gwk.Get_note_id = static_cast<std::uint8_t>(a & 0xff);
  if (k.Gwk.Rno_0 != Korvex::RNO0_NOTE_ADD_DISP) k.SET_RNO_ToBackUp();
  Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_NOTE_ADD_DISP, 0, 0, 0);
}

}  // namespace

std::uint32_t Korvex::moji_code17(MESSAGE_WK& pMess) {
  const std::uint16_t a = pMess.GetCode(1);
  const std::uint32_t sel = Sel(a);
  pMess.index += 2;
  if (!NoteIdExists(*this, a) || note_item_check(sel, a) != -1) return 1;
  const std::int32_t space = note_space_check(sel);
  if (space < 0) return 1;
  St.File(sel != 0)[static_cast<std::size_t>(space)] = static_cast<std::uint8_t>(a & 0xff);
  ++St.PageMax(sel != 0);
  if (a & NOTE_DISP) NoteAddedDisplay(*this, a);
  return 1;
}

std::uint32_t Korvex::moji_code18(MESSAGE_WK& pMess) {
  const std::uint16_t a = pMess.GetCode(1);
  const std::uint32_t sel = Sel(a);
  const std::int32_t i = note_item_check(sel, a);
  if (i >= 0) {
    St.File(sel != 0)[static_cast<std::size_t>(i)] = 255;
    note_sort(St);
  }
  if (a & NOTE_DISP) Se_play(SE_NOTE_REMOVE);
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code19(MESSAGE_WK& pMess) {
  const std::uint16_t a1 = pMess.GetCode(1), a2 = pMess.GetCode(2);
  const std::uint32_t sel = Sel(a1);
  pMess.index += 3;
  const std::int32_t i = note_item_check(sel, a1);
  if (i < 0 || !NoteIdExists(*this, a2)) return 0;
  St.File(sel != 0)[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(a2 & 0xff);
  if (a2 & NOTE_DISP) NoteAddedDisplay(*this, a2);
  return 0;
}
