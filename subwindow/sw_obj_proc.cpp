// The per-frame routine of one touch button, the slides and the touch reaction switch.
#include <array>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_stack.h"
#include "tables/generated/engine_display_data.h"

namespace kx::subwindow {

using kx::engine::RTN_OBJ;

namespace {

// A function-local static holds the one sink, so the setter and every draw share it and it exists
// from its first use.
ButtonPictureSink& Sink() {
  static ButtonPictureSink sink;
  return sink;
}

// The values index kSteps, so both must change together. A button runs 0, 1, then 2 if its row
// names a touch handler or 4 if not, then 3 and back to 0. From 2 it can also leave by 6 to 7 or
// by 9 to 8, and both parked steps return to 0. Step 5 counts down into 2.
constexpr std::uint8_t kStepHidden = 0, kStepIn = 1, kStepWait = 2, kStepOut = 3, kStepShown = 4,
                       kStepTimed = 5, kStepOutToParked4 = 6, kStepParked4 = 7, kStepParked49 = 8,
                       kStepOutToParked49 = 9;
constexpr std::uint8_t kDetailWindow = kx::engine::SW_STATUS_DETAIL;

// What one frame of a button works with.
struct Button {
  Korvex& k;
  SUB_WINDOW_WK& sw;
  int n;
  const SW_OBJ_INFO& info;
  // Rno_0 is the step, Rno_1 the frames left of a slide or of the pressed look, Rno_2 the pressed
  // look and Rno_3 the touch slot. Since Rno_1 serves both counts, starting one overwrites the
  // other.
  RTN_OBJ& r;
  std::uint8_t& flag;
  // dy shifts only the drawn picture and ty only the touch rectangle; r.y itself stays unshifted,
  // so the slides need not know about the raise.
  std::int16_t dy, ty;  // buttons 9, 25 and 26 stand higher over the court record's detail
};

bool Raised(const SUB_WINDOW_WK& sw, int n) {
  return sw.Top().Rno_0 == kDetailWindow && (n == SW_OBJ_BTN0C || n == SW_OBJ_S2D002 || n == SW_OBJ_S2D003);
}

std::uint8_t PriorityOf(std::uint32_t sprite) {
  using namespace kx::tables;
  return sprite == SPRITE_S2D002 || sprite == SPRITE_S2D003 || sprite == SPRITE_S2D011 || sprite == SPRITE_S2D0AA
             ? 3
             : 0;
}
// Asked only of a button that draws: the frame's walk over the fifty leaves the hidden ones'
// table rows unread.
std::uint8_t PriorityOf(const Button& b) { return PriorityOf(b.info.sp_id); }

void Draw(Button& b, std::uint32_t sprite, int scaleW, std::uint8_t priority, bool pressed) {
  const ButtonPicture p{b.n, static_cast<std::uint8_t>(sprite), b.r.x, static_cast<std::int16_t>(b.r.y + b.dy),
                        priority, scaleW, pressed};
  // A sink that is set replaces the sprite call altogether; it does not merely watch it.
  if (Sink()) {
    Sink()(p);
    return;
  }
  b.k.Sprite.sprite_disp_scale(p.sprite, p.x, p.y, b.info.plt, p.priority, p.scaleW, 100, p.pressed);
}

// A slide's frame: sprite 45 is drawn twice as wide.
void DrawMoving(Button& b) {
  Draw(b, b.info.sp_id, b.info.sp_id == kx::tables::SPRITE_S2D004 ? 200 : 100, PriorityOf(b), false);
}

void Move(RTN_OBJ& r) {
  r.x = static_cast<std::int16_t>(r.x + r.ratex);
  r.y = static_cast<std::int16_t>(r.y + r.ratey);
}

void Arrived(std::uint8_t& flag, bool out) {
  // Arriving in leaves OUT alone, because StepHidden has cleared it before the slide. Arriving out
  // swaps IN for OUT, so IN stays set during the whole slide out.
  flag = static_cast<std::uint8_t>(out ? (flag & ~SW_OBJ_FLAG_IN) | SW_OBJ_FLAG_OUT : flag | SW_OBJ_FLAG_IN);
}

void DeleteSlot(Button& b) {
  // Writing SW_NO_SLOT back afterwards keeps a later call from deleting a slot number that may by
  // then belong to another rectangle.
  if (b.r.Rno_3 != SW_NO_SLOT) DeleteTpCheckRect(b.k, b.r.Rno_3);
  b.r.Rno_3 = SW_NO_SLOT;
}

bool StatusNoteOff(const Korvex& k) { return (k.Gwk.Status_flag[0] & Korvex::STSF_NOTE_OFF) != 0; }

bool TopAllowsParked(const SUB_WINDOW_WK& sw) {
  const std::uint8_t top = sw.Top().Rno_0;
  return top == kx::engine::SW_HOUTEI || top == kx::engine::SW_TANTEI || top == kx::engine::SW_KAIWA;
}

// The main window waits in a way that lets the parked buttons come back.
bool MessageLetsParkedBack(const Korvex& k, const SUB_WINDOW_WK& sw) {
  // The bottom level picks the rule. With status 0x2 alone a button comes back over SW_TANTEI but
  // not over SW_HOUTEI, which accepts bit 0x1 only.
  const std::uint8_t bottom = sw.Rtn[0].Rno_0, top = sw.Top().Rno_0;
  if (bottom == kx::engine::SW_HOUTEI) return (k.Mess.status & 0x1) != 0;
  return bottom == kx::engine::SW_TANTEI && (top == kx::engine::SW_TANTEI || top == kx::engine::SW_KAIWA) &&
         (k.Mess.status & (0x1 | 0x2 | 0x8)) != 0;
}

void StepHidden(Button& b) {
  if (!(b.flag & SW_OBJ_FLAG_DISP)) return;
  const bool atOnce = b.n == SW_OBJ_S2D016 || b.n == SW_OBJ_S2D017 || b.n == SW_OBJ_S2D018 ||
                      b.n == SW_OBJ_S2D019 || b.n == SW_OBJ_S2D01A;
  // The five buttons above skip this wait; the others stay hidden, and ask again each frame, until
  // CheckObjOut agrees.
  if (!CheckObjOut(b.sw) && !atOnce) return;
  // A button that may not show yet goes straight to its parked step, with no slide, as it was
  // never on the screen.
  if (b.n == SW_OBJ_BTN31 && !CheckSaveBtnEnable(b.k)) {
    OBJ_DISP_OFF(b.sw, b.n);
    b.r.Rno_0 = kStepParked49;
    return;
  }
  if (b.n == SW_OBJ_BTN05 && StatusNoteOff(b.k)) {
    b.sw.bar_req = 4;
    OBJ_DISP_OFF(b.sw, b.n);
    b.r.Rno_0 = kStepParked4;
    return;
  }
  b.flag &= static_cast<std::uint8_t>(~SW_OBJ_FLAG_OUT);
  set_obj_move_info(b.sw, b.n);
  b.r.Rno_0 = kStepIn;
}

void StepIn(Button& b) {
  if (b.r.Rno_1 > 0) {
    Move(b.r);
    --b.r.Rno_1;
  } else {
    // The last frame sets the table's position outright. A slide of zero frames therefore also
    // ends in the right place, whatever start set_obj_move_info chose.
    b.r.x = b.info.x, b.r.y = b.info.y;
    Arrived(b.flag, false);
    if (!b.info.proc.empty()) {
      const auto& rc = b.info.rect;
      // The rectangle is registered on arrival, at the resting place and not along the slide.
      b.r.Rno_3 = static_cast<std::uint8_t>(b.k.EntryTpCheckRectAuto(
          static_cast<std::uint8_t>(rc.x), static_cast<std::uint8_t>(rc.y + b.ty), static_cast<std::uint8_t>(rc.w),
          static_cast<std::uint8_t>(rc.h), std::string(b.info.proc), b.info.proc_trg));
      b.r.Rno_0 = kStepWait;
    } else {
      // Without a handler there is nothing to touch, so the button skips the press logic.
      b.r.Rno_0 = kStepShown;
    }
  }
  DrawMoving(b);
}

// Answers false when the button went away without being drawn.
bool PressLogic(Button& b) {
  RTN_OBJ& r = b.r;
  if (r.Rno_2 == 1) {
    // The countdown comes before the input checks, so a pressed look runs out even while input is
    // refused. The frame of the touch counts too: with a count of 3 the button is drawn pressed
    // three times.
    if (r.Rno_1 > 0) --r.Rno_1;
    if (r.Rno_1 == 0) r.Rno_2 = 0;
    if (r.reaction_flag == 1) r.Rno_2 = 0;
  }
  if (r.reaction_flag != 0 || !CheckObjIn(b.sw) || !CheckObjOut(b.sw) || !(b.flag & SW_OBJ_FLAG_DISP)) return true;
  const auto& rc = b.info.rect;
  const bool click = b.k.TP_Check_Click(static_cast<std::uint16_t>(rc.x), static_cast<std::uint16_t>(rc.y + b.ty),
                                        static_cast<std::uint16_t>(rc.w), static_cast<std::uint16_t>(rc.h));
  if (click || (b.k.Joy.trg & b.info.reaction_btn) != 0) {
    r.Rno_1 = SW_OBJ_PRESS_FRAMES;
    r.Rno_2 = 1;
  }
  // Only these two buttons can be withdrawn while they wait, so the rest are done here.
  if (b.n != SW_OBJ_BTN31 && b.n != SW_OBJ_BTN05) return true;
  if (b.n == SW_OBJ_BTN31 && !CheckSaveBtnEnable(b.k)) {
    OBJ_DISP_OFF(b.sw, b.n);
    DeleteSlot(b);
    set_obj_move_info2(b.sw, b.n);
    r.Rno_0 = kStepOutToParked49;
    return false;
  }
  if (b.n == SW_OBJ_BTN05 && StatusNoteOff(b.k)) {
    b.sw.bar_req = 4;
    OBJ_DISP_OFF(b.sw, b.n);
    DeleteSlot(b);
    set_obj_move_info2(b.sw, b.n);
    r.Rno_0 = kStepOutToParked4;
    return false;
  }
  // While the message is in none of these states the pressed look is dropped in the same frame.
  // Status 0x4 keeps it over other bottom windows but not over SW_TANTEI, which wants 0x1 or 0x8.
  const std::uint32_t waits = b.sw.Rtn[0].Rno_0 == kx::engine::SW_TANTEI ? (0x1 | 0x8) : (0x1 | 0x4);
  if (!(b.k.Mess.status & waits)) r.Rno_2 = 0;
  return true;
}

void StepWait(Button& b) {
  if (!(b.flag & SW_OBJ_FLAG_DISP)) {
    // These buttons give way at once to the ones that take their place, which StepHidden in turn
    // lets in without waiting.
    const bool vanish = (b.n == SW_OBJ_BTN0E && (b.sw.obj_flag[SW_OBJ_S2D017] & SW_OBJ_FLAG_DISP ||
                                                   b.sw.obj_flag[SW_OBJ_S2D018] & SW_OBJ_FLAG_DISP)) ||
                        (b.n == SW_OBJ_BTN10 && b.sw.obj_flag[SW_OBJ_S2D016] & SW_OBJ_FLAG_DISP);
    if (vanish) {
      Arrived(b.flag, true);
      DeleteSlot(b);
      b.r.Rno_0 = kStepHidden;
      b.r.Rno_2 = 0;
    } else {
      DeleteSlot(b);
      set_obj_move_info2(b.sw, b.n);
      b.r.Rno_0 = kStepOut;
    }
  }
  // A button that has just begun to leave is still drawn here once more; its new step first runs
  // on the next frame.
  if (!PressLogic(b)) return;
  Draw(b, b.info.sp_id, 100, 0, b.r.Rno_2 != 0);
}

void StepOut(Button& b) {
  // The count is tested before moving: 4 gives four drawn frames, and the fifth call hides the
  // button undrawn.
  if (b.r.Rno_1 == 0) {
    Arrived(b.flag, true);
    b.r.Rno_0 = kStepHidden;
    b.r.Rno_2 = 0;
    return;
  }
  Move(b.r);
  --b.r.Rno_1;
  DrawMoving(b);
}

void StepShown(Button& b) {
  std::uint32_t sprite = b.info.sp_id;
  // The four-frame animation of sprite 68, four ticks a frame.
  if (sprite == kx::tables::SPRITE_S2D01B) sprite += (b.k.Gwk.System_timer / 4) % 4;
  Draw(b, sprite, sprite == kx::tables::SPRITE_S2D004 ? 200 : 100, PriorityOf(b), false);
  if (!(b.flag & SW_OBJ_FLAG_DISP)) {
    set_obj_move_info2(b.sw, b.n);
    b.r.Rno_0 = kStepOut;
  }
}

void StepTimed(Button& b) {
  // A count of 3 is drawn four times here, as the frame that finds 0 still draws.
  if (b.r.Rno_1 == 0)
    b.r.Rno_0 = kStepWait;
  else
    --b.r.Rno_1;
  Draw(b, b.info.sp_id, 100, 0, false);
}

void SlideOutTo(Button& b, std::uint8_t parked) {
  if (b.r.Rno_1 == 0) {
    Arrived(b.flag, true);
    b.r.Rno_0 = parked;
    return;
  }
  --b.r.Rno_1;
  Move(b.r);
  Draw(b, b.info.sp_id, 100, PriorityOf(b), false);
}

void StepOutToParked4(Button& b) { SlideOutTo(b, kStepParked4); }
void StepOutToParked49(Button& b) { SlideOutTo(b, kStepParked49); }

void StepParked4(Button& b) {
  if (!TopAllowsParked(b.sw)) {
    // Leaving the parked step this way does not turn the button on; StepHidden waits for its
    // display flag.
    b.r.Rno_0 = kStepHidden;
  } else if (StatusNoteOff(b.k)) {
    // Repeated every frame, so a display request made meanwhile does not last while the note is
    // off.
    OBJ_DISP_OFF(b.sw, b.n);
    if (b.sw.bar_req == 60) b.sw.bar_req = 4;
  } else if (MessageLetsParkedBack(b.k, b.sw)) {
    b.sw.bar_req = 60;
    OBJ_DISP_ON(b.sw, b.n);
    b.r.Rno_0 = kStepHidden;
  }
}

void StepParked49(Button& b) {
  if (!TopAllowsParked(b.sw)) {
    b.r.Rno_0 = kStepHidden;
  } else if (!CheckSaveBtnEnable(b.k)) {
    OBJ_DISP_OFF(b.sw, b.n);
  } else if (MessageLetsParkedBack(b.k, b.sw)) {
    OBJ_DISP_ON(b.sw, b.n);
    b.r.Rno_0 = kStepHidden;
  }
}

// Steps of a button by its Rno_0.
constexpr std::array<void (*)(Button&), 10> kSteps = {StepHidden, StepIn,     StepWait,         StepOut,
                                                      StepShown,  StepTimed,  StepOutToParked4, StepParked4,
                                                      StepParked49, StepOutToParked49};

}  // namespace

void SetButtonPictureSink(ButtonPictureSink sink) { Sink() = std::move(sink); }

void set_obj_move_info(SUB_WINDOW_WK& sw, int n) {
  const SW_OBJ_INFO& I = sw_obj_info_tbl[static_cast<std::size_t>(n)];
  RTN_OBJ& r = sw.Srtn[static_cast<std::size_t>(n)];
  // The start lies a whole slide away from the resting place. With speed 8, time 4 and OBJ_MOVE_U,
  // y starts 32 below the table's y and rises 8 a frame.
  const int s = I.speed, d = s * I.time;
  r.x = I.x, r.y = I.y, r.ratex = 0, r.ratey = 0;
  switch (I.dir) {
    case OBJ_MOVE_U: r.y = static_cast<std::int16_t>(I.y + d), r.ratey = static_cast<std::int16_t>(-s); break;
    case OBJ_MOVE_D: r.y = static_cast<std::int16_t>(I.y - d), r.ratey = static_cast<std::int16_t>(s); break;
    case OBJ_MOVE_L: r.x = static_cast<std::int16_t>(I.x + d), r.ratex = static_cast<std::int16_t>(-s); break;
    case OBJ_MOVE_R: r.x = static_cast<std::int16_t>(I.x - d), r.ratex = static_cast<std::int16_t>(s); break;
    default: break;
  }
  r.Rno_1 = I.time;
  // The side arrows take each other's place without sliding.
  if ((n == SW_OBJ_BTN0A && (sw.obj_flag[SW_OBJ_BTN08] & SW_OBJ_FLAG_IN)) ||
      (n == SW_OBJ_BTN08 && (sw.obj_flag[SW_OBJ_BTN0A] & SW_OBJ_FLAG_IN)))
    r.Rno_1 = 0;
}

// The way out runs the entrance's rates backwards from wherever the button stands, so x and y are
// not touched.
void set_obj_move_info2(SUB_WINDOW_WK& sw, int n) {
  const SW_OBJ_INFO& I = sw_obj_info_tbl[static_cast<std::size_t>(n)];
  RTN_OBJ& r = sw.Srtn[static_cast<std::size_t>(n)];
  const auto s = static_cast<std::int16_t>(I.speed);
  r.ratex = 0, r.ratey = 0;
  switch (I.dir) {
    case OBJ_MOVE_U: r.ratey = s; break;
    case OBJ_MOVE_D: r.ratey = static_cast<std::int16_t>(-s); break;
    case OBJ_MOVE_L: r.ratex = s; break;
    case OBJ_MOVE_R: r.ratex = static_cast<std::int16_t>(-s); break;
    default: break;
  }
  r.Rno_1 = I.time;
  if ((n == SW_OBJ_BTN0A && (sw.obj_flag[SW_OBJ_BTN08] & SW_OBJ_FLAG_DISP)) ||
      (n == SW_OBJ_BTN08 && (sw.obj_flag[SW_OBJ_BTN0A] & SW_OBJ_FLAG_DISP)))
    r.Rno_1 = 0;
}

void set_sw_obj_reaction(Korvex& k, SUB_WINDOW_WK& sw, int n, std::uint8_t f) {
  if (n < 0 || n >= SW_OBJ_NUM) return;
  const SW_OBJ_INFO& I = sw_obj_info_tbl[static_cast<std::size_t>(n)];
  RTN_OBJ& r = sw.Srtn[static_cast<std::size_t>(n)];
  if (!I.proc.empty()) {
    // Repeating a call with the same f neither deletes twice nor registers a second rectangle.
    if (f != 0 && r.Rno_3 != SW_NO_SLOT) {
      DeleteTpCheckRect(k, r.Rno_3);
      r.Rno_3 = SW_NO_SLOT;
    } else if (f == 0 && r.Rno_3 == SW_NO_SLOT) {
      // Registered where the routine put it, raised over the detail as there.
      const std::int16_t ty = Raised(sw, n) ? -16 : 0;
      r.Rno_3 = static_cast<std::uint8_t>(k.EntryTpCheckRectAuto(
          static_cast<std::uint8_t>(I.rect.x), static_cast<std::uint8_t>(I.rect.y + ty),
          static_cast<std::uint8_t>(I.rect.w), static_cast<std::uint8_t>(I.rect.h), std::string(I.proc), I.proc_trg));
    }
  }
  // Stored for buttons without a handler too. Any value but 0 stops PressLogic taking new input,
  // while exactly 1 also ends a pressed look already running.
  r.reaction_flag = f;
}

void sw_obj_proc(Korvex& k, SUB_WINDOW_WK& sw, int n) {
  if (n < 0 || n >= SW_OBJ_NUM) return;
  const SW_OBJ_INFO& info = sw_obj_info_tbl[static_cast<std::size_t>(n)];
  const bool raised = Raised(sw, n);
  // Built anew each frame, so the raise follows the window now on top. The references let the
  // steps write straight into sw.
  Button b{k,
           sw,
           n,
           info,
           sw.Srtn[static_cast<std::size_t>(n)],
           sw.obj_flag[static_cast<std::size_t>(n)],
           static_cast<std::int16_t>(raised ? -64 : 0),
           static_cast<std::int16_t>(raised ? -16 : 0)};
  // Steps past 9 (a damaged save) do nothing.
  if (b.r.Rno_0 < kSteps.size()) kSteps[b.r.Rno_0](b);
}

}  // namespace kx::subwindow
