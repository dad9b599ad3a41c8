#pragma once
// Rows of the engine object's own tables: court-record entries and their row builders.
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
