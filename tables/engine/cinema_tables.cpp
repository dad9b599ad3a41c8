/*
 * Answers film and key-frame queries, with range checks for indexed tables and linear searches for
 * split films.
 */
#include "tables/engine/cinema_tables.h"

#include "tables/display/lookup.h"

namespace kx::tables {

std::optional<std::int32_t> KeyFramePosition(std::size_t keyFrame) {
  return CheckedValue("VMX_IframeToKeyFrame", VMX_IframeToKeyFrame, keyFrame);
}

const FILM_TBL* FilmRow(std::size_t film) { return CheckedRow("film_tbl", film_tbl, film); }

std::uint16_t Cinema_GetFilmNo(std::uint16_t film, std::int16_t frameTop) {
  for (const auto& row : Cinema_TopFrameList) {
    // Both fields must match, because the start frame decides which file of the film opens.
    if (row.film_no == film && row.frame_top == frameTop) return row.film_no_new;
  }
  return film;
}

std::int16_t Cinema_GetFrameTop(std::uint16_t file) {
  for (const auto& row : Cinema_TopFrameList) {
    // Searches by file number, the reverse of Cinema_GetFilmNo.
    if (row.film_no_new == file) return row.frame_top;
  }
  return 0;
}

// The id indexes the array unchecked, so it must name an existing table.
const CinemaCallBackTableInfo& CallBackTableInfo(CinemaCallBackId id) {
  return kCinemaCallBackTables[static_cast<std::size_t>(id)];
}

}  // namespace kx::tables
