/*
 * Plays one clip through one SDL_mixer channel of a shared session and works out the play position
 * from the count of mixed frames. Play, and a seek during play, go through StartAt, which takes a
 * channel or reuses the held one, registers the recorder and starts the chunk. The session can
 * close and reopen under a source, so HoldsChannel is asked before the channel is touched. While
 * nothing plays, pendingFrame_ holds the position for the next Play.
 */
#include "platform/audio/audio_source.h"

#include <SDL2/SDL_timer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_session.h"

namespace plat::audio {

namespace {

void PauseChannel(int channel) {
  Mix_Pause(channel);
  // The mixer marks a pause with the tick count, which reads 0 in SDL's first millisecond.
  if (Mix_Paused(channel) == 0) {
    SDL_Delay(1);
    Mix_Pause(channel);
  }
  MixerFence();
}

}  // namespace

AudioSource::AudioSource(std::shared_ptr<Session> session) : session_(std::move(session)) {}

AudioSource::~AudioSource() { ReleaseChannel(); }

// After a reopen the old number may belong to another source, whose sound must not be halted or
// changed from here.
bool AudioSource::HoldsChannel() const {
  return channel_ >= 0 && session_->open && generation_ == session_->generation;
}

void AudioSource::ReleaseChannel() {
  if (HoldsChannel()) {
    Mix_HaltChannel(channel_);
    Mix_UnregisterAllEffects(channel_);
    session_->Release(channel_);
  }
  channel_ = -1;
  view_.reset();
  paused_ = false;
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

// The channel already has an unchanged setting (every start applies it): each change takes the
// mixer's lock, and the sound service sets every live effect's volume at every play.
void AudioSource::SetVolume(float v) {
  // std::clamp hands NaN back, and NaN equals nothing, so it becomes silence first.
  const float to = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  if (to == volume_) return;
  volume_ = to;
  ApplyVolume();
}

void AudioSource::SetMute(bool m) {
  if (m == mute_) return;
  mute_ = m;
  ApplyVolume();
}

void AudioSource::SetLoop(bool l) { loop_ = l; }

void AudioSource::ApplyVolume() {
  if (!HoldsChannel()) return;
  Mix_Volume(channel_, mute_ ? 0 : static_cast<int>(std::lround(volume_ * MIX_MAX_VOLUME)));
}

bool AudioSource::isPlaying() const {
  // Mix_Playing also counts a paused channel, hence the separate flag.
  return HoldsChannel() && !paused_ && Mix_Playing(channel_) != 0;
}

void AudioSource::StartAt(int64_t frame) {
  if (HoldsChannel()) {
    Mix_HaltChannel(channel_);
    Mix_UnregisterAllEffects(channel_);
  } else {
    // A channel handed out is idle without effects: new, or halted and cleared by its release.
    channel_ = session_->Acquire(this);
    generation_ = session_->generation;
  }
  // The recorder goes on before the play starts, so the mixing thread counts every frame.
  ChannelState& st = *session_->states[static_cast<size_t>(channel_)];
  st.Reset();
  Mix_RegisterEffect(channel_, RecordEffect, nullptr, &st);
  Mix_Chunk* chunk = const_cast<Mix_Chunk*>(&clip_->chunk().chunk);
  int loops = loop_ ? -1 : 0;
  // The old view may go only now that the channel is halted, as the mixer was reading through it.
  view_.reset();
  if (frame > 0) {
    // With 4 bytes a frame, frame 1000 starts at byte 4000 and the view is 4000 bytes shorter than
    // the clip.
    const size_t offset = static_cast<size_t>(frame) * static_cast<size_t>(session_->BytesPerFrame());
    view_ = std::make_unique<ChunkHandle>();
    // The samples stay the clip's: 0 tells SDL_mixer not to free them with the chunk.
    view_->chunk.allocated = 0;
    view_->chunk.abuf = chunk->abuf + offset;
    view_->chunk.alen = static_cast<Uint32>(chunk->alen - offset);
    view_->chunk.volume = MIX_MAX_VOLUME;
    chunk = &view_->chunk;
    // A loop here would repeat only the tail after the offset.
    loops = 0;
  }
  startFrame_ = frame;
  paused_ = false;
  ApplyVolume();
  Mix_PlayChannel(channel_, chunk, loops);
}

void AudioSource::Play() {
  if (!clip_ || !session_->open || clip_->frames() == 0) return;
  bool active = HoldsChannel() && Mix_Playing(channel_) != 0;
  // Read before StartAt resets the state. A paused channel is still active, so Play goes on from
  // the paused position.
  int64_t from = active ? timeSamples() : pendingFrame_;
  if (from < 0 || from >= clip_->frames()) from = 0;
  pendingFrame_ = 0;
  StartAt(from);
}

void AudioSource::Stop() {
  ReleaseChannel();
  pendingFrame_ = 0;
}

void AudioSource::Pause() {
  if (!HoldsChannel()) return;
  if (Mix_Playing(channel_) == 0) return;
  PauseChannel(channel_);
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (HoldsChannel()) Mix_Resume(channel_);
}

int64_t AudioSource::timeSamples() const {
  if (!clip_ || !HoldsChannel() || Mix_Playing(channel_) == 0) return pendingFrame_;
  int64_t f = startFrame_ + session_->states[static_cast<size_t>(channel_)]->mixed.load();
  // The count runs on over the loops: 2500 frames mixed of a 1000-frame clip is position 500.
  if (loop_ && !view_ && clip_->frames() > 0) return f % clip_->frames();
  return std::min(f, clip_->frames());
}

double AudioSource::time() const {
  return session_->rate > 0 ? static_cast<double>(timeSamples()) / session_->rate : 0.0;
}

void AudioSource::SetTime(double seconds) {
  if (!clip_ || !session_->open) return;
  int64_t frame = std::isnan(seconds) ? 0 : static_cast<int64_t>(std::max(0.0, seconds) * session_->rate);
  if (frame >= clip_->frames()) frame = clip_->frames() > 0 ? clip_->frames() - 1 : 0;
  bool active = HoldsChannel() && Mix_Playing(channel_) != 0;
  if (!active) {
    pendingFrame_ = frame;
    return;
  }
  // Saved because StartAt clears the flag.
  bool wasPaused = paused_;
  StartAt(frame);
  if (wasPaused) {
    PauseChannel(channel_);
    paused_ = true;
  }
}

void AudioSource::GetOutputData(std::span<float> out, int channel) const {
  std::fill(out.begin(), out.end(), 0.0f);
  if (!HoldsChannel() || channel < 0 || channel >= session_->channels) return;
  ChannelState& st = *session_->states[static_cast<size_t>(channel_)];
  const float gain = (mute_ ? 0.0f : volume_) * session_->listener;
  const int n = static_cast<int>(std::min<size_t>(out.size(), ChannelState::kRingFrames));
  std::lock_guard lock(st.mu);
  // With 512 samples asked for and 100 recorded, i starts at 412 and the first 412 stay zero.
  for (int i = std::max(0, n - st.filled); i < n; ++i) {
    // The last i gives head - 1, the newest frame; adding the ring size keeps the remainder from
    // going negative.
    int frame = (st.head - n + i + ChannelState::kRingFrames) % ChannelState::kRingFrames;
    out[out.size() - static_cast<size_t>(n) + static_cast<size_t>(i)] =
        st.ring[static_cast<size_t>(frame * st.channels + channel)] * gain;
  }
}

}  // namespace plat::audio
