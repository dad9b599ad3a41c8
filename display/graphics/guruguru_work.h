/*
 * Holds the swirl's state as plain records that can be saved, cleared and copied. Each record
 * hands its fields to a visitor under fixed string keys, and a nested record is passed to the
 * visitor whole, not flattened. The palette names of GURUGURU_WORK stand outside this path: Visit
 * and CopyTo skip them, while Clear empties them with the rest.
 */
#pragma once
// The swirl's work and the rotating-background records saved with it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kx::nitro {

struct ROTBG_PARAM {
  // Twelve fraction bits: 4096 is 1.0 and 6144 is 1.5.
  std::int32_t scale = 0;  // 20.12
  std::uint16_t rotation = 0;
  std::int16_t rot_spd = 0;
  std::int16_t cx = 0, cy = 0, dx = 0, dy = 0;
  static constexpr std::string_view kSerialName = "ROTBG_PARAM";
  template <class V>
  void Visit(V& v) {
    v("scale", scale);
    v("rotation", rotation);
    v("rot_spd", rot_spd);
    v("cx", cx);
    v("cy", cy);
    v("dx", dx);
    v("dy", dy);
  }
  void Clear() { *this = ROTBG_PARAM{}; }
  void CopyTo(ROTBG_PARAM& dst) const { dst = *this; }
};

struct GURUGURU_WORK {
  std::uint8_t status = 0;
  std::uint8_t pal = 0;  // palette 0..15; the heartbeat's phase
  std::uint16_t timer = 0;
  std::uint32_t cnt = 0;
  std::uint8_t status_bak = 0;
  // Visited and copied like the other fields, so dropping it would change the saved record.
  std::uint8_t padding = 0;
  std::uint16_t effect_bak = 0;
  std::uint32_t DISPCNT = 0;
  // Not saved: the loaded palette pictures by name, empty when none.
  std::array<std::string, 16> palette{};
  std::uint32_t param = 0;
  std::array<ROTBG_PARAM, 2> rotbg{};  // BG2, BG3

  // The palette names are rebuilt with the swirl and stay out of the files.
  static constexpr std::string_view kSerialName = "GURUGURU_WORK";
  template <class V>
  void Visit(V& v) {
    v("status", status);
    v("pal", pal);
    v("timer", timer);
    v("cnt", cnt);
    v("status_bak", status_bak);
    v("padding", padding);
    v("effect_bak", effect_bak);
    v("DISPCNT", DISPCNT);
    v("param", param);
    v("rotbg", rotbg);
  }
  void Clear() {
    *this = GURUGURU_WORK{};
  }
  // Goes field by field because a whole assignment would also replace dst's palette names; dst
  // keeps its own. A new saved field has to be added here as well as in Visit.
  void CopyTo(GURUGURU_WORK& dst) const {
    dst.status = status, dst.pal = pal, dst.timer = timer, dst.cnt = cnt, dst.status_bak = status_bak;
    dst.padding = padding, dst.effect_bak = effect_bak, dst.DISPCNT = DISPCNT, dst.param = param;
    rotbg[0].CopyTo(dst.rotbg[0]);
    rotbg[1].CopyTo(dst.rotbg[1]);
  }
};

struct ROTBG {
  std::uint8_t step0 = 0, timer = 0;
  std::uint16_t status = 0;
  std::int16_t x_0 = 0, y_0 = 0, offset_H = 0, offset_V = 0;
  std::int32_t scale = 0, rotate_now = 0, rotate_add = 0;
  static constexpr std::string_view kSerialName = "ROTBG";
  template <class V>
  void Visit(V& v) {
    v("step0", step0);
    v("timer", timer);
    v("status", status);
    v("x_0", x_0);
    v("y_0", y_0);
    v("offset_H", offset_H);
    v("offset_V", offset_V);
    v("scale", scale);
    v("rotate_now", rotate_now);
    v("rotate_add", rotate_add);
  }
  void Clear() { *this = ROTBG{}; }
  // Whole assignment is enough here, since the record has no field that must stay behind in dst.
  void CopyTo(ROTBG& dst) const { dst = *this; }
};

struct ROT_BG_WK {
  std::uint8_t rot_move_flag = 0, de00 = 0;
  std::uint16_t set_type = 0;
  std::array<ROTBG, 2> rotbg{};
  static constexpr std::string_view kSerialName = "ROT_BG_WK";
  template <class V>
  void Visit(V& v) {
    v("rot_move_flag", rot_move_flag);
    v("de00", de00);
    v("set_type", set_type);
    v("rotbg", rotbg);
  }
  void Clear() { *this = ROT_BG_WK{}; }
  void CopyTo(ROT_BG_WK& dst) const { dst = *this; }
};

}  // namespace kx::nitro
