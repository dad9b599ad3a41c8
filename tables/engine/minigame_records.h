#pragma once
// Row records of the perceive, mixer, reconstruction and scanner tables.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "tables/engine/engine_records.h"

namespace kx::tables {

struct MINUKU_CELL_TBL {
  std::uint16_t posx, posy, seqno;
};

struct MINUKU_CHAR_TBL {
  std::span<const MINUKU_CELL_TBL> pcelltbl;
  std::string_view plbgno;
  std::uint16_t posX, posY;
  std::uint8_t kuse, cellnum;
};

struct M_PLSEQ_TBL {
  std::uint16_t plid, plseq, plseq2, dammy;
};

struct MARKER_TBL {
  std::int16_t posx, posy, posx2, posy2;
};

struct MINUKU_INFO {
  std::uint8_t mess_no, charId, ansid, scenario, houteipage, nameId;
};

struct KUSE_HIT_TBL {
  std::uint8_t type;  // 1 circle (x, y, radius), 0 rectangle (x, y, w, h)
  std::uint16_t bgposx, bgposy;
  std::array<std::uint16_t, 4> tbl;
};

struct AUTO_TBL {
  std::uint16_t joy;
  std::uint8_t time;
};

struct MINUKU_MES_TBL {
  std::uint16_t mess_no, ok, ng0, ng1;
};

struct SAIGEN_MODEL {
  std::uint8_t id;  // slot of ModelLoadTbl
  Vec3f pos, dir, scale;
};

// The constructor takes one scale for all three axes.
constexpr SAIGEN_MODEL SAIGEN_MODEL_(int id, float px, float py, float pz, float dx, float dy, float dz, float s) {
  return {static_cast<std::uint8_t>(id), {px, py, pz}, {dx, dy, dz}, {s, s, s}};
}

struct SAIGEN_CIRCLE {
  std::int32_t ox, oy, r0, r1, cmovel;
};

struct SAIGEN_SLIDE {
  std::int32_t sx, sy, sw, sh, smovex, smovey;
};

// The touch area is a circle (tptype 0) or a slide rectangle (tptype 2); the other is zero.
struct SAIGEN_INFO {
  std::span<const SAIGEN_MODEL> mtbl;
  std::uint8_t tptype, modelnum, cameraid;
  SAIGEN_CIRCLE circle;
  SAIGEN_SLIDE slide;
};

struct SAIGEN_BG_INFO {
  std::string_view enkei, kinkei;
};

struct SAIGEN_MES_TBL {
  std::uint16_t ok_no, help0, help1, help2, help3, help4;
};

struct SCAN_INFO {
  std::string_view maskID, bgdID;
  std::uint32_t scancellID;
};

struct X1000_INFO {
  std::uint8_t top, scan0, scan1, scan2, scan3, scan4;
};

}  // namespace kx::tables
