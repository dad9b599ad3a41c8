#pragma once
// Row records of the ending, evidence-demo and opening-demo tables.
#include <cstdint>
#include <optional>
#include <string_view>

#include "tables/engine/engine_records.h"

namespace kx::tables {

struct ENDING_BG_DATA_TBL {
  std::string_view ScnID;  // scene key of the picture
};

struct ENDING_BG_SET_TBL {
  std::uint32_t EndBgdID;  // 4095: no background
  std::uint16_t StartNo;
  std::uint32_t EndNo;
  std::uint16_t Wait, Wait2;
  std::uint32_t MoveFlg, BgdID, CharSeq;
};

// Pose of an evidence model and the camera: position, rotation in degrees, scale, camera position.
struct EVIDENCE_DEMO_PRM {
  Vec3f Pos, Angle, Scale, CPos;
};

struct OPDEMO03_BG_DATA {
  std::string_view ScnID;
};

struct OPDEMO03_OBJ_DATA {
  std::uint32_t ObjID;
  std::int32_t PosX, PosY;      // px
  std::int32_t SpeedX, SpeedY;  // fx per frame
  std::uint32_t Pio;            // priority against the background layers
};

struct OP4_BGID_TBL {
  std::optional<std::string_view> ScnID;  // none: never loaded
};

struct OP4_NOISE_BG_DATA {
  std::uint32_t StartTime, EndTime, BgType;  // BgType 0 monochrome picture, 1 noise background
};

}  // namespace kx::tables
