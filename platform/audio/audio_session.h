#pragma once
// Mixer-side state shared by an Audio and the clips and sources made from it (platform/audio
// only: it includes SDL_mixer).
#include <SDL2/SDL_mixer.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat::audio {

class AudioSource;

struct ChunkHandle {
  Mix_Chunk chunk{};
};

// What the mixing thread records for one channel while it plays.
struct ChannelState {
  static constexpr int kRingFrames = 4096;
  explicit ChannelState(int outChannels) : channels(outChannels), ring(static_cast<size_t>(kRingFrames * outChannels)) {}
  void Reset();

  const int channels;
  std::atomic<int64_t> mixed{0};  // frames mixed since the play began
  std::mutex mu;                  // guards ring, head and filled
  std::vector<float> ring;        // the last kRingFrames frames, before volume
  int head = 0;                   // next frame to write
  int filled = 0;                 // frames of ring written since the play began; the rest read as silence
};

struct Session {
  bool open = false;  // false once the device closed: every source is inert from then on
  // Counts the opens: a channel number taken before a close means nothing after the reopen.
  std::uint64_t generation = 0;
  int rate = 0;
  int channels = 0;
  float listener = 1.0f;
  std::vector<std::unique_ptr<ChannelState>> states;
  std::vector<const AudioSource*> owners;

  int BytesPerFrame() const { return 2 * channels; }
  // A mixer channel of its own for the source, allocating more when all are taken.
  int Acquire(const AudioSource* owner);
  void Release(int channel);
};

// Returns once a mix in progress has finished: some of the mixer's calls (pause) do not wait
// for its lock, so a channel could otherwise mix one buffer more after them.
void MixerFence();

// Mixer effect that counts and keeps what a channel mixed.
void SDLCALL RecordEffect(int channel, void* stream, int len, void* udata);

}  // namespace plat::audio
