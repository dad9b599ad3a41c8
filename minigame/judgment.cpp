/*
 * Runs the judgment screen as a state machine, one call of sw_judgment per frame. Rno_1 of the top
 * level picks the step (set-up, opening movement, choice, leaving) and Rno_2 the stage inside it;
 * Goto changes the first and clears the second. The opening brings the hand to its rest point,
 * after which Main passes it orders and drives it through rumiera_move until it reports HAND_DONE.
 * After the step the model is moved and drawn, then the panels and the hand while tex_no is 0.
 */
#include "minigame/judgment.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <string>

#include "display/nitro/korvex_system_layer.h"
#include "minigame/mg_frame.h"
#include "minigame/verir_system/verir_display.h"
#include "minigame/verir_system/verir_folder.h"
#include "platform/log.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/cell_proxies_data.h"
#include "tables/generated/engine_forensic_data.h"
#include "tables/generated/texture3d_paths_data.h"

namespace kx::minigame {

namespace {

namespace t = kx::tables;
using kx::engine::VERIR_SYSTEM_WK;

constexpr int BTN_DISP_OFF = 37;
constexpr std::uint32_t SE_WINDOW_UP = 157, SE_PANEL_UP = 52;
constexpr std::uint32_t BGM_JUDGMENT = 30;
constexpr std::int16_t PANEL_TOP = 31, HAND_REST_X = 144;
constexpr int HAND_UPRIGHT = 2048, HAND_TURN_IN = 44;
constexpr std::int16_t GUIDE_START_Y = 128, GUIDE_END_Y = 96;
constexpr std::uint8_t EXIT_WAIT_ROUTINE = 99;
constexpr int VTD_FOLDER_SCREEN = 13;
// The touch areas (256 x 192 units) of the two sides and of the confirmation.
constexpr std::array<std::uint16_t, 4> TP_LEFT = {16, 72, 80, 44}, TP_RIGHT = {160, 72, 80, 44},
                                       TP_CONFIRM = {80, 0, 96, 32};

struct NamedTexture {
  std::uint16_t key;
  std::string_view name;
};
// Loaded together by Init and given up together in Exit; ym_devedi is loaded separately at the end
// of Init.
constexpr std::array<NamedTexture, 12> kTextures = {{
    {t::CKEY3D_TEX_YM_01, "ym_01"},
    {t::CKEY3D_TEX_YM_02, "ym_02"},
    {t::CKEY3D_TEX_YM_03, "ym_03"},
    {t::CKEY3D_TEX_YM_04, "ym_04"},
    {t::CKEY3D_TEX_YM_06, "ym_06"},
    {t::CKEY3D_TEX_YM_07, "ym_07"},
    {t::CKEY3D_TEX_YM_08, "ym_08"},
    {t::CKEY3D_TEX_YM_0B, "ym_0b"},
    {t::CKEY3D_TEX_YM_09, "ym_09"},
    {t::CKEY3D_TEX_YM_0A, "ym_0a"},
    {t::CKEY3D_TEX_YM_00, "ym_00"},
    {t::CKEY3D_TEX_SCANLINE, "scanline"},
}};

VERIR_SYSTEM_WK& Sys(Korvex& k) { return k.VerirSystemWk; }
void Goto(ROUTINE& r, std::uint8_t step) { r.Rno_1 = step, r.Rno_2 = 0; }
// Turns are stored unsigned: 0xF800 reads as 63488 but means -2048 here, and the comparison with
// HAND_UPRIGHT needs the signed value.
int Signed(std::uint16_t a) { return static_cast<std::int16_t>(a); }
bool Pressed(const Korvex& k, std::uint16_t keys) { return (k.Joy.trg & keys) != 0; }
// r holds x, y, width and height. The three areas do not overlap: the confirmation ends at y 32,
// the sides start at 72, and the left one ends at x 96, before the right one's 160.
bool Tapped(const Korvex& k, const std::array<std::uint16_t, 4>& r) { return k.TP_Check_Click(r[0], r[1], r[2], r[3]); }
void SetHand(RTN_3D& h, std::uint8_t state) { h.Rno_0 = state, h.Rno_1 = 0; }

void Init(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r) {
  VERIR_SYSTEM_WK& v = Sys(k);
  // Both records are emptied first, because values set further down, such as Rno_0, pModel and
  // modelRoot, have to last until Exit.
  v.Clear();
  r.Clear();
  r.Rno_0 = SW_LAST_JUDGMENT;
  SetObjDispFlagSW(k, BTN_DISP_OFF);
  k.Mess_window_set(4);
  k.Reg.DISPCNT2 = (k.Reg.DISPCNT2 & ~0xE00u) | 0x100u;
  sw.req = 0, sw.busy = 0, sw.Scan.flag = 0;
  k.sw_bar_init();
  k.KX_PutAllObjWork();
  k.Obj.playerInit();
  k.Tex.tex_init();
  k.Model.KX_Obj3dInit();

  v.pModel = k.Model.KX_LoadModel(t::denno_tbl);
  // A failed load leaves pModel null; sw_judgment and Exit test for that, so the screen runs on
  // without the model.
  if (v.pModel) v.pModel->ownerDraw = drawVerirModel;
  // Saved before it is overwritten; Exit puts it back.
  v.modelRoot = k.Model.RootPosition;
  k.Model.RootPosition = {0, 0.5f, 102};
  k.Model.RootRotation = plat::Quat::AxisAngle({0, 1, 0}, std::numbers::pi_v<float>);

  for (const NamedTexture& tex : kTextures) k.Tex.KX_LoadTexture(tex.key, tex.name, 0);
  k.Bgm_fadein(60, BGM_JUDGMENT);
  v.status |= VERIR_SYSTEM_WK::kBusy | VERIR_SYSTEM_WK::kWindowsDrawn;

  RTN_3D& hand = r.rtn3d[J_HAND];
  hand.x = 288, hand.y = 32, hand.rotate[0] = 0xF800, hand.scale = 4096, hand.w = 96;
  // The slide is counted in 1/128 units: 288 * 128 = 36864, too large for a signed 16-bit field,
  // hence SetAccum. w is the speed in the same units.
  SetAccum(hand, hand.x * 128);
  r.rtn3d[J_HAND2].state = 0;
  RTN_3D& panel = r.rtn3d[J_PANEL];
  panel.x = 0, panel.y = 144, panel.flag = 1, panel.w = 128;
  // The panel counts in 1/256 units instead, so Demo shifts by 8 for it and by 7 for the hand.
  SetAccum(panel, panel.y * 256);
  r.rtn3d[J_BLINK].flag = 0;

  k.Reg.BLDCNT2 = 0;
  k.Reg.BRIGHT2 = -16;
  k.Fade.Fade_set2(7, 4, 1, 31);
  v.info.req = FOLDER_REQ_START_CLOSE, v.info.status = 0;
  // Holds the panels and the hand back until Demo sets it to 0, once the fade and the folder
  // request are done.
  r.tex_no = 1;
  k.Gwk.Mess_active_win = 1;
  k.Tex.KX_LoadTexture(t::CKEY3D_TEX_YM_DEVEDI, "ym_devedi", 0);
  Goto(r, JUDGMENT_DEMO);
}

void Demo(Korvex& k, SUB_WINDOW_WK&, ROUTINE& r) {
  RTN_3D& panel = r.rtn3d[J_PANEL];
  RTN_3D& hand = r.rtn3d[J_HAND];
  switch (r.Rno_2) {
    case 0:
      if (k.Gwk.Fade_status2 != 0 || Sys(k).info.req != 0) return;
      r.tex_no = 0;
      k.Fade.Fade_set2(9, 8, 2, 31);
      k.Se_play(SE_WINDOW_UP);
      r.Rno_2 = 1;
      break;
    case 1:
      if (k.Gwk.Fade_status2 != 0) return;
      r.timer0 = 60, r.Rno_2 = 2;
      break;
    case 2:
    case 4:
      // Stages 2 and 4 share this wait and go on to 3 or 5. With 60 the sixtieth call already
      // moves on; a timer of 0 does not wait at all.
      if (r.timer0 != 0 && --r.timer0 != 0) return;
      ++r.Rno_2;
      break;
    case 3:
      // flag is the panel's alpha: one step every fourth frame, up to 15.
      if ((k.Gwk.System_timer & 3) == 0 && panel.flag < 15) ++panel.flag;
      if (panel.y >= 33) {
        // It rises faster and faster.
        const std::int32_t acc = Accum(panel) - panel.w;
        SetAccum(panel, acc);
        // The first frame gives 36736 >> 8 = 143. After 71 frames y is 30, and the next call sets
        // it to PANEL_TOP.
        panel.w = static_cast<std::int16_t>(panel.w + 8);
        panel.y = static_cast<std::int16_t>(acc >> 8);
        return;
      }
      panel.y = PANEL_TOP, panel.flag = 15;
      k.Fade.Fade_set2(9, 1, 8, 31);
      k.Se_play(SE_PANEL_UP);
      r.timer0 = 60, r.Rno_2 = 4;
      break;
    case 5: {
      // From -2048 the turn takes 94 frames, the last step cut off at 2048. The slide takes 96 to
      // get below 145, so the stage ends only when both are done.
      hand.rotate[0] = static_cast<std::uint16_t>(std::min(HAND_UPRIGHT, Signed(hand.rotate[0]) + HAND_TURN_IN));
      if (hand.x >= 145) {
        const std::int32_t acc = Accum(hand) - hand.w;
        SetAccum(hand, acc);
        hand.w = static_cast<std::int16_t>(hand.w + 2);
        hand.x = static_cast<std::int16_t>(acc >> 7);
        return;
      }
      hand.x = HAND_REST_X;
      if (hand.rotate[0] != HAND_UPRIGHT) return;
      kx::nitro::OBJ_WORK* guide = k.Obj.KX_ObjSet(t::OBJID_GUIDE_0B);
      kx::nitro::OBJ_WORK* cursor = k.Obj.KX_ObjSet(t::OBJID_GUIDE_CUR);
      if (guide) guide->pos_y = GUIDE_START_Y;
      if (cursor) cursor->pos_y = GUIDE_START_Y, cursor->pTgt = guide;
      r.Rno_2 = 6;
      break;
    }
    default: {
      kx::nitro::OBJ_WORK* guide = k.KX_FindObjWork(t::OBJID_GUIDE_0B);
      // One unit a frame from 128 to 96, so 32 frames; the frame that reaches 96 goes straight on
      // below. Without a guide there is no wait.
      if (guide && guide->pos_y > GUIDE_END_Y) {
        --guide->pos_y;
        if (guide->pos_y > GUIDE_END_Y) return;
      }
      // The cursor set again on its own proxy starts its sequence over.
      if (kx::nitro::OBJ_WORK* old = k.KX_FindObjWork(t::OBJID_GUIDE_CUR)) k.KX_PutObjWork(old);
      if (kx::nitro::OBJ_WORK* cursor = k.Obj.KX_ObjSet(t::OBJID_GUIDE_CUR))
        cursor->pCellAnim.info.proxyId = t::VRKCELL_PROXY_GX_3;
      SetHand(hand, HAND_WAIT);
      Goto(r, JUDGMENT_MAIN);
      break;
    }
  }
}

void Main(Korvex& k, SUB_WINDOW_WK&, ROUTINE& r) {
  RTN_3D& hand = r.rtn3d[J_HAND];
  if (r.Rno_2 == 0) {
    // The hand has finished: hold for 90 calls before both fades start.
    if (hand.Rno_0 == HAND_DONE) r.Rno_2 = 1, r.timer0 = 90;
    // Orders are taken in HAND_WAIT alone, so a movement under way is not interrupted. Left is
    // tested before right, and the confirmation counts only once a side is chosen.
    if (hand.Rno_0 == HAND_WAIT) {
      if (Tapped(k, TP_LEFT) || Pressed(k, Korvex::PAD_KEY_LEFT)) SetHand(hand, HAND_LEFT);
      else if (Tapped(k, TP_RIGHT) || Pressed(k, Korvex::PAD_KEY_RIGHT)) SetHand(hand, HAND_RIGHT);
      else if ((r.flag & 3) != 0 &&
               (Tapped(k, TP_CONFIRM) || Pressed(k, Korvex::PAD_BUTTON_A | Korvex::PAD_KEY_UP | Korvex::PAD_BUTTON_X)))
        SetHand(hand, HAND_CONFIRM);
    }
  } else if (r.Rno_2 == 1) {
    if (r.timer0 == 0 || --r.timer0 == 0) {
      k.Fade.Fade_set(10, 8, 1, 31);
      k.Fade.Fade_set2(10, 8, 1, 31);
      Goto(r, JUDGMENT_EXIT);
    }
  }
  rumiera_move(k, r);
}

void Exit(Korvex& k, SUB_WINDOW_WK& sw, ROUTINE& r) {
  VERIR_SYSTEM_WK& v = Sys(k);
  if (r.Rno_2 == 0) {
    // Nothing is released while the fade runs or the active message is still in an item step.
    if (k.Gwk.Fade_status != 0 || k.Get_Active_Mess().Item_rno_0 != 0) return;
    k.KX_PutAllObjWork();
    k.Obj.playerInit();
    if (v.pModel) k.Model.KX_PutObj3d(v.pModel);
    // Cleared at once, so that sw_judgment does not move or draw the released model later in this
    // same call.
    v.pModel = nullptr;
    k.Tex.TexInit_forMiniGame();
    // Its textures are gone: the window is not drawn again while the trial part starts.
    r.tex_no = 1;
    k.Bg.Bgcnt_set_cnt_bg_def_all();
    k.Reg.DISPCNT = (k.Reg.DISPCNT & ~0x407u) | 0x800u;
    k.Reg.BRIGHT = 16, k.Reg.BRIGHT2 = 16;
    k.Reg.BLDCNT2 = 0xB44, k.Reg.BLDALPHA2 = 0x1F04;
    k.Gwk.Scenario = JUDGE_SCENARIO;
    k.Flag_set(JUDGE_FLAG_SET, JUDGE_FLAG, (r.flag & JUDGE_RIGHT) != 0 ? 1 : 0);
    // This sets Gwk.Rno_1 to 0. The stage below waits for it to become non-zero, which shows that
    // the next part has moved on, before giving up the sub-window.
    Korvex::SET_RNO_0123(k.Gwk, 3, 0, 0, 0);
    r.Rno_2 = EXIT_WAIT_ROUTINE;
    k.Message_active_win_set(0);
    k.Model.RootPosition = v.modelRoot;
    k.Model.RootRotation = {};
    return;
  }
  if (r.Rno_2 != EXIT_WAIT_ROUTINE || k.Gwk.Rno_1 == 0) return;
  k.BgLayout.Sub_window_BG(13);
  sw.Scan.flag = 1;
  k.BgLayout.Sub_window_BG(0);
  // The stack never goes below 0. sw_judgment still holds its reference to the old level, whose
  // tex_no of 1 stops the drawing.
  if (sw.stack > 0) --sw.stack;
  k.Vram_trans_set_clear(VTD_FOLDER_SCREEN);
}

using Step = void (*)(Korvex&, SUB_WINDOW_WK&, ROUTINE&);
// Rno_1 is the index, so the order has to follow JUDGMENT_INIT to JUDGMENT_EXIT.
constexpr std::array<Step, 4> kSteps = {Init, Demo, Main, Exit};

}  // namespace

void sw_judgment(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& r = sw.Top();
  // A step number of 4 or more would read past the table, so the screen restarts at Init instead.
  if (r.Rno_1 >= kSteps.size()) {
    plat::LogError("judgment screen has no step " + std::to_string(r.Rno_1) + "; it starts over");
    Goto(r, JUDGMENT_INIT);
  }
  kSteps[r.Rno_1](k, sw, r);
  VERIR_SYSTEM_WK& v = Sys(k);
  verir_info_main(k, v);
  if (v.pModel) {
    verir_MotionMove(v.pModel);
    k.Model.KX_DrawModels();
  }
  if (r.tex_no == 0) {
    drawWinBase_forJ(k, r);
    draw_rumiera(k, r);
  }
}

}  // namespace kx::minigame
