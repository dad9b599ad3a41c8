#pragma once
// Model-load lists and their slot table, the court-record icon rectangles, the default 3D
// viewport and the touch-panel polygon rows with the stand-in sizes of their textures.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "tables/engine/engine_records.h"
#include "tables/generated/engine_models_data.h"
#include "tables/generated/engine_subwindow_data.h"

namespace kx::tables {

inline constexpr FloatRect DEFAULT_CAMERA_VP = {0.0f, 0.0f, 1024.0f, 768.0f};

// The list in a model slot: none for the empty slots 0, 1, 2 and 8, and (logged) past the table.
const ModelLoadList* ModelLoadSlot(std::size_t slot);

// The model id a list names: element 0; element 1 is never read.
constexpr std::uint32_t ModelIdOf(const ModelLoadList& list) { return list[0]; }

// A polygon row by number; none (logged) from TP_MAX_CNT on.
const TOUCH_PANEL_POLY_INFO* TpPolyInfo(std::size_t polygon);

// The drawn size in screen units of a row drawn with its own size: w/4 x h/4 for HD rows.
struct PanelSize {
  int w, h;
  constexpr bool operator==(const PanelSize&) const = default;
};
constexpr PanelSize DrawnSize(const TOUCH_PANEL_POLY_INFO& row) {
  return row.IsHD ? PanelSize{row.w >> 2, row.h >> 2} : PanelSize{row.w, row.h};
}

// The stand-in texture of a panel texture name; none (logged) for a name no row uses.
const PanelTexture* PanelTextureNamed(std::string_view name);

}  // namespace kx::tables
