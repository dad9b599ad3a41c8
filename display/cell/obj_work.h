#pragma once
// The object work: one slot of the object pool (a character, desk, cursor, mark or effect
// shown as a cell), with its flag bits and the little-endian views of its free area. Part of
// the save format.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "display/cell/cell_reg_info.h"
#include "display/cell/obj_ref.h"

namespace kx::nitro {

struct ObjWorkConsts {
  static constexpr std::uint32_t BE_HREVERSE = 0x1;  // one shot: the next draw toggles the flip
  static constexpr std::uint32_t BE_NOSAVE = 0x2;
  static constexpr std::uint32_t BE_FADE_OUT = 0x4;  // fade direction
  static constexpr std::uint32_t BE_FIXED = 0x8;
  static constexpr std::uint32_t BE_MOTION_STOP = 0x100;
  static constexpr std::uint32_t BE_PALET_MONO = 0x400;
  static constexpr std::uint32_t BE_MOZAIC = 0x800;
  static constexpr std::uint32_t BE_PALET_BLACK = 0x1000;
  static constexpr std::uint32_t BE_SEAL = 0x20000;
  static constexpr std::uint32_t BE_OPTION = 0x40000;
  static constexpr std::uint32_t BE_COLSET = 0x800000;
  static constexpr std::uint32_t BE_RELOADED = 0x1000000;
  static constexpr std::uint32_t BE_FADE = 0x2000000;
  static constexpr std::uint32_t BE_FADE_OUT2 = 0x4000000;  // a finished fade-out hides instead of killing
  static constexpr std::uint32_t BE_ALIVE = 0x10000000;
  static constexpr std::uint32_t BE_TRANS = 0x20000000;  // visible
  static constexpr std::uint32_t BE_DESTROY = 0x40000000;
  static constexpr std::uint32_t BE_MOVE = 0x80000000;  // animated
  // What object creation turns around in a definition row's flags.
  static constexpr std::uint32_t BE_ROW_XOR = BE_MOVE | BE_TRANS | BE_ALIVE;
  static constexpr int MAX_OBJ_NUM = 32;
  static constexpr int OT_LEVEL_NUM = 8;
};

using ObjFreeArea = std::array<std::uint8_t, 16>;

// Four 32-bit words over the free area.
class ObjFreeWords {
 public:
  explicit ObjFreeWords(ObjFreeArea& bytes) : b_(bytes) {}
  // Words 0..3; another index reads 0 and writes nothing (logged).
  std::uint32_t Get(std::size_t i) const;
  void Set(std::size_t i, std::uint32_t v);
  std::uint32_t udewa_y() const { return Get(0); }
  void set_udewa_y(std::uint32_t v) { Set(0, v); }
  std::uint32_t udewa_click() const { return Get(1); }
  void set_udewa_click(std::uint32_t v) { Set(1, v); }
  std::uint32_t udewa_pltt_size() const { return Get(2); }
  void set_udewa_pltt_size(std::uint32_t v) { Set(2, v); }
  std::uint32_t udewa_pltt_stat() const { return Get(3); }
  void set_udewa_pltt_stat(std::uint32_t v) { Set(3, v); }

 private:
  ObjFreeArea& b_;
};

// The explosion work's layout.
class ObjExplView {
 public:
  explicit ObjExplView(ObjFreeArea& bytes) : b_(bytes) {}
  std::uint8_t status() const { return b_[0]; }
  void set_status(std::uint8_t v) { b_[0] = v; }
  std::uint8_t id() const { return b_[1]; }
  void set_id(std::uint8_t v) { b_[1] = v; }
  std::uint8_t dir() const { return b_[2]; }
  void set_dir(std::uint8_t v) { b_[2] = v; }
  std::uint8_t speed() const { return b_[3]; }
  void set_speed(std::uint8_t v) { b_[3] = v; }
  std::uint8_t dot() const { return b_[4]; }
  void set_dot(std::uint8_t v) { b_[4] = v; }
  std::uint8_t angle() const { return b_[5]; }
  void set_angle(std::uint8_t v) { b_[5] = v; }
  std::uint8_t angle0() const { return b_[6]; }
  void set_angle0(std::uint8_t v) { b_[6] = v; }
  std::uint8_t speed_r() const { return b_[7]; }
  void set_speed_r(std::uint8_t v) { b_[7] = v; }
  // The int16 setters keep the low 16 bits.
  std::int16_t posX() const { return I16(8); }
  void set_posX(std::int32_t v) { SetI16(8, v); }
  std::int16_t posY() const { return I16(10); }
  void set_posY(std::int32_t v) { SetI16(10, v); }
  std::int16_t posX_old() const { return I16(12); }
  void set_posX_old(std::int32_t v) { SetI16(12, v); }
  std::int16_t posY_old() const { return I16(14); }
  void set_posY_old(std::int32_t v) { SetI16(14, v); }

 private:
  std::int16_t I16(std::size_t at) const {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b_[at] | (b_[at + 1] << 8)));
  }
  void SetI16(std::size_t at, std::int32_t v) {
    b_[at] = static_cast<std::uint8_t>(v & 0xFF);
    b_[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  }
  ObjFreeArea& b_;
};

// The seal part's layout: its player sequence and its own sequence, then 12 unused bytes.
class ObjSealView {
 public:
  explicit ObjSealView(ObjFreeArea& bytes) : b_(bytes) {}
  std::uint16_t seqPl() const { return U16(0); }
  void set_seqPl(std::uint16_t v) { SetU16(0, v); }
  std::uint16_t seqId() const { return U16(2); }
  void set_seqId(std::uint16_t v) { SetU16(2, v); }

 private:
  std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(b_[at] | (b_[at + 1] << 8)); }
  void SetU16(std::size_t at, std::uint16_t v) {
    b_[at] = static_cast<std::uint8_t>(v & 0xFF);
    b_[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }
  ObjFreeArea& b_;
};

struct OBJ_WORK : ObjWorkConsts {
  std::uint8_t ot_level = 0;
  std::uint8_t kind = 0;  // OBJKIND_: move function
  std::uint8_t id = 0;
  std::uint32_t be_flag = 0;
  KX_CellAnimCtrl pCellAnim;
  ObjRef pPrt;  // what the work's program points at, set by its creator or the program
  ObjRef pTgt;
  std::uint8_t rno0 = 0, rno1 = 0;
  std::uint8_t cnt0 = 0, cnt1 = 0;
  std::uint32_t timer = 0;
  std::uint16_t obj_id = 0;
  std::uint16_t seq_no = 0;
  std::uint8_t player_id = 0;
  std::uint8_t hv_flip = 0;
  std::uint8_t effect_type = 0;
  std::uint8_t effect_level = 0;
  std::optional<std::string> pEffectFunc;  // name of the colour effect to apply again
  std::int16_t pos_x = 0, pos_y = 0;
  std::uint16_t Bg_no = 0;
  std::uint16_t Room = 0;
  ObjFreeArea free_{};

  // The colour effect goes by its name; pPrt and pTgt are written with the records they name.
  static constexpr std::string_view kSerialName = "OBJ_WORK";
  template <class V>
  void Visit(V& v) {
    v("ot_level", ot_level);
    v("kind", kind);
    v("id", id);
    v("be_flag", be_flag);
    v("pCellAnim", pCellAnim);
    v("pPrt", pPrt);
    v("pTgt", pTgt);
    v("rno0", rno0);
    v("rno1", rno1);
    v("cnt0", cnt0);
    v("cnt1", cnt1);
    v("timer", timer);
    v("obj_id", obj_id);
    v("seq_no", seq_no);
    v("player_id", player_id);
    v("hv_flip", hv_flip);
    v("effect_type", effect_type);
    v("effect_level", effect_level);
    v("pEffectFunc", pEffectFunc);
    v("pos_x", pos_x);
    v("pos_y", pos_y);
    v("Bg_no", Bg_no);
    v("Room", Room);
    v("free_", free_);
  }

  // The cell control keeps its drawer: the pool frees drawers before clearing.
  void Clear();
  void CopyTo(OBJ_WORK& dest) const;
  void SetEffectFunc(std::string name) { pEffectFunc = std::move(name); }
  void ResetEffectFunc();

  bool killed() const { return (be_flag & BE_DESTROY) != 0; }

  ObjFreeWords free() { return ObjFreeWords(free_); }
  ObjFreeWords free32() { return ObjFreeWords(free_); }
  ObjExplView expl() { return ObjExplView(free_); }
  ObjSealView seal() { return ObjSealView(free_); }
};

}  // namespace kx::nitro
