// The noise of the fourth opening demo's cut 8: specks set on even frames up to a growing
// limit, each a hole in the object window onto the monochrome copy, and the full-screen bursts
// of the noise table.
#include <string>

#include "cinema/opening_demo4/opening_demo4_cut8.h"
#include "engine/korvex.h"
#include "engine/opening_demo_records.h"
#include "platform/log.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_demo_data.h"

namespace kx::cinema {

namespace {

namespace t = kx::tables;
using kx::nitro::OBJ_WORK;

constexpr std::uint32_t DISP_BG0 = 0x100, DISP_BG1 = 0x200, DISP_BG2 = 0x400, DISP_BG3 = 0x800, DISP_OBJ = 0x1000,
                        DISP_OBJWIN = 0x8000;
// Not a fade kind: the touch screen's fade control passes it by, and the screen holds.
constexpr std::uint16_t FADE_HOLD = 500;
constexpr std::uint8_t OBJMODE_WINDOW = 2;
constexpr std::uint32_t CELL_STEP_FRAMES = 5, CELL_RANGE_AT = 60, CELL_RANGE = 11, CELL_UP = 15;

}  // namespace

void OpDemo4Cut08::MaskMono(bool on) {
  // The drawer's mask stands for the object window: with the window off the picture shows whole.
  if (auto* d = k_.GetBGDrawer(kx::nitro::KorvexSystemLayer::VTD_GX_LOADBG1SCR)) d->SetMasked(on, false);
}

void OpDemo4Cut08::Cut08InitNoise(OPDEMO04_WK& w) {
  k_.Obj.KX_ObjKill(t::OBJID_OP408_02);
  w.NoiseNum = w.NoiseNumMax = 0;
}

void OpDemo4Cut08::Cut08NoiseMain(OPDEMO04_WK& w) {
  const bool even = k_.Gwk.System_timer % t::CUT08_NOISE_OBJ_SET_INTERVAL == 0;
  if (even) Cut08CreateNoise(w);
  if (w.NoiseNumMax != t::CUT08_NOISE_MAX && k_.Gwk.System_timer % t::CUT08_NOISE_ADD_INTERVAL == 0) ++w.NoiseNumMax;
  if (w.Index >= t::Cut08NoiseTbl.size()) return;
  const auto& row = t::Cut08NoiseTbl[w.Index];
  auto& r = k_.Reg;
  if (row.StartTime < w.Timer2) {
    if (w.Timer2 < row.EndTime) return;
    k_.Gwk.Fade_status2 = 0;
    r.DISPCNT2 |= DISP_OBJWIN | DISP_OBJ | DISP_BG1 | DISP_BG2 | DISP_BG3;
    Cut08MonoBgSet(w);
    MaskMono(true);
    ++w.Index;
  } else if (row.StartTime == w.Timer2) {
    k_.Gwk.Fade_status2 = FADE_HOLD;
    r.DISPCNT2 &= ~(DISP_OBJWIN | DISP_OBJ | DISP_BG0 | DISP_BG2 | DISP_BG3);
    if (row.BgType != 0) Cut08NoiseBgSet(w);
    else Cut08MonoBgSet(w);
    MaskMono(false);
  }
}

void OpDemo4Cut08::Cut08CreateNoise(OPDEMO04_WK& w) {
  if (w.NoiseNum >= w.NoiseNumMax) return;
  OBJ_WORK* o = k_.Obj.KX_ObjSet(t::OBJID_OP408_02);
  if (!o) {
    // Skipped for this frame; the next even frame tries again.
    if (!poolLogged_) plat::LogError("opening demo 4 cut 8: no object work for a noise speck; skipped");
    poolLogged_ = true;
    return;
  }
  std::uint16_t cell = CELL_UP;
  if (w.Timer2 < t::CUT08_NOISE_OBJ_UP_TIME) {
    const int n = w.Timer2 >= CELL_RANGE_AT ? static_cast<int>(CELL_RANGE) : static_cast<int>(w.Timer2 / CELL_STEP_FRAMES);
    cell = static_cast<std::uint16_t>(Random(0, n));
  }
  o->pCellAnim.info.cellIdx = cell;
  o->pos_x = static_cast<std::int16_t>(30 + Random(0, 180));
  o->pos_y = static_cast<std::int16_t>(Random(0, 192));
  auto f = o->free32();
  f.Set(0, static_cast<std::uint32_t>(Random(0, t::CUT08_NOISE_DRAW_TIME_MAX)));
  f.Set(1, static_cast<std::uint32_t>(Random(0, t::CUT08_NOISE_WAIT_TIME_MAX)));
  o->pCellAnim.info.objMode = OBJMODE_WINDOW;
  o->pPrt = kx::engine::DemoRef(static_cast<kx::engine::OPDEMO_NOISE_WK*>(&w), kx::engine::DemoRecord::Noise, 4);
  ++w.NoiseNum;
}

}  // namespace kx::cinema
