#pragma once
// The engine tables that change at run time, kept apart from the constant ones so that a
// reboot can put them back as built: the background attribute cache, the state columns of
// the sprite table, the two sub-window bar rows (the bar record holds them by reference),
// the cinema frame callback tables and the fast-message hold counter.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "tables/engine/cinema_tables.h"
#include "tables/engine/display_tables.h"
#include "tables/engine/engine_records.h"
#include "tables/engine/subwindow_tables.h"

namespace kx::tables {

struct CINEMA_CALL_BACK_TBL {
  std::uint32_t FreamNo = 0;
  std::function<void(std::uint32_t)> func;  // none in an empty row
};

struct EngineTableState {
  std::array<std::uint32_t, kBgAttrCount> bgAttrBuff{};
  std::array<SPRITE_STATE, sp_tbl.size()> sp_tbl_state{};
  std::array<BAR_INFO, 2> bar_info_tbl{};
  std::array<std::vector<CINEMA_CALL_BACK_TBL>, kCinemaCallBackTables.size()> callBacks;
  std::uint16_t tp_fast_mes_timer = 0;
};

// The one instance, built as the static initialisation builds it.
EngineTableState& EngineTables();

// Puts every field back as built: zero attributes, the sprite rows' initial state, the bar
// rows, empty callback rows (the tables keep their storage), a zero fast-message counter.
void ResetEngineTableState();

// The rows of one callback table.
std::span<CINEMA_CALL_BACK_TBL> CinemaCallBacks(CinemaCallBackId id);

// The callback rows of a film, none for a film without a table (or past the table, logged).
std::optional<std::span<CINEMA_CALL_BACK_TBL>> FilmCallBacks(std::size_t film);

// The attribute word of a background number; none (logged) from kBgAttrCount on.
std::optional<std::uint32_t> BgAttrWord(std::size_t bgNo);

}  // namespace kx::tables
