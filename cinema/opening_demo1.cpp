/*
 * Plays the cuts of a scripted demo as a state machine on two levels: op_rno_0 picks the cut,
 * op_rno_1 the step inside it, and a call runs at most one step. Steps write the display registers
 * in k_.Reg, drive the film through film_ and move op_rno_1 on until the cut ends. What must
 * outlast a call, timers and zoom scales, sits in the record at mess.pOpDemoWk. Some cuts lean on
 * earlier ones: cut 3 prepares the film cut 4 shows, cut 4 leaves its record to cut 5, and cut 14
 * leaves its record to cut 16.
 */
#include "cinema/opening_demo1.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "display/graphics/affine_bg.h"
#include "engine/korvex.h"
#include "platform/log.h"
#include "tables/generated/bgd_keys_data.h"
#include "tables/generated/scn_keys_data.h"

namespace kx::cinema {

namespace {

namespace t = kx::tables;
using kx::nitro::OBJ_WORK;
using kx::script::OPDEMO_WK_BASE;
using Layer = kx::nitro::KorvexSystemLayer;
using Bg = kx::nitro::KorvexBg;
using Blend = kx::nitro::NitroGraphic2D::BlendType;

// The three mode bits of DISPCNT form one number, so bits 0 and 2 together select mode 5, with
// DISP_MODE_1 clear. Setting or clearing single bits changes the mode only relative to what was
// there.
constexpr std::uint32_t DISP_MODE_0 = 0x1, DISP_MODE_1 = 0x2, DISP_MODE_2 = 0x4;
constexpr std::uint32_t DISP_BG0 = 0x100, DISP_BG1 = 0x200, DISP_BG2 = 0x400, DISP_BG3 = 0x800, DISP_OBJ = 0x1000;
constexpr std::uint16_t CNT_COLOR256 = 0x80;
constexpr std::uint8_t BG_TRANS_BG0 = 1;
constexpr std::uint16_t BG_BLACK = 4095;
constexpr std::uint16_t CUT01_PICTURE_END = 75, CUT03_PICTURE = 76, CUT18_PICTURE = 77;
constexpr std::uint16_t FILM_CUT03 = 0, FILM_CUT12 = 6, FILM_CUT23 = 8, FILM_CUT04M = 13;
constexpr std::uint16_t CINEMA_END = CinemaFilm::CINEMA_ST_END,
                        CINEMA_PLAY_HOLD = CinemaFilm::CINEMA_ST_END_STOP | CinemaFilm::CINEMA_ST_PLAY;
// 1.0 with 16 fraction bits. The zooms' start scales are written with 12 fraction bits and shifted
// left by 4 to match.
constexpr std::int32_t SCALE_ONE = 65536;
constexpr std::int32_t ZOOM_SPEED_UP_EVERY = 20;

// Cut 1's picture pairs (BG2, BG3) as indices of its three pictures, by quarter of 176 frames.
constexpr std::array<std::string_view, 3> kCut01Pictures = {t::CKEY2D_BGD_OP101_00, t::CKEY2D_BGD_OP101_01,
                                                            t::CKEY2D_BGD_OP101_02};
// The BG2 picture of one quarter is the BG3 picture of the next, also from the last quarter back
// to the first. The cross-fade relies on this: when the weights jump back, the picture just faded
// in is the one now at full weight on BG3.
constexpr std::array<std::array<std::uint8_t, 2>, 4> kCut01Pairs = {{{0, 1}, {2, 0}, {0, 2}, {1, 0}}};

// Cuts toward zero, so negative values round up: -0.75 becomes 0.
std::int32_t Trunc(float v) { return static_cast<std::int32_t>(v); }

}  // namespace

// ---- dispatch ---------------------------------------------------------------------------

void OpeningDemo1::OpDemo01(MESSAGE_WK& mess) {
  // Selected by op_rno_0; the cut numbers without a handler are holes.
  static constexpr std::array<Cut, 32> cuts = {
      nullptr,
      &OpeningDemo1::OpDemo1_Cut01,
      &OpeningDemo1::OpDemo1_Cut02,
      &OpeningDemo1::OpDemo1_Cut03,
      &OpeningDemo1::OpDemo1_Cut04,
      &OpeningDemo1::OpDemo1_Cut05_06,
      nullptr,
      &OpeningDemo1::OpDemo1_Cut07,
      &OpeningDemo1::OpDemo1_Cut08,
      &OpeningDemo1::OpDemo1_Cut09,
      &OpeningDemo1::OpDemo1_Cut10,
      &OpeningDemo1::OpDemo1_Cut11,
      &OpeningDemo1::OpDemo1_Cut12,
      &OpeningDemo1::OpDemo1_Cut13,
      &OpeningDemo1::OpDemo1_Cut14,
      nullptr,
      &OpeningDemo1::OpDemo1_Cut16,
      nullptr,
      &OpeningDemo1::OpDemo1_Cut18,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      &OpeningDemo1::OpDemo1_Cut23,
      nullptr,
      &OpeningDemo1::OpDemo1_CutEnd,
      &OpeningDemo1::OpDemo1_Cut04M,
      &OpeningDemo1::OpDemo1_Cut13M,
      &OpeningDemo1::OpDemo1_Cut12M,
      nullptr,
      nullptr,
      &OpeningDemo1::OpDemo1_Cut14M,
  };
  const std::uint16_t no = mess.op_rno_0;
  // The range test must come first, since it guards the table access.
  if (no >= cuts.size() || cuts[no] == nullptr) {
    // insert reports true only for a number not yet in the set, so a cut that comes round again is
    // not logged twice.
    if (loggedCuts_.insert(no).second)
      plat::LogError("opening demo 1 has no cut " + std::to_string(no) + "; skipped");
    // Ending the cut keeps the script from standing still on a number that has no handler.
    OpeningDemos::EndCut(mess);
    return;
  }
  (this->*cuts[no])(mess);
}

void OpeningDemo1::RunSteps(MESSAGE_WK& mess, std::span<const Step> steps) {
  // op_rno_1 comes from the message, so it is checked against the table before it is used as an
  // index; a step that fails the check ends the cut.
  if (!frame_.HasStep(mess, steps, 1)) {
    OpeningDemos::EndCut(mess);
    return;
  }
  (this->*steps[mess.op_rno_1])(mess);
}

// ---- helpers ----------------------------------------------------------------------------

void OpeningDemo1::On(std::uint32_t bits) { k_.Reg.DISPCNT |= bits; }
void OpeningDemo1::Off(std::uint32_t bits) { k_.Reg.DISPCNT &= ~bits; }

// Bits outside the mask are dropped, so callers can compare the result with a single state by ==.
std::uint16_t OpeningDemo1::CinemaState() const { return k_.Cinema.status & CinemaFilm::CINEMA_ST_JMP_MASK; }

void OpeningDemo1::LoadScreen(std::string_view key, int code) {
  k_.Vram_trans_set(Layer::VpacFh_2D, Layer::PACKAGE_VPAC_2D_SCN, key, code, 1, 1);
}

void OpeningDemo1::LoadPicture(std::string_view key, int code) { k_.Vram_trans_set_bg(key, code, 1, 1); }

// Hands the current blend registers to the G2S graphic; without one, nothing happens.
void OpeningDemo1::UpperBlend() {
  if (auto* g = k_.G2S()) g->UpdateBGBlend(k_.Reg.BLDCNT, k_.Reg.BLDALPHA, k_.Reg.BLDY);
}

void OpeningDemo1::WriteZoom(const OPDEMO1_11_WK& w) {
  kx::graphics::SetCut1416AffineBG(k_.Reg, w.BGScale, w.HUMScale, w.BGPosY, w.HUMPosY);
}

// Both control registers are overwritten whole, with the 256-colour bit clear. Only BG2 is
// switched on here; the setup steps of cuts 14 and 16 have switched on BG3 before.
void OpeningDemo1::ZoomPictures(std::string_view figures, std::string_view background) {
  k_.Reg.BG3CNT = 0x844A;
  k_.Reg.BG2CNT = 0x4057;
  On(DISP_BG2);
  LoadScreen(figures, Layer::VTD_GXS_LOADBG3SCR);
  LoadPicture(background, Layer::VTD_GXS_LOADBG2SCR);
}

// Needs a film started by Cinema_initwait that has left CINEMA_ST_WAIT; cuts 4 and 4M both check
// this first. The weights start at 0 for BG2 and 15 for BG3, which is what FilmFadeIn computes at
// timer 0, so the fade begins without a jump.
void OpeningDemo1::ShowPreparedFilm() {
  film_.Cinema_trans();
  k_.Reg.BLDALPHA = 0x0F00;
  k_.Reg.BLDCNT = 0x844;
}

void OpeningDemo1::FilmFadeIn(MESSAGE_WK& mess, OPDEMO_WK_BASE& w) {
  auto& r = k_.Reg;
  // The low byte is the weight of BG2, the high byte that of BG3. Subtracting 0xFF takes one from
  // the high byte and adds one to the low byte, once per 5 timer units. At 35 that is 7 steps:
  // 0x0F00 becomes 0x0807, or 8 for BG3 and 7 for BG2.
  r.BLDALPHA = static_cast<std::uint16_t>(0x0F00 - Trunc(std::clamp(w.FTimer, 0.0f, 75.0f) / 5) * 0xFF);
  // Weight 15 is first reached at timer 75; at 70 it is still 14. The clamp above holds it at 15
  // for later values, so a timer that jumps past 75 ends the fade as well.
  if ((r.BLDALPHA & 0x1F) <= 14) return;
  r.BLDALPHA = 15;
  Off(DISP_BG3);
  OpeningDemos::EndCut(mess);
  w.ResetTimer();  // the record goes on to the next cut
}

// Shared by cuts 12, 12M and 14M. Objects are hidden while the film runs; Cut14Wait and cut 13M
// switch them on again once the film has ended.
void OpeningDemo1::StartFilm6() {
  film_.Cinema_init(0, FILM_CUT12, CINEMA_PLAY_HOLD);
  k_.Reg.BG2CNT &= static_cast<std::uint16_t>(~CNT_COLOR256);
  Off(DISP_OBJ);
}

// ---- cut 1: three pictures cross-fade as they scroll out of black -------------------------

void OpeningDemo1::OpDemo1_Cut01(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 4> steps = {&OpeningDemo1::Cut01Init, &OpeningDemo1::Cut01Scroll,
                                                &OpeningDemo1::Cut01End1, &OpeningDemo1::Cut01End2};
  RunSteps(mess, steps);
}

void OpeningDemo1::Cut01Init(MESSAGE_WK& mess) {
  auto& r = k_.Reg;
  k_.Bg.Bgcnt_set(Bg::CNT_OP0_0);
  // Full black, the same value Cut01Scroll computes at timer 0.
  r.BRIGHT = -16;
  auto w = std::make_shared<OPDEMO1_01_WK>();
  w->ResetTimer();
  mess.pOpDemoWk = w;
  SetObject(OBJID_OP101_00);
  Off(DISP_BG1 | DISP_BG0);
  r.BG2CNT |= CNT_COLOR256;
  r.BG2HOFS = r.BG2VOFS = r.BG3HOFS = r.BG3VOFS = 0;
  // The first pair is loaded here because Cut01Scroll loads pictures only when the quarter
  // changes, which does not happen at the start.
  LoadPicture(kCut01Pictures[0], Layer::VTD_GXS_LOADBG2SCR);
  LoadPicture(kCut01Pictures[1], Layer::VTD_GXS_LOADBG3SCR);
  // Alpha blending with BG2 as first target over BG3 as second. The weights below start at 0 for
  // BG2 and 22 for BG3.
  r.BLDCNT = 0x844;
  r.BLDALPHA = 0x1600;
  if (auto* g = k_.G2S()) g->BGBlendType = Blend::ONLY_1ST;
  mess.op_rno_1 = OP1_CUT01_SCROLL;
}

void OpeningDemo1::Cut01Scroll(MESSAGE_WK& mess) {
  auto* w = frame_.CutWork<OPDEMO1_01_WK>(mess, "OPDEMO1_01_WK");
  if (!w) return;
  auto& r = k_.Reg;
  w->UpdateTimer();
  // The timer is pinned to 360 and the frame is still drawn, so the scroll ends on fixed values
  // however far the last update went: offset 72, object at x 202, pair 0.
  if (w->FTimer >= 360) {
    w->FTimer = 360;
    mess.op_rno_1 = OP1_CUT01_END1;
  }
  const float f = w->FTimer;
  // A quarter step of brightness per timer unit: -16 at 0, -1 at 60, and 0 from just above 60
  // because of the truncation.
  r.BRIGHT = static_cast<std::int16_t>(Trunc(std::clamp(f * 0.25f - 16, -16.0f, 0.0f)));
  if (OBJ_WORK* o = k_.KX_FindObjWork(OBJID_OP101_00)) o->pos_x = static_cast<std::int16_t>(Trunc(f * 9 * 0.0625f));
  // Both layers take the same offset, so the two pictures stay aligned while they cross-fade.
  r.BG2HOFS = r.BG3HOFS = static_cast<std::uint16_t>(Trunc(f / 5));
  // One fade lasts 44 timer units, in 22 steps of two. At 42 the value is 0x0115, BG3 at 1 and BG2
  // at 21; at 44 it is back at 0x1600, just as the pictures change layers.
  r.BLDALPHA = static_cast<std::uint16_t>(0x1600 - Trunc(std::fmod(f * 0.5f, 22.0f)) * 0xFF);
  // Which 44-unit quarter of the round is showing: 100 / 44 gives 2, so pair {0, 2}. After 176
  // units the round starts again.
  const auto pair = static_cast<std::size_t>(Trunc(f / 44) % 4);
  // Comparing with the quarter of the previous timer value limits the loading to the frame in
  // which the quarter changes.
  if (pair != static_cast<std::size_t>(Trunc(w->OldTimer / 44) % 4)) {
    LoadPicture(kCut01Pictures[kCut01Pairs[pair][0]], Layer::VTD_GXS_LOADBG2SCR);
    LoadPicture(kCut01Pictures[kCut01Pairs[pair][1]], Layer::VTD_GXS_LOADBG3SCR);
  }
}

void OpeningDemo1::Cut01End1(MESSAGE_WK& mess) {
  k_.Bg.Bgcnt_set(Bg::CNT_BG2);
  k_.Bg.Bgcnt_set(Bg::CNT_BG3);
  auto& bw = k_.Bgwk[0];
  // The current number has to be saved as the old one before it is overwritten; Cut18Black keeps
  // the same order.
  bw.Bg256_no_old = bw.Bg256_no;
  bw.Bg256_no = CUT01_PICTURE_END;
  bw.Bg256_rno_0 = 1;
  mess.op_rno_1 = OP1_CUT01_END2;
}

void OpeningDemo1::Cut01End2(MESSAGE_WK& mess) {
  auto& r = k_.Reg;
  k_.Obj.KX_ObjKill(OBJID_OP101_00);
  Off(DISP_BG2);
  k_.Bg.Bgcnt_set(Bg::CNT_BG2);
  k_.Bg.Bgcnt_set(Bg::CNT_BG3);
  r.BG2VOFS = 0, r.BG2HOFS = 8, r.BG3VOFS = 8, r.BG3HOFS = 8;
  mess.pOpDemoWk = nullptr;
  OpeningDemos::EndCut(mess);
  // Takes back the ONLY_1ST blend type that Cut01Init set, then passes on the registers as they
  // stand.
  if (auto* g = k_.G2S()) {
    g->BGBlendType = Blend::RESET;
    g->UpdateBlend(r.BLDCNT, r.BLDALPHA, r.BLDY);
  }
}

// ---- cut 2: two figures, the second called in by the first's second cell ------------------

void OpeningDemo1::OpDemo1_Cut02(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 2> steps = {&OpeningDemo1::Cut02Start, &OpeningDemo1::Cut02Watch};
  RunSteps(mess, steps);
}

void OpeningDemo1::Cut02Start(MESSAGE_WK& mess) {
  SetObject(OBJID_OP102_00);
  mess.op_rno_1 = 1;
}

void OpeningDemo1::Cut02Watch(MESSAGE_WK& mess) {
  // Find logs a missing object, which suits the first figure, as Cut02Start has set it. The second
  // is looked up without a log below, because it is normally absent until the first one calls it.
  const OBJ_WORK* first = Find(OBJID_OP102_00);
  const bool calls = first && first->pCellAnim.info.cellIdx == 1;
  const OBJ_WORK* second = k_.KX_FindObjWork(OBJID_OP102_01);
  // The first figure can stay on cell 1 over several frames; testing for the second one keeps it
  // and its sound from being started again.
  if (calls && !second) {
    k_.Se_play(66);
    second = SetObject(OBJID_OP102_01);
  }
  // While the first figure stands on cell 1 the second decides the end of the cut, otherwise the
  // first does. Either one ends it on reaching cell 5.
  const OBJ_WORK* watched = calls && second ? second : first;
  // A missing figure has no cells to wait for.
  if (!watched || watched->pCellAnim.info.cellIdx == 5) OpeningDemos::EndCut(mess);
}

// ---- cut 3: a still picture, a figure and film 0 made ready --------------------------------

void OpeningDemo1::OpDemo1_Cut03(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 3> steps = {&OpeningDemo1::Cut03Start, &OpeningDemo1::Cut03Figure,
                                                &OpeningDemo1::Cut03End};
  RunSteps(mess, steps);
}

void OpeningDemo1::Cut03Start(MESSAGE_WK& mess) {
  k_.Bg.Bg256_expansion_all(k_.Bgwk[0], CUT03_PICTURE);
  k_.Bg.Bg256_set3(k_.Bgwk[0], CUT03_PICTURE, 0);
  k_.Obj.KX_ObjKill(OBJID_OP102_00);
  k_.Obj.KX_ObjKill(OBJID_OP102_01);
  SetObject(OBJID_OP103_00);
  auto w = std::make_shared<OPDEMO1_03_WK>();
  w->ResetTimer();
  mess.pOpDemoWk = w;
  // Only prepares the film, so that it can get ready while the figure is animated. Cut 4 holds its
  // first step until the film has left the waiting state.
  film_.Cinema_initwait(0, FILM_CUT03);
  mess.op_rno_1 = 1;
}

void OpeningDemo1::Cut03Figure(MESSAGE_WK& mess) {
  auto* w = frame_.CutWork<OPDEMO1_03_WK>(mess, "OPDEMO1_03_WK");
  if (!w) return;
  w->UpdateTimer();
  if (w->CheckTimer(35)) k_.Se_play(67);
  const OBJ_WORK* o = Find(OBJID_OP103_00);
  // A missing figure counts as finished, so the cut cannot wait for it forever.
  if (!o || o->pCellAnim.info.cellIdx == 4) mess.op_rno_1 = 2;
}

void OpeningDemo1::Cut03End(MESSAGE_WK& mess) {
  k_.Obj.KX_ObjKill(OBJID_OP103_00);
  k_.Obj.KX_ObjKill(OBJID_OP103_01);
  mess.pOpDemoWk = nullptr;
  OpeningDemos::EndCut(mess);
}

// ---- cut 4: film 0 fades in over BG3 --------------------------------------------------------

void OpeningDemo1::OpDemo1_Cut04(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 2> steps = {&OpeningDemo1::Cut04Show, &OpeningDemo1::Cut04Fade};
  // While the film is not ready nothing runs, not even FadeFrame. The step test limits this to the
  // start; once the fade is under way the film's state no longer holds the cut back.
  if (mess.op_rno_1 == 0 && CinemaState() == CinemaFilm::CINEMA_ST_WAIT) return;
  RunSteps(mess, steps);
  FadeFrame(mess);
}

void OpeningDemo1::Cut04Show(MESSAGE_WK& mess) {
  ShowPreparedFilm();
  // Switched on after the weights are set, so the film's layer comes in at weight 0.
  On(DISP_BG2);
  auto w = std::make_shared<OPDEMO_WK_BASE>();
  w->ResetTimer();
  mess.pOpDemoWk = w;
  mess.op_rno_1 = 1;
}

void OpeningDemo1::Cut04Fade(MESSAGE_WK& mess) {
  auto* w = frame_.CutWork<OPDEMO_WK_BASE>(mess, "OPDEMO_WK_BASE");
  if (!w) return;
  FilmFadeIn(mess, *w);
  CinemaFilm::WriteCallBacks(kx::tables::CinemaCallBackId::Op1Mov00);
}

// Runs after the step, so a step sees the timer as the previous frame left it. It also runs on the
// frame that ends the fade, where the timer was just reset, so cut 5 inherits a timer already
// updated once.
void OpeningDemo1::FadeFrame(MESSAGE_WK& mess) {
  if (auto* w = mess.pOpDemoWk.get()) w->UpdateTimer();
  UpperBlend();
}

// ---- cut 5: film 0 plays on and is held on its last picture --------------------------------

void OpeningDemo1::OpDemo1_Cut05_06(MESSAGE_WK& mess) {
  // Works on the record cut 4 left in the message; it makes none of its own and drops it at the
  // end.
  auto* w = frame_.CutWork<OPDEMO_WK_BASE>(mess, "OPDEMO_WK_BASE");
  if (!w) return;
  w->UpdateTimer();
  if (!w->CheckTimer(70)) return;
  film_.Cinema_set_status(CINEMA_PLAY_HOLD);
  k_.Reg.BLDALPHA = 15;
  OpeningDemos::EndCut(mess);
  mess.pOpDemoWk = nullptr;
  if (auto* g = k_.G2S()) g->ResetBGBlend();
}

// ---- cuts 7 to 13: layers between the films ---------------------------------------------------

void OpeningDemo1::OpDemo1_Cut07(MESSAGE_WK& mess) { mess.index += 3; }
void OpeningDemo1::OpDemo1_Cut08(MESSAGE_WK& mess) { mess.index += 3; }
void OpeningDemo1::OpDemo1_Cut09(MESSAGE_WK& mess) { mess.index += 3; }

void OpeningDemo1::OpDemo1_Cut10(MESSAGE_WK& mess) {
  On(DISP_BG3);
  Off(DISP_BG0);
  mess.index += 3;
}

void OpeningDemo1::OpDemo1_Cut11(MESSAGE_WK& mess) {
  // Waits until the film is held on its last picture; only then is it ended and the blend changed.
  if (CinemaState() != CinemaFilm::CINEMA_ST_ESTOP) return;
  film_.Cinema_set_status(CINEMA_END);
  // BG1 is blended over BG0, BG2 and BG3, with weight 31 for BG1 and 7 for the layers behind. Cut
  // 18 uses the same pair of values.
  k_.Reg.BLDCNT = 0xD42;
  k_.Reg.BLDALPHA = 0x71F;
  On(DISP_BG3);
  mess.index += 3;
}

void OpeningDemo1::OpDemo1_Cut12(MESSAGE_WK& mess) {
  k_.Obj.KX_ObjKill(OBJID_BGKA_B);
  Off(DISP_MODE_0 | DISP_MODE_2);
  k_.Reg.BG2CNT |= CNT_COLOR256;
  StartFilm6();
  OpeningDemos::EndCut(mess);
}

void OpeningDemo1::OpDemo1_Cut13(MESSAGE_WK& mess) {
  Off(DISP_BG1);
  OpeningDemos::EndCut(mess);
}

// ---- cut 14: the first zoom, replayed from its start on every frame ---------------------------

void OpeningDemo1::OpDemo1_Cut14(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 5> steps = {&OpeningDemo1::Cut14Wait, &OpeningDemo1::Cut14Hold,
                                                &OpeningDemo1::Cut14Setup, &OpeningDemo1::Cut14Zoom,
                                                &OpeningDemo1::Cut14End};
  RunSteps(mess, steps);
}

void OpeningDemo1::Cut14Wait(MESSAGE_WK& mess) {
  // Zero means the film has ended; until then the step repeats without touching anything.
  if (film_.Cinema_check_end() != 0) return;
  On(DISP_OBJ);
  auto w = std::make_shared<OPDEMO1_11_WK>();
  w->ResetTimer();
  mess.pOpDemoWk = w;
  mess.op_rno_1 = 1;
}

void OpeningDemo1::Cut14Hold(MESSAGE_WK& mess) {
  auto* w = frame_.CutWork<OPDEMO1_11_WK>(mess, "OPDEMO1_11_WK");
  if (!w) return;
  w->UpdateTimer();
  if (!w->CheckTimer(60)) return;
  // The next step counts a second 60 units from zero, so the zoom is set up about 120 units after
  // the film's end.
  w->ResetTimer();
  mess.op_rno_1 = 2;
}

void OpeningDemo1::Cut14Setup(MESSAGE_WK& mess) {
  auto* w = frame_.CutWork<OPDEMO1_11_WK>(mess, "OPDEMO1_11_WK");
  if (!w) return;
  auto& r = k_.Reg;
  film_.Cinema_set_status(CINEMA_END);
  w->UpdateTimer();
  // The film is told to end on each frame of this wait; the rest of the step runs once, when the
  // time is up.
  if (w->FTimer < 60) return;
  w->ResetTimer();
  k_.Gwk.Debug_flag |= DEBUG_FLAG_ZOOM;
  k_.Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~BG_TRANS_BG0);
  On(DISP_OBJ);
  r.BLDCNT = 0xE50;
  r.BLDALPHA = 0x91F;
  Off(DISP_BG0);
  // 0.35 and 0.2 in 20.12, spread over 70 frames.
  w->BGScaleAdd = 1434 / 70;
  // Integer division: the two additions come out as 20 and 11, so the speeds below start at 80 and
  // 44.
  w->HUMScaleAdd = 819 / 70;
  w->HUMPosY = 140;
  SetObject(OBJID_BGKA_B);
  // With BLDCNT 0xE50 the objects get weight 7 over BG1, BG2 and BG3 at 31.
  r.BLDALPHA = 0x1F07;
  w->BGScale = 5530 << 4;   // 1.35
  w->HUMScale = 3277 << 4;  // 0.8
  w->BGScaleSpeed = w->BGScaleAdd * 4;
  w->HUMScaleSpeed = w->HUMScaleAdd * 4;
  w->SetBGPosY();
  // Selects mode 5, in which BG2 and BG3 can be scaled; the scales WriteZoom writes need it.
  On(DISP_MODE_0 | DISP_MODE_2);
  r.BG3CNT &= static_cast<std::uint16_t>(~CNT_COLOR256);
  r.BG2CNT &= static_cast<std::uint16_t>(~CNT_COLOR256);
  On(DISP_BG3 | DISP_BG2);
  WriteZoom(*w);
  r.BG3HOFS = r.BG3VOFS = 0;
  ZoomPictures(t::CKEY2D_SCN_OP114_02, t::CKEY2D_BGD_OP114_01);
  mess.op_rno_1 = 3;
}

void OpeningDemo1::Cut14Zoom(MESSAGE_WK& mess) {
  auto* w = frame_.CutWork<OPDEMO1_11_WK>(mess, "OPDEMO1_11_WK");
  if (!w) return;
  w->UpdateTimer();
  // Replayed from the stored start, so frame t always shows t steps of the zoom.
  OPDEMO1_11_WK z = w->Clone();
  const auto steps = static_cast<std::int32_t>(w->FTimer);
  // The work is done on a copy, so the stored start values survive until the zoom ends. The loop
  // gets longer with the timer, up to the 156th pass, where the scale is found to have arrived.
  for (std::int32_t i = 1; i <= steps; ++i) {
    // Tested before the step is taken, with a margin of 16. From 88480 the background is at 65440
    // after 155 steps, below 65552, so both scales snap to exactly 1.0. Storing the copy in the
    // record then keeps the final speeds for cut 16.
    if (z.BGScale < SCALE_ONE + 16) {
      z.BGScale = z.HUMScale = SCALE_ONE;
      *w = z;
      mess.op_rno_1 = 4;
      break;
    }
    // The speeds grow at steps 20, 40 and so on: the background shrinks by 80 per step up to step
    // 19, by 100 from step 20 and by 220 from step 140.
    if (i % ZOOM_SPEED_UP_EVERY == 0) {
      z.BGScaleSpeed += z.BGScaleAdd;
      z.HUMScaleSpeed += z.HUMScaleAdd;
    }
    z.BGScale -= z.BGScaleSpeed;
    z.HUMScale += z.HUMScaleSpeed;
    z.SetBGPosY();
  }
  WriteZoom(z);
}

void OpeningDemo1::Cut14End(MESSAGE_WK& mess) {
  Off(DISP_BG2 | DISP_BG3);
  k_.Obj.KX_ObjKill(OBJID_BGKA_B);
  OpeningDemos::EndCut(mess);  // the record stays for cut 16
}

// ---- cut 16: the second zoom ----------------------------------------------------------------

void OpeningDemo1::OpDemo1_Cut16(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 5> steps = {&OpeningDemo1::Cut16Setup, &OpeningDemo1::Cut16Load,
                                                &OpeningDemo1::Cut16Zoom, &OpeningDemo1::Cut16Pause,
                                                &OpeningDemo1::Cut16End};
  RunSteps(mess, steps);
}

void OpeningDemo1::Cut16Setup(MESSAGE_WK& mess) {
  auto& r = k_.Reg;
  k_.Gwk.Debug_flag |= DEBUG_FLAG_ZOOM;
  k_.Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~BG_TRANS_BG0);
  r.BLDCNT = 0xE50;
  r.BLDALPHA = 0x91F;
  // Takes over cut 14's record for the speeds it ended with; a missing record or one of another
  // type is replaced.
  auto* w = dynamic_cast<OPDEMO1_11_WK*>(mess.pOpDemoWk.get());
  if (!w) {
    auto made = std::make_shared<OPDEMO1_11_WK>();
    // The same speeds cut 14's zoom ends with after seven increases: 80 + 7 * 20 and 44 + 7 * 11.
    // The zoom therefore looks the same with or without the earlier record.
    made->BGScaleSpeed = 220;
    made->HUMScaleSpeed = 121;
    w = made.get();
    mess.pOpDemoWk = std::move(made);
  }
  w->ResetTimer();
  w->BGScale = 5939 << 4;   // 1.45
  w->HUMScale = 3277 << 4;  // 0.8
  w->Timer = 95;
  SetObject(OBJID_BGKA_B);
  r.BLDALPHA = 0x1F07;
  // Black while the layers are set up; Cut16Load lifts it in the step that requests the new
  // pictures.
  r.BRIGHT = -16;
  w->SetBGPosY();
  On(DISP_MODE_0 | DISP_MODE_2);
  r.BG3CNT &= static_cast<std::uint16_t>(~CNT_COLOR256);
  r.BG2CNT &= static_cast<std::uint16_t>(~CNT_COLOR256);
  Off(DISP_BG0 | DISP_BG1);
  On(DISP_BG3 | DISP_BG2);
  w->HUMPosY = 120;
  WriteZoom(*w);
  r.BG3HOFS = r.BG3VOFS = 0;
  mess.op_rno_1 = 1;
}

void OpeningDemo1::Cut16Load(MESSAGE_WK& mess) {
  k_.Reg.BRIGHT = 0;
  ZoomPictures(t::CKEY2D_SCN_OP114_03, t::CKEY2D_BGD_OP114_00);
  mess.op_rno_1 = 2;
}

void OpeningDemo1::Cut16Zoom(MESSAGE_WK& mess) {
  auto* w = frame_.CutWork<OPDEMO1_11_WK>(mess, "OPDEMO1_11_WK");
  if (!w) return;
  w->UpdateTimer();
  OPDEMO1_11_WK z = w->Clone();
  // The speed is constant here, so the number of steps to 1.0 can be computed directly: (95024 -
  // 65536) / 220 gives 134. A speed of zero would divide by zero; it counts as no steps and ends
  // the zoom at once.
  const std::int32_t n = z.BGScaleSpeed == 0 ? 0 : (z.BGScale - SCALE_ONE) / z.BGScaleSpeed;
  // The upper bound is kept at 0 or more because std::clamp needs its bounds in order; n is
  // negative if the scale starts well below 1.0.
  const std::int32_t k = std::clamp(static_cast<std::int32_t>(w->FTimer), 0, std::max(n, 0));
  z.BGScale -= k * z.BGScaleSpeed;
  z.HUMScale += k * z.HUMScaleSpeed;
  z.SetBGPosY();
  // The division drops a remainder: after 134 steps the background is at 65544, so it is set to
  // exactly 1.0. The figure layer is left where its own speed took it, at 68646.
  if (n <= k) {
    z.BGScale = SCALE_ONE;
    mess.op_rno_1 = 3;
  }
  WriteZoom(z);
}

// Leaves the final zoom picture up for one more call before the layers are taken down.
void OpeningDemo1::Cut16Pause(MESSAGE_WK& mess) { mess.op_rno_1 = 4; }

void OpeningDemo1::Cut16End(MESSAGE_WK& mess) {
  auto& r = k_.Reg;
  mess.pOpDemoWk = nullptr;
  Off(DISP_BG0 | DISP_BG2);
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG3SCR);
  for (int preset : {Bg::CNT_BG0, Bg::CNT_BG1, Bg::CNT_BG2, Bg::CNT_BG3}) k_.Bg.Bgcnt_set(preset);
  // Undoes the zoom's setup: the mode bits go off and both layers return to 256 colours.
  Off(DISP_MODE_0 | DISP_MODE_2);
  r.BG3CNT |= CNT_COLOR256;
  r.BG2CNT |= CNT_COLOR256;
  k_.Obj.KX_ObjKill(OBJID_BGKA_B);
  OpeningDemos::EndCut(mess);
}

// ---- cut 18: a sideways pan to black ----------------------------------------------------------

void OpeningDemo1::OpDemo1_Cut18(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 3> steps = {&OpeningDemo1::Cut18Start, &OpeningDemo1::Cut18Pan,
                                                &OpeningDemo1::Cut18Black};
  RunSteps(mess, steps);
}

void OpeningDemo1::Cut18Start(MESSAGE_WK& mess) {
  // Nothing is touched while the quake flag is set; the step simply comes round again.
  if (k_.Gwk.Status_flag[0] & Korvex::STSF_QUAKE_ON) return;
  auto& r = k_.Reg;
  On(DISP_BG2 | DISP_BG3);
  Off(DISP_OBJ);
  r.BLDCNT = 0xD42;
  r.BLDALPHA = 0x71F;
  r.BG3CNT = 0x4653;
  r.BG2CNT = 0x4447;
  r.BG3HOFS = r.BG2HOFS = 32;
  r.BG3VOFS = r.BG2VOFS = 0;
  // Both layers get the same picture and, during the pan, the same offset, so they move as one.
  k_.Vram_trans_set_bg(CUT18_PICTURE, Layer::VTD_GXS_LOADBG2SCR, 1, 1);
  k_.Vram_trans_set_bg(CUT18_PICTURE, Layer::VTD_GXS_LOADBG3SCR, 1, 1);
  auto w = std::make_shared<OPDEMO1_01_WK>();
  w->ResetTimer();
  mess.pOpDemoWk = w;
  mess.op_rno_1 = 1;
}

void OpeningDemo1::Cut18Pan(MESSAGE_WK& mess) {
  auto* w = frame_.CutWork<OPDEMO1_01_WK>(mess, "OPDEMO1_01_WK");
  if (!w) return;
  auto& r = k_.Reg;
  w->UpdateTimer();
  // 16 pixels per timer unit, at most 224: at 10 the offset is 32 + 160 = 192, at 14 it is 32 +
  // 224 = 256.
  const std::int32_t a = std::clamp(Trunc(w->FTimer * 16) & 0xFFFF, 0, 224);
  r.BG3HOFS = r.BG2HOFS = static_cast<std::uint16_t>(32 + a);
  if (w->CheckTimer(14)) k_.Se_play(48);
  // True only at offset 256, the end of the pan. Because of the clamp a timer that skips 14 still
  // lands on it.
  if ((r.BG3HOFS & 0x1FF) != 0x100) return;
  w->ResetTimer();
  mess.op_rno_1 = 2;
}

void OpeningDemo1::Cut18Black(MESSAGE_WK& mess) {
  auto* w = frame_.CutWork<OPDEMO1_01_WK>(mess, "OPDEMO1_01_WK");
  if (!w) return;
  auto& r = k_.Reg;
  w->UpdateTimer();
  if (w->CheckTimer(30)) {
    Off(DISP_MODE_0 | DISP_MODE_1);
    Off(DISP_BG2);
    auto& bw = k_.Bgwk[0];
    bw.Bg256_no_old = bw.Bg256_no;
    bw.Bg256_no = BG_BLACK;
    bw.Bg256_rno_0 = 1;
  }
  // The offsets jump back 8 units after the black picture was requested, not together with it.
  if (w->FTimer < 38) return;
  r.BG3HOFS = r.BG2HOFS = 0;
  k_.Bg.Bgcnt_set(Bg::CNT_BG2);
  k_.Bg.Bgcnt_set(Bg::CNT_BG3);
  OpeningDemos::EndCut(mess);
  mess.pOpDemoWk = nullptr;
}

// ---- cut 23: film 8 out of white ----------------------------------------------------------------

void OpeningDemo1::OpDemo1_Cut23(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 4> steps = {&OpeningDemo1::Cut23Start, &OpeningDemo1::Cut23FadeIn,
                                                &OpeningDemo1::Cut23Layers, &OpeningDemo1::Cut23End};
  RunSteps(mess, steps);
}

void OpeningDemo1::Cut23Start(MESSAGE_WK& mess) {
  auto& r = k_.Reg;
  Off(DISP_BG0);
  // Full white, lifted by Cut23FadeIn.
  r.BRIGHT = 16;
  r.BG3HOFS = 0, r.BG3VOFS = 8;
  r.BG1HOFS = 0, r.BG1VOFS = 256;
  r.BG2HOFS = 0, r.BG2VOFS = 0;
  r.BG3CNT = 0x864F;
  r.BG1CNT = 0x8205;
  auto w = std::make_shared<OPDEMO1_23_WK>();
  w->ResetTimer();
  mess.pOpDemoWk = w;
  r.BLDCNT = 0x842;
  r.BLDALPHA = 0x1F07;
  Off(DISP_BG1);
  r.BG3HOFS = 0, r.BG3VOFS = 8;
  r.BG2CNT = 0x4419;
  film_.Cinema_initwait(0, FILM_CUT23);
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG3SCR);
  mess.op_rno_1 = 1;
}

void OpeningDemo1::Cut23FadeIn(MESSAGE_WK& mess) {
  // Stands before the timer update, so the fade does not start counting until the film is ready.
  if (CinemaState() == CinemaFilm::CINEMA_ST_WAIT) return;
  auto* w = frame_.CutWork<OPDEMO1_23_WK>(mess, "OPDEMO1_23_WK");
  if (!w) return;
  w->UpdateTimer();
  // One step of brightness per timer unit, reaching 0 at 16 at the latest. The film is set playing
  // only then.
  k_.Reg.BRIGHT = static_cast<std::int16_t>(Trunc(std::clamp(16 - w->FTimer, 0.0f, 16.0f)));
  if (k_.Reg.BRIGHT != 0) return;
  film_.Cinema_set_status(CINEMA_PLAY_HOLD);
  mess.op_rno_1 = 2;
}

void OpeningDemo1::Cut23Layers(MESSAGE_WK& mess) {
  // The layers are rearranged only once the film has ended. Several registers are written more
  // than once in this step, so the order of the lines decides what remains.
  if (film_.Cinema_check_end() != 0) return;
  auto& r = k_.Reg;
  r.BG1HOFS = r.BG1VOFS = 0;
  r.BG3CNT = 0x46D0;
  Off(DISP_BG2 | DISP_BG3);
  On(DISP_BG1);
  r.BLDCNT = 0x248;
  r.BLDALPHA = 0x1F00;
  r.BG3HOFS = r.BG3VOFS = 0;
  On(DISP_BG2 | DISP_BG3);
  r.BLDALPHA = 0x1F;
  Off(DISP_BG1);
  k_.Bg.Bgcnt_set(Bg::CNT_BG0);
  k_.Bg.Bgcnt_set(Bg::CNT_BG1);
  r.BG2CNT = 0x4407;
  k_.Bg.Bgcnt_set(Bg::CNT_BG3);
  r.BG3HOFS = r.BG3VOFS = 0;
  // As in cuts 11 and 18, BG1 over the other layers, but with the objects added to what lies
  // behind.
  r.BLDCNT = 0x1D42;
  r.BLDALPHA = 0x71F;
  mess.op_rno_1 = 3;
}

void OpeningDemo1::Cut23End(MESSAGE_WK& mess) {
  mess.pOpDemoWk = nullptr;
  k_.KX_PutAllObjWork();
  k_.Obj.playerInit();
  k_.Obj.Obj_init();
  k_.Mess_yajirusi_init(0);
  k_.lifegauge_init();
  OpeningDemos::EndCut(mess);
}

// ---- cut 25: the demo's end ------------------------------------------------------------------

void OpeningDemo1::OpDemo1_CutEnd(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 2> steps = {&OpeningDemo1::CutEndLayers, &OpeningDemo1::CutEndGauge};
  RunSteps(mess, steps);
}

void OpeningDemo1::CutEndLayers(MESSAGE_WK& mess) {
  for (int preset : {Bg::CNT_BG0, Bg::CNT_BG1, Bg::CNT_BG2, Bg::CNT_BG3}) k_.Bg.Bgcnt_set(preset);
  Off(DISP_MODE_0 | DISP_MODE_1);
  k_.Reg.BG3CNT |= CNT_COLOR256;
  On(DISP_OBJ);
  // The gauge is ended here and set up again one call later, in CutEndGauge.
  k_.lifegauge_end();
  k_.Vram_trans_set_black(Layer::VTD_GXS_LOADBG3SCR, 1, 1);
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG2SCR);
  mess.op_rno_1 = 1;
}

void OpeningDemo1::CutEndGauge(MESSAGE_WK& mess) {
  k_.lifegauge_init();
  OpeningDemos::EndCut(mess);
}

// ---- the short variants -------------------------------------------------------------------------

void OpeningDemo1::OpDemo1_Cut04M(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 3> steps = {&OpeningDemo1::Cut04MPrepare, &OpeningDemo1::Cut04MShow,
                                                &OpeningDemo1::Cut04MFade};
  RunSteps(mess, steps);
  // Unlike cut 4, this also runs while Cut04MShow waits for the film, so the fade's timer counts
  // from Cut04MPrepare on.
  FadeFrame(mess);
}

void OpeningDemo1::Cut04MPrepare(MESSAGE_WK& mess) {
  film_.Cinema_initwait(0, FILM_CUT04M);
  auto w = std::make_shared<OPDEMO_WK_BASE>();
  w->ResetTimer();
  mess.pOpDemoWk = w;
  mess.op_rno_1 = 1;
}

void OpeningDemo1::Cut04MShow(MESSAGE_WK& mess) {
  if (CinemaState() == CinemaFilm::CINEMA_ST_WAIT) return;
  ShowPreparedFilm();
  mess.op_rno_1 = 2;
}

void OpeningDemo1::Cut04MFade(MESSAGE_WK& mess) {
  auto* w = frame_.CutWork<OPDEMO_WK_BASE>(mess, "OPDEMO_WK_BASE");
  if (w) FilmFadeIn(mess, *w);
}

void OpeningDemo1::OpDemo1_Cut13M(MESSAGE_WK& mess) {
  // Waits for the film's end, then brings back the objects that StartFilm6 hid.
  if (film_.Cinema_check_end() != 0) return;
  Off(DISP_BG1);
  On(DISP_BG3 | DISP_OBJ);
  OpeningDemos::EndCut(mess);
}

// The short form of cut 12: it starts the same film but leaves the display mode and the object
// OBJID_BGKA_B alone.
void OpeningDemo1::OpDemo1_Cut12M(MESSAGE_WK& mess) {
  StartFilm6();
  OpeningDemos::EndCut(mess);
}

void OpeningDemo1::OpDemo1_Cut14M(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 4> steps = {&OpeningDemo1::Cut14MEndFilm, &OpeningDemo1::Cut14MShow,
                                                &OpeningDemo1::Cut14MFilm, &OpeningDemo1::Cut14MEnd};
  RunSteps(mess, steps);
}

void OpeningDemo1::Cut14MEndFilm(MESSAGE_WK& mess) {
  film_.Cinema_IsDelayDestroyTexture(true);
  // Only a film held on its last picture is ended; in any other state the cut goes on without
  // touching the status.
  if (CinemaState() == CinemaFilm::CINEMA_ST_ESTOP) film_.Cinema_set_status(CINEMA_END);
  mess.op_rno_1 = 1;
}

void OpeningDemo1::Cut14MShow(MESSAGE_WK& mess) {
  On(DISP_BG2);
  k_.Reg.BG2HOFS = 0;
  mess.op_rno_1 = 2;
}

void OpeningDemo1::Cut14MFilm(MESSAGE_WK& mess) {
  StartFilm6();
  mess.op_rno_1 = 3;
}

void OpeningDemo1::Cut14MEnd(MESSAGE_WK& mess) { OpeningDemos::EndCut(mess); }

}  // namespace kx::cinema
