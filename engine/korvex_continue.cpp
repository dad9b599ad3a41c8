// Continuing a saved game: the save entry of play, the continue after a load, and the
// restore of the save work at its saved point.
#include "engine/korvex.h"

void Korvex::SaveInitProc() {
  Gwk.bgm_save_flag = 1;
  Bgm_pause();
  Quake_off();
  CreateSaveWorkMain();
  Gwk.Status_flag[0] &= ~STSF_QUAKE_ON;
  (Gwk.Mess_active_win ? Mess2 : Mess).meswk |= 0x80;
  SET_RNO_ToBackUp();
  SET_RNO_0123(Gwk, RNO0_SAVE, 0, 0, 0);
}

void Korvex::ContinueGameStart(bool isAuto) {
  using F = kx::nitro::KorvexFade;
  // Speed 0: both screens are black in this very frame.
  Fade.Fade_set(F::SET_FADE_OUT, 1, 0, 31);
  Fade.Fade_set2(F::SET_FADE_OUT, 1, 0, 31);
  FadeControl();
  FadeControl2();
  Reg.BLDALPHA = 16;
  register_trans();
  if (Get_save_info() == 1 || isAuto)
    ContinueFromBreakPoint();
  else
    ContinueFromEpisodeStart();
  FadeControl();
  FadeControl2();
  register_trans();
}

std::function<void()> Korvex::SceneSwitchDone() {
  std::weak_ptr<bool> alive = alive_;
  return [this, alive] {
    if (!alive.expired()) bGoToSaiban = false;
  };
}

void Korvex::ContinueFromBreakPoint() {
  using F = kx::nitro::KorvexFade;
  Bg.BG_all_init();
  Obj.Obj_init();
  Gwk.sound_status = 1;
  Gwk.bgm_vol = 127;
  Gwk.bgm_now = 254;  // no music playing
  RestoreSaveWork();
  Gwk.sw_move_flag = Swk.Gwk.sw_move_flag;
  switch (Gwk.Rno_0) {
    case RNO0_SAIBAN:
    case RNO0_TESTIMONY:
    case RNO0_QUESTIONING:
      if (titleLinks.GoToSceneSaiban) titleLinks.GoToSceneSaiban(SceneSwitchDone());
      break;
    case RNO0_TANTEI:
    case RNO0_CHRONICLESYSTEM:
      if (titleLinks.GoToSceneTantei) titleLinks.GoToSceneTantei(SceneSwitchDone());
      break;
    default:
      break;  // the current scene stays
  }
  if (m_IsRestoreCinema) {
    // Dark until the part's cinema wait (trial or investigation) fades the screens in.
    Fade.Fade_set(F::SET_FADE_OUT, 1, 0, 31);
    Fade.Fade_set2(F::SET_FADE_OUT, 1, 0, 31);
  } else {
    Fade.Fade_set(F::SET_FADE_IN, 1, 1, 31);
    Fade.Fade_set2(F::SET_FADE_IN, 1, 1, 31);
  }
  UpdateMessageBrightness();
}
