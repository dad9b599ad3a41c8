// What the fades and the backgrounds read and write of the engine's own records: the message
// works, the sub-window work, the swirl and the save work; their colour targets are the
// engine's colour effects.
#include "engine/korvex.h"
#include "platform/host.h"

// Answers the display services' questions from live engine state and passes their colour requests
// on to k_.Color. Apart from the fallback random source nothing is kept here, so each call sees
// the records as they stand at that moment. The message values come from whichever message work is
// active, so the same call can read another work after a switch. The background links also write:
// they change op_work, the transfer flags and the story number in the save work.
int KorvexFadeLinks::Random255() {
  // The host's generator is used while a host exists; otherwise the links' own one keeps the call
  // working.
  return (plat::Host::HasInstance() ? plat::Host::Instance().random() : ownRandom_).Range(0, 255);
}

void KorvexFadeLinks::Bg256_monochrome(std::uint16_t no, std::uint16_t level, std::uint16_t mode, int screen) {
  k_.Color.Bg256_monochrome(no, level, mode, screen);
}

void KorvexFadeLinks::Char_monochrome(std::uint16_t level, std::uint16_t mode) { k_.Color.Char_monochrome(level, mode); }

void KorvexFadeLinks::Table_monochrome(std::uint16_t no, std::uint16_t level, std::uint16_t mode) {
  k_.Color.Table_monochrome(no, level, mode);
}

void KorvexFadeLinks::Bg256_sepia(std::uint16_t no, std::uint16_t level, std::uint16_t mode, int screen) {
  k_.Color.Bg256_sepia(no, level, mode, screen);
}

void KorvexFadeLinks::Bg256_NegaPosi(std::uint16_t level, std::uint16_t no) { k_.Color.Bg256_NegaPosi(level, no); }

void KorvexFadeLinks::Char_sepia(std::uint16_t level, std::uint16_t mode) { k_.Color.Char_sepia(level, mode); }

void KorvexFadeLinks::Char_NegaPosi(std::uint16_t level) { k_.Color.Char_NegaPosi(level); }

void KorvexFadeLinks::Table_sepia(std::uint16_t no, std::uint16_t level, std::uint16_t mode) {
  k_.Color.Table_sepia(no, level, mode);
}

void KorvexFadeLinks::Table_NegaPosi(std::uint16_t level) { k_.Color.Table_NegaPosi(level); }

std::uint32_t KorvexFadeLinks::ActiveMessStatus2() { return k_.Get_Active_Mess().status2; }

std::uint8_t KorvexFadeLinks::ItemWinStatus() { return k_.Mess.Item_win_status; }

bool KorvexFadeLinks::SwirlRunning() { return k_.GuruGuruWork.status != 0; }

std::uint8_t KorvexFadeLinks::ScanFlag() { return static_cast<std::uint8_t>(k_.SwWk.Scan.flag); }

std::uint8_t KorvexFadeLinks::MosaicBase() { return static_cast<std::uint8_t>(k_.Mess.all_work[0]); }

kx::nitro::QuakeKeep KorvexFadeLinks::ActiveQuakeKeep() {
  const auto w = k_.ActiveWindowKeep();
  // The engine keeps one named field for each background; the fades want arrays indexed by
  // background, horizontal offsets first and vertical second.
  return {w.mes_type,
          {w.bg0_keep_h, w.bg1_keep_h, w.bg2_keep_h, w.bg3_keep_h},
          {w.bg0_keep_v, w.bg1_keep_v, w.bg2_keep_v, w.bg3_keep_v}};
}

std::uint16_t KorvexBgLinks::ActiveOpWork7() { return k_.Get_Active_Mess().op_work[7]; }

void KorvexBgLinks::SetActiveOpWork7(std::uint16_t v) { k_.Get_Active_Mess().op_work[7] = v; }

void KorvexBgLinks::BG3_EscapePalet(std::uint16_t no) {
  auto& w = k_.Get_Active_Mess();
  auto& flag = k_.Bgwk[0].Bg_trans_flag;
  // Bit 2 of status2 picks which transfer bit is dropped. A flag of 0x07 becomes 0x03 when it is
  // set and 0x06 when it is clear.
  flag = static_cast<std::uint8_t>(flag & ~((w.status2 & 4) != 0 ? 4u : 1u));
  // This must come before the table lookup, since BG_NONE is no picture. On this path op_work 5 to
  // 7 keep their values.
  if (no == kx::nitro::KorvexBg::BG_NONE) {
    w.op_work[4] = 0;
    return;
  }
  // A picture of the table reads with bit 31 clear.
  w.op_work[4] = (kx::nitro::KorvexBg::BG256_info(no) & 0x80000000u) == 0 ? 1 : 0;
  // op_work[7] is the word SetActiveOpWork7 writes, so a value meant to last has to be set after
  // this call.
  w.op_work[5] = w.op_work[6] = w.op_work[7] = 0;
}

void KorvexBgLinks::SaveStoryBgNo(std::uint16_t no) { k_.Swk.Bgwk[0].Bg256_no = no; }

void KorvexBgLinks::ClearMovieControl() { k_.Films().ClearMovieControl(); }

// The stand-in control stands finished for the script's waits but holds no picture.
std::uint32_t KorvexScrollLinks::VxCtrlStat() {
  // The control's state is asked for only when it holds the story; otherwise the scroll is told 0.
  return k_.Films().MovieControlHoldsStory() ? k_.Films().VxCtrlStat() : 0u;
}
