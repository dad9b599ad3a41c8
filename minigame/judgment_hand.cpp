/*
 * Moves the pointing hand through the orders that the main step puts in its slot: to a side and
 * back, or to the confirmation. Rno_0 holds the order and Rno_1 its stage; rumiera_move picks the
 * routine, and rumiera_hand_click does the press that both share, changing the choice at its
 * deepest point. A side movement ends in HAND_WAIT, ready for another order, while the
 * confirmation ends in HAND_DONE. The 32-bit position helpers of the screen are here too.
 */
#include <algorithm>

#include "minigame/judgment.h"
#include "tables/generated/cell_objects_data.h"

namespace kx::minigame {

namespace {

namespace t = kx::tables;
constexpr std::int32_t ONE = 4096, PRESSED = 3891, PRESS_STEP = 20;
constexpr int REST_X = 144, LEFT_X = 80, RIGHT_X = 208, CONFIRM_Y = 108;
constexpr int UPRIGHT = 2048, LEFT_TURN = 3072, RIGHT_TURN = 1024;
constexpr std::uint32_t SE_CHOOSE = 137, SE_CONFIRM = 138;

int Angle(const RTN_3D& s) { return s.rotate[0]; }
void SetAngle(RTN_3D& s, int a) { s.rotate[0] = static_cast<std::uint16_t>(a); }
// value moved by step towards target; true once there.
bool Towards(int& value, int target, int step) {
  // The limit prevents overshooting: from 2048 to 0 in steps of 48 takes 43 calls, the last one
  // moving 32.
  if (value < target) value = std::min(target, value + step);
  else if (value > target) value = std::max(target, value - step);
  return value == target;
}
bool TurnTo(RTN_3D& s, int target, int step) {
  int a = Angle(s);
  const bool done = Towards(a, target, step);
  SetAngle(s, a);
  return done;
}
bool MoveX(RTN_3D& s, int target, int step) {
  int x = s.x;
  const bool done = Towards(x, target, step);
  s.x = static_cast<std::int16_t>(x);
  return done;
}
bool MoveY(RTN_3D& s, int target, int step) {
  int y = s.y;
  const bool done = Towards(y, target, step);
  s.y = static_cast<std::int16_t>(y);
  return done;
}

void RemoveObject(Korvex& k, std::uint32_t id) {
  if (auto* o = k.KX_FindObjWork(id)) k.KX_PutObjWork(o);
}

// To a side and back: out (sub-state 0), the press (1, 2), home again (3).
void Side(Korvex& k, ROUTINE& prtn, int turn, int x, std::uint8_t sw, std::uint8_t type) {
  RTN_3D& h = prtn.rtn3d[J_HAND];
  switch (h.Rno_1) {
    case 0: {
      // Called on its own line, not inside the && below, so that turn and slide both advance each
      // frame. 2048 to 3072 by 32 and 144 to 80 by 2 each take 32 frames.
      const bool turned = TurnTo(h, turn, 32);
      if (MoveX(h, x, 2) && turned) h.Rno_1 = 1;
      break;
    }
    case 1:
    case 2: rumiera_hand_click(k, prtn, sw, type); break;
    default: {
      const bool turned = TurnTo(h, UPRIGHT, 32);
      // Rno_1 goes back to 0 so that the next order starts at its first stage.
      if (MoveX(h, REST_X, 2) && turned) h.Rno_0 = HAND_WAIT, h.Rno_1 = 0;
      break;
    }
  }
}

void Confirm(Korvex& k, ROUTINE& prtn) {
  RTN_3D& h = prtn.rtn3d[J_HAND];
  RTN_3D& h2 = prtn.rtn3d[J_HAND2];
  switch (h.Rno_1) {
    case 0: {
      const bool turned = TurnTo(h, 0, 48);
      if (MoveY(h, CONFIRM_Y, 2) && turned) h.Rno_1 = 1;
      break;
    }
    case 1:
    case 2: rumiera_hand_click(k, prtn, 0, 0); break;
    case 3:
      prtn.rtn3d[J_BLINK].flag = 1;
      h2.w = 1536;
      // h2.y is where draw_rumiera last put it; 108 * 256 = 27648 lets the flight start without a
      // jump.
      SetAccum(h2, h2.y * 256);
      h.timer = 30;
      h.Rno_1 = 4;
      break;
    case 4: {
      if (h.timer != 0) {
        --h.timer;
        break;
      }
      prtn.rtn3d[J_BLINK].flag = 2;
      h2.state = 1;  // it stops following the hand and flies up
      if ((k.Gwk.System_timer & 3) == 0) ++h2.x;
      const std::int32_t acc = Accum(h2) - h2.w;
      SetAccum(h2, acc);
      // The speed falls from 6 units a frame to 2, and from 108 the piece reaches 0 after 37
      // frames.
      if (h2.w > 512) h2.w = static_cast<std::int16_t>(h2.w - 64);
      h2.y = static_cast<std::int16_t>(acc >> 8);
      if (h2.y <= 0) h.Rno_1 = 5;
      break;
    }
    case 5:
      k.Obj.KX_ObjSet(t::OBJID_YM_KIRA0);
      k.Obj.KX_ObjSet(t::OBJID_YM_KIRA1);
      h.Rno_1 = 6;
      break;
    default: h.Rno_0 = HAND_DONE; break;
  }
}

}  // namespace

std::int32_t Accum(const RTN_3D& s) {
  // h is made unsigned first: the low half of 36864 is stored as -28672, and its sign would
  // otherwise spill into the high half.
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(s.rotate[2]) << 16) | static_cast<std::uint16_t>(s.h));
}

void SetAccum(RTN_3D& s, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  s.h = static_cast<std::int16_t>(static_cast<std::uint16_t>(u & 0xFFFF));
  s.rotate[2] = static_cast<std::uint16_t>(u >> 16);
}

void set_sel_effect(ROUTINE& prtn, std::uint8_t type) {
  RTN_3D& f = prtn.rtn3d[J_FLASH];
  // Starts the flash afresh even if an earlier one is still running; drawWinBase_forJ counts it
  // down.
  f.flag = 30;
  f.scale = ONE;
  f.state = type;
}

void rumiera_hand_click(Korvex& k, ROUTINE& prtn, std::uint8_t sw, std::uint8_t type) {
  RTN_3D& h = prtn.rtn3d[J_HAND];
  if (h.Rno_1 == 1) {
    // Eleven frames down: 4096 - 220 = 3876 is held at 3891. Letting go takes eleven as well,
    // since 3891 + 220 passes 4095.
    h.scale = static_cast<std::uint16_t>(h.scale - PRESS_STEP);
    if (h.scale > PRESSED) return;
    h.scale = PRESSED;
    h.Rno_1 = 2;
    // The confirmation passes 0 for both sw and type: the choice stays as it is, and the branch
    // below removes the guides.
    if (sw != 0) {
      // Pressing the chosen side again withdraws the choice.
      prtn.flag = prtn.flag == sw ? JUDGE_NONE : sw;
      set_sel_effect(prtn, type);
    }
    if (type != 0) {
      k.Se_play(SE_CHOOSE);
    } else {
      k.Fade.Fade_set2(9, 8, 2, 31);
      k.Se_play(SE_CONFIRM);
      RemoveObject(k, t::OBJID_GUIDE_0B);
      RemoveObject(k, t::OBJID_GUIDE_CUR);
    }
    return;
  }
  if (h.Rno_1 != 2) return;
  const std::int32_t s = h.scale + PRESS_STEP;
  if (s > 4095) h.scale = ONE, h.Rno_1 = 3;
  else h.scale = static_cast<std::uint16_t>(s);
}

void rumiera_move(Korvex& k, ROUTINE& prtn) {
  switch (prtn.rtn3d[J_HAND].Rno_0) {
    case HAND_LEFT: Side(k, prtn, LEFT_TURN, LEFT_X, JUDGE_LEFT, 22); break;
    case HAND_RIGHT: Side(k, prtn, RIGHT_TURN, RIGHT_X, JUDGE_RIGHT, 23); break;
    case HAND_CONFIRM: Confirm(k, prtn); break;
    default: break;  // waiting, done, or still coming in
  }
}

}  // namespace kx::minigame
