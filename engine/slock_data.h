#pragma once
// One secret lock of the global record's five; the script's lock opcodes fill it in.
#include <array>
#include <cstdint>
#include <string_view>

namespace kx::engine {

struct SlockData {
  static constexpr int SLOCK_ANSWER_NUM = 4;

  std::uint32_t status = 0;  // bit 0x1: the lock exists and is still closed
  std::uint16_t room = 0;
  std::uint16_t pl_id = 0;
  std::uint8_t level = 0;    // locks still closed
  std::uint8_t key_num = 0;  // locks in all
  std::uint16_t start_mes = 0;
  std::uint16_t cancel_mes = 0;
  std::uint16_t correct_mes = 0;
  std::uint16_t wrong_mes = 0;
  std::uint16_t die_mes = 0;
  std::uint16_t cancel_bgm = 0;
  std::uint16_t unlock_bgm = 0;
  std::uint32_t item_num = 0;  // answer items, 0..4
  std::array<std::uint8_t, SLOCK_ANSWER_NUM> item_no{};
  std::array<std::uint16_t, SLOCK_ANSWER_NUM> item_correct_mes{};

  static constexpr std::string_view kSerialName = "Korvex::SlockData";
  template <class V>
  void Visit(V& v) {
    v("status", status);
    v("room", room);
    v("pl_id", pl_id);
    v("level", level);
    v("key_num", key_num);
    v("start_mes", start_mes);
    v("cancel_mes", cancel_mes);
    v("correct_mes", correct_mes);
    v("wrong_mes", wrong_mes);
    v("die_mes", die_mes);
    v("cancel_bgm", cancel_bgm);
    v("unlock_bgm", unlock_bgm);
    v("item_num", item_num);
    v("item_no", item_no);
    v("item_correct_mes", item_correct_mes);
  }

  void Clear() { *this = SlockData{}; }
  void CopyTo(SlockData& dest) const { dest = *this; }
};

}  // namespace kx::engine
