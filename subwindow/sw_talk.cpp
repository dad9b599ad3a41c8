/*
 * Runs a list of up to four topics as a state machine on the top level of the window stack: Rno_1
 * picks the step, Rno_2 the stage within it, and Rno_3 keeps the number of topics. Each call of
 * sw_talk runs one step, draws the plates if this window is still on top, then advances the
 * cursor. The steps share the chosen row in Tantei.sel_place and the row data from FindTalkData. A
 * conversation, the status window or the save window is pushed over this level, which first gets
 * the step to resume at: SW_TALK_RETURN rebuilds the list, SW_TALK_BACK only turns it back in.
 */
#include "subwindow/sw_talk.h"

#include <array>
#include <cstdint>
#include <string>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_plates.h"
#include "subwindow/sw_point.h"
#include "subwindow/sw_select.h"
#include "subwindow/sw_select_cursor.h"
#include "subwindow/sw_stack.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_subwindow_data.h"
#include "engine/bracelet_links.h"

namespace kx::subwindow {

using namespace kx::engine;
using kx::nitro::OBJ_WORK;
namespace tb = kx::tables;

namespace {

constexpr int kSlots = SW_PLATES;
// Room value of the row that ends the search in FindTalkData; that row's own record is then used.
constexpr std::uint8_t kEndRoom = 255;
constexpr std::uint16_t kTexTalisman = 310, kTexBase = 306;
constexpr std::uint8_t kSpriteCheck = 84, kSpriteLock = 85, kSpriteLockBlack = 90;
constexpr std::uint8_t kBlinkFrames = 20;
constexpr std::uint16_t kTint = 4;
constexpr int kTalkEndSet = 5;
constexpr std::uint8_t kNoEndRowKey = 250;  // the missing end row among the logged bad steps

RTN_3D& Button(ROUTINE& level, int i) { return level.rtn3d[static_cast<std::size_t>(i)]; }

void Goto(ROUTINE& level, std::uint8_t step, std::uint8_t sub = 0) {
  level.Rno_1 = step;
  level.Rno_2 = sub;
}

// Rno_3 is capped here so that loops and table lookups based on it stay within the plates.
int Count(const ROUTINE& level) { return level.Rno_3 <= kSlots ? level.Rno_3 : kSlots; }
// The slot flags are written by loadTopicTexture, so they describe the record loaded last. A slot
// past the plates counts as empty.
bool Holds(Korvex& k, int slot) { return slot < kSlots && k.Tantei.sel_place_be[static_cast<std::size_t>(slot)] == 1; }
std::uint8_t PersonId(const Korvex& k) { return k.Obj.pPlayerWk ? k.Obj.pPlayerWk->player_id : 0; }

// The table has a block of four rows for each topic count, so row 1 of three topics is entry 4 * 2
// + 1 = 9. A count of 0 uses the block for one topic, which keeps the index from going negative.
const tb::RECT& TalkRow(int count, int i) {
  return tb::sw_talk_tp_tbl[static_cast<std::size_t>(4 * (count > 0 ? count - 1 : 0) + i)];
}

struct Frame {
  int x, y, w, h;
};
// Measured from the plate's current position, not from the layout table, so the frame includes any
// downward shift that Place applied.
Frame CursorFrame(const ROUTINE& level, int i) {
  const RTN_3D& b = level.rtn3d[static_cast<std::size_t>(i & 3)];
  return {b.x + 2, b.y + 1, 156, 30};
}
void CursorOn(SUB_WINDOW_WK& sw, int i, bool jump) {
  const Frame f = CursorFrame(sw.Top(), i);
  Set_select_cursor(sw.sw_cur, f.x, f.y, f.w, f.h, jump);
}

// The first topic chosen and the cursor brought in onto it.
void CursorOnFirst(Korvex& k, SUB_WINDOW_WK& sw) {
  k.Tantei.sel_place = 0;
  sw.sw_cur.Rno_0 = SELECT_CURSOR_INIT;
  CursorOn(sw, 0, false);
}

// The set is stored in 32-bit words: two words would hold flags 0 to 63, and 64 would be rejected.
bool TalkEndFlagExists(Korvex& k, std::uint16_t flag) { return flag < k.Gwk.Talk_end_flag.size() * 32; }
// The order of the tests matters: the no-flag value and numbers past the set are turned away
// before Flag_check sees them.
bool Heard(Korvex& k, std::uint16_t flag) {
  return flag != SW_TALK_NO_FLAG && TalkEndFlagExists(k, flag) && k.Flag_check(kTalkEndSet, flag);
}

// Positions all slots, even those without a topic. Rno_3 must already hold the new count, since it
// chooses both the table block and the shift.
void Place(Korvex& k, ROUTINE& top, const TALK_DATA& talk) {
  const int count = Count(top);
  const int off = TalkOffsetY(k, talk, count);
  for (int b = 0; b < kSlots; ++b) {
    const tb::RECT& r = TalkRow(count, b);
    Button(top, b).x = r.x;
    Button(top, b).y = static_cast<std::int16_t>(r.y + off);
  }
}

// Does nothing when no such object exists, so callers need not know whether a talisman was loaded.
void KillTalisman(Korvex& k) {
  if (OBJ_WORK* w = k.KX_FindObjWork(tb::OBJID_TALISMAN)) w->rno0 = 255;
}

void Init(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  const TALK_DATA& talk = FindTalkData(k);
  switch (top.Rno_2) {
    case 0: {
      sw.bg_return = 1;
      // The count is stored before Place runs, because Place reads it back through Count.
      top.Rno_3 = static_cast<std::uint8_t>(loadTopicTexture(k, talk));
      top.ClearRtn3D();
      Place(k, top, talk);
      SetUpPlates(top, 0x6AAA, 0, 5);
      CursorOnFirst(k, sw);
      SetObjDispFlag(k, sw, SW_BTN_REQ_TALK);
      top.Rno_2 = 1;
      return;
    }
    case 1:
      // Later stages are held until the outgoing buttons are gone; only then is the bar requested.
      if (!CheckObjOut(sw)) return;
      sw.bar_req = SW_BAR_REQ_TALK;
      sw.sw_bg_no = k.Bgwk[0].Bg256_no;
      k.Model.KX_Obj3dInit();
      top.Rno_2 = 2;
      return;
    default:
      if (k.Gwk.Fade_status2 != 0) return;
      talismanLoad(k, talk, Count(top));
      k.Bg.Bgcnt_set(27);
      k.BgLayout.Sub_window_BG(9);
      Goto(top, SW_TALK_APPEAR);
      return;
  }
}

// Common end of the three ways into the list. Clearing req matters: a leftover SW_REQ_TALK_EXIT
// would make Main close the window at once. Goto leaves Rno_3 alone, so the topic count survives.
void Settle(Korvex& k, SUB_WINDOW_WK& sw) {
  sw.busy = 0;
  sw.req = 0;
  SubwDelTpCheckRect(k, sw.Top());
  CursorOn(sw, k.Tantei.sel_place, false);
  sw.sw_cur.Rno_1 = 1;
  Goto(sw.Top(), SW_TALK_MAIN);
}

void Appear(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      k.EfWk[0]->Clear();
      top.Rno_2 = 1;
      return;
    case 1: {
      if (PlatesAppear(k, top, tb::talk_appear_tbl, false)) top.Rno_2 = 2;
      return;
    }
    default:
      // Input opens only when the fade, the incoming buttons and the bar request have all
      // finished.
      if (k.Gwk.Fade_status2 != 0 || !CheckObjIn(sw) || sw.bar_req != 0) return;
      Settle(k, sw);
      return;
  }
}

void Leaving(Korvex& k, SUB_WINDOW_WK& sw) {
  SubwDelTpCheckRect(k, sw.Top());
  sw.busy = 3;
}

// Touches on the rows: a touched row is marked and selected; one with a topic is chosen.
bool Touch(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  const int count = Count(top);
  for (int i = 0; i < count; ++i) {
    const RTN_3D& b = Button(top, i);
    const tb::RECT& r = TalkRow(count, i);
    // The y comes from the plate and the rest from the table, so the touch area moves with the
    // plate when the list is shifted by 8.
    if (!k.TP_Check_Click(static_cast<std::uint16_t>(r.x), static_cast<std::uint16_t>(b.y),
                          static_cast<std::uint16_t>(r.w), static_cast<std::uint16_t>(r.h))) {
      Button(top, i).pallet = 0;
      continue;
    }
    Button(top, i).pallet = 1;
    k.Tantei.sel_place = static_cast<std::uint8_t>(i);
    // A row without a topic keeps the mark and the selection but starts nothing; false lets Main
    // go on and move the cursor there.
    if (!Holds(k, i)) return false;
    k.Se_play(2);
    Leaving(k, sw);
    CursorOn(sw, i, false);
    sw.sw_cur.Rno_1 = 1;
    Goto(top, SW_TALK_DECIDE);
    return true;
  }
  return false;
}

// At most one input is handled per frame, in the order of the chain: START, R, A, up or down, B or
// an exit request, the talisman, then row touches. START and R count only when newly pressed with
// no other button held. With STSF_NOTE_OFF set they do nothing, yet still keep the later branches
// from running.
void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  auto& t = k.Tantei;
  const bool noteOff = (k.Gwk.Status_flag[0] & Korvex::STSF_NOTE_OFF) != 0;
  const std::uint16_t on = k.Joy.on, trg = k.Joy.trg;
  const int count = Count(top);
  // The game state changes to saving before the window moves; until the save request arrives in
  // req, the list takes no input.
  if (k.Gwk.Rno_0 == Korvex::RNO0_SAVE) {
    if (sw.req != SW_REQ_SAVE) return;
    Leaving(k, sw);
    // The topic count is packed into the resume state because BackFromWindow does not load the
    // topics again.
    SwPush(sw, SwRno(SW_TALK, SW_TALK_BACK, 0, top.Rno_3), SwRno(SW_SAVE));
    return;
  }
  if (on == Korvex::PAD_BUTTON_START && (trg & Korvex::PAD_BUTTON_START)) {
    if (!noteOff) {
      k.SaveInitProc();
      k.Se_play(8);
      k.Sub_window_req(SW_REQ_SAVE);
      sw.busy = 3;
    }
  } else if (on == Korvex::PAD_BUTTON_R && (trg & Korvex::PAD_BUTTON_R)) {
    if (!noteOff) {
      k.Se_play(8);
      Leaving(k, sw);
      HidePlateCursor(sw);
      Goto(top, SW_TALK_TO_STATUS);
      return;
    }
  } else if (trg & Korvex::PAD_BUTTON_A) {
    if (Holds(k, t.sel_place)) {
      k.Se_play(2);
      Leaving(k, sw);
      Button(top, t.sel_place).pallet = 1;
      Goto(top, SW_TALK_DECIDE);
      return;
    }
  } else if (trg & (Korvex::PAD_KEY_UP | Korvex::PAD_KEY_DOWN)) {
    // With no topic there is nothing to move to.
    if (count > 1) k.Se_play(1);
    t.sel_place = SelectCursorStep(t.sel_place, (trg & Korvex::PAD_KEY_UP) != 0, count);
  } else if ((trg & Korvex::PAD_BUTTON_B) || sw.req == SW_REQ_TALK_EXIT) {
    k.Se_play(3);
    Leaving(k, sw);
    HidePlateCursor(sw);
    Goto(top, SW_TALK_LEAVE);
    return;
  } else if (k.Bracelet().TalismanClickCheck && k.Bracelet().TalismanClickCheck(k) == 1) {
    k.Se_play(26);
    // Leaving is not called on this path; Slock sets busy itself in its first stage.
    Goto(top, SW_TALK_SLOCK);
    return;
  } else if (Touch(k, sw)) {
    return;
  }
  // While the cursor is still in its opening phase it is left alone, and it follows the selection
  // only afterwards.
  if (sw.sw_cur.Rno_0 == SELECT_CURSOR_MAIN) CursorOn(sw, t.sel_place, true);
}

// Blinks the chosen plate while the others turn away, slides it off the top, then starts the
// conversation. Main and Touch come here only for a slot that holds a topic, so count is at least
// 1.
void Decide(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  const int chosen = k.Tantei.sel_place & 3;
  const int count = Count(top);
  RTN_3D& c = Button(top, chosen);
  switch (top.Rno_2) {
    case 0:
      if (sw.sw_cur.Rno_0 != SELECT_CURSOR_MAIN) return;
      KillTalisman(k);
      sw.bar_req = SW_BAR_REQ_TALK;
      StartPlates(top, 0, false);
      // The chosen plate's timer counts up as the blink clock, while on the other plates it counts
      // down as a start delay. It therefore has to be zeroed after StartPlates.
      c.timer = 0;
      top.Rno_2 = 1;
      return;
    case 1: {
      // Last plate that is not the chosen one: with four topics, choosing row 3 gives 2 and
      // choosing row 1 gives 3. With a single topic it is -1 and matches no plate, hence the
      // separate count == 1 test below.
      const int last = chosen == count - 1 ? count - 2 : count - 1;
      for (int b = 0; b < count; ++b) {
        RTN_3D& p = Button(top, b);
        if (b == chosen) {
          if (p.timer < kBlinkFrames) {
            // Hidden for timer values 0 to 5 and shown for 6 to 9, twice over. The final blink
            // frame has timer 19, so the plate ends visible, ready for the slide.
            p.disp_off = p.timer % 10 <= 5 ? 1 : 0;
            ++p.timer;
          }
          if (count == 1 && p.timer == kBlinkFrames) top.Rno_2 = 2;
          continue;
        }
        if (p.timer > 0) {
          --p.timer;
          continue;
        }
        // From 0, fifteen steps of 2048 reach 30720, and the next frame sets 0x8000 and hides the
        // plate.
        if (p.rotate[0] < 30720) {
          p.rotate[0] = static_cast<std::uint16_t>(p.rotate[0] + 2048);
          continue;
        }
        p.rotate[0] = 0x8000;
        p.disp_off = 1;
        // A finished plate comes through here again each frame, so if the turning ends before the
        // blink, the stage still advances once the blink is done.
        if (c.timer == kBlinkFrames && b == last) top.Rno_2 = 2;
      }
      return;
    }
    case 2:
      sw.sw_cur.disp_off = 1;
      // A plate at y 41 takes eleven steps of 8 to reach -47, then is set to exactly -48. It stays
      // there until Place lays the rows out again in Return.
      if (c.y >= -39) {
        c.y = static_cast<std::int16_t>(c.y - 8);
        return;
      }
      c.y = -48;
      top.Rno_2 = 3;
      return;
    default: {
      const TALK_DATA& talk = FindTalkData(k);
      // The topic is marked heard before its conversation starts, so the list already sees it as
      // heard when it comes back.
      const std::uint16_t flag = talk.flag[static_cast<std::size_t>(chosen)];
      if (flag != SW_TALK_NO_FLAG) {
        if (!TalkEndFlagExists(k, flag))
          plat::LogError("talk-topic window: talk-end flag " + std::to_string(flag) + " is past its set; not set");
        else if (!k.Flag_check(kTalkEndSet, flag))
          k.Flag_set(kTalkEndSet, flag, 1);
      }
      k.Message_set(talk.mess[static_cast<std::size_t>(chosen)]);
      k.Mess_window_set(5);
      k.Mess_win_clear(k.Mess);
      k.Gwk.Rno_2 = 3, k.Gwk.Rno_3 = 0;
      // No topic count is kept in the resume state, since Return works it out again from the
      // record.
      SwPush(sw, SwRno(SW_TALK, SW_TALK_RETURN), SwRno(SW_KAIWA));
      return;
    }
  }
}

// The plates turn edge-on and hide; true once the last one has.
bool TurnAway(ROUTINE& top) {
  StepPlates(top, [](int, RTN_3D& p) {
    // Starting at 65535, fifteen steps of 1024 reach 50175; the next frame sets 0xBFFF, exactly
    // one step further, and hides the plate.
    if (p.rotate[0] > 50175) {
      p.rotate[0] = static_cast<std::uint16_t>(p.rotate[0] - 1024);
    } else {
      p.rotate[0] = 0xBFFF;
      p.disp_off = 1;
    }
  });
  // Slot 3 is tested whatever the number of topics, so this relies on StepPlates moving the empty
  // slots as well.
  return Button(top, 3).rotate[0] == 0xBFFF;
}

// The turn counts down, so it must start at the top of the 16-bit range; from 0, TurnAway would
// hide the plates on their first step.
void StartTurnAway(ROUTINE& top) { StartPlates(top, 0xFFFF, false); }

// Turns the plates away, swaps the background between two waits for the fade, then puts the game
// back in its main investigation state and pops this level.
void Leave(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      StartTurnAway(top);
      KillTalisman(k);
      sw.bar_req = SW_BAR_REQ_TALK;
      top.Rno_2 = 1;
      return;
    case 1:
      if (TurnAway(top)) top.Rno_2 = 2;
      return;
    case 2:
      if (k.Gwk.Fade_status2 != 0) return;
      k.BgLayout.Sub_window_BG(0);
      sw.bg_return = 0;
      top.Rno_2 = 3;
      return;
    default:
      if (k.Gwk.Fade_status2 != 0) return;
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
      SwPop(k, sw, false);
      return;
  }
}

// The plates turn back in from edge-on; true once button 0 faces the player.
bool TurnBack(ROUTINE& top) {
  StepPlates(top, [](int, RTN_3D& p) {
    // Clamped because the angle is unsigned and would wrap past 0. From 0x5555 (21845), ten steps
    // leave 1365 and the eleventh gives 0.
    p.rotate[0] = static_cast<std::uint16_t>(p.rotate[0] <= 2048 ? 0 : p.rotate[0] - 2048);
  });
  return Button(top, 0).rotate[0] == 0;
}

// Starts from the angle at which ToStatus leaves the plates, so coming back from the status window
// reverses that turn.
void ShowTurned(ROUTINE& top) {
  StartPlates(top, 0x5555, true);
  for (int b = 0; b < kSlots; ++b) Button(top, b).disp_off = 0;
  top.rtn3d[4].disp_off = 0;
}

// Resumes after the status or save window. The plates kept their rows on the way out, so neither
// the textures nor the positions are set again, but the selection goes back to the first topic.
void BackFromWindow(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  RTN_3D& b0 = Button(top, 0);
  switch (top.Rno_2) {
    case 0:
      ShowTurned(top);
      SetObjDispFlag(k, sw, SW_BTN_REQ_TALK);
      sw.bar_req = SW_BAR_REQ_TALK;
      CursorOnFirst(k, sw);
      top.Rno_2 = 1;
      return;
    case 1:
      TurnBack(top);
      // Flag on button 0 makes the talisman load once, after the old buttons are gone. The stage
      // ends only when that has happened and the plate has finished turning, in whichever order
      // they come.
      if (CheckObjOut(sw) && b0.flag == 0) {
        talismanLoad(k, FindTalkData(k), Count(top));
        b0.flag = 1;
      }
      if (b0.rotate[0] == 0 && b0.flag == 1) {
        b0.flag = 0;
        top.Rno_2 = 2;
      }
      return;
    default:
      if (k.Gwk.Fade_status != 0 || k.Gwk.Fade_status2 != 0) return;
      SetRno(top, SwRno(SW_TALK, SW_TALK_MAIN, 0, top.Rno_3));
      Settle(k, sw);
      return;
  }
}

// Resumes after a conversation. The record is looked up again, because another row may be switched
// on by now, and the textures, count and positions are rebuilt from it.
void Return(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0: {
      if (!CheckObjOut(sw)) return;
      SetObjDispFlag(k, sw, SW_BTN_REQ_TALK);
      sw.bar_req = SW_BAR_REQ_TALK;
      const TALK_DATA& talk = FindTalkData(k);
      top.Rno_3 = static_cast<std::uint8_t>(loadTopicTexture(k, talk));
      ShowTurned(top);
      // Also brings the chosen plate back from y -48, where Decide left it.
      Place(k, top, talk);
      // Removes the highlight that Main or Touch put on the chosen row.
      for (int b = 0; b < kSlots; ++b) Button(top, b).pallet = 0;
      talismanLoad(k, talk, Count(top));
      top.Rno_2 = 1;
      return;
    }
    case 1:
      if (k.Gwk.Fade_status2 != 0) return;
      if (!TurnBack(top)) return;
      CursorOnFirst(k, sw);
      top.Rno_2 = 2;
      return;
    default:
      if (!CheckObjIn(sw) || sw.bar_req != 0) return;
      Settle(k, sw);
      return;
  }
}

void ToStatus(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      StartPlates(top, 0, false);
      top.rtn3d[4].rotate[0] = 0;
      KillTalisman(k);
      sw.bar_req = SW_BAR_REQ_TALK;
      top.Rno_2 = 1;
      return;
    case 1:
      StepPlates(top, [](int, RTN_3D& p) {
        // The limit is the end angle less one step: 21845 - 2048 = 19797. From 0, ten steps reach
        // 20480 and the eleventh frame sets 0x5555.
        if (p.rotate[0] < 19797) {
          p.rotate[0] = static_cast<std::uint16_t>(p.rotate[0] + 2048);
        } else {
          p.rotate[0] = 0x5555;
          p.disp_off = 1;
        }
      });
      if (Button(top, 3).rotate[0] == 0x5555) top.Rno_2 = 2;
      return;
    default:
      k.Gwk.Rno_2 = 0;
      // The current game state has to be handed over here, before the next call overwrites it with
      // the status state.
      k.SET_RNO_ToBackUp();
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_STATUS, 0, 0, 0);
      SwPush(sw, SwRno(SW_TALK, SW_TALK_BACK, 0, top.Rno_3), SwRno(SW_STATUS));
      return;
  }
}

// Clears the list away, waits for the talisman's throw, switches the game to the lock state and
// opens the lock's starting message. The lock is the one that checkSlock stored in slock_no.
void Slock(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  auto& g = k.Gwk;
  switch (top.Rno_2) {
    case 0: {
      StartTurnAway(top);
      sw.busy = 3;
      HidePlateCursor(sw);
      auto& bg = k.Bgwk[0];
      // A background that stands scrolled sideways is sent back first; stage 3 waits for that
      // scroll to end before changing the game state.
      if (bg.Bg256_pos_x != 0) {
        bg.Bg256_scroll_flag = 1;
        bg.Bg256_scroll_speed_x = static_cast<decltype(bg.Bg256_scroll_speed_x)>(-6);
      }
      sw.bar_req = SW_BAR_REQ_PLANE;
      SetObjDispFlag(k, sw, SW_BTN_REQ_DISP_OFF);
      top.Rno_2 = 1;
      return;
    }
    case 1:
      if (TurnAway(top)) top.Rno_2 = 2;
      return;
    case 2: return;  // the talisman's throw raises the sub-step
    case 3:
      if (k.Bgwk[0].Bg256_scroll_flag != 0 || g.Fade_status2 != 0) return;
      Korvex::SET_RNO_0123(g, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_SLOCK, 0, 0);
      k.BgLayout.Sub_window_BG(0);
      sw.bg_return = 1;
      k.Fade.Fade_set2(1, 1, 1, 13);
      top.Rno_2 = 4;
      return;
    default:
      if (g.Fade_status2 != 0 || g.slockCtrl->status != 0) return;
      // The remainder keeps slock_no inside the lock array.
      k.Message_set(g.slock[g.slock_no % g.slock.size()].start_mes);
      k.Mess_window_set(5);
      SwPush(sw, SwRno(SW_TALK, SW_TALK_RETURN), SwRno(SW_KAIWA));
      return;
  }
}

// Indexed by Rno_1, so the order must match the SW_TALK_ step values: Init is 0, BackFromWindow is
// SW_TALK_BACK (5) and Slock is 8.
constexpr std::array<void (*)(Korvex&, SUB_WINDOW_WK&), 9> sw_talk_proc_tbl = {
    Init, Appear, Main, Decide, Leave, BackFromWindow, Return, ToStatus, Slock};

// Draws the plates in use that are not hidden. A hidden plate skips its mark too.
void Draw(Korvex& k, ROUTINE& top, const TALK_DATA& talk) {
  using kx::graphics::KorvexPoly;
  constexpr int R = KorvexPoly::ROW;
  const std::int32_t z = k.Gwk.Language_flag == 1 ? 0x7000 : 0x4000;
  for (int i = 0; i < Count(top); ++i) {
    const RTN_3D& p = Button(top, i);
    if (p.disp_off != 0) continue;
    const auto s = static_cast<std::size_t>(i);
    const auto& poly = tb::talk_3d_tbl[s];
    if (p.pallet != 0) k.Tex.KX_TexPlttOverWrite(tb::sel_name[s], CLUT_To_Monochrome, 31, kTint);
    k.Poly.DispPolyCommon(poly.sp_id, static_cast<float>(poly.rect.x + p.x), static_cast<float>(p.y), z, R, R, 0,
                          p.rotate[0], 0, 4096, R, R, R, R, 31, R, R, R, false, -1, false);
    switch (TopicMarkOf(k, top, talk, i)) {
      case TopicMark::Lock:
      case TopicMark::BlackLock: {
        const bool black = TopicMarkOf(k, top, talk, i) == TopicMark::BlackLock;
        // Sprite heights are in units four times finer than plate heights: a plate at y 40 puts
        // the lock at 4 * 40 - 16 = 144 and the check mark at 116.
        k.Sprite.sprite_disp_flip(black ? kSpriteLockBlack : kSpriteLock, 100,
                                  static_cast<std::int16_t>(4 * p.y - 16), 0, 1, 0, 0, 0, false);
        break;
      }
      case TopicMark::Check:
        k.Sprite.sprite_disp_flip(kSpriteCheck, 120, static_cast<std::int16_t>(4 * p.y - 44), 0, 1, 0, 0, 0, false);
        break;
      default: break;
    }
  }
}

const TALK_DATA& EmptyTalk() {
  // Static, because FindTalkData returns a reference that must outlive the call.
  static const TALK_DATA empty{};
  return empty;
}

}  // namespace

const TALK_DATA& FindTalkData(Korvex& k) {
  const std::uint8_t person = PersonId(k);
  for (const auto& e : k.Talk_data) {
    if (!e) continue;
    // Tested before the match, so rows behind the end row are not considered. Null entries are
    // skipped and do not end the search.
    if (e->room == kEndRoom) return *e;
    if (e->room == k.Gwk.Room && e->pl_id == person && e->sw == 1) return *e;
  }
  // Logged once: the window looks every frame.
  if (detail::FirstBadStep(k, kNoEndRowKey, 0))
    plat::LogError("talk-topic window: the topic table has no end row; no topics");
  return EmptyTalk();
}

int loadTopicTexture(Korvex& k, const TALK_DATA& talk) {
  // The reset comes before the titles are loaded; Init and Return call talismanLoad only after
  // this function, so its pictures are loaded on top.
  k.Tex.KX_ResetTexture();
  int n = 0;
  for (std::size_t i = 0; i < kSlots; ++i) {
    const bool has = talk.tag[i] != 0;
    k.Tantei.sel_place_be[i] = has ? 1 : 0;
    if (!has) continue;
    k.Tex.KX_LoadTexture(talk.tag[i], tb::sel_name[i], 0);
    ++n;
  }
  return n;
}

// The first lock word that matches a topic settles the result: if no active lock fits this person
// and room, 0 is returned without trying further words. slock_no changes only on success, also
// when the call comes from TalkOffsetY.
int checkSlock(Korvex& k, const TALK_DATA& talk, int sel_num) {
  const auto& g = k.Gwk;
  for (std::uint16_t word : g.slock_lockmes) {
    // Zero marks an unused word; without this skip, message 0 in room 0 would match it.
    if (word == 0) continue;
    for (int j = 0; j < sel_num && j < kSlots; ++j) {
      // Words hold the room in the high byte and the message below it, so room 3 with message 0x45
      // gives 0x345.
      if (static_cast<std::uint16_t>((g.Room << 8) | talk.mess[static_cast<std::size_t>(j)]) != word) continue;
      const std::uint8_t person = PersonId(k);
      for (std::size_t i = 0; i < g.slock.size(); ++i) {
        const auto& s = g.slock[i];
        if ((s.status & 1) && s.pl_id == person && s.room == g.Room) {
          k.Gwk.slock_no = static_cast<std::uint8_t>(i);
          return 1;
        }
      }
      return 0;
    }
  }
  return 0;
}

// Compares only the lock words and does not look for an active lock, so a topic can carry a lock
// mark while checkSlock finds nothing. It leaves slock_no alone.
int chkSlockSelect(const Korvex& k, std::uint16_t mesId) {
  const auto key = static_cast<std::uint16_t>((k.Gwk.Room << 8) | mesId);
  for (std::uint16_t word : k.Gwk.slock_lockmes)
    if (word != 0 && word == key) return 1;
  return 0;
}

void talismanLoad(Korvex& k, const TALK_DATA& talk, int sel_num) {
  if (!checkSlock(k, talk, sel_num)) return;
  // Any earlier talisman is removed before a new one is set, so that repeated loads do not pile up
  // objects.
  k.Obj.KX_ObjKill(tb::OBJID_TALISMAN);
  k.Obj.KX_ObjSet(tb::OBJID_TALISMAN);
  k.Tex.KX_LoadTexture(kTexTalisman, "talisman", 0);
  k.Tex.KX_LoadTexture(kTexBase, "udewabase", 0);
  k.SwWk.bar_req = SW_BAR_REQ_TALK_TALISMAN;
}

void talismanFinish(Korvex& k) { KillTalisman(k); }

TopicMark TopicMarkOf(Korvex& k, const ROUTINE& level, const TALK_DATA& talk, int i) {
  // Draw runs after the step, so the marks vanish in the same frame in which a choice moves the
  // window out of SW_TALK_MAIN.
  if (level.Rno_1 != SW_TALK_MAIN || i < 0 || i >= kSlots) return TopicMark::None;
  const auto s = static_cast<std::size_t>(i);
  if (chkSlockSelect(k, talk.mess[s]))
    return (k.Gwk.Status_flag[0] & Korvex::STSF_BLACK_SLOCK) ? TopicMark::BlackLock : TopicMark::Lock;
  return Heard(k, talk.flag[s]) ? TopicMark::Check : TopicMark::None;
}

int TalkOffsetY(Korvex& k, const TALK_DATA& talk, int count) {
  // checkSlock runs only with a full list, so a shorter one leaves slock_no untouched here.
  return count == kSlots && checkSlock(k, talk, kSlots) ? 8 : 0;
}

void sw_talk(Korvex& k, SUB_WINDOW_WK& sw) {
  RunStep(k, sw_talk_proc_tbl, SW_TALK, sw.Top().Rno_1, k, sw);
  // The top level is read again because the step may have pushed or popped a window; another
  // window's level must not be drawn as topics.
  if (sw.Top().Rno_0 == SW_TALK) Draw(k, sw.Top(), FindTalkData(k));
  select_cursor_proc(k, sw.sw_cur);
}

}  // namespace kx::subwindow
