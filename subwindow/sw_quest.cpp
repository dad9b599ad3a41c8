/*
 * Drives the lower screen through a questioned testimony with two nested step machines: sw_quest
 * runs the step in the top level's Rno_1, and quest_button_proc runs the pair of statement buttons
 * by the left slot's Rno_0. Both work in the rtn3d slots of the same level, so one user of a slot
 * must finish before the next starts. Transitions ask for a button set and a bar, then wait on
 * CheckObjOut, CheckObjIn and bar_req before they go on. A request that leaves the window stays in
 * sw.req until LeaveStep reads it and changes the stack.
 */
#include "subwindow/sw_quest.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_expl.h"
#include "subwindow/sw_houtei.h"
#include "subwindow/sw_next_button.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_stack.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_display_data.h"
#include "tables/generated/engine_models_data.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tables/generated/texture3d_paths_data.h"

namespace kx::subwindow {

using namespace kx::engine;

namespace {

constexpr std::uint8_t kQuestButtonKey = 252;  // the statement buttons' key among the logged bad steps
constexpr std::uint8_t kPerceiveSelect = 26;
constexpr std::uint8_t kQuestioningObjSet = 3, kQuestioningBannerDone = 4;  // the trial routine's Rno_1, Rno_2
constexpr std::uint32_t kBraceletObj = 24;
constexpr int kVoiceButton = 46;
constexpr std::uint8_t kBarOff = 4, kBarQuest = 8, kBarVoice = 10, kBarRest = 60, kBarVoiceBracelet = 82,
                       kBarBracelet = 88, kBarQuestBracelet = 92;
constexpr std::int32_t kPanelDepth = 0x6000;
constexpr int kTitleBarH = 6;
constexpr std::string_view kTitleTexture = "sai_101";

RTN_3D& Slot(ROUTINE& level, int n) { return level.rtn3d[static_cast<std::size_t>(n)]; }
RTN_3D& Buttons(ROUTINE& level) { return Slot(level, SW_QUEST_BUTTON_SLOT); }

// Rno_2 restarts at 0 unless a sub-step is named. Rno_3 is left alone, so Init clears it itself
// before TitlePanels counts with it.
void Goto(ROUTINE& level, std::uint8_t step, std::uint8_t sub = 0) {
  level.Rno_1 = step;
  level.Rno_2 = sub;
}

bool BraceletShown(const Korvex& k) { return (k.Gwk.Status_flag[0] & Korvex::STSF_MINUKU_UI) != 0; }
bool Waits(const Korvex& k) { return (k.Mess.status & Korvex::MES_ST_LOOP) != 0; }
// Bk_start_mess holds the number before the first statement's: with 40 there, message 41 is the
// first. The cast keeps the sum in 16 bits, so 0xFFFF + 1 gives 0 and not 65536.
bool FirstStatement(Korvex& k) { return k.Mess.now_no == static_cast<std::uint16_t>(k.Gwk.Bk_start_mess + 1); }

void RunNext(Korvex& k, SUB_WINDOW_WK& sw) { base_button_proc(k, sw, SW_QUEST_BUTTON_SLOT); }
void RunButtons(Korvex& k, SUB_WINDOW_WK& sw) { quest_button_proc(k, sw, SW_QUEST_BUTTON_SLOT); }

// Button set 4 (press, court record, save) and the bar that carries it.
void AskQuestButtons(Korvex& k, SUB_WINDOW_WK& sw) {
  SetObjDispFlag(k, sw, SW_BTN_REQ_QUEST);
  sw.bar_req = kBarQuest;
}

bool QuestButtonsIn(const SUB_WINDOW_WK& sw) {
  for (int n : {SW_OBJ_BTN0F, SW_OBJ_BTN10, SW_OBJ_BTN31})
    if ((sw.obj_flag[static_cast<std::size_t>(n)] & (SW_OBJ_FLAG_DISP | SW_OBJ_FLAG_IN)) != (SW_OBJ_FLAG_DISP | SW_OBJ_FLAG_IN))
      return false;
  return sw.bar_req == 0;
}

void Init(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  if (top.Rno_2 != 0) {
    top.Rno_2 = 0, top.Rno_3 = 0;
    Goto(top, SW_QUEST_APPEAR0);
    return;
  }
  SetObjDispFlag(k, sw, SW_BTN_REQ_HIDE);
  sw.bar_req = kBarOff;
  // The title panels are cut from the common panel texture.
  if (k.Tex.KX_FindTextureByName(kTitleTexture) == nullptr)
    k.Tex.KX_LoadTexture(kx::tables::CKEY3D_TEX_SAI_101, kTitleTexture, kx::graphics::KorvexTexture::GROUP_RESIDENT);
  for (auto& p : top.rtn3d) p.Clear();
  struct Place {
    std::int16_t x, y;
    std::uint8_t hidden;
  };
  constexpr std::array<Place, 4> kPlaces = {{{-256, 54, 1}, {0, 54, 0}, {256, 132, 1}, {0, 132, 0}}};
  for (int i = 0; i < 4; ++i) {
    RTN_3D& p = Slot(top, i);
    p.x = kPlaces[static_cast<std::size_t>(i)].x, p.y = kPlaces[static_cast<std::size_t>(i)].y;
    p.disp_off = kPlaces[static_cast<std::size_t>(i)].hidden;
    p.dmy = 0;
  }
  top.Rno_2 = 1;
}

// The title animation: the two bars part and their bands widen while the trial's banner plays.
void TitlePanels(Korvex& k, ROUTINE& top) {
  // The slots' spare fields serve as counters: p0.timer is how far the bars have parted, p0.dmy
  // the band's growth for the next frame, p1.dmy marks the slow phase, p2.dmy counts its six-frame
  // beat and p3.dmy the frames held at full width.
  RTN_3D &p0 = Slot(top, 0), &p1 = Slot(top, 1), &p2 = Slot(top, 2), &p3 = Slot(top, 3);
  switch (top.Rno_3) {
    case 0:
      p0.x = p2.x = 0;
      ++top.Rno_3;
      break;
    case 1:
      for (int n : {1, 3, 4, 5}) Slot(top, n).disp_off = 1;
      p0.timer = 0;
      p1.scale = 0;
      p0.dmy = 25;
      ++top.Rno_3;
      break;
    case 2: {
      // The trial routine ends the animation, not the panels: Appear0 goes on even if the band has
      // not reached 256.
      if (k.Gwk.Rno_2 == kQuestioningBannerDone) top.Rno_2 = 1;
      p0.timer = static_cast<std::uint8_t>(std::min(p0.timer + 4, 24));
      // The band gains 25 a frame, reaches 225 on the ninth and is held at 221. The frame in which
      // the fade starts skips that hold, so 221 + 25 stays 246; from then on 1 is added every
      // sixth frame until 256.
      p1.scale = static_cast<std::uint16_t>(p1.scale + p0.dmy);
      if (p1.dmy != 0) {
        p0.dmy = 0;
        if (++p2.dmy % 6 == 0) p2.dmy = 0, p0.dmy = 1;
      } else if (k.Gwk.Fade_status != 0) {
        p1.dmy = 1;
        p0.dmy = 0;
      } else if (p1.scale > 220) {
        p1.scale = 221;
      }
      if (p1.scale >= 256) {
        p1.scale = 256;
        if (++p3.dmy >= 20) ++top.Rno_3;
      }
      const int t = p0.timer;
      // The bars move apart symmetrically: t at 4 puts the upper two at 46 and 58, and t at its
      // limit of 24 puts them at 26 and 78.
      p0.y = static_cast<std::int16_t>(50 - t);
      p2.y = static_cast<std::int16_t>(128 - t);
      p1.y = static_cast<std::int16_t>(p0.y + 2 * t + 4);
      p3.y = static_cast<std::int16_t>(p2.y + 2 * t + 4);
      break;
    }
    default:
      if (k.Gwk.Rno_2 == kQuestioningBannerDone) top.Rno_2 = 1;
      break;
  }
}

void Appear0(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      if (k.Gwk.Rno_1 == kQuestioningObjSet) TitlePanels(k, top);
      break;
    case 1:
      k.Fade.Fade_set2(4, 1, 1, 13);
      top.Rno_2 = 2;
      break;
    case 2:
      if (k.Gwk.Fade_status2 != 0) break;
      // The layout changes between two fades: the first must have ended before the switch, and the
      // second is started after it.
      LowerScreenLayout(k, 0);
      k.Fade.Fade_set2(3, 1, 1, 13);
      top.Rno_2 = 3;
      break;
    default:
      if (k.Gwk.Fade_status2 == 0 && CheckObjOut(sw)) Goto(top, SW_QUEST_PRE_MAIN);
      break;
  }
}

// Once the statement buttons and the buttons are in, the window takes requests again.
bool ButtonsSettled(const SUB_WINDOW_WK& sw) {
  return (Buttons(const_cast<ROUTINE&>(sw.Top())).state & BASE_BUTTON_ST_IN) && CheckObjIn(sw) && sw.bar_req == 0;
}

void Appear1(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      SetObjDispFlag(k, sw, SW_BTN_REQ_HIDE);
      sw.bar_req = kBarRest;
      [[fallthrough]];
    // A save resumes here and skips the hide request: sw_save asked for it on its first frame,
    // when it found SW_REQ_SAVE still pending.
    case 3: {
      constexpr std::array<std::array<std::int16_t, 2>, 4> kOff = {{{-160, 24}, {288, 24}, {-128, 158}, {256, 158}}};
      for (int i = 0; i < 4; ++i) {
        RTN_3D& p = Slot(top, i);
        p.Clear();
        p.x = kOff[static_cast<std::size_t>(i)][0], p.y = kOff[static_cast<std::size_t>(i)][1];
      }
      Slot(top, 0).disp_off = 1;
      top.Rno_2 = 1;
      break;
    }
    case 1:
      if (!CheckObjOut(sw)) break;
      AskQuestButtons(k, sw);
      Buttons(top).Rno_0 = QUEST_BUTTON_INIT;
      top.Rno_2 = 2;
      break;
    default:
      RunButtons(k, sw);
      if (!ButtonsSettled(sw)) break;
      sw.busy = 0;
      sw.req = 0;
      SubwDelTpCheckRect(k, top);
      Goto(top, SW_QUEST_MAIN);
      break;
  }
}

void SaveFrom(SUB_WINDOW_WK& sw, std::uint32_t resume) { SwPush(sw, resume, SwRno(SW_SAVE)); }

// Bridges the title and the first statement. The single next button holds slot 4 until the text
// waits or is read on; then it leaves and the statement pair takes the slot over.
void PreMain(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      Buttons(top).Rno_0 = BASE_BUTTON_INIT;
      RunNext(k, sw);
      k.Tex.KX_ResetTexture();
      top.Rno_2 = 1;
      break;
    case 1:
      RunNext(k, sw);
      if (!(Buttons(top).state & BASE_BUTTON_ST_IN)) break;
      sw.busy = 0;
      sw.req = 0;
      top.Rno_2 = 2;
      break;
    case 2: {
      RunNext(k, sw);
      // While the save routine runs, only its own request is acted on. The push resumes at
      // sub-step 5, which waits for the fade and brings the next button in again.
      if (k.Gwk.Rno_0 == Korvex::RNO0_SAVE) {
        if (sw.req != SW_REQ_SAVE) break;
        SubwDelTpCheckRect(k, top);
        sw.busy = 3;
        SaveFrom(sw, SwRno(SW_QUEST, SW_QUEST_PRE_MAIN, 5));
        break;
      }
      const std::uint32_t st = k.Mess.status;
      // A press counts only while the message has neither RT_WAIT nor FAST_MESSAGE set; the other
      // two ways out, fast text and a waiting message, need no key.
      const bool aPressed = !(st & (Korvex::MES_ST_RT_WAIT | Korvex::MES_ST_FAST_MESSAGE)) &&
                            (k.Joy.trg & Korvex::PAD_BUTTON_A);
      if (sw.real_fast_mes != 1 && !(st & Korvex::MES_ST_LOOP) && !aPressed) break;
      sw.busy = 3;
      Buttons(top).Rno_0 = BASE_BUTTON_LEAVE0;
      top.Rno_2 = 3;
      break;
    }
    case 3:
      RunNext(k, sw);
      // Both must be out first: BInit wipes slot 4, which would cut the next button off in
      // mid-move.
      if (!(Buttons(top).state & BASE_BUTTON_ST_OUT) || !CheckObjOut(sw)) break;
      AskQuestButtons(k, sw);
      Buttons(top).Rno_0 = QUEST_BUTTON_INIT;
      top.Rno_2 = 4;
      break;
    case 4:
      RunButtons(k, sw);
      if (!ButtonsSettled(sw)) break;
      sw.busy = 0;
      // The court window takes an exit asked for while the buttons came in.
      if (sw.req != SW_REQ_QUEST_EXIT) sw.req = 0;
      SubwDelTpCheckRect(k, top);
      Goto(top, SW_QUEST_MAIN);
      break;
    case 5:
      if (k.Gwk.Fade_status2 != 0) break;
      Buttons(top).Rno_0 = BASE_BUTTON_INIT;
      RunNext(k, sw);
      sw.req = 0;
      sw.busy = 0;
      sw.bar_req = kBarOff;
      top.Rno_2 = 1;
      break;
    default: break;
  }
}

void Leave(ROUTINE& top, std::uint8_t why) {
  top.flag = why;
  Goto(top, SW_QUEST_LEAVE);
}

void MainRequest(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SubwDelTpCheckRect(k, top);
  sw.busy = 3;
  switch (sw.req) {
    case SW_REQ_QUEST_EXIT: Leave(top, 0); break;
    case SW_REQ_QUEST_YUSABURU: Leave(top, 2); break;
    case SW_REQ_STATUS:
      Leave(top, 1);
      sw.note.current_mode = 0;
      sw.note.r_appear_flag = 0;
      break;
    case SW_REQ_MINUKU_SELECT: Goto(top, SW_QUEST_LEAVE); break;
    case SW_REQ_SAVE: SaveFrom(sw, SwRno(SW_QUEST, SW_QUEST_APPEAR1, 3)); break;
    case SW_REQ_QUEST_PREV:
    case SW_REQ_QUEST_NEXT: break;  // the statement buttons take it once they are back at rest
    default:
      // Nothing here opens for it: kept pending, it would hold the window busy for good.
      DropRequest(k, sw);
      top.Rno_2 = 1;
      break;
  }
}

void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  // The pair must run before sw.req is tested: at rest it takes PREV and NEXT and clears them, so
  // MainRequest meets those two only while the pair is in its PRESS step.
  RunButtons(k, sw);
  ROUTINE& top = sw.Top();
  if (top.Rno_2 == 1) {
    if (!CheckObjIn(sw) || sw.bar_req != 0) return;
    sw.busy = 0;
    top.Rno_2 = 0;
    return;
  }
  if (sw.req != 0) {
    MainRequest(k, sw);
    return;
  }
  if (!Waits(k)) {
    // Asked again every other frame, the set would keep the window busy through a page between
    // statements, and the page could never be read on.
    if (QuestButtonsIn(sw)) return;
    AskQuestButtons(k, sw);
    sw.busy = 3;
    top.Rno_2 = 1;
    return;
  }
  const bool yHeld = (k.Joy.on & Korvex::PAD_BUTTON_Y) != 0;
  const std::uint8_t voice = sw.obj_flag[kVoiceButton];
  // Showing tests DISP and taking away tests IN, so a voice button still on its way in is left to
  // arrive even if Y is released early.
  if (yHeld && !(voice & SW_OBJ_FLAG_DISP)) {
    sw.bar_req = BraceletShown(k) ? kBarVoiceBracelet : kBarVoice;
    SetObjDispFlag(k, sw, SW_BTN_REQ_QUEST_VOICE);
    sw.busy = 3;
    top.Rno_2 = 1;
  } else if (!yHeld && (voice & SW_OBJ_FLAG_IN)) {
    AskQuestButtons(k, sw);
    sw.busy = 3;
    top.Rno_2 = 1;
  }
  if (UdewaIconClicked(k)) MinukuStartReq(k);
}

void LeaveStep(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0:
      SetObjDispFlag(k, sw, SW_BTN_REQ_HIDE);
      Buttons(top).Rno_0 = QUEST_BUTTON_LEAVE;
      // The perceive selection opens in the next frame without waiting for the pair to slide out;
      // the other targets go through sub-step 1 first.
      if (sw.req == SW_REQ_MINUKU_SELECT) {
        sw.bar_req = kBarBracelet;
        top.Rno_2 = 2;
      } else {
        sw.bar_req = kBarQuest;
        top.Rno_2 = 1;
      }
      break;
    case 1:
      // Out, the pair would start again from its first step: it is not run any more.
      if (!(Buttons(top).state & BASE_BUTTON_ST_OUT)) RunButtons(k, sw);
      if ((Buttons(top).state & BASE_BUTTON_ST_OUT) && CheckObjOut(sw)) top.Rno_2 = 2;
      break;
    default: {
      const std::uint32_t resume = SwRno(SW_QUEST, SW_QUEST_APPEAR1);
      switch (sw.req) {
        case SW_REQ_QUEST_YUSABURU:
          // This resets the whole stack, so nothing is left to return to; the two pushes below
          // keep this level and resume it at Appear1.
          SwResetStack(sw, SwRno(SW_HOUTEI, 0, 1));
          SetObjDispFlag(k, sw, SW_BTN_REQ_HOUTEI);
          sw.bar_req = kBarRest;
          break;
        case SW_REQ_STATUS: SwPush(sw, resume, SwRno(SW_STATUS)); break;
        case SW_REQ_MINUKU_SELECT: SwPush(sw, resume, SwRno(kPerceiveSelect)); break;
        default: SwPop(k, sw, false); break;
      }
      break;
    }
  }
}

void Idle(Korvex&, SUB_WINDOW_WK&) {}

// Indexed by the SW_QUEST_ constants, so the order must match them. Steps 6 and 7 do nothing.
constexpr std::array<void (*)(Korvex&, SUB_WINDOW_WK&), 8> kSteps = {Init, Appear0,   Appear1, PreMain,
                                                                     Main, LeaveStep, Idle,    Idle};

// While the title plays its counters shape the panels: two bars that part, each with a band
// that widens with its scale (256 the whole width).
void DrawTitlePanels(Korvex& k, ROUTINE& top) {
  using kx::graphics::KorvexPoly;
  // Rno_3 stays at 2 or more after the animation, so the panels are still drawn during the fades
  // that follow in Appear0.
  if (top.Rno_1 != SW_QUEST_APPEAR0 || top.Rno_3 < 2) return;
  for (int i = 0; i < 4; ++i) {
    const RTN_3D& p = Slot(top, i);
    const int w = (i % 2 == 0) ? 256 : std::min<int>(p.scale, 256);
    if (w <= 0) continue;
    const auto tp = static_cast<int>(i < 2 ? kx::tables::TP_JINMON_LEFT : kx::tables::TP_JINMON_RIGHT);
    // The offset keeps a narrower band centred: at x 0 and scale 128 it is 128 wide and starts at
    // 64.
    k.Poly.disp_touch_panel_poly5(static_cast<float>(p.x + (256 - w) / 2), static_cast<float>(p.y), w, kTitleBarH,
                                  kPanelDepth, tp, KorvexPoly::ROW, KorvexPoly::ROW, KorvexPoly::ROW, KorvexPoly::ROW,
                                  0, 4096, 0, 31, 0);
  }
}

// Buttons: quest_button_proc's steps on the pair.
struct Pair {
  Korvex& k;
  SUB_WINDOW_WK& sw;
  // The left slot also speaks for the pair: its Rno_0 and Rno_1 are the step, its state tells in
  // or out, and its flag names the pressed side, 0 for left.
  RTN_3D& l;
  RTN_3D& r;
  RTN_3D& Pressed() { return l.flag == 0 ? l : r; }
  RTN_3D& Other() { return l.flag == 0 ? r : l; }
};

template <class Rect>
bool Clicked(const Korvex& k, const Rect& a) {
  return k.TP_Check_Click(static_cast<std::uint16_t>(a.x), static_cast<std::uint16_t>(a.y),
                          static_cast<std::uint16_t>(a.w), static_cast<std::uint16_t>(a.h));
}

// The left strip goes back (B), the large area goes on (A).
void TouchAreas(Pair& p) {
  if (Clicked(p.k, kx::tables::quest_touch_tbl[0])) p.k.TpTouchButton(Korvex::PAD_BUTTON_B);
  else if (Clicked(p.k, kx::tables::quest_touch_tbl[1])) p.k.TpTouchButton(Korvex::PAD_BUTTON_A);
}

void PairTo(Pair& p, std::uint8_t step, std::uint8_t sub = 0) {
  p.l.Rno_0 = step;
  p.l.Rno_1 = sub;
}

void BInit(Pair& p) {
  p.l.Clear();
  p.r.Clear();
  p.l.x = -28, p.l.y = 160;
  p.r.x = 256, p.r.y = 160;
  p.l.scale = p.r.scale = 100;
  p.l.disp_off = 1;
  p.l.Rno_0 = QUEST_BUTTON_APPEAR;
  // AskQuestButtons has set bar 8 before this runs; with the bracelet shown it is replaced by 92
  // here. The object is set only if none is found, so another arrival does not add a second one.
  if (!BraceletShown(p.k)) return;
  if (!p.k.KX_FindObjWork(kBraceletObj)) p.k.Obj.KX_ObjSet(kBraceletObj);
  p.sw.bar_req = kBarQuestBracelet;
}

void BAppear(Pair& p) {
  const auto& rest = kx::tables::quest_disp_tbl;
  p.l.disp_off = 0;
  p.l.x = static_cast<std::int16_t>(std::min<int>(p.l.x + 10, rest[0].x));
  p.r.x = static_cast<std::int16_t>(std::max<int>(p.r.x - 10, rest[1].x));
  if (p.l.x != rest[0].x || p.r.x != rest[1].x) return;
  if (FirstStatement(p.k)) p.l.pallet = QUEST_BUTTON_DISABLED;
  // Sub-step 2 of the press is entered directly: no button shrinks, and the pair comes to rest
  // only once the message waits.
  PairTo(p, QUEST_BUTTON_PRESS, 2);
  p.l.state |= BASE_BUTTON_ST_IN;
}

void BMain(Pair& p) {
  if (FirstStatement(p.k)) p.l.pallet = QUEST_BUTTON_DISABLED;
  if (Waits(p.k)) TouchAreas(p);
  const std::uint8_t req = p.sw.req;
  if (req != SW_REQ_QUEST_PREV && req != SW_REQ_QUEST_NEXT) return;
  // Cleared here so that Main, which looks at sw.req in the same frame, does not treat it as a
  // request for the window.
  p.sw.req = 0;
  p.sw.busy = 0;
  p.l.flag = req == SW_REQ_QUEST_PREV ? 0 : 1;
  PairTo(p, QUEST_BUTTON_PRESS, 0);
  p.Pressed().pallet = 1;
}

void BLeave(Pair& p) {
  // Steps of 8 end with a snap: from -89 the button goes to -97, then -105 is past the limit and
  // becomes -106. The test below needs exactly that value.
  p.l.x = static_cast<std::int16_t>(p.l.x - 8 < -97 ? -106 : p.l.x - 8);
  p.r.x = static_cast<std::int16_t>(std::min(p.r.x + 8, 256));
  if (p.l.x != -106 || p.r.x != 256) return;
  PairTo(p, QUEST_BUTTON_INIT);
  p.l.state |= BASE_BUTTON_ST_OUT;
  if (p.sw.req != SW_REQ_MINUKU_SELECT) p.k.Obj.KX_ObjKill(kBraceletObj);
}

void BPress(Pair& p) {
  RTN_3D& pressed = p.Pressed();
  switch (p.l.Rno_1) {
    case 0:
      // From 100 the scale goes 96, 95 and back to 100 in three frames; the pressed look ends with
      // the last.
      if (pressed.scale > 96) {
        pressed.scale = 96;
      } else {
        pressed.scale = 95;
        p.l.Rno_1 = 1;
      }
      break;
    case 1:
      if (pressed.scale < 92) {
        pressed.scale = static_cast<std::uint16_t>(pressed.scale + 8);
      } else {
        pressed.scale = 100;
        pressed.pallet = 0;
        p.l.Rno_1 = 2;
      }
      break;
    default:
      if (Waits(p.k)) {
        p.l.pallet = FirstStatement(p.k) ? QUEST_BUTTON_DISABLED : 0;
        PairTo(p, QUEST_BUTTON_MAIN);
      } else {
        TouchAreas(p);
      }
      break;
  }
  RTN_3D& other = p.Other();
  other.scale = static_cast<std::uint16_t>(std::min(other.scale + 8, 100));
}

constexpr std::array<void (*)(Pair&), 5> kButtonSteps = {BInit, BAppear, BMain, BLeave, BPress};

void DrawButton(Korvex& k, const RTN_3D& b) {
  // Slot positions are multiplied by four for the sprite: y 160 is drawn at 640. Only pallet 1
  // sets the last argument; the disabled look, 3, merely loses its arrow in DrawPair.
  k.Sprite.sprite_disp_scale(kx::tables::SPRITE_BTN30, static_cast<std::int16_t>(4 * b.x),
                             static_cast<std::int16_t>(4 * b.y), 0, 0, b.scale, b.scale, b.pallet == 1);
}

void DrawPair(Pair& p) {
  // The left slot's flag hides both: BInit sets it, so the frame of the set-up draws nothing, and
  // BAppear clears it.
  if (p.l.disp_off != 0) return;
  const bool arrows = Waits(p.k) && p.l.Rno_0 == QUEST_BUTTON_MAIN;
  DrawButton(p.k, p.l);
  if (arrows && p.l.pallet != QUEST_BUTTON_DISABLED)
    disp_poly_triangle2_l(p.k, static_cast<std::int16_t>(4 * p.l.x + 16));
  DrawButton(p.k, p.r);
  if (arrows && p.r.pallet != QUEST_BUTTON_DISABLED)
    disp_poly_triangle2_r(p.k, static_cast<std::int16_t>(4 * p.r.x + 16));
}

}  // namespace

void sw_quest(Korvex& k, SUB_WINDOW_WK& sw) {
  RunStep(k, kSteps, SW_QUEST, sw.Top().Rno_1, k, sw);
  ROUTINE& top = sw.Top();
  if (top.Rno_0 != SW_QUEST) return;  // pushed or popped this frame
  // Main's own calls to AskQuestButtons ask for plain bar 8; here it becomes 92 when the bracelet
  // is shown, as BInit does on arrival.
  if (top.Rno_1 == SW_QUEST_MAIN && sw.bar_req == kBarQuest && BraceletShown(k)) sw.bar_req = kBarQuestBracelet;
  DrawTitlePanels(k, top);
}

void quest_button_proc(Korvex& k, SUB_WINDOW_WK& sw, int n) {
  ROUTINE& top = sw.Top();
  if (n < 0 || n + 1 >= static_cast<int>(top.rtn3d.size())) {
    plat::LogError("statement buttons: no panel slots " + std::to_string(n) + " and " + std::to_string(n + 1));
    return;
  }
  Pair p{k, sw, Slot(top, n), Slot(top, n + 1)};
  RunStep(k, kButtonSteps, kQuestButtonKey, p.l.Rno_0, p);
  DrawPair(p);
}

}  // namespace kx::subwindow
