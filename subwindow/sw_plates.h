#pragma once
// The plate lists of the move and talk-topic windows: four textured plates that turn in and
// out, each after a delay of its own.
#include <cstdint>
#include <span>

#include "engine/sub_window_wk.h"
#include "tables/engine/engine_records.h"

class Korvex;

namespace kx::subwindow {

inline constexpr int SW_PLATES = 4;

// Each plate whose delay still runs counts it down; the others take turn(index, plate).
template <class Turn>
void StepPlates(kx::engine::ROUTINE& level, Turn turn) {
  for (int b = 0; b < SW_PLATES; ++b) {
    kx::engine::RTN_3D& p = level.rtn3d[static_cast<std::size_t>(b)];
    if (p.timer > 0) {
      --p.timer;
      continue;
    }
    turn(b, p);
  }
}
// Every plate hidden at the angle until its entrance, which starts `firstDelay` frames on and
// `delayStep` frames later for each place down.
void SetUpPlates(kx::engine::ROUTINE& level, std::uint16_t rotate, int firstDelay, int delayStep);
// Every plate takes the angle and a delay of 3 frames a place, the last plate first when
// `lastFirst`.
void StartPlates(kx::engine::ROUTINE& level, std::uint16_t rotate, bool lastFirst);
// One frame of the entrance by the key list: a plate shows once its delay is over and takes the
// key's angle and alpha (and its x with `withX`); true once every plate's list has ended.
bool PlatesAppear(Korvex& k, kx::engine::ROUTINE& level, std::span<const kx::tables::SW_EFF_INFO> keys, bool withX);
// The cursor leaves and is hidden.
void HidePlateCursor(kx::engine::SUB_WINDOW_WK& sw);

}  // namespace kx::subwindow
