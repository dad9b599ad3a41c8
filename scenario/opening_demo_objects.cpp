// The smaller moving pieces of the opening demos and other demos: the timed sound table, the
// flickering cells and noise specks of the fourth demo, the model drawers, the third demo's
// stage and the picture sequence of the swirl request.
#include <cmath>
#include <span>
#include <string>

#include "engine/korvex.h"
#include "engine/opening_demo_records.h"
#include "platform/log.h"
#include "scenario/character_scene_shared.h"
#include "scenario/scene_object_programs.h"
#include "tables/engine/display_tables.h"
#include "tables/generated/engine_display_data.h"

namespace kx::scenario {

namespace t = kx::tables;
using Layer = kx::nitro::KorvexSystemLayer;
using Fade = kx::nitro::KorvexFade;

namespace {

constexpr std::uint32_t SND_STOP_SE = 0, SND_FADEIN_SE = 1, SND_STOP_BGM = 2, SND_REQUEST_BGM = 3, SND_END = 4;
constexpr std::uint32_t FADE_ALL = 31;
constexpr std::uint32_t DISP_STORY_LAYERS_AND_OBJ = 0x1E00;

std::uint32_t Word(OBJ_WORK& w, std::size_t i) { return w.free32().Get(i); }
void SetWord(OBJ_WORK& w, std::size_t i, std::uint32_t v) { w.free32().Set(i, v); }
void Show(OBJ_WORK& w, bool on) {
  w.be_flag = on ? w.be_flag | OBJ_WORK::BE_TRANS : w.be_flag & ~OBJ_WORK::BE_TRANS;
}

}  // namespace

void Set26(Korvex& k, OBJ_WORK& w) {
  // Words: rows, time counter, next row, stopped.
  if (Word(w, 3) != 0) return;
  const auto rows = kx::engine::DemoSoundTable(w.pTgt, Word(w, 0));
  if (Word(w, 2) < rows.size()) {
    const t::OPDEMO_SNDFADETBL& row = rows[Word(w, 2)];
    if (row.Type == SND_END) {
      SetWord(w, 3, 1);
    } else if (row.Cnt == Word(w, 1) / 60) {
      switch (row.Type) {
        case SND_STOP_SE: k.Se_stop(row.SndNo, row.Time); break;
        case SND_FADEIN_SE: k.Sound.Se_fadein(row.SndNo, row.Time); break;
        case SND_STOP_BGM: k.BgmStop(); break;
        case SND_REQUEST_BGM: k.BgmRequest(row.SndNo, 0, 256); break;
        default: plat::LogError("sound table: row type " + std::to_string(row.Type) + " unknown; passed"); break;
      }
      SetWord(w, 2, Word(w, 2) + 1);
    }
  }
  // The counter runs in sixtieths of a second whatever the display rate.
  const std::uint32_t fps = k.Sys.frameRate + 1u;
  SetWord(w, 1, Word(w, 1) + (60 + fps - 1) / fps);
}

void Set22(Korvex&, OBJ_WORK& w) {
  // Words: frame counter, cell base, hold.
  if (Word(w, 2) != 0) return;
  if (Word(w, 0) < t::OPDEMO4_OBJ_NODISP_TIME) {
    if (Word(w, 0) >= t::OPDEMO4_OBJ_DISP_TIME) Show(w, false);
  } else {
    int r = scenes::RandomBelow(4);
    // Never the same cell twice in a row.
    if (r == w.pCellAnim.info.cellIdx) r = r == 0 ? 3 : r - 1;
    w.pCellAnim.info.cellIdx = static_cast<std::uint16_t>(Word(w, 1) + static_cast<std::uint32_t>(r));
    Show(w, true);
    SetWord(w, 0, 0);
  }
  SetWord(w, 0, Word(w, 0) + 1);
}

void Set24(Korvex& k, OBJ_WORK& w) {
  // Words: frames shown, frames hidden, -, frames since the last jump.
  if (w.rno0 == 0) {
    if (Word(w, 0) == 0) {
      Show(w, false);
      w.rno0 = 1;
      return;
    }
    if (Word(w, 3) == t::NOISE_DRAW_WAIT) {
      w.pos_x = static_cast<std::int16_t>(30 + scenes::RandomBelow(150));
      w.pos_y = static_cast<std::int16_t>(scenes::RandomBelow(192));
      SetWord(w, 3, 0);
    } else {
      SetWord(w, 3, Word(w, 3) + 1);
    }
    SetWord(w, 0, Word(w, 0) - 1);
    return;
  }
  if (Word(w, 1) != 0) {
    SetWord(w, 1, Word(w, 1) - 1);
    return;
  }
  if (auto* d = w.pPrt.Get<kx::engine::OPDEMO_NOISE_WK>(); d && d->NoiseNum > 0) --d->NoiseNum;
  k.KX_PutObjWork(&w);
}

void Set25(Korvex& k, OBJ_WORK&) { k.Model.KX_DrawModels(); }

void Set28(Korvex& k, OBJ_WORK& w) { k.Films().OpDemo3StageSet(w); }

void Set1d(Korvex& k, OBJ_WORK& w) {
  auto& layout = k.BgLayout;
  switch (w.rno0) {
    case 0:
      k.Fade.Fade_set(Fade::SET_FADE_OUT, 0, 0, FADE_ALL);
      w.be_flag &= ~(OBJ_WORK::BE_MOVE | OBJ_WORK::BE_TRANS);
      w.rno0 = 1;
      break;
    case 1:
      if (k.Gwk.Fade_status != 0) return;
      k.Reg.DISPCNT &= ~DISP_STORY_LAYERS_AND_OBJ;
      k.Vram_trans_set_black(Layer::VTD_GXS_LOADBG2SCR, 1, 1);
      layout.KX_BgPtnInit(w, t::set1d_bgptn00);
      layout.KX_BgPtnMove(w);
      k.Fade.Fade_set(Fade::SET_WFADE_IN, 1, 1, FADE_ALL);
      w.rno0 = 2;
      break;
    case 2:
      if (layout.KX_BgPtnMove(w) != 0) return;
      k.Fade.Fade_set(Fade::SET_WFADE_OUT, 4, 1, FADE_ALL);
      layout.KX_BgPtnInit(w, t::set1d_bgptn01);
      layout.KX_BgPtnMove(w);
      w.rno0 = 3;
      break;
    case 3: {
      const bool runs = layout.KX_BgPtnMove(w) != 0;
      if (runs || k.Gwk.Fade_status != 0) return;
      k.Fade.Fade_set(Fade::SET_WFADE_IN, 4, 1, FADE_ALL);
      layout.KX_BgPtnInit(w, t::set1d_bgptn02);
      layout.KX_BgPtnMove(w);
      k.Bg.Bgcnt_set(kx::nitro::KorvexBg::CNT_GURUGURU_1);
      w.rno0 = 4;
      break;
    }
    case 4:
      if (k.Gwk.Fade_status != 0) return;
      // Releases the demo procedure waiting on this value; the last picture stays.
      ++k.Mess.op_work[0];
      k.KX_PutObjWork(&w);
      break;
    default: break;
  }
}

}  // namespace kx::scenario
