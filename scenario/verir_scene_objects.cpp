// Pieces of other subsystems run inside the object pass: the chronicle scene of the fourth
// opening demo, the white flash with which a room is entered in the chronicle mode, and the
// sounds of a full-screen movie at fixed movie frames.
#include <span>

#include "engine/korvex.h"
#include "engine/sub_window_req.h"
#include "scenario/scene_object_programs.h"
#include "tables/generated/engine_display_data.h"

namespace kx::scenario {

namespace t = kx::tables;
using Layer = kx::nitro::KorvexSystemLayer;
using Fade = kx::nitro::KorvexFade;

namespace {

constexpr std::uint32_t DISP_BG1 = 0x200, FADE_ALL = 31;
constexpr std::uint8_t BG1_TRANS = 0x2;
constexpr std::uint16_t ROOMIN_BLDCNT = 0x1D42, ROOMIN_BLDALPHA = 0x0010, ROOMIN_DONE = 0x1000;
constexpr std::uint32_t ROOMIN_HOLD = 15, MOVIE_SE_LATE = 5;
using kx::engine::SW_TANTEI;
constexpr std::uint8_t SW_TANTEI_MAIN = 2;
constexpr int SUB_BG_TANTEI = 13;

std::uint32_t Word(OBJ_WORK& w, std::size_t i) { return w.free32().Get(i); }
void SetWord(OBJ_WORK& w, std::size_t i, std::uint32_t v) { w.free32().Set(i, v); }

}  // namespace

void Set32(Korvex& k, OBJ_WORK& w) {
  if (w.rno0 == 0) {
    k.Films().VerirOpInit(w.rno1);
    w.rno0 = 1;
    return;
  }
  if (k.Films().VerirOpDemo() != 0) return;
  k.Films().VerirOpFinish();
  k.KX_PutObjWork(&w);
}

void Set35(Korvex& k, OBJ_WORK& w) {
  auto& reg = k.Reg;
  auto blend = [&](std::uint16_t alpha) {
    reg.BLDCNT = reg.BLDCNT2 = ROOMIN_BLDCNT;
    reg.BLDALPHA = reg.BLDALPHA2 = alpha;
    reg.BG1VOFS = 0;
  };
  switch (w.rno0) {
    case 0:
      SetWord(w, 0, k.Bgwk[0].Bg_trans_flag);
      SetWord(w, 1, k.Bgwk[1].Bg_trans_flag);
      k.Bgwk[0].Bg_trans_flag &= ~BG1_TRANS;
      k.Bgwk[1].Bg_trans_flag &= ~BG1_TRANS;
      SetWord(w, 2, reg.DISPCNT);
      SetWord(w, 3, reg.DISPCNT2);
      k.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG1SCR);
      k.Vram_trans_set_clear(Layer::VTD_GX_LOADBG1SCR);
      reg.DISPCNT |= DISP_BG1;
      reg.DISPCNT2 |= DISP_BG1;
      k.Fade.Fade_set(Fade::SET_MWFADE_IN, 4, 1, FADE_ALL);
      k.Fade.Fade_set2(Fade::SET_MWFADE_IN, 4, 1, FADE_ALL);
      k.SwWk.Scan.flag = 0;
      w.timer = ROOMIN_HOLD;
      w.rno0 = 1;
      break;
    case 1:
      blend(ROOMIN_BLDALPHA);
      if (w.timer != 0 && --w.timer == 0) w.rno0 = 2;
      break;
    case 2: {
      // Background 1 gives way to the room over 16 frames.
      const int e = (reg.BLDALPHA & 0xFF) - 1;
      blend(static_cast<std::uint16_t>(e + 256 * (16 - e)));
      if (reg.BLDALPHA == ROOMIN_DONE) w.rno0 = 3;
      break;
    }
    case 3: {
      if (k.Gwk.Fade_status != 0) return;
      reg.DISPCNT = Word(w, 2);
      reg.DISPCNT2 = Word(w, 3);
      k.Gwk.Status_flag[0] &= ~Korvex::STSF_VERIR_ROOMIN;
      k.Mess.status &= ~Korvex::MES_ST_FADE_OK;
      const auto& top = k.SwWk.Top();
      if (top.Rno_0 == SW_TANTEI && top.Rno_1 == SW_TANTEI_MAIN) {
        k.Gwk.Mess_move_flag = 1;
        k.Mess.Mess_trans_flag = 1;
      } else {
        reg.DISPCNT &= ~DISP_BG1;
      }
      k.Bgwk[0].Bg_trans_flag = static_cast<std::uint8_t>(Word(w, 0));
      k.Bgwk[1].Bg_trans_flag = static_cast<std::uint8_t>(Word(w, 1));
      k.SwWk.Scan.flag = 1;
      k.BgLayout.Sub_window_BG(SUB_BG_TANTEI);
      k.Fade.Fade_set(Fade::SET_FADE_IN, 0, 0, FADE_ALL);
      k.Fade.Fade_set2(Fade::SET_FADE_IN, 0, 0, FADE_ALL);
      k.KX_PutObjWork(&w);
      break;
    }
    default: break;
  }
}

void Set38(Korvex& k, OBJ_WORK& w) {
  // Word 0: the next row; it only grows, so a jump back plays nothing twice.
  const std::span<const t::OPDEMO_SNDFADETBL> rows = t::Op3MovieSndTbl;
  auto& films = k.Films();
  if (w.rno0 > 1) return;
  if (films.VXM_IsFinishedMovie()) {
    k.KX_PutObjWork(&w);
    return;
  }
  const std::uint32_t f = films.VXM_GetVideoFrame();
  std::uint32_t i = Word(w, 0);
  if (w.rno0 == 0) {
    // Rows the movie passed before the work was made are skipped.
    while (i < rows.size() && rows[i].Cnt < f) ++i;
    w.rno0 = 1;
  } else {
    for (; i < rows.size() && f >= rows[i].Cnt; ++i)
      if (f <= rows[i].Cnt + MOVIE_SE_LATE) k.Se_play(rows[i].SndNo);
  }
  SetWord(w, 0, i);
}

}  // namespace kx::scenario
