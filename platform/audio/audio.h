#pragma once
// The host's audio player: SDL2_mixer on an SDL audio device, one per host.
//
// The device opens on first use, so a host that never sounds opens nothing. On the simulated
// clock the mixer writes through SDL's "disk" driver into a pipe that the host reads once a
// frame, exactly as many samples as the clock advanced: the real mixer then runs in step
// with simulated time (it runs ahead by what the pipe and the driver's file buffer hold, about
// 50 ms), and what it mixed can be captured for tests. After each read the frame waits until
// the mixer's thread is held by the full pipe again, so every frame sees the positions and
// levels of a mix that has gone exactly as far as the samples read: a run repeats exactly.
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace plat {
class Clock;
}

namespace plat::audio {

class AudioClip;
class AudioSource;
struct Session;

enum class AudioOutput {
  Auto,       // Simulated on the simulated clock, else Device
  Device,     // the system's audio driver; the dummy driver when none opens
  Simulated,  // the disk driver, advanced by Pump
  None,       // never opens: clips do not load, sources stay silent
};

// Samples the mixer produced, interleaved, -1..1.
struct MixedOutput {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
  size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

class Audio {
 public:
  Audio(AudioOutput mode, const Clock& clock);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Opens the device when not yet tried; false when audio is off (failure logged once).
  bool EnsureOpen();
  bool IsOpen() const;
  // The mode in use once Auto is resolved (and the dummy fallback taken).
  AudioOutput mode() const { return mode_; }
  bool UsesDummyDriver() const { return dummy_; }
  int rate() const;
  int channels() const;

  // A decoded clip (WAV or OGG Vorbis), or none for bytes that do not decode (logged).
  std::shared_ptr<AudioClip> LoadClip(const std::string& name, std::span<const uint8_t> bytes);
  // A new clip over the samples of one loaded before, without decoding again: a caller that
  // tells plays apart by their clip sees a new load. None while audio is off or when the
  // device's format is no longer the one the clip was decoded for.
  std::shared_ptr<AudioClip> Reissue(const AudioClip& clip);
  // A new source, stopped, volume 1; inert (silent, never playing) while audio is off.
  std::shared_ptr<AudioSource> CreateSource();

  // The listener's volume 0..1, applied to everything mixed.
  void SetListenerVolume(float volume);
  float listenerVolume() const { return listenerVolume_; }

  // Simulated output: lets the mixer produce output up to the clock's present time. The
  // host calls it once per frame; it does nothing in the other modes.
  void Pump();
  // Keeps every pumped sample from now on (simulated output only).
  void StartCapture();
  void StopCapture() { capturing_ = false; }
  const MixedOutput& Captured() const { return captured_; }
  // Frames pumped since the device opened.
  int64_t PumpedFrames() const { return pumped_; }

 private:
  bool Open();
  // false with the reason in error; logs nothing.
  bool OpenDevice(bool simulated, bool dummy, std::string& error);
  // Closes the disk driver's pipe and removes its folder.
  void ClosePipe();
  void Close();
  void ReadPipe(int64_t frames);
  // Waits until the mixer's thread cannot write on; when it does not come to rest within two
  // seconds that is logged and no frame waits again.
  void WaitMixerHeld();
  // The same wait read from the mixes counted below: no /proc read, and a sleep in place of
  // spinning while the thread mixes on another core. false: the model is unknown or failed.
  // readBytes: all the pipe gave so far.
  bool WaitMixerHeldCounted(int64_t readBytes);

  AudioOutput mode_;
  const Clock& clock_;
  std::shared_ptr<Session> session_;
  bool tried_ = false;
  bool dummy_ = false;
  float listenerVolume_ = 1.0f;
  // Simulated output.
  std::string pipeDir_;
  int pipeFd_ = -1;
  int pipeCapacity_ = 0;  // bytes, as the kernel sized the pipe
  std::vector<uint8_t> readBuffer_;  // kept: a frame reads about the same amount each time
  double openedAt_ = 0;
  int64_t pumped_ = 0;
  int mixerThread_ = 0;  // the driver's thread id, once found
  int mixerSyscallFd_ = -1;  // its /proc "syscall" file, open while the thread is known
  void ForgetMixerThread();
  bool heldReported_ = false;  // the wait gave up
  // Counted by the mixer's thread after every buffer it mixes; the frame sleeps on seq.
  struct MixCounter {
    std::atomic<int64_t> bytes{0};
    std::atomic<uint32_t> seq{0};
    std::atomic<uint32_t> waiting{0};
    // While a frame waits: the pipe, what it read, and how far ahead of that the thread
    // rests (the largest value: every mix wakes the frame).
    int pipeFd = -1;
    std::atomic<int64_t> read{0};
    std::atomic<int64_t> restAhead{INT64_MAX};
  };
  MixCounter mixCount_;
  // Where the thread comes to rest, learnt from waits that read its /proc file: bytes mixed
  // ahead of what reached the pipe, and the size of the write it is held in.
  int64_t heldAhead_ = 0;
  long long heldPending_ = 0;
  int heldAgreed_ = 0;       // waits in a row where both ways saw the same rest
  bool heldCounted_ = false; // the counted wait is trusted
  bool countBroken_ = false; // it was seen wrong once: only the /proc wait from then on
  bool capturing_ = false;
  MixedOutput captured_;
};

}  // namespace plat::audio
