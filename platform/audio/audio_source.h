#pragma once
// One voice of the mixer: plays a clip with a volume, mute, loop, pause and a play position.
// A source holds a mixer channel from Play until Stop or its destruction.
#include <cstdint>
#include <memory>
#include <span>

namespace plat::audio {

class AudioClip;
struct Session;
struct ChunkHandle;

class AudioSource {
 public:
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A new clip stops the source.
  void SetClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float v);
  bool mute() const { return mute_; }
  void SetMute(bool m);
  bool loop() const { return loop_; }
  void SetLoop(bool l);

  // Starts from the set position (0 unless SetTime was called); nothing without a clip.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Playing and not paused.
  bool isPlaying() const;
  bool isPaused() const { return paused_; }

  // Play position in seconds and in sample frames. A seek while playing or paused goes on
  // from there (a looping source plays the rest of its clip once, then stops).
  double time() const;
  int64_t timeSamples() const;
  void SetTime(double seconds);

  // The most recent out.size() samples of one output channel as mixed, volume applied,
  // oldest first; zeros where nothing was mixed.
  void GetOutputData(std::span<float> out, int channel) const;

 private:
  friend class Audio;
  explicit AudioSource(std::shared_ptr<Session> session);
  void ApplyVolume();
  void StartAt(int64_t frame);
  void ReleaseChannel();
  // A channel of the mixer as it is open now (one taken before a close is not).
  bool HoldsChannel() const;

  std::shared_ptr<Session> session_;
  std::shared_ptr<AudioClip> clip_;
  std::unique_ptr<ChunkHandle> view_;  // the clip from a seek offset
  float volume_ = 1.0f;
  bool mute_ = false;
  bool loop_ = false;
  bool paused_ = false;
  int channel_ = -1;
  std::uint64_t generation_ = 0;  // the session's open that channel_ belongs to
  int64_t startFrame_ = 0;    // clip frame the present play began at
  int64_t pendingFrame_ = 0;  // position set while stopped
};

}  // namespace plat::audio
