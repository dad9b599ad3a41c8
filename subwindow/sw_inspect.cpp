/*
 * Steps the inspect window from its entry to the pointer's idle loop and out again, by the top
 * level's Rno_1. Two positions drive it: the target in the level's slot 0, set by touch or keys,
 * and finger_pos in k.Tantei, which trails the target, is drawn and is used to look up the spot.
 * Init and Appear bring the picture down through inspect_BG, a second small step machine kept in
 * sw.Inspect that needs one call a frame until it returns 0. Main then hands over to Decide, Back,
 * Scroll or a pushed window, and pushed windows return to a step written into this level
 * beforehand.
 */
#include "subwindow/sw_inspect.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "display/graphics/korvex_bg.h"
#include "engine/inspect_spots.h"
#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_point.h"
#include "subwindow/sw_stack.h"
#include "subwindow/sw_tantei.h"
#include "tables/generated/cell_objects_data.h"
#include "engine/person_links.h"

namespace kx::subwindow {

using namespace kx::engine;
using kx::nitro::OBJ_WORK;

namespace {

constexpr std::int16_t kHomeX = 128, kHomeY = 96, kStartX = 0, kStartY = 24;
// finger_pos_check gives either of these when the pointer is on no spot. They still serve as
// message numbers in Decide.
constexpr std::uint16_t kNothingHere = 30, kNothingHereToo = 31;
// A tap may begin only when the timer has reached 21; the timer stops at 128 so that it cannot
// overflow.
constexpr std::uint8_t kTapGap = 21, kTapTimerMax = 128;
constexpr std::int16_t kTapDrag = 11;
// Entry points of inspect_BG's two chains: 0 to 4 brings the picture down, 30 to 32 takes it away.
constexpr std::uint8_t kStepBgIn = 0, kStepBgOut = 30;
constexpr std::uint32_t kPersonWaits = 0x2000000, kPersonFaded = 0x20000000;
constexpr std::uint16_t kCloseUpRoom = 22, kCloseUpPicture = 233;

// Slot 0 holds the target in x and y, whether the pointer is hidden in disp_off, and in state
// whether the picture is already down.
RTN_3D& Pointer(ROUTINE& level) { return level.rtn3d[0]; }

// Rno_3 is left as it was, and inspect_BG and BackFromWindow depend on that.
void Goto(ROUTINE& level, std::uint8_t step, std::uint8_t sub = 0) {
  level.Rno_1 = step;
  level.Rno_2 = sub;
}

kx::nitro::BG_WK& Room(Korvex& k) { return k.Bgwk[0]; }
bool Wide(Korvex& k) { return (kx::nitro::KorvexBg::BG256_info(Room(k).Bg256_no) & 3) != 0; }
// Tests the top bit of the picture's info by reading it as a signed number.
bool Negative(std::uint32_t bg) { return static_cast<std::int32_t>(kx::nitro::KorvexBg::BG256_info(bg)) < 0; }
// Null when no person is in the room, so callers test the result.
OBJ_WORK* Person(Korvex& k) { return k.Tantei.person_flag ? k.Obj.pPlayerWk : nullptr; }

// The touch screen's BG3 takes the room picture; its scroll follows the story screen's while
// the sub-window flag is set.
void ShowRoomBelow(Korvex& k) {
  k.Vram_trans_set_bg(Room(k).Bg256_no, Korvex::VTD_GX_LOADBG3SCR, 8, 8);
  k.Reg.BG3HOFS2 = k.Reg.BG3HOFS;
  k.Reg.BG3VOFS2 = k.Reg.BG3VOFS;
}

// A last argument of 1 takes the button off the display and 0 puts it on, as with the examine
// button in Main.
void HideArrows(SUB_WINDOW_WK& sw) {
  SetObjFlagOne(sw, SW_INSPECT_BTN_LEFT, SW_OBJ_FLAG_DISP, 1);
  SetObjFlagOne(sw, SW_INSPECT_BTN_RIGHT, SW_OBJ_FLAG_DISP, 1);
}

// The bar for the pointer on a spot or not; the scroll event keeps a wide picture's arrows off.
void AskBar(Korvex& k, SUB_WINDOW_WK& sw, bool onSpot) {
  // On a spot the request is 36 for a narrow picture and 38 for a wide one; off a spot it is 40 or
  // 42. Main asks again on each of its frames, so the bar follows the pointer.
  const std::uint8_t narrow = onSpot ? SW_BAR_REQ_INSPECT_0 : SW_BAR_REQ_INSPECT_1;
  if (!Wide(k)) {
    sw.bar_req = narrow;
  } else if (Sce1_0_003_EventCheck(k)) {
    sw.bar_req = narrow;
    HideArrows(sw);
  } else {
    sw.bar_req = onSpot ? SW_BAR_REQ_INSPECT_0_LR : SW_BAR_REQ_INSPECT_1_LR;
  }
}

// Runs on the first entry and again after a spot's message, since Decide leaves this step behind
// for the return. The first sub-step clears the slot and changes the buttons, the second waits
// until the old ones are out.
void Init(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  if (top.Rno_2 == 0) {
    top.ClearRtn3D();
    Pointer(top).disp_off = 1;
    sw.Inspect.ins_hit_check = 0;
    InitDBClick(sw);
    SetObjDispFlag(k, sw, SW_BTN_REQ_INSPECT);
    AskBar(k, sw, false);
    top.Rno_2 = 1;
    return;
  }
  if (!CheckObjOut(sw)) return;
  // Must be set before Appear, because inspect_BG goes on from whatever step it finds.
  sw.Inspect.step0 = kStepBgIn;
  k.Bg.Bgcnt_set(25);
  Goto(top, SW_INSPECT_APPEAR);
}

void Appear(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  RTN_3D& p = Pointer(top);
  auto& fx = k.Tantei.finger_pos_x;
  auto& fy = k.Tantei.finger_pos_y;
  if (top.Rno_2 == 0) {
    // Kept once the picture is down: run again, the transition would start over.
    if (p.state == 0 && inspect_BG(k, sw) == 0) p.state = 1;
    // The pointer starts only when the picture, the buttons and the bar are all ready, whichever
    // comes last.
    if (p.state == 0 || !CheckObjIn(sw) || sw.bar_req != 0) return;
    fx = kStartX, fy = kStartY;
    p.disp_off = 0;
    top.Rno_2 = 1;
    return;
  }
  fx = static_cast<std::uint16_t>(InspectGlide(static_cast<std::int16_t>(fx), kHomeX));
  fy = static_cast<std::uint16_t>(InspectGlide(static_cast<std::int16_t>(fy), kHomeY));
  if (fx != kHomeX || fy != kHomeY) return;
  // The target has to be set to the pointer's place; Main would otherwise pull the pointer towards
  // the cleared slot's values.
  p.x = kHomeX, p.y = kHomeY;
  p.state = 0;
  sw.busy = 0;
  // A select request still pending from before the window opened is dropped; other requests are
  // kept.
  if (sw.req == SW_REQ_SELECT) sw.req = 0;
  SubwDelTpCheckRect(k, top);
  Goto(top, SW_INSPECT_MAIN);
}

bool Shown(const SUB_WINDOW_WK& sw, int n) { return (sw.obj_flag[static_cast<std::size_t>(n)] & SW_OBJ_FLAG_DISP) != 0; }
bool InButton(Korvex& k, int n) {
  const auto& r = sw_obj_info_tbl[static_cast<std::size_t>(n)].rect;
  return k.TP_Check(Korvex::RECT{r.x, r.y, r.w, r.h});
}

void MoveTarget(Korvex& k, SUB_WINDOW_WK& sw, RTN_3D& p) {
  // A touch sets the target only inside the screen's margin and off the examine button. Otherwise
  // the keys are read below.
  if (k.TP_Check_On(2, 2, 252, 186) && k.TP_Check_Info() < 0 && !InButton(k, SW_INSPECT_BTN_EXAMINE)) {
    // The arrows' areas are held back only while at least one arrow shows; hidden, they are part
    // of the picture. A touch on one leaves the target still and skips the keys for that frame.
    const bool arrows = Shown(sw, SW_INSPECT_BTN_LEFT) || Shown(sw, SW_INSPECT_BTN_RIGHT);
    if (arrows && (InButton(k, SW_INSPECT_BTN_LEFT) || InButton(k, SW_INSPECT_BTN_RIGHT))) return;
    p.x = static_cast<std::int16_t>(k.TpWk.x);
    p.y = static_cast<std::int16_t>(k.TpWk.y);
    return;
  }
  const std::uint16_t on = k.Joy.on;
  // The keys move the target 3 units a frame; two directions add up and opposite ones cancel. Main
  // clamps the result.
  if (on & Korvex::PAD_KEY_LEFT) p.x = static_cast<std::int16_t>(p.x - 3);
  if (on & Korvex::PAD_KEY_RIGHT) p.x = static_cast<std::int16_t>(p.x + 3);
  if (on & Korvex::PAD_KEY_UP) p.y = static_cast<std::int16_t>(p.y - 3);
  if (on & Korvex::PAD_KEY_DOWN) p.y = static_cast<std::int16_t>(p.y + 3);
}

void Leaving(Korvex& k, SUB_WINDOW_WK& sw) {
  SubwDelTpCheckRect(k, sw.Top());
  sw.busy = 3;
}

// B has three outcomes: a close-up gives way to the room picture and the window stays, one
// particular scene shows a message and becomes the menu, and otherwise the window leaves.
void Back(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  k.Se_play(3);
  Leaving(k, sw);
  auto& g = k.Gwk;
  kx::nitro::BG_WK& bg = Room(k);
  if (g.ins_bg_upcut != 0) {
    Goto(top, SW_INSPECT_BG_BACK);
    return;
  }
  // Holds only for picture 233 scrolled to 0, with flag 138 set and flag 151 not yet set.
  if (bg.Bg256_no == kCloseUpPicture && bg.Bg256_pos_x == 0 && k.Flag_check(0, 138) && !k.Flag_check(0, 151)) {
    k.Mess_window_set(3);
    k.Message_set(140);
    // This way out does not pass through the Leave step, so the flag inspect_BG would clear there
    // is cleared by hand.
    bg.Bg256_subwin_flag = 0;
    g.Bg3_freeze_flag = 0;
    k.Color.Bg256_monochrome(static_cast<std::uint16_t>(bg.Bg256_no), 0, 3, 0);
    k.Color.Char_monochrome(0, 3);
    // The menu takes this level back at once.
    SetRno(top, SwRno(SW_TANTEI));
    Korvex::SET_RNO_0123(g, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
    return;
  }
  // The game routine returns to the investigation at once, while the window still needs its Leave
  // frames to take the picture away.
  Korvex::SET_RNO_0123(g, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
  Goto(top, SW_INSPECT_LEAVE);
}

void Scroll(Korvex& k, SUB_WINDOW_WK& sw) {
  kx::nitro::BG_WK& bg = Room(k);
  const std::int16_t pos = bg.Bg256_pos_x;
  // A scroll starts only from the resting positions 0, 128 and 256, not from one between them.
  // From 0 it goes up at 6, from the other two down at 6.
  if (!Wide(k) || Sce1_0_003_EventCheck(k) || (pos != 0 && pos != 128 && pos != 256)) return;
  k.Se_play(2);
  bg.Bg256_scroll_flag = 1;
  bg.Bg256_scroll_speed_x = static_cast<decltype(bg.Bg256_scroll_speed_x)>(pos == 0 ? 6 : -6);
  // The routine numbers are saved first because the next line overwrites three of them.
  k.SET_RNO_ToBackUp();
  k.Gwk.Rno_1 = 3, k.Gwk.Rno_2 = 0, k.Gwk.Rno_3 = 0;  // the investigation waits for the scroll
  sw.busy = 3;
  Goto(sw.Top(), SW_INSPECT_LR_SCROLL);
}

// The order matters: look up the spot at the shown position, take a tap, move the target, let the
// pointer follow, then refresh the buttons. Leaving comes last, with A before B before L.
void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  RTN_3D& p = Pointer(top);
  const std::uint16_t spot = finger_pos_check(k, k.Tantei);
  sw.Inspect.ins_hit_check = spot != kNothingHere && spot != kNothingHereToo ? 1 : 0;
  // The tap is only noted as an A press in fake_flag; the decision below reads Joy.trg like a real
  // press.
  if (CheckDBClick(k, sw) == 1) k.TpWk.fake_flag |= Korvex::PAD_BUTTON_A;
  MoveTarget(k, sw, p);
  // Touch and keys alike are cut to the allowed area here, so the pointer, which follows the
  // target, keeps to it as well.
  p.x = std::clamp(p.x, SW_INSPECT_MIN_X, SW_INSPECT_MAX_X);
  p.y = std::clamp(p.y, SW_INSPECT_MIN_Y, SW_INSPECT_MAX_Y);
  auto& t = k.Tantei;
  t.finger_pos_x = static_cast<std::uint16_t>(InspectFollow(static_cast<std::int16_t>(t.finger_pos_x), p.x));
  t.finger_pos_y = static_cast<std::uint16_t>(InspectFollow(static_cast<std::int16_t>(t.finger_pos_y), p.y));
  const bool onSpot = sw.Inspect.ins_hit_check == 1;
  SetObjFlagOne(sw, SW_INSPECT_BTN_EXAMINE, SW_OBJ_FLAG_DISP, onSpot ? 0 : 1);
  AskBar(k, sw, onSpot);

  // With the status routine running, the window waits for the matching request and takes no other
  // input.
  if (k.Gwk.Rno_0 == Korvex::RNO0_STATUS) {
    if (sw.req != SW_REQ_STATUS) return;
    Leaving(k, sw);
    SwPush(sw, SwRno(SW_INSPECT, SW_INSPECT_BACK), SwRno(SW_STATUS));
    return;
  }
  if (k.Gwk.Rno_0 == Korvex::RNO0_SAVE) {
    if (sw.req != SW_REQ_SAVE) return;
    Leaving(k, sw);
    // Unlike the status case this sets Rno_3 to 1, which makes inspect_BG mark the person as faded
    // before fading them in on leaving.
    SwPush(sw, SwRno(SW_INSPECT, SW_INSPECT_BACK, 0, 1), SwRno(SW_SAVE));
    sw.sw_bg_no = Room(k).Bg256_no;
    return;
  }
  const std::uint16_t trg = k.Joy.trg;
  if (trg & Korvex::PAD_BUTTON_A) {
    Leaving(k, sw);
    Goto(top, SW_INSPECT_DECIDE);
  } else if (trg & Korvex::PAD_BUTTON_B) {
    Back(k, sw);
  } else if (trg & Korvex::PAD_BUTTON_L) {
    Scroll(k, sw);
  }
}

void LrScroll(Korvex& k, SUB_WINDOW_WK& sw) {
  if (Room(k).Bg256_scroll_flag != 0) return;
  // The arrows depend on where the picture stopped, so they are set again unless the scroll event
  // holds them off.
  if (!Sce1_0_003_EventCheck(k)) SetScrollArrows(k, sw);
  sw.busy = 0;
  Goto(sw.Top(), SW_INSPECT_MAIN);
}

// The first frame only chooses the outgoing chain; the level is popped on the frame that chain
// returns 0.
void Leave(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  if (top.Rno_2 == 0) {
    sw.Inspect.step0 = kStepBgOut;
    top.Rno_2 = 1;
    return;
  }
  if (inspect_BG(k, sw) == 0) SwPop(k, sw, false);
}

// Prepares the screens for the message, one case a frame through the increment at the end. The
// last case returns before it, since its push has already made another level the top.
void Decide(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  RTN_3D& p = Pointer(top);
  auto& reg = k.Reg;
  switch (top.Rno_2) {
    case 0:
      k.Se_play(2);
      p.disp_off = 1;
      break;
    case 1: {
      // The lower BG3, which shows the room picture, goes off before the layers are set up again.
      reg.DISPCNT2 &= ~0x800u;
      k.Bg.Bgcnt_set(10);
      if (Negative(Room(k).Bg256_no)) {
        reg.BG2CNT = static_cast<std::uint16_t>(reg.BG2CNT & ~0x80);
        reg.BG1CNT2 = static_cast<std::uint16_t>(reg.BG1CNT2 & ~0x80);
      } else {
        reg.BG2CNT = static_cast<std::uint16_t>(reg.BG2CNT | 0x80);
        reg.BG1CNT2 = static_cast<std::uint16_t>(reg.BG1CNT2 | 0x80);
      }
      // The message frame's rows take the window palette; the rest is blank.
      auto& buff = k.Bg2_buff;
      // Keeps the low 12 bits and writes 3 into the top four, so 0x1234 becomes 0x3234. The loop
      // covers the first 24 rows of 32 entries, and the fill below takes rows 24 to 63.
      for (std::size_t i = 0; i < 24 * 32; ++i) buff[i] = static_cast<std::uint16_t>((buff[i] & 0xFFF) | 0x3000);
      std::fill(buff.begin() + 24 * 32, buff.begin() + 64 * 32, std::uint16_t{800});
      k.Vram_trans_set_clear(13);
      reg.BG2HOFS = 0, reg.BG2VOFS = 0;
      reg.DISPCNT |= 0x400u;
      reg.DISPCNT2 = (reg.DISPCNT2 & ~0x800u) | 0x200u;
      reg.BG1HOFS2 = 0, reg.BG1VOFS2 = 192;
      break;
    }
    case 2: {
      k.Color.Char_monochrome(0, 3);
      if (OBJ_WORK* pl = k.Obj.pPlayerWk) pl->be_flag &= ~(0x20000000u | 0x4000000u | 0x2000000u | 0x4u);
      p.timer = 0;
      k.Color.Bg256_monochrome(static_cast<std::uint16_t>(Room(k).Bg256_no), 0, 3, 0);
      k.Mess_window_set(5);
      // The pointer has not moved since Main, so the lookup finds the spot the player chose.
      const std::uint16_t b = finger_pos_check(k, k.Tantei);
      const auto& g = k.Gwk;
      // Two rooms drop the upper BG1 for certain spots: room 22 in scenario 7 for 158 or 131, and
      // room 8 in scenario 5 for 131 once flag 183 or 184 is set.
      const bool hideUpper = (g.Room == 22 && g.Scenario == 7 && (b == 158 || b == 131)) ||
                             (g.Room == 8 && g.Scenario == 5 && b == 131 && (k.Flag_check(0, 183) || k.Flag_check(0, 184)));
      if (hideUpper) {
        reg.BG1VOFS = 0;
        reg.DISPCNT &= ~0x200u;
      }
      break;
    }
    case 3:
      k.Gwk.Mess_move_flag = 0;
      reg.DISPCNT &= ~0x400u;
      break;
    default:
      k.Gwk.Mess_move_flag = 1;
      // The spot's number is also its message number, so an empty place brings message 30 or 31.
      k.Message_set(finger_pos_check(k, k.Tantei));
      k.Tantei.ckeck_no_flag = 1;
      // The return goes to Init, not Main, because the talk window has changed the screens and the
      // picture must come down again.
      SwPush(sw, SwRno(SW_INSPECT, SW_INSPECT_INIT, 0, 1), SwRno(SW_KAIWA));
      return;
  }
  ++top.Rno_2;
}

// Brings the buttons back after the status or save window: hide, wait until they are out, wait
// until the new ones are in. The picture is not brought down again and the target keeps its place.
void BackFromWindow(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  if (top.Rno_3 > 1) return;
  RTN_3D& p = Pointer(top);
  switch (top.Rno_2) {
    case 0:
      p.disp_off = 1;
      SetObjDispFlag(k, sw, SW_BTN_REQ_INSPECT);
      sw.bar_req = SW_BAR_REQ_PLANE;
      top.Rno_2 = 1;
      return;
    case 1:
      if (CheckObjOut(sw)) top.Rno_2 = 2;
      return;
    default:
      if (!CheckObjIn(sw) || sw.bar_req != 0) return;
      sw.busy = 0;
      sw.req = 0;
      p.disp_off = 0;
      Goto(top, SW_INSPECT_MAIN);
      return;
  }
}

void BgBack(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  auto& g = k.Gwk;
  switch (top.Rno_2) {
    case 0:
      k.Fade.Fade_set(2, 1, 2, 8);
      k.Fade.Fade_set2(2, 1, 2, 8);
      top.Rno_2 = 1;
      return;
    case 1: {
      // Both screens must have finished fading out, or the picture would be seen changing.
      if (g.Fade_status != 0 || g.Fade_status2 != 0) return;
      const std::uint16_t picture = Get_inspect_bg(k);
      k.Bg.Bg256_expansion_all(Room(k), picture);
      k.Bg.Bg256_set3(Room(k), picture, 0);
      // The touch screen gets the new picture only while it is showing the room.
      if (Room(k).Bg256_subwin_flag) ShowRoomBelow(k);
      if (Wide(k)) {
        SetScrollArrows(k, sw);
        if (g.Room == kCloseUpRoom && !k.Flag_check(1, 50)) {
          if (k.Person().Set_char) k.Person().Set_char(k, 0x8009, 232, 232);
          if (OBJ_WORK* pl = k.Obj.pPlayerWk) pl->be_flag &= ~kPersonFaded;
        }
      }
      k.Fade.Fade_set(1, 1, 1, 8);
      k.Fade.Fade_set2(1, 1, 1, 8);
      top.Rno_2 = 2;
      return;
    }
    default:
      if (g.Fade_status != 0 || g.Fade_status2 != 0) return;
      // Cleared once the fade-in is over, so the next B leaves the window instead of coming here
      // again.
      g.ins_bg_upcut = 0;
      sw.busy = 0;
      Goto(top, SW_INSPECT_MAIN);
      return;
  }
}

// The order must match the SW_INSPECT_ step values 0 to 7.
constexpr std::array<void (*)(Korvex&, SUB_WINDOW_WK&), 8> sw_inspect_proc_tbl = {
    Init, Appear, Main, LrScroll, Leave, Decide, BackFromWindow, BgBack};

}  // namespace

// Does one step a call and sets step0 back to 0 at the end of either chain. A further call would
// therefore begin the incoming chain, which is why Appear remembers the end in its slot.
int inspect_BG(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& in = sw.Inspect;
  switch (in.step0) {
    case 0:
      if (OBJ_WORK* pl = Person(k)) {
        // The picture waits, without advancing, as long as the person carries this flag.
        if (pl->be_flag & kPersonWaits) return 1;
        if (pl->be_flag & kPersonFaded) k.CharFadeSet(12, 1);
        k.Obj.KX_ObjMotionStopEx(pl, 129);
      }
      in.step0 = 1;
      in.timer0 = 16;
      return 1;
    case 1:
      // The test looks at the value before it is lowered, so 16 lasts 17 calls.
      if (in.timer0-- == 0) in.step0 = 2;
      return 1;
    case 2:
      Room(k).Bg256_subwin_flag = 1;
      ShowRoomBelow(k);
      in.step0 = 3;
      return 1;
    case 3:
      k.Reg.DISPCNT &= ~0x400u;
      // Clears the three bits 0x200, 0x400 and 0x800, then puts back only 0x800, the room
      // picture's layer.
      k.Reg.DISPCNT2 = (k.Reg.DISPCNT2 & ~0xE00u) | 0x800u;
      k.Bg.Bgcnt_set(3);
      in.step0 = 4;
      return 1;
    case 4: in.step0 = 0; return 0;
    case kStepBgOut:
      Room(k).Bg256_subwin_flag = 0;
      in.step0 = 31;
      return 1;
    case 31:
      if (OBJ_WORK* pl = Person(k)) {
        if (sw.Top().Rno_3 == 1) pl->be_flag |= kPersonFaded;
        k.CharFadeSet(1, 1);
      }
      if (OBJ_WORK* o = k.KX_FindObjWork(kx::tables::OBJID_PLAYER)) o->be_flag &= ~0x100u;
      in.step0 = 32;
      return 1;
    case 32:
      k.BgLayout.Sub_window_BG(0);
      in.step0 = 0;
      return 0;
    default: return 0;
  }
}

// Follows one press from its start near the pointer to its release, with ins_flag marking that it
// began there. Needs a call on each frame, since both the timer and the drag sums grow by frames.
int CheckDBClick(Korvex& k, SUB_WINDOW_WK& sw) {
  auto& in = sw.Inspect;
  const auto& tp = k.TpWk;
  // A box of 24 by 24 around the pointer. At x 8 the corner would be -4, which the unsigned
  // argument would turn into a huge value, so it stops at 0.
  const int cx = std::max(0, static_cast<int>(k.Tantei.finger_pos_x) - 12);
  const int cy = std::max(0, static_cast<int>(k.Tantei.finger_pos_y) - 12);
  if (in.ins_timer >= kTapGap &&
      k.TP_Check_Click(static_cast<std::uint16_t>(cx), static_cast<std::uint16_t>(cy), 24, 24))
    in.ins_flag = 1;
  if (in.ins_flag == 1) {
    if (tp.state == TP_WK::TP_RELEASE) {
      // A release counts as a tap only if the sums on both axes are at most 11.
      if (in.ins_drag_x <= kTapDrag && in.ins_drag_y <= kTapDrag) return 1;
      in.ins_flag = 0;
    } else if (tp.state == TP_WK::TP_HOLD) {
      // Adds up the path, not the distance from the start: 6 right and 6 back makes 12 and is a
      // drag.
      in.ins_drag_x = static_cast<std::int16_t>(in.ins_drag_x + std::abs(in.ins_off_x - tp.x));
      in.ins_drag_y = static_cast<std::int16_t>(in.ins_drag_y + std::abs(in.ins_off_y - tp.y));
      in.ins_off_x = tp.x, in.ins_off_y = tp.y;
    }
  }
  if (tp.state == TP_WK::TP_RELEASE) {
    in.ins_timer = 0;
    in.ins_drag_x = in.ins_drag_y = 0;
    in.ins_off_x = tp.x, in.ins_off_y = tp.y;
  }
  if (in.ins_timer < kTapTimerMax) ++in.ins_timer;
  return 0;
}

// Goes a fifth of the way: towards 128 from 0 it gives 25, then 45. Within 4 the division would
// yield 0 and the pointer would stop short, so it snaps home.
std::int16_t InspectGlide(std::int16_t v, std::int16_t home) {
  const int next = v + (home - v) / 5;
  return static_cast<std::int16_t>(std::abs(next - home) <= 4 ? home : next);
}

// Goes a quarter of the way: from 100 towards 140 it gives 110, then 117. Unlike the glide it
// measures the distance before moving, so at 4 or less it jumps onto the target.
std::int16_t InspectFollow(std::int16_t pos, std::int16_t target) {
  const int d = target - pos;
  return static_cast<std::int16_t>(std::abs(d) <= 4 ? target : pos + d / 4);
}

// Writes the pointer's own position, not the target, so the spot under the touch is the one looked
// up without the following delay.
void TpTouchButtonA_finger(Korvex& k) {
  k.Tantei.finger_pos_x = static_cast<std::uint16_t>(k.TpWk.off_x);
  k.Tantei.finger_pos_y = static_cast<std::uint16_t>(k.TpWk.off_y);
  k.TpTouchButtonCommon(Korvex::PAD_BUTTON_A);
}

void sw_inspect(Korvex& k, SUB_WINDOW_WK& sw) {
  RunStep(k, sw_inspect_proc_tbl, SW_INSPECT, sw.Top().Rno_1, k, sw);
  ROUTINE& top = sw.Top();
  // A step may have changed the top level; the pointer is drawn only if this window is still on
  // top.
  if (top.Rno_0 != SW_INSPECT || Pointer(top).disp_off != 0) return;
  k.Sprite.sprite_disp_line(static_cast<std::int16_t>(k.Tantei.finger_pos_x),
                            static_cast<std::int16_t>(k.Tantei.finger_pos_y), 0, 1);
}

}  // namespace kx::subwindow
