#include "platform/audio/audio_session.h"

#include <algorithm>
#include <cstdint>

namespace plat::audio {

void ChannelState::Reset() {
  // Not cleared: a start is every sound effect's, and what was not written since reads as silence.
  std::lock_guard lock(mu);
  head = 0;
  filled = 0;
  mixed.store(0);
}

int Session::Acquire(const AudioSource* owner) {
  for (size_t i = 0; i < owners.size(); ++i) {
    if (owners[i] == nullptr) {
      owners[i] = owner;
      return static_cast<int>(i);
    }
  }
  size_t old = owners.size();
  size_t grown = std::max<size_t>(32, old * 2);
  Mix_AllocateChannels(static_cast<int>(grown));
  owners.resize(grown, nullptr);
  for (size_t i = old; i < grown; ++i) states.push_back(std::make_unique<ChannelState>(channels));
  owners[old] = owner;
  return static_cast<int>(old);
}

void Session::Release(int channel) {
  if (channel >= 0 && static_cast<size_t>(channel) < owners.size()) owners[static_cast<size_t>(channel)] = nullptr;
}

namespace {
void SDLCALL NeverRegistered(int, void*, int, void*) {}
}  // namespace

void MixerFence() {
  // Removing an effect takes the mixer's lock; this one is never there, so nothing changes.
  Mix_UnregisterEffect(MIX_CHANNEL_POST, NeverRegistered);
}

void SDLCALL RecordEffect(int /*channel*/, void* stream, int len, void* udata) {
  auto* st = static_cast<ChannelState*>(udata);
  const auto* s = static_cast<const int16_t*>(stream);
  const int frames = len / (2 * st->channels);
  {
    std::lock_guard lock(st->mu);
    for (int f = 0; f < frames; ++f) {
      float* dst = &st->ring[static_cast<size_t>(st->head * st->channels)];
      for (int c = 0; c < st->channels; ++c) dst[c] = s[f * st->channels + c] / 32768.0f;
      st->head = (st->head + 1) % ChannelState::kRingFrames;
    }
    st->filled = std::min(st->filled + frames, ChannelState::kRingFrames);
  }
  st->mixed.fetch_add(frames);
}

}  // namespace plat::audio
