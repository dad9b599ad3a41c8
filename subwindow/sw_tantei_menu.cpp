// The investigation menu's four buttons: their appearing, leaving and press animation, the
// key moves and their drawing.
#include <array>
#include <cstdlib>

#include "display/graphics/touch_panel_poly.h"
#include "engine/korvex.h"
#include "subwindow/sw_eff_keys.h"
#include "subwindow/sw_tantei.h"
#include "tables/generated/engine_models_data.h"
#include "tables/generated/engine_subwindow_data.h"

namespace kx::subwindow {

using namespace kx::engine;
namespace tb = kx::tables;

namespace {

constexpr int kButtons = 4;
// Picture numbers: a button's own number is added to the base, giving 3 to 6 at rest and 218 to
// 221 pressed. While the hook flag is set, move uses 7 and 222 instead.
constexpr std::uint8_t kPolyBase = 3, kPolyPressedBase = 218, kPolyHookMove = 7, kPolyHookMovePressed = 222;
// Eleven steps finish the turn from angle 0: ten make 14560, still short of the end value, and the
// eleventh makes 16016.
constexpr std::uint16_t kTurnStep = 1456, kTurnEnd = 15473;

// How the other buttons shrink and slide away while one is pressed: to the left after examine
// or talk, to the right after move or present.
constexpr std::array<SW_EFF_INFO, 3> tantei_press_tbl_0 = {
    {{0, 100, 31, 0, 0, 0}, {16, 0, 31, -120, 0, 180}, {SW_EFF_END, 0, 0, 0, 0, 0}}};
constexpr std::array<SW_EFF_INFO, 3> tantei_press_tbl_1 = {
    {{0, 100, 31, 0, 0, 360}, {16, 0, 31, 120, 0, 180}, {SW_EFF_END, 0, 0, 0, 0, 0}}};

// The drawn row, left to right.
constexpr std::array<std::uint8_t, kButtons> kRowOrder = {TANTEI_MENU_TALK, TANTEI_MENU_INSPECT, TANTEI_MENU_MOVE,
                                                          TANTEI_MENU_SHOW};

// Buttons 1 and 3 share the right column's x and buttons 0 and 2 the left's, so PressSlide needs
// just table rows 0 and 1.
bool RightColumn(int button) { return button == TANTEI_MENU_MOVE || button == TANTEI_MENU_SHOW; }

RTN_3D& Button(SUB_WINDOW_WK& sw, std::uint8_t rtn_no, int i) {
  return sw.Top().rtn3d[static_cast<std::size_t>(rtn_no + i)];
}

// Creates the effect slot on first use and keeps it afterwards, so users clear it before starting
// a new run.
EFF_WK& Effect(Korvex& k, int n) {
  auto& slot = k.EfWk[static_cast<std::size_t>(n)];
  if (!slot) slot = std::make_unique<EFF_WK>();
  return *slot;
}

using MenuState = void (*)(Korvex&, SUB_WINDOW_WK&, std::uint8_t);

void Init(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t r) {
  for (int i = 0; i < kButtons; ++i) {
    RTN_3D& b = Button(sw, r, i);
    b.Clear();
    b.x = tb::sw_tantei_tp_tbl[static_cast<std::size_t>(i)].x;
    b.y = tb::sw_tantei_tp_tbl[static_cast<std::size_t>(i)].y;
    const bool personal = i == TANTEI_MENU_TALK || i == TANTEI_MENU_SHOW;
    // Talk and present need a person in the room; without one they stay hidden and Draw skips
    // them.
    b.disp_off = personal && k.Tantei.person_flag == 0 ? 1 : 0;
  }
  Button(sw, r, 0).Rno_0 = TANTEI_MENU_APPEAR0;
  Button(sw, r, 0).Rno_1 = 0;
}

void Appear0(Korvex&, SUB_WINDOW_WK& sw, std::uint8_t r) {
  RTN_3D& b0 = Button(sw, r, 0);
  b0.disp_off = 0;
  // The scale grows by 10 a call, so 0 reaches 100 on the tenth, which also sets ST_IN. The next
  // state is Idle and holds the buttons there until a press or leave is set.
  b0.scale = static_cast<std::uint16_t>(std::min(b0.scale + 10, 100));
  for (int i = 1; i < kButtons; ++i) Button(sw, r, i).scale = b0.scale;
  if (b0.scale < 100) return;
  b0.Rno_0 = TANTEI_MENU_APPEAR1;
  b0.state |= TANTEI_MENU_ST_IN;
}

void Idle(Korvex&, SUB_WINDOW_WK&, std::uint8_t) {}

void Leave0(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t r) {
  RTN_3D& b0 = Button(sw, r, 0);
  // The first call only prepares and leaves the scale alone. From 100, ten more calls bring the
  // buttons to 0.
  if (b0.Rno_1 == 0) {
    Effect(k, 0).Clear();
    Effect(k, 1).Clear();
    b0.timer = 0;
    b0.Rno_1 = 1;
    return;
  }
  const int before = b0.scale;
  const auto scale = static_cast<std::uint16_t>(std::max(before - 10, 0));
  for (int i = 0; i < kButtons; ++i) Button(sw, r, i).scale = scale;
  // Tests the scale from before this call, so ST_DONE is set in the call that goes from 10 to 0.
  if (before > 10) return;
  b0.state |= TANTEI_MENU_ST_DONE;
  b0.Rno_0 = TANTEI_MENU_WAIT;
  b0.Rno_1 = 0;
}

// Two motions run side by side: the other buttons follow the key table, while the pressed one
// waits and then glides to its resting place. Press moves on once both have ended.
void PressSlide(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t r, int p) {
  RTN_3D& master = Button(sw, r, 0);
  RTN_3D& pressed = Button(sw, r, p);
  SW_EFF_INFO& key = Effect(k, 0).info[0];
  const bool left = p == TANTEI_MENU_INSPECT || p == TANTEI_MENU_TALK;
  const std::uint8_t ended = left ? eff_tbl_proc(tantei_press_tbl_0, key) : eff_tbl_proc(tantei_press_tbl_1, key);
  if (ended) {
    // 31 marks the slide as finished. When examine is pressed, master and pressed are the same
    // slot and share this timer; the count below stops at 16, so it can't be taken for the mark.
    master.timer = 31;
  } else {
    for (int i = 0; i < kButtons; ++i) {
      if (i == p) continue;
      RTN_3D& b = Button(sw, r, i);
      b.rotate[0] = key.ang;
      b.scale = static_cast<std::uint16_t>(std::max<int>(key.scale, 0));
      b.x = static_cast<std::int16_t>(key.x + tb::sw_tantei_tp_tbl[RightColumn(i) ? 1 : 0].x);
    }
  }
  // Sixteen calls of holding still; the glide begins on the seventeenth, or sooner for examine if
  // the slide's end has already set the shared timer.
  if (pressed.timer < 16) {
    ++pressed.timer;
  } else {
    pressed.x = TanteiPressApproach(pressed.x, TANTEI_PRESS_X);
    pressed.y = TanteiPressApproach(pressed.y, TANTEI_PRESS_Y);
  }
  // The exact comparison works because TanteiPressApproach lands on the target itself. The timer
  // then gives a pause of 8 calls before the turn.
  if (master.timer == 31 && pressed.x == TANTEI_PRESS_X && pressed.y == TANTEI_PRESS_Y) {
    master.timer = 8;
    master.Rno_1 = 3;
  }
}

void Press(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t r) {
  RTN_3D& master = Button(sw, r, 0);
  const int p = k.Tantei.menu & 3;
  RTN_3D& pressed = Button(sw, r, p);
  switch (master.Rno_1) {
    case 0:
      pressed.pallet = 1;
      // From 100 the scale goes 96, 92, 88 and is then set to 90 for the next step.
      if (pressed.scale <= 90) {
        pressed.scale = 90;
        master.Rno_1 = 1;
      } else {
        pressed.scale = static_cast<std::uint16_t>(pressed.scale - 4);
      }
      return;
    case 1:
      // The scale overshoots on purpose of the test: 90, 98, 106, and then back to 100.
      if (pressed.scale < 100) {
        pressed.scale = static_cast<std::uint16_t>(pressed.scale + 8);
      } else {
        pressed.scale = 100;
        Effect(k, 0).Clear();
        master.Rno_1 = 2;
      }
      return;
    case 2: PressSlide(k, sw, r, p); return;
    case 3:
      if (master.timer > 0) {
        --master.timer;
        return;
      }
      pressed.flag = 1;
      pressed.rotate[0] = static_cast<std::uint16_t>(pressed.rotate[0] + kTurnStep);
      if (pressed.rotate[0] < kTurnEnd) return;
      pressed.x = 256;
      master.timer = 4;
      master.Rno_1 = 4;
      // Pressing waits for this bit before it opens the chosen window. Step 4 has no case, so the
      // menu then stands still.
      master.state |= TANTEI_MENU_ST_DONE;
      return;
    default: return;
  }
}

// Indexed by the menu's state; one handler per state, so none is a hole.
constexpr std::array<MenuState, 9> tantei_menu_proc_tbl = {Init, Appear0, Idle, Idle, Idle, Leave0, Idle, Press, Idle};

void Draw(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t r) {
  const bool hook = (k.Gwk.Status_flag[0] & Korvex::STSF_VERIR_HOOK) != 0;
  using kx::graphics::KorvexPoly;
  constexpr int R = KorvexPoly::ROW;
  for (int i = 0; i < kButtons; ++i) {
    const RTN_3D& b = Button(sw, r, i);
    if (b.disp_off != 0) continue;
    int poly = (b.pallet ? kPolyPressedBase : kPolyBase) + i;
    if (hook && i == TANTEI_MENU_MOVE) poly = b.pallet ? kPolyHookMovePressed : kPolyHookMove;
    const auto& rc = tb::sw_tantei_tp_tbl[static_cast<std::size_t>(i)];
    const auto& info = tb::tp_poly_info_tbl[static_cast<std::size_t>(poly)];
    // Percent to fixed point with 4096 as full size: 100 gives 4096, 90 gives 3686.
    const auto scale = static_cast<std::int32_t>(b.scale * 4096 / 100);
    k.Poly.DispPolyCommon(poly, static_cast<float>(rc.x), static_cast<float>(rc.y), 0, rc.w, rc.h, 0, 0, 0, scale,
                          info.u, info.v, info.w, info.h, 31, R, R, R, false, -1, false);
  }
}

}  // namespace

TanteiFrame TanteiCursorFrame(int button) {
  const auto& rc = tb::sw_tantei_tp_tbl[static_cast<std::size_t>(button & 3)];
  // Six wider on both sides and one lower at the top and higher at the bottom: a rectangle 10, 20,
  // 100, 40 gives 4, 21, 112, 38.
  return {rc.x - 6, rc.y + 1, rc.w + 12, rc.h - 2};
}

std::uint8_t TanteiMenuStep(std::uint8_t menu, std::uint16_t pad, bool person) {
  constexpr std::uint16_t kUpDown = Korvex::PAD_KEY_UP | Korvex::PAD_KEY_DOWN;
  constexpr std::uint16_t kLeftRight = Korvex::PAD_KEY_LEFT | Korvex::PAD_KEY_RIGHT;
  // With no person there are two buttons, so any direction swaps examine and move.
  if (!person) return (pad & (kUpDown | kLeftRight)) ? static_cast<std::uint8_t>(1 - (menu & 1)) : menu;
  // Up and down do the same thing, 0 with 2 and 1 with 3, and win over left or right pressed
  // together with them.
  if (pad & kUpDown) return static_cast<std::uint8_t>((menu + 2) % kButtons);
  if (!(pad & kLeftRight)) return menu;
  int at = 0;
  while (at < kButtons && kRowOrder[static_cast<std::size_t>(at)] != menu) ++at;
  // Left is a step of 3 around the ring of four, which avoids a negative index: from talk, (0 + 3)
  // % 4 lands on present.
  const int step = (pad & Korvex::PAD_KEY_RIGHT) ? 1 : kButtons - 1;
  return kRowOrder[static_cast<std::size_t>((at + step) % kButtons)];
}

std::int16_t TanteiPressApproach(std::int16_t v, std::int16_t target) {
  // Covers a third of the distance a call, but 3 at distances 4 to 8, where a third would round
  // down to 1 or 2, and snaps to the target within 3. From 172 to 72 it goes 139, 117, 102, 92,
  // 86, 82, 79, 76, 73, 72.
  const int d = v - target;
  if (d >= -8 && d <= -4) return static_cast<std::int16_t>(v + 3);
  if (d >= 4 && d <= 8) return static_cast<std::int16_t>(v - 3);
  if (d >= -3 && d <= 3) return target;
  return static_cast<std::int16_t>(v + (target - v) / 3);
}

void tantei_menu_proc(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t rtn_no) {
  // The four slots must fit in the level; otherwise nothing runs or is drawn. The handlers index
  // without a check of their own.
  if (rtn_no + kButtons > static_cast<int>(sw.Top().rtn3d.size())) return;
  const std::uint8_t state = Button(sw, rtn_no, 0).Rno_0;
  if (state < tantei_menu_proc_tbl.size()) {
    tantei_menu_proc_tbl[state](k, sw, rtn_no);
  } else {
    // An unknown state is logged and left unchanged, and the buttons are still drawn.
    plat::LogError("investigation menu: no state " + std::to_string(state) + "; idle");
  }
  Draw(k, sw, rtn_no);
}

void TpTouchButtonA_tmenu(Korvex& k, std::uint8_t button) {
  k.TpTouchButtonCommon(Korvex::PAD_BUTTON_A);
  k.Tantei.menu = button;
}

}  // namespace kx::subwindow
