/*
 * Turns a movie number into a path; both public lookups share one helper and differ only in the
 * table and the name logged.
 */
#include "tables/display/movie_tables.h"

#include <span>

#include "tables/display/lookup.h"

namespace kx::tables {

namespace {

std::optional<std::string> MoviePath(std::string_view table, std::span<const std::string_view> names,
                                     std::uint32_t movieNo) {
  const std::string_view* name = CheckedRow(table, names, movieNo);
  if (name == nullptr) return std::nullopt;
  // The directory constant already ends in '/', so JoinPath would produce "Movies//".
  std::string path(kMovieDirectory);
  path += *name;
  return path;
}

}  // namespace

std::optional<std::string> CinemaMoviePath(std::uint32_t movieNo) {
  return MoviePath("movie_tbl_cinema", movie_tbl_cinema, movieNo);
}

std::optional<std::string> VxMoviePath(std::uint32_t movieNo) { return MoviePath("movie_tbl_vx", movie_tbl_vx, movieNo); }

}  // namespace kx::tables
