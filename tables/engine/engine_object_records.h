#pragma once
// Rows of the engine object's own tables: court-record entries and their row builders.
#include <array>
#include <cstdint>

namespace kx::tables {

struct NOTE_DATA {
  std::uint16_t pic = 0, nolb = 0, nolbu = 0, note = 0, ntdt = 0, type = 0, objid = 0, dmy = 0;
  constexpr bool operator==(const NOTE_DATA&) const = default;
};

// A profile row: the picture only.
constexpr NOTE_DATA NOTEDEF_FC(std::uint16_t pic, std::uint16_t nolb, std::uint16_t note, std::uint16_t ntdt) {
  return {pic, nolb, 0, note, ntdt, 0, 0, 0};
}
// A row the court record examines as model objid.
constexpr NOTE_DATA NOTEDEF_3D(std::uint16_t pic, std::uint16_t nolb, std::uint16_t note, std::uint16_t ntdt,
                               std::uint16_t objid) {
  return {pic, nolb, 0, note, ntdt, 0, objid, 0};
}
// A row with an extra picture view, row type of the extra-picture table.
constexpr NOTE_DATA NOTEDEF_SP(std::uint16_t pic, std::uint16_t nolb, std::uint16_t note, std::uint16_t ntdt,
                               std::uint16_t type) {
  return {pic, nolb, 0, note, ntdt, type, 0, 0};
}
// A plain row; the last argument is not kept.
constexpr NOTE_DATA NOTEDEF_XX(std::uint16_t pic, std::uint16_t nolb, std::uint16_t note, std::uint16_t ntdt,
                               std::uint16_t /*ignored*/) {
  return {pic, nolb, 0, note, ntdt, 0, 0, 0};
}

}  // namespace kx::tables

namespace kx::tables {

// Four corners of a quadrilateral in 256 x 192 units.
struct POINT4 {
  std::uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  constexpr bool operator==(const POINT4&) const = default;
};

// One pointing question: area 0 is the right one and true_ its message; areas 1..4 are wrong
// ones with their false_ messages, the list ended by 65535.
struct EXPL_CK_DATA {
  std::array<POINT4, 5> point{};
  std::uint16_t true_ = 0;
  std::array<std::uint16_t, 5> false_{};
};

}  // namespace kx::tables
