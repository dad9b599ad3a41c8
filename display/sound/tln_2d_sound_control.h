#pragma once
// The framework's sound component: one music track that belongs to the sound object and a
// list of effect sources made per play, with the effect volume, two mute flags and a sweep
// that removes finished effect sources every half second.
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/node.h"

class Tln2DSoundControl : public plat::Component {
 public:
  using Clip = std::shared_ptr<plat::audio::AudioClip>;
  using Source = std::shared_ptr<plat::audio::AudioSource>;

  static constexpr float UPDATE_DURATION = 0.5f;

  std::unique_ptr<plat::Component> Clone() const override { return std::make_unique<Tln2DSoundControl>(); }

  float VolumeBGM() const;
  void VolumeBGM(float v);
  float VolumeSE() const { return m_volumeSE; }
  void VolumeSE(float v);
  bool IsMute() const { return m_bMuteBGM || m_bMuteSE; }
  void IsMute(bool m);
  bool IsMuteSE() const { return m_bMuteSE; }
  void IsMuteSE(bool m);
  bool IsMuteBGM() const { return m_bMuteBGM; }
  void IsMuteBGM(bool m);

  bool IsPlay() const { return IsPlayBGM() && IsPlaySE(); }
  bool IsPlayBGM() const;
  bool IsPlaySE() const;

  void PlayBGM(const Clip& clip, bool loop);
  void Play(const Source& track, const Clip& clip, bool loop, bool mute);
  Source PlaySE(const Clip& clip, bool loop);
  Source PlaySE(const Clip& clip, float volume, bool loop);
  void Stop();
  virtual void StopBGM();
  void PauseBGM();
  void UnPauseBGM();
  void StopSE();
  void StopSE(const Clip& clip);
  void SetVolumeSE(const Clip& clip, float vol);
  void UpdateSources();

  const Source& BGMTrack() const { return m_BGMtrack; }
  const std::vector<Source>& SETracks() const { return m_SEtracks; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  // Stops the sweep and every source.
  void OnDestroy() override;

  float m_volumeSE = 1.0f;
  bool m_bMuteBGM = false;
  bool m_bMuteSE = false;
  Source m_BGMtrack;
  std::vector<Source> m_SEtracks;  // oldest first

 private:
  plat::Routine Sweep();
};
