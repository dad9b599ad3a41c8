#pragma once
// Row records of the tables consulted when an item is presented or shown, and of the verdict
// letters. A per-scenario table ends with a row whose fields are all ones in their widths.
#include <cstdint>

namespace kx::tables {

// One contradiction rule: presenting `key` at statement `keyhole` plays `jump`.
struct MUJYUN_CK_DATA {
  std::uint16_t keyhole;      // 0xFFFF ends the table
  std::uint16_t key;          // court-record entry id
  std::uint16_t jump;         // message started on a hit
  std::uint8_t sce_flag;      // flag that must be set; 255: no condition
  std::uint8_t win_flag;      // 0: a hit sets desk_attack, else clears it
  std::uint16_t houtei_page;  // trial page of the statement; 0xFFFF any
  std::uint16_t flag_root;    // flag set of sce_flag
  constexpr bool operator==(const MUJYUN_CK_DATA&) const = default;
};

// One show rule of the investigation: `item` shown to person `pl_id` in `room`.
struct SHOW_DATA {
  std::uint8_t room;
  std::uint8_t item;  // 255: only the refusal message of its room and person
  std::uint8_t pl_id;
  std::uint8_t end;   // 255 ends the table
  std::uint16_t mess_true;
  std::uint16_t mess_false;
  constexpr bool operator==(const SHOW_DATA&) const = default;
};

// One letter of a verdict: when its stamp-in starts, where it goes and how it shrinks
// (sizes in 1/256 of full size).
struct JUDG_MOJI {
  std::int32_t wait_time;
  std::int16_t start_pos_x, start_pos_y;
  std::int16_t end_pos_x, end_pos_y;
  std::int16_t start_scale, end_scale;
  constexpr bool operator==(const JUDG_MOJI&) const = default;
};

}  // namespace kx::tables
