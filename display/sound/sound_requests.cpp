/*
 * Passes the engine's sound requests to the live SoundControl, turning frames into seconds and
 * engine volumes into fractions. It also keeps the engine's own record of the current piece, its
 * volume and a status byte, and a nonzero bgm_save_flag freezes most of that record. SoundMain16ms
 * is the regular tick: it ends a system pause, lets the service check the music, then copies the
 * status back. Without a live service the sound calls are skipped, but the record is still kept.
 */
#include "display/sound/sound_requests.h"

#include <stdexcept>

#include "display/sound/sound_control.h"

namespace {

// Fetched anew for each request, because the service can be created or destroyed between them.
SoundControl* Service() { return SoundControl::SharedInstance; }

// Frames of 1/60 second to the service's seconds.
float Seconds(uint32_t frames) { return static_cast<float>(frames) / 60.0f; }

constexpr uint32_t kLastPlayableSe = 206;

}  // namespace

// Just the low 16 bits of the frame count are used: 65596 becomes 60, a fade of one second.
void KorvexSystemLayerSound::SoundStopOnlyBgm(uint32_t frame) {
  if (auto* s = Service()) s->PauseBGM(Seconds(frame % 65536), true);
}

void KorvexSystemLayerSound::SoundLoadBgms(std::span<const uint32_t> ids) {
  if (auto* s = Service()) s->LoadBgmDatas(ids);
}

void KorvexSystemLayerSound::SoundBgmExec() {
  if (auto* s = Service()) s->SoundBgmExec();
}

// Moves a tick back to the start of its block; five entries bound four blocks. With the row 0,
// 100, 200, 300, 400 a tick of 130 gives 100. A tick at or past the last entry, or a row that is
// too short, returns the tick unchanged.
uint16_t MixerBlockStart(uint16_t tick, std::span<const uint16_t> row) {
  if (row.size() < 5) return tick;
  for (size_t i = 0; i < 4; ++i)
    if (tick < row[i + 1]) return row[i];
  return tick;
}

// The pointers are tested once here and then used without a test, so the fields must outlive this
// object.
KorvexSound::KorvexSound(SoundRequestFields fields) : f_(fields) {
  if (!f_.bgm_now || !f_.bgm_vol || !f_.bgm_save_flag || !f_.sound_status || !f_.status_flag0 || !f_.systemPaused)
    throw std::invalid_argument("sound requests need every engine field bound");
}

void KorvexSound::Se_play(uint32_t se_no) {
  if (se_no < 1 || se_no > kLastPlayableSe) return;
  if (auto* s = Service()) s->PlaySE(se_no, 0.0f, false);
}

void KorvexSound::Se_fadein(uint32_t se_no, uint32_t time) {
  if (se_no < 1 || se_no > kLastPlayableSe) return;
  if (auto* s = Service()) s->PlaySE(se_no, Seconds(time), false);
}

void KorvexSound::Se_stop(uint32_t se_no, uint32_t time) {
  if (se_no > kLastPlayableSe) return;
  if (auto* s = Service()) s->StopSE(se_no, Seconds(time));
}

void KorvexSound::Se_stop_all(uint32_t time) {
  // Frames, like Se_stop.
  if (auto* s = Service()) s->StopSEAll(Seconds(time));
}

void KorvexSound::Bgm_stop() {
  if (auto* s = Service()) s->StopBGM();
}

// Halves 0 to 256 into 0 to 127, with 256 and above held at 127; 128 gives 64.
int KorvexSound::convertVolume(uint32_t vol) { return vol >= 256 ? 127 : static_cast<int>(vol / 2); }

void KorvexSound::bgmRequest(uint32_t bgm_no, uint32_t time, uint32_t vol) {
  if (bgm_no >= BGM_REGIST_NUM) return;
  const int c = convertVolume(vol);
  if (auto* s = Service()) s->PlayBGM(bgm_no, static_cast<float>(c) / 127.0f, Seconds(time));
  // The piece plays either way; a nonzero flag just keeps the saved number and volume from being
  // replaced.
  if (*f_.bgm_save_flag == 0) {
    *f_.bgm_now = static_cast<uint8_t>(bgm_no);
    *f_.bgm_vol = static_cast<int16_t>(c);
  }
}

uint32_t KorvexSound::getBgmStatus() const {
  auto* s = Service();
  return s ? s->GetStatusBGM() : SOUND_STATUS_STOPPED;
}

uint8_t KorvexSound::convertBgmStatus(uint32_t status) {
  switch (status) {
    case SOUND_STATUS_STOPPED: return SNDST_STOP;
    case SOUND_STATUS_PLAYING: return SNDST_PLAY;
    case SOUND_STATUS_FADEIN: return SNDST_FADEIN;
    case SOUND_STATUS_FADEOUT: return SNDST_FADEOUT;
    case SOUND_STATUS_VOLUME_MOVE: return SNDST_PLAY;
    case SOUND_STATUS_PAUSING: return SNDST_FADEOUT;
    case SOUND_STATUS_PAUSEED: return SNDST_PAUSE;
    case SOUND_STATUS_PAUSE_END: return SNDST_FADEIN;
    default: return SNDST_STOP;
  }
}

uint8_t KorvexSound::convertBgmStatus() const { return convertBgmStatus(getBgmStatus()); }

void KorvexSound::bgmPause(uint32_t time) {
  if (*f_.bgm_now >= BGM_REGIST_NUM) return;
  // A recorded volume of 0 makes Bgm_fadein2 do nothing until a continue or a new request sets it
  // again.
  if (*f_.bgm_save_flag == 0) *f_.bgm_vol = 0;
  if (auto* s = Service()) s->PauseBGM(Seconds(time), false);
}

void KorvexSound::bgmContinue(uint32_t time) {
  if (*f_.bgm_now >= BGM_REGIST_NUM) return;
  if (*f_.bgm_save_flag == 0) *f_.bgm_vol = 127;
  if (auto* s = Service()) s->ContinueBGM(Seconds(time));
}

// 254 asks for no change and 255 resumes the current piece. For other numbers the recorded volume
// is doubled because bgmRequest halves it: 64 becomes 128 and comes out as 64 again.
void KorvexSound::Bgm_fadein2(uint32_t time, uint32_t bgm_no) {
  if (bgm_no == 254 || *f_.bgm_vol == 0 || *f_.sound_status == SNDST_STOP) return;
  if (bgm_no == 255) {
    bgmContinue(time);
    return;
  }
  bgmRequest(bgm_no, time, static_cast<uint32_t>(*f_.bgm_vol) * 2);
}

void KorvexSound::Bgm_pause_sys(bool bPause) {
  // The resume is the sound tick's: it continues the music on the first logical frame after.
  if (!bPause) return;
  // The mixer goes first, so that its status is settled before PauseSysBGM decides whether there
  // is music to pause.
  if (*f_.status_flag0 & STSF_MIXER_MOVE) Sw_Mixer_StopBgm();
  if (auto* s = Service()) s->PauseSysBGM();
  *f_.systemPaused = true;
}

// Acts just while the mixer's step is 1, and moves the saved tick to its block start so that play
// resumes on a boundary.
void KorvexSound::Sw_Mixer_StopBgm() {
  if (!mixer_.topRno1 || mixer_.topRno1() != 1) return;
  if (mixer_.buttonCellIdx) *mixer_.buttonCellIdx = 14;
  if (mixer_.tickCtrBak && mixer_.tickRow) *mixer_.tickCtrBak = MixerBlockStart(*mixer_.tickCtrBak, mixer_.tickRow());
  if (mixer_.mixerBgmStop) {
    mixer_.mixerBgmStop(0);
  } else {
    // What the mixer's own pause does: the part tracks pause and the status reads stopped.
    if (auto* s = Service()) s->PauseMixerBGM();
    *f_.sound_status = SNDST_STOP;
  }
}

// The order matters: resuming comes before the check for ended music, and the status is copied
// last so that it shows this tick's result.
void KorvexSound::SoundMain16ms() {
  auto* s = Service();
  if (*f_.systemPaused) {
    if (s) s->ContinueSysBGM();
    *f_.systemPaused = false;
  }
  if (s) s->SoundBgmExec();
  if (*f_.bgm_save_flag == 0) *f_.sound_status = convertBgmStatus();
}
