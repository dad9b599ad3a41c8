#pragma once
// The verdict on the story screen: the letters of guilty or not guilty stamp in one by one with a
// short quake each, and after not guilty the paper pieces fall.
#include <cstdint>
#include <memory>
#include <vector>

#include "display/cell/cell_reg_info.h"
#include "engine/global_wk.h"

class Korvex;

namespace kx::scenario {

using kx::engine::GLOBAL_WK;

// One letter's flight.
struct JUDG_WORK {
  std::int16_t frame = 0;       // 0..10
  std::int16_t wait_timer = 0;  // frames still to wait
};

inline constexpr int GUILTY_LETTERS = 6, NOT_GUILTY_LETTERS = 9, PAPER_PIECES = 30;
inline constexpr std::uint8_t JUDG_HOLD_FRAMES = 60, JUDG_FALL_FRAMES = 240;
// The not-guilty letters' colours.
inline constexpr const char* NOT_GUILTY_PALETTE = "Ipnce/etc014b_ColorPlteEx";

// One per engine; routine 9 (Rno_3 1: not guilty).
class Judgment {
 public:
  explicit Judgment(Korvex& k) : k_(k) {}
  void Deliver_judgment(GLOBAL_WK& g);

  // The letters' works and cells while the verdict shows; the paper pieces while they fall.
  std::vector<JUDG_WORK> works;
  std::vector<kx::nitro::VNS_CellRegInfo> letters;
  std::vector<kx::nitro::VNS_CellRegInfo> paper;

  void judg_init(GLOBAL_WK& g);
  void judg_flight(GLOBAL_WK& g);
  void judg_hold(GLOBAL_WK& g);
  void paper_set(GLOBAL_WK& g);
  void paper_init(GLOBAL_WK& g);
  void paper_fall(GLOBAL_WK& g);
  void paper_end(GLOBAL_WK& g);

 private:
  void DrawLetter(std::size_t i, int f);
  void FreeLetters();
  Korvex& k_;
};

void InstallJudgment(Korvex& k, std::shared_ptr<Judgment> judgment);

}  // namespace kx::scenario
