/*
 * Runs one step of the window per call, then draws the plates, the preview and the cursor. The
 * level's Rno_1 picks the step and Rno_2 the stage inside it. Init counts the room's exits into
 * Rno_3, Appear turns the plates in, Main reads keys, requests and touches, and Decide or Leave
 * closes the window. For the save and status windows the level stays on the stack and resumes in
 * BackFromWindow. Tantei.sel_place carries the selected slot between input, preview and move, and
 * the areas stored by ReadAreas must belong to the current room, because the preview and Decide
 * look up visit states with them.
 */
#include "subwindow/sw_move.h"

#include <array>
#include <cstdint>
#include <string>

#include "display/graphics/color_effect_bg.h"
#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/host.h"
#include "platform/log.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_plates.h"
#include "subwindow/sw_select.h"
#include "subwindow/sw_select_cursor.h"
#include "subwindow/sw_stack.h"
#include "tables/generated/engine_subwindow_data.h"

namespace kx::subwindow {

using namespace kx::engine;
using kx::nitro::OBJ_WORK;
namespace tb = kx::tables;

SubwTanteiMoveWk& subw_tantei_move(Korvex& k) { return k.libraryStates.Get<SubwTanteiMoveWk>(); }

namespace {

constexpr int kSlots = SW_PLATES;
constexpr std::uint8_t kBarMove = 58;
// The noise takes textures 331 to 333 and the previews start at 334, so a fourth noise texture
// would collide with the first preview.
constexpr std::uint16_t kNoiseTex = 331, kPlateTex = 312, kPreviewTex = 334;
// Both are the first of a run: previews use 119 to 122 by slot, noise 148 to 150 by timer.
constexpr int kPolyPreview = 119, kPolyNoise = 148;
constexpr std::int16_t kButtonX = 50, kPreviewX = 256, kPreviewY = 54, kCursorX = 102;
// Sixty frames make six blinks of ten; the chosen plate's timer resting at this value also tells
// Decide that the blinking is over.
constexpr std::uint8_t kBlinkFrames = 60;
constexpr std::uint16_t kTint = 4;
constexpr std::uint8_t kBadPlaceKey = 251;  // the places past the table among the logged bad steps

RTN_3D& Button(ROUTINE& level, int i) { return level.rtn3d[static_cast<std::size_t>(i)]; }
RTN_3D& Preview(ROUTINE& level) { return level.rtn3d[SW_MOVE_PREVIEW]; }

// Clears the stage unless told otherwise, because a step does its setup in stage 0 and would skip
// it with a stale Rno_2.
void Goto(ROUTINE& level, std::uint8_t step, std::uint8_t sub = 0) {
  level.Rno_1 = step;
  level.Rno_2 = sub;
}

// The room's row of the room table; a room past the table has no exits (logged).
const MOVE_DATA* Row(Korvex& k) {
  // A null row is treated by the callers as a room without exits, so they test it before use.
  const auto room = k.Gwk.Room;
  if (room < k.Gwk.Map_data.size()) return &k.Gwk.Map_data[room];
  plat::LogError("move window: room " + std::to_string(room) + " is past the room table; no exits");
  return nullptr;
}

// Rno_3 holds the plate count for the window's whole life, also across a push; the clamp keeps it
// fit as a slot bound.
int Count(const ROUTINE& level) { return level.Rno_3 <= kSlots ? level.Rno_3 : kSlots; }
// The table has a group of four rows for each plate count: plate 1 of 3 is row 4 * 2 + 1 = 9. A
// count of 0 falls back to the first group instead of a negative index.
const tb::RECT& Row(int count, int i) {
  return tb::sw_move_tp_tbl[static_cast<std::size_t>(4 * (count > 0 ? count - 1 : 0) + i)];
}
bool Holds(Korvex& k, int slot) { return slot < kSlots && k.Tantei.sel_place_be[static_cast<std::size_t>(slot)] == 1; }

void CursorOn(SUB_WINDOW_WK& sw, int y, bool jump) { Set_select_cursor(sw.sw_cur, kCursorX, y + 1, 156, 30, jump); }

// Falls back to a generator of its own when no host exists, so the noise can be drawn without one.
plat::Random& Rng() {
  static plat::Random own;
  return plat::Host::HasInstance() ? plat::Host::Instance().random() : own;
}

// The areas of the room's destinations; a place entered on the last trip counts as seen now.
void ReadAreas(Korvex& k, const MOVE_DATA& row) {
  for (int i = 0; i < kSlots; ++i) {
    const std::uint8_t room = row.move[static_cast<std::size_t>(i)];
    auto& area = subw_tantei_move(k).area[static_cast<std::size_t>(i)];
    // Area 0 is also a real visit state, so this entry is a filler and doesn't mark the slot as
    // empty; sel_place_be does that.
    if (room == SW_MOVE_EMPTY) {
      area = 0;
      continue;
    }
    area = static_cast<std::int16_t>(MoveArea(room));
    if (std::uint8_t* v = MoveVisitState(k, area); v && *v == SW_MOVE_THIS_TRIP) *v = SW_MOVE_SEEN;
  }
}

// The level is popped before SetRno, so the step is set on the window below and not on this one.
// The row is null for a room past the table, and then no message is set.
void NoExits(Korvex& k, SUB_WINDOW_WK& sw, const MOVE_DATA* row) {
  k.Mess_window_set(3);
  if (row) k.Message_set(row->no_move_mess);
  SwPop(k, sw, false);
  SetRno(sw.Top(), SwRno(SW_TANTEI));
  Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
}

void Load(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  subw_tantei_move(k).area.fill(0);
  top.Rno_3 = 0;
  for (std::uint16_t i = 0; i < 3; ++i)
    k.Tex.KX_LoadTexture(kNoiseTex + i, "thumb_n" + std::to_string(i), 0);
  const MOVE_DATA* row = Row(k);
  for (int i = 0; i < kSlots; ++i) {
    const auto s = static_cast<std::size_t>(i);
    const bool filled = row && row->move[s] != SW_MOVE_EMPTY;
    // Main asks this array, through Holds, whether A may choose the slot. Touch and Draw go by the
    // count instead, so a row must fill its slots from the first one without gaps.
    k.Tantei.sel_place_be[s] = filled ? 1 : 0;
    if (!filled) continue;
    k.Tex.KX_LoadTexture(kPlateTex + row->tex[s], tb::bas_name[s], 0);
    ++top.Rno_3;
  }
  // Runs before the loop below, which may mark further places as seen in the same visit table.
  if (row) ReadAreas(k, *row);
  for (int j = 0; row && j < kSlots; ++j) {
    const auto s = static_cast<std::size_t>(j);
    if (row->move[s] == SW_MOVE_EMPTY) continue;
    const std::uint8_t room = row->move[s];
    // The three rooms of the opening's building are known together.
    if (room == 0 || room == 2 || room == 4)
      for (int a : {0, 2, 4}) *MoveVisitState(k, a) = SW_MOVE_SEEN;
    k.Tex.KX_LoadTexture(kPreviewTex + row->tv[s], tb::thumb_name[s], 0);
  }
  top.ClearRtn3D();
  const int count = Count(top);
  // Without exits the level is already gone when NoExits returns, so nothing below may touch top.
  if (count == 0) {
    NoExits(k, sw, row);
    return;
  }
  sw.sw_cur.Rno_0 = SELECT_CURSOR_INIT;
  SetUpPlates(top, 0x8000, 6, 3);
  for (int b = 0; b < kSlots; ++b) {
    Button(top, b).x = kButtonX;
    Button(top, b).y = Row(count, b).y;
  }
  Preview(top).x = kPreviewX, Preview(top).y = kPreviewY;
  k.Tantei.sel_place = 0;
  CursorOn(sw, Button(top, 0).y, false);
  // This fade must end before the last stage of Init swaps the sub screen's background; Appear
  // then starts the opposite one.
  k.Fade.Fade_set2(2, 1, 1, 12);
  SetObjDispFlag(k, sw, SW_BTN_REQ_MOVE);
  top.Rno_2 = 1;
}

void Init(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0: Load(k, sw); return;
    case 1:
      // The bar is requested only once the former buttons are out.
      if (!CheckObjOut(sw)) return;
      sw.bar_req = kBarMove;
      top.Rno_2 = 2;
      return;
    default:
      if (k.Gwk.Fade_status2 != 0) return;
      k.Bg.Bgcnt_set(27);
      k.BgLayout.Sub_window_BG(8);
      Goto(top, SW_MOVE_APPEAR);
      return;
  }
}

// Common end of Appear and BackFromWindow. Clearing req drops a request left from before or during
// the animation, so Main doesn't act on it in its first frame.
void Settle(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  sw.busy = 0;
  sw.req = 0;
  SubwDelTpCheckRect(k, top);
  CursorOn(sw, Button(top, k.Tantei.sel_place & 3).y, false);
  sw.sw_cur.Rno_1 = 1;
  Goto(top, SW_MOVE_MAIN);
}

// Applies 0 to 15, one value a call, and rests at 16. Appear resets the timer to 0 first.
void Brighten(Korvex& k) {
  auto& t = subw_tantei_move(k).bright_timer;
  if (t > 15) return;
  SetBrightG2SForTanteiMove(k, t);
  ++t;
}
// The way back: applies 16 down to 1 and rests at 0, after Decide or Leave has set the timer to
// 16.
void Darken(Korvex& k) {
  auto& t = subw_tantei_move(k).bright_timer;
  if (t == 0) return;
  SetBrightG2SForTanteiMove(k, t);
  --t;
}

void Appear(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      k.Fade.Fade_set2(1, 1, 1, 12);
      for (auto& e : k.EfWk)
        if (e) e->Clear();
      subw_tantei_move(k).bright_timer = 0;
      top.Rno_2 = 1;
      return;
    case 1: {
      RTN_3D& pv = Preview(top);
      // From 256 the preview moves 20 a frame down to 36, and the twelfth frame puts it on 21,
      // where it stays while the plates finish.
      pv.x = static_cast<std::int16_t>(pv.x < 42 ? 21 : pv.x - 20);
      const bool inPlace = PlatesAppear(k, top, tb::move_appear_tbl, true);
      Brighten(k);
      if (inPlace) top.Rno_2 = 2;
      return;
    }
    default:
      if (k.Gwk.Fade_status2 != 0 || !CheckObjIn(sw) || sw.bar_req != 0) return;
      Settle(k, sw);
      return;
  }
}

// The pallet value makes Draw tint the plate, and it stays set because Main, which clears it
// through Touch, no longer runs.
void Choose(Korvex& k, SUB_WINDOW_WK& sw, int i) {
  ROUTINE& top = sw.Top();
  k.Se_play(2);
  Button(top, i).pallet = 1;
  k.Tantei.sel_place = static_cast<std::uint8_t>(i);
  SubwDelTpCheckRect(k, top);
  Goto(top, SW_MOVE_DECIDE);
}

// Touches on the plates: a held one selects, a release on one chooses it.
bool Touch(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  const int count = Count(top);
  for (int i = 0; i < count; ++i) {
    const tb::RECT& r = Row(count, i);
    const auto x = static_cast<std::uint16_t>(r.x), y = static_cast<std::uint16_t>(r.y);
    const auto w = static_cast<std::uint16_t>(r.w), h = static_cast<std::uint16_t>(r.h);
    // Returning false lets Main go on to move the cursor to the newly selected plate.
    if (k.TP_Check_On(x, y, w, h)) {
      k.Tantei.sel_place = static_cast<std::uint8_t>(i);
      return false;
    }
    if (k.TP_Check_Off(x, y, w, h)) {
      if (!Holds(k, k.Tantei.sel_place)) return false;
      Choose(k, sw, i);
      CursorOn(sw, Button(top, i).y, false);
      return true;
    }
    Button(top, i).pallet = 0;
  }
  return false;
}

void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  auto& t = k.Tantei;
  const bool noteOff = (k.Gwk.Status_flag[0] & Korvex::STSF_NOTE_OFF) != 0;
  const std::uint16_t on = k.Joy.on, trg = k.Joy.trg;
  // START only calls SaveInitProc; the save window is pushed here, once the game is in its save
  // state and the request has come. Until then input is ignored.
  if (k.Gwk.Rno_0 == Korvex::RNO0_SAVE) {
    if (sw.req == SW_REQ_SAVE) {
      SubwDelTpCheckRect(k, top);
      // The first argument is where this level resumes: stage 0 of BackFromWindow, with the plate
      // count handed on in Rno_3.
      SwPush(sw, SwRno(SW_MOVE, SW_MOVE_BACK, 0, top.Rno_3), SwRno(SW_SAVE));
    }
    return;
  }
  // Comparing the whole pad word means the button must be pressed with no other held; START
  // together with A falls through to the A branch.
  if (on == Korvex::PAD_BUTTON_START && (trg & Korvex::PAD_BUTTON_START)) {
    if (!noteOff) {
      k.SaveInitProc();
      k.Se_play(8);
    }
  } else if (on == Korvex::PAD_BUTTON_R && (trg & Korvex::PAD_BUTTON_R)) {
    if (!noteOff) {
      k.Se_play(8);
      // The stage is cleared before the state is backed up, and the backup is taken before the
      // status state overwrites it, so the game returns to the start of its step.
      k.Gwk.Rno_2 = 0;
      k.SET_RNO_ToBackUp();
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_STATUS, 0, 0, 0);
      SubwDelTpCheckRect(k, top);
      HidePlateCursor(sw);
      Goto(top, SW_MOVE_TO_STATUS);
      return;
    }
  } else if (trg & Korvex::PAD_BUTTON_A) {
    // An empty slot takes no A, and the cursor keeps its place this frame.
    if (!Holds(k, t.sel_place)) return;
    Choose(k, sw, t.sel_place);
    return;
  } else if (!(trg & (Korvex::PAD_KEY_UP | Korvex::PAD_KEY_DOWN))) {
    // Requests and touches are looked at only in a frame without a fresh up or down press.
    if (sw.req == SW_REQ_MOVE_EXIT || (trg & Korvex::PAD_BUTTON_B)) {
      k.Se_play(3);
      sw.busy = 3;
      SubwDelTpCheckRect(k, top);
      HidePlateCursor(sw);
      Goto(top, SW_MOVE_LEAVE);
      return;
    }
    // Takes the slot already selected, without the sound and tint that Choose adds.
    if (sw.req == SW_REQ_MOVE_GO) {
      sw.busy = 3;
      SubwDelTpCheckRect(k, top);
      Goto(top, SW_MOVE_DECIDE);
      return;
    }
    if (Touch(k, sw)) return;
  } else {
    const int count = Count(top);
    // With a single plate the cursor has nowhere to go, so it makes no sound.
    if (count >= 2) k.Se_play(1);
    t.sel_place = SelectCursorStep(t.sel_place, (trg & Korvex::PAD_KEY_UP) != 0, count);
  }
  if (sw.sw_cur.Rno_0 == SELECT_CURSOR_MAIN) CursorOn(sw, Button(top, t.sel_place & 3).y, true);
}

void Decide(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  const int chosen = k.Tantei.sel_place & 3;
  switch (top.Rno_2) {
    case 0:
      // Holds the animation back until the cursor has reached its main state.
      if (sw.sw_cur.Rno_0 != SELECT_CURSOR_MAIN) return;
      StartPlates(top, 0xFFFF, false);
      // The chosen plate's timer counts up through the blink, while the other plates' timers count
      // down as a delay before they turn.
      Button(top, chosen).timer = 0;
      subw_tantei_move(k).bright_timer = 16;
      top.Rno_2 = 1;
      return;
    case 1: {
      Darken(k);
      RTN_3D& c = Button(top, chosen);
      if (c.timer < kBlinkFrames) {
        // Hidden for timer 0 to 5 of each ten and shown for 6 to 9, so frame 59 leaves the plate
        // visible.
        c.disp_off = c.timer % 10 <= 5 ? 1 : 0;
        ++c.timer;
      } else {
        sw.sw_cur.disp_off = 1;
      }
      // The highest slot other than the chosen one ends the stage: 2 when 3 is chosen, else 3.
      // Slots without a place turn as well, so this works with a single exit.
      const int last = chosen == 3 ? 2 : 3;
      for (int b = 0; b < kSlots; ++b) {
        if (b == chosen) continue;
        RTN_3D& p = Button(top, b);
        if (p.rotate[0] <= 0xAAA9) p.x = static_cast<std::int16_t>(p.x < 42 ? p.x + 8 : kButtonX);
        if (p.timer > 0) {
          --p.timer;
          continue;
        }
        // From 0xFFFF, 21 steps of 1536 reach 0x81FF, and the next frame snaps the plate to 0x8000
        // and hides it.
        if (p.rotate[0] > 0x8600) {
          p.rotate[0] = static_cast<std::uint16_t>(p.rotate[0] - 1536);
          continue;
        }
        p.rotate[0] = 0x8000;
        p.disp_off = 1;
        // A folded plate waits here until the blink has ended, and only then are the fades of both
        // screens started.
        if (c.timer != kBlinkFrames) continue;
        k.Fade.Fade_set(2, 1, 1, 31);
        k.Fade.Fade_set2(2, 1, 1, 13);
        if (b == last) top.Rno_2 = 2;
      }
      return;
    }
    case 2:
      if (k.Gwk.Fade_status == 0 && k.Gwk.Fade_status2 == 0) top.Rno_2 = 3;
      return;
    default: {
      // The row must be read before Room changes, as it belongs to the room being left.
      const MOVE_DATA* row = Row(k);
      if (row) k.Gwk.Room = row->move[static_cast<std::size_t>(chosen)];
      if (!k.Flag_check(2, 15)) k.Bgm_fadeout(20);
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_ROOM_INIT, 0, 0);
      // Marked as this trip and not as seen, so the preview keeps its noise until a later
      // ReadAreas finds the place among a room's exits.
      if (std::uint8_t* v = MoveVisitState(k, subw_tantei_move(k).area[static_cast<std::size_t>(chosen)]);
          v && *v == SW_MOVE_NEVER)
        *v = SW_MOVE_THIS_TRIP;
      Goto(top, SW_MOVE_GONE);
      return;
    }
  }
}

// Keeps the level on the stack until the new room has been set up and the game's main step runs;
// then the window below restarts as SW_TANTEI.
void Gone(Korvex& k, SUB_WINDOW_WK& sw) {
  if (k.Gwk.Rno_1 != Korvex::RNO1_TANTEI_MAIN || sw.stack == 0) return;
  SwPop(k, sw, false);
  SetRno(sw.Top(), SwRno(SW_TANTEI));
}

void BackFromWindow(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0: {
      // ToStatus left plates and preview hidden, so they are shown again before they turn back.
      StartPlates(top, 0x4000, true);
      for (int b = 0; b < kSlots; ++b) Button(top, b).disp_off = 0;
      Preview(top).disp_off = 0;
      // The areas and visit states are read afresh, since the window was away.
      if (const MOVE_DATA* row = Row(k)) ReadAreas(k, *row);
      k.Tantei.sel_place = 0;
      sw.sw_cur.Rno_0 = Count(top) == 0 ? SELECT_CURSOR_EXIT : SELECT_CURSOR_INIT;
      CursorOn(sw, Button(top, 0).y, false);
      SetObjDispFlag(k, sw, SW_BTN_REQ_MOVE);
      sw.bar_req = kBarMove;
      top.Rno_2 = 1;
      return;
    }
    case 1: {
      StepPlates(top, [](int, RTN_3D& p) {
        // The limit is 0xFFFF - 2048, so the sum can't wrap past 16 bits. From 0x4000 a plate
        // arrives after 24 steps.
        p.rotate[0] = static_cast<std::uint16_t>(p.rotate[0] < 63487 ? p.rotate[0] + 2048 : 0xFFFF);
      });
      RTN_3D& pv = Preview(top);
      pv.rotate[0] = static_cast<std::uint16_t>(pv.rotate[0] < 2049 ? 0 : pv.rotate[0] - 2048);
      RTN_3D& b0 = Button(top, 0);
      // Plate 0's flag remembers that the buttons were out, so this needn't coincide with the end
      // of the turning.
      if (CheckObjOut(sw)) b0.flag = 1;
      if (b0.rotate[0] == 0xFFFF && pv.rotate[0] == 0 && b0.flag == 1) {
        b0.flag = 0;
        top.Rno_2 = 2;
      }
      return;
    }
    default:
      if (k.Gwk.Fade_status != 0 || k.Gwk.Fade_status2 != 0) return;
      Settle(k, sw);
      return;
  }
}

void Leave(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      StartPlates(top, 0, false);
      Preview(top).timer = 12;
      subw_tantei_move(k).bright_timer = 16;
      top.Rno_2 = 1;
      return;
    case 1: {
      RTN_3D& pv = Preview(top);
      // The preview waits first: the timer falls from 12 to 1, the next frame starts the fade, and
      // the slide begins after that.
      if (pv.timer == 1) {
        k.Fade.Fade_set2(2, 1, 1, 13);
        pv.timer = 0;
      } else if (pv.timer > 1) {
        --pv.timer;
      } else {
        pv.x = static_cast<std::int16_t>(pv.x < 236 ? pv.x + 20 : kPreviewX);
      }
      StepPlates(top, [](int, RTN_3D& p) {
        // From 0 a plate reaches 0x3FFF in 16 steps; the cap gives the end test below an exact
        // value to compare with.
        if (p.rotate[0] < 0x3FFF) p.rotate[0] = static_cast<std::uint16_t>(std::min(p.rotate[0] + 1024, 0x3FFF));
        if (p.rotate[0] == 0x3FFF) p.disp_off = 1;
      });
      Darken(k);
      if (pv.x == kPreviewX && Button(top, 3).rotate[0] == 0x3FFF) top.Rno_2 = 2;
      return;
    }
    case 2:
      if (k.Gwk.Fade_status2 != 0) return;
      // The background is swapped between the two fades, while the sub screen is faded out.
      k.BgLayout.Sub_window_BG(0);
      k.Fade.Fade_set2(1, 1, 1, 13);
      top.Rno_2 = 3;
      return;
    default:
      if (k.Gwk.Fade_status2 != 0) return;
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
      // The level below keeps its own step here, unlike in NoExits and Gone.
      SwPop(k, sw, false);
      return;
  }
}

void ToStatus(Korvex&, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      StartPlates(top, 0xFFFF, false);
      Preview(top).rotate[0] = 0;
      top.Rno_2 = 1;
      return;
    case 1: {
      StepPlates(top, [](int, RTN_3D& p) {
        // From 0xFFFF, seven steps reach 51199, and the eighth snaps to 0xC000, the value the end
        // of this stage waits for.
        if (p.rotate[0] > 51200) {
          p.rotate[0] = static_cast<std::uint16_t>(p.rotate[0] - 2048);
        } else {
          p.rotate[0] = 0xC000;
          p.disp_off = 1;
        }
      });
      RTN_3D& pv = Preview(top);
      if (pv.rotate[0] < 30720) {
        pv.rotate[0] = static_cast<std::uint16_t>(pv.rotate[0] + 2048);
      } else {
        pv.rotate[0] = 0x8000;
        pv.disp_off = 1;
      }
      if (Button(top, 3).rotate[0] == 0xC000) top.Rno_2 = 2;
      return;
    }
    // Pushed only after the plates have turned away; BackFromWindow undoes the turn when the
    // status window closes.
    default: SwPush(sw, SwRno(SW_MOVE, SW_MOVE_BACK, 0, top.Rno_3), SwRno(SW_STATUS)); return;
  }
}

// Indexed by Rno_1, so the order must follow the SW_MOVE_ step numbers.
constexpr std::array<void (*)(Korvex&, SUB_WINDOW_WK&), 8> sw_move_proc_tbl = {
    Init, Appear, Main, Decide, Gone, BackFromWindow, Leave, ToStatus};

void Draw(Korvex& k, ROUTINE& top) {
  using kx::graphics::KorvexPoly;
  constexpr int R = KorvexPoly::ROW;
  const int count = Count(top);
  for (int i = 0; i < count; ++i) {
    const RTN_3D& p = Button(top, i);
    if (p.disp_off != 0) continue;
    const auto& poly = tb::move_3d_tbl[static_cast<std::size_t>(i)];
    if (p.pallet != 0) k.Tex.KX_TexPlttOverWrite(tb::bas_name[static_cast<std::size_t>(i)], CLUT_To_Monochrome, 31, kTint);
    k.Poly.DispPolyCommon(poly.sp_id, static_cast<float>(poly.rect.x + p.x), static_cast<float>(p.y), 0, R, R, 0,
                          p.rotate[0], 0, 4096, R, R, R, R, 31, R, R, R, false, -1, false);
  }
  const RTN_3D& pv = Preview(top);
  if (pv.disp_off != 0) return;
  // Asked only for a visible preview, because the call also advances the noise timer.
  const MovePreview m = NextMovePreview(k, top);
  k.Poly.DispPolyCommon(m.poly, static_cast<float>(pv.x), static_cast<float>(pv.y), 0xE000, 128, 96, 0,
                        static_cast<std::uint16_t>(pv.rotate[0] + 0x2000), 0, 4096, m.u, 0, R, R, 31, R, R, R, false,
                        -1, false);
}

}  // namespace

// Without plates, or with a place that has no visit state, the result is noise. Timer 7 gives
// polygon 148 + 7 / 5 = 149, and after 14 the timer returns to 0.
MovePreview NextMovePreview(Korvex& k, const ROUTINE& level) {
  const int sel = k.Tantei.sel_place & 3;
  const std::uint8_t* v =
      Count(level) > 0 ? MoveVisitState(k, subw_tantei_move(k).area[static_cast<std::size_t>(sel)]) : nullptr;
  if (v && *v == SW_MOVE_SEEN) return {kPolyPreview + sel, 0};
  std::int16_t& timer = subw_tantei_move(k).timer;
  const MovePreview noise{kPolyNoise + timer / 5, Rng().Range(0, 512)};
  timer = static_cast<std::int16_t>((timer + 1) % 15);
  return noise;
}

// Rooms 20 and 21 both give 20 and so share one visit state; 22 gives 21.
int MoveArea(std::uint8_t room) { return room > 20 ? room - 1 : room; }

// The pointer leads into the game's own table, so callers change the stored state through it and
// must test for null.
std::uint8_t* MoveVisitState(Korvex& k, int area) {
  auto& states = k.Gwk.sw_move_flag;
  if (area >= 0 && area < static_cast<int>(states.size())) return &states[static_cast<std::size_t>(area)];
  // Logged once per place: the preview asks every frame.
  if (detail::FirstBadStep(k, kBadPlaceKey, static_cast<unsigned>(area) + 1024u))
    plat::LogError("move window: place " + std::to_string(area) + " is past the " + std::to_string(states.size()) +
                   " visit states; it shows noise");
  return nullptr;
}

void SetBrightG2SForTanteiMove(Korvex& k, std::uint16_t alpha) {
  // The background drawer and the person are handled separately, so either may be absent.
  if (auto* d = k.GetBGDrawer(Korvex::VTD_GXS_LOADBG3SCR)) kx::nitro::BgColorEffect::CLUT_To_Monochrome(*d, alpha, 3);
  const OBJ_WORK* pl = k.Obj.pPlayerWk;
  if (pl && (pl->be_flag & (0x10000000u | 0x20000000u))) k.Color.Char_monochrome(alpha, 3);
}

void sw_move(Korvex& k, SUB_WINDOW_WK& sw) {
  // Noted before the step runs, since Init may change the step or pop the level; the frame in
  // which loading ends draws no plates yet.
  const bool loading = sw.Top().Rno_1 == SW_MOVE_INIT;
  RunStep(k, sw_move_proc_tbl, SW_MOVE, sw.Top().Rno_1, k, sw);
  // The step may have pushed or popped a window, and the new top's panels are not plates.
  if (!loading && sw.Top().Rno_0 == SW_MOVE) Draw(k, sw.Top());
  select_cursor_proc(k, sw.sw_cur);
}

}  // namespace kx::subwindow
