/*
 * Runs a four-digit keypad puzzle as one sub-window level, one step per call. sw_strongbox picks
 * Setup, Main or Exit by Rno_1, while Rno_2 walks the stages of Main and Rno_3 the steps inside a
 * stage. A touch becomes a key number, the key number a digit in Code, and the fourth digit starts
 * the comparison with AnsCode. The steps share one KINKO_DATA: its single Timer serves the
 * power-on, the check and the cursor blink in turn, and DarwState selects what is drawn.
 */
#include "engine/step_table.h"
#include "engine/sub_window_req.h"
#include "minigame/strongbox.h"

#include <array>
#include <string>

#include "minigame/mg_frame.h"
#include "minigame/strongbox_hit.h"
#include "platform/log.h"
#include "tables/engine/minigame_tables.h"

namespace kx::minigame {

namespace {

using kx::engine::ROUTINE;
using kx::nitro::OBJ_WORK;
using L = kx::nitro::KorvexSystemLayer;

constexpr int BTN_STRONGBOX = 17, BTN_BACK_TO_MENU = 2;
constexpr std::uint8_t BAR_STRONGBOX = 76, BAR_MENU = 60;
constexpr std::uint32_t BG0 = 0x100, BG1 = 0x200, BG2 = 0x400, BG3 = 0x800, OBJ = 0x1000;
constexpr std::uint16_t PICTURE_OPENING = 57, PICTURE_OPENED = 58, PICTURE_ROOM = 222;
constexpr std::uint8_t SW_INSPECT_LEVEL = kx::engine::SW_INSPECT, SW_KAIWA_LEVEL = kx::engine::SW_KAIWA,
                        SW_TANTEI_LEVEL = kx::engine::SW_TANTEI;

// Exit sets the visited flag, so the answer stays the same through Setup and Main. On a first
// visit two digits are given and the power-on is skipped.
bool FirstVisit(Korvex& k) { return !k.Flag_check(0, KINKO_FLAG_VISITED); }
void Show(Korvex& k, int bg, std::uint32_t no) {
  k.Bg.Bg256_expansion_all(k.Bgwk[static_cast<std::size_t>(bg)], no);
  k.Bg.Bg256_set3(k.Bgwk[static_cast<std::size_t>(bg)], no, 0);
}
void Draw(Korvex& k, OBJ_WORK* o) {
  if (!o) return;
  o->pCellAnim.info.posX = o->pos_x, o->pCellAnim.info.posY = o->pos_y;
  k.KX_CellAnimRegistOT(o->pCellAnim);
}
void SetCell(OBJ_WORK* o, std::int32_t cell) {
  if (o) o->pCellAnim.info.cellIdx = static_cast<std::uint16_t>(cell);
}
// 0x552 has bits 1, 4, 6, 8 and 10 set: the keys 2, 5, 7, 9 and back-space. They must agree with
// the rows of kKinkoKeys that name OBJID_KI_03.
bool OnKi03(int key) { return ((KINKO_KI_03_MASK >> key) & 1) != 0; }
// The sequence keeps the key's face: only its look changes.
void KeySeq(Korvex& k, OBJ_WORK* o, std::uint32_t seq) {
  if (!o) return;
  const std::uint16_t face = o->pCellAnim.info.cellIdx;
  k.KX_CellAnimSeqSet(o->pCellAnim, seq);
  o->pCellAnim.info.cellIdx = face;
}

void MainBgInit(Korvex& k) {
  k.Reg.BG3HOFS = 0, k.Reg.BG3VOFS = 0;
  k.Reg.BG2CNT = Korvex::REG_G2S_DB_BG2CNT_FIELD(2, 0, 4, 1, 0, 4, 1);
  k.Reg.BG3CNT = Korvex::REG_G2S_DB_BG3CNT_FIELD(1, 0, 6, 1, 1, 1, 3);
  k.Reg.DISPCNT = (k.Reg.DISPCNT & ~(BG0 | BG1 | BG2)) | BG2;
  k.Vram_trans_set_bg(kx::tables::CKEY2D_BGD_KINKO06, L::VTD_GXS_LOADBG3SCR, 1, 1);
  if (!FirstVisit(k)) k.Reg.BG2CNT = Korvex::REG_G2S_DB_BG2CNT_FIELD(2, 0, 4, 0, 0, 4, 1);
  k.Vram_trans_set_bg(kx::tables::CKEY2D_BGD_KINKO0C, L::VTD_GXS_LOADBG2SCR, 1, 1);
}

void SubBgInit(Korvex& k) {
  k.Reg.BG3HOFS2 = 0, k.Reg.BG3VOFS2 = 0;
  k.Reg.BG3CNT2 = Korvex::REG_G2_BG3CNT_FIELD(2, 0, 30, 1, 0, 0, 2);
  k.Reg.BG2CNT2 = Korvex::REG_G2_BG2CNT_FIELD(2, 0, 29, 0, 0, 3, 3);
  if (FirstVisit(k)) {
    k.Reg.DISPCNT2 |= BG2 | BG3;
    k.Reg.DISPCNT |= BG2 | BG3;
    k.Vram_trans_set_bg(kx::tables::CKEY2D_BGD_KINKO0D, L::VTD_GX_LOADBG3SCR, 1, 1);
  } else {
    k.Reg.BG3CNT2 = Korvex::REG_G2_BG3CNT_FIELD(2, 0, 30, 0, 0, 0, 2);
    k.Reg.DISPCNT2 |= BG2 | BG3;
    k.Vram_trans_set_bg(kx::tables::CKEY2D_BGD_KINKO0C, L::VTD_GX_LOADBG3SCR, 1, 1);
    k.Reg.DISPCNT2 &= ~BG1;
  }
}

void KeyInfoDraw(Korvex& k, KINKO_DATA& w) {
  for (OBJ_WORK* o : w.KeyObjList) Draw(k, o);
}
void PowerLampDraw(Korvex& k, KINKO_DATA& w) { Draw(k, w.PowerObj); }
void AnswerInfoDraw(Korvex& k, KINKO_DATA& w) { Draw(k, w.AnswerObj); }
void InputInfoDraw(Korvex& k, KINKO_DATA& w) {
  for (int i = 0; i < KINKO_DATA::PLACE_NUM; ++i) {
    // The place under the light is not drawn. AnswerIndex is -1 outside the check and 4 when the
    // sweep is over, so then no place is skipped.
    if (i == w.AnswerIndex) continue;
    // The blink steps the shared Timer only while the cursor is on a place. Once four digits are
    // typed InputIndex is 4, so the check can count the same Timer undisturbed.
    if (i == w.InputIndex) {
      // The cursor's place: hidden 19 frames, then shown 21, of a 40-frame cycle.
      const std::uint32_t before = w.Timer;
      if (w.Timer != 0) --w.Timer;
      if (w.Timer == 0) w.Timer = KINKO_BLINK;
      if (before < 1 || before > 21) continue;
    }
    Draw(k, w.InputObjList[static_cast<std::size_t>(i)]);
  }
}

// Takes two calls: the first builds the work and the objects, the second finishes the backgrounds
// and enters Main, which needs Rno_2 and Rno_3 at 0.
void Setup(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  if (top.Rno_2 == 0) {
    sw.Scan.flag = 0;
    SetObjDispFlagSW(k, BTN_STRONGBOX);
    sw.bar_req = BAR_STRONGBOX;
    MainBgInit(k);
    KINKO_DATA& w = *sw_kin(k, std::make_unique<KINKO_DATA>());
    for (std::size_t i = 0; i < w.AnsCode.size(); ++i) w.AnsCode[i] = kx::tables::StrongboxAnsCode[i];
    w.Code.fill(KINKO_DATA::EMPTY);
    if (FirstVisit(k)) {
      w.Code[0] = w.AnsCode[0], w.Code[1] = w.AnsCode[1];
      w.InputIndex = 2;
    } else {
      w.InputIndex = 0;
    }
    k.Flag_set(0, KINKO_FLAG_LEFT, 0);
    w.AnswerIndex = -1;
    w.Timer = KINKO_BLINK;
    w.InputWaitTimer = KINKO_INPUT_WAIT;
    for (int i = 0; i < KINKO_DATA::KEY_NUM; ++i) {
      if (OnKi03(i)) continue;
      OBJ_WORK* o = w.KeyObjList[static_cast<std::size_t>(i)] = k.Obj.KX_ObjSet(OBJID_KI_02);
      // Index 0, the digit 1, gets cell 3 and index 9, the digit 0, gets cell 12. Cells 0 to 2 of
      // this object serve the answer display.
      SetCell(o, i + 3);
    }
    w.AnswerObj = k.Obj.KX_ObjSet(OBJID_KI_02);
    SetCell(w.AnswerObj, 0);
    for (int i = 0; i < KINKO_DATA::PLACE_NUM; ++i) {
      OBJ_WORK* o = w.InputObjList[static_cast<std::size_t>(i)] = k.Obj.KX_ObjSet(OBJID_KI_01);
      // The cell number is the digit itself; 16 is an empty place.
      SetCell(o, w.Code[static_cast<std::size_t>(i)]);
      if (o) o->pos_x = kx::tables::INPUT_INFO_POS_TBL[static_cast<std::size_t>(i)];
    }
    w.PowerObj = k.Obj.KX_ObjSet(OBJID_KI_01);
    SetCell(w.PowerObj, 17);
    w.EffectObj = k.Obj.KX_ObjSet(OBJID_KI_01);
    for (int i = 0; i < KINKO_DATA::KEY_NUM; ++i) {
      if (!OnKi03(i)) continue;
      OBJ_WORK* o = w.KeyObjList[static_cast<std::size_t>(i)] = k.Obj.KX_ObjSet(OBJID_KI_03);
      SetCell(o, kKinkoKeys[static_cast<std::size_t>(i)].cell);
    }
    k.Reg.BLDCNT2 = 0;
    k.Bgwk[1].Bg_trans_flag &= static_cast<decltype(k.Bgwk[1].Bg_trans_flag)>(~8u);
    // The game draws its own cells: the object system neither animates nor draws them.
    auto hide = [](OBJ_WORK* o) {
      if (o) o->be_flag &= ~OBJ_WORK::BE_TRANS;
    };
    for (OBJ_WORK* o : w.KeyObjList) hide(o);
    for (OBJ_WORK* o : w.InputObjList) hide(o);
    // The effect object stays hidden only until the check, where light sets its BE_TRANS again.
    hide(w.AnswerObj), hide(w.PowerObj), hide(w.EffectObj);
    // Entry n is called for bit n of DarwState, so the order must follow the KINKO_DRAW values 1,
    // 2, 4, 8.
    w.DarwFuncTbl = {KeyInfoDraw, PowerLampDraw, AnswerInfoDraw, InputInfoDraw};
    w.DarwState = 0;
    top.Rno_2 = 1;
  } else {
    SubBgInit(k);
    top.Rno_2 = 0, top.Rno_3 = 0;
    top.Rno_1 = 1;
  }
}

// On a first visit the keys, the lamp and the digits appear at once. On a return they stay hidden,
// and the 60 set here is the first wait of StrongboxPowerOn.
void DownScrollEnd(Korvex& k, KINKO_DATA& w) {
  if (FirstVisit(k)) w.DarwState |= KINKO_DRAW_KEYS | KINKO_DRAW_POWER | KINKO_DRAW_INPUT;
  else w.Timer = 60;
  k.Reg.BG3CNT2 = Korvex::REG_G2_BG3CNT_FIELD(2, 0, 30, 0, 0, 0, 3);
  k.Vram_trans_set_bg(kx::tables::CKEY2D_BGD_KINKO0C, L::VTD_GX_LOADBG3SCR, 1, 1);
  k.Reg.DISPCNT2 &= ~BG2;
}

// Counts the shared timer down; true on the frame it ends.
bool Elapsed(KINKO_DATA& w) { return w.Timer == 0 || --w.Timer == 0; }

// Sweeps the light over the four places, shows the verdict, then goes on to the opening or back to
// typing. The digits are compared as the sweep starts; later steps only read MatchNum.
void AnswerMatch(Korvex& k, SUB_WINDOW_WK& sw, KINKO_DATA& w) {
  ROUTINE& top = sw.Top();
  auto light = [&](int place) {
    OBJ_WORK* o = w.EffectObj;
    if (!o) return;
    k.KX_CellAnimSeqReset(o->pCellAnim);
    o->be_flag |= OBJ_WORK::BE_TRANS | OBJ_WORK::BE_MOVE;
    o->pos_x = kx::tables::INPUT_ANS_POS_TBL[static_cast<std::size_t>(place)];
    k.Se_play(124);
  };
  switch (top.Rno_3) {
    case 0:
      ++w.AnswerIndex;
      light(w.AnswerIndex);
      w.MatchNum = 0;
      for (std::size_t i = 0; i < w.Code.size(); ++i) w.MatchNum += w.Code[i] == w.AnsCode[i] ? 1 : 0;
      top.Rno_3 = 1;
      break;
    case 1:
      // The next place waits until the light's animation has dropped BE_MOVE. Without an effect
      // object the sweep advances one place per call.
      if (w.EffectObj && (w.EffectObj->be_flag & OBJ_WORK::BE_MOVE)) return;
      ++w.AnswerIndex;
      if (w.AnswerIndex <= 3) {
        light(w.AnswerIndex);
      } else {
        if (w.EffectObj) w.EffectObj->be_flag &= ~OBJ_WORK::BE_TRANS;
        top.Rno_3 = 2;
      }
      break;
    case 2:
      SetCell(w.AnswerObj, w.MatchNum == 4 ? 1 : 2);
      w.Timer = 60;
      top.Rno_3 = 3;
      break;
    case 3:
      if (!Elapsed(w)) return;
      w.Timer = 120;
      w.DarwState = (w.DarwState & ~KINKO_DRAW_INPUT) | KINKO_DRAW_ANSWER;
      k.Se_play(w.MatchNum == 4 ? 126 : 125);
      top.Rno_3 = 4;
      break;
    case 4:
      if (!Elapsed(w)) return;
      if (w.MatchNum == 4) {
        top.Rno_2 = 6, top.Rno_3 = 0;
        return;
      }
      w.AnswerIndex = -1;
      // Only the cells are emptied. Code keeps the old digits, but all four are overwritten before
      // the next check, because typing restarts at place 0, on a first visit too.
      for (OBJ_WORK* o : w.InputObjList) SetCell(o, KINKO_DATA::EMPTY);
      w.InputIndex = 0;
      w.Timer = KINKO_BLINK;
      w.DarwState = (w.DarwState & ~(KINKO_DRAW_ANSWER | KINKO_DRAW_INPUT)) | KINKO_DRAW_KEYS | KINKO_DRAW_INPUT;
      StrongboxSetKeyPlttReset(k, w.InputKeyIndex, w);
      top.Rno_2 = 3, top.Rno_3 = 0;
      break;
    default: break;
  }
}

// Starts the opening animation, then waits until its object has stopped or is gone. The opened
// flag set at the end decides which way Exit leaves.
void Open(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  if (top.Rno_3 == 0) {
    k.Bgwk[0].Bg256_subwin_flag = 0;
    k.Reg.DISPCNT2 &= ~(BG3 | OBJ);
    Show(k, 0, PICTURE_OPENING);
    k.Se_play(127);
    k.Obj.KX_ObjSet(OBJID_KI_07);
    top.Rno_3 = 1;
    return;
  }
  const OBJ_WORK* anim = k.KX_FindObjWork(OBJID_KI_07);
  if (anim && (anim->be_flag & OBJ_WORK::BE_MOVE)) return;
  k.Bg.Bgcnt_set(4);
  k.Bgwk[0].Bg256_subwin_flag = 0;
  Show(k, 0, PICTURE_OPENED);
  top.Rno_2 = 7, top.Rno_3 = 0;
  k.Reg.DISPCNT &= ~BG2;
  k.Flag_set(0, KINKO_FLAG_OPENED, 1);
}

// Runs one stage, then draws. Stage 0 brightens the screen, 1 ends the entrance, 2 powers on, 3
// pauses, 4 polls the keypad, 5 checks, 6 opens, and 7 or 8 moves on to Exit.
void Main(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  KINKO_DATA& w = *sw_kin(k);
  switch (top.Rno_2) {
    case 0:
      ++k.Reg.BRIGHT2;
      if (k.Reg.BRIGHT2 >= 0) k.Reg.BRIGHT2 = 0, ++top.Rno_2;
      break;
    case 1:
      if (k.Gwk.Status_flag[0] & Korvex::STSF_QUAKE_ON) break;
      k.Reg.BG3HOFS = 0, k.Reg.BG3VOFS = 0;
      k.Vram_trans_set_clear(L::VTD_GXS_LOADBG2SCR);
      sw.busy = 0, sw.req = 0;
      top.Rno_2 = FirstVisit(k) ? 3 : 2;
      DownScrollEnd(k, w);
      break;
    case 2:
      if (StrongboxPowerOn(k, sw, w)) ++top.Rno_2;
      break;
    case 3:
      // The count starts at 10 and is reloaded on the tenth call, which puts ten frames of pause
      // before each return to polling.
      if (w.InputWaitTimer-- == 1) w.InputWaitTimer = KINKO_INPUT_WAIT, top.Rno_2 = 4;
      break;
    case 4:
      if (const int r = StrongboxInputCheck(k, w)) {
        // Set before the call, because the fourth digit makes StrongboxDispIndication choose stage
        // 5, and that must not be overwritten.
        top.Rno_2 = 3;
        StrongboxDispIndication(r, w, sw);
      }
      break;
    case 5: AnswerMatch(k, sw, w); break;
    case 6: Open(k, sw); break;
    case 7:
    case 8: ++top.Rno_1; break;
    default: break;
  }
  StrongboxDraw(k, w);
  // The button counts only in the polling stage, so it cannot cut into the check or the opening.
  // Rno_3 is 0 there, which is where Exit has to begin.
  if ((k.Joy.trg & Korvex::PAD_BUTTON_B) && top.Rno_2 == 4) {
    ++top.Rno_1;
    k.Flag_set(0, KINKO_FLAG_LEFT, 1);
    k.Se_play(3);
  }
}

// Closes in steps of Rno_3: start the fade, wait for it, free the work and restore the screens,
// then hand over. With the safe opened no fade is started here and the opened picture stays up.
void Exit(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  const bool opened = k.Flag_check(0, KINKO_FLAG_OPENED);
  k.Flag_set(0, KINKO_FLAG_VISITED, 1);
  KINKO_DATA* w = sw_kin(k);
  auto draw = [&] {
    if (w) StrongboxDraw(k, *w);
  };
  switch (top.Rno_3) {
    case 0:
      if (!opened) k.Fade.Fade_set2(8, 1, 1, 31), k.Fade.Fade_set(8, 1, 1, 31);
      draw();
      ++top.Rno_3;
      break;
    case 1:
      if (k.Gwk.Fade_status2 != 0 || k.Gwk.Fade_status != 0) {
        // The cells are registered again on each call, or they would vanish before the fade has
        // ended.
        draw();
        return;
      }
      k.Bg.Bgcnt_set(26), k.Bg.Bgcnt_set(28);
      k.Reg.DISPCNT2 &= ~BG2;
      k.Vram_trans_set_clear(L::VTD_GXS_LOADBG2SCR), k.Vram_trans_set_clear(L::VTD_GXS_LOADBG1SCR);
      k.Reg.BLDCNT2 = 0x946, k.Reg.BLDALPHA2 = 0x1F04;
      ++top.Rno_3;
      break;
    case 2:
      // From here on w must not be used, so no later step calls draw.
      Sw_HeapFree(k);
      for (std::uint32_t id : {OBJID_KI_01, OBJID_KI_02, OBJID_KI_03, OBJID_KI_07}) k.Obj.KX_ObjKill(id);
      Sw_BackMinigame(k);
      for (int preset : {1, 2, 3, 4, 24, 25, 26, 28}) k.Bg.Bgcnt_set(preset);
      k.BgLayout.Sub_window_BG(13), k.BgLayout.Sub_window_BG(0);
      k.Reg.DISPCNT2 = 0x11908;
      k.Mess_yajirusi_init(0);
      k.Reg.DISPCNT |= BG1;
      k.Bg.Bgcnt_set(4);
      k.Bgwk[0].Bg256_subwin_flag = 0;
      if (!opened) Show(k, 0, PICTURE_ROOM);
      ++top.Rno_3;
      break;
    case 3: {
      ++k.Mess.index;
      k.Gwk.Status_flag[0] &= ~Korvex::STSF_NOTE_OFF;
      Korvex::SET_RNO_0123(k.Gwk, Korvex::RNO0_TANTEI, Korvex::RNO1_TANTEI_MAIN, 0, 0);
      k.Reg.DISPCNT2 |= BG2;
      if (opened) {
        sw.Scan.flag = 1;
        top.Rno_0 = SW_INSPECT_LEVEL, top.Rno_1 = 0, top.Rno_2 = 0, top.Rno_3 = 0;
        // This level has just become the inspect level, and the talk level is pushed above it to
        // run first. With a full stack the inspect level is left alone on top.
        if (sw.stack + 1 >= static_cast<int>(sw.Rtn.size())) {
          plat::LogError("strongbox: the sub-window stack is full; the talk window is not opened");
          return;
        }
        ++sw.stack;
        sw.Rtn[static_cast<std::size_t>(sw.stack)] = {};
        sw.Top().Rno_0 = SW_KAIWA_LEVEL;
        return;
      }
      ROUTINE& own = top;
      own.flag = 0;
      // own was bound before the pop and still means this level, while sw.Top() now gives the one
      // below. At stack 0 nothing is popped and both are the same entry.
      if (sw.stack > 0) --sw.stack;
      ROUTINE& below = sw.Top();
      below.Rno_0 = SW_TANTEI_LEVEL, below.Rno_1 = 2, below.Rno_2 = 2, below.Rno_3 = 0;
      k.Tex.KX_ResetTexture();
      k.BgLayout.Sub_window_BG(0), k.BgLayout.Sub_window_BG(13);
      sw.Scan.flag = 1;
      k.Reg.BLDALPHA2 = 0x1F04, k.Reg.BLDCNT2 = 0x946;
      SetObjDispFlagSW(k, BTN_BACK_TO_MENU);
      sw.bar_req = BAR_MENU;
      k.Fade.Fade_set2(7, 1, 1, 31), k.Fade.Fade_set(7, 1, 1, 31);
      break;
    }
    default: break;
  }
}

using Step = void (*)(Korvex&, SUB_WINDOW_WK&);
constexpr std::array<Step, 3> kSteps = {Setup, Main, Exit};

}  // namespace

void sw_strongbox(Korvex& k, SUB_WINDOW_WK& sw) {
  const std::uint8_t step = sw.Top().Rno_1;
  // The closing runs on after it has freed the work; the other steps need it.
  const bool ready = step != 1 || sw_kin(k) != nullptr;
  // Main alone dereferences the work unchecked, so it alone is held back without it. A null row
  // means nothing runs on this call.
  const Step* row = kx::engine::StepRow(kx::engine::StepReportsOf(k.libraryStates), kSteps, step, {"strongbox step"}, ready);
  if (row) (*row)(k, sw);
}

// After the first wait the lamp comes on, 50 frames later the answer display, which blinks and
// goes off before the keys and digits appear. Returns 1 on the call that ends the sequence.
int StrongboxPowerOn(Korvex& k, SUB_WINDOW_WK& sw, KINKO_DATA& w) {
  ROUTINE& top = sw.Top();
  switch (top.Rno_3) {
    case 0:
      if (!Elapsed(w)) return 0;
      k.Se_play(128);
      w.Timer = 50;
      w.DarwState |= KINKO_DRAW_POWER;
      top.Rno_3 = 1;
      return 0;
    case 1:
      if (!Elapsed(w)) return 0;
      w.Timer = 150;
      w.DarwState |= KINKO_DRAW_ANSWER;
      top.Rno_3 = 2;
      return 0;
    case 2:
      if (w.Timer != 0) {
        // Toggles as the count reaches 100, 50 and 0: off, on, off.
        if (--w.Timer % 50 == 0) w.DarwState ^= KINKO_DRAW_ANSWER;
        return 0;
      }
      w.Timer = 50;
      top.Rno_3 = 3;
      return 0;
    case 3:
      if (!Elapsed(w)) return 0;
      w.Timer = KINKO_BLINK;
      w.DarwState = (w.DarwState & ~(KINKO_DRAW_ANSWER | KINKO_DRAW_INPUT)) | KINKO_DRAW_KEYS | KINKO_DRAW_INPUT;
      top.Rno_3 = 0;
      return 1;
    default: return 0;
  }
}

// Finds the touched key and updates its look. InputFlg is cleared when a poll finds no key or a
// different one, so StrongboxDispIndication enters a held key only once.
int StrongboxInputCheck(Korvex& k, KINKO_DATA& w) {
  const int key = k.TpWk.state == kx::engine::TP_WK::TP_TOUCH
                      ? KinkoKeyAt({static_cast<std::int16_t>(k.TpWk.x), static_cast<std::int16_t>(k.TpWk.y)})
                      : -1;
  if (key < 0) {
    StrongboxSetKeyPlttReset(k, w.InputKeyIndex, w);
    w.InputFlg = 0;
    return 0;
  }
  if (key != w.InputKeyIndex) w.InputFlg = 0;
  // Must come before the reset below: after it a held key would no longer count as pressed and
  // would sound at every poll.
  if (StrongboxCheckKeyPltt(key, w)) k.Se_play(key == KINKO_BACKSPACE ? 123 : 122);
  StrongboxSetKeyPlttReset(k, w.InputKeyIndex, w);
  StrongboxSetKeyPltt(k, key, w);
  w.InputKeyIndex = key;
  return key + 1;
}

// Takes key index + 1: 1 to 9 are the digits themselves, 10 is the digit 0 and 11 is back-space,
// which empties the cell but leaves Code to be overwritten by the next digit.
void StrongboxDispIndication(int r, KINKO_DATA& w, SUB_WINDOW_WK& sw) {
  if (w.InputFlg) return;
  if (r == KINKO_BACKSPACE + 1) {
    if (w.InputIndex > 0) {
      --w.InputIndex;
      SetCell(w.InputObjList[static_cast<std::size_t>(w.InputIndex)], KINKO_DATA::EMPTY);
    }
    w.InputFlg = 1;
    return;
  }
  if (w.InputIndex < 0 || w.InputIndex >= KINKO_DATA::PLACE_NUM) return;
  const int d = r == 10 ? 0 : r;
  w.Code[static_cast<std::size_t>(w.InputIndex)] = d;
  SetCell(w.InputObjList[static_cast<std::size_t>(w.InputIndex)], d);
  if (++w.InputIndex > 3) {
    w.DarwState &= ~KINKO_DRAW_KEYS;
    sw.Top().Rno_2 = 5;
  }
  w.InputFlg = 1;
}

// Goes from bit 0 upwards: a DarwState of 9 draws the keys, then the digits.
void StrongboxDraw(Korvex& k, KINKO_DATA& w) {
  for (std::size_t bit = 0; bit < w.DarwFuncTbl.size(); ++bit)
    if ((w.DarwState >> bit) & 1)
      if (w.DarwFuncTbl[bit]) w.DarwFuncTbl[bit](k, w);
}

void StrongboxSetKeyPltt(Korvex& k, int key, KINKO_DATA& w) {
  if (key < 0 || key >= KINKO_DATA::KEY_NUM) return;
  KeySeq(k, w.KeyObjList[static_cast<std::size_t>(key)], OnKi03(key) ? KI_03_P_SEQ : KI_02_P_SEQ);
}

void StrongboxSetKeyPlttReset(Korvex& k, int key, KINKO_DATA& w) {
  if (key >= 0 && key < KINKO_DATA::KEY_NUM)
    KeySeq(k, w.KeyObjList[static_cast<std::size_t>(key)], OnKi03(key) ? KI_03_SEQ : KI_02_SEQ);
  // Outside the range test, so it is reached whatever the key; it acts only on calls where
  // System_timer is a multiple of 300.
  if (k.Gwk.System_timer % 300 == 0) k.RequestUnloadAssets();
}

int StrongboxCheckKeyPltt(int key, const KINKO_DATA& w) {
  if (key < 0 || key >= KINKO_DATA::KEY_NUM) return 0;
  const OBJ_WORK* o = w.KeyObjList[static_cast<std::size_t>(key)];
  const std::uint32_t pressed = OnKi03(key) ? KI_03_P_SEQ : KI_02_P_SEQ;
  return o == nullptr || o->pCellAnim.seqId != pressed ? 1 : 0;
}

}  // namespace kx::minigame
