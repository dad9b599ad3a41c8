/*
 * Steps brightness fades and colour ramps by counting calls, with settings held in the bound
 * global work fields and results written to the blend, brightness, window and mosaic registers.
 * Fade_set and Fade_set2 store a fade and put its level at the start; FadeControl and FadeControl2
 * advance it through StepChannel and the shared accumulator, then clear Fade_status at the end.
 * Special effects work alike: a setter fills the SpEf fields, SFX_Control counts the time, and
 * SpEfStep applies one tick through the links. Quake_off puts the saved background offsets back.
 */
#include "display/graphics/fade_control.h"

#include <cmath>
#include <cstdlib>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "display/cell/obj_work.h"

namespace kx::nitro {

namespace {

// Two flag bits tested together; either one is enough.
constexpr std::uint32_t BE_ALIVE_OR_TRANS = 0x30000000;

// The level change of a BLDY fade: modulo 32, so a speed that does not divide 16 passes
// through 17..31 on its way. One that can never meet its end (a multiple of 32 from a level
// other than the end) finishes there at once instead of repeating the same level for ever.
bool BldyStep(std::uint16_t& level, int speed) {
  const int target = speed < 0 ? 0 : 16;
  if (speed != 0) {
    const int s = ((speed % 32) + 32) % 32;
    // Distance still to go, modulo 32. Steps of s cover only multiples of gcd(s, 32): from 0 to
    // 16, speed 6 gives g = 2 and arrives after 8 steps (48 mod 32 = 16), while from level 1 speed
    // 2 has a gap of 15 and would never arrive.
    const int gap = ((target - (level & 0x1F)) % 32 + 32) % 32;
    const int g = s == 0 ? 32 : std::gcd(s, 32);
    if (gap % g != 0) {
      level = static_cast<std::uint16_t>(target);
      return true;
    }
  }
  level = static_cast<std::uint16_t>((level + speed) & 0x1F);
  // Speed 0 ends on its first step whatever the level; the controllers then write the end level
  // themselves.
  return (speed < 0 && level == 0) || (speed >= 0 && (speed == 0 || level == 16));
}

// Next master-brightness level, wrapping when the step leads away from the end. From -16 to 0 at
// speed 3 it gives -13, -10, -7, -4, -1; the next sum, 2, is farther from 0 than -1 was, so it
// goes back to -16.
std::int16_t BrightNext(std::int16_t old, int speed, int end) {
  const auto next = static_cast<std::int16_t>(old + speed);
  if (std::abs(end - old) < std::abs(end - next)) {  // moved away from the end
    if (next >= 1) return -16;
    if (next <= -17) return 0;
    return next;
  }
  // A level above 0 that drops below it wraps in five bits: 7 - 9 = -2 becomes 30.
  if (old >= 1) return static_cast<std::int16_t>(next & 0x1F);
  return next;
}

// Whether the stepping from level ever lands on the end (the orbit is short: the levels stay
// within a few multiples of 16 of it).
bool BrightReaches(std::int16_t level, int speed, int end) {
  std::vector<std::int16_t> seen;
  for (int i = 0; i < 1024; ++i) {
    level = BrightNext(level, speed, end);
    if (level == end) return true;
    // The next level depends only on this one, speed and end, so a level met twice proves a cycle
    // that misses the end.
    for (auto s : seen)
      if (s == level) return false;
    seen.push_back(level);
  }
  return false;
}

// The level change of a master-brightness fade. A speed whose stepping cycles without ever
// meeting the end finishes at the end on the step that would overshoot or wrap.
bool BrightStep(std::int16_t& level, int speed, int end) {
  // The level stays as it is; FadeControl and FadeControl2 write the end level when they get true.
  if (speed == 0) return true;
  const std::int16_t next = BrightNext(level, speed, end);
  if (!BrightReaches(level, speed, end)) {
    // Takes only steps that come nearer without crossing the end. At speed 3 from -16, the level
    // -1 would be followed by -16, so it is set to 0 and the fade ends on its sixth step.
    const bool towards = (end - next) * (end - level) > 0 && std::abs(end - next) < std::abs(end - level);
    level = towards ? next : static_cast<std::int16_t>(end);
    return !towards;
  }
  level = next;
  return level == end;
}

// Makes one tick per call and runs step each time the ticks reach time. This needs tick and calls
// to start equal, so that calls leads by one; a larger lead is caught up in the loop.
template <class Step>
bool Accumulate(std::uint8_t time, std::int16_t& tick, float& calls, int speed, Step step) {
  calls += 1;
  int n = static_cast<int>(std::trunc(calls - static_cast<float>(tick)));
  if (n < 1) return false;
  for (;;) {
    tick = static_cast<std::int16_t>(tick + 1);
    if (tick >= time) {
      // Both counters drop by the same amount, so the lead of calls over tick survives the reset.
      calls -= tick;
      tick = 0;
      if (step()) return true;
    } else if (speed == 0) {
      return true;
    }
    if (n < 2) return false;
    --n;
  }
}

bool Bound(const FadeChannelFields& c) {
  return c.Fade_object && c.Fade_status && c.Fade_timer && c.Fade_time && c.Fade_speed && c.FFade_timer;
}

}  // namespace

KorvexFade::KorvexFade(REG_WK& reg, FadeLinks& links, FadeFields fields) : reg_(reg), links_(links), f_(fields) {
  // Checked once here because the methods below dereference these pointers without a test.
  // pPlayerWk points to the speaker's pointer, which is read afresh at each use and may be null.
  if (!Bound(f_.story) || !Bound(f_.touch) || !f_.SpEf_status || !f_.SpEf_sw || !f_.SpEf_timer || !f_.SpEf_time ||
      !f_.SpEf_speed || !f_.Status_flag0 || !f_.Quake_x || !f_.Quake_y || !f_.Quake_timer || !f_.Bg256_no ||
      !f_.pPlayerWk)
    throw std::invalid_argument("KorvexFade: a global-work field is not bound");
}

bool KorvexFade::Fade_UpdateBLDY(std::uint8_t time, std::uint16_t& level, std::int16_t& tick, float& calls,
                                 int speed) {
  return Accumulate(time, tick, calls, speed, [&] { return BldyStep(level, speed); });
}

bool KorvexFade::Fade_UpdateBRIGHT(std::uint8_t time, std::int16_t& level, std::int16_t& tick, float& calls,
                                   int speed, int end) {
  return Accumulate(time, tick, calls, speed, [&] { return BrightStep(level, speed, end); });
}

void KorvexFade::SetChannel(const FadeChannelFields& c, int screen, std::uint32_t kind, std::uint32_t time,
                            std::uint32_t speed, std::uint32_t object) {
  *c.Fade_object = static_cast<std::uint16_t>(object);
  *c.Fade_status = static_cast<std::uint16_t>(kind);
  *c.Fade_time = static_cast<std::uint8_t>(time);
  *c.Fade_speed = static_cast<std::uint8_t>(speed);
  // Starting at -1 makes the first call bring the tick to 0: with time 3 the first step comes on
  // the fourth call and later ones every third, with time 0 on the first call. Speed 0 needs no
  // restart, as it ends on its first tick.
  if (*c.Fade_speed != 0) *c.Fade_timer = -1;
  // Reads the Fade_status stored above, so it must come after it.
  Fade_fix(screen);
  *c.FFade_timer = static_cast<float>(*c.Fade_timer);
}

void KorvexFade::Fade_set(std::uint32_t kind, std::uint32_t time, std::uint32_t speed, std::uint32_t object) {
  SetChannel(f_.story, 0, kind, time, speed, object);
}

void KorvexFade::Fade_set2(std::uint32_t kind, std::uint32_t time, std::uint32_t speed, std::uint32_t object) {
  SetChannel(f_.touch, 1, kind, time, speed, object);
}

// Puts the level at the start of the stored kind, opposite to the end StepChannel steps towards.
// Other kinds leave it alone: SET_WFADE_OUT_ONE adds to whatever BLDY already holds.
void KorvexFade::Fade_fix(int screen) {
  const bool story = screen == 0;
  std::uint16_t& bldy = story ? reg_.BLDY : reg_.BLDY2;
  std::int16_t& bright = story ? reg_.BRIGHT : reg_.BRIGHT2;
  switch (*(story ? f_.story : f_.touch).Fade_status) {
    case SET_FADE_IN:
    case SET_WFADE_IN: bldy = 16; break;
    case SET_FADE_OUT:
    case SET_WFADE_OUT: bldy = 0; break;
    case SET_MFADE_IN: bright = -16; break;
    case SET_MFADE_OUT:
    case SET_MWFADE_OUT: bright = 0; break;
    case SET_MWFADE_IN: bright = 16; break;
    default: break;
  }
}

// The sign of the speed gives the direction. BLDY falls to 0 for a fade-in and rises to 16 for a
// fade-out; master brightness has 0 as its clear level and runs from or to -16 or 16. Returns true
// only on the tick that ends the fade.
bool KorvexFade::StepChannel(const FadeChannelFields& c, std::uint16_t& bldy, std::int16_t& bright) {
  const int s = *c.Fade_speed;
  switch (*c.Fade_status) {
    case SET_FADE_IN:
    case SET_WFADE_IN: return Fade_UpdateBLDY(*c.Fade_time, bldy, *c.Fade_timer, *c.FFade_timer, -s);
    case SET_FADE_OUT:
    case SET_WFADE_OUT: return Fade_UpdateBLDY(*c.Fade_time, bldy, *c.Fade_timer, *c.FFade_timer, s);
    case SET_MFADE_IN: return Fade_UpdateBRIGHT(*c.Fade_time, bright, *c.Fade_timer, *c.FFade_timer, s, 0);
    case SET_MFADE_OUT: return Fade_UpdateBRIGHT(*c.Fade_time, bright, *c.Fade_timer, *c.FFade_timer, -s, -16);
    case SET_MWFADE_IN: return Fade_UpdateBRIGHT(*c.Fade_time, bright, *c.Fade_timer, *c.FFade_timer, -s, 0);
    case SET_MWFADE_OUT: return Fade_UpdateBRIGHT(*c.Fade_time, bright, *c.Fade_timer, *c.FFade_timer, s, 16);
    default: return false;
  }
}

void KorvexFade::FadeControl() {
  auto windowOff = [&] {
    reg_.DISPCNT &= ~0x2000u;
    reg_.WIN0H = reg_.WIN0V = reg_.WININ = reg_.WINOUT = 0;
  };
  // Window 0 is switched off at each call and set up again at the bottom if still wanted, unless
  // the message status holds 0x4000.
  if (!(links_.ActiveMessStatus2() & 0x4000)) windowOff();

  const auto& c = f_.story;
  const std::uint16_t kind = *c.Fade_status;
  const auto object = *c.Fade_object;
  // The low bits name the layers to fade; bits 6 and 7 pick the effect, 0xC0 darkening and 0x80
  // brightening. The 0x20 within 0xA0 adds the backdrop.
  if (kind == SET_FADE_IN || kind == SET_FADE_OUT) reg_.BLDCNT = static_cast<std::uint16_t>(object | 0xC0);
  if (kind == SET_WFADE_IN || kind == SET_WFADE_OUT) reg_.BLDCNT = static_cast<std::uint16_t>(object | 0xA0);
  if (kind == SET_WFADE_OUT_ONE) {
    reg_.BLDCNT = static_cast<std::uint16_t>(object | 0xA0);
    // One step without the accumulator, complete in this call. The level wraps in five bits: 30 +
    // 4 gives 2.
    reg_.BLDY = static_cast<std::uint16_t>((reg_.BLDY + *c.Fade_speed) & 0x1F);
    *c.Fade_timer = FADE_TIMER_ENDED;
    *c.Fade_status = 0;
  } else if (StepChannel(c, reg_.BLDY, reg_.BRIGHT)) {
    switch (kind) {
      case SET_FADE_IN:
      case SET_WFADE_IN:
        // Hands the blend unit back to alpha blending, with BG1 over BG0, BG2, BG3 and the
        // sprites.
        reg_.BLDCNT = 0x1D42;
        reg_.BLDALPHA = 0x071F;
        reg_.BLDY = 0;
        break;
      case SET_FADE_OUT:
      case SET_WFADE_OUT:
        // BLDCNT keeps the fade's setting, so the layers stay covered. The ended mark in the timer
        // is read by the item window code below.
        reg_.BLDY = 16;
        *c.Fade_timer = FADE_TIMER_ENDED;
        break;
      case SET_MFADE_IN:
      // Exact end levels are written here because a speed of 0 ends without moving BRIGHT.
      case SET_MWFADE_IN: reg_.BRIGHT = 0; break;
      case SET_MFADE_OUT: reg_.BRIGHT = -16; break;
      case SET_MWFADE_OUT: reg_.BRIGHT = 16; break;
      default: break;
    }
    *c.Fade_status = 0;
  }

  // The item window keeps window 0 round itself while no fade runs.
  if (links_.ItemWinStatus() == 1 && !links_.SwirlRunning() && *c.Fade_status == 0) {
    // The last fade left the screen covered, so the window stays off until a fade with a non-zero
    // speed restarts the timer.
    if (*c.Fade_timer == FADE_TIMER_ENDED) {
      windowOff();
    } else {
      reg_.DISPCNT |= 0x2000;
      reg_.WIN0H = 0x00FF;
      // Together with WIN0H this spans left 0 to right 255 and top 0 to bottom 95. WININ lacks bit
      // 5, so colour effects are off inside, while WINOUT allows them outside.
      reg_.WIN0V = 0x005F;
      reg_.WININ = 0x1F1F;
      reg_.WINOUT = 0x3F3F;
    }
  }
}

// Touch-screen counterpart of FadeControl. It has no window handling and leaves no ended mark in
// its timer.
void KorvexFade::FadeControl2() {
  const auto& c = f_.touch;
  const std::uint16_t kind = *c.Fade_status;
  if (kind < SET_FADE_IN || kind > SET_MWFADE_OUT) return;
  const auto object = *c.Fade_object;
  if (kind == SET_FADE_IN || kind == SET_FADE_OUT) reg_.BLDCNT2 = static_cast<std::uint16_t>(object | 0xE0);
  if (kind == SET_WFADE_IN || kind == SET_WFADE_OUT) reg_.BLDCNT2 = static_cast<std::uint16_t>(object | 0xA0);
  if (!StepChannel(c, reg_.BLDY2, reg_.BRIGHT2)) return;  // kinds 5 and 6 never step here
  switch (kind) {
    case SET_FADE_IN:
    case SET_WFADE_IN:
      reg_.BLDY2 = 0;
      // The scan flag chooses which layers blend after the fade-in: BG1 alone over the others, or
      // BG1 and BG2 together over BG0 and BG3 with the weights turned towards the lower layers.
      if (links_.ScanFlag() == 0) {
        reg_.BLDALPHA2 = 0x071F;
        reg_.BLDCNT2 = 0x0D42;
      } else {
        reg_.BLDALPHA2 = 0x1F04;
        reg_.BLDCNT2 = 0x0946;
      }
      break;
    case SET_FADE_OUT:
    case SET_WFADE_OUT: reg_.BLDY2 = 16; break;
    case SET_MFADE_IN:
    case SET_MWFADE_IN: reg_.BRIGHT2 = 0; break;
    case SET_MFADE_OUT: reg_.BRIGHT2 = -16; break;
    case SET_MWFADE_OUT: reg_.BRIGHT2 = 16; break;
    default: break;
  }
  *c.Fade_status = 0;
}

void KorvexFade::Mosaic_set(std::uint16_t state, std::uint8_t time, std::uint8_t speed) {
  *f_.SpEf_status = state;
  *f_.SpEf_time = time;
  *f_.SpEf_speed = speed;
  // Bit 6 switches mosaic on for this background; the sizes come from the MOSAIC register.
  reg_.BG2CNT |= 0x40;
  reg_.BG3CNT |= 0x40;
  *f_.SpEf_timer = 0;
}

void KorvexFade::Monochrome_set(std::uint16_t state, std::uint8_t time, std::uint8_t speed) {
  Monochrome_set2(state, time, speed, 0);
}

// For the ramps, speed is the starting level and not a rate: each tick moves it by one. Rising
// effects end at exactly 32 and the RET ones at exactly 0, so start them at or below 32 and above
// 0 respectively.
void KorvexFade::Monochrome_set2(std::uint16_t state, std::uint8_t time, std::uint8_t speed, std::uint16_t mode) {
  *f_.SpEf_status = state;
  *f_.SpEf_time = time;
  *f_.SpEf_speed = speed;
  *f_.SpEf_sw = mode;
  *f_.SpEf_timer = 0;
}

bool KorvexFade::PlayerVisible() const {
  return *f_.pPlayerWk && ((*f_.pPlayerWk)->be_flag & BE_ALIVE_OR_TRANS);
}

void KorvexFade::SpEfStep(std::uint16_t state) {
  // A reference, so each change is stored in the global field, where SFX_Control tests it for the
  // end.
  std::uint8_t& L = *f_.SpEf_speed;
  const std::uint16_t no = *f_.Bg256_no;
  const std::uint16_t sw = *f_.SpEf_sw;
  OBJ_WORK* player = *f_.pPlayerWk;
  switch (state) {
    case SPEFF_MONO_ALL:
    case SPEFF_MONO_ALL_RET:
      state == SPEFF_MONO_ALL ? ++L : --L;
      links_.Bg256_monochrome(no, L, sw, 0);
      // The flag needs only a speaker to exist, while the cases using PlayerVisible also want one
      // of its two flag bits set.
      if (player) {
        if (state == SPEFF_MONO_ALL)
          player->be_flag |= BE_PALET_MONO;
        else
          player->be_flag &= ~BE_PALET_MONO;
      }
      links_.Char_monochrome(L, sw);
      links_.Table_monochrome(no, L, sw);
      break;
    case SPEFF_RED_FADEOUT:
      ++L;
      links_.Bg256_monochrome(no, L, 1, 0);
      if (PlayerVisible()) links_.Char_monochrome(L, 1);
      links_.Table_monochrome(no, L, 1);
      break;
    case SPEFF_MONO_BG:
    case SPEFF_MONO_BG_RET:
      state == SPEFF_MONO_BG ? ++L : --L;
      links_.Bg256_monochrome(no, L, sw, 0);
      links_.Table_monochrome(no, L, sw);
      break;
    // Object ramps only count the level here; no colour effect is called for them.
    case SPEFF_MONO_OBJ:
    case SPEFF_BLACK_OBJ:
    case SPEFF_SEPIA_OBJ: ++L; break;
    case SPEFF_MONO_OBJ_RET:
    case SPEFF_BLACK_OBJ_RET:
    case SPEFF_SEPIA_OBJ_RET: --L; break;
    case SPEFF_SEPIA_BG:
    case SPEFF_SEPIA_BG_RET:
    case SPEFF_SEPIA_ALL:
    case SPEFF_SEPIA_ALL_RET:
      state == SPEFF_SEPIA_BG || state == SPEFF_SEPIA_ALL ? ++L : --L;
      links_.Bg256_sepia(no, L, 0, 0);
      links_.Table_sepia(no, L, 0);
      if ((state == SPEFF_SEPIA_ALL || state == SPEFF_SEPIA_ALL_RET) && PlayerVisible()) links_.Char_sepia(L, 0);
      break;
    case SPEFF_MOSAIC_CHAR: {
      const int r1 = links_.Random255();
      const int r2 = links_.Random255();
      const int b = links_.MosaicBase();
      // Bits 8 to 11 hold the sprites' horizontal size and 12 to 15 the vertical. With L = 3, r1 =
      // 6, r2 = 9 and base 1 the sums are 3 and 2, giving 0x2300. L plus the base must stay within
      // 15, or the horizontal sum runs into the vertical bits.
      reg_.MOSAIC = static_cast<std::uint16_t>(((r2 & L) + b) << 12 | ((r1 & L) + b) << 8);
      break;
    }
    // Here L is the amount taken off per tick and does not change. The four-bit mask turns a start
    // of 16 with L = 1 into 15, 14 and so on down to 0.
    case SPEFF_BLACK_IN: reg_.BLDY = static_cast<std::uint16_t>((reg_.BLDY - L) & 0xF); break;
    case SPEFF_MONO_CHAR:
    case SPEFF_MONO_CHAR_RET:
      state == SPEFF_MONO_CHAR ? ++L : --L;
      if (PlayerVisible()) {
        if (state == SPEFF_MONO_CHAR)
          player->be_flag |= BE_PALET_MONO;
        else
          player->be_flag &= ~BE_PALET_MONO;
        links_.Char_monochrome(L, sw);
      }
      break;
    case SPEFF_NEGAPOSI_ALL:
    case SPEFF_NEGAPOSI_ALL_RET:
      state == SPEFF_NEGAPOSI_ALL ? ++L : --L;
      links_.Bg256_NegaPosi(L, no);
      if (PlayerVisible()) {
        links_.Char_NegaPosi(L);
        links_.Table_NegaPosi(L);
      }
      break;
    default: break;  // SPEFF_RED_FADEIN steps without an effect
  }
}

void KorvexFade::SFX_Control() {
  const std::uint16_t state = *f_.SpEf_status;
  // The rest values such as SPEFF_STAT_MONO lie above this range, so a finished effect is left as
  // it is.
  if (state < SPEFF_MONO_ALL || state > SPEFF_NEGAPOSI_ALL_RET) return;
  const bool objRamp = (state >= SPEFF_MONO_OBJ && state <= SPEFF_BLACK_OBJ_RET) || state == SPEFF_SEPIA_OBJ ||
                       state == SPEFF_SEPIA_OBJ_RET;
  // An object ramp with time 0 is not counted here; only its end is tested below.
  if (!objRamp || *f_.SpEf_time != 0) {
    *f_.SpEf_timer = static_cast<std::uint16_t>(*f_.SpEf_timer + 1);
    // Times 0 and 1 both step on every call.
    if (*f_.SpEf_timer >= *f_.SpEf_time) {
      *f_.SpEf_timer = 0;
      SpEfStep(state);
    }
  }

  // Read after the tick, so the call that reaches the last level also changes the status. The test
  // runs on calls without a tick too.
  const std::uint8_t L = *f_.SpEf_speed;
  std::uint16_t next = state;
  switch (state) {
    case SPEFF_MONO_ALL:
    case SPEFF_MONO_BG:
    case SPEFF_MONO_CHAR:
      if (L == 32) next = SPEFF_STAT_MONO;
      break;
    case SPEFF_RED_FADEOUT:
      if (L == 32) next = SPEFF_STAT_REDFADE;
      break;
    case SPEFF_SEPIA_BG:
    case SPEFF_SEPIA_ALL:
      if (L == 32) next = SPEFF_STAT_SEPIA;
      break;
    case SPEFF_NEGAPOSI_ALL:
      if (L == 32) next = SPEFF_STAT_NEGAPOSI;
      break;
    case SPEFF_MONO_OBJ:
    case SPEFF_BLACK_OBJ:
    case SPEFF_SEPIA_OBJ:
      // Object ramps have no rest value and go straight back to 0.
      if (L == 32) next = 0;
      break;
    case SPEFF_MONO_ALL_RET:
    case SPEFF_MONO_BG_RET:
    case SPEFF_MONO_OBJ_RET:
    case SPEFF_BLACK_OBJ_RET:
    case SPEFF_SEPIA_BG_RET:
    case SPEFF_SEPIA_ALL_RET:
    case SPEFF_SEPIA_OBJ_RET:
    case SPEFF_MONO_CHAR_RET:
    case SPEFF_NEGAPOSI_ALL_RET:
      if (L == 0) next = 0;
      break;
    case SPEFF_BLACK_IN:
      if (reg_.BLDY == 0) next = 0;
      break;
    default: break;  // the red fade-in and the character mosaic never end by themselves
  }
  *f_.SpEf_status = next;
}

void KorvexFade::Quake_off() {
  // Without a running quake the offsets must stay as they are, since the saved ones would
  // overwrite them.
  if (!(*f_.Status_flag0 & 1)) return;
  *f_.Status_flag0 &= ~1u;
  *f_.Quake_x = *f_.Quake_y = 0;
  *f_.Quake_timer = 0;
  const QuakeKeep k = links_.ActiveQuakeKeep();
  const bool touch = k.mes_type != 0;
  // Entry i belongs to BG i, matching the order of keep_h and keep_v.
  std::uint16_t* h[4] = {touch ? &reg_.BG0HOFS2 : &reg_.BG0HOFS, touch ? &reg_.BG1HOFS2 : &reg_.BG1HOFS,
                         touch ? &reg_.BG2HOFS2 : &reg_.BG2HOFS, touch ? &reg_.BG3HOFS2 : &reg_.BG3HOFS};
  std::uint16_t* v[4] = {touch ? &reg_.BG0VOFS2 : &reg_.BG0VOFS, touch ? &reg_.BG1VOFS2 : &reg_.BG1VOFS,
                         touch ? &reg_.BG2VOFS2 : &reg_.BG2VOFS, touch ? &reg_.BG3VOFS2 : &reg_.BG3VOFS};
  for (int i = 0; i < 4; ++i) {
    *h[i] = k.keep_h[static_cast<std::size_t>(i)];
    *v[i] = k.keep_v[static_cast<std::size_t>(i)];
  }
}

}  // namespace kx::nitro
