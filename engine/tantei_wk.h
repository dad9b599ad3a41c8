#pragma once
// The investigation's records: its work, the inspect spots, the talk topics, the room table
// rows and the inspect window's double-tap state. The investigation fills in their fields.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "tables/engine/investigation_records.h"

namespace kx::engine {

struct TANTEI_WK {
  std::uint16_t finger_pos_x = 0, finger_pos_y = 0;
  std::uint8_t sel_place = 0;
  std::uint8_t person_flag = 0;  // 1 while a person is shown in the room
  std::uint8_t ckeck_no_flag = 0;
  std::uint8_t menu_mv_be_flag = 0;
  std::uint8_t finger_speed_x = 0;
  std::uint8_t siteki_no = 0;
  std::uint8_t menu = 0, menu_old = 0;
  std::uint8_t menu_rno = 0;
  std::uint8_t menu_pos_y = 0;
  std::uint8_t menu_add = 0, menu_add_old = 0;
  std::array<std::uint8_t, 4> sel_place_be{};
  std::uint8_t yubi_no = 0, yubi_timer = 0, yubi_col_no = 0, yubi_col_timer = 0;

  static constexpr std::string_view kSerialName = "TANTEI_WK";
  template <class V>
  void Visit(V& v) {
    v("finger_pos_x", finger_pos_x);
    v("finger_pos_y", finger_pos_y);
    v("sel_place", sel_place);
    v("person_flag", person_flag);
    v("ckeck_no_flag", ckeck_no_flag);
    v("menu_mv_be_flag", menu_mv_be_flag);
    v("finger_speed_x", finger_speed_x);
    v("siteki_no", siteki_no);
    v("menu", menu);
    v("menu_old", menu_old);
    v("menu_rno", menu_rno);
    v("menu_pos_y", menu_pos_y);
    v("menu_add", menu_add);
    v("menu_add_old", menu_add_old);
    v("sel_place_be", sel_place_be);
    v("yubi_no", yubi_no);
    v("yubi_timer", yubi_timer);
    v("yubi_col_no", yubi_col_no);
    v("yubi_col_timer", yubi_col_timer);
  }

  void Clear() { *this = TANTEI_WK{}; }
  void CopyTo(TANTEI_WK& dest) const { dest = *this; }
};

using kx::tables::INSPECT_DATA;
using kx::tables::MOVE_DATA;
using kx::tables::TALK_DATA;

// Copies of the static tables into the live arrays: entry i of the destination becomes a new
// record equal to origin row i; the entries past the origin's length keep what they held.
namespace InspectDataExtension {
void Copy(std::span<const INSPECT_DATA> origin, std::span<std::unique_ptr<INSPECT_DATA>> destination);
}
namespace TalkDataExtension {
void Copy(std::span<const TALK_DATA> origin, std::span<std::unique_ptr<TALK_DATA>> destination);
}
namespace MoveDataExtension {
void Copy(std::span<const MOVE_DATA> origin, std::span<MOVE_DATA> destination);
}

struct INSPECT_BG {
  std::uint8_t step0 = 0, step1 = 0;
  std::uint16_t timer0 = 0;
  std::uint16_t ins_off_x = 0, ins_off_y = 0;
  std::int16_t ins_drag_x = 0, ins_drag_y = 0;
  std::uint8_t ins_hit_check = 0;
  std::uint8_t ins_timer = 0;
  std::uint8_t ins_flag = 0;
  std::uint8_t dmy = 0;

  static constexpr std::string_view kSerialName = "INSPECT_BG";
  template <class V>
  void Visit(V& v) {
    v("step0", step0);
    v("step1", step1);
    v("timer0", timer0);
    v("ins_off_x", ins_off_x);
    v("ins_off_y", ins_off_y);
    v("ins_drag_x", ins_drag_x);
    v("ins_drag_y", ins_drag_y);
    v("ins_hit_check", ins_hit_check);
    v("ins_timer", ins_timer);
    v("ins_flag", ins_flag);
    v("dmy", dmy);
  }

  void Clear() { *this = INSPECT_BG{}; }
  void CopyTo(INSPECT_BG& dest) const { dest = *this; }
};

}  // namespace kx::engine
