/*
 * Runs the button that advances a message, and turns touches on it into pad presses: a click
 * injects A, and a long hold over text already read injects B. base_button_proc keeps the button
 * in a panel slot, where Rno_0 is the step, pallet the pressed look, timer the length of the hold
 * and flag the charge, and draws it after the step. Main compares input with the message status
 * saved at its previous run. base_button_proc2 offers the same touch handling with a fixed picture
 * and no slot.
 */
#include "subwindow/sw_next_button.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "subwindow/sw_expl.h"
#include "subwindow/sw_stack.h"
#include "tables/generated/engine_display_data.h"
#include "tables/generated/engine_subwindow_data.h"

namespace kx::subwindow {

using kx::engine::RTN_3D;
using kx::engine::SUB_WINDOW_WK;

namespace {

constexpr std::uint8_t kNextButtonKey = 254;  // its steps' key among the logged bad steps
constexpr std::uint32_t kWaitsOrChooses = Korvex::MES_ST_RT_WAIT | Korvex::MES_ST_SELECT;
constexpr std::uint8_t kHoldFrames = 10;  // held this long before the press or the charge

// Bundles one call's arguments for the steps; it holds references, so it must not outlive the
// call.
struct Slot {
  Korvex& k;
  SUB_WINDOW_WK& sw;
  RTN_3D& r;
  int n;
};

// A demo holds the window's keys.
bool KeysHeld(const kx::engine::MESSAGE_WK& m) { return (m.op_flg & 0xf0) == 0x10; }

// The status as it was at the end of the last Main, so a press is judged by what the message was
// doing before it.
std::uint32_t& BaseMessStatus(Korvex& k) { return NextButtonState(k).base_mess_status; }

void GoPress(RTN_3D& r) {
  r.Rno_0 = BASE_BUTTON_PRESS;
  r.Rno_1 = 0;
  r.pallet = 1;
}

// Clear wipes the slot, so it must come before the other values are set.
void Init(Slot& s) {
  s.r.Clear();
  s.r.disp_off = 1;
  s.r.rotate[0] = 0x4000;
  s.r.scale = BASE_BUTTON_SCALE;
  s.r.Rno_0 = BASE_BUTTON_APPEAR0;
}

void Appear(Slot& s) {
  s.r.disp_off = 0;
  s.r.state |= BASE_BUTTON_ST_IN;
  s.r.Rno_0 = BASE_BUTTON_MAIN;
}

// Leaves Rno_0 alone, so the button stays hidden until another step is set from outside.
void Leave(Slot& s) {
  s.r.disp_off = 1;
  s.r.state |= BASE_BUTTON_ST_OUT;
}

// The pad first: a real or injected A or B decides before the touch.
void PadKeys(Slot& s) {
  Korvex& k = s.k;
  RTN_3D& r = s.r;
  const std::uint32_t base = BaseMessStatus(k);
  if (k.Joy.on & Korvex::PAD_BUTTON_B) {
    // Fast text in progress shows the full charge at once. Otherwise unread text or a demo drops
    // the look, and read text leaves it as it was.
    if (s.sw.real_fast_mes == 1) {
      r.pallet = 1;
      r.flag = BASE_BUTTON_CHARGED;
    } else if (KeysHeld(k.Get_Active_Mess()) || !k.CheckAlreadyRead(base)) {
      r.pallet = 0;
      r.flag = 0;
    }
    if (r.pallet == 1) r.scale = static_cast<std::uint16_t>(r.scale >= 97 ? r.scale - 4 : BASE_BUTTON_SCALE_PRESSED);
    return;
  }
  // Only a fresh A counts, and with B held it isn't reached.
  if (!(k.Joy.trg & Korvex::PAD_BUTTON_A)) return;
  if ((base & kWaitsOrChooses) != 0 || s.sw.Top().Rno_0 == kx::engine::SW_QUEST)
    GoPress(r);
  else
    r.pallet = 0;
}

// Counts the hold; true once it had lasted the first ten frames.
bool HeldLong(RTN_3D& r) { return r.timer++ >= kHoldFrames; }

// The hold charges only on read text; without the held look a waiting page presses at once,
// and the cross-examination presses after the first ten frames, read or not.
void HeldInside(Slot& s) {
  Korvex& k = s.k;
  RTN_3D& r = s.r;
  if (r.pallet == 1) {
    const auto& mess = k.Get_Active_Mess();
    // The charge grows by one every two frames after the wait: timer 12 gives 1, timer 16 gives 3,
    // up to the full charge. From then on B is injected each frame while the hold lasts.
    if (KeysHeld(mess) || !k.CheckAlreadyRead(mess.status))
      r.flag = 0;
    else if (r.flag == BASE_BUTTON_CHARGED)
      k.TpTouchButton(Korvex::PAD_BUTTON_B);
    else if (HeldLong(r))
      r.flag = static_cast<std::int8_t>(std::min((r.timer - kHoldFrames) / 2, int{BASE_BUTTON_CHARGED}));
  } else if (BaseMessStatus(k) & kWaitsOrChooses) {
    GoPress(r);
  } else if (s.sw.Top().Rno_0 == kx::engine::SW_QUEST && HeldLong(r)) {
    GoPress(r);
  }
}

void Main(Slot& s) {
  Korvex& k = s.k;
  RTN_3D& r = s.r;
  if (k.Joy.on & (Korvex::PAD_BUTTON_A | Korvex::PAD_BUTTON_B)) {
    PadKeys(s);
  } else if (CheckClickNextButton(k)) {
    k.TpTouchButton(Korvex::PAD_BUTTON_A);
  } else if (!CheckPressNextButton(k)) {
    // Letting go or sliding off loses the charge and the count, so the next hold starts from zero.
    r.pallet = 0, r.flag = 0, r.timer = 0;
    r.scale = static_cast<std::uint16_t>(std::min(r.scale + 8, int{BASE_BUTTON_SCALE}));
  } else {
    HeldInside(s);
  }
  // Saved last, because PadKeys and HeldInside above still need the older value.
  BaseMessStatus(k) = k.Get_Active_Mess().status;
  if (auto* bar = k.KX_FindObjWork(BASE_BUTTON_BAR_OBJ)) bar->free32().Set(3, static_cast<std::uint32_t>(s.n));
}

// 100 -> 96 -> 92 and back: a held touch stays pressed in the main step, where the hold goes on.
void Press(Slot& s) {
  RTN_3D& r = s.r;
  if (r.Rno_1 == 0) {
    if (r.scale > 96) {
      r.scale = static_cast<std::uint16_t>(r.scale - 4);
      return;
    }
    r.scale = BASE_BUTTON_SCALE_PRESSED;
    // A touch still held returns to Main with the pressed look kept, which is what lets HeldInside
    // start charging. A short press goes through Rno_1 = 1, where 92 returns straight to 100.
    if (CheckPressNextButton(s.k))
      r.Rno_0 = BASE_BUTTON_MAIN, r.Rno_1 = 0;
    else
      r.Rno_1 = 1;
    return;
  }
  if (r.scale > 91) {
    r.pallet = 0;
    r.scale = BASE_BUTTON_SCALE;
    r.Rno_0 = BASE_BUTTON_MAIN;
  } else {
    r.scale = static_cast<std::uint16_t>(r.scale + 8);
  }
}

void Wait(Slot&) {}

void Upper(Slot& s) {
  s.r.scale = BASE_BUTTON_SCALE;
  s.r.pallet = 0;
}

// Steps of the routine by the slot's Rno_0.
constexpr std::array<void (*)(Slot&), 9> kSteps = {Init, Appear, Main, Leave, Press, Appear, Leave, Wait, Upper};

void DrawButton(Korvex& k, const RTN_3D* r) {
  const auto& at = k.houtei_disp_next;
  const int scale = r ? r->scale : BASE_BUTTON_SCALE;
  k.Sprite.sprite_disp_scale(kx::tables::SPRITE_BTN30, at.x, at.y, 0, 0, scale, scale, r && r->pallet != 0);
}

// While text is still running the button stays invisible unless it is charging or being pressed.
// The charge also picks the triangle's frame.
void Draw(Korvex& k, const RTN_3D& r) {
  if (r.disp_off != 0) return;
  if (r.Rno_0 == BASE_BUTTON_UPPER) {
    disp_base_button_u(k);
    return;
  }
  if (r.flag != 0 || r.Rno_0 == BASE_BUTTON_PRESS || (k.Get_Active_Mess().status & kWaitsOrChooses) != 0) {
    DrawButton(k, &r);
    disp_poly_triangle(k, static_cast<std::int16_t>(k.houtei_disp_next.x + 16), r.flag);
  }
}

template <class Rect>
bool In(const Korvex& k, const Rect& r, bool held) {
  return held ? k.TP_Check_On_FULL(r.x, r.y, r.w, r.h) : k.TP_Check_Click_FULL(r.x, r.y, r.w, r.h);
}

}  // namespace

void base_button_proc(Korvex& k, SUB_WINDOW_WK& sw, int n) {
  // The slot number comes from the caller and is checked before it indexes the panels.
  if (n < 0 || n >= static_cast<int>(sw.Top().rtn3d.size())) {
    plat::LogError("next button: no panel slot " + std::to_string(n));
    return;
  }
  Slot s{k, sw, sw.Top().rtn3d[static_cast<std::size_t>(n)], n};
  RunStep(k, kSteps, kNextButtonKey, s.r.Rno_0, s);
  Draw(k, s.r);
}

NextButtonWk& NextButtonState(Korvex& k) { return k.libraryStates.Get<NextButtonWk>(); }

void base_button_proc2(Korvex& k) {
  if (CheckPressNextButton(k)) TpTouchFastMessage(k);
  if (k.Get_Active_Mess().status & kWaitsOrChooses) disp_base_button(k, 0);
}

void TpTouchFastMessage(Korvex& k) {
  auto& timer = NextButtonState(k).tp_fast_mes_timer;
  // The first touch injects A and starts a wait of 30. Later calls count it down only over read
  // text, and the 31st such call injects B.
  if (k.TpWk.state == kx::engine::TP_WK::TP_TOUCH) {
    k.TpTouchButton(Korvex::PAD_BUTTON_A);
    timer = 30;
    return;
  }
  const auto& mess = k.Get_Active_Mess();
  if (KeysHeld(mess) || !k.CheckAlreadyRead(mess.status)) return;
  if (timer > 0)
    --timer;
  else
    k.TpTouchButton(Korvex::PAD_BUTTON_B);
}

void disp_base_button(Korvex& k, int frame) {
  DrawButton(k, nullptr);
  disp_poly_triangle(k, static_cast<std::int16_t>(k.houtei_disp_next.x + 16), frame);
}

void disp_base_button_u(Korvex& k) {
  DrawButton(k, nullptr);
  disp_poly_triangle_u(k, static_cast<std::int16_t>(k.houtei_disp_next.x + 24));
}

// The first two test the area stored in the engine, which can change at run time; the other three
// use fixed table areas.
bool CheckClickNextButton(const Korvex& k) { return In(k, k.houtei_touch_next, false); }
bool CheckPressNextButton(const Korvex& k) { return In(k, k.houtei_touch_next, true); }
bool IsClickNextButton(const Korvex& k) { return In(k, kx::tables::NextButtonTPRect, false); }
bool IsPressNextButton(const Korvex& k) { return In(k, kx::tables::NextButtonTPRect, true); }
bool IsClickPrevButton(const Korvex& k) { return In(k, kx::tables::PrevButtonTPRect, false); }

}  // namespace kx::subwindow
