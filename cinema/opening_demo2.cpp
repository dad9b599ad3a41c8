/*
 * Plays the second opening demo as a chain of cuts, called over and over with the message work
 * that runs the script. OpDemo02 picks the cut by op_rno_0, the cut fetches its record, and
 * RunSteps runs the one step op_rno_1 names. A step moves on by writing op_rno_1, which takes
 * effect on the next call, and EndCut closes the cut. Cut 0 has to run first, since it makes the
 * record that the later cuts need. Progress between calls lives in that record, in the message
 * work's counters and in work fields of the wheel, park and rain objects.
 */
#include "cinema/opening_demo2.h"

#include <string>

#include "display/graphics/affine_bg.h"
#include "engine/korvex.h"
#include "engine/opening_demo_records.h"
#include "platform/log.h"
#include "tables/generated/engine_demo_data.h"

namespace kx::cinema {

namespace {

namespace t = kx::tables;
using kx::nitro::OBJ_WORK;
using kx::nitro::VecFx32;
using Layer = kx::nitro::KorvexSystemLayer;
using Bg = kx::nitro::KorvexBg;

// Layer and mode bits for DISPCNT and DISPCNT2; steps set and clear them singly so that the other
// bits stay as they are.
constexpr std::uint32_t DISP_MODE_3 = 0x3, DISP_BG1 = 0x200, DISP_BG2 = 0x400, DISP_BG3 = 0x800, DISP_OBJ = 0x1000;
constexpr std::int16_t BLACK = -16;
constexpr std::int32_t SCALE_ONE = 4096;
constexpr std::uint32_t FADE_LOWER = 31, FADE_BACK_FROM_WHITE = 9;
constexpr std::uint16_t BG_BLACK = 4095, TITLE_PICTURE = 17;
constexpr std::uint8_t BG_TRANS_BG2 = 4, BG_TRANS_BG3 = 8, BG_TRANS_BG1 = 2;
// Values of the park object's rno0 that cut 8 waits for: either one lets the script go on, only
// PARK_GONE lets the scene be torn down.
constexpr std::uint8_t PARK_HOLD = 4, PARK_GONE = 6;
// The touch screen's four layer presets.
constexpr int CNT2_BG0 = 24, CNT2_BG1 = 25, CNT2_BG2 = 26, CNT2_BG3 = 27;

// The movie cuts: their movie, the frames step 3 counts and whether the lower screen fades in.
struct MovieCut {
  std::uint16_t cut;
  std::int32_t movie;
  // MovieEnd raises its counter before comparing, so 7 means six calls that wait and a seventh
  // that ends the cut.
  std::uint32_t wait;
  // blackFirst darkens the touch screen in MovieStart until MovieShow lights it; keepsSoundPlace
  // has MovieEnd store the sound table's place in the record.
  bool blackFirst, keepsSoundPlace, fadesIn;
};
constexpr std::array<MovieCut, 3> kMovieCuts = {{
    {OpeningDemo2::OP2_CUT02, 2, OpeningDemo2::CUT02_EV_WAIT, false, true, true},
    {OpeningDemo2::OP2_CUT04, 1, OpeningDemo2::CUT04_EV_WAIT, true, false, true},
    {OpeningDemo2::OP2_CUT06, 4, OpeningDemo2::CUT06_EV_WAIT, true, false, false},
}};
// The dispatch table sends only cuts 2, 4 and 6 here, and each has a row; the first row is a
// fallback that keeps the returned reference valid.
const MovieCut& MovieOf(std::uint16_t cut) {
  for (const auto& m : kMovieCuts)
    if (m.cut == cut) return m;
  return kMovieCuts[0];
}

// Drops the fraction towards zero, for negative values too; the value must fit in 32 bits.
std::int32_t Trunc(float v) { return static_cast<std::int32_t>(v); }
// The object's free words are unsigned; this pair reads and writes them as signed numbers with the
// bits unchanged.
std::int32_t Word(OBJ_WORK& w, std::size_t i) { return static_cast<std::int32_t>(w.free32().Get(i)); }
void SetWord(OBJ_WORK& w, std::size_t i, std::int32_t v) { w.free32().Set(i, static_cast<std::uint32_t>(v)); }

}  // namespace

// ---- dispatch ---------------------------------------------------------------------------

void OpeningDemo2::OpDemo02(MESSAGE_WK& pMess) {
  using Cut = void (OpeningDemo2::*)(MESSAGE_WK&);
  // Selected by op_rno_0.
  static constexpr std::array<Cut, 11> cuts = {
      &OpeningDemo2::OpDemo2_Init,  &OpeningDemo2::OpDemo2_Cut01, &OpeningDemo2::OpDemo2_Movie,
      &OpeningDemo2::OpDemo2_Cut03, &OpeningDemo2::OpDemo2_Movie, &OpeningDemo2::OpDemo2_Cut05,
      &OpeningDemo2::OpDemo2_Movie, &OpeningDemo2::OpDemo2_Cut07, &OpeningDemo2::OpDemo2_Cut08,
      &OpeningDemo2::OpDemo2_Cut09, &OpeningDemo2::OpDemo2_End};
  const std::uint16_t no = pMess.op_rno_0;
  if (no >= cuts.size()) {
    // Each bad number is logged on its first call only, since insert reports false for one already
    // in the set. Ending the cut keeps the script from waiting here forever.
    if (loggedCuts_.insert(no).second) plat::LogError("opening demo 2 has no cut " + std::to_string(no) + "; skipped");
    OpeningDemos::EndCut(pMess);
    return;
  }
  (this->*cuts[no])(pMess);
}

OPDEMO02_WK* OpeningDemo2::Record(MESSAGE_WK& mess) { return frame_.CutWork<OPDEMO02_WK>(mess, "OPDEMO02_WK"); }

void OpeningDemo2::RunSteps(MESSAGE_WK& mess, OPDEMO02_WK& w, std::span<const Step> steps) {
  // op_rno_1 indexes the span unchecked below, so this test has to come first. A step number
  // outside the table ends the cut instead.
  if (!frame_.HasStep(mess, steps, 2)) {
    OpeningDemos::EndCut(mess);
    return;
  }
  (this->*steps[mess.op_rno_1])(mess, w);
}

// ---- cut 0: the event window takes the script, the record and the sound table -------------

void OpeningDemo2::OpDemo2_Init(MESSAGE_WK&) {
  auto& r = k_.Reg;
  // With another window already active the setup is skipped and only the EndCut below runs, so a
  // record already on Mess2 is not replaced.
  if (k_.Gwk.Mess_active_win == 0) {
    r.BRIGHT = r.BRIGHT2 = BLACK;
    k_.Gwk.disp_select_flag = 2;
    r.BG1CNT2 = 0x1B0D;
    k_.ChangeActiveMess();
    k_.Bg.Bgcnt_set(Bg::CNT_OP1_0);
    r.BG3HOFS = r.BG3VOFS = 0;
    r.DISPCNT2 &= ~DISP_BG3;
    // Mess2 shares ownership of the record and so keeps it alive; the sound object below gets a
    // plain pointer to it, not a share.
    auto w = std::make_shared<OPDEMO02_WK>();
    k_.Mess2.pOpDemoWk = w;
    if (OBJ_WORK* snd = SetObject(OBJID_OP2_SND)) {
      snd->pTgt = kx::engine::DemoSoundTableRef(2);
      snd->pPrt = kx::engine::DemoRef(w.get(), kx::engine::DemoRecord::Record, 2);
      // Word 0 is the table's row count, which Set26_Resume reads back to check its row number.
      snd->free32().Set(0, static_cast<std::uint32_t>(t::OpDemo2SndTbl.size()));
    }
  }
  // Ends the cut on Mess2, not on the message work passed in, because the script has moved to the
  // event window.
  OpeningDemos::EndCut(k_.Mess2);
}

// ---- cut 1: the title card, then the wheel out of black -----------------------------------

void OpeningDemo2::OpDemo2_Cut01(MESSAGE_WK& pMess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 5> steps = {&OpeningDemo2::Cut01Title, &OpeningDemo2::Cut01Wheel,
                                                &OpeningDemo2::Cut01Wait, &OpeningDemo2::Cut01FadeIn,
                                                &OpeningDemo2::Cut01Approach};
  if (OPDEMO02_WK* w = Record(pMess)) RunSteps(pMess, *w, steps);
}

void OpeningDemo2::Cut01Title(MESSAGE_WK& mess, OPDEMO02_WK& w) {
  k_.Reg.BRIGHT2 = 0;
  // Called again each time until it returns 1. The step and timer it works with sit in the record,
  // so they last between calls.
  if (procs_.demo_SetTitle(0, TITLE_PICTURE, w.TitleStep, w.TitleTimer, 1) == 1) mess.op_rno_1 = 1;
}

void OpeningDemo2::Cut01Wheel(MESSAGE_WK& mess, OPDEMO02_WK& w) {
  // The wheel's cnt0 is its delay, set here but counted down only in Cut01Approach, after the wait
  // and the fade.
  if (OBJ_WORK* o = SetWheel(mess, VecFx32(0, 0, CUT01_WHEEL_POS_Z), CUT01_WHEEL_ROT_SPEED, CUT01_WHEEL_TRS_Z_SPEED))
    o->cnt0 = CUT01_WAIT;
  // Both screens start from the same black, so Cut01FadeIn can raise them together and test just
  // one.
  k_.Reg.BRIGHT = k_.Reg.BRIGHT2 = BLACK;
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG3SCR);
  w.Cnt = 0;
  mess.op_rno_1 = 2;
}

void OpeningDemo2::Cut01Wait(MESSAGE_WK& mess, OPDEMO02_WK& w) {
  // Tests for equality, so Cnt has to start at 0, as Cut01Wheel leaves it. Sixty calls count, and
  // the next one moves on.
  if (w.Cnt != CUT00_WAIT) {
    ++w.Cnt;
    return;
  }
  w.Cnt = 0;
  mess.op_rno_1 = 3;
}

void OpeningDemo2::Cut01FadeIn(MESSAGE_WK& mess, OPDEMO02_WK&) {
  // One brightness level every fourth timer tick: from -16 to 0 takes 16 levels, 64 ticks, and the
  // tick after those finds 0 and ends the step.
  if (k_.Gwk.System_timer % CUT01_FADE_SPEED != 0) return;
  auto& r = k_.Reg;
  if (r.BRIGHT2 == 0) {
    mess.op_rno_1 = 4;
    return;
  }
  ++r.BRIGHT;
  ++r.BRIGHT2;
}

void OpeningDemo2::Cut01Approach(MESSAGE_WK& mess, OPDEMO02_WK& w) {
  OBJ_WORK* wheel = Find(OBJID_OP2WHEEL);
  // A missing wheel skips the delay, so the cut still ends. Otherwise 100 calls count down and the
  // one after sets rno0 and closes the cut.
  if (wheel && wheel->cnt0 != 0) {
    --wheel->cnt0;
    return;
  }
  if (wheel) wheel->rno0 = 1;
  OpeningDemos::EndCut(mess);
  w.KeepSoundPlace();
}

// ---- cuts 2, 4 and 6: a movie on the touch screen ----------------------------------------------

void OpeningDemo2::OpDemo2_Movie(MESSAGE_WK& pMess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 4> steps = {&OpeningDemo2::MovieStart, &OpeningDemo2::MovieShow,
                                                &OpeningDemo2::MoviePlay, &OpeningDemo2::MovieEnd};
  if (OPDEMO02_WK* w = Record(pMess)) RunSteps(pMess, *w, steps);
}

void OpeningDemo2::MovieStart(MESSAGE_WK& mess, OPDEMO02_WK&) {
  const MovieCut& m = MovieOf(mess.op_rno_0);
  // The wheel from the cut before goes first, with its models, before the touch screen is set up
  // for the movie.
  PutWheel();
  if (m.blackFirst) k_.Reg.BRIGHT2 = BLACK;
  OP2_VxInit(m.movie);
  mess.op_rno_1 = 1;
  // The 1 makes the sound table skip its pause row, so the next row's sound is timed from the
  // movie's start.
  Set26_Resume(1);
}

void OpeningDemo2::MovieShow(MESSAGE_WK& mess, OPDEMO02_WK&) {
  // Lit one call after the movie was set up, which hides the layer change in the cuts that went
  // black first.
  k_.Reg.BRIGHT2 = 0;
  mess.op_rno_1 = 2;
}

void OpeningDemo2::MoviePlay(MESSAGE_WK& mess, OPDEMO02_WK&) {
  // No movie open (-2) is as finished: nothing would end the wait otherwise.
  if (vxm_.VXM_PlayMovie() < 0) mess.op_rno_1 = 3;
}

void OpeningDemo2::MovieEnd(MESSAGE_WK& mess, OPDEMO02_WK& w) {
  // Looked up before EndCut, which may change op_rno_0; the reference points into a constant table
  // and stays good afterwards.
  const MovieCut& m = MovieOf(mess.op_rno_0);
  if (++mess.cnt < m.wait) return;
  auto& r = k_.Reg;
  r.DISPCNT2 &= ~(DISP_BG3 | DISP_BG2);
  r.DISPCNT2 |= DISP_BG1;
  OP2_VxEnd();
  // Set after OP2_VxEnd, because that call resets the BG controls itself and would otherwise have
  // the last word.
  k_.Bg.Bgcnt_set(Bg::CNT_OP1_0);
  // The counter belongs to the message work, not the record, so it is cleared for the next movie
  // cut to count from 0.
  mess.cnt = 0;
  OpeningDemos::EndCut(mess);
  if (m.keepsSoundPlace) w.KeepSoundPlace();
  if (m.fadesIn) k_.Fade.Fade_set2(FADE_BACK_FROM_WHITE, 1, 1, FADE_LOWER);
}

// ---- cut 3: the background zooms out under the wheel ------------------------------------------

void OpeningDemo2::OpDemo2_Cut03(MESSAGE_WK& pMess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 4> steps = {&OpeningDemo2::Cut03Wheel, &OpeningDemo2::Cut03Layers,
                                                &OpeningDemo2::Cut03Zoom, &OpeningDemo2::Cut03End};
  if (OPDEMO02_WK* w = Record(pMess)) RunSteps(pMess, *w, steps);
}

void OpeningDemo2::Cut03Wheel(MESSAGE_WK& mess, OPDEMO02_WK&) {
  auto& r = k_.Reg;
  // The background's scale is kept in the wheel's free word 0, so Cut03Zoom needs the wheel to go
  // on zooming.
  if (OBJ_WORK* o = SetWheel(mess, VecFx32(0, 0, CUT03_WHEEL_POS_Z), CUT03_WHEEL_ROT_SPEED, CUT03_WHEEL_TRS_Z_SPEED))
    SetWord(*o, 0, CUT03_BG_SCALE);
  r.DISPCNT2 |= DISP_BG3;
  r.DISPCNT2 &= ~DISP_BG2;
  r.BLDCNT2 = 0xC1;
  r.BLDY2 = CUT03_WHEEL_BLDY;
  mess.op_rno_1 = 1;
}

void OpeningDemo2::Cut03Layers(MESSAGE_WK& mess, OPDEMO02_WK&) {
  auto& r = k_.Reg;
  r.DISPCNT2 |= 0x40000003;
  k_.Bg.Bgcnt_set(Bg::CNT_OP1_6);
  SetAffineBG();
  // Starts at 5376, which is 1.3125 in 20.12, the same value Cut03Wheel stored, so the first zoom
  // step follows on without a jump.
  kx::graphics::SetAffineBGPrmBG3(r, CUT03_BG_SCALE, 0);
  k_.Bgwk[1].Bg_trans_flag &= static_cast<std::uint8_t>(~BG_TRANS_BG2);
  mess.op_rno_1 = 2;
}

void OpeningDemo2::Cut03Zoom(MESSAGE_WK& mess, OPDEMO02_WK&) {
  if (k_.Gwk.System_timer % CUT03_BG_SCALE_INTERVAL != 0) return;
  OBJ_WORK* wheel = Find(OBJID_OP2WHEEL);
  // Without the wheel there is no stored scale to work from, so the zoom is given up and the cut
  // goes to its end.
  if (!wheel) {
    mess.op_rno_1 = 3;
    return;
  }
  std::int32_t scale = Word(*wheel, 0) - CUT03_BG_SCALE_SDPEED;
  // From 5376 down by 20 a step, the 64th step reaches 4096. Writing SCALE_ONE makes the picture
  // end at exactly 1.0 even if the speed does not divide the distance evenly.
  if (scale <= CUT03_END_SIZE) {
    scale = SCALE_ONE;
    mess.op_rno_1 = 3;
  }
  SetWord(*wheel, 0, scale);
  kx::graphics::SetAffineBGPrmBG3(k_.Reg, scale, 0);
}

void OpeningDemo2::Cut03End(MESSAGE_WK& mess, OPDEMO02_WK& w) {
  // Looked up directly instead of through Find, so a wheel that is gone is simply passed over
  // here.
  if (OBJ_WORK* wheel = k_.KX_FindObjWork(OBJID_OP2WHEEL)) wheel->rno0 = 1;
  OpeningDemos::EndCut(mess);
  w.KeepSoundPlace();
}

// ---- cut 5: the wide picture zooms and scrolls --------------------------------------------------

void OpeningDemo2::OpDemo2_Cut05(MESSAGE_WK& pMess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 4> steps = {&OpeningDemo2::Cut05Setup, &OpeningDemo2::Cut05Pictures,
                                                &OpeningDemo2::Cut05Scroll, &OpeningDemo2::Cut05End};
  if (OPDEMO02_WK* w = Record(pMess)) RunSteps(pMess, *w, steps);
}

std::uint32_t OpeningDemo2::Cut05Offset(const OPDEMO02_WK& w, std::int32_t c) const {
  // Column times 8 gives pixels, times the 20.12 scale, plus a phase already scaled. With scale
  // 6144, column 31 and c 49152 that is 1572864, and the shift by 12 leaves 384. The product is 64
  // bits wide so that it cannot overflow on the way.
  const std::int64_t x = static_cast<std::int64_t>(w.Bg3Scale) * w.BgPosX * 8 + c;
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(x) >> 12);
}

void OpeningDemo2::Cut05Setup(MESSAGE_WK& mess, OPDEMO02_WK& w) {
  auto& r = k_.Reg;
  r.BLDCNT2 = 0xC1;
  r.DISPCNT2 |= 0x40000005;
  k_.Bg.Bgcnt_set(Bg::CNT_OP1_5);
  k_.Bgwk[1].Bg_trans_flag &= static_cast<std::uint8_t>(~BG_TRANS_BG3);
  // The layers stay off during the setup; Cut05Pictures turns BG2 and BG3 on in the call that asks
  // for their pictures.
  r.DISPCNT2 &= ~(DISP_BG3 | DISP_BG2 | DISP_BG1);
  r.BG3HOFS2 = 8;
  r.BG2HOFS2 = r.BG2VOFS2 = 0;
  // Eight pixels with 12 fraction bits, one whole column of phase for Cut05Scroll to use up.
  w.BgHOfs = 0x8000;
  kx::graphics::SetAffineBGPrmBG2(r, static_cast<std::int32_t>(CUT05_BG2_SCALE), 0);
  // The offset still from the record as it stood.
  kx::graphics::SetAffineBGPrmBG3(r, static_cast<std::int32_t>(CUT05_BG3_SCALE), Cut05Offset(w, 0));
  w.Cnt = 0;
  // The scroll runs down from column 31 and ends at CUT05_CUTEND_BG_POS, 24, so it crosses seven
  // columns.
  w.BgPosX = 31;
  w.BgSpeed = CUT05_BG_SPEED;
  w.Bg2Scale = CUT05_BG2_SCALE;
  w.Bg3Scale = CUT05_BG3_SCALE;
  k_.Bgwk[1].Bg_trans_flag &= static_cast<std::uint8_t>(~BG_TRANS_BG1);
  SetWheel(mess, VecFx32(0, 0, CUT05_WHEEL_POS_Z), CUT05_WHEEL_ROT_SPEED, CUT05_WHEEL_TRS_Z_SPEED);
  r.BLDY2 = CUT05_WHEEL_BLDY;
  mess.op_rno_1 = 1;
}

void OpeningDemo2::Cut05Pictures(MESSAGE_WK& mess, OPDEMO02_WK& w) {
  k_.Reg.DISPCNT2 |= DISP_BG2 | DISP_BG3;
  SetCut11BG(&w);
  mess.op_rno_1 = 2;
}

void OpeningDemo2::Cut05Scroll(MESSAGE_WK& mess, OPDEMO02_WK& w) {
  auto& r = k_.Reg;
  // BG2's scale alone decides when both stop. The scales change before the offset is worked out,
  // so picture and offset use the same scale.
  if (w.Bg2Scale > static_cast<std::uint32_t>(SCALE_ONE)) {
    w.Bg2Scale -= CUT05_BG2_SCALE_SPEED;
    w.Bg3Scale -= CUT05_BG3_SCALE_SPEED;
  } else {
    w.Bg2Scale = w.Bg3Scale = SCALE_ONE;
  }
  // Cnt sets the scroll's pace: the picture moves once it reaches 16. With BgSpeed at 16 that is
  // every call; 8 would make it every second call.
  w.Cnt += w.BgSpeed;
  const float f = static_cast<float>(w.Bg3Scale) / 4096.0f;
  std::int32_t c = 0;
  if (w.Cnt < 16) {
    c = Trunc(f * static_cast<float>(w.BgHOfs));
  } else {
    // Dividing one pixel by the scale makes the phase drop by about one screen pixel, whatever the
    // zoom is.
    w.BgHOfs -= Trunc(4096.0f / f);
    w.Cnt = 0;
    --r.BG3HOFS2;
    c = Trunc(f * static_cast<float>(w.BgHOfs));
    // Less than a pixel of this column is left, so the scroll carries: the phase gains 8 pixels
    // and the column drops by one. Both are multiplied by the same scale, so the sum, and the
    // picture's place, do not change.
    if (0 <= c && c <= 4095) {
      w.BgHOfs += 0x8000;
      --w.BgPosX;
      if (w.BgPosX <= CUT05_CUTEND_BG_POS) mess.op_rno_1 = 3;
      c = Trunc(f * static_cast<float>(w.BgHOfs));
    }
  }
  kx::graphics::SetAffineBGPrmBG2(r, static_cast<std::int32_t>(w.Bg2Scale), 0);
  kx::graphics::SetAffineBGPrmBG3(r, static_cast<std::int32_t>(w.Bg3Scale), Cut05Offset(w, c));
}

// A step of its own, so the last scroll position set is followed by one more call before the cut
// closes.
void OpeningDemo2::Cut05End(MESSAGE_WK& mess, OPDEMO02_WK&) { OpeningDemos::EndCut(mess); }

// ---- cut 7: the rain scene on the story screen, the record back on the main window ----------

void OpeningDemo2::OpDemo2_Cut07(MESSAGE_WK& pMess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 7> steps = {&OpeningDemo2::Cut07Wait,     &OpeningDemo2::Cut07Go,
                                                &OpeningDemo2::Cut07Scene,    &OpeningDemo2::Cut07Again,
                                                &OpeningDemo2::Cut07FadeIn,   &OpeningDemo2::Cut07HandBack,
                                                &OpeningDemo2::Cut07Release};
  if (OPDEMO02_WK* w = Record(pMess)) RunSteps(pMess, *w, steps);
}

void OpeningDemo2::Cut07Wait(MESSAGE_WK& mess, OPDEMO02_WK&) {
  // Already on the main window, the scene is skipped and the script goes straight to the
  // hand-back.
  if (mess.mes_type == MESSAGE_WK::TYPE_MAINWIN) {
    mess.op_rno_1 = 5;
    return;
  }
  // Holds the cut until the low four bits of the cinema status are clear.
  if ((k_.Cinema.status & 0xF) != 0) return;
  auto& r = k_.Reg;
  // Full white, the opposite end from BLACK; it covers the change of the touch screen's layers.
  r.BRIGHT2 = 16;
  for (int preset : {CNT2_BG0, CNT2_BG1, CNT2_BG2, CNT2_BG3}) k_.Bg.Bgcnt_set(preset);
  r.BG3HOFS2 = r.BG3VOFS2 = 0;
  k_.Vram_trans_set_clear(Layer::VTD_GX_LOADBG3SCR);
  mess.op_rno_1 = 1;
}

void OpeningDemo2::Cut07Go(MESSAGE_WK& mess, OPDEMO02_WK& w) {
  // Set before the call, since Cut07Scene writes 3 at its end. The other way round, the scene
  // would be set up a second time.
  mess.op_rno_1 = 2;
  Cut07Scene(mess, w);
}

void OpeningDemo2::Cut07Scene(MESSAGE_WK& mess, OPDEMO02_WK&) {
  auto& r = k_.Reg;
  k_.Gwk.disp_select_flag = 1;
  k_.Fade.Fade_set2(FADE_BACK_FROM_WHITE, 0, 0, FADE_LOWER);
  r.BRIGHT = 15;
  for (int preset : {Bg::CNT_BG0, Bg::CNT_BG1, Bg::CNT_BG2, Bg::CNT_OP1_07}) k_.Bg.Bgcnt_set(preset);
  SetObject(OBJID_OP2WHEEL2);
  SetObject(OBJID_OP216_020);
  if (OBJ_WORK* o = SetObject(OBJID_OP216_021)) {
    o->pos_x = CUT07_HANNIN_POS_X;
    o->pos_y = CUT07_HANNIN_POS_Y;
  }
  SetObject(OBJID_OP216_022);
  SetObject(OBJID_OP216_023);  // at its own row's place
  if (OBJ_WORK* park = SetObject(OBJID_OP2PARK)) {
    // Reset for each scene, so the scroll does not begin from where an earlier one stopped.
    park_ = kx::engine::BG_SCROLL_WK{};
    park_.PosX = CUT07_BG_POS_X;
    park->pPrt = kx::engine::DemoRef(&park_, kx::engine::DemoRecord::Park, 2);
  }
  k_.Bgwk[0].Bg_trans_flag &= static_cast<std::uint8_t>(~BG_TRANS_BG3);
  if (OBJ_WORK* rain = SetObject(OBJID_OP2RAIN)) rain->pPrt = kx::engine::DemoRef(&rain_, kx::engine::DemoRecord::Rain, 2);
  r.DISPCNT |= DISP_MODE_3;
  r.BLDCNT = 0x1F44;
  r.BLDALPHA = 0x1F00;
  vxm_.VXM_StartMovie();
  mess.op_rno_1 = 3;
}

void OpeningDemo2::Cut07Again(MESSAGE_WK& mess, OPDEMO02_WK&) {
  k_.Reg.BRIGHT = 15;
  vxm_.VXM_StartMovie();
  mess.op_rno_1 = 4;
}

void OpeningDemo2::Cut07FadeIn(MESSAGE_WK& mess, OPDEMO02_WK&) {
  auto& r = k_.Reg;
  // One level every sixth tick, so 15 to 0 takes 90 ticks. The step's end hangs on the rain's
  // rno1, not on the fade, and a missing rain ends it at once.
  if (r.BRIGHT != 0 && k_.Gwk.System_timer % 6 == 0) --r.BRIGHT;
  const OBJ_WORK* rain = Find(OBJID_OP2RAIN);
  if (!rain || rain->rno1 == 1) mess.op_rno_1 = 5;
}

void OpeningDemo2::Cut07HandBack(MESSAGE_WK&, OPDEMO02_WK&) {
  k_.ChangeActiveMess();
  // Mess2 is at step 5 here, so the main window gets 6 and goes on with Cut07Release. Written
  // after the switch so that the value stands.
  k_.Mess.op_rno_1 = static_cast<std::uint16_t>(k_.Mess2.op_rno_1 + 1);
}

void OpeningDemo2::Cut07Release(MESSAGE_WK&, OPDEMO02_WK&) {
  // Both message works return to step 0, so neither brings a leftover step number into a later
  // cut.
  k_.Mess2.op_rno_1 = 0;
  k_.Mess.op_rno_1 = 0;
  OpeningDemos::EndCut(k_.Mess);
}

// ---- cut 8: the rain scene runs; its first call lets the script go on ---------------------------

void OpeningDemo2::OpDemo2_Cut08(MESSAGE_WK& pMess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 2> steps = {&OpeningDemo2::Cut08Message, &OpeningDemo2::Cut08TearDown};
  if (OPDEMO02_WK* w = Record(pMess)) RunSteps(pMess, *w, steps);
}

void OpeningDemo2::Cut08Message(MESSAGE_WK& mess, OPDEMO02_WK&) {
  OBJ_WORK* park = Find(OBJID_OP2PARK);
  if (park) {
    // The park object has to reach one of its two resting states before calls are counted; a
    // missing one holds nothing up.
    if (park->rno0 != PARK_HOLD && park->rno0 != PARK_GONE) return;
    if (++park->cnt1 < CUT08_MESS_WAIT) return;
    // Cleared because Cut08TearDown counts with the same field.
    park->cnt1 = 0;
  }
  // EndCut goes first so that nothing it does to the step number can undo the 1 written after it.
  OpeningDemos::EndCut(mess);
  mess.op_rno_1 = 1;  // the next call of this cut tears the scene down
}

void OpeningDemo2::Cut08TearDown(MESSAGE_WK& mess, OPDEMO02_WK&) {
  OBJ_WORK* park = Find(OBJID_OP2PARK);
  if (park) {
    if (park->rno0 != PARK_GONE) return;
    if (++park->cnt1 < CUT08_MOVIE_WAIT) return;
    park->cnt1 = 0;
  }
  auto& r = k_.Reg;
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG3SCR);
  // Takes the records off the objects before killing them, and resets the touch screen's blend.
  OpDemo2_Cut07End();
  r.DISPCNT &= ~(DISP_MODE_3 | DISP_BG2);
  r.BG3HOFS = r.BG3VOFS = 0;
  // The story screen stays black from here until Cut09Start lights it.
  r.BRIGHT = BLACK;
  OpeningDemos::EndCut(mess);
}

// ---- cut 9: the closing movie and its two sound frames --------------------------------------------

void OpeningDemo2::OpDemo2_Cut09(MESSAGE_WK& pMess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 4> steps = {&OpeningDemo2::Cut09Start, &OpeningDemo2::Cut09Play,
                                                &OpeningDemo2::Cut09Terminate, &OpeningDemo2::Cut09End};
  if (OPDEMO02_WK* w = Record(pMess)) RunSteps(pMess, *w, steps);
}

void OpeningDemo2::Cut09Start(MESSAGE_WK& mess, OPDEMO02_WK&) {
  auto& r = k_.Reg;
  r.BRIGHT2 = 0;
  r.BRIGHT = 0;
  MovieLayers();
  // Stays at 3 for the whole movie; Cut09End puts it back to 0.
  k_.Sys.frameRate = 3;
  vxm_.VXM_InitMovie();
  vxm_.VXM_SetMovie(CUT09_MOVIE, -1, VxMovie::VXM_FRAME_DEFAULT, VxMovie::VXM_NO_SOUND);
  vxm_.VXM_StartMovie();
  mess.op_rno_1 = 1;
}

void OpeningDemo2::Cut09Play(MESSAGE_WK& mess, OPDEMO02_WK& w) {
  // No movie open (-2) is as finished.
  if (vxm_.VXM_PlayMovie() < 0) {
    mess.op_rno_1 = 2;
    // Darkens the touch screen while the next step takes the movie down and rewrites its layers.
    k_.Reg.BRIGHT2 = BLACK;
  }
  // Each pair once, however far the movie jumps in a frame.
  const std::uint32_t v = vxm_.VXM_GetVideoFrame();
  // Fires on crossing the frame, not on meeting it: a jump from 18 to 22 still plays the sound,
  // and the next call, with 22 as the old frame, does not.
  if (v >= CUT09_SE_FRAME1 && w.VxmFrameOld < CUT09_SE_FRAME1) {
    k_.Se_play(SE_CUT09_HIT);
    k_.Se_stop(SE_CUT09_LOOP, 0);
  } else if (v >= CUT09_SE_FRAME2 && w.VxmFrameOld < CUT09_SE_FRAME2) {
    k_.Se_play(SE_CUT09_LAST);
    k_.Sound.Se_fadein(SE_CUT09_LOOP, SE_CUT09_LOOP_FADE);
  }
  // Has to follow the tests above, which need the frame of the call before.
  w.VxmFrameOld = v;
}

void OpeningDemo2::Cut09Terminate(MESSAGE_WK& mess, OPDEMO02_WK&) {
  auto& r = k_.Reg;
  // The movie is closed before its layers, BG controls and textures are set back for the demo.
  vxm_.VXM_TerminateMovie();
  r.DISPCNT2 = 0x11908;
  k_.Bg.Bgcnt_set_cnt_bg_def_all();
  k_.Tex.tex_init();
  r.BLDCNT2 = 0x944;
  r.BLDALPHA2 = 0x1F04;
  mess.op_rno_1 = 3;
}

void OpeningDemo2::Cut09End(MESSAGE_WK& mess, OPDEMO02_WK&) {
  auto& r = k_.Reg;
  k_.Vram_trans_set_clear(Layer::VTD_GX_LOADBG3SCR);
  r.BRIGHT2 = 0;
  // The story screen is kept black until OpDemo2_End has refilled its backgrounds.
  r.BRIGHT = BLACK;
  OpeningDemos::EndCut(mess);
  k_.Sys.frameRate = 0;
  r.DISPCNT |= DISP_BG2;
  k_.Vram_trans_set_clear(Layer::VTD_GXS_LOADBG2SCR);
  // Cut09Play faded this loop in at its second sound frame, so it is stopped here and does not run
  // on after the demo.
  k_.Se_stop(SE_CUT09_LOOP, 0);
}

// ---- cut 10: the story screen back -----------------------------------------------------------------

void OpeningDemo2::OpDemo2_End(MESSAGE_WK& pMess) {
  for (int preset : {Bg::CNT_BG0, Bg::CNT_BG1, Bg::CNT_BG2, Bg::CNT_BG3, CNT2_BG0, CNT2_BG1, CNT2_BG2,
                     CNT2_BG3})
    k_.Bg.Bgcnt_set(preset);
  k_.Bg.BG_all_init();
  k_.Bg.Bg256_set3(k_.Bgwk[0], BG_BLACK, 0);
  // Lit only after the presets and the black fill are in place, so the rebuilding is not seen.
  k_.Reg.BRIGHT = 0;
  OpeningDemos::EndCut(pMess);
  k_.Reg.DISPCNT |= DISP_OBJ;
  // Gives up this message work's share of the record, so later calls find none here.
  pMess.pOpDemoWk = nullptr;
  k_.KX_PutAllObjWork();
  k_.Obj.playerInit();
  k_.Obj.Obj_init();
}

}  // namespace kx::cinema
