#pragma once
// Row records of the sequence and object-definition tables, and the object kinds.
#include <cstdint>

namespace kx::tables {

// One sequence: which animation of which parts' cell asset.
struct KX_CellAnimSeqInfo {
  std::uint16_t seqNo = 0;    // index into the asset's animation list
  std::uint16_t partsId = 0;  // index into CellAnimPartsTbl
};

// One object definition. be_flag is in table form: BE_MOVE and BE_TRANS have the opposite
// sense, and BE_ALIVE is added when an object is made (the flags are XORed with 0xB0000000).
struct KX_CellAnimInfo {
  std::uint8_t kind = 0;      // OBJKIND_: move function and ordering level
  std::uint8_t id = 0;        // SET: scene-object program; SCROBJ: removal mode; else 0
  std::uint16_t seqId = 0;    // default sequence, 0 = none
  std::uint16_t palOfs = 0;   // nothing reads it
  std::uint16_t proxyId = 0;  // bit 15: screen (engine)
  std::uint8_t objPrio = 0;
  std::uint8_t bgPrio = 0;    // read as signed 8-bit by the display layer: 255 lies in front of all
  std::int16_t posX = 0;
  std::int16_t posY = 0;
  std::uint32_t be_flag = 0;
};

inline constexpr std::uint8_t OBJKIND_DUMMY = 0;
inline constexpr std::uint8_t OBJKIND_PLAYER = 1;
inline constexpr std::uint8_t OBJKIND_SET = 2;
inline constexpr std::uint8_t OBJKIND_ITEM = 3;
inline constexpr std::uint8_t OBJKIND_ETC = 4;
inline constexpr std::uint8_t OBJKIND_SCROBJ = 5;
inline constexpr std::uint8_t OBJKIND_EFFECT = 6;
inline constexpr std::uint8_t OBJKIND_NONE = 7;

}  // namespace kx::tables
