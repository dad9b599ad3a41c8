// The buttons' flag helpers and the button sets the windows ask for.
#include <initializer_list>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_obj_info.h"

namespace kx::subwindow {

namespace {

// No range check: a negative number becomes a huge index through the cast, so callers must stay
// within 0 to SW_OBJ_NUM - 1.
std::uint8_t& Flag(SUB_WINDOW_WK& sw, int n) { return sw.obj_flag[static_cast<std::size_t>(n)]; }

// Adds to the buttons already wanted and removes none, which is why a complete set is preceded by
// ClearObjDispFlag.
void On(SUB_WINDOW_WK& sw, std::initializer_list<int> buttons) {
  for (int n : buttons) OBJ_DISP_ON(sw, n);
}

// The window of the level below the top; none at level 0.
int WindowBelow(const SUB_WINDOW_WK& sw) {
  // The bounds keep a damaged level from indexing outside the stack. At level 0 the -1 equals no
  // window constant, so the "not above this window" tests in SetObjDispFlag succeed.
  return sw.stack >= 1 && sw.stack < SUB_WINDOW_WK::STACK_NUM ? sw.Rtn[sw.stack - 1u].Rno_0 : -1;
}

bool Scrolls(std::uint32_t bgNo) { return (kx::nitro::KorvexBg::BG256_info(bgNo) & 3) != 0; }

// The side arrow of a wide background: 8 at its left end, 7 at 128 or 256, shown at once
// (its bit 2 cleared, as if it had been shown before).
void SideArrow(SUB_WINDOW_WK& sw, std::int16_t pos) {
  // In mid-scroll, say at 64, n is -1 and neither arrow is requested.
  const int n = pos == 0 ? SW_OBJ_BTN0A : (pos == 128 || pos == 256) ? SW_OBJ_BTN08 : -1;
  if (n < 0) return;
  OBJ_DISP_ON(sw, n);
  OBJ_PREV_OFF(sw, n);
}

// The court record's own note button: 25 when it shows profiles, else 26.
int NoteTab(const SUB_WINDOW_WK& sw) { return sw.note.current_mode != 0 ? SW_OBJ_S2D002 : SW_OBJ_S2D003; }

}  // namespace

// Copies "wanted" into "wanted before". Once the new set is chosen, DISP alone marks a newcomer,
// DISP_PREV alone a leaver, and both a button that stays. Running it again after the clear would
// erase the leavers, since their DISP bit is already gone.
void SetObjDispPrevFlag(SUB_WINDOW_WK& sw) {
  for (int n = 0; n < SW_OBJ_NUM; ++n) {
    auto& f = Flag(sw, n);
    f = static_cast<std::uint8_t>((f & ~SW_OBJ_FLAG_DISP_PREV) | ((f & SW_OBJ_FLAG_DISP) ? SW_OBJ_FLAG_DISP_PREV : 0));
  }
}

// DISP_PREV is left standing, so a button shown until now is recognised as leaving and not simply
// forgotten.
void ClearObjDispFlag(SUB_WINDOW_WK& sw) {
  for (int n = 0; n < SW_OBJ_NUM; ++n) OBJ_DISP_OFF(sw, n);
}

void OBJ_DISP_ON(SUB_WINDOW_WK& sw, int n) { Flag(sw, n) |= SW_OBJ_FLAG_DISP; }
void OBJ_DISP_OFF(SUB_WINDOW_WK& sw, int n) { Flag(sw, n) &= static_cast<std::uint8_t>(~SW_OBJ_FLAG_DISP); }
void OBJ_PREV_OFF(SUB_WINDOW_WK& sw, int n) { Flag(sw, n) &= static_cast<std::uint8_t>(~SW_OBJ_FLAG_DISP_PREV); }

// Unlike the single-bit helpers above, this one ignores a button number outside the range.
void SetObjFlagOne(SUB_WINDOW_WK& sw, int n, std::uint8_t bits, int off) {
  if (n < 0 || n >= SW_OBJ_NUM) return;
  if (off == 1) Flag(sw, n) &= static_cast<std::uint8_t>(~bits);
  if (off == 0) Flag(sw, n) |= bits;
}

// The mask 7 covers DISP, DISP_PREV and OUT. A value of 2 is a button no longer wanted that has
// not finished leaving, and it holds the answer at false; 6 has left and 3 is staying, so both
// pass.
bool CheckObjOut(const SUB_WINDOW_WK& sw) {
  for (int n = 0; n < SW_OBJ_NUM; ++n)
    if ((sw.obj_flag[static_cast<std::size_t>(n)] & 7) == SW_OBJ_FLAG_DISP_PREV) return false;
  return true;
}

// The mask 9 covers DISP and IN: 1 is wanted but not yet in place, 9 has arrived. DISP_PREV plays
// no part, so a staying button also needs its IN bit.
bool CheckObjIn(const SUB_WINDOW_WK& sw) {
  for (int n = 0; n < SW_OBJ_NUM; ++n)
    if ((sw.obj_flag[static_cast<std::size_t>(n)] & 9) == SW_OBJ_FLAG_DISP) return false;
  return true;
}

// The snapshot must precede the clear. A shown button that is in the new set too goes from DISP
// through the snapshot (3) and the clear (2) back to 3 and stays; one missing from the set ends at
// 2, which CheckObjOut waits for. These values leave the IN and OUT bits aside.
void SetObjDispFlag(Korvex& k, SUB_WINDOW_WK& sw, int req) {
  SetObjDispPrevFlag(sw);
  const auto& story = k.Bgwk[0];
  const auto& touch = k.Bgwk[1];
  switch (req) {
    case SW_BTN_REQ_HOUTEI: ClearObjDispFlag(sw), On(sw, {SW_OBJ_BTN05, SW_OBJ_BTN31}); break;
    case SW_BTN_REQ_SELECT:
      ClearObjDispFlag(sw);
      // Opened over SW_LUMINOL, the choice window gets an empty set.
      if (WindowBelow(sw) != kx::engine::SW_LUMINOL) On(sw, {SW_OBJ_BTN05, SW_OBJ_BTN31});
      break;
    case SW_BTN_REQ_QUEST: ClearObjDispFlag(sw), On(sw, {SW_OBJ_BTN10, SW_OBJ_BTN0F, SW_OBJ_BTN31}); break;
    case SW_BTN_REQ_TANTEI:
      ClearObjDispFlag(sw);
      On(sw, {SW_OBJ_BTN05});
      if (Scrolls(story.Bg256_no)) SideArrow(sw, story.Bg256_pos_x);
      On(sw, {SW_OBJ_BTN31});
      break;
    case SW_BTN_REQ_INSPECT:
      ClearObjDispFlag(sw);
      On(sw, {SW_OBJ_BTN14, SW_OBJ_BTN06, SW_OBJ_BTN31});
      // The arrow is withheld during this event even though the background could scroll.
      if (Scrolls(story.Bg256_no) && !Sce1_0_003_EventCheck(k)) SideArrow(sw, story.Bg256_pos_x);
      break;
    case SW_BTN_REQ_MOVE:
    case SW_BTN_REQ_TALK: ClearObjDispFlag(sw), On(sw, {SW_OBJ_BTN05, SW_OBJ_BTN03, SW_OBJ_BTN31}); break;
    case SW_BTN_REQ_ATTACK: ClearObjDispFlag(sw), On(sw, {SW_OBJ_BTN03, SW_OBJ_BTN0E, NoteTab(sw)}); break;
    case SW_BTN_REQ_KAIWA:
      ClearObjDispFlag(sw);
      // The two tests are independent: over the court only the first button appears, over
      // SW_LUMINOL only the second, and elsewhere, level 0 included, both.
      if (WindowBelow(sw) != kx::engine::SW_LUMINOL) On(sw, {SW_OBJ_BTN05});
      if (WindowBelow(sw) != kx::engine::SW_HOUTEI) On(sw, {SW_OBJ_BTN31});
      break;
    case SW_BTN_REQ_STATUS:
      ClearObjDispFlag(sw);
      On(sw, {SW_OBJ_BTN03});
      if (sw.note.current_mode != 0) {
        OBJ_DISP_OFF(sw, SW_OBJ_BTN07), On(sw, {SW_OBJ_BTN13, SW_OBJ_S2D002});
      } else {
        OBJ_DISP_OFF(sw, SW_OBJ_BTN13), On(sw, {SW_OBJ_BTN07, SW_OBJ_S2D003});
      }
      break;
    case SW_BTN_REQ_STATUS_3D:
    case SW_BTN_REQ_FINGER_SELECT:
    case SW_BTN_REQ_CONTINUE:
    case SW_BTN_REQ_NOTE_SPECIAL_2: ClearObjDispFlag(sw), On(sw, {SW_OBJ_BTN14}); break;
    case SW_BTN_REQ_POINT:
      ClearObjDispFlag(sw);
      // Any position other than 0 gives SW_OBJ_BTN08 here, in mid-scroll too, whereas SideArrow
      // would show nothing at 64.
      if (Scrolls(sw.sw_bg_no)) On(sw, {touch.Bg256_pos_x == 0 ? SW_OBJ_BTN0A : SW_OBJ_BTN08});
      On(sw, {SW_OBJ_BTN04});
      break;
    case SW_BTN_REQ_LUMINOL:
    case SW_BTN_REQ_NOTE_SPECIAL:
      ClearObjDispFlag(sw);
      On(sw, {SW_OBJ_BTN14});
      if (Scrolls(touch.Bg256_no)) {
        // On keeps DISP_PREV, so an arrow already showing counts as staying, while SideArrow
        // clears that bit.
        if (touch.Bg256_pos_x == 0) On(sw, {SW_OBJ_BTN0A});
        if (touch.Bg256_pos_x == 128 || touch.Bg256_pos_x == 256) On(sw, {SW_OBJ_BTN08});
      }
      break;
    case SW_BTN_REQ_FINGER: ClearObjDispFlag(sw), On(sw, {SW_OBJ_S2D014}); break;
    case SW_BTN_REQ_EPISODE: ClearObjDispFlag(sw), On(sw, {SW_OBJ_BTN03, SW_OBJ_BTN18}); break;
    case SW_BTN_REQ_QUEST_VOICE:
    case SW_BTN_REQ_LAST_OBJECTION:
    case SW_BTN_REQ_DISP_OFF:
    case SW_BTN_REQ_HIDE: ClearObjDispFlag(sw); break;
    case SW_BTN_REQ_ATTACK_VOICE_0:
    // There is no clear before this, so the rest of the current set keeps its DISP bits and only
    // this button leaves.
    case SW_BTN_REQ_ATTACK_VOICE_1: OBJ_DISP_OFF(sw, SW_OBJ_BTN0E); break;
    case SW_BTN_REQ_HUMAN:
    case SW_BTN_REQ_ASHIATO: ClearObjDispFlag(sw), On(sw, {SW_OBJ_BTN28}); break;
    case SW_BTN_REQ_3D_POINT: ClearObjDispFlag(sw), On(sw, {SW_OBJ_BTN04}); break;
    case SW_BTN_REQ_VASE_SHOW: ClearObjDispFlag(sw), On(sw, {SW_OBJ_BTN0E_2}); break;
    case SW_BTN_REQ_MOVIE_THRUST_PLAY:
    case SW_BTN_REQ_MOVIE_THRUST_STOP: ClearObjDispFlag(sw), On(sw, {SW_OBJ_BTN04, SW_OBJ_BTN06}); break;
    case SW_BTN_REQ_HUMAN2: ClearObjDispFlag(sw), On(sw, {SW_OBJ_BTN0E, SW_OBJ_S2D002}); break;
    case SW_BTN_REQ_MIXER: ClearObjDispFlag(sw), On(sw, {SW_OBJ_BTN0E, SW_OBJ_BTN2B}); break;
    case SW_BTN_REQ_ATTACK_SLOCK:
      ClearObjDispFlag(sw), On(sw, {SW_OBJ_BTN2A, SW_OBJ_BTN0E, NoteTab(sw)});
      break;
    case SW_BTN_REQ_VIDEO: ClearObjDispFlag(sw), On(sw, {SW_OBJ_BTN14, SW_OBJ_BTN2C, SW_OBJ_BTN2D}); break;
    default: break;  // 0, 1, 12, 15 and unknown requests: only the snapshot above
  }
}

// Either status flag is enough to refuse saving; step 11 of the investigation routine refuses it
// as well.
bool CheckSaveBtnEnable(const Korvex& k) {
  if (k.Gwk.Status_flag[0] & (Korvex::STSF_NOTE_OFF | Korvex::STSF_SAVE_OFF)) return false;
  return !(k.Gwk.Rno_0 == Korvex::RNO0_TANTEI && k.Gwk.Rno_1 == 11);
}

// Sub_window_main zeroes this field at the end of a frame, so the answer holds only for the frame
// in which it was set.
bool CheckFastMessage(const SUB_WINDOW_WK& sw) { return sw.real_fast_mes == 1; }

// Stops being true once flag 45 is set, which gives the inspect window its side arrow back.
bool Sce1_0_003_EventCheck(Korvex& k) { return k.Gwk.Scenario == 2 && k.Gwk.Room == 3 && !k.Flag_check(0, 45); }

}  // namespace kx::subwindow
