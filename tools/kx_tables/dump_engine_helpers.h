/*
 * Turns a table, given as a template argument, into a DumpTable: a name, a description, a callback
 * for the row count and a callback that builds row i. The callbacks capture nothing and read the
 * table only when called, so it must have static storage. Callers keep i below the count.
 */
#pragma once
// Dump builders shared by the engine table families: a table of plain values, of
// rectangles, of sub-window polygons, of texture names.
#include <optional>
#include <string_view>

#include "tables/engine/engine_records.h"
#include "tools/kx_tables/dump_table.h"

namespace kx::tools {

inline Row RectJson(std::size_t i, const tables::RECT& r) {
  return Row{{"row", i}, {"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
}

// Missing text becomes a JSON null, which keeps it apart from an empty string.
inline nlohmann::ordered_json OptionalText(const std::optional<std::string_view>& s) {
  return s ? nlohmann::ordered_json(*s) : nlohmann::ordered_json(nullptr);
}

template <const auto& Table>
DumpTable ValueDump(std::string_view name, std::string_view what) {
  return {name, what, [] { return Table.size(); },
          [](std::size_t i) { return Row{{"row", i}, {"value", Table[i]}}; }};
}

template <const auto& Table>
DumpTable RectDump(std::string_view name, std::string_view what) {
  return {name, what, [] { return Table.size(); }, [](std::size_t i) { return RectJson(i, Table[i]); }};
}

// A lone rectangle is a table of one row, so i only fills the row column.
template <const tables::RECT& Rect>
DumpTable SingleRectDump(std::string_view name, std::string_view what) {
  return {name, what, [] { return std::size_t{1}; }, [](std::size_t i) { return RectJson(i, Rect); }};
}

// The nested rectangle is flattened into four rect_ columns.
template <const auto& Table>
DumpTable PolyDump(std::string_view name, std::string_view what) {
  return {name, what, [] { return Table.size(); },
          [](std::size_t i) {
            const tables::SW_3D_POLY& p = Table[i];
            return Row{{"row", i}, {"sp_id", p.sp_id}, {"rect_x", p.rect.x}, {"rect_y", p.rect.y}, {"rect_w", p.rect.w},
                       {"rect_h", p.rect.h}};
          }};
}

template <const auto& Table>
DumpTable NameDump(std::string_view name, std::string_view what) {
  return {name, what, [] { return Table.size(); },
          [](std::size_t i) { return Row{{"row", i}, {"name", Table[i]}}; }};
}

}  // namespace kx::tools
