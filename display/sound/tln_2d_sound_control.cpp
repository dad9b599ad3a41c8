/*
 * Plays music on one source that lasts as long as the component, and each effect on a new source
 * kept in a list. OnCreate makes the music source, and OnStart starts the routine that drops
 * finished effects from the list. Both mute flags and the effect volume are stored for later plays
 * as well as pushed to existing sources. Music calls do nothing until OnCreate has run, because
 * the music source is still null.
 */
#include "display/sound/tln_2d_sound_control.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/host.h"

float Tln2DSoundControl::VolumeBGM() const { return m_BGMtrack ? m_BGMtrack->volume() : 0.0f; }

void Tln2DSoundControl::VolumeBGM(float v) {
  if (m_BGMtrack) m_BGMtrack->SetVolume(v);
}

void Tln2DSoundControl::VolumeSE(float v) {
  m_volumeSE = v;
  for (auto& s : m_SEtracks) s->SetVolume(v);
}

void Tln2DSoundControl::IsMute(bool m) {
  IsMuteSE(m);
  IsMuteBGM(m);
}

void Tln2DSoundControl::IsMuteSE(bool m) {
  m_bMuteSE = m;
  for (auto& s : m_SEtracks) s->SetMute(m);
}

void Tln2DSoundControl::IsMuteBGM(bool m) {
  m_bMuteBGM = m;
  if (m_BGMtrack) m_BGMtrack->SetMute(m);
}

bool Tln2DSoundControl::IsPlayBGM() const { return m_BGMtrack && m_BGMtrack->isPlaying(); }

bool Tln2DSoundControl::IsPlaySE() const {
  return std::any_of(m_SEtracks.begin(), m_SEtracks.end(), [](const Source& s) { return s->isPlaying(); });
}

void Tln2DSoundControl::PlayBGM(const Clip& clip, bool loop) { Play(m_BGMtrack, clip, loop, m_bMuteBGM); }

// The old clip is stopped and the mute, loop and clip settings are made before Play, so the sound
// starts with them in force.
void Tln2DSoundControl::Play(const Source& track, const Clip& clip, bool loop, bool mute) {
  if (!track) return;
  track->Stop();
  track->SetMute(mute);
  track->SetLoop(loop);
  track->SetClip(clip);
  track->Play();
}

Tln2DSoundControl::Source Tln2DSoundControl::PlaySE(const Clip& clip, bool loop) { return PlaySE(clip, m_volumeSE, loop); }

// This volume is for the one source and leaves m_volumeSE alone; a later VolumeSE call overwrites
// it.
Tln2DSoundControl::Source Tln2DSoundControl::PlaySE(const Clip& clip, float volume, bool loop) {
  Source s = host().audio().CreateSource();
  s->SetVolume(volume);
  Play(s, clip, loop, m_bMuteSE);
  m_SEtracks.push_back(s);
  return s;
}

void Tln2DSoundControl::Stop() {
  StopBGM();
  StopSE();
}

void Tln2DSoundControl::StopBGM() {
  if (m_BGMtrack) m_BGMtrack->Stop();
}

void Tln2DSoundControl::PauseBGM() {
  if (m_BGMtrack) m_BGMtrack->Pause();
}

void Tln2DSoundControl::UnPauseBGM() {
  if (m_BGMtrack) m_BGMtrack->UnPause();
}

void Tln2DSoundControl::StopSE() {
  for (auto& s : m_SEtracks) s->Stop();
  m_SEtracks.clear();
}

// Stops every effect holding this clip, whereas SetVolumeSE changes just the oldest one.
void Tln2DSoundControl::StopSE(const Clip& clip) {
  std::erase_if(m_SEtracks, [&](const Source& s) {
    if (s->clip() != clip) return false;
    s->Stop();
    return true;
  });
}

void Tln2DSoundControl::SetVolumeSE(const Clip& clip, float vol) {
  for (auto& s : m_SEtracks) {
    if (s->clip() == clip) {
      s->SetVolume(vol);
      return;
    }
  }
}

void Tln2DSoundControl::UpdateSources() {
  // Walks a copy, since erasing from m_SEtracks during its own loop would invalidate the
  // iterators.
  std::vector<Source> snapshot = m_SEtracks;
  for (auto& s : snapshot) {
    if (s->isPlaying()) continue;
    s->Stop();
    std::erase(m_SEtracks, s);
  }
}

void Tln2DSoundControl::OnCreate() {
  m_BGMtrack = host().audio().CreateSource();
  host().audio().SetListenerVolume(1.0f);
  VolumeSE(1.0f);
  m_BGMtrack->SetVolume(1.0f);
}

void Tln2DSoundControl::OnStart() { StartRoutine(Sweep(), "UpdateSources"); }

void Tln2DSoundControl::OnDestroy() {
  // The sweep ends first, so it can't run again on the list emptied below.
  StopAllRoutines();
  if (m_BGMtrack) m_BGMtrack->Stop();
  StopSE();
}

plat::Routine Tln2DSoundControl::Sweep() {
  for (;;) {
    co_await plat::WaitSeconds(UPDATE_DURATION);
    UpdateSources();
  }
}
