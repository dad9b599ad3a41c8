#pragma once
// bg_tbl: background number -> BGD key, and UpcutDataTbl: up-cut face -> background and
// scroll speed. Several numbers show the same picture; a few numbers show none.
#include <cstdint>
#include <optional>
#include <string_view>

#include "tables/display/bg_records.h"
#include "tables/generated/bg_numbers_data.h"

namespace kx::tables {

// The key at a background number: empty where the number has no background, none (logged)
// from 295 on. Callers strip bit 15 (the mirror bit) and handle 4095 (black) first.
std::optional<std::string_view> BgTblKey(std::uint32_t bgNo);

// The row of an up-cut face; nullptr (logged) from 4 on.
const UP_CUT_DATA* FindUpcutData(std::uint32_t face);

}  // namespace kx::tables
