#pragma once
// The investigation's records: its work, the pointing areas, the talk topics and the room
// table rows. The investigation routine fills in their fields.
#include <cstdint>

namespace kx::engine {

struct TANTEI_WK {
  std::uint8_t rno0 = 0, rno1 = 0;

  void Clear() { *this = TANTEI_WK{}; }
};

struct INSPECT_DATA {
  std::uint16_t place = 0, mess = 0;

  void Clear() { *this = INSPECT_DATA{}; }
};

struct TALK_DATA {
  std::uint16_t room = 0, mess = 0;

  void Clear() { *this = TALK_DATA{}; }
};

struct MOVE_DATA {
  std::uint8_t room = 0, flag = 0;

  void Clear() { *this = MOVE_DATA{}; }
  MOVE_DATA Clone() const { return *this; }
};

}  // namespace kx::engine
