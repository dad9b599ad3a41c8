// The fourth opening demo's cut 8: its steps from the set-up to the texture restore, and the
// work every frame does after its step (the noise and the scan lines' flicker).
#include "cinema/opening_demo4/opening_demo4_cut8.h"

#include <string>

#include "cinema/opening_demo4/opening_demo4.h"
#include "cinema/opening_demo4/opening_demo4_scan_line.h"
#include "engine/korvex.h"
#include "platform/host.h"
#include "platform/log.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_demo_data.h"

namespace kx::cinema {

namespace {

namespace t = kx::tables;
using kx::nitro::OBJ_WORK;
using Layer = kx::nitro::KorvexSystemLayer;
using Blend = kx::nitro::NitroGraphic2D::BlendType;

// Runs cut 8 as a chain of steps: set-up, scan lines, wait, zoom with fades, fades alone, moving
// noise, closing effect and restore. Each frame runs the step op_rno_1 names, then the specks or
// the flicker, then advances Timer2, the cut's frame count, while Timer is a short counter the
// steps clear as they hand over. The texture list pushed in the first step is popped in the last,
// which ends the cut only once that pop succeeds.
constexpr std::uint32_t DISP_BG0 = 0x100, DISP_BG1 = 0x200, DISP_BG2 = 0x400, DISP_BG3 = 0x800,
                        DISP_OBJWIN = 0x8000;
// The low byte rules outside the specks (0x2D: BG0, BG2, BG3 and blending), the high byte inside
// the object window (0x03: BG0 and BG1), so BG1 is seen through the specks alone.
constexpr std::uint16_t WINOUT2_NOISE = 0x032D;
constexpr std::uint32_t SE_HUM = 199, SE_NOISE = 200, SE_CLOSE = 201, SE_ZOOM = 204;
// An object number; SE_ZOOM holds the same 204 as a sound number, so the two must not be swapped.
constexpr std::uint32_t OBJID_CLOSE = 204;
constexpr std::uint32_t BG_BLACK = 4095;

}  // namespace

void OpeningDemo4::OpDemo4_Cut08(MESSAGE_WK& mess) { cut8_.OpDemo4_Cut08(mess); }
void OpeningDemo4::OpDemo4_Cut08M(MESSAGE_WK& mess) { cut8_.OpDemo4_Cut08M(mess); }
void OpeningDemo4::OpDemo4_Cut08M2(MESSAGE_WK& mess) { cut8_.OpDemo4_Cut08M2(mess); }

bool OpDemo4Cut08::RunSteps(MESSAGE_WK& mess, std::span<const Step> steps, int cut) {
  OPDEMO04_WK* w = frame_.CutWork<OPDEMO04_WK>(mess, "OPDEMO04_WK");
  if (!w) return false;
  if (!frame_.HasStep(mess, steps, 4, cut)) {
    OpeningDemos::EndCut(mess);
    return false;
  }
  (this->*steps[mess.op_rno_1])(mess, *w);
  return true;
}

int OpDemo4Cut08::Random(int a, int b) {
  // An injected source never receives an empty range; Random(0, 0), as asked for a speck's cell in
  // the first frames, gives 0.
  if (random_) return b <= a ? a : random_(a, b);
  static plat::Random own;
  return (plat::Host::HasInstance() ? plat::Host::Instance().random() : own).Range(a, b);
}

void OpDemo4Cut08::LowerBlendType(Blend type) {
  if (auto* g = k_.G2()) g->BGBlendType = type;
}

void OpDemo4Cut08::ApplyAffine(OPDEMO04_WK& w) {
  // Both picture layers take the same parameters, so the two pictures stay aligned while they
  // cross-fade.
  kx::graphics::SetAffineBGPrmBG3PA2(k_.Reg, w.ABgPrm[0]);
  kx::graphics::SetAffineBGPrmBG2PA2(k_.Reg, w.ABgPrm[0]);
}

bool OpDemo4Cut08::Zoom(OPDEMO04_WK& w, bool sound) {
  if (k_.Gwk.System_timer % t::CUT08_BG_SCALE_INTERVAL != 0) return false;
  auto& scale = w.ABgPrm[0].Scale;
  scale -= t::CUT08_BG_SCALE_SPEED;
  // The scale after exactly CUT08_NOISE_SE_TIME steps. The equality test below hits it because the
  // scale starts at CUT08_BG_SCALE_START and drops by the same speed each time.
  constexpr std::int32_t SOUND_AT = t::CUT08_BG_SCALE_START - t::CUT08_BG_SCALE_SPEED * t::CUT08_NOISE_SE_TIME;
  if (sound && scale == SOUND_AT) k_.Se_play(SE_ZOOM);
  const bool done = scale <= t::CUT08_BG_SCALE_EXIT;
  // The last step may overshoot, so the scale is pinned to its end value before it reaches the
  // registers.
  if (done) scale = t::CUT08_BG_SCALE_EXIT;
  ApplyAffine(w);
  return done;
}

// ---- cut 8 ------------------------------------------------------------------------------

void OpDemo4Cut08::OpDemo4_Cut08(MESSAGE_WK& mess) {
  // Selected by op_rno_1.
  static constexpr std::array<Step, 8> steps = {&OpDemo4Cut08::Cut08Start, &OpDemo4Cut08::Cut08Scan,
                                                &OpDemo4Cut08::Cut08Wait,  &OpDemo4Cut08::Cut08Zoom,
                                                &OpDemo4Cut08::Cut08Fade,  &OpDemo4Cut08::Cut08Noise,
                                                &OpDemo4Cut08::Cut08Close, &OpDemo4Cut08::Cut08Restore};
  // The tests below read op_rno_1 after the step, so the frame that switches to 5 already flickers
  // in the later way and sets no specks.
  if (!RunSteps(mess, steps, 8)) return;
  auto* w = dynamic_cast<OPDEMO04_WK*>(mess.pOpDemoWk.get());
  if (!w) return;
  // The step after the work: up to the zoom's fades the specks run and the lines flicker on
  // even frames; in the moving noise they flicker every frame.
  if (mess.op_rno_1 <= 4) {
    Cut08NoiseMain(*w);
    if (k_.Gwk.System_timer % t::CUT08_BG_SCAN_LINE_INTERVAL == 0) k_.Reg.DISPCNT2 ^= DISP_BG0;
  } else {
    k_.Reg.DISPCNT2 ^= DISP_BG0;
  }
  // Counted last, so the step and the noise table see the same frame number; both compare it for
  // equality and rely on it rising by one a frame.
  ++w->Timer2;
}

void OpDemo4Cut08::Cut08Start(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  // The flag lives in this object, not in the cut's record, so it would otherwise stay set from an
  // earlier run.
  poolLogged_ = false;
  Cut08BgInit(mess, w);
  Cut08InitNoise(w);
  k_.Reg.DISPCNT2 |= DISP_OBJWIN;
  k_.Reg.WINOUT2 = WINOUT2_NOISE;
  k_.KX_PushTextureEx(k_.Tex.texRecInfo);
  mess.op_rno_1 = 1;
}

void OpDemo4Cut08::Cut08Scan(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  k_.Se_play(SE_HUM);
  OpDemo4_Load_ScanLine(&mess);
  k_.Vram_trans_set_texture(w.ScanLineTexture, Layer::VTD_GX_LOADBG0SCR);
  // Slot 1 goes behind slot 0, which the set-up put on BG3, ready to be faded in.
  Cut08BgSet(&w.BgData[1], nullptr);
  mess.op_rno_1 = 2;
}

void OpDemo4Cut08::Cut08Wait(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  if (++w.Timer != t::CUT08_BG_START_WAIT) return;
  w.Timer = 0;
  mess.op_rno_1 = 3;
}

void OpDemo4Cut08::Cut08Zoom(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  // The zoom's change to 4 is written first, so a change to 5 by the fade in the same frame wins,
  // even with the zoom unfinished.
  if (Zoom(w, true)) mess.op_rno_1 = 4;
  Cut08Fade(mess, w);
}

void OpDemo4Cut08::Cut08Fade(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  Cut08BgCrossFadeSet(w);
  // Timer2 runs from the cut's start, so this moment has to fall within steps 3 or 4; passed
  // earlier, it would not match again.
  if (w.Timer2 != t::CUT08_NOISE_BG_TIME) return;
  auto& r = k_.Reg;
  if (auto* d = k_.GetBGDrawer(Layer::VTD_GX_LOADBG1SCR)) d->ResetMasked();
  // Priority 3 is the rearmost; BG1 no longer has to lie over the pictures, as they are switched
  // off below.
  r.BG1CNT2 = static_cast<std::uint16_t>(r.BG1CNT2 | 3u);
  k_.Se_play(SE_NOISE);
  k_.Se_stop(SE_HUM, 0);
  r.DISPCNT2 &= ~(DISP_OBJWIN | DISP_BG2 | DISP_BG3);
  k_.Obj.KX_ObjKill(t::OBJID_OP408_02);
  Cut08NoiseBgSet(w);
  w.Timer = 0;
  mess.op_rno_1 = 5;
  LowerBlendType(Blend::RESET);
}

void OpDemo4Cut08::Cut08Noise(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  auto& r = k_.Reg;
  if (k_.Gwk.System_timer % t::CUT08_NOISE_BG_MOVE_INTERVAL == 0) {
    r.BG1VOFS2 = static_cast<std::uint16_t>(Random(0, 256));
    r.BG1HOFS2 = static_cast<std::uint16_t>(Random(0, 192));
  }
  if (w.Timer < t::CUT08_NOISE_BG_OUT_TIME) {
    ++w.Timer;
    return;
  }
  r.DISPCNT2 &= ~DISP_BG1;
  r.BRIGHT2 = 0;
  w.pObjWk[0] = k_.Obj.KX_ObjSet(OBJID_CLOSE);
  if (!w.pObjWk[0]) plat::LogError("opening demo 4 cut 8: no object work for the closing effect; it counts as finished");
  mess.op_rno_1 = 6;
  k_.Se_play(SE_CLOSE);
  k_.Se_stop(SE_NOISE, 0);
}

void OpDemo4Cut08::Cut08Close(MESSAGE_WK& mess, OPDEMO04_WK& w) {
  const OBJ_WORK* o = w.pObjWk[0];
  // A missing object work passes as finished, so the cut cannot hang here.
  if (o && (o->be_flag & OBJ_WORK::BE_MOVE) != 0) return;
  k_.Obj.KX_ObjKill(OBJID_CLOSE);
  w.pObjWk[0] = nullptr;
  Cut08End(mess);
  auto& r = k_.Reg;
  // Has to follow Cut08End, which switches BG2 on.
  r.DISPCNT2 &= ~DISP_BG2;
  mess.op_rno_1 = 7;
  k_.Vram_trans_set_clear(Layer::VTD_GX_LOADBG3SCR);
  // Full black on the upper screen, held until Cut08Restore has the textures back.
  r.BRIGHT = -16;
  k_.Gwk.disp_select_flag = 1;
  k_.Vram_trans_set_clear(Layer::VTD_GX_LOADBG1SCR);
}

bool OpDemo4Cut08::HandBack(MESSAGE_WK& mess) {
  // Until the list is back nothing else is touched, and the same step tries again next frame.
  if (!k_.KX_PopTextureEx(&k_.Tex.texRecInfo)) return false;
  auto& r = k_.Reg;
  Cut08BgRelease(mess);
  k_.Gwk.disp_select_flag = 1;
  r.BRIGHT2 = 0;
  mess.op_rno_1 = 0;
  // The flicker toggles this bit and may have left it off.
  r.DISPCNT2 |= DISP_BG0;
  OpeningDemos::EndCut(mess);
  r.DISPCNT &= ~DISP_BG2;
  k_.Bg.Bg256_set3(k_.Bgwk[0], BG_BLACK, 0);
  return true;
}

void OpDemo4Cut08::Cut08Restore(MESSAGE_WK& mess, OPDEMO04_WK&) {
  if (!HandBack(mess)) return;
  k_.Reg.BRIGHT = 0;
  for (int preset : {1, 2, 3, 4}) k_.Bg.Bgcnt_set(preset);
}

}  // namespace kx::cinema
