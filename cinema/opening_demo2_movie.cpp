// The second opening demo's movies on the touch screen: set up before each, put back after.
#include "cinema/opening_demo2.h"
#include "display/graphics/affine_bg.h"
#include "engine/korvex.h"

namespace kx::cinema {

namespace {
using Layer = kx::nitro::KorvexSystemLayer;
// Values for SwWk.bank: the first while a movie is up, the second once OP2_VxEnd has closed it.
constexpr std::uint8_t BANK_MOVIE = 3, BANK_DEMO = 4;
// No zoom: 4096 is 1.0, and 128, 96 is the middle of a 256 by 192 screen.
const kx::graphics::AFFINE_BG_PRM kIdentity{4096, 0, 128, 96, 0, 0, 0};
}  // namespace

void OpeningDemo2::MovieLayers() {
  auto& r = k_.Reg;
  // Written whole, so layer bits set by earlier steps are lost.
  r.DISPCNT2 = 0x10005;
  r.BG2CNT2 = 0x4086;
  r.BG3CNT2 = 0x4887;
  kx::graphics::SetAffineBGPrmBG2PA2(r, kIdentity);
  kx::graphics::SetAffineBGPrmBG3PA2(r, kIdentity);
}

void OpeningDemo2::OP2_VxInit(std::int32_t n) {
  k_.SwWk.bank = BANK_MOVIE;
  MovieLayers();
  vxm_.VXM_InitMovie();
  vxm_.VXM_SetMovie(n, -1, VxMovie::VXM_FRAME_DEFAULT, VxMovie::VXM_NO_SOUND);
  vxm_.VXM_StartMovie();
  // Holds until OP2_VxEnd sets it back to 0.
  k_.Sys.frameRate = 1;
  k_.Vram_trans_set_clear(Layer::VTD_GX_LOADBG3SCR);
}

void OpeningDemo2::OP2_VxEnd() {
  auto& r = k_.Reg;
  // Closed first, before the layers it plays on are rewritten.
  vxm_.VXM_TerminateMovie();
  k_.SwWk.bank = BANK_DEMO;
  r.DISPCNT2 = 0x11908;
  k_.Bg.Bgcnt_set_cnt_bg_def_all();
  k_.Tex.tex_init();
  r.BLDCNT2 = 0x944;
  r.BLDALPHA2 = 0x1F04;
  k_.Sys.frameRate = 0;
}

}  // namespace kx::cinema
