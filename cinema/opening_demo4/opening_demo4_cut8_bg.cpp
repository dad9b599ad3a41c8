// The touch screen's pictures of the fourth opening demo's cut 8 and its replays: the layers'
// set-up, the picture slots, the monochrome and noise pictures, the cross-fades between slots,
// and the layers the cut leaves behind.
#include <string>

#include "cinema/opening_demo4/opening_demo4_cut8.h"
#include "cinema/opening_demo4/opening_demo4_scan_line.h"
#include "display/graphics/color_effect_bg.h"
#include "engine/korvex.h"
#include "platform/log.h"
#include "tables/engine/demo_tables.h"
#include "tables/generated/chr_keys_data.h"
#include "tables/generated/engine_demo_data.h"
#include "tables/generated/scn_keys_data.h"

namespace kx::cinema {

namespace {

namespace t = kx::tables;
using Layer = kx::nitro::KorvexSystemLayer;
using Blend = kx::nitro::NitroGraphic2D::BlendType;

// Sets up the touch screen's layers for cut 8 and its replays and fades one picture into the next.
// BG3 holds the picture on show and BG2 the one behind it; a fade shifts the blend weights from
// BG3 to BG2, then reloads both layers so that the new picture sits on BG3 and the next one waits
// on BG2. The record's Timer decides when a fade begins and stands still while it runs. BG1
// carries the monochrome or noise picture and BG0 the scan lines.
constexpr std::uint32_t DISP_BG0 = 0x100, DISP_BG1 = 0x200, DISP_BG2 = 0x400, DISP_BG3 = 0x800;
constexpr std::uint16_t SPEF_STAT_MONO = 0xFFFD;
constexpr std::size_t MONO_ROW = 4;
// First target BG3, second BG2; 0x40 turns alpha blending on. The start weights are 15 for BG3 and
// 0 for BG2.
constexpr std::uint16_t BLDCNT2_STILL = 0x0408, BLDCNT2_FADING = 0x0448, BLDALPHA2_START = 0x000F;
constexpr std::uint8_t SW_BANK_NOISE = 5, SW_BANK_AFTER = 2;

void PriorityBits(std::uint16_t& cnt, std::uint16_t prio) { cnt = static_cast<std::uint16_t>((cnt & ~3u) | prio); }

// The cross-fade picture shown while a slot fades in; none for other slots.
std::string_view FadePicture(std::uint32_t slot) {
  switch (slot) {
    case 1: return t::CKEY2D_SCN_OP408_00A;
    case 2: return t::CKEY2D_SCN_OP408_01A;
    case 3: return t::CKEY2D_SCN_OP408_02A;
    default: return {};
  }
}

}  // namespace

void OpDemo4Cut08::Load(std::string_view key, int code) {
  k_.Vram_trans_set(Layer::VpacFh_2D, Layer::PACKAGE_VPAC_2D_SCN, key, code, 1, 1);
}

void OpDemo4Cut08::MonoIfAsked(int code) {
  // Called after Load, since the conversion works on the colours the drawer holds at that moment.
  if (k_.Gwk.SpEf_status != SPEF_STAT_MONO) return;
  if (auto* d = k_.GetBGDrawer(code)) kx::nitro::BgColorEffect::CLUT_To_Monochrome(*d, 31, 0);
}

void OpDemo4Cut08::Cut08BgSet(const OP4_BG_DATA* pBg1, const OP4_BG_DATA* pBg2) {
  const auto put = [&](const OP4_BG_DATA* slot, int code) {
    if (!slot) return;
    const auto key = t::Cut08Picture(slot->pScn);
    if (!key) {
      plat::LogError("opening demo 4 cut 8: picture slot row " + std::to_string(slot->pScn) + " shows nothing");
      return;
    }
    Load(*key, code);
    MonoIfAsked(code);
  };
  // The first argument feeds BG2 and the second BG3, whatever the parameter names suggest.
  put(pBg1, Layer::VTD_GX_LOADBG2SCR);
  put(pBg2, Layer::VTD_GX_LOADBG3SCR);
}

void OpDemo4Cut08::Cut08MonoBgSet(OPDEMO04_WK&) {
  if (const auto key = t::Cut08Picture(MONO_ROW)) Load(*key, Layer::VTD_GX_LOADBG1SCR);
}

void OpDemo4Cut08::Cut08NoiseBgSet(OPDEMO04_WK&) {
  // Loads characters only, where Cut08MonoBgSet loads a screen.
  k_.Vram_trans_set(Layer::VpacFh_2D, Layer::PACKAGE_VPAC_2D_CHR, t::CKEY2D_CHR_OP408_04, Layer::VTD_GX_LOADBG1CHAR,
                    1, 1);
}

// What both set-ups share up to the slots: the blend, the layers' controls and the bank;
// BG0 (the scan lines) on for the cut, off for the replays until their picture is there.
static void LowerLayers(Korvex& k, bool bg0) {
  auto& r = k.Reg;
  k.Bgwk[1].Bg_trans_flag &= static_cast<std::uint8_t>(~0xFu);
  r.BLDCNT2 = BLDCNT2_STILL;
  // Cut08BgCrossFade counts on from whatever weights stand here, so each run has to begin at 15
  // and 0.
  r.BLDALPHA2 = BLDALPHA2_START;
  r.DISPCNT2 |= DISP_BG1;
  if (bg0) r.DISPCNT2 |= DISP_BG0;
  else r.DISPCNT2 &= ~DISP_BG0;
  k.Gwk.disp_select_flag = 2;
  k.SwWk.bank = SW_BANK_NOISE;
}

void OpDemo4Cut08::LayerControls() {
  auto& r = k_.Reg;
  r.DISPCNT2 |= 0x405;
  r.DISPCNT2 &= ~8u;
  // The low two bits are the priority, lowest in front: BG0 0, BG3 1, BG2 2, BG1 3. BG3 therefore
  // covers BG2 until a fade.
  r.BG0CNT2 = 0x0A04, r.BG1CNT2 = 0x090B, r.BG2CNT2 = 0xA412, r.BG3CNT2 = 0x8021;
}

void OpDemo4Cut08::Cut08BgInit(MESSAGE_WK&, OPDEMO04_WK& w) {
  LowerLayers(k_, true);
  w.Index = 0;
  LayerControls();
  // Each slot names the table row of its own index; the cross-fades pick slots by these numbers.
  for (std::uint32_t i = 0; i < w.BgData.size(); ++i) w.BgData[i].pScn = i;
  Cut08BgSet(nullptr, &w.BgData[0]);
  Cut08MonoBgSet(w);
  // The monochrome copy shows only through the specks (the object window).
  if (auto* d = k_.GetBGDrawer(Layer::VTD_GX_LOADBG1SCR)) d->SetMasked(true, false);
  // Turns 0x090B into 0x0908, bringing the copy in front of BG2 and BG3; behind them the specks
  // would have nothing to uncover.
  PriorityBits(k_.Reg.BG1CNT2, 0);
  ZoomStart(w);
}

void OpDemo4Cut08::Cut08BgInitM(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  LowerLayers(k_, false);
  LayerControls();
  // The slots must be filled by now; Cut08MSetUp does that one frame earlier.
  Cut08BgSet(nullptr, &w.BgData[0]);
  Cut08MonoBgSet(w);
  OpDemo4_Load_ScanLine(&mess);
  k_.Vram_trans_set_texture(w.ScanLineTexture, Layer::VTD_GX_LOADBG0SCR);
  ZoomStart(w);
}

void OpDemo4Cut08::ZoomStart(OPDEMO04_WK& w) {
  auto& p = w.ABgPrm[0];
  // Clear comes first, as it would wipe the values set below.
  p.Clear();
  p.Scale = t::CUT08_BG_SCALE_START, p.RotPosX = 288, p.RotPosY = 216, p.PosX = 32, p.PosY = 24;
  ApplyAffine(w);
}

void OpDemo4Cut08::Cut08BgCrossFadeSet(OPDEMO04_WK& w) {
  // While Timer equals one of the three times it is not advanced here; the fade itself adds one
  // when it ends. The slots on show go 0, 1, 2, 3.
  if (w.Timer == static_cast<std::uint32_t>(t::CUT08_BG_CROSS_FADE_TIME1)) Cut08BgCrossFade(w, 2, 1);
  else if (w.Timer == static_cast<std::uint32_t>(t::CUT08_BG_CROSS_FADE_TIME2)) Cut08BgCrossFade(w, 3, 2);
  else if (w.Timer == static_cast<std::uint32_t>(t::CUT08_BG_CROSS_FADE_TIME3)) Cut08BgCrossFade(w, 2, 3);
  else ++w.Timer;
}

void OpDemo4Cut08::Cut08BgCrossFade(OPDEMO04_WK& w, std::uint32_t bg1, std::uint32_t bg2) {
  auto& r = k_.Reg;
  if (k_.Gwk.System_timer % t::CUT08_BG_FADE_INTERVAL == 0) {
    // A flag of 1 marks the start of a fade. Clearing it keeps the picture from being loaded again
    // on the later steps, and the end of the fade sets it back.
    if (t::FADE_TYPE && k_.VRAM_TRANS_FLG == 1) {
      r.BLDCNT2 = BLDCNT2_FADING;
      if (const auto key = FadePicture(bg2); !key.empty()) Load(key, Layer::VTD_GX_LOADBG3SCR);
      k_.VRAM_TRANS_FLG = 0;
      MonoIfAsked(Layer::VTD_GX_LOADBG3SCR);
    }
    // One step moves a unit of weight from BG3 to BG2: 0x000F becomes 0x010E, then 0x020D.
    const std::uint16_t eva = static_cast<std::uint16_t>((r.BLDALPHA2 & 0x1F) - 1) & 0x1F;
    const std::uint16_t evb = static_cast<std::uint16_t>(((r.BLDALPHA2 >> 8) & 0x1F) + 1) & 0x1F;
    r.BLDALPHA2 = static_cast<std::uint16_t>((r.BLDALPHA2 & ~0x1F1Fu) | eva | evb << 8);
    // Reached after 15 steps, at 0x0F00. Weights and pictures are swapped together, so the picture
    // just faded in stays on show, now from BG3.
    if ((eva & 0xF) == 0) {
      r.BLDALPHA2 = BLDALPHA2_START;
      // An index beyond the slots becomes null, which Cut08BgSet skips.
      const auto slot = [&](std::uint32_t i) { return i < w.BgData.size() ? &w.BgData[i] : nullptr; };
      Cut08BgSet(slot(bg1), slot(bg2));
      k_.VRAM_TRANS_FLG = 1;
      r.BLDCNT2 = BLDCNT2_STILL;
      ++w.Timer;
    }
  }
  LowerBlendType(Blend::ONLY_1ST);
}

void OpDemo4Cut08::Cut08End(MESSAGE_WK&) {
  auto& r = k_.Reg;
  k_.SwWk.bank = SW_BANK_AFTER;
  r.DISPCNT = 0x10000;
  // Plain assignments, so the object window and the affine mode bits go too. Callers that want a
  // layer hidden must switch it off after this call.
  r.DISPCNT2 = 0x11908;
  for (int preset : {24, 25, 26, 28}) k_.Bg.Bgcnt_set(preset);
  r.DISPCNT2 |= DISP_BG0 | DISP_BG2 | DISP_BG3;
  r.DISPCNT2 &= ~DISP_BG1;
  // The four layers and the objects of the upper screen.
  r.DISPCNT |= 0x1F00;
}

void OpDemo4Cut08::Cut08BgRelease(MESSAGE_WK& mess) {
  if (auto* w = dynamic_cast<OPDEMO04_WK*>(mess.pOpDemoWk.get())) w->ScanLineTexture = nullptr;
}

}  // namespace kx::cinema
