/*
 * Runs the luminol game, one call of sw_luminol per frame, with Rno_1 choosing the step and Rno_2
 * the stage inside it. The path is Init, DownScroll, Main, Discovery if the stain is found,
 * UpScroll and Exit; game 4 passes through Tutorial before Main, and LrScroll leads from Main and
 * back. Init creates the work that the later steps read. Slots 0 and 1 of rtn3d hold the clouds
 * and slot 2 the cursor frame, but Discovery reuses slot 0 as its target. The panel is driven by
 * setting sw_expl_rtn_no, then calling guideCheck.
 */
#include "minigame/luminol.h"

#include <array>
#include <string>

#include "engine/step_table.h"
#include "engine/sub_window_req.h"
#include "minigame/mg_frame.h"
#include "platform/log.h"
#include "tables/engine/forensic_tables.h"
#include "tables/generated/engine_display_data.h"
#include "tables/generated/texture3d_paths_data.h"
#include "engine/minigame_window_links.h"
#include "engine/next_button_links.h"

namespace kx::minigame {

namespace {

using kx::engine::ROUTINE;
using kx::engine::RTN_3D;
using kx::nitro::KorvexBg;
namespace eng = kx::engine;

// Button sets, bar requests and panel states of the sub-window library, by number.
constexpr int BTN_LUMINOL = 16, BTN_DISP_OFF = 37;
// A request is finished when bar_req is back at 0, which the steps wait for.
constexpr std::uint8_t BAR_IDLE = 2, BAR_PLANE = 4;
constexpr std::int8_t EXPL_INIT = 0, EXPL_DISP_ON = 2, EXPL_EXIT = 10, EXPL_DISP_OFF = 20;
constexpr int OBJ_BTN_SCROLL_R = 7, OBJ_BTN_SCROLL_L = 8, OBJ_BTN_BACK = 16;
// Bit 15 is a mark on a picture number, not part of it; it is masked off before BG256_info or the
// package loader gets the number.
constexpr std::uint16_t BG_WIDE_MASK = 0x8000;
// The room picture the story screen keeps after the game.
constexpr std::uint16_t ROOM_AFTER = 240, ROOM_AFTER_GAME4 = 49;

// Dereferences without a test: Init has to have created the work, and sw_luminol tells StepRow
// when it is not there.
SUBW_LUMINOL_WORK& Work(Korvex& k) { return *sw_lumi(k); }
const kx::engine::MiniGameWindowLinks& Links(const Korvex& k) { return k.MiniGameWindow(); }
// Without the link the buttons count as arrived; otherwise the stages that wait for them would
// never go on.
bool ObjIn(const Korvex& k) { return !Links(k).CheckObjIn || Links(k).CheckObjIn(k.SwWk); }
bool ObjOut(const Korvex& k) { return !Links(k).CheckObjOut || Links(k).CheckObjOut(k.SwWk); }
void ObjOff(Korvex& k, int n) {
  if (Links(k).OBJ_DISP_OFF) Links(k).OBJ_DISP_OFF(k.SwWk, n);
}
void ObjOn(Korvex& k, int n) {
  if (Links(k).OBJ_DISP_ON) Links(k).OBJ_DISP_ON(k.SwWk, n);
}
// Rno_3 is left alone, so a step that uses it has to clear it itself.
void Goto(ROUTINE& top, std::uint8_t step) { top.Rno_1 = step, top.Rno_2 = 0; }
bool Faded(const Korvex& k) { return k.Gwk.Fade_status2 == 0; }
bool IsWide(std::uint32_t no) {
  return (KorvexBg::BG256_info(no & ~BG_WIDE_MASK) & (KorvexBg::BG_AT_SCROLL_R_L | KorvexBg::BG_AT_SCROLL_L_R)) != 0;
}
// A wide picture shows its other half (bit 15) by where the work stands.
std::uint32_t WideRule(Korvex& k, std::uint32_t no, std::int16_t pos) {
  const std::uint32_t info = KorvexBg::BG256_info(no & ~BG_WIDE_MASK);
  // BG_AT_SCROLL_L_R gets the mark at position 256, BG_AT_SCROLL_R_L at 0. The mark is added here
  // but never taken away.
  if (((info & KorvexBg::BG_AT_SCROLL_L_R) && pos == 256) || ((info & KorvexBg::BG_AT_SCROLL_R_L) && pos == 0))
    no |= BG_WIDE_MASK;
  if (info & (KorvexBg::BG_AT_SCROLL_R_L | KorvexBg::BG_AT_SCROLL_L_R)) k.Bg.Bgcnt_set(36);
  return no;
}
void Show(Korvex& k, int bg, std::uint32_t no) {
  k.Bg.Bg256_expansion_all(k.Bgwk[static_cast<std::size_t>(bg)], no);
  k.Bg.Bg256_set3(k.Bgwk[static_cast<std::size_t>(bg)], no, 0);
}
// The story and lower screens' layer controls and offsets of the game.
void ScreenControls(Korvex& k) {
  k.Bg.Bgcnt_set(10);
  Sw_G2dSetup(k, kx::tables::G2D_LUMINOL);
  // The layers on both screens follow the colour format of the story picture: bit 7 is cleared for
  // 16 colours and set otherwise.
  const bool sixteen = (KorvexBg::BG256_info(k.Bgwk[0].Bg256_no) & KorvexBg::BG_AT_16COLOR) != 0;
  if (sixteen) k.Reg.BG2CNT &= ~0x80u, k.Reg.BG1CNT2 &= ~0x80u;
  else k.Reg.BG2CNT |= 0x80u, k.Reg.BG1CNT2 |= 0x80u;
  k.Reg.BG2HOFS = 0, k.Reg.BG2VOFS = 0, k.Reg.BG1HOFS2 = 0, k.Reg.BG1VOFS2 = 192;
}
kx::nitro::NitroBgDrawer* StampLayer(Korvex& k) {
  auto* g = k.G2();
  // Null when there is no drawer or it has no extra layer, so callers must test it. The pointer is
  // borrowed; ownership stays where it is.
  return g && g->BGExtra ? g->BGExtra.get() : nullptr;
}

void Init(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_2) {
    case 0: {
      auto w = std::make_unique<SUBW_LUMINOL_WORK>();
      w->bgTextureHD = MakeHdTexture("luminol overlay");
      w->bgPixelsHD.assign(HD_PIXELS, Color32BlackClear);
      // w is empty after the move, so work, the pointer handed back, is used from here on.
      SUBW_LUMINOL_WORK* work = sw_lumi(k, std::move(w));
      // Paired with KX_PopTextureEx in Exit.
      k.KX_PushTextureEx(k.Tex.texRecInfo);
      top.ClearRtn3D();
      // A disp_off of 0 makes sw_luminol draw the frame, so it is set right after the slots are
      // cleared; Discovery turns the frame on later.
      top.rtn3d[2].disp_off = 1;
      for (auto& e : k.EfWk) e->Clear();
      k.Gwk.Mess_move_flag = 0;
      k.Fade.Fade_set2(8, 1, 1, 31);
      ApplyBGTexture(k, work->bgTextureHD, work->bgPixelsHD, -1);
      top.Rno_2 = 1;
      break;
    }
    case 1:
      if (!Faded(k)) return;
      sw.bank = 1;
      top.Rno_2 = 2;
      break;
    case 2: {
      SUBW_LUMINOL_WORK& w = Work(k);
      w.game_id = k.SwFlag;
      k.Tex.TexInit_forMiniGame();
      // Noted before the game number is tested, because Exit shows sw_bg_no again even for a game
      // that does not exist.
      sw.sw_bg_no = w.bg_no = k.Bgwk[0].Bg256_no;
      if (w.game_id >= LUMI_GAME_NUM) {
        // The tables hold five games: leave at once, with no closing message to show.
        plat::LogError("luminol game " + std::to_string(w.game_id) + " does not exist; the game ends");
        Goto(top, LUMI_EXIT);
        return;
      }
      if (w.game_id == 4) k.Tex.KX_LoadTexture(kx::tables::CKEY3D_TEX_EFF008, "eff008", 0);
      else k.Tex.KX_LoadTexture(kx::tables::CKEY3D_TEX_EFF008_D, "eff008_d", 0);
      sw.Scan.flag = 0;
      SetObjDispFlagSW(k, BTN_DISP_OFF);
      sw.bar_req = BAR_IDLE;
      Goto(top, LUMI_DOWN_SCROLL);
      break;
    }
    default: break;
  }
}

void DownScroll(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_LUMINOL_WORK& w = Work(k);
  switch (top.Rno_2) {
    case 0:
      // With a person on screen the fade gets 16 frames; without one, stage 1 does its work on its
      // first call.
      if (k.Tantei.person_flag) {
        k.CharFadeSet(12, 1);
        if (k.Obj.pPlayerWk) k.Obj.KX_ObjMotionStopEx(k.Obj.pPlayerWk, 129);
        top.timer0 = 16;
      } else {
        top.timer0 = 0;
      }
      k.Bg.Bg256_expansion_all(k.Bgwk[0], k.Bgwk[0].Bg256_no);
      k.Bg.Bg256_restore(k.Bgwk[0].Bg256_no);
      top.Rno_2 = 1;
      break;
    case 1: {
      if (top.timer0 != 0) {
        --top.timer0;
        return;
      }
      if (k.Tantei.person_flag) {
        k.CharFadeSet(1, 1);
        k.Color.Char_monochrome(16, 3);
      }
      k.Gwk.Bg3_freeze_flag = 0;
      ScreenControls(k);
      sw.sw_bg_no = WideRule(k, sw.sw_bg_no, k.Bgwk[0].Bg256_pos_x);
      std::uint32_t shown = sw.sw_bg_no;
      // Game 0 uses the room picture itself. The others take theirs from the table and keep it in
      // bg_no, which UpScroll shows again. The entry is dereferenced untested, relying on Init
      // having turned away numbers past the table.
      if (w.game_id != 0) shown = w.bg_no = *kx::tables::LumiUpperBg(w.game_id);
      // The loader gets the bare number, while Bg256_set3 gets the mark for the half as well.
      k.Bg.LoadBGDataFromPackage(k.Bgwk[1], shown & ~BG_WIDE_MASK);
      k.Bg.Bg256_set3(k.Bgwk[1], shown, 0);
      k.Reg.DISPCNT2 |= 0x200;
      k.Bgwk[1].Bg_trans_flag |= 4;
      k.Fade.Fade_set2(7, 1, 1, 31);
      top.Rno_2 = 2;
      break;
    }
    case 2:
      if (!Faded(k)) return;
      k.Reg.DISPCNT &= ~0x400u;
      k.Reg.DISPCNT2 = (k.Reg.DISPCNT2 & ~0x200u) | 0x800u;
      k.Bg.Bgcnt_set(3);
      k.Reg.BG2VOFS = 0;
      // Game 4 leaves out the buttons, the bar and the panel here; Tutorial brings them in after
      // its message.
      if (w.game_id != 4) {
        SetObjDispFlagSW(k, w.game_id == 0 ? BTN_LUMINOL : BTN_DISP_OFF);
        sw.bar_req = BAR_PLANE;
      }
      top.Rno_2 = 3;
      break;
    case 3:
      // The old buttons have to be out before the panel starts.
      if (!ObjOut(k)) return;
      if (w.game_id != 4) sw.sw_expl_rtn_no = EXPL_INIT;
      top.Rno_2 = 4;
      break;
    case 4:
      if (w.game_id != 4 && top.Rno_3 == 0) {
        if (!guideCheck(k, sw, w.game_id)) return;
        top.Rno_3 = 1;  // the panel has arrived; the buttons may still be coming
      }
      if (!ObjIn(k) || sw.bar_req != 0) return;
      k.Reg.BLDCNT2 = 0x0E41, k.Reg.BLDALPHA2 = 0x1F04;
      k.Reg.DISPCNT2 |= 0x100;
      // Requests that came in during the scroll are dropped, or Main could take an old one as the
      // order to leave.
      sw.req = 0, sw.busy = 0;
      // Tutorial uses the same latch and expects to find it at 0.
      top.Rno_3 = 0;
      Goto(top, w.game_id == 4 ? LUMI_TUTORIAL : LUMI_MAIN);
      break;
    default: break;
  }
}

bool SprayRunning(const ROUTINE& top) { return top.rtn3d[0].flag != 0 || top.rtn3d[1].flag != 0; }

void Spray(Korvex& k, SUB_WINDOW_WK& sw, SUBW_LUMINOL_WORK& w) {
  ROUTINE& top = sw.Top();
  // The pause between sprays sits in slot 0's timer, whichever slot the cloud takes.
  RTN_3D& cool = top.rtn3d[0];
  if (k.TP_Check_Click(LUMI_TP_X, LUMI_TP_Y, LUMI_TP_W, LUMI_TP_H) && cool.timer == 0) {
    // Two clouds at most: with both slots busy the click is dropped and no hit is counted.
    const int slot = top.rtn3d[0].flag == 0 ? 0 : top.rtn3d[1].flag == 0 ? 1 : -1;
    if (slot >= 0) {
      const int cx = k.TpWk.click_x, cy = k.TpWk.click_y;
      if (w.game_id != 0) {
        const auto* info = kx::tables::LumiCheckInfo(w.game_id);
        // The loop does not stop at a hit, so one click stamps every overlapping area under it. It
        // also ends with bldcnt, should the table be longer.
        for (int id = 0; info && id < info->chk_num && id < static_cast<int>(w.bldcnt.size()); ++id) {
          const auto& r = info->ptbl[static_cast<std::size_t>(id)];
          // Counts 0 to 2 still take a stamp, so an area gets three at most; the third brings area
          // 0 to the 3 that Main looks for. bgStamp runs before the count goes up and so sees the
          // number of earlier hits.
          if (AreaRangeCheck({r.x, r.y, r.w, r.h}, cx, cy) && w.bldcnt[static_cast<std::size_t>(id)] <= 2) {
            bgStamp(k, w, id);
            ++w.bldcnt[static_cast<std::size_t>(id)];
          }
        }
      }
      k.EfWk[static_cast<std::size_t>(slot)]->Clear();
      RTN_3D& s = top.rtn3d[static_cast<std::size_t>(slot)];
      s.x = static_cast<std::int16_t>(cx), s.y = static_cast<std::int16_t>(cy), s.flag = 1;
      cool.timer = LUMI_COOL_DOWN;
    }
  }
  // Also runs in the frame of the spray itself, so the next one is possible LUMI_COOL_DOWN frames
  // later at the earliest.
  if (cool.timer != 0) --cool.timer;
}

void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_LUMINOL_WORK& w = Work(k);
  switch (top.Rno_2) {
    case 0:
      // Stages 0 and 1 bring the panel on; play begins at stage 2.
      sw.sw_expl_rtn_no = EXPL_DISP_ON;
      top.Rno_2 = 1;
      return;
    case 1:
      if (guideCheck(k, sw, w.game_id)) top.Rno_2 = 2;
      return;
    default: break;
  }
  bool left = false;
  // The B button counts in game 0 alone; in the other games it takes the exit request.
  if (((k.Joy.trg & Korvex::PAD_BUTTON_B) && w.game_id == 0) || sw.req == eng::SW_REQ_LUMINOL_EXIT) {
    k.Se_play(3);
    sw.sw_expl_rtn_no = EXPL_DISP_OFF;
    guideCheck(k, sw, w.game_id);
    sw.req = 0;
    Goto(top, LUMI_UP_SCROLL);
    left = true;
  } else if (k.Joy.trg & Korvex::PAD_BUTTON_L) {
    // LrScroll does not run lumi_eff, so a cloud in flight would stand still through it; the
    // button is ignored until both slots are free.
    if (IsWide(sw.sw_bg_no) && !SprayRunning(top)) {
      k.Se_play(2);
      sw.sw_expl_rtn_no = EXPL_DISP_OFF;
      guideCheck(k, sw, w.game_id);
      Goto(top, LUMI_LR_SCROLL);
      left = true;
    }
  } else {
    Spray(k, sw, w);
  }
  // The clouds in flight; only the youngest is drawn.
  const int shown = YoungestCloud(k, top);
  for (int i = 0; i < 2; ++i) {
    RTN_3D& s = top.rtn3d[static_cast<std::size_t>(i)];
    // A true result means the cloud has ended and frees its slot for Spray. This also runs in the
    // frame that leaves the step.
    if (s.flag != 0 && lumi_eff(k, i, s.x, s.y, i == shown, w.game_id)) s.flag = 0;
  }
  // left stops a discovery from overriding the step chosen above in the same frame.
  if (!left && w.bldcnt[0] >= 3) {
    sw.sw_expl_rtn_no = EXPL_DISP_OFF;
    guideCheck(k, sw, w.game_id);
    Goto(top, LUMI_DISCOVERY);
    // Slot 0 is about to become Discovery's target rectangle, so no cloud may stay marked in it.
    top.rtn3d[0].flag = top.rtn3d[1].flag = 0;
    k.Se_play(159);
  }
}

// Moves an edge a quarter of the way; the last steps land on the target.
std::int16_t Approach(int from, int to) {
  // From 0 to 100 an edge goes to 25, then 43, then 57. A distance of 1 to 3 divides to 0 and is
  // covered at once, so the movement cannot stall short of its target.
  const int q = (to - from) / 4;
  return static_cast<std::int16_t>(q == 0 ? to : from + q);
}

// Closes the frame in on the stain, waits for the player to touch it and then shows the game's
// pictures one after another. A game without pictures goes straight on to UpScroll.
void Discovery(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_LUMINOL_WORK& w = Work(k);
  RTN_3D& target = top.rtn3d[0];
  RTN_3D& frame = top.rtn3d[2];
  auto full = [&frame] { frame.x = 0, frame.y = 16, frame.w = 255, frame.h = 176; };
  switch (top.Rno_2) {
    case 0: {
      w.bg_pos = k.Bgwk[1].Bg256_pos_x;
      for (int n : {OBJ_BTN_BACK, OBJ_BTN_SCROLL_R, OBJ_BTN_SCROLL_L}) ObjOff(k, n);
      sw.bar_req = BAR_IDLE;
      full();
      const auto* info = kx::tables::LumiCheckInfo(w.game_id);
      // Spray counts hits while looping over this same table, so info is set and chk_num is at
      // least 1 here. The last entry gives the rectangle to frame.
      w.chk_tbl = info->ptbl[static_cast<std::size_t>(info->chk_num - 1)];
      // Eight units are added on each side: an area at x 50 with width 40 gives x 42 and width 56.
      target.x = static_cast<std::int16_t>(w.chk_tbl.x - 8), target.y = static_cast<std::int16_t>(w.chk_tbl.y - 8);
      target.w = static_cast<std::int16_t>(w.chk_tbl.w + 16), target.h = static_cast<std::int16_t>(w.chk_tbl.h + 16);
      target.timer = 20;
      // From here on w.timer is not a countdown but the index of the picture that stages 5 and 6
      // show.
      w.timer = 0;
      top.Rno_2 = 1;
      break;
    }
    case 1:
      if (target.timer != 0) {
        --target.timer;
        return;
      }
      frame.disp_off = 0;
      top.Rno_2 = 2;
      break;
    case 2: {
      const int l = frame.x, t = frame.y, r = frame.x + frame.w, b = frame.y + frame.h;
      const int tl = target.x, tt = target.y, tr = target.x + target.w, tb = target.y + target.h;
      if (l == tl && t == tt && r == tr && b == tb) {
        frame.timer = 40;
        top.Rno_2 = 3;
        return;
      }
      // The four edges move, not position and size: the left edge can then shift without dragging
      // the right one, and the size is worked out from the new edges.
      const std::int16_t nl = Approach(l, tl), nt = Approach(t, tt), nr = Approach(r, tr), nb = Approach(b, tb);
      frame.x = nl, frame.y = nt, frame.w = static_cast<std::int16_t>(nr - nl), frame.h = static_cast<std::int16_t>(nb - nt);
      break;
    }
    case 3:
      // Hidden for 4 frames in every 16.
      frame.disp_off = (k.Gwk.System_timer & 0xC) == 0 ? 1 : 0;
      if (frame.timer != 0) {
        --frame.timer;
        return;
      }
      // There is no time limit: the stage stays, with the frame blinking, until the target is
      // touched.
      if (k.TP_Check_On(static_cast<std::uint16_t>(target.x), static_cast<std::uint16_t>(target.y),
                        static_cast<std::uint16_t>(target.w), static_cast<std::uint16_t>(target.h))) {
        k.Se_play(2);
        frame.timer = 30;
        top.Rno_2 = 4;
      }
      break;
    case 4:
      frame.disp_off = 0;
      if (frame.timer != 0) {
        --frame.timer;
        return;
      }
      frame.disp_off = 1;
      k.Reg.DISPCNT2 &= ~0x400u;
      // The stamp layer, if there is one, is reset before stage 5 shows the first picture.
      if (auto* layer = StampLayer(k)) layer->Reset();
      top.Rno_2 = 5;
      break;
    case 5: {
      const auto pictures = kx::tables::LumiPictures(w.game_id);
      k.Se_play(59);
      // Stage 6 is reached only past this test, which is why it uses the list without one.
      if (!pictures || pictures->empty()) {
        sw.sw_expl_rtn_no = EXPL_DISP_OFF;
        guideCheck(k, sw, w.game_id);
        Goto(top, LUMI_UP_SCROLL);
        return;
      }
      k.Fade.Fade_set2(3, 1, 8, 46);
      Show(k, 1, (*pictures)[w.timer]);
      full();
      frame.timer = 20;
      top.Rno_2 = 6;
      break;
    }
    case 6: {
      if (!Faded(k)) return;
      if (frame.timer != 0) {
        --frame.timer;
        return;
      }
      ++w.timer;
      const auto pictures = kx::tables::LumiPictures(w.game_id);
      // With three pictures, indexes 0, 1 and 2 are shown and 3 ends the series.
      if (w.timer >= pictures->size()) {
        sw.sw_expl_rtn_no = EXPL_DISP_OFF;
        guideCheck(k, sw, w.game_id);
        Goto(top, LUMI_UP_SCROLL);
      } else {
        top.Rno_2 = 5;
      }
      break;
    }
    default: break;
  }
}

// Takes the picture back to the story screen and sets sw_bg_no to the room that Exit will show.
void UpScroll(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_LUMINOL_WORK& w = Work(k);
  switch (top.Rno_2) {
    case 0:
      // Game 4 puts its own room picture on the story screen at once; the others show bg_no again
      // below, in the half given by the current position.
      if (w.game_id == 4) {
        Show(k, 0, ROOM_AFTER_GAME4);
        k.Reg.DISPCNT &= ~0x800u;
      } else {
        Show(k, 1, WideRule(k, w.bg_no, k.Bgwk[1].Bg256_pos_x));
      }
      k.Reg.DISPCNT &= ~0x100u;
      k.Reg.DISPCNT2 |= 0x200;
      k.Bg.Bgcnt_set(10);
      k.Bg.Bgcnt_set(6);
      ScreenControls(k);
      top.Rno_2 = 1;
      break;
    case 1:
      // The rest waits until the upper picture stands at offset 0.
      if (k.Reg.BG2VOFS != 0) return;
      if (w.game_id != 2) k.Color.Char_monochrome(0, 3);
      if (w.game_id < 2) k.CharFadeSet(1, 1);
      k.Bg.Sce_Ryuchijo_set(0);
      top.Rno_2 = 2;
      break;
    case 2:
      k.Reg.DISPCNT = (k.Reg.DISPCNT & ~0xC00u) | 0x800u;
      // Games 2 and 3 keep the number already in sw_bg_no.
      if (w.game_id == 4) sw.sw_bg_no = ROOM_AFTER_GAME4;
      else if (w.game_id <= 1) sw.sw_bg_no = ROOM_AFTER;
      Show(k, 0, sw.sw_bg_no);
      Goto(top, LUMI_EXIT);
      break;
    default: break;
  }
}

void Exit(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_LUMINOL_WORK& w = Work(k);
  // False for a number that Init turned away, for which no closing message may be looked up.
  const bool known = w.game_id < LUMI_GAME_NUM;
  switch (top.Rno_2) {
    case 0:
      k.Fade.Fade_set2(2, 1, 1, 14);
      top.Rno_2 = 1;
      break;
    case 1:
      if (!Faded(k)) return;
      sw.sw_expl_rtn_no = EXPL_EXIT;
      guideCheck(k, sw, w.game_id);
      sw.bank = 2;
      top.Rno_2 = 2;
      break;
    case 2:
      // Tried again each frame until it succeeds; nothing below runs before the pushed textures
      // are back.
      if (!k.KX_PopTextureEx(&k.Tex.texRecInfo)) return;
      k.Bg.Bgcnt_set_cnt_bg_def_all();
      k.Bgwk[0].Bg256_subwin_flag = 0, k.Bgwk[1].Bg256_subwin_flag = 0;
      k.Mess_win_clear(k.Mess);
      k.Mess_win_set2(k.Mess, false);
      // Game 0 goes to its fixed room picture; for the others the half is worked out again from
      // the current position.
      Show(k, 0, w.game_id == 0 ? ROOM_AFTER : WideRule(k, sw.sw_bg_no, k.Bgwk[0].Bg256_pos_x));
      k.BgLayout.Sub_window_BG(0);
      k.BgLayout.Sub_window_BG(13);
      sw.Scan.flag = 1;
      k.Reg.DISPCNT |= 0x800u;
      k.Reg.DISPCNT &= ~0x200u;
      k.Reg.DISPCNT2 &= ~0x200u;
      k.Reg.DISPCNT2 |= 0x400u | 0x800u;
      top.Rno_2 = 3;
      break;
    case 3:
      k.Fade.Fade_set2(1, 1, 1, 14);
      top.Rno_2 = 4;
      break;
    case 4:
      if (!Faded(k)) return;
      k.Gwk.Mess_active_win = 0;
      if (known) k.Message_set(*kx::tables::LumiCloseMessage(w.game_id));
      sw.tantei_tukituke = 0;
      k.Gwk.save_wait = 1;
      k.Gwk.Mess_move_flag = 1;
      // This empties the stack, but top still refers to the game's own level.
      sw.req = 0, sw.stack = 0, sw.busy = 0;
      // In this mode the base level and the main routine both begin again from their first stage;
      // in other modes the caller's routine numbers stay untouched.
      if (k.Gwk.Rno_0 == Korvex::RNO0_TANTEI) {
        ROUTINE& base = sw.Rtn[0];
        base.Rno_0 = eng::SW_TANTEI, base.Rno_1 = 0, base.Rno_2 = 0, base.Rno_3 = 0;
        Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
      }
      k.Mess.mess_win_rno = 0;
      // Comes last, after the final use of w.
      Sw_HeapFree(k);
      break;
    default: break;
  }
}

// Shows the lesson of game 4: a message runs, stops for a sample cloud when asked to, and at its
// end the panel and the buttons come in before play starts.
void Tutorial(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_LUMINOL_WORK& w = Work(k);
  switch (top.Rno_2) {
    case 0:
      if (!ObjIn(k) || sw.bar_req != 0) return;
      k.Bg.Bgcnt_set(30);
      k.Gwk.Mess_active_win = 1;
      k.Mess2.Mess_trans_flag = 1;
      k.Gwk.Mess_move_flag = 1;
      k.Message_read(Korvex::MESS_TYPE_LUMINOL);
      k.Message_set(128);
      // The handle is kept because the area has to be deleted when the message ends; if tp_no is
      // full, no area is made.
      if (top.tp_cnt < top.tp_no.size())
        top.tp_no[top.tp_cnt++] = k.EntryTpCheckRectAuto(0, 0, 255, 192, "TpTouchFastMessage", 1);
      top.Rno_2 = 1;
      break;
    case 1:
      if (k.NextButton().base_button_proc2) k.NextButton().base_button_proc2(k);
      // The stage waits on sw.req: one request plays the sample cloud and returns here, the other
      // ends the lesson.
      if (sw.req == eng::SW_REQ_LUMINOL_ANM) {
        k.EfWk[0]->Clear();
        top.rtn3d[0].x = k.Gwk.Language_flag == 0 ? 80 : 160;
        top.rtn3d[0].y = 64;
        top.Rno_2 = 2;
      } else if (sw.req == eng::SW_REQ_MESS_EXIT) {
        for (int i = 0; i < top.tp_cnt; ++i) k.DeleteTpCheckRect(top.tp_no[static_cast<std::size_t>(i)]);
        top.tp_cnt = 0;
        SetObjDispFlagSW(k, BTN_DISP_OFF);
        // Now the panel and the bar that DownScroll left out come in; stage 4 waits for both.
        sw.sw_expl_rtn_no = EXPL_INIT;
        sw.bar_req = BAR_PLANE;
        sw.req = 0;
        top.Rno_2 = 4;
      }
      break;
    case 2:
      if (lumi_eff(k, 0, top.rtn3d[0].x, top.rtn3d[0].y, true, w.game_id)) {
        // The lesson's end may have come while the cloud ran: it is kept for the next frame.
        if (sw.req == eng::SW_REQ_LUMINOL_ANM) sw.req = 0;
        top.Rno_2 = 1;
      }
      break;
    case 4:
      // The panel reports its arrival in one frame only: kept until the buttons are in too.
      if (top.Rno_3 == 0 && guideCheck(k, sw, w.game_id)) top.Rno_3 = 1;
      if (top.Rno_3 == 0 || !ObjIn(k) || sw.bar_req != 0) return;
      // Main starts at its stage 0 here, so it still switches the panel's display on.
      Goto(top, LUMI_MAIN);
      top.Rno_3 = 0;
      break;
    default: break;
  }
}

void LrScroll(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  auto& bg = k.Bgwk[1];
  switch (top.Rno_2) {
    case 0:
      // The half mark is dropped while the picture scrolls; the last argument below depends on the
      // side it starts from.
      sw.sw_bg_no &= ~BG_WIDE_MASK;
      k.Bg.Bg256_set_ex(bg, sw.sw_bg_no, bg.Bg256_pos_x != 0 ? 16 : 32);
      top.Rno_2 = 1;
      break;
    case 1:
      bg.Bg256_scroll_flag = 1;
      // From position 0 the speed is 6, from the other side -6, so one step serves both
      // directions.
      bg.Bg256_scroll_speed_x = bg.Bg256_pos_x == 0 ? 6 : -6;
      top.Rno_2 = 2;
      break;
    case 2:
      k.BgScroll.BG256_main(bg);
      // BG256_main moves the picture and the flag going back to 0 is the sign that it has arrived.
      if (bg.Bg256_scroll_flag != 0) return;
      if (bg.Bg256_pos_x >= 256) ObjOn(k, OBJ_BTN_SCROLL_R), ObjOff(k, OBJ_BTN_SCROLL_L);
      else ObjOff(k, OBJ_BTN_SCROLL_R), ObjOn(k, OBJ_BTN_SCROLL_L);
      sw.busy = 0;
      Goto(top, LUMI_MAIN);
      // Set after Goto, which clears it: 2 goes straight back into play, past the two panel
      // stages.
      top.Rno_2 = 2;
      break;
    default: break;
  }
}

using Step = void (*)(Korvex&, SUB_WINDOW_WK&);
// By Rno_1 of the game's level; no step of the game selects the holes.
constexpr std::array<Step, 11> kSteps = {Init, DownScroll, Main, Discovery, nullptr, nullptr,
                                         UpScroll, Tutorial, Exit, nullptr, LrScroll};

}  // namespace

void sw_luminol(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  const std::uint8_t step = top.Rno_1;
  // Init creates the work, so it may run without one; the other steps may not. If StepRow gives no
  // row, nothing runs and no frame is drawn in this call.
  const bool ready = step == LUMI_INIT || sw_lumi(k) != nullptr;
  const Step* row = kx::engine::StepRow(kx::engine::StepReportsOf(k.libraryStates), kSteps, step, {"luminol step"}, ready);
  if (!row) return;
  (*row)(k, sw);
  // Read after the step, so a frame that Discovery has just moved is drawn in the same call. top
  // was bound at the start and still means the game's level after Exit has set the stack to 0.
  const RTN_3D& frame = top.rtn3d[2];
  if (frame.disp_off == 0)
    k.Sprite.sprite_disp_cursor({frame.x, frame.y, frame.w, frame.h}, 0, 1);
}

bool guideCheck(Korvex& k, SUB_WINDOW_WK& sw, std::uint8_t game_id) {
  // Without the link the answer is true, so that no stage waits for a panel that cannot come.
  if (!Links(k).disp_sw_expl) return true;
  // A non-zero result is passed on as true, and the waiting stages take it as the panel having
  // arrived. Callers set sw_expl_rtn_no first when they want a new state.
  return Links(k).disp_sw_expl(k, sw, game_id == 4 ? 36 : 46) != 0;
}

}  // namespace kx::minigame
