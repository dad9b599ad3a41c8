/*
 * Holds the engine tables that change at run time in one function-local instance, built on first
 * access. Build fills it then and again on every reset, so both leave the same contents. The
 * accessors read that instance; film lookups reach their rows through the film's optional table
 * id.
 */
#include "tables/engine/engine_state.h"

#include "tables/display/lookup.h"

namespace kx::tables {

namespace {

void Build(EngineTableState& s) {
  s.bgAttrBuff.fill(0);
  s.sp_tbl_state = kSpTblInitialState;
  s.bar_info_tbl = kBarInfoInitial;
  for (std::size_t t = 0; t < s.callBacks.size(); ++t) {
    // assign keeps the storage when the length is unchanged, so references to rows stay valid
    s.callBacks[t].assign(kCinemaCallBackTables[t].length, CINEMA_CALL_BACK_TBL{});
  }
  s.tp_fast_mes_timer = 0;
}

}  // namespace

EngineTableState& EngineTables() {
  static EngineTableState state = [] {
    EngineTableState s;
    Build(s);
    return s;
  }();
  return state;
}

void ResetEngineTableState() { Build(EngineTables()); }

// The id indexes callBacks directly, so it must name an existing table.
std::span<CINEMA_CALL_BACK_TBL> CinemaCallBacks(CinemaCallBackId id) {
  return EngineTables().callBacks[static_cast<std::size_t>(id)];
}

std::optional<std::span<CINEMA_CALL_BACK_TBL>> FilmCallBacks(std::size_t film) {
  const FILM_TBL* row = FilmRow(film);
  if (row == nullptr || !row->pTbl) return std::nullopt;
  return CinemaCallBacks(*row->pTbl);
}

std::optional<std::uint32_t> BgAttrWord(std::size_t bgNo) {
  return CheckedValue("bgAttrBuff", EngineTables().bgAttrBuff, bgNo);
}

}  // namespace kx::tables
