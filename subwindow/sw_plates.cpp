/*
 * Drives four plates from timers and angles kept in the window level. SetUpPlates or StartPlates
 * loads them, then PlatesAppear is called once a frame until it answers true, taking each plate's
 * key state from the first EfWk entry.
 */
#include "subwindow/sw_plates.h"

#include "engine/korvex.h"
#include "subwindow/sw_eff_keys.h"
#include "subwindow/sw_select_cursor.h"

namespace kx::subwindow {

using namespace kx::engine;

void SetUpPlates(ROUTINE& level, std::uint16_t rotate, int firstDelay, int delayStep) {
  for (int b = 0; b < SW_PLATES; ++b) {
    RTN_3D& p = level.rtn3d[static_cast<std::size_t>(b)];
    p.rotate[0] = rotate;
    p.timer = static_cast<std::uint8_t>(firstDelay + delayStep * b);
    p.disp_off = 1;
  }
}

void StartPlates(ROUTINE& level, std::uint16_t rotate, bool lastFirst) {
  for (int b = 0; b < SW_PLATES; ++b) {
    RTN_3D& p = level.rtn3d[static_cast<std::size_t>(b)];
    p.rotate[0] = rotate;
    // Delays are 0, 3, 6, 9 down the list, or 9, 6, 3, 0 with lastFirst.
    p.timer = static_cast<std::uint8_t>(3 * (lastFirst ? SW_PLATES - 1 - b : b));
  }
}

bool PlatesAppear(Korvex& k, ROUTINE& level, std::span<const kx::tables::SW_EFF_INFO> keys, bool withX) {
  // Counted afresh each frame; a plate still in its delay never reaches the lambda, so it holds
  // the result at false.
  int inPlace = 0;
  StepPlates(level, [&](int b, RTN_3D& p) {
    p.disp_off = 0;
    SW_EFF_INFO& key = k.EfWk[0]->info[static_cast<std::size_t>(b)];
    if (eff_tbl_proc(keys, key) != 0) {
      ++inPlace;
      return;
    }
    p.rotate[0] = key.ang;
    if (withX) p.x = key.x;
    p.flag = static_cast<std::int8_t>(key.alpha);
  });
  return inPlace == SW_PLATES;
}

void HidePlateCursor(SUB_WINDOW_WK& sw) {
  sw.sw_cur.Rno_0 = SELECT_CURSOR_EXIT;
  sw.sw_cur.disp_off = 1;
}

}  // namespace kx::subwindow
