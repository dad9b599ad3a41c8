// The fourth opening demo's film: cut 5 plays the film the script prepared and holds its last
// picture; cut 14, the other ending, cross-fades it away onto the touch screen's picture.
#include <algorithm>

#include "cinema/opening_demo4/opening_demo4.h"
#include "engine/korvex.h"
#include "tables/generated/engine_demo_data.h"

namespace kx::cinema {

namespace {

namespace t = kx::tables;
using Layer = kx::nitro::KorvexSystemLayer;
using Bg = kx::nitro::KorvexBg;
using Blend = kx::nitro::NitroGraphic2D::BlendType;

constexpr std::uint16_t FILM_START = 0x4001;
constexpr int BGCNT2_BG3 = 27;
constexpr std::uint16_t BG_AFTER_FILM = 82;
constexpr std::uint32_t VERIR_DEMO_PAST = 2;

}  // namespace

void OpeningDemo4::OpDemo4_Cut05(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 3> steps = {&OpeningDemo4::Cut05Start, &OpeningDemo4::Cut05Clear,
                                                &OpeningDemo4::Cut05Film};
  RunSteps(mess, steps);
}

void OpeningDemo4::Cut05Start(MESSAGE_WK& mess, OPDEMO04_WK&) {
  film_.Cinema_set_status(FILM_START);
  k_.Gwk.disp_select_flag = 1;
  k_.Reg.BG3HOFS2 = k_.Reg.BG3VOFS2 = 0;
  k_.Bg.Bgcnt_set(BGCNT2_BG3);
  mess.op_rno_1 = 1;
}

void OpeningDemo4::Cut05Clear(MESSAGE_WK& mess, OPDEMO04_WK&) {
  k_.Vram_trans_set_clear(Layer::VTD_GX_LOADBG3SCR);
  mess.op_rno_1 = 2;
}

// Waits in two stages: first until Cinema_check_end gives 0, then for CUT03_CINEMA_WAIT more
// calls; only after that do the backgrounds change and the cut advance.
void OpeningDemo4::Cut05Film(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (film_.Cinema_check_end() != 0) return;
  if (w.Timer < t::CUT03_CINEMA_WAIT) {
    ++w.Timer;
    return;
  }
  k_.Bg.Bgcnt_set(Bg::CNT_BG2_7);
  k_.Bg.Bgcnt_set(Bg::CNT_BG3);
  k_.Bg.Bg256_expansion_all(k_.Bgwk[0], BG_AFTER_FILM);
  k_.Bg.Bg256_set3(k_.Bgwk[0], BG_AFTER_FILM, 0);
  k_.Reg.BLDCNT = 0x0844;
  // eva 15 and evb 0, the starting weights that Cut051Fade counts from when that cut follows.
  k_.Reg.BLDALPHA = 0x000F;
  w.Timer = 0;
  // The film is stopped here but not ended; Cut051Fade sets CINEMA_ST_END once the picture has
  // faded out.
  film_.Cinema_set_status(CinemaFilm::CINEMA_ST_STOP);
  Advance(mess);
}

void OpeningDemo4::OpDemo4_Cut051(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 3> steps = {&OpeningDemo4::Cut051Fade, &OpeningDemo4::Cut051Hold,
                                                &OpeningDemo4::Cut051Exit};
  RunSteps(mess, steps);
}

// Runs the blend the opposite way to cut 9: from 15 and 0, fifteen steps bring eva to 0 and evb to
// 15, and on that last step the film is closed and the screens are set up for what follows.
void OpeningDemo4::Cut051Fade(MESSAGE_WK& mess, OPDEMO04_WK&) {
  auto& r = k_.Reg;
  if (k_.Gwk.System_timer % t::CUT03_FADE_INTERVAL == 0) {
    const int eva = std::max((r.BLDALPHA & 0x1F) - 1, 0), evb = std::min(((r.BLDALPHA >> 8) & 0x1F) + 1, 16);
    r.BLDALPHA = static_cast<std::uint16_t>(eva | evb << 8);
    if (eva <= 0) {
      film_.Cinema_set_status(CinemaFilm::CINEMA_ST_END);
      // Called directly so that the END status just set is acted on before the layers below are
      // changed.
      film_.Cinema_main();
      r.BG3HOFS = r.BG3VOFS = 0;
      k_.Gwk.disp_select_flag = 2;
      k_.Bg.Bg256_expansion_all(k_.Bgwk[1], BG_AFTER_FILM);
      k_.Bg.Bg256_set3(k_.Bgwk[1], BG_AFTER_FILM, 0);
      r.BG3CNT = 0x464B;
      k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG3SCR);
      r.BLDCNT = 0x1D42;
      // The weights are replaced in the same call that leaves this step, so the fade does not go
      // on from the new value.
      r.BLDALPHA = 0x071F;
      mess.op_rno_1 = 1;
    }
  }
  // Also reached on the call that ends the fade; Cut051Hold resets it from the next step on.
  UpperBlendType(Blend::ONLY_1ST);
}

void OpeningDemo4::Cut051Hold(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  UpperBlendType(Blend::RESET);
  if (w.Timer < t::CUT051_START_WAIT) {
    ++w.Timer;
    return;
  }
  w.Timer = 0;
  mess.op_rno_1 = 2;
}

void OpeningDemo4::Cut051Exit(MESSAGE_WK& mess, OPDEMO04_WK&) {
  Advance(mess);
  verir_.VerirOpSetup(VERIR_DEMO_PAST);
}

}  // namespace kx::cinema
