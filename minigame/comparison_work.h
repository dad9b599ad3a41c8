#pragma once
// The print comparison's work, shared by the footprint and the fingerprint game.
#include <array>
#include <cstdint>

#include "display/cell/cell_reg_info.h"

namespace kx::minigame {

struct COMPARISON_WORK {
  using Cell = kx::nitro::KX_CellAnimCtrl;
  std::array<Cell, 18> scanCell{};  // 0..15 the check points, 16 and 17 the scan line's halves
  std::array<Cell, 6> strCell{};    // the result text
  Cell countCell, messCell;
  std::array<Cell, 16> lampCell{};
  std::array<std::uint8_t, 6> finger_mes_timer{};
  std::uint8_t finger_oder_cnt = 0, finger_hit_cnt = 0, finger_scan_cnt = 0;
  std::array<std::int8_t, 16> finger_timer{};  // -1 idle
  std::uint8_t messcelldisp = 0, countcelldisp = 0;
  std::uint8_t comptype = 0;  // 0 fingerprint, 1 footprint
  std::uint8_t rno = 0, rno2 = 0;
  std::uint8_t ans = 0;  // 1: the prints match
  std::uint8_t timer = 0, timer2 = 0;

  // The cells stay as they are.
  void Clear() {
    finger_mes_timer = {};
    finger_timer = {};
    finger_oder_cnt = finger_hit_cnt = finger_scan_cnt = 0;
    messcelldisp = countcelldisp = comptype = rno = rno2 = ans = timer = timer2 = 0;
  }
};

}  // namespace kx::minigame
