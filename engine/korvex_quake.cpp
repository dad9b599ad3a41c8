// The screen quake: the active window's screen shakes around its rest offsets.
#include "engine/korvex.h"
#include "engine/quake_off.h"
#include "platform/host.h"

namespace {
// Shakes the active window by adding a fresh random offset to its kept rest offsets every frame.
// Because the registers are always rebuilt from those kept values, the shake cannot drift.
// mes_type chooses between the second screen's registers and the first's, and sums wrap in 16
// bits, so a rest of 0 moved by -3 becomes 65533.
std::uint16_t Add(std::uint16_t keep, int d) { return static_cast<std::uint16_t>(keep + d); }
}  // namespace

void Korvex::Quake_main() {
  if (!(Gwk.Status_flag[0] & STSF_QUAKE_ON)) {
    Gwk.Quake_x = Gwk.Quake_y = 0;
    return;
  }
  // The mask limits the swing to 1, 3 or 7 pixels either way; powers other than 0 and 2 give 3.
  const int m = Gwk.Quake_power == 0 ? 1 : Gwk.Quake_power == 2 ? 7 : 3;
  plat::Random& rnd = plat::Host::HasInstance() ? plat::Host::Instance().random() : ownRandom_;
  auto offset = [&] {
    const int a = rnd.Range(0, 255);
    // Bit 3 is the sign and lies outside the mask: with mask 7, a draw of 13 gives -5 and a draw
    // of 5 gives 5.
    return static_cast<std::int8_t>(a & 8 ? -(a & m) : (a & m));
  };
  Gwk.Quake_x = offset();
  Gwk.Quake_y = offset();
  const QuakeKeep k = ActiveWindowKeep();
  if (k.mes_type != 0) {
    Reg.BG3HOFS2 = Add(k.bg3_keep_h, Gwk.Quake_x);
    Reg.BG3VOFS2 = Add(k.bg3_keep_v, Gwk.Quake_y);
    // Background 1 takes the two offsets crosswise.
    Reg.BG1HOFS2 = Add(k.bg1_keep_h, Gwk.Quake_y);
    Reg.BG1VOFS2 = Add(k.bg1_keep_v, Gwk.Quake_x);
  } else {
    Reg.BG3VOFS = Add(k.bg3_keep_v, Gwk.Quake_y);
    if (bg256No_ == 22) {
      // Clearing Quake_x also stills the later lines that use it.
      Gwk.Quake_x = 0;
      Reg.BG2HOFS = k.bg2_keep_h;
    } else {
      Reg.BG3HOFS = Add(k.bg3_keep_h, Gwk.Quake_x);
      Reg.BG2HOFS = Add(k.bg2_keep_h, Gwk.Quake_x);
    }
    Reg.BG1HOFS = Add(k.bg1_keep_h, Gwk.Quake_y);
    Reg.BG1VOFS = Add(k.bg1_keep_v, Gwk.Quake_x);
    Reg.BG2VOFS = Add(k.bg2_keep_v, Gwk.Quake_y);
    if (bg256No_ == 37 || bg256No_ == 38) {
      Reg.BG0HOFS = Add(k.bg0_keep_h, Gwk.Quake_x);
      Reg.BG0VOFS = Add(k.bg0_keep_v, Gwk.Quake_y);
    } else {
      Reg.BG0VOFS = Add(k.bg0_keep_v, Gwk.Quake_y);
      Reg.BG0HOFS = Add(k.bg0_keep_h, -Gwk.Quake_x);  // background 0 moves against the others
    }
  }
  // A timer already at 0 is not counted, so such a quake lasts until its status flag is cleared.
  if (Gwk.Quake_timer != 0 && --Gwk.Quake_timer == 0) Quake_off();
}

void Korvex::Quake_off() { Quake_off(Gwk, Reg, ActiveWindowKeep()); }
