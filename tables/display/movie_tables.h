#pragma once
// Movie name tables: movie number -> file name. The movie requests prefix the name with
// "Movies/"; the player takes the part after the '/' and drops the extension to find its clip.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tables/generated/movies_data.h"

namespace kx::tables {

inline constexpr std::string_view kMovieDirectory = "Movies/";

// "Movies/" + the name of a cinema or frame-timed movie number; none (logged) past the table.
// movie_tbl_vx_other only repeats names of movie_tbl_vx and has no lookup.
std::optional<std::string> CinemaMoviePath(std::uint32_t movieNo);
std::optional<std::string> VxMoviePath(std::uint32_t movieNo);

}  // namespace kx::tables
