// Cuts 11 and 16 of the fourth opening demo: the noise cut's replays, with the zoom and the
// cross-fades but no noise and no flicker; cut 16 starts its set-up sooner.
#include "cinema/opening_demo4/opening_demo4_cut8.h"
#include "engine/korvex.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_demo_data.h"
#include "engine/minigame_window_links.h"

namespace kx::cinema {

namespace {

namespace t = kx::tables;
using Layer = kx::nitro::KorvexSystemLayer;
using Blend = kx::nitro::NitroGraphic2D::BlendType;

// Replays cut 8's zoom and fades as cuts 11 and 16, through one shared step table. The set-up
// hides the lower screen and pushes the texture list, the middle steps reuse the zoom and
// cross-fade of cut 8, and the last steps blank the layers and wait for the list to come back.
// Timer paces the steps and is cleared between them; mCut_ tells the first two steps which replay
// is running.
constexpr std::uint32_t DISP_BG0 = 0x100, DISP_BG1 = 0x200, DISP_BG2 = 0x400, DISP_BG3 = 0x800,
                        DISP_OBJWIN = 0x8000;
constexpr std::uint16_t WINOUT2_NOISE = 0x032D, FADE_HOLD = 500;
constexpr std::uint8_t BAR_HIDE = 4, BAR_SHOW = 2;
constexpr int BGCNT_UPPER_BG2 = 3;
constexpr std::uint32_t OBJID_CLOSE = 204;
// The replays' hold before the black; nothing sets it, so they never hold.
constexpr std::uint32_t CUT08M_END_WAIT = 0;
constexpr std::uint32_t SLOTS_AT_CUT11 = 9, SLOTS_AT_CUT16 = 1;

}  // namespace

void OpDemo4Cut08::OpDemo4_Cut08M(MESSAGE_WK& mess) { RunM(mess, 11); }
void OpDemo4Cut08::OpDemo4_Cut08M2(MESSAGE_WK& mess) { RunM(mess, 16); }

void OpDemo4Cut08::RunM(MESSAGE_WK& mess, int cut) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 8> steps = {&OpDemo4Cut08::Cut08MStart, &OpDemo4Cut08::Cut08MSetUp,
                                                &OpDemo4Cut08::Cut08MShow,  &OpDemo4Cut08::Cut08MZoom,
                                                &OpDemo4Cut08::Cut08MFade,  &OpDemo4Cut08::Cut08MBlack,
                                                &OpDemo4Cut08::Cut08MEnd,   &OpDemo4Cut08::Cut08MRestore};
  // Set before the steps run, because Cut08MStart and Cut08MSetUp read it.
  mCut_ = cut;
  if (!RunSteps(mess, steps, cut)) return;
  if (auto* w = dynamic_cast<OPDEMO04_WK*>(mess.pOpDemoWk.get())) ++w->Timer2;
}

void OpDemo4Cut08::Cut08MStart(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (const auto& clear = k_.MiniGameWindow().ClearObjDispFlag) clear(k_.SwWk);
  k_.SwWk.bar_req = BAR_HIDE;
  k_.Obj.KX_ObjKill(t::OBJID_OP2_SND);
  mess.op_rno_1 = 1;
  // Cut 16 begins counting in this same frame, while cut 11 waits for the next one.
  if (mCut_ == 16) Cut08MSetUp(mess, w);
}

void OpDemo4Cut08::Cut08MSetUp(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  const std::uint32_t slotsAt = mCut_ == 16 ? SLOTS_AT_CUT16 : SLOTS_AT_CUT11;
  ++w.Timer;
  if (w.Timer == slotsAt)
    for (std::uint32_t i = 0; i < w.BgData.size(); ++i) w.BgData[i].pScn = i;
  // From a Timer of 0, cut 16 fills the slots in its first frame and sets up in its second; cut 11
  // fills them at count 9 and sets up at 10, its eleventh frame.
  if (w.Timer <= slotsAt) return;
  auto& r = k_.Reg;
  r.DISPCNT |= DISP_BG2;
  k_.Bg.Bgcnt_set(BGCNT_UPPER_BG2);
  k_.BgLayout.SetBarMainWin();
  k_.Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~4u);
  Cut08BgInitM(mess, w);
  Cut08InitNoise(w);
  r.DISPCNT2 |= DISP_OBJWIN;
  r.WINOUT2 = WINOUT2_NOISE;
  k_.SwWk.bar_req = BAR_SHOW;
  k_.Bg.CharSet(0, 0, 0, 0);
  w.Timer = 0;
  k_.KX_PushTextureEx(k_.Tex.texRecInfo);
  // Black until Cut08MShow's first frame lifts it.
  r.BRIGHT2 = -16;
  mess.op_rno_1 = 2;
}

void OpDemo4Cut08::Cut08MShow(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (w.Timer++ == 0) {
    k_.Reg.BRIGHT2 = 0;
    Cut08BgSet(nullptr, &w.BgData[0]);
  }
  // Timer has already been raised, so the wait lasts CUT08_BG_START_WAIT frames, the first one
  // included.
  if (w.Timer != t::CUT08_BG_START_WAIT) return;
  Cut08BgSet(&w.BgData[1], nullptr);
  w.Timer = 0;
  mess.op_rno_1 = 3;
}

void OpDemo4Cut08::Cut08MZoom(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  // As in cut 8, the fade runs in the same frame and its step change overrides the zoom's.
  if (Zoom(w, false)) mess.op_rno_1 = 4;
  Cut08MFade(mess, w);
}

void OpDemo4Cut08::Cut08MFade(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  Cut08BgCrossFadeSet(w);
  // Timer passes this value only when the third fade completes, so that fade has to be the last of
  // the three. Cut 8 leaves by Timer2 instead.
  if (w.Timer <= static_cast<std::uint32_t>(t::CUT08_BG_CROSS_FADE_TIME3)) return;
  mess.op_rno_1 = 5;
  w.Timer = 0;
  LowerBlendType(Blend::RESET);
}

void OpDemo4Cut08::Cut08MBlack(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (w.Timer < CUT08M_END_WAIT) {
    ++w.Timer;
    return;
  }
  k_.Reg.DISPCNT2 &= ~(DISP_BG2 | DISP_BG3);
  mess.op_rno_1 = 6;
  w.Timer = 0;
  // Stays in force until Cut08MRestore sets the status back to 0.
  k_.Gwk.Fade_status2 = FADE_HOLD;
  k_.Vram_trans_set_black(Layer::VTD_GX_LOADBG1SCR, 1, 1);
  k_.Vram_trans_set_clear(Layer::VTD_GX_LOADBG2SCR);
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG2SCR);
}

void OpDemo4Cut08::Cut08MEnd(MESSAGE_WK& mess, OPDEMO04_WK&) {
  k_.Obj.KX_ObjKill(OBJID_CLOSE);
  Cut08End(mess);
  // Cut08End has just switched these layers on; they stay hidden until the textures are back, when
  // Cut08MRestore shows them again.
  k_.Reg.DISPCNT &= ~DISP_BG1;
  k_.Reg.DISPCNT2 &= ~(DISP_BG3 | DISP_BG0);
  mess.op_rno_1 = 7;
}

void OpDemo4Cut08::Cut08MRestore(MESSAGE_WK& mess, OPDEMO04_WK&) {
  // Everything below waits for the texture list, so the layers do not reappear before it is
  // restored.
  if (!HandBack(mess)) return;
  auto& r = k_.Reg;
  k_.BgLayout.PutBarMainWin();
  k_.Gwk.Fade_status2 = 0;
  r.DISPCNT |= DISP_BG1;
  r.DISPCNT2 |= DISP_BG3 | DISP_BG0;
  // Blends BG1 as first target over the other layers and the objects, with weights that take
  // effect together with BLDALPHA below.
  r.BLDCNT = 0x1D42;
  r.BLDALPHA = 0x071F;
}

}  // namespace kx::cinema
