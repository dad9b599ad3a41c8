#pragma once
// The save work as far as the save files reach into it, until the snapshot's records carry
// their serial form: its check value, the global work, the registers, both message windows,
// the sub-window work and the touch panel, each with only the fields the files' operations
// read. The field and type names are those of the full records, which take this one's place.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx::engine::save_wk_stand_in {

struct GLOBAL_WK {
  static constexpr std::string_view kSerialName = "Korvex::GLOBAL_WK";
  std::uint8_t Rno_0 = 0, Rno_1 = 0, Rno_2 = 0, Rno_3 = 0;
  std::uint8_t Language_flag = 0;
  std::int8_t Quake_x = 0, Quake_y = 0;
  std::uint16_t Quake_timer = 0;
  std::uint8_t Mess_active_win = 0;
  std::uint8_t Room = 0, Scenario = 0, Scenario_enable = 0;
  std::array<std::uint32_t, 1> Status_flag{};
  template <class V>
  void Visit(V& v) {
    v("Rno_0", Rno_0), v("Rno_1", Rno_1), v("Rno_2", Rno_2), v("Rno_3", Rno_3);
    v("Language_flag", Language_flag), v("Quake_x", Quake_x), v("Quake_y", Quake_y);
    v("Quake_timer", Quake_timer), v("Mess_active_win", Mess_active_win), v("Room", Room);
    v("Scenario", Scenario), v("Scenario_enable", Scenario_enable), v("Status_flag", Status_flag);
  }
};

struct REG_WK {
  static constexpr std::string_view kSerialName = "REG_WK";
  std::uint16_t BG0HOFS = 0, BG0VOFS = 0, BG1HOFS = 0, BG1VOFS = 0, BG2HOFS = 0, BG2VOFS = 0, BG3HOFS = 0,
                BG3VOFS = 0;
  std::uint16_t BG0HOFS2 = 0, BG0VOFS2 = 0, BG1HOFS2 = 0, BG1VOFS2 = 0, BG2HOFS2 = 0, BG2VOFS2 = 0, BG3HOFS2 = 0,
                BG3VOFS2 = 0;
  template <class V>
  void Visit(V& v) {
    v("BG0HOFS", BG0HOFS), v("BG0VOFS", BG0VOFS), v("BG1HOFS", BG1HOFS), v("BG1VOFS", BG1VOFS);
    v("BG2HOFS", BG2HOFS), v("BG2VOFS", BG2VOFS), v("BG3HOFS", BG3HOFS), v("BG3VOFS", BG3VOFS);
    v("BG0HOFS2", BG0HOFS2), v("BG0VOFS2", BG0VOFS2), v("BG1HOFS2", BG1HOFS2), v("BG1VOFS2", BG1VOFS2);
    v("BG2HOFS2", BG2HOFS2), v("BG2VOFS2", BG2VOFS2), v("BG3HOFS2", BG3HOFS2), v("BG3VOFS2", BG3VOFS2);
  }
};

struct MESSAGE_WK {
  static constexpr std::string_view kSerialName = "MESSAGE_WK";
  std::uint16_t meswk = 0;
  template <class V>
  void Visit(V& v) {
    v("meswk", meswk);
  }
};

struct ROUTINE {
  static constexpr std::string_view kSerialName = "ROUTINE";
  std::uint8_t Rno_0 = 0, Rno_1 = 0, Rno_2 = 0, Rno_3 = 0;
  std::uint8_t tp_cnt = 0;
  std::array<std::uint8_t, 8> tp_no{};
  std::uint8_t flag = 0;
  template <class V>
  void Visit(V& v) {
    v("Rno_0", Rno_0), v("Rno_1", Rno_1), v("Rno_2", Rno_2), v("Rno_3", Rno_3);
    v("tp_cnt", tp_cnt), v("tp_no", tp_no), v("flag", flag);
  }
};

struct SUB_WINDOW_WK {
  static constexpr std::string_view kSerialName = "SUB_WINDOW_WK";
  std::array<ROUTINE, 9> Rtn{};
  std::uint8_t req = 0;
  std::uint8_t stack = 0;  // index of the top record
  std::uint8_t busy = 0;
  template <class V>
  void Visit(V& v) {
    v("Rtn", Rtn), v("req", req), v("stack", stack), v("busy", busy);
  }
};

struct TP_CHECK_INFO {
  static constexpr std::string_view kSerialName = "TP_CHECK_INFO";
  std::uint8_t flag = 0;  // bit 0: slot in use
  std::optional<std::string> func;
  template <class V>
  void Visit(V& v) {
    v("flag", flag), v("func", func);
  }
};

struct TP_WK {
  static constexpr std::string_view kSerialName = "TP_WK";
  std::array<TP_CHECK_INFO, 32> TpCheckInfo{};
  template <class V>
  void Visit(V& v) {
    v("TpCheckInfo", TpCheckInfo);
  }
};

struct SAVE_WK {
  static constexpr std::string_view kSerialName = "Korvex::SAVE_WK";
  std::uint32_t Check_sum = 0;
  GLOBAL_WK Gwk;
  REG_WK Reg;
  MESSAGE_WK Mess, Mess2;
  SUB_WINDOW_WK SwWk;
  TP_WK TpWk;
  template <class V>
  void Visit(V& v) {
    v("Check_sum", Check_sum), v("Gwk", Gwk), v("Reg", Reg), v("Mess", Mess), v("Mess2", Mess2);
    v("SwWk", SwWk), v("TpWk", TpWk);
  }
  void Clear() { *this = SAVE_WK{}; }
  void CopyTo(SAVE_WK& d) const { d = *this; }
};

}  // namespace kx::engine::save_wk_stand_in

namespace kx::engine {
using SAVE_WK = save_wk_stand_in::SAVE_WK;
}  // namespace kx::engine
