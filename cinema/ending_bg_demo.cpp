/*
 * Plays the ending demo as a step machine: a call looks up the set in all_work[1], runs the one
 * step in all_work[0] on it, and that step writes the next number once its work is finished. Step
 * 0 leads to step 1, which ends the demo. A run entered at step 3 goes on to 4, repeats 5 to 9 for
 * each picture of the set, then takes 10 to 13. Step 2 does nothing and stays where it is. Steps
 * that wait put the shared counter back to 0 before they move on, since the next wait starts from
 * it.
 */
#include "cinema/ending_bg_demo.h"

#include <string>

#include "cinema/demo_procs.h"
#include "engine/korvex.h"
#include "platform/log.h"

namespace kx::cinema {

namespace {

using Layer = kx::nitro::KorvexSystemLayer;
using kx::engine::MESSAGE_WK;
constexpr std::uint32_t BG_BLACK = 4095;
constexpr std::uint32_t DISP_BG0 = 0x100, DISP_BG1 = 0x200, DISP_BG2 = 0x400;
constexpr std::uint32_t BE_HIDE = 0x80000000u;
// BLDALPHA holds BG2's weight in its low bits and BG3's from bit 8, so 0x1000 is BG3 at 16 and BG2
// at 0.
constexpr std::uint16_t ALPHA_BG2_ONE = 0x0001, ALPHA_BG3_ONE = 0x0100, ALPHA_BG3_ONLY = 0x1000;
constexpr std::uint32_t BG_AT_WIDE_SCROLL = 0x10;
constexpr std::int16_t PLAYER_REST_X = 128;

void SetBlend(Korvex& k, kx::nitro::NitroGraphic2D::BlendType t) {
  if (auto* g = k.G2S()) g->BGBlendType = t;
}

std::uint16_t Bg2Weight(const Korvex& k) { return k.Reg.BLDALPHA & 0x1F; }

}  // namespace

const std::array<EndingBgDemo::Handler, EndingBgDemo::STEPS> EndingBgDemo::kStepTbl = {
    &EndingBgDemo::step00, &EndingBgDemo::step01, &EndingBgDemo::step02, &EndingBgDemo::step03,
    &EndingBgDemo::step04, &EndingBgDemo::step05, &EndingBgDemo::step06, &EndingBgDemo::step07,
    &EndingBgDemo::step08, &EndingBgDemo::step09, &EndingBgDemo::step10, &EndingBgDemo::step11,
    &EndingBgDemo::step12, &EndingBgDemo::step13,
};

void EndingBgDemo::demo_proc06(MESSAGE_WK& pS) {
  const std::uint16_t step = pS.all_work[0];
  if (step >= kStepTbl.size()) {
    plat::LogError("ending demo: step " + std::to_string(step) + " does not exist; the demo ends");
    End(pS);
    return;
  }
  // A set past the table is logged by the lookup; nothing of it can be shown.
  const Row* row = kx::tables::EndingSet(pS.all_work[1]);
  if (row == nullptr) {
    End(pS);
    return;
  }
  (this->*kStepTbl[step])(pS, *row);
}

// Bad steps, bad sets and finished runs all leave through here, so a script waiting on the demo is
// let go in each case.
void EndingBgDemo::End(MESSAGE_WK& pS) {
  DemoProcs::Release(pS);
  DemoProcs::op_proc_exit(pS);
  pS.pOpDemoWk.reset();
}

void EndingBgDemo::step00(MESSAGE_WK& pS, const Row&) {
  k_.Reg.BLDCNT = 0xC8;
  k_.Reg.BLDY = 0;
  vxm_.Vx_IsDelayDestroyTexture(true, true);
  pS.all_work[0] = 1;
}

void EndingBgDemo::step01(MESSAGE_WK& pS, const Row& row) {
  // One level each time the timer reaches a multiple of ten: six such calls take BLDY from 0 to 6,
  // and the seventh ends the movie.
  if (k_.Gwk.System_timer % 10 != 0) return;
  if (k_.Reg.BLDY <= 5) {
    ++k_.Reg.BLDY;
    return;
  }
  ctrl_.KX_VxMoviePreset(0, 0, static_cast<std::uint16_t>(row.EndBgdID));
  ctrl_.KX_VxMovieTerminate();
  k_.Reg.BLDY = 0;
  End(pS);
}

void EndingBgDemo::step03(MESSAGE_WK& pS, const Row&) {
  if (ctrl_.vxCtrl().stat == VX_CTRL::VXSTAT_IDLE) pS.all_work[0] = 4;
}

void EndingBgDemo::step04(MESSAGE_WK& pS, const Row& row) {
  auto& r = k_.Reg;
  pS.all_work[2] = row.StartNo;
  if (row.EndBgdID == BG_BLACK) {
    r.BG3CNT = 0x1E43;
    k_.Bg.Bg256_set3(k_.Bgwk[0], BG_BLACK, 0);
    k_.Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~8u);
  } else {
    r.BG3CNT = 0x1EC3;
    k_.Vram_trans_set_bg(row.EndBgdID, Layer::VTD_GXS_LOADBG3SCR, 0, 0);
  }
  k_.Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~6u);
  r.DISPCNT &= ~(DISP_BG0 | DISP_BG1 | DISP_BG2);
  k_.Bg.CharSet(4, 0, row.CharSeq, 0);
  r.BG1VOFS = 0;
  if (auto* pl = k_.Obj.pPlayerWk) {
    pl->be_flag &= ~BE_HIDE;
    // The character starts one screen width off. From 128 with MoveFlg set it goes to -128, and
    // step11 brings it back 8 at a time in 32 calls. That step tests for exactly 128, so the
    // distance must stay a multiple of 8.
    pl->pos_x = static_cast<std::int16_t>(pl->pos_x + (row.MoveFlg != 0 ? -256 : 256));
  }
  r.BG1HOFS = row.MoveFlg != 0 ? 256 : 0xFF00;
  r.BG2HOFS = r.BG2VOFS = r.BG3HOFS = r.BG3VOFS = 0;
  pS.all_work3(0);
  if (pS.all_work[1] == 0) r.BLDY2 = 0;
  pS.all_work[0] = 5;
}

void EndingBgDemo::step05(MESSAGE_WK& pS, const Row& row) {
  // A Wait2 of 3 lets three calls pass and shows the picture on the fourth.
  if (pS.all_work3() < row.Wait2) {
    pS.all_work3(static_cast<std::uint16_t>(pS.all_work3() + 1));
    return;
  }
  pS.all_work3(0);
  auto& r = k_.Reg;
  r.DISPCNT |= DISP_BG2;
  r.BG2CNT = 0x1C13;
  if (auto key = kx::tables::EndingPicture(pS.all_work[2]))
    k_.Vram_trans_set(Layer::VpacFh_2D, Layer::PACKAGE_VPAC_2D_SCN, *key, Layer::VTD_GXS_LOADBG2SCR, 1, 1);
  r.BLDCNT = 0x844;
  // The picture starts at weight 0, so switching BG2 on does not make it pop up.
  r.BLDALPHA = ALPHA_BG3_ONLY;
  SetBlend(k_, kx::nitro::NitroGraphic2D::BlendType::ONLY_1ST);
  pS.all_work[0] = 6;
}

void EndingBgDemo::step06(MESSAGE_WK& pS, const Row&) {
  if (k_.Gwk.System_timer % 3 != 0) return;
  // One unit passes from BG3 to BG2, keeping the sum at 16: 0x1000, 0x0F01, and so on to 0x0010
  // after sixteen changes.
  k_.Reg.BLDALPHA = static_cast<std::uint16_t>(k_.Reg.BLDALPHA + ALPHA_BG2_ONE - ALPHA_BG3_ONE);
  if (Bg2Weight(k_) == 16) pS.all_work[0] = 7;
}

void EndingBgDemo::step07(MESSAGE_WK& pS, const Row& row) {
  // The counter is 0 only on this step's first call, so the unload is requested once per picture,
  // even with a Wait of 0.
  if (pS.all_work3() == 0) k_.RequestUnloadAssets();
  if (pS.all_work3() < row.Wait) {
    pS.all_work3(static_cast<std::uint16_t>(pS.all_work3() + 1));
    return;
  }
  pS.all_work3(0);
  pS.all_work[0] = 8;
}

void EndingBgDemo::step08(MESSAGE_WK& pS, const Row&) {
  if (k_.Gwk.System_timer % 3 != 0) return;
  k_.Reg.BLDALPHA = static_cast<std::uint16_t>(k_.Reg.BLDALPHA - ALPHA_BG2_ONE + ALPHA_BG3_ONE);
  if (Bg2Weight(k_) != 0) return;
  k_.Reg.BLDALPHA = ALPHA_BG3_ONLY;
  pS.all_work[0] = 9;
}

void EndingBgDemo::step09(MESSAGE_WK& pS, const Row& row) {
  // Tested before the increment, so EndNo is shown too: 4 to 6 shows three pictures. StartNo must
  // not lie above EndNo.
  if (pS.all_work[2] == row.EndNo) {
    k_.Reg.DISPCNT &= ~DISP_BG2;
    SetBlend(k_, kx::nitro::NitroGraphic2D::BlendType::RESET);
    pS.all_work[0] = 10;
    return;
  }
  ++pS.all_work[2];
  pS.all_work[0] = 5;
}

void EndingBgDemo::step10(MESSAGE_WK& pS, const Row& row) {
  k_.Reg.BG1CNT = 0x5A93;
  k_.Vram_trans_set_bg(row.BgdID, Layer::VTD_GXS_LOADBG1SCR, 0, 0);
  auto* d = k_.GetBGDrawer(Layer::VTD_GXS_LOADBG1SCR);
  if (d != nullptr) d->SetPos(0, 0, true);
  k_.Reg.BG1HOFS = 0;
  const auto& info = kx::nitro::KorvexBg::BGInfoTbl();
  // A number beyond the table counts as having no attributes.
  const std::uint32_t attr = row.BgdID < info.size() ? info[row.BgdID].attr : 0;
  const bool wide = (kx::nitro::KorvexBg::BG256_info(row.BgdID) & 1) != 0 || (attr & BG_AT_WIDE_SCROLL) != 0;
  if (wide && d != nullptr) {
    // The half the character walks in from.
    if ((attr & BG_AT_WIDE_SCROLL) != 0 && row.MoveFlg == 0) d->ChangeTextureSize(256, 0, 256, 192);
    else if ((attr & BG_AT_WIDE_SCROLL) == 0 && row.MoveFlg != 0) d->ChangeTextureSize(0, 0, 256, 192);
  }
  pS.all_work[0] = 11;
}

void EndingBgDemo::step11(MESSAGE_WK& pS, const Row& row) {
  k_.Reg.DISPCNT |= DISP_BG1;
  auto* pl = k_.Obj.pPlayerWk;
  if (pl == nullptr) {
    pS.all_work[0] = 12;
    return;
  }
  pl->pos_x = static_cast<std::int16_t>(pl->pos_x + (row.MoveFlg != 0 ? 8 : -8));
  // The background keeps the character's distance from rest: -256 at pos_x -128, 0 at 128.
  if (auto* d = k_.GetBGDrawer(Layer::VTD_GXS_LOADBG1SCR)) d->SetPos(pl->pos_x - PLAYER_REST_X, 0, true);
  if (pl->pos_x == PLAYER_REST_X) pS.all_work[0] = 12;
}

void EndingBgDemo::step12(MESSAGE_WK& pS, const Row& row) {
  auto& r = k_.Reg;
  r.BLDCNT = 0x1D42;
  r.BLDALPHA = 0x071F;
  r.DISPCNT |= DISP_BG2;
  for (int preset : {2, 3, 4}) k_.Bg.Bgcnt_set(preset);
  k_.Bg.Bg2_buff.fill(0);
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG2SCR);
  // The background is set up through Bgwk[0] before BG1's copy is cleared, so the story keeps it
  // when the sliding layer goes.
  k_.Bg.Bg256_expansion_all(k_.Bgwk[0], row.BgdID);
  k_.Bg.Bg256_set3(k_.Bgwk[0], row.BgdID, 0);
  k_.Bg.Bg1_buff.fill(0);
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG1SCR);
  if (auto* d = k_.GetBGDrawer(Layer::VTD_GXS_LOADBG1SCR)) d->SetPos(0, 0, true);
  r.BG1HOFS = 0;
  pS.all_work[0] = 13;
}

}  // namespace kx::cinema
