#pragma once
// The engine's sound requests, in the handheld game's terms: ids, times in 1/60-second
// frames, volumes 0..255 and a handheld-style status byte. They check the id, convert the
// arguments and call the sound service; the music requests keep the current music number
// and volume in the global work record so that a saved game can restart its music.
//
// The engine classes take these in as bases (KorvexSystemLayer derives from
// KorvexSystemLayerSound, Korvex from KorvexSound), so the requests keep their names there.
// With no sound service every request does nothing.
#include <cstdint>
#include <functional>
#include <span>
#include <utility>

#include "display/sound/sound_ids.h"

class SoundControl;

// The system layer's part: bank requests that clips loading on demand make empty, the
// music stop of the movie sub-window, its preloads and the per-frame status check.
class KorvexSystemLayerSound {
 public:
  void SoundSeBankReset() {}
  void SoundSeBankLoad(uint32_t /*bankID*/, uint32_t /*bankNo*/) {}
  void SoundStopBgms(int /*player*/, uint32_t /*bgfNum*/, const uint16_t* /*pBgmTbl*/) {}
  void SoundRequestOnlyBgms(uint32_t /*bgm_no*/) {}
  // Fades the music out over that many frames and marks it stopped at once.
  void SoundStopOnlyBgm(uint32_t frame);
  void SoundLoadBgms(std::span<const uint32_t> ids);
  void SoundBgmExec();
};

// The engine records the requests read and write. The engine object points these at its
// global work record and its own flag; a test points them at a record of its own.
struct SoundRequestFields {
  uint8_t* bgm_now = nullptr;        // GLOBAL_WK.bgm_now
  int16_t* bgm_vol = nullptr;        // GLOBAL_WK.bgm_vol, 0..127
  uint8_t* bgm_save_flag = nullptr;  // GLOBAL_WK.bgm_save_flag
  uint8_t* sound_status = nullptr;   // GLOBAL_WK.sound_status (SNDST_*)
  uint32_t* status_flag0 = nullptr;  // word 0 of GLOBAL_WK.Status_flag
  bool* systemPaused = nullptr;      // Korvex::systemPaused
};

// What the mixer game lends the pause hook: the sub-window step, its play/pause button and
// saved position, its recording's block boundaries and its pause routine.
struct MixerPauseLink {
  std::function<uint8_t()> topRno1;                     // Rno_1 of the top sub-window routine
  uint16_t* buttonCellIdx = nullptr;                    // SUBW_MIXER_WORK.ceButton[1].cellIdx
  uint16_t* tickCtrBak = nullptr;                       // SUBW_MIXER_WORK.tickCtrBak
  std::function<std::span<const uint16_t>()> tickRow;  // mixerTickNumTbl[bgmType]
  std::function<void(int)> mixerBgmStop;               // Korvex::mixerBgmStop
};

// The start of the block that holds tick: block i runs from row[i] up to row[i + 1]; a tick
// at or past row[4] (or a row shorter than five entries) stays where it is.
uint16_t MixerBlockStart(uint16_t tick, std::span<const uint16_t> row);

class KorvexSound {
 public:
  // Every field must be bound; std::invalid_argument otherwise.
  explicit KorvexSound(SoundRequestFields fields);

  void Se_play(uint32_t se_no);
  void Se_fadein(uint32_t se_no, uint32_t time);
  void Se_stop(uint32_t se_no, uint32_t time);
  void Se_stop_all(uint32_t time);
  void Bgm_stop();
  void bgmRequest(uint32_t bgm_no, uint32_t time, uint32_t vol);
  uint32_t getBgmStatus() const;
  uint8_t convertBgmStatus() const;
  static uint8_t convertBgmStatus(uint32_t status);
  static int convertVolume(uint32_t vol);
  void bgmPause(uint32_t time);
  void bgmContinue(uint32_t time);
  // Restarts the music after a saved game is restored: 254 nothing, 255 continue.
  void Bgm_fadein2(uint32_t time, uint32_t bgm_no);
  void Bgm_fadeout_mic() {}
  void Bgm_fadein_mic() {}
  bool Bgm_CheckSoundMicFade() const { return false; }
  // The application-pause hook (attached to the engine's pause event by its sound set-up).
  void Bgm_pause_sys(bool bPause);
  void Sw_Mixer_StopBgm();
  // The sound tick, once per logical frame just before the flip.
  void SoundMain16ms();

  void BindMixer(MixerPauseLink link) { mixer_ = std::move(link); }

 private:
  SoundRequestFields f_;
  MixerPauseLink mixer_;
};
