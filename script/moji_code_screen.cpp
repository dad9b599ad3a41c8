// Screen opcodes of the story screen: fades of either screen, background changes and their
// scrolling, the screen shake and the special effects.
#include <algorithm>
#include <string>

#include "engine/korvex.h"
#include "platform/log.h"
#include "tables/engine/display_tables.h"
#include "script/script_error_log.h"

namespace {

// A background number from the script that names no picture is dropped with a log line.
bool BgExists(std::uint32_t no) {
  // 4095 is the display layer's "no picture".
  if (no < kx::tables::kBgAttrCount || no == kx::nitro::KorvexBg::BG_NONE) return true;
  kx::script::ScriptError("script background " + std::to_string(no) + " does not exist; ignored");
  return false;
}

}  // namespace

// Unloading is tied to a fade that really runs (speed not 0), ends at 31 and belongs to a window
// whose type has a zero low byte.
bool Korvex::IsCanRequestUnloadAssets(std::uint32_t target, std::uint32_t speed, std::uint32_t window_type) {
  return (window_type & 0xff) == 0 && speed != 0 && target == 31;
}

// Keeps the outgoing number before overwriting it, then sets Bg256_rno_0 to start the change:
// going from 5 to 9 leaves Bg256_no_old at 5 and Bg256_no at 9. A refused number leaves the record
// untouched. moji_code55 relies on both fields, waiting for Bg256_rno_0 to return to 0 and then
// putting the old number back.
void Korvex::ScriptBgChange(std::uint16_t no) {
  if (!BgExists(no)) return;
  auto& bg = Bgwk[0];
  bg.Bg256_no_old = bg.Bg256_no;
  bg.Bg256_no = no;
  bg.Bg256_rno_0 = 1;
}

// The first argument packs two values, status in the high byte and time in the low one: 0x0201
// fades with status 2 and time 1. The window's type picks the screen, and only the Fade_set side
// may ask for the unload.
std::uint32_t Korvex::moji_code12(MESSAGE_WK& pMess) {
  const std::uint16_t a1 = pMess.GetCode(1), speed = pMess.GetCode(2), target = pMess.GetCode(3);
  if (pMess.mes_type != 0) {
    Fade.Fade_set2(a1 >> 8, a1 & 0xff, speed, target);
  } else {
    Fade.Fade_set(a1 >> 8, a1 & 0xff, speed, target);
    if (IsCanRequestUnloadAssets(target, speed, pMess.mes_type)) RequestUnloadAssets();
  }
  pMess.index += 4;
  return 0;
}

// Fades both screens alike. Unlike moji_code12, status and time come as separate words, and the
// unload does not depend on the window's type.
std::uint32_t Korvex::moji_code64(MESSAGE_WK& pMess) {
  const std::uint16_t status = pMess.GetCode(1), time = pMess.GetCode(2);
  const std::uint16_t speed = pMess.GetCode(3), target = pMess.GetCode(4);
  Fade.Fade_set(status, time, speed, target);
  Fade.Fade_set2(status, time, speed, target);
  if (speed != 0 && target == 31) RequestUnloadAssets();
  pMess.index += 5;
  return 0;
}

std::uint32_t Korvex::moji_code1b(MESSAGE_WK& pMess) {
  ScriptBgChange(pMess.GetCode(1));
  pMess.index += 2;
  return 1;
}

std::uint32_t Korvex::moji_code4d(MESSAGE_WK& pMess) {
  const std::uint16_t no = pMess.GetCode(1);
  // Tested here as well as in ScriptBgChange, so that a refused number leaves the flag of the
  // current background alone.
  if (BgExists(no)) {
    ScriptBgChange(no);
    if (pMess.GetCode(2) == 0) Bgwk[0].Bg256_SP_Flag |= 1;
    else Bgwk[0].Bg256_SP_Flag &= ~1;
  }
  pMess.index += 3;
  return 1;
}

// Runs in two phases told apart by bit 0 of meswk: the first starts the change and ends the frame,
// later ones wait for it to finish.
std::uint32_t Korvex::moji_code55(MESSAGE_WK& pMess) {
  auto& bg = Bgwk[0];
  if ((pMess.meswk & 1) == 0) {
    const std::uint16_t no = pMess.GetCode(1), a2 = pMess.GetCode(2);
    if (!BgExists(no)) {
      // Nothing was changed, so the second phase must not run: it would copy an older Bg256_no_old
      // over the current number.
      pMess.index += 3;
      return 0;
    }
    pMess.Z_Code = {no, a2};
    ScriptBgChange(no);
    // Stored one higher than the low byte of the argument: 3 becomes 4, and 255 wraps to 0.
    bg.u_work[0] = static_cast<std::uint8_t>((a2 & 0xff) + 1);
    pMess.meswk |= 1;
    return 1;
  }
  if (bg.Bg256_rno_0 != 0) return 1;
  pMess.meswk &= 0xff00;
  // The record names the previous background again once the temporary one is on screen.
  bg.Bg256_no = bg.Bg256_no_old;
  pMess.index += 3;
  return 0;
}

// Argument 0 saves the current background number in the window and any other value brings it back,
// so a save has to come before the return it serves.
std::uint32_t Korvex::moji_code72(MESSAGE_WK& pMess) {
  auto& bg = Bgwk[0];
  if (pMess.GetCode(1) != 0) {
    bg.Bg256_no_old = bg.Bg256_no;
    bg.Bg256_no = pMess.mess_ins_bg;
    bg.Bg256_rno_0 = 1;
  } else {
    pMess.mess_ins_bg = bg.Bg256_no;
  }
  pMess.index += 2;
  return 1;
}

// The high byte of the argument picks axis and sign, the low byte is the speed: 0x0005 sets x to
// -5, 0x0105 sets x to 5, 0x0205 sets y to -5. From 1024 up the speeds stay as they are and only
// the scroll flag is renewed.
std::uint32_t Korvex::moji_code1d(MESSAGE_WK& pMess) {
  auto& bg = Bgwk[0];
  bg.Bg256_scroll_flag = (kx::nitro::KorvexBg::BG256_info(bg.Bg256_no) & 0xf) != 0 ? 1 : 0;
  const std::uint16_t a = pMess.GetCode(1);
  if (a < 1024) {
    const auto s = static_cast<std::int8_t>(a & 0xff);
    const auto neg = static_cast<std::int8_t>(-s);
    switch (a >> 8) {
      case 0: bg.Bg256_scroll_speed_x = neg; break;
      case 1: bg.Bg256_scroll_speed_x = s; break;
      case 2: bg.Bg256_scroll_speed_y = neg; break;
      default: bg.Bg256_scroll_speed_y = s; break;
    }
  }
  pMess.index += 2;
  return 0;
}

std::uint32_t Korvex::moji_code4c(MESSAGE_WK& pMess) {
  if (Bgwk[0].Bg256_scroll_flag != 0) return 1;
  pMess.index += 1;
  return 0;
}

// The offsets are kept only when no shake is on. Another call during a shake renews its timer and
// power but not the offsets, which would by then be the shaken ones.
std::uint32_t Korvex::moji_code27(MESSAGE_WK& pMess) {
  if ((Gwk.Status_flag[0] & STSF_QUAKE_ON) == 0) {
    // The shake moves the window's screen around the offsets it had when the shake began.
    if (pMess.mes_type != 0) {
      pMess.bg3_keep_h = Reg.BG3HOFS2, pMess.bg3_keep_v = Reg.BG3VOFS2;
      pMess.bg2_keep_h = Reg.BG2HOFS2, pMess.bg2_keep_v = Reg.BG2VOFS2;
      pMess.bg1_keep_h = Reg.BG1HOFS2, pMess.bg1_keep_v = Reg.BG1VOFS2;
      pMess.bg0_keep_h = Reg.BG0HOFS2, pMess.bg0_keep_v = Reg.BG0VOFS2;
    } else {
      pMess.bg3_keep_h = Reg.BG3HOFS, pMess.bg3_keep_v = Reg.BG3VOFS;
      pMess.bg2_keep_h = Reg.BG2HOFS, pMess.bg2_keep_v = Reg.BG2VOFS;
      pMess.bg1_keep_h = Reg.BG1HOFS, pMess.bg1_keep_v = Reg.BG1VOFS;
      pMess.bg0_keep_h = Reg.BG0HOFS, pMess.bg0_keep_v = Reg.BG0VOFS;
    }
  }
  Gwk.Quake_timer = pMess.GetCode(1);
  Gwk.Status_flag[0] |= STSF_QUAKE_ON;
  Gwk.Quake_power = static_cast<std::uint8_t>(pMess.GetCode(2));
  pMess.index += 3;
  return 0;
}

std::uint32_t Korvex::moji_code5c(MESSAGE_WK& pMess) {
  if ((pMess.meswk & 1) == 0) {
    Fade.Mosaic_set(pMess.GetCode(1), static_cast<std::uint8_t>(pMess.GetCode(2)),
                    static_cast<std::uint8_t>(pMess.GetCode(3)));
    pMess.meswk |= 1;
    return 1;
  }
  // Only another effect's status holds the cursor: the script goes on at 0, and also while the
  // status is still the mosaic's.
  if (Gwk.SpEf_status != 0 && Gwk.SpEf_status != kx::nitro::KorvexFade::SPEFF_STAT_MOSAIC) return 1;
  pMess.index += 4;
  pMess.meswk = 0;
  return 0;
}

std::uint32_t Korvex::moji_code5f(MESSAGE_WK& pMess) {
  Gwk.SpEf_status = pMess.GetCode(1);
  Gwk.SpEf_time = static_cast<std::uint8_t>(pMess.GetCode(2));
  Gwk.SpEf_speed = static_cast<std::uint8_t>(pMess.GetCode(3));
  // Switch and timer go back to 0 so that the new effect does not carry on from the counts of the
  // one before.
  Gwk.SpEf_sw = 0;
  Gwk.SpEf_timer = 0;
  pMess.index += 4;
  return 0;
}

// The face must be below UpcutDataTbl.size(); there is no test here, so moji_code46 makes it
// before calling.
void Korvex::UpcutFaceBG_Load(std::uint32_t face) {
  const auto& row = UpcutDataTbl[face];
  Vram_trans_set_bg(row.bgid, 13, 0, 0);
  Reg.BG2CNT |= 0x80;  // 256 colours
}

// The low four bits pick the face, 0x10 keeps the picture from scrolling and 0x20 turns BG3 off:
// 0x32 is face 2, still, without BG3.
std::uint32_t Korvex::moji_code46(MESSAGE_WK& pMess) {
  const std::uint16_t a = pMess.GetCode(1);
  const std::uint32_t face = a & 0xf;
  pMess.index += 2;
  if (face >= UpcutDataTbl.size()) {
    kx::script::ScriptError("script close-up face " + std::to_string(face) + " does not exist; ignored");
    return 0;
  }
  Quake_off();
  Bg.Bgcnt_set(7);
  UpcutFaceBG_Load(face);
  auto& bg = Bgwk[0];
  if ((a & 0x10) != 0) {
    bg.Bg256_scroll_speed_x = 0;
    bg.Bg256_SP_Flag &= ~kx::nitro::BG_WK::BG_FLAG_SP_SCROLL;
  } else {
    bg.Bg256_scroll_speed_x = UpcutDataTbl[face].scroll_speed;
    bg.Bg256_SP_Flag |= kx::nitro::BG_WK::BG_FLAG_SP_SCROLL;
  }
  Reg.DISPCNT |= 0x400;
  // Zeroed after Quake_off and Bgcnt_set, so whatever offsets those leave on BG2 do not shift the
  // close-up.
  Reg.BG2VOFS = Reg.BG2HOFS = 0;
  if ((a & 0x20) != 0) Reg.DISPCNT &= ~0x800u;
  bg.Bg256_SP_Flag |= kx::nitro::BG_WK::BG_FLAG_UP_CUT;
  return 0;
}

// Undoes moji_code46: BG2 goes off and BG3 on, the close-up and scroll flags are cleared, and the
// offsets are written last so that they hold whatever Quake_off leaves. Bg2_buff needs at least
// 1344 entries for the fill.
std::uint32_t Korvex::moji_code1f(MESSAGE_WK& pMess) {
  Reg.DISPCNT = (Reg.DISPCNT & ~0x400u) | 0x800u;
  std::fill_n(Bg2_buff.begin(), 1344, std::uint16_t{0});
  Bg.Bgcnt_set(3);
  Quake_off();
  auto& bg = Bgwk[0];
  bg.Bg256_scroll_speed_x = 0;
  Reg.BG3VOFS = 8, Reg.BG3HOFS = 8, Reg.BG2VOFS = 0, Reg.BG2HOFS = 8;
  bg.Bg256_SP_Flag &= ~(kx::nitro::BG_WK::BG_FLAG_SP_SCROLL | kx::nitro::BG_WK::BG_FLAG_UP_CUT);
  pMess.index += 1;
  return 0;
}

// The movie starts a frame after the opcode is reached.
std::uint32_t Korvex::moji_code1a(MESSAGE_WK& pMess) {
  if ((pMess.meswk & 1) == 0) {
    pMess.meswk |= 1;
    return 1;
  }
  const std::uint16_t mode = pMess.GetCode(2);
  ObjMovieInit(pMess.GetCode(1), mode, pMess.GetCode(3), pMess.GetCode(4));
  // Bit 0 of the mode chooses the first value: mode 3 passes 30, mode 2 passes 0.
  Movie_play_init((mode & 1) != 0 ? 30 : 0, 31, mode);
  pMess.index += 5;
  // Cleared so that a following movie opcode waits its own frame too.
  pMess.meswk &= 0xff00;
  return 0;
}
