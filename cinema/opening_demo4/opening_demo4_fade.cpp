// The fourth opening demo's cut 9: two pictures cross-fade on the story screen, then it fades
// to black.
#include "cinema/opening_demo4/opening_demo4.h"
#include "engine/korvex.h"
#include "tables/generated/engine_demo_data.h"

namespace kx::cinema {

namespace {

namespace t = kx::tables;
using Layer = kx::nitro::KorvexSystemLayer;
using Blend = kx::nitro::NitroGraphic2D::BlendType;

constexpr std::uint32_t DISP_BG0_3 = 0xF00, DISP_BG2 = 0x400, DISP_BG3 = 0x800;
constexpr std::uint16_t SE_CROSS = 203, BG_BLACK = 4095;
constexpr std::int16_t BLACK_PAST = -15;
constexpr std::uint32_t WAIT = 60;

}  // namespace

void OpeningDemo4::OpDemo4_Cut09(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 7> steps = {&OpeningDemo4::Cut09Start, &OpeningDemo4::Cut09Show,
                                                &OpeningDemo4::Cut09Wait,  &OpeningDemo4::Cut09Cross,
                                                &OpeningDemo4::Cut09Hold,  &OpeningDemo4::Cut09Black,
                                                &OpeningDemo4::Cut09Exit};
  RunSteps(mess, steps);
}

// Switches all four backgrounds off before the two pictures load, so that neither shows until
// Cut09Show turns BG2 and BG3 on; the same call clears their scroll and sets up the blend.
void OpeningDemo4::Cut09BgInit() {
  auto& r = k_.Reg;
  r.BG2CNT = 0x0496;
  r.DISPCNT &= ~DISP_BG0_3;
  r.BG2HOFS = r.BG2VOFS = r.BG3HOFS = r.BG3VOFS = 0;
  r.BLDCNT = 0x0844;
  // The low five bits are eva and bits 8 to 12 evb, as Cut09Cross reads them, so the cross-fade
  // begins at 0 against 15.
  r.BLDALPHA = 0x0F00;
  Load(t::CKEY2D_SCN_OP409_00, Layer::VTD_GXS_LOADBG3SCR);
  Load(t::CKEY2D_SCN_OP409_01, Layer::VTD_GXS_LOADBG2SCR);
}

void OpeningDemo4::Cut09Start(MESSAGE_WK& mess, OPDEMO04_WK&) {
  Cut09BgInit();
  mess.op_rno_1 = 1;
  UpperBlendType(Blend::ONLY_1ST);
}

void OpeningDemo4::Cut09Show(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (w.Timer < WAIT) {
    ++w.Timer;
    return;
  }
  k_.Reg.DISPCNT |= DISP_BG3 | DISP_BG2;
  w.Timer = 0;
  k_.Se_play(SE_CROSS);
  mess.op_rno_1 = 2;
}

void OpeningDemo4::Cut09Wait(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (w.Timer < t::CUT09_WAIT) {
    ++w.Timer;
    return;
  }
  w.Timer = 0;
  mess.op_rno_1 = 3;
}

// Moves the two weights one step against each other on frames whose System_timer divides evenly by
// the interval; since that counter runs on its own, the first step may come sooner than a full
// interval.
void OpeningDemo4::Cut09Cross(MESSAGE_WK& mess, OPDEMO04_WK&) {
  auto& r = k_.Reg;
  if (k_.Gwk.System_timer % t::CUT09_BG_FADE_INTERVAL != 0) return;
  const int eva = std::min((r.BLDALPHA & 0x1F) + 1, 16), evb = std::max(((r.BLDALPHA >> 8) & 0x1F) - 1, 0);
  r.BLDALPHA = static_cast<std::uint16_t>(eva | evb << 8);
  // From 0 and 15 the fifteenth step gives 15 and 0, which ends the fade here; Cut09Hold then
  // writes the full 16.
  if ((eva & 0xF) == 0xF) mess.op_rno_1 = 4;
}

void OpeningDemo4::Cut09Hold(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  // Rewritten on each call of the wait: eva 16 and evb 0.
  k_.Reg.BLDALPHA = 16;
  UpperBlendType(Blend::RESET);
  if (w.Timer < t::CUT09_UP_BG_WAIT) {
    ++w.Timer;
    return;
  }
  w.Timer = 0;
  mess.op_rno_1 = 5;
}

void OpeningDemo4::Cut09Black(MESSAGE_WK& mess, OPDEMO04_WK&) {
  if (k_.Gwk.System_timer % t::CUT09_FADE_OUT_INTERVAL != 0) return;
  // Kept as it is: the fade stops one past black, at -16.
  if (--k_.Reg.BRIGHT < BLACK_PAST) mess.op_rno_1 = 6;
}

void OpeningDemo4::Cut09Exit(MESSAGE_WK& mess, OPDEMO04_WK&) {
  auto& r = k_.Reg;
  k_.Bg.Bgcnt_set(kx::nitro::KorvexBg::CNT_BG2);
  k_.Bg.Bgcnt_set(kx::nitro::KorvexBg::CNT_BG3);
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG2SCR);
  r.BG3HOFS = r.BG3VOFS = 8;
  k_.Bg.Bg256_set3(k_.Bgwk[0], BG_BLACK, 0);
  // The brightness returns to 0 in the same call that clears BG2 and sets BG_BLACK, so that
  // lifting the fade uncovers neither picture.
  r.BRIGHT = 0;
  Advance(mess);
  r.BLDCNT = 0x1D42;
  r.BLDALPHA = 0x071F;
}

}  // namespace kx::cinema
