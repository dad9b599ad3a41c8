/*
 * Lets the player point at a spot of a picture and sets the message that answers it. sw_point runs
 * one step a frame, chosen by Rno_1: Init, DownScroll and Appear open the window, Main moves the
 * pointer, and an exit request leads through Decide to UpScroll, which looks up the answer and
 * pops the window. Saving and scrolling leave Main and return to it through Back and LrScroll. The
 * steps share the level's rtn3d slots, 0 for the pointer and 1 to 4 for the closing frame, and
 * finger_pos, the eased position that is drawn and finally judged.
 */
#include "subwindow/sw_point.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "display/graphics/korvex_bg.h"
#include "engine/korvex.h"
#include "engine/quad_hit.h"
#include "engine/sub_window_req.h"
#include "platform/log.h"
#include "subwindow/sw_buttons.h"
#include "subwindow/sw_expl.h"
#include "subwindow/sw_obj_info.h"
#include "subwindow/sw_select_cursor.h"
#include "subwindow/sw_stack.h"
#include "tables/generated/cell_objects_data.h"
#include "engine/expl_under_links.h"

namespace kx::subwindow {

using namespace kx::engine;

namespace {

constexpr std::uint32_t kExplObj = 34;  // the explanation slide's object
constexpr std::uint32_t kDecideObj = 13;
constexpr std::uint8_t kSeScroll = 2, kSeDecide = 34, kSeDecideBrevan = 39;
// Serves both as the end mark of a false_ list and as an entry that means no message.
constexpr std::uint16_t kNoMessage = 0xFFFF;
// The numbers of SW_OBJ_BTN08 and SW_OBJ_BTN0A, used to index obj_flag and sw_obj_info_tbl.
constexpr int kLeftArrow = 7, kRightArrow = 8;
constexpr std::int16_t kPointerHomeX = 128, kPointerHomeY = 96;
// The picture's part of the lower screen, where a touch moves the pointer.
constexpr std::uint16_t kAreaX = 0, kAreaY = 8, kAreaW = 255, kAreaH = 168;

RTN_3D& Slot(ROUTINE& level, int n) { return level.rtn3d[static_cast<std::size_t>(n)]; }
RTN_3D& Pointer(ROUTINE& level) { return Slot(level, 0); }

// Resets the sub-step as well, since each step with stages expects to begin at Rno_2 = 0.
void Goto(ROUTINE& level, std::uint8_t step, std::uint8_t sub = 0) {
  level.Rno_1 = step;
  level.Rno_2 = sub;
}

kx::nitro::BG_WK& PointBg(Korvex& k) { return k.Bgwk[SW_POINT_BGWK_NO]; }
std::uint32_t Info(std::uint32_t bg) { return kx::nitro::KorvexBg::BG256_info(bg); }
// Either of the two low bits makes the picture scrollable; LrScroll then reads bit 0 for how far.
bool Scrolls(std::uint32_t bg) { return (Info(bg) & 3) != 0; }
// Tests the top bit of the info word by reading it as a sign.
bool Negative(std::uint32_t bg) { return static_cast<std::int32_t>(Info(bg)) < 0; }

// The message window's lower text rows.
void ClearLowerText(Korvex& k) { std::fill(k.Bg1_buff.begin() + 448, k.Bg1_buff.begin() + 768, std::uint16_t{0}); }

// The hook may be unset, in which case nothing is called.
void ExplUnderSet(Korvex& k) {
  if (k.ExplUnder().ExplUnderSet) k.ExplUnder().ExplUnderSet(k);
}
void ExplUnderKillAll(Korvex& k) {
  if (k.ExplUnder().ExplUnderKillAll) k.ExplUnder().ExplUnderKillAll(k);
}

void Init(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  RTN_3D& p = Pointer(top);
  p.Clear();
  // The pointer stays hidden until Appear has its buttons and slide in place.
  p.disp_off = 1;
  p.x = kPointerHomeX, p.y = kPointerHomeY;
  InitDBClick(sw);
  k.Mess.Mess_trans_flag = 0;
  ClearLowerText(k);
  Goto(top, SW_POINT_DOWN_SCROLL);
}

// Spreads the screen change over several frames by Rno_2: fade out, switch the layers, clear the
// message window, then hand over to Appear. The register writes of one stage count on those before
// it.
void DownScroll(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  auto& reg = k.Reg;
  switch (top.Rno_2) {
    case 0:
      // Remembers the picture's number, which SetAnswer needs to restore the picture at the end.
      sw.sw_bg_no = PointBg(k).Bg256_no;
      k.Fade.Fade_set2(2, 1, 2, 9);
      top.Rno_2 = 1;
      [[fallthrough]];
    case 1:
      // Nothing is switched until the fade has ended; the fallthrough makes this test in the very
      // frame that starts the fade.
      if (k.Gwk.Fade_status2 != 0) break;
      reg.DISPCNT2 &= ~0x400u;
      sw.Scan.flag = 0;
      k.Bgwk[1].Bg256_pos_x = PointBg(k).Bg256_pos_x;
      SetObjDispFlag(k, sw, SW_BTN_REQ_POINT);
      sw.bar_req = Scrolls(sw.sw_bg_no) ? SW_BAR_REQ_POINT_0 : SW_BAR_REQ_POINT_1;
      k.Bg.Bgcnt_set(12);
      reg.DISPCNT |= 0x400u;
      if (!Negative(PointBg(k).Bg256_no)) {
        reg.BG2CNT = static_cast<std::uint16_t>(reg.BG2CNT | 0x80);
        reg.BG1CNT2 = static_cast<std::uint16_t>(reg.BG1CNT2 | 0x80);
      } else {
        reg.BG2CNT = static_cast<std::uint16_t>(reg.BG2CNT & ~0x80);
        reg.BG1CNT2 = static_cast<std::uint16_t>(reg.BG1CNT2 & ~0x80);
      }
      k.Vram_trans_set_clear(3);
      top.Rno_2 = 2;
      break;
    case 2:
      reg.DISPCNT2 = (reg.DISPCNT2 & ~0xE00u) | 0x200u;
      sw.Scan.flag = 0;
      k.Fade.Fade_set2(1, 1, 0, 9);
      ExplUnderSet(k);
      reg.DISPCNT |= 0x6000u;
      // This bit stays set for the whole pointing and is cleared in UpScroll.
      k.Mess.status2 |= 0x4000u;
      k.Moji_plate_clear(k.Mess);
      k.Mess_win_clear(k.Mess);
      top.Rno_2 = 3;
      break;
    default:
      reg.DISPCNT &= ~0x6400u;
      reg.BG1VOFS2 = 0;
      reg.BG2VOFS = 319;
      reg.DISPCNT2 = (reg.DISPCNT2 & ~0x200u) | 0x800u;
      Goto(top, SW_POINT_APPEAR);
      k.Mess.Expl_ofs_y = 192;
      // Restarts the explanation slide, which Appear then advances each frame.
      sw.sw_expl_rtn_no = 0;
      break;
  }
}

// Snaps v to home once within d of it.
std::int16_t Snap(int v, int home, int d) { return static_cast<std::int16_t>(std::abs(v - home) <= d ? home : v); }

void Appear(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  RTN_3D& p = Pointer(top);
  auto& fx = k.Tantei.finger_pos_x;
  auto& fy = k.Tantei.finger_pos_y;
  switch (top.Rno_2) {
    case 0:
      // The slide reports its arrival in one frame only: kept, so that buttons still coming in
      // then do not hold the window for good.
      if (disp_sw_expl(k, sw, kExplObj) != 0) p.state = 1;
      // Goes on once the slide has arrived, the buttons are in and the bar request has been taken.
      if (p.state == 0 || !CheckObjIn(sw) || sw.bar_req != 0) break;
      p.disp_off = 0;
      // The finger starts at (0, 24) and covers a third of the remaining way each frame: x runs
      // 42, 70, 89, 102, 110, 116, 120 and then snaps to 128. Without the snap, integer division
      // would give 0 for the last 1 or 2 units and it would never arrive.
      fx = 0, fy = 24;
      top.Rno_2 = 1;
      break;
    case 1:
      fx = Snap(fx + (kPointerHomeX - fx) / 3, kPointerHomeX, 7);
      fy = Snap(fy + (kPointerHomeY - fy) / 3, kPointerHomeY, 5);
      if (fx == kPointerHomeX && fy == kPointerHomeY) top.Rno_2 = 2;
      break;
    default:
      // Input opens here; a request made during the entrance is thrown away.
      sw.busy = 0;
      sw.req = 0;
      SubwDelTpCheckRect(k, top);
      Goto(top, SW_POINT_MAIN);
      break;
  }
}

bool ArrowShown(const SUB_WINDOW_WK& sw, int n) {
  return (sw.obj_flag[static_cast<std::size_t>(n)] & SW_OBJ_FLAG_DISP) != 0;
}

// Moves the target in slot 0, not the drawn finger. The keys count when no touch lies in the
// picture area or TP_Check_Info answers 0 or more; otherwise the touch sets the target directly.
void PointerInput(Korvex& k, SUB_WINDOW_WK& sw, RTN_3D& p) {
  if (!k.TP_Check_On(kAreaX, kAreaY, kAreaW, kAreaH) || k.TP_Check_Info() >= 0) {
    const std::uint16_t on = k.Joy.on;
    if (on & Korvex::PAD_KEY_LEFT) p.x = static_cast<std::int16_t>(p.x - 3);
    if (on & Korvex::PAD_KEY_RIGHT) p.x = static_cast<std::int16_t>(p.x + 3);
    if (on & Korvex::PAD_KEY_UP) p.y = static_cast<std::int16_t>(p.y - 3);
    if (on & Korvex::PAD_KEY_DOWN) p.y = static_cast<std::int16_t>(p.y + 3);
    return;
  }
  const auto inside = [&k](int n) {
    const RECT& r = sw_obj_info_tbl[static_cast<std::size_t>(n)].rect;
    return k.TP_Check(Korvex::RECT{r.x, r.y, r.w, r.h});
  };
  // With either arrow shown, a touch on either arrow's rectangle leaves the target alone. With
  // both hidden those places belong to the picture.
  const bool onArrow = inside(kLeftArrow) || inside(kRightArrow);
  if ((ArrowShown(sw, kLeftArrow) || ArrowShown(sw, kRightArrow)) && onArrow) return;
  p.x = static_cast<std::int16_t>(k.TpWk.x);
  p.y = static_cast<std::int16_t>(k.TpWk.y);
}

// Closes a quarter of the gap per frame. From 100 to 120 it goes 105, 108, 111, 113, 114, 115,
// 116, then 120. The limit of 4 matters because a gap of 1 to 3 divided by 4 is 0.
std::int16_t Follow(std::int16_t pos, std::int16_t target) {
  const int d = target - pos;
  return static_cast<std::int16_t>(std::abs(d) <= 4 ? target : pos + d / 4);
}

void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  RTN_3D& p = Pointer(top);
  PointerInput(k, sw, p);
  // The target is clamped before the finger follows it, so held keys cannot push it beyond the
  // limits.
  p.x = std::clamp(p.x, SW_POINT_MIN_X, SW_POINT_MAX_X);
  p.y = std::clamp(p.y, SW_POINT_MIN_Y, SW_POINT_MAX_Y);
  k.Tantei.finger_pos_x = Follow(k.Tantei.finger_pos_x, p.x);
  k.Tantei.finger_pos_y = Follow(k.Tantei.finger_pos_y, p.y);
  // A request is handled before the scroll key, which is ignored in that frame.
  if (sw.req != 0) {
    SubwDelTpCheckRect(k, top);
    sw.busy = 3;
    switch (sw.req) {
      // The window resumes at SW_POINT_BACK after the save window, so that its buttons and bar are
      // asked for again before Main runs.
      case SW_REQ_SAVE: SwPush(sw, SwRno(SW_POINT, SW_POINT_BACK), SwRno(SW_SAVE)); break;
      case SW_REQ_POINT_EXIT: Goto(top, SW_POINT_DECIDE); break;
      default: DropRequest(k, sw); break;  // kept, it would hold the pointing for good
    }
    return;
  }
  if ((k.Joy.trg & Korvex::PAD_BUTTON_L) && Scrolls(PointBg(k).Bg256_no)) {
    k.Se_play(kSeScroll);
    Goto(top, SW_POINT_LR_SCROLL);
  }
}

void SetXY(RTN_3D& r, int x, int y) {
  r.x = static_cast<std::int16_t>(x);
  r.y = static_cast<std::int16_t>(y);
}

// Closes a frame from the screen's corners onto the finger in ten moves, then waits out 41 frames
// before the window goes away.
void Decide(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  RTN_3D &p = Pointer(top), &step0 = Slot(top, 1), &step1 = Slot(top, 2), &c0 = Slot(top, 3), &c1 = Slot(top, 4);
  const int fx = k.Tantei.finger_pos_x, fy = k.Tantei.finger_pos_y;
  switch (top.Rno_2) {
    case 0:
      p.disp_off = 1;
      p.timer = 10;
      // For a finger at (128, 96) the steps are (12, 9) and (-12, -9), so ten moves bring the
      // corners to (120, 90) and (136, 102).
      SetXY(step0, fx / 10, fy / 10);
      SetXY(step1, (fx - 256) / 10, (fy - 192) / 10);
      SetXY(c0, 0, 0);
      SetXY(c1, 256, 192);
      k.Obj.KX_ObjSet(kDecideObj);
      LoadCursorCorners(k);
      k.Se_play((k.Gwk.Status_flag[0] & Korvex::STSF_BREVAN) ? kSeDecideBrevan : kSeDecide);
      k.Mess.Mess_trans_flag = 0;
      ClearLowerText(k);
      k.Mess_win_clear(k.Mess);
      sw.sw_expl_rtn_no = SW_EXPL_RNO_EXIT;
      disp_sw_expl(k, sw, kExplObj);
      top.Rno_2 = 1;
      break;
    case 1:
      if (p.timer != 0) {
        SetXY(c0, c0.x + step0.x, c0.y + step0.y);
        SetXY(c1, c1.x + step1.x, c1.y + step1.y);
        --p.timer;
        break;
      }
      // Division dropped the remainders, so the corners are set exactly: (120, 88) and (136, 104)
      // in that example. This is the same 16 x 16 box that PointAnswerAt tests.
      SetXY(c0, fx - 8, fy - 8);
      SetXY(c1, fx + 8, fy + 8);
      k.Fade.Fade_set2(3, 1, 8, 31);
      p.timer = 41;
      top.Rno_2 = 2;
      break;
    default:
      if (p.timer > 0) --p.timer;
      if (p.timer == 0) Goto(top, SW_POINT_UP_SCROLL);
      break;
  }
}

// Turns the finger's screen position into a place on the picture by adding the scroll: scroll 128
// and finger 100 give 228. When there is no answer, no message is set.
void SetAnswer(Korvex& k, SUB_WINDOW_WK& sw) {
  kx::nitro::BG_WK& bg = PointBg(k);
  // The spot is read before the restore moves the picture back.
  const int px = bg.Bg256_pos_x + k.Tantei.finger_pos_x, py = bg.Bg256_pos_y + k.Tantei.finger_pos_y;
  k.Bg.Bg256_expansion_all(bg, sw.sw_bg_no);
  k.Bg.Bg256_set3(bg, sw.sw_bg_no, 0);
  if (const auto m = PointAnswerAt(k, k.Tantei.siteki_no, px, py)) k.Message_set(*m);
}

// Takes down in stages what DownScroll set up, then sets the answer and pops the window in the
// last one.
void UpScroll(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  auto& reg = k.Reg;
  switch (top.Rno_2) {
    case 0:
      reg.DISPCNT |= 0x6400u;
      reg.DISPCNT2 = (reg.DISPCNT2 & ~0x800u) | 0x200u;
      if (!Negative(sw.sw_bg_no)) {
        reg.BG1CNT2 = kx::nitro::NitroLayer::REG_G2_BG1CNT_FIELD(2, 0, 27, 1, 0, 0, 2);
        reg.BG1VOFS2 = 8;
      }
      top.Rno_2 = 1;
      break;
    case 1:
      reg.DISPCNT &= ~0x6000u;
      k.Mess.status2 &= ~0x4000u;
      ExplUnderKillAll(k);
      k.Gwk.SpEf_status = 4, k.Gwk.SpEf_sw = 0, k.Gwk.SpEf_timer = 0, k.Gwk.SpEf_time = 1, k.Gwk.SpEf_speed = 1;
      // The player object may not exist, so the flag is cleared only when it is found.
      if (auto* player = k.KX_FindObjWork(kx::tables::OBJID_PLAYER))
        player->be_flag &= ~static_cast<decltype(player->be_flag)>(0x100);
      k.Mess.Expl_ofs_y = 0;
      top.Rno_2 = 2;
      break;
    default:
      k.Bg.CharSet(0, 0, 0, 0);
      k.Bg.Bgcnt_set_cnt_bg_def_all();
      reg.DISPCNT &= ~0x400u;
      reg.DISPCNT2 = (reg.DISPCNT2 & ~0x200u) | 0x800u;
      reg.BG2VOFS = 0;
      reg.BG1VOFS2 = 0;
      reg.BLDCNT2 = 0x946;
      reg.BLDALPHA2 = 0x1F04;
      k.BgLayout.Sub_window_BG(0);
      k.BgLayout.Sub_window_BG(13);
      sw.Scan.flag = 1;
      k.Mess.status &= ~(Korvex::MES_ST_LOOP | Korvex::MES_ST_POINT_TO);
      SetAnswer(k, sw);
      k.Gwk.Mess_move_flag = 1;
      k.Mess.status &= ~Korvex::MES_ST_POINT_TO;
      k.Fade.Fade_set2(1, 1, 1, 8);
      // The pop comes last because top refers to the level being left.
      SwPop(k, sw, false);
      break;
  }
}

void Back(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  if (top.Rno_2 == 0) {
    SetObjDispFlag(k, sw, SW_BTN_REQ_POINT);
    sw.bar_req = SW_BAR_REQ_PLANE;
    top.Rno_2 = 1;
    return;
  }
  // The buttons and bar were asked for a frame earlier; pointing resumes once CheckObjOut agrees.
  if (CheckObjOut(sw)) Goto(top, SW_POINT_MAIN);
}

void LrScroll(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  kx::nitro::BG_WK& bg = PointBg(k);
  // The first frame picks the direction from the current end: right from 0, left from 128 or 256.
  // Movement starts the frame after.
  if (top.Rno_2 == 0) {
    if (bg.Bg256_pos_x == 0) {
      bg.Bg256_scroll_flag = 1;
      bg.Bg256_scroll_speed_x = 6;
    } else if (bg.Bg256_pos_x == 128 || bg.Bg256_pos_x == 256) {
      bg.Bg256_scroll_flag = 1;
      bg.Bg256_scroll_speed_x = static_cast<decltype(bg.Bg256_scroll_speed_x)>(250);  // -6 as a signed byte
    }
    sw.busy = 3;
    top.Rno_2 = 1;
    return;
  }
  k.BgScroll.BG256_main(bg);
  // The right end is 256 when bit 0 of the info is set, else 128. Between the two ends the step
  // repeats, with busy still at 3.
  const int right = (Info(bg.Bg256_no) & 1) ? 256 : 128;
  if (bg.Bg256_pos_x != 0 && bg.Bg256_pos_x != right) return;
  const bool atRight = bg.Bg256_pos_x == right;
  // The two arrows get opposite values, exchanged at each end, so they swap as the picture
  // arrives.
  SetObjFlagOne(sw, kLeftArrow, SW_OBJ_FLAG_DISP, atRight ? 0 : 1);
  SetObjFlagOne(sw, kRightArrow, SW_OBJ_FLAG_DISP, atRight ? 1 : 0);
  Goto(top, SW_POINT_MAIN);
  sw.busy = 0;
}

// Indexed by Rno_1, so the order must match the SW_POINT step numbers.
constexpr std::array<void (*)(Korvex&, SUB_WINDOW_WK&), 8> kSteps = {Init,   DownScroll, Appear, Main,
                                                                     Decide, UpScroll,   Back,   LrScroll};

// The frame that closes in on the spot, drawn while the window decides.
void DrawClosingFrame(Korvex& k, ROUTINE& top) {
  // Slots 3 and 4 hold no corners until Decide's first stage has run, which Rno_2 leaving 0 shows.
  if (top.Rno_1 != SW_POINT_DECIDE || top.Rno_2 == 0) return;
  const RTN_3D &c0 = Slot(top, 3), &c1 = Slot(top, 4);
  disp_cursor_corners(k, c0.x, c0.y, c1.x, c1.y);
}

}  // namespace

void InitDBClick(SUB_WINDOW_WK& sw) {
  auto& in = sw.Inspect;
  in.ins_timer = 0;
  in.ins_flag = 0;
  in.ins_off_x = 512;
  in.ins_off_y = 512;
  in.ins_drag_x = 0;
  in.ins_drag_y = 0;
}

// The first area that meets the box wins. point[0] belongs to true_ and point[i + 1] to false_[i];
// the last entry before the end mark has no area and answers all other spots. With false_ A, B, C,
// point[1] gives A, point[2] gives B and anything else C.
std::optional<std::uint16_t> PointAnswer(const kx::tables::EXPL_CK_DATA& q, const kx::nitro::RECT& box) {
  const auto answer = [](std::uint16_t m) { return m == kNoMessage ? std::nullopt : std::optional<std::uint16_t>(m); };
  if (ObjHitCheck2(box, q.point[0])) return answer(q.true_);
  const std::size_t n = q.false_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The list's end is its end mark: past the last entry there is no area to test.
    if (i + 1 == n || q.false_[i + 1] == kNoMessage) return answer(q.false_[i]);
    if (ObjHitCheck2(box, q.point[i + 1])) return answer(q.false_[i]);
  }
  // Reached when false_ is empty and the right area was missed.
  return std::nullopt;
}

std::optional<std::uint16_t> PointAnswerAt(const Korvex& k, unsigned siteki_no, int px, int py) {
  // A question number beyond the table is logged and gives no answer, so the table is not read out
  // of range.
  if (siteki_no >= k.expl_ck_data_tbl.size()) {
    plat::LogError("point window: question " + std::to_string(siteki_no) + " is past the " +
                   std::to_string(k.expl_ck_data_tbl.size()) + " questions; no answer");
    return std::nullopt;
  }
  // The box reaches 8 units either side of the spot: (228, 100) gives a corner at (220, 92), 16
  // wide and high.
  const kx::nitro::RECT box{static_cast<std::int16_t>(px - 8), static_cast<std::int16_t>(py - 8), 16, 16};
  return PointAnswer(k.expl_ck_data_tbl[siteki_no], box);
}

void sw_point(Korvex& k, SUB_WINDOW_WK& sw) {
  RunStep(k, kSteps, SW_POINT, sw.Top().Rno_1, k, sw);
  // Top is read after the step, since a push or pop may have changed which level is on top.
  ROUTINE& top = sw.Top();
  if (top.Rno_0 != SW_POINT) return;  // pushed or popped this frame
  DrawClosingFrame(k, top);
  // Decide hides the pointer through this flag, so the lines vanish while the frame closes in.
  if (Pointer(top).disp_off != 0) return;
  constexpr kx::nitro::RECT kPicture{0, 8, 255, 168};
  k.Sprite.sprite_disp_line2(kPicture, k.Tantei.finger_pos_x, k.Tantei.finger_pos_y, 1);
}

}  // namespace kx::subwindow
