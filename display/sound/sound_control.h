#pragma once
// The game's sound service: effects and music by clip-table id, the last ten effect clips
// cached, one music clip at a time with a status word, volume fades as routines on the
// sound object, preloaded music for the movie sub-window, the mixer game's part tracks, and
// the music's pause while the application is paused. Times are seconds, volumes 0..1.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/framework/pack_value.h"
#include "app/framework/tln_lru_cache.h"
#include "display/sound/sound_ids.h"
#include "display/sound/tln_2d_sound_control.h"
#include "platform/routine.h"

// What the service reads from the engine object. The engine's sound set-up points it at the
// option record and the message state; without it the volumes are the defaults and no
// opening demo runs.
struct SoundEngineView {
  const float* bgm_volume = nullptr;  // Korvex::Save_option
  const float* se_volume = nullptr;
  const uint8_t* Scenario = nullptr;  // GLOBAL_WK.Scenario
  // file_index and now_no of the active message window (Korvex::Get_Active_Mess).
  std::function<std::pair<uint16_t, uint16_t>()> activeMessage;
};

class SoundControl : public Tln2DSoundControl, public IMessagePackSerializable {
 public:
  static constexpr float defaultBgmVolume = 0.7f;
  static constexpr float defaultSeVolume = 0.7f;
  static constexpr float BgmAdjustment = 0.8f;
  static constexpr float DefaultVolume = 0.7f;
  // Elapsed time added per fade step, and the game time between steps.
  static constexpr float kFadeStep = 0.02f;

  // The live service: set when it is created, cleared when it is destroyed.
  static SoundControl* SharedInstance;

  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<SoundControl>(); }

  void SetEngineView(SoundEngineView view) { m_engine = std::move(view); }

  using Tln2DSoundControl::PlaySE;
  using Tln2DSoundControl::StopSE;
  using Tln2DSoundControl::PlayBGM;
  using Tln2DSoundControl::PauseBGM;

  Source PlaySE(uint32_t clip, float duration, bool bLoop);
  void StopSE(uint32_t clip, float duration);
  void StopSEAll(float duration);
  bool CheckPlayingSE(uint32_t clip);
  Clip LoadSE(const std::string& seName);
  void PlayBGM(uint32_t clip, float volume, float duration);
  void StopBGM() override;
  void PauseBGM(float duration, bool isStop);
  void ContinueBGM(float duration);
  void SetVolumeBGM(float volume, float duration);
  void BGMVolumeFadeIn(float duration);
  void BGMVolumeFadeOut(float duration);
  plat::Routine BGMVolumeFadeEX(float volumeStart, float volumeEnd, float duration, bool isPause);
  plat::Routine PlaySEFadeInEx(uint32_t clip, float duration);
  plat::Routine StopSEEx(Clip clip, float duration);
  Clip LoadBGM(const std::string& path);
  uint32_t GetStatusBGM() const { return m_statusBGM; }
  bool IsOpDemo() const;

  void LoadBgmDatas(std::span<const uint32_t> ids);
  bool IsBGMLoaded() const;
  void LoadBGMClear();
  void SoundBgmExec();

  void SetMixerBGM(std::span<const uint32_t> ids) { SetMixerBGMEX(ids); }
  void SetMixerBGMEX(std::span<const uint32_t> ids);
  bool IsMixerBGMLoaded() const;
  void PlayMixerBGM();
  bool IsPlayMixer() const;
  void SetMixerTime(float time);
  float GetMixerBGMTime() const;
  void SetMixerPartVolume(int part, float volume);
  float GetMixerBGMWaveLength(int part) const;
  bool GetMixerBGMData(int part, std::vector<float>& data) const;
  void PauseMixerBGM();
  void UnPauseMixerBGM();
  void EndMixer();

  void PauseSysBGM();
  void ContinueSysBGM();
  void CheckPlayAudioAtResume() { IsMute(false); }
  void StoreVolume();
  void Vanish();
  void RestoreVolume();
  void ClearCache();

  // [m_bMuteBGM, m_bMuteSE] as 0 or 1.
  PackArray Pack() const override;
  // An absent list changes nothing; one with fewer than two numbers is corrupt data.
  void Unpack(const PackArray* list) override;

  uint32_t SeCacheCapacity = 10;

  // For tests and the debug viewers.
  const Clip& CurrentBGMClip() const { return m_clipBGM; }
  TellunTln::TlnLRUCache<std::string, Clip>& SECache() { return *m_clipSEList; }
  const std::vector<Source>& MixerTracks() const { return m_mixerBGM; }
  const std::vector<Source>& PreloadTracks() const { return m_loadBgmData; }
  bool IsMusicFadeRunning() const { return m_coroutineBGM.IsValid() && !m_coroutineBGM.IsDone(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  float BgmVolumeOption() const;
  float SeVolumeOption() const;
  void StopMusicFade();
  void StartMusicFade(float start, float end, float duration, bool isPause);
  static Clip FromSceneAssets(const std::string& key);
  Clip LoadPackaged(const std::string& key);
  Clip LoadPackagedSE(const std::string& name, const std::string& key);
  void StopSEByName(const std::string& name);
  Clip FindLiveClip(const std::string& name) const;

  Clip m_clipBGM;
  std::unique_ptr<TellunTln::TlnLRUCache<std::string, Clip>> m_clipSEList;
  // Effects decoded from the pack, least recent first, as many as the cache holds: a stopped
  // effect leaves the cache, and its next play reads the file but does not decode it again
  // while its bytes are the same.
  struct DecodedSE {
    std::string name;
    size_t size;
    size_t hash;
    Clip clip;
  };
  std::vector<DecodedSE> m_decodedSE;
  float m_originVolumeBGM = 0.0f;
  float m_originVolumeSE = 0.0f;
  uint32_t m_statusBGM = SOUND_STATUS_STOPPED;
  plat::RoutineHandle m_coroutineBGM;
  std::vector<Source> m_loadBgmData;
  std::vector<Source> m_mixerBGM;
  bool m_pauseSys = false;
  SoundEngineView m_engine;
};
