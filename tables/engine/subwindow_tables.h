#pragma once
// Layouts of the touch-screen sub-windows: explanation objects, the bouncing arrow, the
// choice window, cross-examination buttons, the court record, the investigation menu and
// its move and talk lists.
#include <cstddef>
#include <cstdint>

#include "tables/engine/engine_records.h"
#include "tables/generated/engine_subwindow_data.h"

namespace kx::tables {

// The background work record the point window scrolls and draws.
inline constexpr std::int32_t SW_POINT_BGWK_NO = 0;

// The explanation row of an id a script requests; none (logged) past the table.
const EXPL_DATA* ExplCharData(std::size_t explId);

}  // namespace kx::tables
