#pragma once
// Which pictures a stand-in movie clip holds and at what rate: a cinema clip runs at its
// film's speed and numbers its pictures by film frame, from its part's first frame to its
// film's last (or past its last call-back); a frame-timed movie's clip runs at 15 a second,
// picture k its movie frame k.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "display/movie/movie_controller.h"
#include "tables/generated/engine_cinema_data.h"

namespace kxgen {

inline constexpr int kClipRate = 30;
inline constexpr int kClipFrames = 45;

// The pictures of a clip: frames [first, last) at rate a second.
struct ClipSpan {
  int first = 0, last = kClipFrames, rate = kClipRate;
  double seconds() const { return static_cast<double>(last - first) / rate; }
};

// The pictures a clip needs past a call-back's: the movie layer reports the end early.
inline int EndMarginFrames(int rate) { return static_cast<int>(std::ceil(MovieController::EndMargin * rate)) + 1; }

// Cinema movie number movieNo's clip; a number of no film or part gets the plain span.
inline ClipSpan CinemaClipSpan(std::size_t movieNo) {
  std::size_t film = movieNo;
  int first = 0;
  if (film >= kx::tables::film_tbl.size()) {
    // The first split row naming the part gives its film and first frame.
    for (auto it = kx::tables::Cinema_TopFrameList.rbegin(); it != kx::tables::Cinema_TopFrameList.rend(); ++it)
      if (it->film_no_new == movieNo) film = it->film_no, first = it->frame_top;
    if (film >= kx::tables::film_tbl.size()) return {};
  }
  const auto& row = kx::tables::film_tbl[film];
  ClipSpan span;
  span.first = first;
  span.last = row.film_num;
  span.rate = kClipRate / static_cast<int>(row.Speed + 1);
  // Every call-back, one past the film's frame count too, has its picture shown before the end
  // is reported.
  for (const auto& fill : kx::tables::kCinemaCallBackFills)
    if (row.pTbl && fill.table == *row.pTbl)
      span.last = std::max(span.last, static_cast<int>(fill.FreamNo) + 1 + EndMarginFrames(span.rate));
  span.last = std::max(span.last, span.first + 1);  // a part on the film's last frame holds it
  return span;
}

// Frame-timed movie movieNo's clip: movie 0 past its last key frame (1202), the story movie 7
// long enough for the script's waits, the others 2 s.
inline ClipSpan VxClipSpan(std::size_t movieNo) {
  ClipSpan span;
  span.rate = 15;
  span.last = movieNo == 0 ? 1220 : movieNo == 7 ? 40 : 30;
  return span;
}

}  // namespace kxgen
