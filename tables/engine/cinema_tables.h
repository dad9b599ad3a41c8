#pragma once
// Cinema film playback and frame-timed movie tables: key frames, films, split films and
// the frame callback tables (whose rows are engine table state, see engine_state.h).
#include <cstddef>
#include <cstdint>
#include <optional>

#include "tables/engine/engine_records.h"
#include "tables/generated/engine_cinema_data.h"

namespace kx::tables {

// The movie position of key frame k; none (logged) from 10 on, which leaves the movie where it is.
std::optional<std::int32_t> KeyFramePosition(std::size_t keyFrame);

// A film row by film number; none (logged) past the table.
const FILM_TBL* FilmRow(std::size_t film);

// The movie file that opens for a film requested from a start frame: film_no_new of the
// first split row matching both, else the film itself.
std::uint16_t Cinema_GetFilmNo(std::uint16_t film, std::int16_t frameTop);

// The first frame of a movie file within its film: frame_top of the first row naming the
// file, else 0 (an unsplit film).
std::int16_t Cinema_GetFrameTop(std::uint16_t file);

const CinemaCallBackTableInfo& CallBackTableInfo(CinemaCallBackId id);

}  // namespace kx::tables
