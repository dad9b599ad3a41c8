#include "tables/display/movie_tables.h"

#include <span>

#include "tables/display/lookup_error.h"

namespace kx::tables {

namespace {

std::optional<std::string> MoviePath(std::string_view table, std::span<const std::string_view> names,
                                     std::uint32_t movieNo) {
  if (movieNo >= names.size()) {
    LogOutOfRange(table, movieNo, names.size());
    return std::nullopt;
  }
  std::string path(kMovieDirectory);
  path += names[movieNo];
  return path;
}

}  // namespace

std::optional<std::string> CinemaMoviePath(std::uint32_t movieNo) {
  return MoviePath("movie_tbl_cinema", movie_tbl_cinema, movieNo);
}

std::optional<std::string> VxMoviePath(std::uint32_t movieNo) { return MoviePath("movie_tbl_vx", movie_tbl_vx, movieNo); }

}  // namespace kx::tables
