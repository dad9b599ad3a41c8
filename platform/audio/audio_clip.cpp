/*
 * Wraps shared 16-bit samples in a mixer chunk that points straight into them, without a copy, and
 * converts them to floats on request.
 */
#include "platform/audio/audio_clip.h"

#include <cstring>

#include "platform/audio/audio_session.h"

namespace plat::audio {

// frames_ reads the member pcm_, since the parameter is already moved from; 400 stereo bytes make
// 100 frames.
AudioClip::AudioClip(std::string name, std::shared_ptr<const std::vector<uint8_t>> pcm, int rate, int channels)
    : name_(std::move(name)),
      pcm_(std::move(pcm)),
      rate_(rate),
      channels_(channels),
      frames_(channels > 0 ? static_cast<int64_t>(pcm_->size() / (2 * static_cast<size_t>(channels))) : 0),
      chunk_(std::make_unique<ChunkHandle>()) {
  // Not allocated by the mixer: the clip frees its own samples. The mixer only reads them.
  chunk_->chunk.allocated = 0;
  chunk_->chunk.abuf = const_cast<uint8_t*>(pcm_->data());
  chunk_->chunk.alen = static_cast<Uint32>(pcm_->size());
  chunk_->chunk.volume = MIX_MAX_VOLUME;
}

// Defined here because unique_ptr needs the complete ChunkHandle to delete it.
AudioClip::~AudioClip() = default;

std::vector<float> AudioClip::GetData() const {
  const std::vector<uint8_t>& pcm = *pcm_;
  std::vector<float> out(pcm.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    int16_t s;
    std::memcpy(&s, &pcm[i * 2], 2);
    // -32768 gives exactly -1, 32767 just under 1.
    out[i] = s / 32768.0f;
  }
  return out;
}

}  // namespace plat::audio
