#pragma once
// The serial form of a record graph. Self-describing: after a four-byte mark the root record
// follows as
//   record:  kRecord, type name (u16 length + bytes), field count (u16), then per field its
//            name (u8 length + bytes) and its value
//   value:   one tag byte, then the payload, little-endian: bool 1 byte (0 or 1), integers of
//            their width, float and double as IEEE bits, text as u32 length + bytes,
//            array as u32 count + that many tagged values, record as above;
//            a reference or an optional value is kNull or kPresent followed by the value;
//            a typed reference is kNull, or kUInt8 with the target's kind (1 and up) followed
//            by kPresent and the target's record.
#include <cstdint>

namespace kx::serial {

inline constexpr std::uint8_t kMark[4] = {'K', 'X', 'S', '1'};

enum Tag : std::uint8_t {
  kBool = 0x01,
  kInt8 = 0x02,
  kUInt8 = 0x03,
  kInt16 = 0x04,
  kUInt16 = 0x05,
  kInt32 = 0x06,
  kUInt32 = 0x07,
  kInt64 = 0x08,
  kUInt64 = 0x09,
  kFloat = 0x0A,
  kDouble = 0x0B,
  kText = 0x0C,
  kArray = 0x0D,
  kRecord = 0x0E,
  kNull = 0x0F,
  kPresent = 0x10,
};

// Deeper nesting of records than this is refused on both sides: no stored graph comes near it,
// and it bounds the reader's recursion on hostile input.
inline constexpr int kMaxDepth = 48;

}  // namespace kx::serial
