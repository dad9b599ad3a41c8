// The perceive game's intro (sub-window 26): the eye window unfolds while the bracelet flies in,
// the music starts, and the level turns into the perceive game.
#include <array>
#include <string>

#include "display/nitro/fx_math.h"
#include "engine/step_table.h"
#include "minigame/minuku.h"
#include "platform/log.h"
#include "tables/generated/scn_keys_data.h"
#include "tables/generated/texture3d_paths_data.h"

namespace kx::minigame {
namespace {

using kx::engine::ROUTINE;
using kx::nitro::NitroFx;
using kx::nitro::ROTBG_PARAM;
using Sys = kx::nitro::KorvexSystemLayer;

constexpr std::uint32_t OBJID_MINUWAKU = 24, OBJID_UDEWACTRL = 25;
constexpr char kNoIntroWork[] = "perceive intro runs without its work";
constexpr std::int32_t SCALE_FROM = 41, SCALE_SLOW = 3277, SCALE_FULL = 4096;
constexpr std::uint32_t BGM_MINUKU = 10;

// The register image: only the second row is divided by the scale, so the layer keeps its width.
std::array<std::uint32_t, 4> udewaRotBG(const ROTBG_PARAM& p) {
  const std::int32_t s = NitroFx::FX_SinIdx(p.rotation), c = NitroFx::FX_CosIdx(p.rotation);
  const std::int32_t inv = NitroFx::FX_Inv(p.scale);
  kx::nitro::MtxFx22 m;
  // At rotation 0 and scale 2048, inv is 8192 and the matrix {4096, 0, 0, 8192}: each screen line
  // steps two picture rows, so the layer shows at half height and full width.
  m.a = {c, s, -((inv * s) >> 12), (inv * c) >> 12};
  std::array<std::uint32_t, 4> out{};
  NitroFx::G2x_SetBGyAffine_(out, m, p.cx, p.cy, p.dx, p.dy);
  return out;
}

void udewaRotBG3PA2(Korvex& k, const ROTBG_PARAM& p) {
  const auto out = udewaRotBG(p);
  k.Reg.BG3PA2 = static_cast<std::uint16_t>(out[0]), k.Reg.BG3PB2 = static_cast<std::uint16_t>(out[0] >> 16);
  k.Reg.BG3PC2 = static_cast<std::uint16_t>(out[1]), k.Reg.BG3PD2 = static_cast<std::uint16_t>(out[1] >> 16);
  k.Reg.BG3X2 = out[2], k.Reg.BG3Y2 = out[3];
}

void setup_eyewin(Korvex& k, MINUSEL_WORK& w) {
  // Saved before the next line changes it; step 6 of minusel_main puts it back.
  w.DISPCNT = k.Reg.DISPCNT2;
  // Selects background mode 3 with BG2 shown and BG3 hidden; step 4 shows BG3 once its scale
  // starts to grow.
  k.Reg.DISPCNT2 = (k.Reg.DISPCNT2 & ~0x807u) | 0x403u;
  k.Reg.BLDCNT2 = 0;
  k.Tex.KX_InitTextureManager();
  k.Tex.KX_LoadTexture(kx::tables::CKEY3D_TEX_UDEWAICON, "udewaicon", 0);
  k.Tex.KX_LoadTexture(kx::tables::CKEY3D_TEX_BTN_SP, "udewabase", 0);
  k.Model.KX_Obj3dInit();
  k.Reg.BG3CNT2 = Sys::REG_G2_BG3CNT_FIELD(1, 0, 6, 0, 0, 6, 2);
  w.rotbg = {};
  w.rotbg.cx = 128, w.rotbg.cy = 128, w.rotbg.dx = 0, w.rotbg.dy = 32, w.rotbg.scale = SCALE_FROM;
  udewaRotBG3PA2(k, w.rotbg);
  k.Vram_trans_set(Sys::VpacFh_2D, Sys::PACKAGE_VPAC_2D_SCN, kx::tables::CKEY2D_SCN_EYEWIN256, 5, 1, 1);
}

// Goes on only in the frame the counter was 1.
bool Count(ROUTINE& top) { return top.timer0-- == 1; }

void minusel_init(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  top.rtn3d[0].Clear();
  k.SubwAlloc.Put(std::make_unique<MINUSEL_WORK>());
  k.lifegauge_set_move(2, 0);
  sw.Scan.flag = 0;
  k.Reg.DISPCNT2 &= ~0x400u;
  k.Reg.WINOUT2 = 0x13F;
  k.Fade.Fade_set(2, 1, 1, 8);
  // Hands over to minusel_main with a count of 2, so its step 0 passes on the second call.
  top.Rno_1 = 1, top.Rno_2 = 0, top.timer0 = 2;
}

// Rno_2 walks through the steps, at most one a call. Steps 0, 2 and 5 wait on timer0, which must
// be set before they are entered; step 3 waits for the bracelet's program and step 6 for the fade.
void minusel_main(Korvex& k, SUB_WINDOW_WK& sw) {
  ROUTINE& top = sw.Top();
  MINUSEL_WORK* w = pMwk(k);
  if (!w) {
    // A restored level meets this every frame: told once per engine.
    if (kx::engine::StepReportsOf(k.libraryStates).First(kNoIntroWork, 0)) plat::LogError(kNoIntroWork);
    return;
  }
  switch (top.Rno_2) {
    case 0:
      if (!Count(top)) return;
      sw.bank = 6;
      k.Reg.BRIGHT2 = 16;
      ++top.Rno_2;
      return;
    case 1:
      setup_eyewin(k, *w);
      k.Fade.Fade_set2(9, 1, 8, 31);
      top.timer0 = 60;
      ++top.Rno_2;
      return;
    case 2:
      if (!Count(top)) return;
      k.Obj.KX_ObjKill(OBJID_MINUWAKU);
      w->pwk = k.Obj.KX_ObjSet(OBJID_UDEWACTRL);
      sw.bar_req = 4;
      top.Rno_2 = 3;
      k.Se_play(76);
      return;
    case 3:
      // The bracelet's program moves the step on once its model is loaded; without it, nothing would.
      if (!w->pwk) ++top.Rno_2;
      return;
    case 4:
      k.Reg.DISPCNT2 |= 0x800;
      // The scale grows from 41 by 136 for 24 calls to 3305, then by 34; the 24th of those reaches
      // 4121 and is capped at 4096, so the unfolding takes 48 calls and slows near the end.
      w->rotbg.scale += w->rotbg.scale <= SCALE_SLOW ? 136 : 34;
      if (w->rotbg.scale > SCALE_FULL) {
        w->rotbg.scale = SCALE_FULL;
        k.BgmRequest(BGM_MINUKU, 0, 256);
        top.timer0 = 1;
        ++top.Rno_2;
      }
      // Comes after the cap, so the registers never receive a scale past full size.
      udewaRotBG3PA2(k, w->rotbg);
      return;
    case 5:
      if (!Count(top)) return;
      k.Fade.Fade_set2(10, 1, 1, 31);
      ++top.Rno_2;
      return;
    case 6:
      if (k.Gwk.Fade_status2 != 0) return;
      sw.bank = 1;
      // Moves the bracelet's program on in turn, as that program moved this one on from step 3.
      if (w->pwk) ++w->pwk->rno0;
      ++top.Rno_2;
      k.Reg.DISPCNT2 = w->DISPCNT;
      k.Bg.Bgcnt_set(27);
      return;
    default:
      k.Tex.TexInit_forMiniGame();
      // The work is given up here, so w must not be used below.
      k.SubwAlloc.Reset();
      k.Gwk.Mess_move_flag = 1;
      k.Gwk.minuku_mode_on = 1;
      // Changing Rno_0 hands the level to the perceive game; the cleared counters start it at its
      // first step, and Rno_3 at 0 also keeps DemoMode false.
      top.Rno_0 = SW_MINUKU, top.Rno_1 = 0, top.Rno_2 = 0, top.Rno_3 = 0;
      return;
  }
}

}  // namespace

void sw_minuku_select(Korvex& k, SUB_WINDOW_WK& sw) {
  switch (sw.Top().Rno_1) {
    case 0: minusel_init(k, sw); break;
    case 1: minusel_main(k, sw); break;
    default: MissingStep(k, "perceive intro step", sw.Top().Rno_1); break;
  }
}

}  // namespace kx::minigame
