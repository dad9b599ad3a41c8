#pragma once
// A decoded sound clip in the mixer's output format. The clip owns its samples, so it
// stays valid whatever happens to the device it was decoded for.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::audio {

struct ChunkHandle;

class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int frequency() const { return rate_; }
  int channels() const { return channels_; }
  int64_t frames() const { return frames_; }
  double length() const { return rate_ > 0 ? static_cast<double>(frames_) / rate_ : 0.0; }
  // Decoding is done when the clip is made, so a clip's data is always loaded.
  bool IsLoaded() const { return true; }
  // Every sample, interleaved, -1..1.
  std::vector<float> GetData() const;

  // Mixer side (platform/audio only).
  const ChunkHandle& chunk() const { return *chunk_; }
  const std::vector<uint8_t>& pcm() const { return *pcm_; }

 private:
  friend class Audio;
  // Clips made again from one decode share its samples.
  AudioClip(std::string name, std::shared_ptr<const std::vector<uint8_t>> pcm, int rate, int channels);
  std::string name_;
  std::shared_ptr<const std::vector<uint8_t>> pcm_;  // signed 16-bit, interleaved
  int rate_;
  int channels_;
  int64_t frames_;
  std::unique_ptr<ChunkHandle> chunk_;
};

}  // namespace plat::audio
