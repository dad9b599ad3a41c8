/*
 * Runs two full-screen background effects as a state machine: a pair of turning backgrounds with a
 * cycling palette, and a picture that zooms in and back while it dissolves. GuruGuruBG_set turns
 * commands into a status, and GuruguruEffectBG_main, called repeatedly, lets Step move that status
 * on and then updates the matrices and colours for it. The turning effect goes through 1, 2, 3 and
 * 4, and leaves by 5 and 6 to 0; the zoom enters at 10 or 12 and runs in 11. Both save DISPCNT at
 * their start and restore from it at their end.
 */
#include "display/graphics/guruguru_effect.h"

#include <array>
#include <cstdio>
#include <stdexcept>

#include "display/nitro/fx_math.h"

namespace kx::nitro {

namespace {
// Both values must match KorvexFade's SPEFF_NEGAPOSI_ALL_RET and SPEFF_STAT_MONO, as they share
// the same status field.
constexpr std::uint16_t SPEF_NEGAPOSI_RET = 24;
constexpr std::uint16_t SPEF_STAT_MONO = 0xFFFD;
}  // namespace

KorvexGuruguru::KorvexGuruguru(REG_WK& reg, GuruguruLinks& links, GuruguruFields fields)
    : reg_(reg), links_(links), f_(fields) {
  // The methods below use these pointers without testing them again.
  if (!f_.work || !f_.SpEf_status || !f_.SpEf_sw || !f_.SpEf_timer || !f_.SpEf_time || !f_.SpEf_speed ||
      !f_.Fade_status || !f_.System_timer || !f_.Bg256_rno_0)
    throw std::invalid_argument("KorvexGuruguru: unbound field");
}

std::string KorvexGuruguru::PaletteName(int k) {
  // The mask keeps the number in 0..15, so the name has two digits and fits the buffer.
  char buf[40];
  std::snprintf(buf, sizeof buf, "u_00_col%02d_ColorPlteEx", k & 15);
  return buf;
}

std::string KorvexGuruguru::DokunName(std::uint32_t k) {
  char buf[16];
  // Picture numbers wrap at eight: 9 gives bg_dokun01.
  std::snprintf(buf, sizeof buf, "bg_dokun%02u", k & 7u);
  return buf;
}

std::uint8_t KorvexGuruguru::GuruguruEffectBG_main() {
  // Runs first, so the switch below already acts on a status changed in this call.
  Step();
  GURUGURU_WORK& w = *f_.work;
  switch (w.status) {
    case 3:
    case 4:
    case 5:
    case 9:
      // The 16-bit angle overflows to 0 after a full turn, which keeps the rotation seamless.
      for (ROTBG_PARAM& r : w.rotbg) r.rotation = static_cast<std::uint16_t>(r.rotation + r.rot_spd);
      guruguruRotBG(false);
      guruguruRotBG(true);
      guruguruColorEffect();
      guruguruColorTrans();
      break;
    case 7:
      guruguruColorEffect();
      break;
    case 11:
      guruguruRotBG(false);
      guruguruRotBG(true);
      break;
    default:
      break;
  }
  return w.status;
}

void KorvexGuruguru::Step() {
  GURUGURU_WORK& w = *f_.work;
  // Read before any Fade_set below, so a fade started in this call is waited for from the next
  // one.
  const bool fadeDone = *f_.Fade_status == 0;
  switch (w.status) {
    case 1: {
      // A low byte below 64 means no blend effect is selected, and a timed fade-out is used.
      // Otherwise time and speed are 0.
      const std::uint32_t t = (reg_.BLDCNT & 0xFF) < 64 ? 1 : 0;
      links_.Fade_set(2, t, t, 12);
      w.status = 2;
      break;
    }
    case 2:
      if (!fadeDone) break;
      links_.Bgcnt_set(18);
      guruguru_setup();
      // Must follow guruguru_setup, which clears one rotation record and copies it over the other.
      SetSpeeds(false);
      links_.Fade_set(1, 1, 1, 8);
      w.status = 3;
      break;
    case 3:
      if (fadeDone) w.status = 4;
      break;
    case 5:
      if (fadeDone) guruguru_exit();
      break;
    case 6:
      if (fadeDone) w.status = 0;
      break;
    case 8:
      links_.Fade_set(3, 1, 1, 24);
      // Drops the full white set by GuruGuruStartDemo_Finish as the white fade-in takes over.
      reg_.BRIGHT = 0;
      w.status = 9;
      break;
    case 9:
      if (!fadeDone) break;
      w.rotbg[0].dy = 32;
      w.rotbg[0].rot_spd = GG_ROTSPD_BG2;
      w.status = 3;
      break;
    case 10:
      guruguru_dokun_init();
      break;
    case 11:
      guruguru_dokun();
      break;
    case 12:
      guruguru_dokun_init2();
      break;
    case 0:
    case 4:
    case 7:
      break;
    default:
      w.status = 0;  // a damaged state gives the story picture back
      break;
  }
}

// Only the speeds change; the angles stay, so turning resumes from where it stopped.
void KorvexGuruguru::SetSpeeds(bool stop) {
  f_.work->rotbg[0].rot_spd = stop ? 0 : GG_ROTSPD_BG2;
  f_.work->rotbg[1].rot_spd = stop ? 0 : GG_ROTSPD_BG3;
}

void KorvexGuruguru::GuruGuruBG_set(std::uint32_t command, std::uint32_t param) {
  GURUGURU_WORK& w = *f_.work;
  switch (command) {
    case 0:
      if (!Running()) break;
      reg_.DISPCNT &= ~0x400u;
      reg_.BLDCNT = 0;
      links_.Fade_set(2, 1, 1, 8);
      w.status = 5;
      break;
    case 1:
      if (!Running()) w.status = 1;
      break;
    case 2:
      links_.SetIdleObject();
      break;
    case 3:
      if (Running()) break;
      w.status = 10;
      w.param = param;
      links_.Se_play(74);
      break;
    case 4:
      if (Running()) break;
      w.status = 12;
      w.param = param;
      break;
    case 5:
      SetSpeeds(param != 0);
      break;
    case 6:
      if (Running()) EndAtOnce();
      break;
    // Like command 0 but without starting a fade: Step leaves as soon as no fade is running.
    case 7:
      if (!Running()) break;
      reg_.DISPCNT &= ~0x400u;
      reg_.BLDCNT = 0;
      w.status = 5;
      break;
    case 8:
      if (!Running()) break;
      if (param != 0) {
        // Status 7 does nothing in Step, so the machine waits there until a param of 0 puts the
        // saved status back.
        w.status_bak = w.status;
        w.status = 7;
      } else {
        w.status = w.status_bak;
      }
      SetSpeeds(param != 0);
      break;
    default:
      break;
  }
}

// Restores the same screen state as guruguru_exit, but goes to status 0 directly with no fade-in
// and without clearing the story drawer.
void KorvexGuruguru::EndAtOnce() {
  GURUGURU_WORK& w = *f_.work;
  links_.Bgcnt_set(3);
  links_.Bgcnt_set(4);
  reg_.DISPCNT = w.DISPCNT & ~0x400u;
  *f_.Bg256_rno_0 = 1;
  w.status = 0;
  links_.SetDefaultShader3();
  w.palette.fill({});
}

void KorvexGuruguru::guruguru_exit() {
  GURUGURU_WORK& w = *f_.work;
  links_.Bgcnt_set(3);
  links_.Bgcnt_set(4);
  reg_.DISPCNT = w.DISPCNT & ~0x400u;
  *f_.Bg256_rno_0 = 1;
  // Status 6 waits for the fade-in started below before the effect counts as over.
  w.status = 6;
  links_.Fade_set(1, 1, 1, 8);
  links_.ClearStoryDrawer(TRANS_BG2);
  links_.SetDefaultShader3();
  w.palette.fill({});
}

void KorvexGuruguru::GuruGuruStartDemo_Finish() {
  links_.Bgcnt_set(3);
  links_.Bgcnt_set(4);
  links_.Bgcnt_set(18);
  // These DISPCNT changes come before guruguru_setup because it saves the register, and that saved
  // value is what the exit restores.
  reg_.DISPCNT &= ~0x400u;
  reg_.DISPCNT |= 0x1800;
  reg_.BRIGHT = 16;
  guruguru_setup();
  SetSpeeds(false);
  f_.work->status = 8;
}

void KorvexGuruguru::RestoreGuruGuru() {
  if (f_.work->status != 4) return;
  links_.Bgcnt_set(18);
  reg_.DISPCNT &= ~0x407u;
  // Mode 5 makes BG2 and BG3 extended affine layers, which the rotation matrices need.
  reg_.DISPCNT |= 5;
  guruguru_load();
}

void KorvexGuruguru::guruguru_load() {
  GURUGURU_WORK& w = *f_.work;
  links_.LoadStoryPicture("u_00_TexIdxEx", TRANS_BG3);
  // All sixteen palettes are loaded up front and their names kept, so guruguruColorTrans can
  // change colours by index alone.
  for (int k = 0; k < 16; ++k) {
    w.palette[static_cast<std::size_t>(k)] = PaletteName(k);
    links_.LoadPalette(w.palette[static_cast<std::size_t>(k)]);
  }
  guruguruMonoColor(TRANS_BG3);
}

void KorvexGuruguru::guruguru_setup() {
  GURUGURU_WORK& w = *f_.work;
  links_.SetBgTransFlag(4 | 8, false);
  w.timer = GG_COLOR_CYCLE;
  ROTBG_PARAM& r = w.rotbg[1];
  r.Clear();
  // A scale of 4096 is 1.0, with 12 fraction bits.
  r.cx = 128, r.cy = 128, r.dx = 0, r.dy = 32, r.scale = 4096;
  r.CopyTo(w.rotbg[0]);
  w.DISPCNT = reg_.DISPCNT;
  // Clears the mode, BG1 and BG2, then sets mode 5 with BG3 shown. The old value was saved just
  // above.
  reg_.DISPCNT = (reg_.DISPCNT & ~0x607u) | 0x805u;
  guruguru_load();
  // Taking the present effect as already handled makes guruguruColorEffect react only to later
  // changes.
  w.effect_bak = *f_.SpEf_status;
}

void KorvexGuruguru::guruguruMonoColor(int transType) {
  links_.SetIndexShader(transType, *f_.SpEf_status == SPEF_STAT_MONO);
  links_.SetPaletteTexture(transType, f_.work->palette[f_.work->pal & 15]);
}

void KorvexGuruguru::guruguruColorEffect() {
  GURUGURU_WORK& w = *f_.work;
  if (*f_.SpEf_status == w.effect_bak) return;
  w.effect_bak = *f_.SpEf_status;
  const std::uint16_t s = w.effect_bak;
  // 4 and 8 are the monochrome return ramps, so the plain colours come back as soon as a return
  // begins and not at its end.
  if (s == 0 || s == 4 || s == 8 || s == SPEF_STAT_MONO) guruguruMonoColor(TRANS_BG3);
}

void KorvexGuruguru::guruguruColorTrans() {
  GURUGURU_WORK& w = *f_.work;
  // The test keeps a timer of 0 from wrapping; it then changes the palette in this same call.
  if (w.timer != 0) --w.timer;
  links_.SetIndexShader(TRANS_BG3, *f_.SpEf_status == SPEF_STAT_MONO);
  if (w.timer == 0) {
    w.timer = GG_COLOR_CYCLE;
    w.pal = static_cast<std::uint8_t>((w.pal + 1) & 15);
    links_.SetPaletteTexture(TRANS_BG3, w.palette[w.pal]);
  }
}

void KorvexGuruguru::guruguruRotBG(bool bg3) {
  const ROTBG_PARAM& r = f_.work->rotbg[bg3 ? 1 : 0];
  const std::int32_t s = NitroFx::FX_SinIdx(r.rotation), c = NitroFx::FX_CosIdx(r.rotation);
  // The matrix maps screen to picture, so it takes the inverse scale: 8192 (2.0) gives 2048 (0.5)
  // and a picture twice as large. The products below are 64-bit so they cannot overflow before the
  // shift.
  const std::int32_t k = NitroFx::FX_Inv(r.scale);
  const auto kc = static_cast<std::int32_t>((static_cast<std::int64_t>(k) * c) >> 12);
  const auto ks = static_cast<std::int32_t>((static_cast<std::int64_t>(k) * s) >> 12);
  MtxFx22 m;
  m.a = {kc, ks, -ks, kc};
  std::array<std::uint32_t, 4> out{};
  NitroFx::G2x_SetBGyAffine_(out, m, r.cx, r.cy, r.dx, r.dy);
  auto lo = [](std::uint32_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); };
  auto hi = [](std::uint32_t v) { return static_cast<std::uint16_t>(v >> 16); };
  if (bg3) {
    // The first two words each pack two 16-bit matrix entries, the lower half first; the last two
    // are the reference point.
    reg_.BG3PA = lo(out[0]), reg_.BG3PB = hi(out[0]), reg_.BG3PC = lo(out[1]), reg_.BG3PD = hi(out[1]);
    reg_.BG3X = out[2], reg_.BG3Y = out[3];
  } else {
    reg_.BG2PA = lo(out[0]), reg_.BG2PB = hi(out[0]), reg_.BG2PC = lo(out[1]), reg_.BG2PD = hi(out[1]);
    reg_.BG2X = out[2], reg_.BG2Y = out[3];
  }
}

void KorvexGuruguru::guruguru_dokun_init() {
  GURUGURU_WORK& w = *f_.work;
  w.DISPCNT = reg_.DISPCNT;
  links_.Bgcnt_set(20);
  links_.SetBgTransFlag(4 | 8, false);
  ROTBG_PARAM& r = w.rotbg[1];
  r.Clear();
  r.cx = 128, r.cy = 96, r.dx = 0, r.dy = 0, r.scale = 4096;
  r.CopyTo(w.rotbg[0]);
  reg_.DISPCNT = (reg_.DISPCNT & ~0x107u) | 0xC05u;
  // Makes BG2 the upper blend layer over BG3 and the sprites. The BLDALPHA of 16 below starts it
  // at full weight with nothing of the lower layers.
  reg_.BLDCNT |= 0x1804;
  reg_.BLDALPHA = 16;
  links_.SetExpansion3(-8, -8);
  // Needs param as the picture number, before it is reused below as the shrink per call.
  links_.LoadStoryPicture(DokunName(w.param), TRANS_BG2);
  links_.NegaPosiAll(31);
  links_.Fade_set(9, 1, 2, 31);
  w.status = 11;
  w.pal = 0;
  w.timer = DOKUN_SPD_1ST;
  w.param = 12;
}

void KorvexGuruguru::guruguru_dokun_init2() {
  GURUGURU_WORK& w = *f_.work;
  guruguru_dokun_init();
  w.timer = 0;
  // Skips the growing phase: the picture starts enlarged and shrinks by 6 a call, half of the 12
  // set by guruguru_dokun_init.
  w.pal = 1;
  w.rotbg[0].scale = 4096 + DOKUN_MAG;
  w.param /= 2;
  *f_.SpEf_status = SPEF_NEGAPOSI_RET;
  *f_.SpEf_sw = 0;
  *f_.SpEf_timer = 0;
  *f_.SpEf_time = 1;
  *f_.SpEf_speed = 31;
  links_.Fade_set(9, 4, 1, 31);
}

void KorvexGuruguru::guruguru_dokun() {
  GURUGURU_WORK& w = *f_.work;
  // On each eighth timer value one unit of weight moves from the picture to the layers below: 16
  // becomes 0x010F, and so on to 0x1000, where it stops.
  if ((*f_.System_timer & 7) == 0 && reg_.BLDALPHA != 0x1000) {
    const int eva = (reg_.BLDALPHA & 0x1F) - 1;
    reg_.BLDALPHA = static_cast<std::uint16_t>((eva & 0x1F) | ((16 - eva) & 0x1F) << 8);
  }
  links_.SetBlendType(BLEND_ONLY_1ST);
  ROTBG_PARAM& r = w.rotbg[0];
  // Here pal is the phase and not a palette: 0 grows the picture, 1 shrinks it back.
  if (w.pal == 0) {
    r.scale += 12;
    const std::uint16_t before = w.timer;
    if (w.timer != 0) --w.timer;
    // Starts undoing the colour inversion shortly before the growing ends, from level 31 down by
    // one per tick.
    if (before == 17) {
      *f_.SpEf_status = SPEF_NEGAPOSI_RET;
      *f_.SpEf_sw = 0;
      *f_.SpEf_timer = 0;
      *f_.SpEf_time = 1;
      *f_.SpEf_speed = 31;
    }
    // Also catches a timer that was already 0, so the growing phase cannot go on without end.
    if (before <= 1) w.pal = 1;
    return;
  }
  r.scale -= static_cast<std::int32_t>(w.param);
  // A parameter of 0 would never shrink back; it ends as the scale would.
  if (r.scale <= 4095 || w.param == 0) {
    r.scale = 4096;
    links_.Bgcnt_set(3);
    links_.Bgcnt_set(4);
    // Unlike the turning effect, this gives DISPCNT back whole, with BG2 as it was before.
    reg_.DISPCNT = w.DISPCNT;
    reg_.BLDALPHA = 0x0710;
    reg_.BLDCNT = 0x1D42;
    *f_.Bg256_rno_0 = 1;
    w.status = 0;
    links_.SetBlendType(BLEND_RESET);
  }
}

}  // namespace kx::nitro
