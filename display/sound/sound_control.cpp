/*
 * Plays, fades and stops sound effects, one main piece of music and a set of music parts called
 * the mixer. An id becomes a name through SoundClipNameHelper, and the name becomes a clip from
 * the current scene's assets or else from the pack, with effects cached on the way. Fades are
 * coroutines that move the volume in steps of kFadeStep; the music has at most one, tracked in
 * m_coroutineBGM. m_statusBGM is shared by the main piece and the mixer, and SoundBgmExec brings
 * it to stopped once neither plays. OnCreate must run before effects are used, since it makes
 * their cache.
 */
#include "display/sound/sound_control.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>

#include "app/framework/corrupt_data_error.h"
#include "app/framework/tln_scene_assets.h"
#include "display/sound/sound_clip_name_helper.h"
#include "platform/audio/audio.h"
#include "platform/host.h"

// Points at the instance created last and does not own it; null before the first OnCreate and
// after that instance's OnDestroy.
SoundControl* SoundControl::SharedInstance = nullptr;

namespace {

constexpr const char* kSeFolder = "_Sound/SE/";
constexpr const char* kBgmFolder = "_Sound/BGM/";

// "_Sound/SE/SE_COM_000" gives "SE_COM_000"; a key without a slash is returned whole. Packaged
// clips are loaded under this short name, and PlayBGM and StopSEByName compare clip names with the
// names from the tables, so the folder must not stay in it.
std::string LastSegment(const std::string& key) {
  auto slash = key.rfind('/');
  return slash == std::string::npos ? key : key.substr(slash + 1);
}

}  // namespace

void SoundControl::OnCreate() {
  Tln2DSoundControl::OnCreate();
  SharedInstance = this;
  m_clipSEList = std::make_unique<TellunTln::TlnLRUCache<std::string, Clip>>(SeCacheCapacity);
  VolumeBGM(DefaultVolume);
  // Stored after the default is set, so that a RestoreVolume without an earlier StoreVolume has
  // values to go back to.
  StoreVolume();
  m_mixerBGM.clear();
}

void SoundControl::OnDestroy() {
  // A newer instance may have taken the pointer over already; destroying the older one must not
  // clear it.
  if (SharedInstance == this) SharedInstance = nullptr;
  for (auto& s : m_loadBgmData) s->Stop();
  for (auto& s : m_mixerBGM) s->Stop();
  Tln2DSoundControl::OnDestroy();
}

// The option is read through the engine at each call, so a changed setting counts from the next
// volume computed. Without a connected option the default applies.
float SoundControl::BgmVolumeOption() const { return m_engine.bgm_volume ? *m_engine.bgm_volume : defaultBgmVolume; }
float SoundControl::SeVolumeOption() const { return m_engine.se_volume ? *m_engine.se_volume : defaultSeVolume; }

SoundControl::Clip SoundControl::FromSceneAssets(const std::string& key) {
  // Only the first asset answering to the key counts; one that is not a clip leaves the
  // lookup to the pack.
  auto asset = std::dynamic_pointer_cast<AudioClipAsset>(TlnSceneAssets::Load(key));
  return asset ? asset->clip : nullptr;
}

// A missing clip is null to the caller and is reported through LogErrorOnce, as the same sound may
// be asked for again and again.
SoundControl::Clip SoundControl::LoadPackaged(const std::string& key) {
  auto bytes = host().assets().Read(key, plat::AssetKind::Sound);
  if (!bytes) {
    host().LogErrorOnce("sound clip missing from the pack: " + key);
    return nullptr;
  }
  return host().audio().LoadClip(LastSegment(key), *bytes);
}

// Saves decoding an effect that the LRU cache has dropped. The pack is still read each time: the
// kept clip is reused only if the size and hash of the bytes match those it was decoded from.
// m_decodedSE is ordered by use, oldest first.
SoundControl::Clip SoundControl::LoadPackagedSE(const std::string& name, const std::string& key) {
  auto kept = std::find_if(m_decodedSE.begin(), m_decodedSE.end(), [&](const DecodedSE& d) { return d.name == name; });
  auto bytes = host().assets().Read(key, plat::AssetKind::Sound);
  if (!bytes) {
    if (kept != m_decodedSE.end()) m_decodedSE.erase(kept);
    host().LogErrorOnce("sound clip missing from the pack: " + key);
    return nullptr;
  }
  const size_t hash =
      std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (kept != m_decodedSE.end()) {
    // Taken out of the list before the check. A match goes back in at the end as the newest entry;
    // a mismatch, or a Reissue that gives nothing, leaves it out, and the fresh decode below
    // replaces it.
    DecodedSE d = std::move(*kept);
    m_decodedSE.erase(kept);
    if (d.size == bytes->size() && d.hash == hash) {
      if (Clip again = host().audio().Reissue(*d.clip)) {
        m_decodedSE.push_back(std::move(d));
        return again;
      }
    }
  }
  Clip clip = host().audio().LoadClip(LastSegment(key), *bytes);
  // With a capacity of 0 the size test below would hold for an empty list, and erasing its begin()
  // is undefined.
  if (!clip || SeCacheCapacity == 0) return clip;
  if (m_decodedSE.size() >= SeCacheCapacity) m_decodedSE.erase(m_decodedSE.begin());
  m_decodedSE.push_back({name, bytes->size(), hash, clip});
  return clip;
}

// Looks in three places in order: the cache, the scene's assets, the pack. Only a clip from the
// pack enters the cache.
SoundControl::Clip SoundControl::LoadSE(const std::string& seName) {
  if (Clip cached = m_clipSEList->Get(seName)) return cached;
  const std::string key = kSeFolder + seName;
  // A scene's own clip stays with the scene: it is not cached.
  if (Clip scene = FromSceneAssets(key)) return scene;
  Clip clip = LoadPackagedSE(seName, key);
  if (!clip) return nullptr;
  m_clipSEList->Add(seName, clip);
  return clip;
}

SoundControl::Clip SoundControl::LoadBGM(const std::string& path) {
  if (Clip scene = FromSceneAssets(path)) return scene;
  return LoadPackaged(path);
}

// True when the active message belongs to the current scenario and its number is one of those
// listed for it. With scenario 12, message 130 answers true and 135 false; scenario 1 answers
// false for any number. PlaySE then takes the music volume for effects.
bool SoundControl::IsOpDemo() const {
  if (!m_engine.Scenario || !m_engine.activeMessage) return false;
  const auto [fileIndex, nowNo] = m_engine.activeMessage();
  const uint8_t s = *m_engine.Scenario;
  if (fileIndex != s) return false;
  if (s == 0 || s == 2 || s == 7) return nowNo == 128;
  if (s == 12) return nowNo >= 128 && nowNo <= 134;
  return false;
}

// The loop argument is ignored; the effect table decides. Returns null for an id without a name.
SoundControl::Source SoundControl::PlaySE(uint32_t clip, float duration, bool /*bLoop*/) {
  const std::string name = SoundClipNameHelper::GetSeFileName(clip);
  if (name.empty()) return nullptr;
  Clip c = LoadSE(name);
  VolumeSE(SeVolumeOption());
  // Overrides the volume set just above, so m_volumeSE must be read only after this line.
  if (IsOpDemo()) VolumeSE(BgmVolumeOption());
  float volume = m_volumeSE;
  if (duration != 0) {
    StartRoutine(PlaySEFadeInEx(clip, duration));
    // The source starts silent and the fade routine raises it.
    volume = 0;
  }
  return Tln2DSoundControl::PlaySE(c, volume, SoundClipNameHelper::GetSeIsLoop(clip));
}

// Time advances before the volume is worked out, so the first step is already above zero. The min
// keeps the last step at m_volumeSE when the duration is not a multiple of kFadeStep.
plat::Routine SoundControl::PlaySEFadeInEx(uint32_t clip, float duration) {
  const std::string name = SoundClipNameHelper::GetSeFileName(clip);
  float t = 0;
  while (t < duration) {
    t += kFadeStep;
    const float v = m_volumeSE * std::min(t / duration, 1.0f);
    if (Clip c = m_clipSEList->Get(name)) SetVolumeSE(c, v);
    co_await plat::WaitSeconds(kFadeStep);
  }
}

// Searches the tracks rather than the cache, so it also finds a clip that only a sounding source
// still holds. Tracks without a clip are skipped.
SoundControl::Clip SoundControl::FindLiveClip(const std::string& name) const {
  for (const auto& s : m_SEtracks)
    if (s->clip() && s->clip()->name() == name) return s->clip();
  return nullptr;
}

void SoundControl::StopSEByName(const std::string& name) {
  std::erase_if(m_SEtracks, [&](const Source& s) {
    if (!s->clip() || s->clip()->name() != name) return false;
    s->Stop();
    return true;
  });
}

// With a duration of 0 the fade loop in StopSEEx is skipped and the effect stops at once.
void SoundControl::StopSE(uint32_t clip, float duration) {
  const std::string name = SoundClipNameHelper::GetSeFileName(clip);
  if (name.empty()) return;
  Clip c = m_clipSEList->Get(name);
  // An effect the cache has dropped may still be sounding (a looping one): it is stopped too.
  if (!c) c = FindLiveClip(name);
  if (!c) return;
  StartRoutine(StopSEEx(c, duration));
}

// The clip is taken by value: the coroutine outlives the call that started it, and its own copy
// keeps the clip, and the name referred to below, alive even after the cache entry is removed.
plat::Routine SoundControl::StopSEEx(Clip clip, float duration) {
  float t = 0;
  while (t < duration) {
    t += kFadeStep;
    SetVolumeSE(clip, m_volumeSE * std::max(1.0f - t / duration, 0.0f));
    co_await plat::WaitSeconds(kFadeStep);
  }
  const std::string& name = clip->name();
  // Every source of that file stops, whether or not the cache still holds it.
  StopSEByName(name);
  if (m_clipSEList->Get(name)) m_clipSEList->Remove(name, true);
}

void SoundControl::StopSEAll(float duration) {
  // The clips are gathered into a list of their own before any routine starts, because a stop
  // without a fade removes entries from m_SEtracks and the cache right away. Clips the cache no
  // longer holds are added from the tracks, once per name, so each name gets one fade.
  std::vector<Clip> clips = m_clipSEList->Values();
  for (const auto& s : m_SEtracks) {
    if (!s->clip()) continue;
    bool known = std::any_of(clips.begin(), clips.end(), [&](const Clip& c) { return c->name() == s->clip()->name(); });
    if (!known) clips.push_back(s->clip());
  }
  for (auto& c : clips) StartRoutine(StopSEEx(c, duration));
}

bool SoundControl::CheckPlayingSE(uint32_t clip) {
  const std::string name = SoundClipNameHelper::GetSeFileName(clip);
  if (name.empty()) return false;
  Clip c = m_clipSEList->Get(name);
  if (!c) return false;
  // Compares clip objects, not names: a track counts when it holds the very clip the cache has for
  // this effect.
  return std::any_of(m_SEtracks.begin(), m_SEtracks.end(), [&](const Source& s) { return s->clip() == c; });
}

void SoundControl::PlayBGM(uint32_t clip, float volume, float duration) {
  const std::string name = SoundClipNameHelper::GetBgmFileName(clip);
  if (name.empty()) return;
  // The clip is loaded only when the name changes. The same piece, if it is no longer playing,
  // starts again from the clip already held.
  if (!m_clipBGM || m_clipBGM->name() != name) {
    m_clipBGM = LoadBGM(kBgmFolder + name);
  } else if (m_BGMtrack->isPlaying()) {
    return;  // the same piece goes on as it is
  }
  if (!m_clipBGM) return;
  // A fade of the previous piece would otherwise go on lowering, and pausing, this one.
  StopMusicFade();
  m_statusBGM = SOUND_STATUS_PLAYING;
  // Must come before the fade-in, which takes the current volume as its goal.
  VolumeBGM(BgmVolumeOption() * volume * BgmAdjustment);
  if (duration != 0) {
    BGMVolumeFadeIn(duration);
    // Set after the fade has been started; the fade puts the status back to playing when it ends.
    m_statusBGM = SOUND_STATUS_FADEIN;
  }
  Tln2DSoundControl::PlayBGM(m_clipBGM, SoundClipNameHelper::GetBgmIsLoop(clip));
}

void SoundControl::StopBGM() {
  // A fade left running would mark the music paused after the stop, over the mixer's playing.
  StopMusicFade();
  if (!m_clipBGM) return;
  m_BGMtrack->Stop();
  m_statusBGM = SOUND_STATUS_STOPPED;
}

plat::Routine SoundControl::BGMVolumeFadeEX(float volumeStart, float volumeEnd, float duration, bool isPause) {
  float t = 0;
  while (t < duration) {
    t += kFadeStep;
    // Clamped: the last step lands on the end value instead of passing it.
    VolumeBGM(t >= duration ? volumeEnd : volumeStart + t / duration * (volumeEnd - volumeStart));
    co_await plat::WaitSeconds(kFadeStep);
  }
  // Needed for a duration of 0, where the loop does not run and this line alone sets the volume.
  VolumeBGM(volumeEnd);
  if (isPause) {
    m_statusBGM = SOUND_STATUS_PAUSEED;
    m_BGMtrack->Pause();
  } else {
    m_statusBGM = SOUND_STATUS_PLAYING;
  }
  // Forgets the handle, so that a later StopMusicFade does not try to stop a routine that has
  // ended.
  m_coroutineBGM = {};
}

void SoundControl::StopMusicFade() {
  if (m_coroutineBGM.IsValid()) StopRoutine(m_coroutineBGM);
  m_coroutineBGM = {};
}

// Replaces any running fade, as two at once would both write the volume and the status. Callers
// pass VolumeBGM() by value, so the new fade starts or ends at the volume of the moment of the
// call.
void SoundControl::StartMusicFade(float start, float end, float duration, bool isPause) {
  StopMusicFade();
  plat::RoutineHandle h = StartRoutine(BGMVolumeFadeEX(start, end, duration, isPause));
  // A fade of no length has already ended inside StartRoutine.
  if (!h.IsDone()) m_coroutineBGM = h;
}

void SoundControl::BGMVolumeFadeIn(float duration) { StartMusicFade(0.0f, VolumeBGM(), duration, false); }

void SoundControl::BGMVolumeFadeOut(float duration) { StartMusicFade(VolumeBGM(), 0.0f, duration, true); }

void SoundControl::PauseBGM(float duration, bool isStop) {
  if (duration != 0) BGMVolumeFadeOut(duration);
  else Tln2DSoundControl::PauseBGM();
  // The status changes at the call, while a fade-out may still be running. SoundBgmExec only acts
  // on playing and fading-out states, so it leaves this one alone.
  m_statusBGM = isStop ? SOUND_STATUS_STOPPED : SOUND_STATUS_PAUSEED;
}

// Rises from silence to the option's full volume, not to the volume before the pause. With a
// duration of 0 the fade ends inside the call and the status is playing on return.
void SoundControl::ContinueBGM(float duration) {
  m_statusBGM = SOUND_STATUS_PAUSE_END;
  UnPauseBGM();
  StartMusicFade(0.0f, BgmVolumeOption() * BgmAdjustment, duration, false);
}

void SoundControl::SetVolumeBGM(float volume, float duration) {
  StartMusicFade(VolumeBGM(), BgmVolumeOption() * volume * BgmAdjustment, duration, false);
}

void SoundControl::SoundBgmExec() {
  // A clip still loading cannot play yet; without this check the silent track would be taken for a
  // piece that has ended.
  if (m_clipBGM && !m_clipBGM->IsLoaded()) return;
  if ((m_statusBGM == SOUND_STATUS_PLAYING || m_statusBGM == SOUND_STATUS_FADEOUT) && !m_BGMtrack->isPlaying() &&
      !IsPlayMixer())
    m_statusBGM = SOUND_STATUS_STOPPED;
}

// Loads pieces ahead of use: the sources are muted and only hold the clips until LoadBGMClear.
// IsBGMLoaded tells when the loading is done.
void SoundControl::LoadBgmDatas(std::span<const uint32_t> ids) {
  for (uint32_t id : ids) {
    Clip clip = LoadBGM(kBgmFolder + SoundClipNameHelper::GetBgmFileName(id));
    Source s = host().audio().CreateSource();
    s->SetMute(true);
    s->SetVolume(0.0f);
    s->SetClip(clip);
    m_loadBgmData.push_back(s);
  }
}

namespace {

// A source whose clip did not load has nothing left to load.
bool AllLoaded(const std::vector<Tln2DSoundControl::Source>& sources) {
  return std::all_of(sources.begin(), sources.end(), [](const auto& s) { return !s->clip() || s->clip()->IsLoaded(); });
}

}  // namespace

bool SoundControl::IsBGMLoaded() const { return AllLoaded(m_loadBgmData); }

void SoundControl::LoadBGMClear() {
  // The sources go before the unload, so they no longer hold their clips when unused assets are
  // looked for.
  for (auto& s : m_loadBgmData) s->Stop();
  m_loadBgmData.clear();
  host().UnloadUnusedAssets();
}

void SoundControl::SetMixerBGMEX(std::span<const uint32_t> ids) {
  // A set already in place is kept and the new ids are ignored; EndMixer must empty it first. The
  // position of an id in the list is the part number used by the other mixer methods.
  if (!m_mixerBGM.empty()) return;
  for (uint32_t id : ids) {
    Clip clip = LoadBGM(kBgmFolder + SoundClipNameHelper::GetBgmFileName(id));
    Source s = host().audio().CreateSource();
    s->SetMute(false);
    s->SetVolume(BgmVolumeOption() * BgmAdjustment);
    s->SetClip(clip);
    s->SetLoop(false);
    m_mixerBGM.push_back(s);
  }
}

bool SoundControl::IsMixerBGMLoaded() const { return AllLoaded(m_mixerBGM); }

void SoundControl::PlayMixerBGM() {
  for (auto& s : m_mixerBGM) s->Play();
  m_statusBGM = SOUND_STATUS_PLAYING;
}

bool SoundControl::IsPlayMixer() const {
  return std::any_of(m_mixerBGM.begin(), m_mixerBGM.end(), [](const Source& s) { return s->isPlaying(); });
}

void SoundControl::SetMixerTime(float time) {
  for (auto& s : m_mixerBGM) s->SetTime(time);
}

// The first part speaks for the whole set; an empty set answers 0.
float SoundControl::GetMixerBGMTime() const {
  return m_mixerBGM.empty() ? 0.0f : static_cast<float>(m_mixerBGM[0]->time());
}

void SoundControl::SetMixerPartVolume(int part, float volume) {
  if (part < 0 || static_cast<size_t>(part) >= m_mixerBGM.size()) return;
  m_mixerBGM[static_cast<size_t>(part)]->SetVolume(BgmVolumeOption() * volume * BgmAdjustment);
}

float SoundControl::GetMixerBGMWaveLength(int part) const {
  if (part < 0 || static_cast<size_t>(part) >= m_mixerBGM.size()) return 0.0f;
  const Source& s = m_mixerBGM[static_cast<size_t>(part)];
  if (s->timeSamples() == 0) return 0.0f;
  std::array<float, 1024> samples{};
  s->GetOutputData(samples, 1);
  float level = 0;
  for (float v : samples) level = std::max(level, std::abs(v));
  return level;
}

// On false, for an unknown part or one without a clip, data is left as it was.
bool SoundControl::GetMixerBGMData(int part, std::vector<float>& data) const {
  if (part < 0 || static_cast<size_t>(part) >= m_mixerBGM.size()) return false;
  const Source& s = m_mixerBGM[static_cast<size_t>(part)];
  if (!s->clip()) return false;
  data = s->clip()->GetData();
  return true;
}

void SoundControl::PauseMixerBGM() {
  for (auto& s : m_mixerBGM) s->Pause();
  // Stopped rather than paused, so PauseSysBGM passes over a paused mixer and ContinueSysBGM has
  // nothing to resume for it.
  m_statusBGM = SOUND_STATUS_STOPPED;
}

void SoundControl::UnPauseMixerBGM() {
  for (auto& s : m_mixerBGM) s->UnPause();
  m_statusBGM = SOUND_STATUS_PLAYING;
}

// Leaves the status alone; SoundBgmExec turns playing into stopped once it finds neither track nor
// mixer playing.
void SoundControl::EndMixer() {
  for (auto& s : m_mixerBGM) s->Stop();
  m_mixerBGM.clear();
  host().UnloadUnusedAssets();
}

void SoundControl::PauseSysBGM() {
  // A fade-in pauses too; the fade stops, and the resume brings the full volume back.
  if (m_statusBGM != SOUND_STATUS_PLAYING && m_statusBGM != SOUND_STATUS_FADEIN &&
      m_statusBGM != SOUND_STATUS_PAUSE_END)
    return;
  StopMusicFade();
  Tln2DSoundControl::PauseBGM();
  m_statusBGM = SOUND_STATUS_PAUSEED;
  // Marks that the pause came from here. Music that was already paused or stopped returns above
  // without the mark, so ContinueSysBGM does not start it. A second call returns early too and
  // keeps the mark.
  m_pauseSys = true;
}

void SoundControl::ContinueSysBGM() {
  if (!m_pauseSys) return;
  ContinueBGM(0);
  m_pauseSys = false;
}

void SoundControl::StoreVolume() {
  m_originVolumeBGM = VolumeBGM();
  m_originVolumeSE = m_volumeSE;
}

// Silences both volumes without saving them; StoreVolume has to be called first for RestoreVolume
// to bring the present ones back.
void SoundControl::Vanish() {
  VolumeBGM(0);
  VolumeSE(0);
}

void SoundControl::RestoreVolume() {
  VolumeBGM(m_originVolumeBGM);
  VolumeSE(m_originVolumeSE);
}

// Sources that are sounding keep their own clips, and StopSE still finds those by name. The next
// PlayBGM loads its clip again, even for the same piece.
void SoundControl::ClearCache() {
  m_clipBGM = nullptr;
  m_clipSEList->Clear();
  m_decodedSE.clear();
}

// Music first, effects second; Unpack reads them by position.
PackArray SoundControl::Pack() const { return PackArray{PackValue(m_bMuteBGM ? 1 : 0), PackValue(m_bMuteSE ? 1 : 0)}; }

void SoundControl::Unpack(const PackArray* list) {
  if (list == nullptr) return;
  if (list->size() < 2) throw TellunTln::IO::CorruptDataError("sound mute flags: " + std::to_string(list->size()) + " values");
  // Both values are read before either is applied, so a failed conversion cannot leave one flag
  // changed and the other not. Above 0 means muted; values after the second are ignored.
  const bool bgm = PackToInt32((*list)[0]) > 0;
  const bool se = PackToInt32((*list)[1]) > 0;
  IsMuteBGM(bgm);
  IsMuteSE(se);
}
