/*
 * Runs the footprint game as a state machine: Sw_Ashiato finds the game's level on the sub-window
 * stack and calls the step that Rno_1 selects, while Rno_2 counts the sub-steps inside it.
 * ashiatoInit creates the work record that the later steps fetch through sw_ashi, so it has to run
 * first. Messages are a detour: mesSet stores where to resume, and ashiatoMess jumps back there
 * once the text has ended. Whichever way the game ends, ashiatoExit restores the display, releases
 * the cells and models and hands control back to the investigation.
 */
#include "minigame/ashiato.h"

#include <array>
#include <string>

#include "engine/step_table.h"
#include "engine/sub_window_req.h"
#include "minigame/ashiato_image.h"
#include "minigame/comparison.h"
#include "minigame/mg_frame.h"
#include "platform/log.h"
#include "tables/display/picture_keys.h"
#include "tables/engine/forensic_tables.h"
#include "tables/generated/bgd_keys_data.h"
#include "tables/generated/engine_display_data.h"
#include "engine/minigame_window_links.h"
#include "engine/sub_window_links.h"
#include "engine/next_button_links.h"

namespace kx::minigame {

namespace {

using kx::engine::ROUTINE;
namespace eng = kx::engine;

constexpr int BTN_FINGER = 17, BTN_FINGER_SELECT = 18, BTN_DISP_OFF = 37, OBJ_BTN29 = 20;
constexpr std::uint8_t BAR_IDLE = 2, BAR_SELECT_1 = 70, BAR_SELECT_2 = 72, BAR_SELECT_3 = 74, BAR_MAIN = 76;
using kx::engine::SW_HUMAN;
constexpr std::uint32_t OBJ_PICON = 264, SEQ_PICON = 959, SEQ_PORTION_RESET = 962;
// The real prints' rectangles on the scene, by game id.
constexpr std::array<Korvex::RECT, 3> kPrintRects = {{{0, 0, 0, 0}, {234, 132, 26, 26}, {117, 48, 26, 26}}};
constexpr std::array<std::uint32_t, 3> kNamePlates = {9, 5, 4};
constexpr std::uint16_t UPPER_AFTER = 229, UPPER_AFTER_GAME1 = 121;

const kx::engine::MiniGameWindowLinks& Links(const Korvex& k) { return k.MiniGameWindow(); }
// An unbound check counts as "buttons are out", so a step waiting on it does not wait forever.
bool ObjOut(const Korvex& k) { return !Links(k).CheckObjOut || Links(k).CheckObjOut(k.SwWk); }
void ObjOn(Korvex& k, int n) {
  if (Links(k).OBJ_DISP_ON) Links(k).OBJ_DISP_ON(k.SwWk, n);
}
void ObjOff(Korvex& k, int n) {
  if (Links(k).OBJ_DISP_OFF) Links(k).OBJ_DISP_OFF(k.SwWk, n);
}
// Steps that start a fade poll this on later frames before they change what is on screen.
bool Faded(const Korvex& k) { return k.Gwk.Fade_status2 == 0; }
void Goto(ROUTINE& top, std::uint8_t step, std::uint8_t sub = 0) { top.Rno_1 = step, top.Rno_2 = sub; }
// The level the game runs on: the profile list may lie above it while the player presents.
ROUTINE& GameLevel(SUB_WINDOW_WK& sw) {
  // Searches from the top of the stack downwards, so a list pushed above the game does not hide
  // it. When no level belongs to the game, the top level is used.
  for (int i = sw.stack; i >= 0; --i)
    if (sw.Rtn[static_cast<std::size_t>(i)].Rno_0 == SW_ASHIATO) return sw.Rtn[static_cast<std::size_t>(i)];
  return sw.Top();
}
eng::MESSAGE_WK& ActiveMess(Korvex& k) { return k.Gwk.Mess_active_win != 0 ? k.Mess2 : k.Mess; }
void SetBar(SUB_WINDOW_WK& sw, ROUTINE& top, std::uint8_t bar) {
  // The bar is asked once per change, not every frame the pointer stays.
  if (top.rtn3d[1].state == bar) return;
  // The last bar asked for is remembered in the level's second panel record. Code that writes
  // bar_req directly bypasses this memory, so it must set the state too if SetBar is to know about
  // it.
  top.rtn3d[1].state = bar;
  sw.bar_req = bar;
}
void DrawMarkers(Korvex& k, SUBW_ASHIATO_WORK& w) {
  // Sequence 0 marks a slot without a marker.
  for (auto& c : w.piconCell)
    if (c.seqId != 0) {
      k.KX_CellAnimSeqMove(c);
      k.KX_CellAnimRegistOT(c);
    }
}
void FreeMarkers(Korvex& k, SUBW_ASHIATO_WORK& w) {
  for (auto& c : w.piconCell) k.KX_CellAnimFree(c);
}
void DrawTools(Korvex& k, SUBW_ASHIATO_WORK& w, bool place) {
  // With place set, the tools in use all move to objposx, which is how they slide as one group;
  // otherwise they are drawn where they last stood.
  for (std::size_t i = 0; i < w.objnum && i < w.ca.size(); ++i) {
    if (place) w.ca[i].info.posX = w.objposx;
    k.KX_CellAnimRegistOT(w.ca[i]);
  }
}
void DrawPointer(Korvex& k, const kx::nitro::RECT& r) {
  k.Sprite.sprite_disp_line2(r, static_cast<std::int16_t>(k.Tantei.finger_pos_x),
                             static_cast<std::int16_t>(k.Tantei.finger_pos_y), 0);
}

void ashiatoInit(Korvex& k, SUB_WINDOW_WK& sw) {
  if (!Faded(k)) return;
  ROUTINE& top = sw.Top();
  // Passing a new record installs it as the game's work; the later calls without one fetch it
  // again.
  SUBW_ASHIATO_WORK& w = *sw_ashi(k, std::make_unique<SUBW_ASHIATO_WORK>());
  w.gameid = k.SwFlag;
  // ashiatoExit writes this value back, just as its texture pop answers the push below.
  w.savedisp = k.Reg.DISPCNT2;
  sw.req = 0, sw.busy = 0;
  k.KX_PushTextureEx(k.Tex.texRecInfo);
  k.Gwk.Mess_active_win = 0;
  k.Mess.Mess_trans_flag = 0;
  sw.Scan.flag = 0;
  SetObjDispFlagSW(k, BTN_DISP_OFF);
  sw.bar_req = BAR_IDLE;
  top.rtn3d[0].flag = 0;
  k.Reg.BG0HOFS2 = k.Reg.BG0VOFS2 = k.Reg.BG1HOFS2 = k.Reg.BG1VOFS2 = 0;
  k.Reg.BG2HOFS2 = k.Reg.BG2VOFS2 = k.Reg.BG3HOFS2 = k.Reg.BG3VOFS2 = 0;
  if (w.gameid >= ASHIATO_ID_MAX) {
    // Only three prints exist: the game is left at once, as if the player had given up.
    plat::LogError("footprint game " + std::to_string(w.gameid) + " does not exist; the game ends");
    // The gave-up id makes the exit step skip the table lookups by game id, and the zero timer
    // lets sub-step 3 go on at once.
    w.gameid = ASHI_GAVE_UP;
    w.timer = 0;
    Goto(top, ASHI_EXIT, 3);
    return;
  }
  Goto(top, ASHI_SELECT);
}

// Sub-step 0 opens the list of people, 1 takes the answer, and 2 plays the comparison and acts on
// the result.
void ashiatoComp(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = GameLevel(sw);
  SUBW_ASHIATO_WORK& w = *sw_ashi(k);
  switch (top.Rno_2) {
    case 0: {
      if (!Faded(k)) return;
      w.cpwk.Clear();
      // Set before the list is pushed, so the game resumes at the answer when it next runs.
      top.Rno_2 = 1;
      // Pushing only moves the stack index, so top still refers to the game's level. With a full
      // stack no list is opened.
      if (sw.stack + 1 < static_cast<int>(sw.Rtn.size())) {
        ++sw.stack;
        ROUTINE& list = sw.Top();
        list.Clear();
        list.Rno_0 = SW_HUMAN;
        list.Rno_3 = static_cast<std::uint8_t>(w.gameid + 4);
      }
      k.Reg.BLDALPHA2 = 7940, k.Reg.BLDCNT2 = 3394;
      SwSetUpBg(k, FNG_ID_SYOUGOU);
      // The player's own profile list is swapped for the game's eight people and kept in the work;
      // sub-step 1 must put it back together with the page count.
      for (std::size_t i = 0; i < w.name_file.size(); ++i) {
        w.name_file[i] = k.St.name_file[i];
        k.St.name_file[i] = ASHI_PROFILES[i];
      }
      w.page_max = k.St.name_page_max;
      k.St.name_page_max = 8;
      break;
    }
    case 1:
      for (std::size_t i = 0; i < w.name_file.size(); ++i) k.St.name_file[i] = w.name_file[i];
      k.St.name_page_max = w.page_max;
      // Game 0 accepts choice 4 and the other games choice 2; a different value in SwFlag gives
      // ans 0.
      w.cpwk.ans = k.SwFlag == (w.gameid == 0 ? 4 : 2) ? 1 : 0;
      w.cpwk.comptype = CPTYPE_ASHIATO;
      k.Reg.DISPCNT2 &= ~0x200u;
      k.Reg.BLDALPHA2 = 1823, k.Reg.BLDCNT2 = 3394;
      top.Rno_2 = 2;
      // The choice is saved in the level before SwFlag is cleared.
      top.Rno_4 = k.SwFlag;
      k.SwFlag = 0;
      break;
    case 2:
      if (Sw_Comparison(k, w.cpwk) != 1) return;
      if (w.cpwk.ans == 0) {
        // A wrong choice shows message 148 and then resumes at sub-step 0, which opens the list
        // again.
        mesSet(k, w, 148, ASHI_COMP, 0, 0);
        return;
      }
      // Enters the exit at sub-step 0 rather than 3, because the flag and the fades that sub-step
      // 3 would start are set right here.
      Goto(top, ASHI_EXIT, 0);
      k.Flag_set(0, static_cast<int>(kx::tables::FootInfo(w.gameid)->sceflag), 1);
      k.Fade.Fade_set(2, 1, 1, 31);
      k.Fade.Fade_set2(8, 1, 1, 31);
      break;
    default: break;
  }
}

void ashiatoSekkouMiss(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_ASHIATO_WORK& w = *sw_ashi(k);
  switch (top.Rno_2) {
    case 0:
      // The tools slide right by 4 a frame until they reach 304; the message comes on the frame
      // after that. From 296 the positions are 300 and 304, then message 135.
      if (w.objposx < 304) w.objposx = static_cast<std::int16_t>(w.objposx + 4);
      else mesSet(k, w, 135, ASHI_SEKKOU_MISS, 1, 0);
      break;
    case 1:
      top.Rno_2 = 2;
      k.Fade.Fade_set2(8, 1, 1, 31);
      break;
    case 2:
      // The plaster is reset only once the fade has ended, so the player does not see it vanish.
      // Message 136 in turn waits in ashiatoMess for the fade started below.
      if (!Faded(k)) break;
      mesSet(k, w, 136, ASHI_MAIN, 0, 1);
      // Keeps the message step from drawing the tools while message 136 runs.
      w.objdisp = 0;
      w.sekkounum = 0;
      AshiatoClearBG2(w, 1);
      AshiatoApplyBG2(k, w);
      for (std::size_t i = 0; i < SEKKOUNUM; ++i) k.KX_CellAnimSeqSet(w.ca[i], SEQ_PORTION_RESET);
      k.Fade.Fade_set2(7, 1, 1, 31);
      break;
    default: break;
  }
  DrawTools(k, w, true);
}

// Carries out what the script asked for through sw.req. The window and name requests are cleared
// here after one pass; the demonstrations are called again each frame for as long as their request
// stays set.
void MessRequests(Korvex& k, SUB_WINDOW_WK& sw, SUBW_ASHIATO_WORK& w) {
  eng::MESSAGE_WK& mess = ActiveMess(k);
  switch (sw.req) {
    case eng::SW_REQ_ASHIAT_WIN_ON:
      k.Mess_win_clear(mess);
      k.Mess_win_set2(mess, false);
      sw.req = 0;
      break;
    case eng::SW_REQ_ASHIAT_WIN_OFF:
      k.Mess_win_clear(mess);
      sw.req = 0;
      break;
    case eng::SW_REQ_SEKKOU: DemoPour(k, sw, w); break;
    case eng::SW_REQ_DRIER_MOVE: DemoDrierMove(k, sw, w); break;
    case eng::SW_REQ_DRIER_USE: DemoDrierUse(k, w); break;
    case eng::SW_REQ_SEKKOU_NAME:
      // A SwFlag past the table falls back to the first plate, 9.
      k.Mess_win_name_set(mess, kNamePlates[k.SwFlag < kNamePlates.size() ? k.SwFlag : 0], 0);
      sw.req = 0;
      break;
    default: break;
  }
}

void ashiatoMess(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_ASHIATO_WORK& w = *sw_ashi(k);
  switch (top.Rno_2) {
    case 0:
      // Returning here skips the drawing below, so nothing is drawn by this step until the buttons
      // are out and the fade is over.
      if (!ObjOut(k) || !Faded(k)) return;
      k.Gwk.Mess_active_win = 0;
      k.Mess.Mess_trans_flag = 0;
      // From here on ActiveMess yields Mess2, the window whose status ends this step.
      k.Gwk.Mess_active_win = 1;
      k.Mess2.Mess_trans_flag = 0;
      k.Gwk.Mess_move_flag = 0;
      k.Message_read(Korvex::MESS_TYPE_ASHIATO);
      k.Message_set(w.messno);
      if (w.messno == 133) {
        // The tutorial's highlight of the beaker and the print.
        k.Reg.WINOUT2 = 63;
        k.Reg.WININ2 = static_cast<std::uint16_t>(56 | 0x1E00);
        // Each value packs the start edge in the high byte and the end edge in the low byte. 510
        // is 0x01FE, so window 0 spans columns 1 to 254, and 32960 is 0x80C0, rows 128 to 192.
        // Window 1 covers columns 1 to 128 and rows 16 to 128.
        k.Reg.WIN0H2 = 510, k.Reg.WIN0V2 = 32960, k.Reg.WIN1H2 = 384, k.Reg.WIN1V2 = 4224;
        k.Reg.DISPCNT2 |= 0x6000u;
      }
      k.Gwk.Mess_move_flag = 1;
      k.Mess2.Mess_trans_flag = 1;
      k.Bgwk[1].Bg_trans_flag |= 4;
      top.Rno_2 = 1;
      break;
    case 1: {
      const auto parked = kx::tables::BeakerPos(w.gameid);
      // While the tools still slide in, the message is neither advanced nor tested for its end, so
      // the text waits for them.
      if (w.objin == 1 && parked && w.objposx > parked->posx) {
        w.objposx = static_cast<std::int16_t>(w.objposx - 4);
        k.Reg.BLDALPHA2 = 1799;
      } else if ((ActiveMess(k).status & Korvex::MES_ST_LOOP) != 0) {
        // The loop status marks the end of the text. The buttons are then restored if asked for,
        // the stored step resumes, and the two highlight windows are switched off along with bit
        // 0x200.
        if (w.btnreq == 1) {
          if (w.gameid != 0) SetObjDispFlagSW(k, BTN_FINGER), sw.bar_req = BAR_MAIN;
          else sw.bar_req = BAR_SELECT_2;
        }
        w.objin = 0;
        Goto(top, w.backrno1, w.backrno2);
        sw.req = 0;
        k.Reg.DISPCNT2 &= ~(0x200u | 0x6000u);
      } else {
        // The flag is raised by the tutorial's select step, so the pointer stays visible during
        // its message.
        if (top.rtn3d[0].flag != 0) DrawPointer(k, {0, 0, 256, 192});
        if (k.NextButton().base_button_proc2) k.NextButton().base_button_proc2(k);
        MessRequests(k, sw, w);
      }
      break;
    }
    default: break;
  }
  if (w.objdisp == 1) DrawTools(k, w, w.backrno1 == ASHI_MAIN);
  DrawMarkers(k, w);
  k.Model.KX_DrawModels();
}

// The sub-steps run in the order 3, 0, 1, 2. Sub-step 3 serves games that still need their flag
// and fades; a solved comparison starts at 0.
void ashiatoExit(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_ASHIATO_WORK& w = *sw_ashi(k);
  switch (top.Rno_2) {
    case 3:
      // Tested before the decrement: a timer of 0 passes at once, and one of 2 holds the step for
      // two frames.
      if (w.timer-- != 0) return;
      if (w.gameid != ASHI_GAVE_UP) k.Flag_set(0, static_cast<int>(kx::tables::FootInfo(w.gameid)->sceflag), 1);
      k.Fade.Fade_set(2, 1, 1, 31);
      k.Fade.Fade_set2(8, 1, 1, 31);
      top.Rno_2 = 0;
      break;
    case 0:
      // The pop is not tried before the fade has ended, and a failed pop is tried again on the
      // next frame.
      if (!Faded(k) || !k.KX_PopTextureEx(&k.Tex.texRecInfo)) return;
      k.Reg.DISPCNT2 = w.savedisp;
      k.Bg.Bgcnt_set_cnt_bg_def_all();
      Sw_BackMinigame(k);
      top.Rno_2 = 1;
      break;
    case 1:
      k.Reg.DISPCNT = (k.Reg.DISPCNT | 0x800u) & ~(0x400u | 0x100u);
      sw.note.current_mode = 0;
      top.Rno_2 = 2;
      break;
    case 2: {
      k.Color.Char_monochrome(0, 3);
      k.CharFadeSet(1, 1);
      if (k.Obj.pPlayerWk) k.Obj.pPlayerWk->be_flag &= ~0x100u;
      k.Color.Bg256_monochrome(static_cast<std::uint16_t>(k.Bgwk[0].Bg256_no), 0, 3, 0);
      k.Gwk.Mess_active_win = 0;
      k.Mess_win_clear(k.Mess);
      k.Mess_win_set2(k.Mess, false);
      k.Mess_yajirusi_init(0);
      k.Mess_yajirusi_disp(k.Mess, 0);
      k.Gwk.Mess_move_flag = 1;
      // A game left before its first message has not read the game's messages yet.
      if (w.messno == 0) k.Message_read(Korvex::MESS_TYPE_ASHIATO);
      // The gave-up id must not reach the table. It gets message 153, as does a game for which the
      // table holds no closing message.
      const auto closing = w.gameid == ASHI_GAVE_UP ? std::nullopt : kx::tables::FootCloseMessage(w.gameid);
      k.Message_set(closing ? *closing : ASHI_MESS_GAVE_UP);
      k.Fade.Fade_set(1, 1, 1, 31);
      k.Fade.Fade_set2(7, 1, 1, 31);
      const std::uint16_t upper = w.gameid == 1 ? UPPER_AFTER_GAME1 : UPPER_AFTER;
      if (w.gameid != 1 && k.Obj.pPlayerWk) k.Obj.pPlayerWk->be_flag |= 1u << 29;
      k.Bg.Bg256_expansion_all(k.Bgwk[0], upper);
      k.Bg.Bg256_set3(k.Bgwk[0], upper, 0);
      for (int bg : {kx::nitro::KorvexSystemLayer::VTD_GXS_LOADBG2SCR, kx::nitro::KorvexSystemLayer::VTD_GXS_LOADBG3SCR})
        if (auto* d = k.GetBGDrawer(bg)) d->ResetShaderParameter(false);
      // Whatever the work still holds is released before Sw_HeapFree, and nothing after that call
      // reads w. Keep this order when adding resources.
      FreeMarkers(k, w);
      for (std::size_t i = 0; i < w.objnum && i < w.ca.size(); ++i) k.KX_CellAnimFree(w.ca[i]);
      if (w.model) k.Model.KX_PutObj3d(w.model);
      if (w.rmodel) k.Model.KX_PutObj3d(w.rmodel);
      Sw_HeapFree(k);
      k.BgLayout.Sub_window_BG(13);
      sw.Scan.flag = 1;
      if (k.SubWindow().bg_return) k.SubWindow().bg_return(k, sw, 0);
      // The stack is emptied and its base level turned into the investigation's, so the game's
      // level is not run again.
      sw.req = 0, sw.stack = 0, sw.busy = 0;
      ROUTINE& base = sw.Rtn[0];
      base.Rno_0 = eng::SW_TANTEI, base.Rno_1 = 0, base.Rno_2 = 0, base.Rno_3 = 0;
      k.Mess.mess_win_rno = 0;
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
      break;
    }
    default: break;
  }
}

// The real game lets the player move the pointer and pick a print; the tutorial glides it to a
// fixed print and waits. Both leave through sub-steps 3 and 4.
void ashiatoSelect(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  SUBW_ASHIATO_WORK& w = *sw_ashi(k);
  kx::engine::RTN_3D& target = top.rtn3d[0];
  switch (top.Rno_2) {
    case 0: top.Rno_2 = 1; break;
    case 1:
      k.Obj.ExplKillAll();
      for (std::size_t i = 0; i < w.piconCell.size(); ++i)
        k.KX_CellAnimSetupEx(w.piconCell[i], OBJ_PICON, static_cast<int>(SEQ_PICON + i));
      k.Reg.DISPCNT2 = (k.Reg.DISPCNT2 & ~(0x100u | 0x200u | 0x400u)) | 0x800u | 0x1000u;
      k.Vram_trans_set(0, 4, kx::tables::CKEY2D_BGD_JOMEN08, 5, 1, 1);
      k.Tantei.finger_pos_x = ASHI_POINTER_X, k.Tantei.finger_pos_y = ASHI_POINTER_Y;
      if (w.gameid != 0) {
        top.Rno_2 = 2;
        w.timer = 0;
        SetObjDispFlagSW(k, BTN_FINGER_SELECT);
        sw.bar_req = BAR_SELECT_3;
        // Recorded by hand because bar_req was written directly; SetBar in the next sub-step then
        // does not ask for the same bar twice.
        top.rtn3d[1].state = BAR_SELECT_3;
        target.x = ASHI_POINTER_X, target.y = ASHI_POINTER_Y;
      } else {
        mesSet(k, w, 128, ASHI_SELECT, 2, 1);
        target.x = ASHI_TUTORIAL_X, target.y = ASHI_TUTORIAL_Y;
        // Counts down only while the pointer rests on the target, so message 129 comes after 60
        // such frames, not 60 frames after the start.
        w.timer = 60;
      }
      break;
    case 2:
      // exitCheck has already switched the step when it returns 1, so nothing more may change the
      // step on this frame.
      if (exitCheck(k, w)) break;
      pointCursor(k, w);
      if (w.gameid == 0) {
        if (k.Tantei.finger_pos_x != target.x || k.Tantei.finger_pos_y != target.y) break;
        if (w.timer > 0) --w.timer;
        if (w.timer == 0) {
          mesSet(k, w, 129, ASHI_SELECT, 3, 1);
          target.flag = 1;
        }
        break;
      }
      {
        const int px = k.Tantei.finger_pos_x, py = k.Tantei.finger_pos_y;
        bool over = false;
        for (std::uint8_t i = 1; i <= 2 && !over; ++i) {
          // Prints whose flag is already set can no longer be picked.
          if (k.Flag_check(0, static_cast<int>(kx::tables::FootInfo(i)->sceflag))) continue;
          if (!AreaRangeCheck(kPrintRects[i], px, py)) continue;
          over = true;
          ObjOn(k, OBJ_BTN29);
          SetBar(sw, top, BAR_SELECT_1);
          if ((k.Joy.trg & Korvex::PAD_BUTTON_A) != 0 ||
              k.TP_Check_Click(static_cast<std::uint16_t>(px - 4), static_cast<std::uint16_t>(py - 4), 8, 8)) {
            // The picked print replaces the id the game was opened with, and the later steps go by
            // it.
            w.gameid = i;
            k.Se_play(2);
            top.Rno_2 = 3;
          }
        }
        if (!over) {
          ObjOff(k, OBJ_BTN29);
          SetBar(sw, top, BAR_SELECT_3);
        }
      }
      break;
    case 3:
      DrawPointer(k, {0, 0, 255, 168});
      k.Fade.Fade_set2(8, 1, 1, 31);
      target.flag = 0;
      top.Rno_2 = 4;
      break;
    case 4:
      if (!Faded(k)) break;
      FreeMarkers(k, w);
      sw.bank = 1;
      Sw_G2dSetup(k, kx::tables::G2D_ASHIATO);
      Goto(top, ASHI_INIT2, 1);
      // Returns instead of breaking, because the markers drawn at the end have just been freed.
      return;
    default: break;
  }
  DrawMarkers(k, w);
}

using Step = void (*)(Korvex&, SUB_WINDOW_WK&);
// By Rno_1 of the game's level.
constexpr std::array<Step, 12> kSteps = {ashiatoInit,    ashiatoInit2, ashiatoMain,       ashiatoDryInit,
                                         ashiatoDry,     ashiatoPaint, ashiatoStamp,      ashiatoComp,
                                         ashiatoSekkouMiss, ashiatoMess, ashiatoExit,     ashiatoSelect};

}  // namespace

void Sw_Ashiato(Korvex& k, SUB_WINDOW_WK& sw) {
  const std::uint8_t step = GameLevel(sw).Rno_1;
  // Only the first step may run without the work record, since it is the one that creates it; the
  // others dereference it unchecked.
  const bool ready = step == ASHI_INIT || sw_ashi(k) != nullptr;
  const Step* row = kx::engine::StepRow(kx::engine::StepReportsOf(k.libraryStates), kSteps, step, {"footprint step"}, ready);
  if (row) (*row)(k, sw);
}

void mesSet(Korvex& k, SUBW_ASHIATO_WORK& w, std::uint16_t messno, std::uint8_t rno1, std::uint8_t rno2,
            std::uint8_t btnreq) {
  w.messno = messno, w.backrno1 = rno1, w.backrno2 = rno2, w.btnreq = btnreq;
  // Only the level's state changes here: the caller goes on to its own end, and the message step
  // runs from the next call of Sw_Ashiato.
  Goto(GameLevel(k.SwWk), ASHI_MESS, 0);
  SetObjDispFlagSW(k, BTN_DISP_OFF);
  k.SwWk.bar_req = BAR_IDLE;
}

int exitCheck(Korvex& k, SUBW_ASHIATO_WORK& w) {
  // The tutorial, game 0, cannot be left with B.
  if (w.gameid == 0 || (k.Joy.trg & Korvex::PAD_BUTTON_B) == 0) return 0;
  w.gameid = ASHI_GAVE_UP;
  w.timer = 0;
  Goto(GameLevel(k.SwWk), ASHI_EXIT, 3);
  k.Se_play(3);
  return 1;
}

void pointCursor(Korvex& k, SUBW_ASHIATO_WORK& w) {
  kx::engine::RTN_3D& target = GameLevel(k.SwWk).rtn3d[0];
  DrawPointer(k, {0, 0, 256, 192});
  int tx = target.x, ty = target.y;
  if (w.gameid != 0) {
    // A touch sets the target directly and takes priority over the keys, which move it by 3 a
    // frame.
    if (k.TP_Check_On(0, 8, 255, 192)) {
      tx = k.TpWk.x, ty = k.TpWk.y;
    } else {
      if (k.Joy.on & Korvex::PAD_KEY_LEFT) tx -= 3;
      if (k.Joy.on & Korvex::PAD_KEY_RIGHT) tx += 3;
      if (k.Joy.on & Korvex::PAD_KEY_UP) ty -= 3;
      if (k.Joy.on & Korvex::PAD_KEY_DOWN) ty += 3;
    }
    // The scene's edges; the tutorial's own target lies past them.
    ty = std::max(ty, 16);
    // The floor is higher on the left: below x 86 the target stops at y 161, elsewhere at 169. A
    // target at (60, 180) becomes (60, 161).
    if (tx < 86) ty = std::min(ty, 161), tx = std::max(tx, 8);
    else ty = std::min(ty, 169), tx = std::min(tx, 249);
  }
  target.x = static_cast<std::int16_t>(tx), target.y = static_cast<std::int16_t>(ty);
  auto glide = [](std::uint16_t& p, int t) {
    const int d = t - p;
    // Covers a quarter of the distance each frame: from 128 to 52 it steps to 109, then 95. Within
    // 4 it jumps to the target, because the division would yield 0 for smaller distances and the
    // pointer would never arrive, which the tutorial waits for.
    p = static_cast<std::uint16_t>(MATH_IAbs(d) <= 4 ? t : p + d / 4);
  };
  glide(k.Tantei.finger_pos_x, tx);
  glide(k.Tantei.finger_pos_y, ty);
}

}  // namespace kx::minigame
