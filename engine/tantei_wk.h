#pragma once
// The investigation's records: its work, the inspect spots, the talk topics, the room table
// rows and the inspect window's double-tap state. The investigation fills in their fields.
#include <array>
#include <cstdint>
#include <string_view>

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

// One inspect spot: a quadrilateral on the room picture (its pixels) and the message it answers.
struct INSPECT_DATA {
  std::uint16_t message = 0;  // 0xFFFF ends the list
  std::uint8_t flag_root = 0;
  std::uint8_t flag = 0;  // 255: never switched off
  std::uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;

  static constexpr std::string_view kSerialName = "INSPECT_DATA";
  template <class V>
  void Visit(V& v) {
    v("message", message);
    v("flag_root", flag_root);
    v("flag", flag);
    v("x0", x0);
    v("y0", y0);
    v("x1", x1);
    v("y1", y1);
    v("x2", x2);
    v("y2", y2);
    v("x3", x3);
    v("y3", y3);
  }

  void Clear() { *this = INSPECT_DATA{}; }
  INSPECT_DATA Clone() const { return *this; }
};

struct TALK_DATA {
  std::uint8_t room = 0;  // 255 ends the table
  std::uint8_t pl_id = 0;
  std::uint8_t dm = 0;
  std::uint8_t sw = 0;  // 1: the person's current topic set
  std::array<std::uint16_t, 4> tag{}, flag{}, mess{};
  std::uint16_t dammy = 0;

  static constexpr std::string_view kSerialName = "TALK_DATA";
  template <class V>
  void Visit(V& v) {
    v("room", room);
    v("pl_id", pl_id);
    v("dm", dm);
    v("sw", sw);
    v("tag", tag);
    v("flag", flag);
    v("mess", mess);
    v("dammy", dammy);
  }

  void Clear() { *this = TALK_DATA{}; }
  TALK_DATA Clone() const { return *this; }
};

struct MOVE_DATA {
  std::uint16_t room_bg = 0;  // 255: none
  std::uint16_t pl_id = 0;
  std::uint32_t no_move_mess = 0;
  std::array<std::uint8_t, 4> move{}, tex{}, tv{};  // 255 in move: an empty slot

  static constexpr std::string_view kSerialName = "MOVE_DATA";
  template <class V>
  void Visit(V& v) {
    v("room_bg", room_bg);
    v("pl_id", pl_id);
    v("no_move_mess", no_move_mess);
    v("move", move);
    v("tex", tex);
    v("tv", tv);
  }

  void Clear() { *this = MOVE_DATA{}; }
  MOVE_DATA Clone() const { return *this; }
};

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
