/*
 * Draws the judgment screen from the state that the steps and the hand leave behind.
 * drawWinBase_forJ lays the panels by their row in win_param_judgment, picking rows and alpha by
 * the choice and the confirmation blink; draw_rumiera then adds the rising panel and the hand.
 * Drawing also changes state: it advances the pulse, runs down the flash and makes the second hand
 * piece follow the first.
 */
#include "minigame/judgment.h"
#include "minigame/verir_system/verir_display.h"
#include "tables/generated/engine_forensic_data.h"

namespace kx::minigame {

namespace {

namespace t = kx::tables;
constexpr std::int32_t FLASH_GROWTH = 51;
constexpr int SHADOW_ALPHA = 10, OPAQUE = 31;
constexpr int REST_X = 144, REST_Y = 32;

// Falls and climbs back: entries 0, 15, 16 and 31 are 31, 16, 16 and 31.
constexpr std::array<std::uint8_t, 32> PulseA() {
  std::array<std::uint8_t, 32> a{};
  for (int i = 0; i < 32; ++i) a[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i < 16 ? 31 - i : i);
  return a;
}
// About half the depth: 31 down to 24 and back up.
constexpr std::array<std::uint8_t, 32> PulseB() {
  std::array<std::uint8_t, 32> a{};
  for (int i = 0; i < 32; ++i)
    a[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i < 16 ? 31 - i / 2 : 16 + i / 2);
  return a;
}

const VERIR_WIN_PARAM& Row(std::size_t n) { return t::win_param_judgment[n]; }
// Four frames at 31, then four at 15.
int BlinkAlpha(const Korvex& k) { return (k.Gwk.System_timer & 4) != 0 ? 31 : 15; }

}  // namespace

const std::array<std::uint8_t, 32> kJudgePulseA = PulseA(), kJudgePulseB = PulseB();

void drawWinBase_forJ(Korvex& k, ROUTINE& prtn) {
  const auto& win = k.VerirSystemWk.win[0];
  const int x = win.posX, y = win.posY;
  // Counted on every other frame, so the 32 entries of a pulse last 64 frames.
  if ((k.Gwk.System_timer & 1) == 0) ++prtn.tp_cnt;
  const std::size_t pulse = prtn.tp_cnt & 31;
  const bool chosen = (prtn.flag & 3) != 0;
  const bool blinking = prtn.rtn3d[J_BLINK].flag == 1;
  for (std::size_t r = 2; r <= 4; ++r) {
    // The blink after confirming takes the place of the pulse.
    if (chosen || blinking) draw_panel_alpha(k, Row(r), x, y, blinking ? BlinkAlpha(k) : kJudgePulseA[pulse]);
    else draw_panel(k, Row(r), x, y);
  }
  for (std::size_t r = 5; r <= 12; ++r) {
    if (chosen) draw_panel(k, Row(r), x, y);
    else draw_panel_alpha(k, Row(r), x, y, kJudgePulseB[pulse]);
  }
  for (std::size_t r = 13; r <= 17; ++r) draw_panel(k, Row(r), x, y);
  if (prtn.flag == JUDGE_LEFT)
    for (std::size_t r : {18, 19, 22}) draw_panel(k, Row(r), x, y);
  if (prtn.flag == JUDGE_RIGHT)
    for (std::size_t r : {20, 21, 23}) draw_panel(k, Row(r), x, y);
  if (!chosen) draw_panel(k, Row(0), x, y);
  else if (blinking) draw_panel_alpha(k, Row(1), x, y, BlinkAlpha(k));
  else draw_panel(k, Row(1), x, y);
  RTN_3D& flash = prtn.rtn3d[J_FLASH];
  if (flash.flag > 0) {
    // flag is both countdown and alpha: 30 down to 1, while the scale grows from 4096 to 5575.
    if (flash.state < t::win_param_judgment.size()) draw_hand_sub(k, Row(flash.state), 56, 44, 8, flash.flag, 0, flash.scale);
    --flash.flag;
    flash.scale = static_cast<std::uint16_t>(flash.scale + FLASH_GROWTH);
  }
  draw_panel(k, Row(30), 0, 0);
  k.Poly.disp_panel_poly_as_obj(134, 223, 2, 58, 48, 0, 0, 0, 4096, 0, 0, 0);
}

void draw_rumiera(Korvex& k, ROUTINE& prtn) {
  RTN_3D& hand = prtn.rtn3d[J_HAND];
  RTN_3D& hand2 = prtn.rtn3d[J_HAND2];
  const RTN_3D& panel = prtn.rtn3d[J_PANEL];
  // Confirm starts the second piece's flight from this position and sets state to 1, so that it is
  // no longer overwritten here.
  if (hand2.state == 0) hand2.x = static_cast<std::int16_t>(hand.x + 8), hand2.y = hand.y;
  draw_panel_alpha(k, Row(24), panel.x, panel.y, panel.flag);
  const int angle = hand.rotate[0];
  const std::int32_t scale = hand.scale;
  // At the rest point the hand is one picture; elsewhere it is two pieces, which Confirm can part.
  if (hand.x == REST_X && hand.y == REST_Y) {
    draw_hand_sub(k, Row(27), 128, 122, 8, SHADOW_ALPHA, angle, scale);
    draw_hand_sub(k, Row(27), hand.x - 12, hand.y + 96, 6, OPAQUE, angle, scale);
    return;
  }
  draw_hand_sub(k, Row(25), hand.x - 4, hand.y - 6, 8, SHADOW_ALPHA, angle, scale);
  draw_hand_sub(k, Row(26), hand2.x - 4, hand2.y - 6, 7, SHADOW_ALPHA, angle, scale);
  draw_hand_sub(k, Row(25), hand.x, hand.y, 6, OPAQUE, angle, scale);
  draw_hand_sub(k, Row(26), hand2.x, hand2.y, 5, OPAQUE, angle, scale);
}

}  // namespace kx::minigame
