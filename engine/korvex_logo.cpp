// Game routine 0: the terms, the resume offer, the publisher logo, then the title.
#include <filesystem>

#include "engine/korvex.h"
#include "tables/generated/scn_keys_data.h"

namespace {
namespace fs = std::filesystem;

// A missing file is the earliest possible time.
fs::file_time_type WrittenAt(const std::string& path) {
  // Steps the start-up screens as a state machine on Rno_1, one state a frame. State 0 settles the
  // terms, 1 offers to resume, 3 to 6 show the logo and hand over to the title. State 2 has no
  // case of its own: the routine idles there until a dialog's callback moves it on. States 10 and
  // 11 are a side entrance that records progress, writes the system save and comes back to state 4
  // with Rno_2 at 1. That mark makes the logo appear a second time.
  std::error_code ec;
  const auto t = fs::last_write_time(path, ec);
  return ec ? fs::file_time_type::min() : t;
}
}  // namespace

int Korvex::LOGO_DISP_TIME() const {
  return titleLinks.GameLoopCount ? titleLinks.GameLoopCount(120) : GetGameLoopCountToMobile(120);
}

void Korvex::CreateConventionPop() {
  const int accepted = titleLinks.GetPreferenceInt ? titleLinks.GetPreferenceInt(CONVENTION_KEY) : 0;
  // Without a dialog hook there is nobody to ask, so the terms step is passed over.
  if (accepted != 0 || !titleLinks.CreateConventionPop) {
    Gwk.Rno_1 = 1;
    return;
  }
  // The waiting state is set before the dialog opens, so a callback that answers at once is not
  // overwritten.
  Gwk.Rno_1 = 2;
  titleLinks.CreateConventionPop([this] {
    if (titleLinks.SetPreferenceInt) titleLinks.SetPreferenceInt(CONVENTION_KEY, 1);
    if (titleLinks.SavePreferences) titleLinks.SavePreferences();
    Gwk.Rno_1 = 1;
  });
}

// The publisher logo's screen on the story screen's BG3.
void Korvex::load_vrklogo() {
  Vram_trans_set(VpacFh_2D, PACKAGE_VPAC_2D_SCN, kx::tables::CKEY2D_SCN_VRKLOGO, VTD_GXS_LOADBG3SCR, 0, 0);
}

int Korvex::Save_sys_write() {
  // Progress is only ever raised: a save at 5 stays at 5 when the current game stands at 3.
  if (Save_sys.Scenario_enable < Gwk.Scenario_enable) Save_sys.Scenario_enable = Gwk.Scenario_enable;
  Check_sum_make_sys();
  bool written = false;
  try {
    written = WriteSaveSystem();
  } catch (const std::exception&) {
    // reported by the write itself; the caller goes on
  }
  // An exception leaves written false, so a throw and a plain failure both end in -1.
  if (written) return 1;
  Set_save_first_flag(0);
  return -1;
}

void Korvex::Logo(GLOBAL_WK& g) {
  switch (g.Rno_1) {
    case 0:
      Reg.BRIGHT = Reg.BRIGHT2 = 0;
      CreateConventionPop();
      break;
    case 1:
      // The offer needs an auto save strictly newer than the normal data. A missing auto save has
      // the earliest time and so never wins.
      if (WrittenAt(FilePath_Data()) < WrittenAt(FilePath_Auto()) && titleLinks.StartLoadResumption) {
        g.Rno_1 += 1;
        titleLinks.StartLoadResumption([this](bool yes) {
          if (Gwk.Rno_0 != RNO0_LOGO || Gwk.Rno_1 != 2) return;  // answered once
          if (yes) {
            Game_init();
            // The routine is put back to the waiting state after Game_init, so the logo does not
            // go on by itself.
            SET_RNO_0123(Gwk, RNO0_LOGO, 2, 0, 0);
          } else {
            Gwk.Rno_1 += 1;
          }
        });
      } else {
        // This goes from 1 straight to 3, past the waiting state.
        g.Rno_1 += 2;
      }
      break;
    case 3:
      Reg.BRIGHT = Reg.BRIGHT2 = -16;
      g.Rno_1 = 4;
      break;
    case 4:
      Bg.Bgcnt_set_cnt_bg_def_all();
      Reg.DISPCNT = 0x10800;
      Reg.BLDY = 16;
      // The shortcut to the title applies only on the first pass; after the progress write Rno_2
      // is 1 and the logo is shown.
      if (Sys.ignition == 1 && g.Rno_2 == 0) {
        SET_RNO_0123(g, RNO0_TITLE, 0, 0, 0);
        break;
      }
      load_vrklogo();
      Reg.BLDY2 = 16;
      Reg.BG3CNT2 |= 0x80;
      Reg.DISPCNT2 &= ~0x1500u;
      Reg.BG3HOFS = Reg.BG3VOFS = Reg.BG3HOFS2 = Reg.BG3VOFS2 = 0;
      SwWk.Scan.flag = 0;
      Fade.Fade_set(kx::nitro::KorvexFade::SET_FADE_IN, 1, 1, 31);
      Fade.Fade_set2(kx::nitro::KorvexFade::SET_FADE_IN, 1, 1, 31);
      g.Rno_1 = 5;
      // The count is kept in 8 bits, so the display time has to stay within 255 frames.
      g.Rno_3 = static_cast<std::uint8_t>(LOGO_DISP_TIME());
      break;
    case 5:
      Reg.BRIGHT = Reg.BRIGHT2 = 0;
      // The countdown waits for the fade-in to end, so the logo stands fully visible for the whole
      // time.
      if (g.Fade_status != 0) break;
      if (g.Rno_3 > 0) {
        --g.Rno_3;
        break;
      }
      Fade.Fade_set(kx::nitro::KorvexFade::SET_FADE_OUT, 1, 1, 31);
      Fade.Fade_set2(kx::nitro::KorvexFade::SET_FADE_OUT, 1, 1, 31);
      Bgwk[0].Bg_trans_flag = Bgwk[1].Bg_trans_flag = 0;
      g.Rno_1 = 6;
      if (g.Rno_2 != 0) ClearMediaPlayerCtrl();  // shown again after the progress write
      break;
    case 6:
      if (g.Fade_status != 0) break;
      // This gives back the display bits state 4 took away.
      Reg.DISPCNT2 |= 0x1500;
      SwWk.Scan.flag = 1;
      SET_RNO_0123(g, RNO0_TITLE, 0, 0, 0);
      break;
    case 10:
      g.Scenario_enable = 79;
      g.step0 = 0;
      g.Rno_1 = 11;
      break;
    case 11:
      Save_sys_write();
      SET_RNO_0123(g, RNO0_LOGO, 4, 1, 0);
      break;
    default:
      break;
  }
}
