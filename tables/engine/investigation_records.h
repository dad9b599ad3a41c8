#pragma once
// Rows of the investigation's static tables, kept as the live arrays and the save hold them:
// an inspect spot, a talk topic row and a room of the room table.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace kx::tables {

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

// A table by its name, for the checks that walk every table.
struct NamedMoveTable {
  std::string_view name;
  std::span<const MOVE_DATA> rows;
};
struct NamedInspectTable {
  std::string_view name;
  std::span<const INSPECT_DATA> rows;
};
struct NamedTalkTable {
  std::string_view name;
  std::span<const TALK_DATA> rows;
};
struct NamedByteList {
  std::string_view name;
  std::span<const std::uint8_t> rows;
};

}  // namespace kx::tables
