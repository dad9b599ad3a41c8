#pragma once
// Row records of the footprint, fingerprint, luminol and chronicle tables.
#include <cstdint>
#include <span>
#include <string_view>

#include "tables/engine/engine_records.h"

namespace kx::tables {

struct FOOTINFO_TBL {
  std::string_view bgid, sekkouid, maskid, maskid2, stampbgid, syougouid;
  std::uint8_t modelid, modelid2;  // slots of ModelLoadTbl
  std::uint8_t sceflag;            // flag of set 0
};

struct OBJ_POS {
  std::int16_t posx, posy;
};

struct FINGER_TBL {
  RECT discover_rect;
  std::uint16_t mes_no, sce_flag;
  std::uint8_t tposx, tposy;
};

struct LUMI_INFO {
  std::uint32_t tbl_num;
  std::span<const std::uint16_t> ptbl;
};

struct MG_CHECK_TBL {
  std::int16_t x, y, w, h;
  std::uint32_t message_id;
};

struct MG_LUMI_CHECK_INFO {
  std::uint8_t chk_num;
  std::span<const MG_CHECK_TBL> ptbl;
};

struct BG_STMP_TBL {
  std::string_view bgid[3];  // one image per reaction count
  std::uint16_t x, y, w, h;  // 1024x768 pixels; w and h are not read
};

struct VERIR_WIN_PARAM {
  std::int16_t baseX, baseY, baseZ, w, h;  // negative w, h mirror the image
  std::uint16_t tp_no;
};

}  // namespace kx::tables
