// Secret lock opcodes: the script fills in the five lock records the lock flow plays, starts
// that flow and locks talk topics of a room.
#include <algorithm>
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"
#include "script/script_error_log.h"

namespace {

// Handlers here read their argument words at the message cursor, write to Gwk and move the cursor
// by one plus the number of words. Those that take a lock number look the record up through
// GetSlockData and still step on when there is none. A lock is built in order: moji_code80 sets up
// the record, moji_code82 starts its answer list and moji_code83 adds to it. moji_code84 and
// moji_code88 hand control to the lock routine and return 1, where the others return 0.
constexpr std::uint16_t KEEP = 0xffff;  // an argument that leaves its field as it is
constexpr std::uint16_t LAST_LOCK = 4;  // the lock of the lock-only step

// A byte field takes the word's low byte.
template <class T>
void Put(T& field, std::uint16_t word) {
  // The test is on the whole word, so 0x00ff still stores 255 in a byte field; only 0xffff is
  // skipped.
  if (word != KEEP) field = static_cast<T>(word);
}

}  // namespace

kx::engine::SlockData* Korvex::GetSlockData(std::uint16_t index) {
  if (index < Gwk.slock.size()) return &Gwk.slock[index];
  kx::script::ScriptError("script secret lock " + std::to_string(index) + " does not exist; ignored");
  return nullptr;
}

std::uint32_t Korvex::moji_code80(MESSAGE_WK& pMess) {
  const std::uint16_t no = pMess.GetCode(1);
  if (auto* p = GetSlockData(no)) {
    Gwk.slock_no = static_cast<std::uint8_t>(no);
    p->status |= 1;
    Put(p->key_num, pMess.GetCode(2));
    // One word feeds both fields, so the level starts out equal to the key count.
    Put(p->level, pMess.GetCode(2));
    Put(p->pl_id, pMess.GetCode(3));
    Put(p->room, pMess.GetCode(4));
    Put(p->start_mes, pMess.GetCode(5));
    Put(p->cancel_mes, pMess.GetCode(6));
    Put(p->die_mes, pMess.GetCode(7));
  }
  pMess.index += 8;
  return 0;
}

std::uint32_t Korvex::moji_code81(MESSAGE_WK& pMess) {
  if (auto* p = GetSlockData(pMess.GetCode(1))) p->Clear();
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code82(MESSAGE_WK& pMess) {
  if (auto* p = GetSlockData(pMess.GetCode(1))) {
    // Setting the count to 1 restarts the list: answers added earlier by moji_code83 no longer
    // count.
    p->item_num = 1;
    Put(p->item_no[0], pMess.GetCode(2));
    Put(p->item_correct_mes[0], pMess.GetCode(3));
    Put(p->wrong_mes, pMess.GetCode(4));
  }
  pMess.index += 5;
  return 0;
}

std::uint32_t Korvex::moji_code83(MESSAGE_WK& pMess) {
  auto* p = GetSlockData(pMess.GetCode(1));
  // A fifth answer is dropped.
  if (p && p->item_num < kx::engine::SlockData::SLOCK_ANSWER_NUM) {
    // With item_num at 1 the new answer goes to slot 1 and the count becomes 2.
    const std::size_t at = p->item_num;
    Put(p->item_no[at], pMess.GetCode(2));
    Put(p->item_correct_mes[at], pMess.GetCode(3));
    ++p->item_num;
  }
  pMess.index += 4;
  return 0;
}

std::uint32_t Korvex::moji_code84(MESSAGE_WK& pMess) {
  const std::uint16_t no = pMess.GetCode(1);
  // The cursor moves before the lookup, so an unknown lock is passed over as well and the routine
  // is not started.
  pMess.index += 2;
  if (!GetSlockData(no)) return 1;
  Gwk.Mess_move_flag = 0;
  Gwk.slock_no = static_cast<std::uint8_t>(no);
  SET_RNO_0123(Gwk, RNO0_TANTEI, RNO1_TANTEI_SLOCK, SLOCK_RNO_ANSWER_CORRECT, 0);
  return 1;
}

std::uint32_t Korvex::moji_code85(MESSAGE_WK& pMess) {
  auto& sts = Gwk.Status_flag[0];
  if (pMess.GetCode(1) != 0) sts |= STSF_BLACK_SLOCK;
  else sts &= ~STSF_BLACK_SLOCK;
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code86(MESSAGE_WK& pMess) {
  Restore().SlockRestore();
  pMess.index += 1;
  return 0;
}

std::uint32_t Korvex::moji_code88(MESSAGE_WK& pMess) {
  const std::uint16_t a = pMess.GetCode(1);
  Gwk.Mess_move_flag = 0;
  Gwk.Status_flag[0] |= STSF_NOTE_OFF;
  Gwk.slock_no = LAST_LOCK;
  auto& lock = Gwk.slock[LAST_LOCK];
  Put(lock.level, a);
  Put(lock.key_num, a);
  SET_RNO_0123(Gwk, RNO0_TANTEI, RNO1_TANTEI_SLOCK, SLOCK_RNO_APPEAR_ONLY, 0);
  pMess.index += 2;
  return 1;
}

// A locked topic is (room << 8) | message of the room.
std::uint32_t Korvex::moji_code8c(MESSAGE_WK& pMess) {
  // Room 3 with message 5 gives 0x0305.
  const auto key = static_cast<std::uint16_t>((Gwk.Room << 8) | pMess.GetCode(1));
  pMess.index += 2;
  auto& list = Gwk.slock_lockmes;
  if (std::find(list.begin(), list.end(), key) != list.end()) return 0;
  // Zero marks a free slot. When the list is full the topic is dropped without a log line.
  if (auto free = std::find(list.begin(), list.end(), 0); free != list.end()) *free = key;
  return 0;
}

std::uint32_t Korvex::moji_code8d(MESSAGE_WK& pMess) {
  const auto key = static_cast<std::uint16_t>((Gwk.Room << 8) | pMess.GetCode(1));
  pMess.index += 2;
  // Slots are zeroed in place, leaving a gap that moji_code8c fills again.
  std::replace(Gwk.slock_lockmes.begin(), Gwk.slock_lockmes.end(), key, std::uint16_t{0});
  return 0;
}
