/*
 * Runs the lower-screen view where one entry's 3D model is zoomed, turned with two dials and
 * searched with a cross-hair. Each frame sw_status_3d calls the step that the top level's Rno_1
 * names, with Rno_2 as its sub-step, and then draws. Init loads the model and lays out the screen,
 * Main reads the input, and examining a spot leads through GetDemo and Message back into Init or
 * on to Exit. The steps share the record behind st3d_wk and the level's rtn3d slots. Many
 * sub-steps wait for a fade, so screen changes made after it must stay behind that wait.
 */
#include "subwindow/sw_status_3d.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "display/cell/obj_work.h"
#include "display/nitro/fx_math.h"
#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_next_button.h"
#include "subwindow/sw_note_page.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_stack.h"
#include "tables/generated/engine_subwindow_data.h"
#include "engine/finger_entry_links.h"
#include "engine/evidence_links.h"

namespace kx::subwindow {

using namespace kx::engine;

namespace {

constexpr std::uint32_t kSeDecide = 2, kSeCancel = 3;
constexpr std::uint32_t kFadeObjects = 31, kFadeDemo = 0x418;
constexpr std::uint32_t kBg1 = 0x200, kBg2 = 0x400, kBg3 = 0x800, kWindow1 = 0x4000;
constexpr std::uint8_t kBtnExamine = SW_OBJ_BTN0D, kBtnBack = SW_OBJ_BTN14;
constexpr int kLayoutView = 4, kLayoutControls = 5, kLayoutText = 6, kLayoutRecord = 13;
constexpr std::uint32_t kMsgTutorialText = 149, kMsgTutorial4Text = 135, kMsgTutorial1Leave = 151,
                        kMsgTutorial2Leave = 156, kMsgTutorial2Found = 159, kMsgTutorial3End = 187;
// Compared with the entry's msgId in Message, so it is a message number like the ones above, not a
// position.
constexpr std::uint32_t kTutorial2Spot = 134;
// The middle of the touch view: 32 + 192 / 2 = 128 and 32 + 120 / 2 = 92. Change it together with
// the view's rectangle.
constexpr std::int16_t kHomeX = 128, kHomeY = 92;
// The view where a touch moves the target, 256 x 192 units.
constexpr std::uint16_t kViewX = 32, kViewY = 32, kViewW = 192, kViewH = 120;

// The slot number is not checked; callers pass the ST3D_ slot constants.
RTN_3D& Slot(ROUTINE& level, int n) { return level.rtn3d[static_cast<std::size_t>(n)]; }
const RTN_3D& Slot(const ROUTINE& level, int n) { return level.rtn3d[static_cast<std::size_t>(n)]; }

// Sets the sub-step as well, so a step starts at 0 unless the caller names a later entry point, as
// the ways back into Init do.
void Goto(ROUTINE& level, std::uint8_t step, std::uint8_t sub = 0) {
  level.Rno_1 = step;
  level.Rno_2 = sub;
}
void SetXY(RTN_3D& r, int x, int y) {
  r.x = static_cast<std::int16_t>(x);
  r.y = static_cast<std::int16_t>(y);
}

// Kept in the library states, so it lasts from frame to frame. The click count lies outside st3d,
// so the Clear at the start of Init does not touch it.
struct Status3dState {
  STATUS_3D_WK st3d;
  std::int8_t cursor_click_frame = 0;
};

// Polled rather than waited on: a sub-step returns while this is false and is tried again on the
// next frame.
bool FadeOver(const Korvex& k) { return k.Gwk.Fade_status2 == 0; }
const EvidenceLinks& Links(const Korvex& k) { return k.Evidence(); }
bool Tutorial12(const SUB_WINDOW_WK& sw) { return sw.tutorial == 1 || sw.tutorial == 2; }
bool Shown(const SUB_WINDOW_WK& sw, int n) { return (sw.obj_flag[static_cast<std::size_t>(n)] & SW_OBJ_FLAG_DISP) != 0; }

// The flag that records a kind's explanation; none for the kinds without one.
int ExplanationFlag(std::uint8_t kind) {
  // Kinds 1 and 2 share a flag, so an explanation read in one is not shown again in the other.
  if (kind == 1 || kind == 2) return ST3D_FLAG_TUTORIAL;
  return kind == 4 ? ST3D_FLAG_TUTORIAL4 : -1;
}
// Only asks. Init sets the flag after the screen is laid out, so tutorial3dInit and Init get the
// same answer during one entry.
bool ExplanationPending(Korvex& k, std::uint8_t kind) {
  const int flag = ExplanationFlag(kind);
  return flag >= 0 && !k.Flag_check(0, flag);
}

// Without the link the entry held before stays in place.
void RefreshEntry(Korvex& k, STATUS_3D_WK& st) {
  if (Links(k).Entry) st.evi = Links(k).Entry();
}

// Switching off clears only the enable bit and leaves the bounds; switching on writes them all
// again, so callers need not keep them.
void Window1(Korvex& k, bool on) {
  auto& reg = k.Reg;
  if (!on) {
    reg.DISPCNT2 &= ~kWindow1;
    return;
  }
  reg.WINOUT2 = 63;
  reg.WININ2 = 0x1F00;
  reg.WIN1H2 = 0x180;
  reg.WIN1V2 = 0x1080;
  reg.DISPCNT2 |= kWindow1;
}

void Monochrome(Korvex& k) {
  k.Color.Char_monochrome(16, 3);
  k.Color.Table_monochrome(0, 16, 3);
}

// The main window speaks again, the event block let go.
void MainWindowActive(Korvex& k) {
  // Also clears both text flags, so a caller that wants the main text back has to set them after
  // this call, as Close does.
  k.Message_active_win_set(0);
  k.Mess.Mess_trans_flag = 0;
  k.Gwk.Mess_move_flag = 0;
  k.Gwk.Event_flag = 0;
}
// The lower window speaks: the main one's text is not redrawn meanwhile.
void SubWindowSpeaks(Korvex& k) {
  k.Mess.Mess_trans_flag = 0;
  k.Message_active_win_set(1);
  k.Mess2.Mess_trans_flag = 1;
  k.Gwk.Mess_move_flag = 1;
}

// Exit starts at its sub-step 0, the fade out. The touch rectangles and the cursor go at once, so
// neither stays in use during the fade.
void ToExit(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SubwDelTpCheckRect(k, top);
  Slot(top, ST3D_CURSOR_SLOT).disp_off = 1;
  sw.busy = 3;
  Goto(top, ST3D_RO1_EXIT);
}

// Leaves for the exit when the view holds no model; true then.
bool ModelGone(Korvex& k, SUB_WINDOW_WK& sw) {
  // Exit copes with a null model, so this way out runs the same closing steps as an ordinary
  // leave.
  if (st3d_wk(k).pModel != nullptr) return false;
  plat::LogError("3D examination: no model is loaded; the view closes");
  ToExit(k, sw);
  return true;
}

// Picks one of three screens: the bare text layout while an explanation is due, controls without a
// back button for kind 3, and the ordinary controls for the rest. Kinds 1 and 2 stay monochrome
// until the flag for the found spot is set.
void tutorial3dInit(Korvex& k, SUB_WINDOW_WK& sw) {
  const std::uint8_t kind = sw.tutorial;
  if (ExplanationPending(k, kind)) {
    k.Mess_win_clear(k.Mess2);
    k.Mess_win_set2(k.Mess2, false);
    k.Reg.DISPCNT2 &= ~kBg1;
    LowerScreenLayout(k, kLayoutText);
    sw.bar_req = SW_BAR_REQ_IDLE;
    SetObjDispFlag(k, sw, SW_BTN_REQ_DISP_OFF);
    Monochrome(k);
    return;
  }
  LowerScreenLayout(k, kLayoutControls);
  SetObjDispFlag(k, sw, SW_BTN_REQ_STATUS_3D);
  if (kind == 3) {
    // HitTest reads this hidden button later to choose the tutorial's bars over the ordinary ones.
    OBJ_DISP_OFF(sw, kBtnBack);
    sw.bar_req = SW_BAR_REQ_TUTORIAL_3D;
    Monochrome(k);
    return;
  }
  sw.bar_req = SW_BAR_REQ_STATUS_3D;
  if (Tutorial12(sw) && !k.Flag_check(0, ST3D_FLAG_TUTORIAL2_FOUND)) Monochrome(k);
}

// The row whose model the view examines: a tutorial's own entry, else the detail's choice. A
// kind past the list is taken as no tutorial.
std::uint16_t ChosenModel(Korvex& k, SUB_WINDOW_WK& sw) {
  const auto& links = Links(k);
  // Checked before the kind indexes the table below. Clearing sw.tutorial here also makes the
  // later steps treat the view as an ordinary one.
  if (sw.tutorial >= ST3D_TUTORIAL_NOTE.size()) {
    plat::LogError("3D examination: tutorial " + std::to_string(sw.tutorial) + " is past the " +
                   std::to_string(ST3D_TUTORIAL_NOTE.size() - 1) + " kinds; taken as none");
    sw.tutorial = 0;
  }
  if (sw.tutorial == 0) return links.Get_evidence_id ? links.Get_evidence_id() : 0;
  const std::uint16_t row = ST3D_TUTORIAL_NOTE[sw.tutorial];
  // A row past the note table gives id 0 instead of a read beyond its end.
  const std::uint16_t id = row < k.Note_data_tbl.size() ? k.Note_data_tbl[row].objid : 0;
  // A number that does not fit the evidence side's byte is past its table as well.
  if (links.Set_evidence_id) links.Set_evidence_id(static_cast<std::uint8_t>(std::min<std::uint16_t>(id, 255)));
  // The caller gets the full 16-bit number while the evidence side gets the capped one: an id of
  // 300 is returned as 300 but handed over as 255, where a plain cast would have made it 44.
  return id;
}

// The entry is chosen first because Start takes no id. A failed or absent Start leaves pModel
// null, and false then sends Init to the exit.
bool LoadModel(Korvex& k, SUB_WINDOW_WK& sw, STATUS_3D_WK& st) {
  const auto& links = Links(k);
  st.model_id = ChosenModel(k, sw);
  k.Model.KX_Obj3dInit();
  k.Model.G3_ViewPort(128, 160, 768, 480);
  // Start refuses a row past the table and a model that is not there, logging either.
  const bool started = links.Start && links.Start();
  st.pModel = started && links.Model ? links.Model() : nullptr;
  RefreshEntry(k, st);
  return st.pModel != nullptr;
}

// The flags are stored before the motion is stopped, so Close can put back the state from before
// the view. be_saved tells Close that there is something to put back.
void StopPlayer(Korvex& k, STATUS_3D_WK& st) {
  auto* player = k.Obj.pPlayerWk;
  if (player == nullptr) return;
  if (k.Tantei.person_flag == 0 && (player->be_flag & kx::nitro::OBJ_WORK::BE_TRANS) == 0) return;
  st.be_flag = player->be_flag;
  st.be_saved = true;
  k.Obj.KX_ObjMotionStopEx(player, 0x81);
}

// The main window's text is kept off the upper screen while the view is open.
void KeepMessage(Korvex& k, STATUS_3D_WK& st) {
  if (k.Mess.Mess_trans_flag == 0) {
    st.mess_win = 0;
    return;
  }
  // The name is noted before the text is taken off, as Close needs it to rebuild the window.
  // mess_win is 1 only on this path and tells Close whether to do so.
  st.name_no = k.Gwk.win_name_no;
  st.name_set = k.Gwk.win_name_set;
  k.Mess.Mess_trans_flag = 0;
  std::fill(k.Bg1_buff.begin() + 464, k.Bg1_buff.begin() + 784, std::uint16_t{0});
  st.mess_win = 1;
  k.SetOffsetMessageManager(0, 0);
}

// Runs on the first entry and again after each examined spot, when Init is entered at sub-step 1.
// Whatever must happen once per visit belongs below the top.flag test.
void SetUpScreen(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  STATUS_3D_WK& st = st3d_wk(k);
  auto& reg = k.Reg;
  // Notes the background shown now, before the layouts below replace it.
  sw.sw_bg_no = k.Bgwk[0].Bg256_no;
  sw.Scan.flag = 0;
  reg.DISPCNT2 = (reg.DISPCNT2 & ~kBg1) | kBg2 | kBg3;
  for (int preset : {29, 31, 34}) k.Bg.Bgcnt_set(preset);
  reg.BG3HOFS2 = reg.BG3VOFS2 = 0;
  LowerScreenLayout(k, kLayoutView);
  if (st.pModel != nullptr) zoomHosei(k, st);
  tutorial3dInit(k, sw);
  for (std::size_t i = 0; i < st.dial_h.size(); ++i) calcDial_H(st.dial_h[i], static_cast<int>(i), 0);
  for (std::size_t i = 0; i < st.dial_v.size(); ++i) calcDial_V(st.dial_v[i], static_cast<int>(i), 0);
  top.ClearRtn3D();
  // Set after the clear, which would otherwise undo it. The text slot being off is also what lets
  // Draw show the slider and dials.
  Slot(top, ST3D_TEXT_SLOT).disp_off = Slot(top, ST3D_CURSOR_SLOT).disp_off = 1;
  // Done once per visit. A second pass would store the flags of an already stopped player, and
  // KeepMessage would find the text flag at 0 and reset mess_win, so the main text would not come
  // back. The pointing mode skips this part altogether.
  if (sw.point_3d == 1 || top.flag == 1) return;
  StopPlayer(k, st);
  KeepMessage(k, st);
  top.flag = 1;
}

// Moves the cursor a fifth of the remaining way each frame: x from 0 goes to 25, 45, 61 and so on.
// Whole-number division gives no step once the distance is below 5, so a place within 4 of home is
// set to home; without that the cursor would never arrive.
void Glide(SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  RTN_3D& c = Slot(top, ST3D_CURSOR_SLOT);
  const auto step = [](std::int16_t v, std::int16_t home) {
    const int next = v + (home - v) / 5;
    return static_cast<std::int16_t>(std::abs(next - home) <= 4 ? home : next);
  };
  c.x = step(c.x, kHomeX);
  c.y = step(c.y, kHomeY);
  if (c.x != kHomeX || c.y != kHomeY) return;
  // The cursor follows the target in Main, so the target has to start at the same place or the
  // cursor would drift off at once.
  SetXY(Slot(top, ST3D_TARGET_SLOT), kHomeX, kHomeY);
  // Init's sub-step 4 leaves busy and req alone in the pointing mode, so they are released here,
  // when the cursor has arrived.
  if (sw.point_3d == 1) {
    sw.busy = 0, sw.req = 0;
    Goto(top, ST3D_RO1_POINT);
  } else {
    Goto(top, ST3D_RO1_MAIN);
  }
}

// Sub-step 0 clears the record and loads the model, 1 lays out the screen, 2 and 3 wait for the
// buttons and the bar, 4 shows the cursor and 5 glides it home. Message comes back at 1 and
// TutorialStep at 4, so neither may rely on what 0 does.
void Init(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  STATUS_3D_WK& st = st3d_wk(k);
  switch (top.Rno_2) {
    case 0:
      if (!FadeOver(k)) return;
      st.Clear();
      k.Fade.Fade_set2(2, 0, 0, kFadeObjects);
      st.zoom = STATUS_3D_WK::ZOOM_MAX;
      top.flag = 0;
      // The pointing mode loads no model, so only the other modes can fail here. ModelGone finds
      // the null pointer, logs it and sends the level to Exit.
      if (sw.point_3d != 1 && !LoadModel(k, sw, st)) {
        ModelGone(k, sw);
        return;
      }
      top.Rno_2 = 1;
      [[fallthrough]];
    case 1:
      SetUpScreen(k, sw);
      top.Rno_2 = 2;
      return;
    case 2:
      if (CheckObjOut(sw)) top.Rno_2 = 3;
      return;
    case 3:
      if (!CheckObjIn(sw) || sw.bar_req != 0 || !FadeOver(k)) return;
      k.Fade.Fade_set2(1, 1, 1, kFadeObjects);
      if (ExplanationPending(k, sw.tutorial)) {
        // Marked as seen only now, after tutorial3dInit has used the unset flag to choose the text
        // layout.
        k.Flag_set(0, ExplanationFlag(sw.tutorial), 1);
        Slot(top, ST3D_TEXT_SLOT).disp_off = 0;
        Goto(top, ST3D_RO1_TUTORIAL);
        return;
      }
      top.Rno_2 = 4;
      return;
    case 4:
      if (!FadeOver(k)) return;
      if (sw.point_3d != 1) sw.busy = 0, sw.req = 0;
      Slot(top, ST3D_CURSOR_SLOT).disp_off = 0;
      // Starts the cursor at the left edge, from where the next sub-step glides it to the middle.
      SetXY(Slot(top, ST3D_CURSOR_SLOT), 0, 40);
      top.Rno_2 = 5;
      return;
    default:
      Glide(sw);
      return;
  }
}

// Needs a loaded model; Main calls it only after ModelGone has returned false. A drag has to begin
// on the knob and lasts until the release or until the touch leaves the slider's strip.
void Zoom(Korvex& k, STATUS_3D_WK& st) {
  st.zoom_plt.fill(0);
  const auto& tp = k.TpWk;
  if (st.drag[0] == 0 && k.TP_Check_On(0, static_cast<std::uint16_t>(st.zoom + 13), 32, 18)) st.drag[0] = 1;
  if (tp.state == TP_WK::TP_RELEASE || !k.TP_Check_On(0, 56, 32, 80)) st.drag[0] = 0;
  if (st.drag[0] != 0) {
    st.zoom_plt[2] = 1;
    // The knob's touch box starts at zoom + 13 and is 18 high, so its middle is at zoom + 22.
    // Taking 22 off centres the knob under the touch: y 100 gives zoom 78.
    st.zoom = static_cast<std::uint8_t>(tp.y - 22);
  } else {
    const bool away = (k.Joy.on & Korvex::PAD_BUTTON_X) != 0 || k.TP_Check_On(5, 33, 24, 24);
    const bool near = (k.Joy.on & Korvex::PAD_BUTTON_Y) != 0 || k.TP_Check_On(5, 136, 24, 24);
    // One unit a frame while held; with both directions held the two steps cancel out.
    if (away) --st.zoom, st.zoom_plt[0] = 1;
    if (near) ++st.zoom, st.zoom_plt[1] = 1;
  }
  // Holds for the drag and for the single steps alike, so the depth below is worked out from a
  // zoom within the limits.
  st.zoom = std::clamp(st.zoom, STATUS_3D_WK::ZOOM_MIN, STATUS_3D_WK::ZOOM_MAX);
  st.pModel->pos.z = ZoomDepth(st);
}

// One of the two dials: where it is touched, how far a turn of 180 degrees is dragged, the
// axis it turns the model about and its marks.
struct Dial {
  std::uint16_t x, y, w, h;
  int span;
  bool horizontal;
};
// Each span equals the length of its touch strip, so a drag across the whole dial is half a turn.
constexpr Dial kDialH{46, 152, 164, 28, 164, true}, kDialV{225, 42, 30, 100, 100, false};

// Turns the model by the drag since the last frame. The marks are moved only when at least a whole
// degree was turned.
void TurnDial(Korvex& k, STATUS_3D_WK& st, const Dial& dial) {
  std::uint8_t& dragged = st.drag[dial.horizontal ? 1 : 2];
  if (!k.TP_Check_On(dial.x, dial.y, dial.w, dial.h)) {
    dragged = 0;
    return;
  }
  const std::uint32_t now = dial.horizontal ? k.TpWk.x : k.TpWk.y;
  std::uint32_t& prev = dial.horizontal ? st.prev_x : st.prev_y;
  // The first touch becomes the starting point, so it gives a difference of 0 and the model does
  // not jump to the finger.
  if (dragged == 0) dragged = 1, prev = now;
  // Whole degrees, cut toward zero: 10 units along the horizontal dial give 10 * 180 / 164 = 10.
  const int d = (static_cast<int>(now) - static_cast<int>(prev)) * 180 / dial.span;
  prev = now;
  std::uint32_t& ang = dial.horizontal ? st.dial_angY : st.dial_angX;
  ang += static_cast<std::uint32_t>(d);
  if (d == 0) return;
  // Degrees to a 65536-part circle, turned the other way round: 10 degrees become -1820, which the
  // cast carries as a wrapped unsigned value.
  const auto turn = static_cast<std::uint32_t>(-(d * 65536 / 360));
  if (dial.horizontal) {
    kx::graphics::KX_QuatRotY(st.pModel->q, turn);
    for (std::size_t i = 0; i < st.dial_h.size(); ++i) calcDial_H(st.dial_h[i], static_cast<int>(i), ang);
  } else {
    kx::graphics::KX_QuatRotX(st.pModel->q, turn);
    for (std::size_t i = 0; i < st.dial_v.size(); ++i) calcDial_V(st.dial_v[i], static_cast<int>(i), ang);
  }
}

// The examine button and the bar follow the spot under the cross-hair.
void HitTest(Korvex& k, SUB_WINDOW_WK& sw, STATUS_3D_WK& st) {
  // Tests the place of the cursor, which trails behind the target, so a spot counts only when the
  // cross-hair itself has reached it.
  const RTN_3D& c = Slot(sw.Top(), ST3D_CURSOR_SLOT);
  st.hit = Links(k).EvidenceHitCheck ? Links(k).EvidenceHitCheck(c.x, c.y) : 0;
  const bool tutorialBar = sw.tutorial != 0 && !Shown(sw, kBtnBack);
  std::uint8_t bar = 0;
  if (st.hit != 0) {
    OBJ_DISP_ON(sw, kBtnExamine);
    bar = tutorialBar ? SW_BAR_REQ_TUTORIAL_3D_1 : SW_BAR_REQ_STATUS_3D_1;
  } else {
    OBJ_DISP_OFF(sw, kBtnExamine);
    bar = tutorialBar ? SW_BAR_REQ_TUTORIAL_3D : SW_BAR_REQ_STATUS_3D;
  }
  // Asked again each frame it would hold the lower screen busy.
  if (sw.Bar.prev_req != bar) sw.bar_req = bar;
}

// Shared by Main and by the demo of kind 4; both call it only with a spot under the cross-hair.
void gotoGetDemo(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  k.Se_play(kSeDecide);
  sw.busy = 3;
  Slot(top, ST3D_CURSOR_SLOT).disp_off = 1;
  SubwDelTpCheckRect(k, top);
  Goto(top, ST3D_RO1_GETDEMO);
}

// Enters Init past sub-step 0, so the model stays loaded and the record is not cleared.
void returnStatus3d(ROUTINE& top) { Goto(top, ST3D_RO1_INIT, 1); }

// The cursor moves before HitTest, so the spot is judged at the place drawn this frame. Leaving is
// checked ahead of examining: with both asked for in one frame, the view does not examine.
void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  if (ModelGone(k, sw)) return;
  ROUTINE& top = sw.Top();
  STATUS_3D_WK& st = st3d_wk(k);
  Zoom(k, st);
  sw_status_3d_cursor(k, sw);
  TurnDial(k, st, kDialH);
  TurnDial(k, st, kDialV);
  HitTest(k, sw, st);
  const bool leave = sw.req == SW_REQ_STATUS_3D_EXIT || (k.Joy.trg & Korvex::PAD_BUTTON_B) != 0;
  if (!leave) {
    if ((k.Joy.trg & Korvex::PAD_BUTTON_A) != 0 && st.hit != 0) gotoGetDemo(k, sw);
    return;
  }
  if (Tutorial12(sw)) {
    MainWindowActive(k);
    k.Message_set(sw.tutorial == 1 ? kMsgTutorial1Leave : kMsgTutorial2Leave);
  } else if (sw.tutorial == 3 || sw.tutorial == 4) {
    return;  // these tutorials end by their own demo
  }
  k.Se_play(kSeCancel);
  ToExit(k, sw);
  top.Rno_3 = 1;
}

// Plays the spot's demo, fades to the text layout and then starts its message in the lower window.
void GetDemo(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  STATUS_3D_WK& st = st3d_wk(k);
  const auto& links = Links(k);
  switch (top.Rno_2) {
    case 0:
      k.Message_active_win_set(0);
      k.Mess.Mess_trans_flag = 0;
      k.Gwk.Mess_move_flag = 0;
      k.Message_read(Korvex::MESS_TYPE_DETAIL);
      k.Gwk.Mess_active_win = 1;
      k.Mess2.Mess_trans_flag = 0;
      if (links.EvidenceDemoReset) links.EvidenceDemoReset();
      top.Rno_2 = 1;
      return;
    case 1:
      // A link that is not set counts as a finished demo, so the step cannot hang here.
      if (links.EvidenceDemoMain && !links.EvidenceDemoMain()) return;
      SetObjDispFlag(k, sw, SW_BTN_REQ_HIDE);
      k.Fade.Fade_set2(2, 1, 1, kFadeDemo);
      top.Rno_2 = 2;
      return;
    case 2:
      if (!FadeOver(k)) return;
      LowerScreenLayout(k, kLayoutText);
      sw.bar_req = SW_BAR_REQ_IDLE;
      Slot(top, ST3D_TEXT_SLOT).disp_off = 0;
      k.Fade.Fade_set2(1, 1, 1, kFadeDemo);
      top.Rno_2 = 3;
      return;
    default:
      k.Reg.BLDCNT2 = 0xB44;
      if (!FadeOver(k)) return;
      k.Reg.DISPCNT2 |= kBg1;
      sw.busy = 0;
      SubWindowSpeaks(k);
      // The entry is read again before its msgId is used, so the message belongs to the spot just
      // examined.
      RefreshEntry(k, st);
      k.Message_set(st.evi.msgId);
      Window1(k, true);
      // The kind 4 tutorial ends at its first examined spot. With the kind at 0, the way back
      // through Init brings the ordinary controls and Main accepts leaving.
      if (sw.tutorial == 4) {
        sw.tutorial = 0;
        Window1(k, false);
        k.Reg.DISPCNT2 &= ~kBg1;
      }
      Goto(top, ST3D_RO1_MESSAGE);
      return;
  }
}

const MESSAGE_WK& ActiveMess(const Korvex& k) { return k.Gwk.Mess_active_win != 0 ? k.Mess2 : k.Mess; }
// The loop status of the active window is taken as the end of its text.
bool MessageDone(const Korvex& k) { return (ActiveMess(k).status & Korvex::MES_ST_LOOP) != 0; }

// Sub-step 0 waits for the text and decides where to go next; sub-step 1 waits out the fade,
// resets the model's depth and returns to Init.
void Message(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  STATUS_3D_WK& st = st3d_wk(k);
  if (top.Rno_2 != 0) {
    if (!FadeOver(k)) return;
    if (st.pModel != nullptr) {
      st.pModel->pos.z = st.evi.i_pos.z + 2;  // two units further, as the handheld's depth counts
      zoomHosei(k, st);
    }
    returnStatus3d(top);
    return;
  }
  if (!FadeOver(k)) return;
  if (!MessageDone(k)) {
    base_button_proc2(k);
    return;
  }
  Window1(k, false);
  SubwDelTpCheckRect(k, top);
  RefreshEntry(k, st);
  if (sw.tutorial == 3 && st.evi.demoFunc) {
    Goto(top, ST3D_RO1_DEMO);
    return;
  }
  // The model is passed on with the place held in slot 2, and the pointer is dropped so that Exit
  // does not put the same model back a second time.
  if (sw.req == SW_REQ_FINGER && k.FingerEntry().Sw_FingerReq) {
    k.FingerEntry().Sw_FingerReq(k, st.pModel, top.rtn3d[2].x, top.rtn3d[2].y);
    st.pModel = nullptr;
    return;
  }
  sw.busy = 3;
  sw.req = 0;
  k.Reg.DISPCNT2 &= ~kBg1;
  k.Fade.Fade_set2(2, 1, 1, kFadeObjects);
  // This spot ends tutorial 2. The flag set here also stops tutorial3dInit from turning the view
  // monochrome later.
  if (sw.tutorial == 2 && st.evi.msgId == kTutorial2Spot) {
    MainWindowActive(k);
    k.Flag_set(0, ST3D_FLAG_TUTORIAL2_FOUND, 1);
    k.Message_set(kMsgTutorial2Found);
    Goto(top, ST3D_RO1_EXIT);
    return;
  }
  // For the other spots the view goes on: the fade begun above is awaited in sub-step 1.
  top.Rno_2 = 1;
  base_button_proc2(k);
}

void SpecialEffectOut(Korvex& k) {
  auto& g = k.Gwk;
  g.SpEf_status = 4, g.SpEf_time = 1, g.SpEf_speed = 1, g.SpEf_sw = 0, g.SpEf_timer = 0;
  g.Mess_move_flag = 1;
}

// Order matters here. The tutorial kind is read before it is cleared, the level's flag is reset
// while the level is still on top, and the saved text comes last because MainWindowActive clears
// the flags it sets.
void Close(Korvex& k, SUB_WINDOW_WK& sw) {
  STATUS_3D_WK& st = st3d_wk(k);
  // The level is counted from the stack, with 0 as the lowest: a stack of 5 gives 2, and 2 or less
  // gives 0.
  sw_bg_return(k, sw, sw.stack <= 2 ? 0 : sw.stack - 3);
  sw.Top().flag = 0;
  SetObjDispFlag(k, sw, SW_BTN_REQ_DISP_OFF);
  k.Fade.Fade_set2(1, 1, 1, kFadeObjects);
  if (sw.tutorial != 0) k.Fade.Fade_set(1, 1, 1, kFadeObjects);
  k.Message_active_win_set(1);
  k.Mess2.Mess_trans_flag = 0;
  MainWindowActive(k);
  // Kinds 1 and 2 drop the whole stack, while the others return to the level below.
  if (Tutorial12(sw)) {
    sw.stack = 0;
    SpecialEffectOut(k);
  } else {
    if (sw.tutorial == 3) SpecialEffectOut(k);
    SwPop(k, sw, false);
  }
  sw.tutorial = 0;
  // Only flags the entry stored go back: a view that never stopped the player (no model, the
  // pointing mode) would clear a present person's flags.
  if (auto* player = k.Obj.pPlayerWk; player != nullptr && k.Tantei.person_flag != 0 && st.be_saved)
    player->be_flag = st.be_flag;
  if (st.mess_win == 1) {
    k.Mess_win_set2(k.Mess, false);
    k.Mess_win_name_set(k.Mess, st.name_no, st.name_set);
    k.Mess.mess_win_rno = 0;
    k.Mess.Mess_trans_flag = 1;
    k.Gwk.Mess_move_flag = 1;
    k.Moji_restore_vram(k.Mess);
  }
  set_notes_tex(k, sw, 0);
}

// The model, the backgrounds and the textures are changed only after the fade out, and Close fades
// the screen in again.
void Exit(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  STATUS_3D_WK& st = st3d_wk(k);
  switch (top.Rno_2) {
    case 0:
      k.Fade.Fade_set2(2, 1, 1, kFadeObjects);
      top.Rno_2 = 1;
      return;
    case 1:
      if (!FadeOver(k)) return;
      // The pointer is null when loading failed or when Message passed the model on. It is cleared
      // after the put so that the model cannot be put back twice.
      if (st.pModel != nullptr) k.Model.KX_PutObj3d(st.pModel);
      st.pModel = nullptr;
      if (Links(k).End) Links(k).End();
      for (int preset : {24, 31, 26, 27}) k.Bg.Bgcnt_set(preset);
      k.Reg.BG3HOFS2 = k.Reg.BG3VOFS2 = 0;
      top.Rno_2 = 2;
      return;
    case 2:
      // The detail's textures come back at once; a refused record is logged there, and waiting
      // on it would hold the view for good.
      k.Tex.KX_PopTexture();
      LowerScreenLayout(k, kLayoutRecord);
      sw.Scan.flag = 1;
      top.Rno_2 = 3;
      return;
    default:
      Close(k, sw);
      return;
  }
}

// Kinds 1 and 2 show their text and wait for the request to end it; kind 4 starts its text and
// leaves the waiting to DemoKind4.
void TutorialStep(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  if (top.Rno_2 == 0) {
    if (!FadeOver(k)) return;
    k.Reg.DISPCNT2 |= kBg1;
    Window1(k, true);
    SubWindowSpeaks(k);
    sw.req = 0, sw.busy = 0;
    if (Tutorial12(sw)) {
      k.Message_set(kMsgTutorialText);
      top.Rno_2 = 1;
    } else if (sw.tutorial == 4) {
      k.Message_set(kMsgTutorial4Text);
      Goto(top, ST3D_RO1_DEMO);
    }
    return;
  }
  base_button_proc2(k);
  if (sw.req != SW_REQ_MESS_EXIT) return;
  // From here on the controls that tutorial3dInit held back are brought in, which is why Init can
  // be entered at sub-step 4 without laying out the screen again.
  Window1(k, false);
  k.Reg.DISPCNT2 &= ~kBg1;
  LowerScreenLayout(k, kLayoutControls);
  sw.bar_req = SW_BAR_REQ_STATUS_3D;
  sw.req = 0;
  SetObjDispFlag(k, sw, SW_BTN_REQ_STATUS_3D);
  Slot(top, ST3D_TEXT_SLOT).disp_off = 1;
  SubwDelTpCheckRect(k, top);
  Goto(top, ST3D_RO1_INIT, 4);
}

void Point(Korvex&, SUB_WINDOW_WK&) {}  // the script drives the pointing

// An unset link counts as done, so a demo step moves on instead of waiting for ever.
bool RunDemo(Korvex& k) {
  const auto& links = Links(k);
  return !links.EvidenceDemoMain || links.EvidenceDemoMain();
}

// Waits for the text, then for the demo, and then gives the player the cross-hair alone: no zoom,
// no dials and no way back, only button A on a spot.
void DemoKind4(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& top) {
  switch (top.Rno_2) {
    case 0:
      if (!MessageDone(k)) return;
      if (Links(k).EvidenceDemoSkipOff) Links(k).EvidenceDemoSkipOff();
      Window1(k, false);
      top.Rno_2 = 1;
      return;
    case 1:
      if (!RunDemo(k)) return;
      Slot(top, ST3D_CURSOR_SLOT).disp_off = 0;
      SetXY(Slot(top, ST3D_TARGET_SLOT), kHomeX, kHomeY);
      top.Rno_2 = 2;
      return;
    default:
      sw_status_3d_cursor(k, sw);
      HitTest(k, sw, st3d_wk(k));
      if ((k.Joy.trg & Korvex::PAD_BUTTON_A) != 0 && st3d_wk(k).hit != 0) gotoGetDemo(k, sw);
      return;
  }
}

// The first sub-step runs straight on into the demo, so no frame is lost. When the demo ends, the
// view closes with a message in the main window.
void DemoKind3(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& top) {
  if (top.Rno_2 == 0) {
    if (Links(k).EvidenceDemoSkipOff) Links(k).EvidenceDemoSkipOff();
    top.Rno_2 = 1;
  }
  if (!RunDemo(k)) return;
  sw.busy = 3, sw.req = 0;
  k.Reg.DISPCNT2 &= ~kBg1;
  k.Fade.Fade_set2(2, 1, 1, kFadeObjects);
  MainWindowActive(k);
  k.Message_set(kMsgTutorial3End);
  Goto(top, ST3D_RO1_EXIT);
}

// Only kinds 3 and 4 have a demo here; another kind goes to the exit instead of staying in this
// step.
void Demo(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  base_button_proc2(k);
  if (sw.tutorial == 4) DemoKind4(k, sw, top);
  else if (sw.tutorial == 3) DemoKind3(k, sw, top);
  else Goto(top, ST3D_RO1_EXIT);
}

using Step = void (*)(Korvex&, SUB_WINDOW_WK&);
// Indexed by Rno_1, so the order has to match the values of the ST3D_RO1_ constants; a new step
// needs both.
constexpr std::array<Step, 8> sw_status_3d_proc_tbl = {Init, Main, GetDemo, Exit, Message, TutorialStep, Point, Demo};

void Sprite(Korvex& k, std::uint8_t no, int x, int y, bool pressed = false) {
  k.Sprite.sprite_disp_flip(no, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0, 0, 0, 0, 0, pressed);
}

void Draw(Korvex& k, SUB_WINDOW_WK& sw) {
  const ROUTINE& top = sw.Top();
  if (top.Rno_0 != SW_STATUS_3D) return;  // popped this frame
  const STATUS_3D_WK& st = st3d_wk(k);
  // The controls are hidden while the text slot is on and in the pointing mode; the cursor and the
  // models below do not depend on this test.
  if (Slot(top, ST3D_TEXT_SLOT).disp_off != 0 && sw.point_3d != 1) {
    Sprite(k, 24, 24, 132, st.zoom_plt[0] != 0);
    Sprite(k, 25, 24, 544, st.zoom_plt[1] != 0);
    // Sprites are placed at four units to one touch unit: zoom 80 puts the knob at 80 * 4 + 64 =
    // 384.
    Sprite(k, 26, 40, st.zoom * 4 + 64, st.zoom_plt[2] != 0);
    // Only one dial is highlighted; the horizontal one wins when both are marked as dragged.
    if (st.drag[1] != 0) Sprite(k, 27, 464, 676);
    else if (st.drag[2] != 0) Sprite(k, 28, 956, 320);
    for (const VecS16& m : st.dial_h) Sprite(k, 51, m.x, m.y);
    for (const VecS16& m : st.dial_v) Sprite(k, 52, m.x, m.y);
  }
  const RTN_3D& c = Slot(top, ST3D_CURSOR_SLOT);
  if (c.disp_off == 0) k.Sprite.sprite_disp_line2(kx::nitro::RECT{kViewX, kViewY, kViewW, kViewH}, c.x, c.y, 2);
  k.Model.KX_DrawModels();
}

// A full circle is 65536, so 90 degrees give 16384 and negative angles give negative indexes.
int DegreesToIndex(int degrees) { return degrees * 65536 / 360; }

}  // namespace

STATUS_3D_WK& st3d_wk(Korvex& k) { return k.libraryStates.Get<Status3dState>().st3d; }
std::int8_t& sw_status_3d_cursor_click_frame(Korvex& k) {
  return k.libraryStates.Get<Status3dState>().cursor_click_frame;
}

// A larger zoom gives a smaller z: zoom 43 lies 10 units above the entry's own z, and zoom 105
// exactly on it, as (1050 - 430) / 62 = 10.
float ZoomDepth(const STATUS_3D_WK& st) {
  return st.evi.i_pos.z + (10 - (static_cast<float>(st.zoom) * 10 - 430) / 62);
}

// Sets the slider from the model's present depth, 105 when that equals the entry's z. The position
// is then worked out again from the rounded and limited zoom, so the model and the knob agree.
void zoomHosei(Korvex& k, STATUS_3D_WK& st) {
  if (st.pModel == nullptr) return;
  kx::graphics::OBJ3D_WORK& m = *st.pModel;
  const float z = 105 - (st.evi.i_pos.z - m.pos.z) * 62 / 10;
  st.zoom = static_cast<std::uint8_t>(std::clamp<float>(z, STATUS_3D_WK::ZOOM_MIN, STATUS_3D_WK::ZOOM_MAX));
  m.pos = {st.evi.i_pos.x, st.evi.i_pos.y, ZoomDepth(st)};
  k.Model.ResetModelAnimation(m);
}

// The marks stand 11 degrees apart and only the remainder of the angle shifts them, so the ring
// seems to turn without end. Mark 0 at angle 0 has a sine of -1: b is -79, x is (-79 + 124) * 4 =
// 180, and y comes from the first rim entry.
void calcDial_H(VecS16& mark, int idx, std::uint32_t ang) {
  const int s = kx::nitro::NitroFx::FX_SinIdx(DegreesToIndex(static_cast<int>(ang % 11) + idx * 11 - 90));
  const int b = (s * 79) >> 12;
  const int c = 79 - std::abs(b);
  const auto& rim = kx::tables::s2d00a_y_tbl;
  mark.x = static_cast<std::int16_t>((b + 124) * 4);
  mark.y = static_cast<std::int16_t>(rim[static_cast<std::size_t>(c) % rim.size()] * 4 + 64);
}

// The same for the upright dial, with 15 degrees between marks and a reach of 47. Here the sine
// gives y and the rim table x: mark 0 at angle 0 has y (-47 + 72) * 4 + 64 = 164.
void calcDial_V(VecS16& mark, int idx, std::uint32_t ang) {
  const int s = kx::nitro::NitroFx::FX_SinIdx(DegreesToIndex(idx * 15 + static_cast<int>(ang % 15) - 90));
  const int b = (s * 47) >> 12;
  const int c = 47 - std::abs(b);
  const auto& rim = kx::tables::s2d00b_x_tbl;
  mark.x = static_cast<std::int16_t>(rim[static_cast<std::size_t>(c) % rim.size()] * 4);
  mark.y = static_cast<std::int16_t>((b + 72) * 4 + 64);
}

// Moves the target by touch or keys and lets the cursor trail after it. A first click on the
// cursor sets c.flag, and a further click while it is set presses button A.
void sw_status_3d_cursor(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  RTN_3D& c = Slot(top, ST3D_CURSOR_SLOT);
  RTN_3D& t = Slot(top, ST3D_TARGET_SLOT);
  auto& taps = sw_status_3d_cursor_click_frame(k);
  // The 16 x 16 click box is centred on the cursor. Near the edge its corner is held at 0, as a
  // negative value would wrap to a huge unsigned one.
  const auto corner = [](int v) { return static_cast<std::uint16_t>(std::max(v - 8, 0)); };
  const bool click = k.TP_Check_Click(corner(c.x), corner(c.y), 16, 16);
  if (c.flag == 1) {
    if (click) {
      k.TpTouchButton(Korvex::PAD_BUTTON_A);
      c.flag = 0;
    }
    if (taps > ST3D_CLICK_MAX) taps = 0, c.flag = 0;
  }
  if (click) {
    c.flag = 1;
    ++taps;
  }
  // A touch in the view sets the target directly and the keys are then ignored; otherwise each
  // held key moves it one unit a frame within its own limits.
  if (k.TP_Check_On(kViewX, kViewY, kViewW, kViewH)) {
    SetXY(t, k.TpWk.x, k.TpWk.y);
  } else {
    const std::uint16_t on = k.Joy.on;
    if ((on & Korvex::PAD_KEY_LEFT) && t.x > 36) --t.x;
    if ((on & Korvex::PAD_KEY_RIGHT) && t.x < 220) ++t.x;
    if ((on & Korvex::PAD_KEY_UP) && t.y > 20) --t.y;
    if ((on & Korvex::PAD_KEY_DOWN) && t.y < 132) ++t.y;
  }
  // Like Glide, a fifth of the way each frame: 20 units off moves 4. At 4 or less the division
  // would give 0, so the cursor jumps onto the target.
  const auto follow = [](std::int16_t pos, std::int16_t target) {
    const int d = target - pos;
    return static_cast<std::int16_t>(std::abs(d) <= 4 ? target : pos + d / 5);
  };
  c.x = follow(c.x, t.x);
  c.y = follow(c.y, t.y);
}

// Drawing comes after the step, so it shows this frame's state and must allow for a step that has
// just popped the level.
void sw_status_3d(Korvex& k, SUB_WINDOW_WK& sw) {
  RunStep(k, sw_status_3d_proc_tbl, SW_STATUS_3D, sw.Top().Rno_1, k, sw);
  Draw(k, sw);
}

}  // namespace kx::subwindow
