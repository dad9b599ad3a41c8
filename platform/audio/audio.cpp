#include "platform/audio/audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_session.h"
#include "platform/audio/audio_source.h"
#include "platform/clock.h"
#include "platform/log.h"

namespace plat::audio {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 256;
constexpr int kPumpTimeoutMs = 2000;
constexpr size_t kMaxClipBytes = size_t{64} << 20;
constexpr auto kHeldTimeout = std::chrono::seconds(2);
// The counted wait is trusted once this many /proc waits in a row found the same rest, and
// checked against one again every so many waits after.
constexpr int kHeldAgreeBeforeTrust = 16;
constexpr int kHeldCheckEvery = 128;
// A thread held up longer than this (a busy machine) is left to the /proc wait.
constexpr auto kCountedTimeout = std::chrono::milliseconds(50);

// The audio driver's thread of this process: SDL names it "SDLAudioP" and the device number.
int FindMixerThread() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream comm(e.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name.rfind("SDLAudioP", 0) == 0) return std::atoi(e.path().filename().c_str());
  }
  return 0;
}

// The bytes a thread waits to write, or -1 when it is not inside a write; fd is the thread's
// open "syscall" file, read again from its start (a frame asks at least once: opening it each
// time cost more than the rest of an empty frame).
long long PendingWrite(int fd) {
  char line[256];
  const ssize_t n = fd < 0 ? -1 : ::pread(fd, line, sizeof line - 1, 0);
  if (n <= 0) return -1;
  line[n] = '\0';
  // The call's number, then its arguments in hex: the descriptor, the buffer and the count.
  char* at = line;
  char* end = nullptr;
  const long long nr = std::strtoll(at, &end, 10);
  if (end == at || nr != SYS_write) return -1;
  for (int field = 0; field < 3; ++field) {
    at = end;
    const long long v = std::strtoll(at, &end, 16);
    if (end == at) return -1;
    if (field == 2) return v;
  }
  return -1;
}

void FutexWait(std::atomic<uint32_t>& word, uint32_t seen, std::chrono::nanoseconds timeout) {
  static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
  timespec ts{static_cast<time_t>(timeout.count() / 1000000000), static_cast<long>(timeout.count() % 1000000000)};
  ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, seen, &ts, nullptr, 0);
}

void FutexWakeAll(std::atomic<uint32_t>& word) {
  ::syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, INT32_MAX, nullptr, nullptr, 0);
}

// The disk driver announces itself at the highest log priority on every open; tests open
// it many times, so its lines are dropped while the device opens.
struct QuietDiskBanner {
  QuietDiskBanner() {
    SDL_LogGetOutputFunction(&fn, &data);
    SDL_LogSetOutputFunction(&Filter, this);
  }
  ~QuietDiskBanner() { SDL_LogSetOutputFunction(fn, data); }
  static void SDLCALL Filter(void* self, int category, SDL_LogPriority priority, const char* message) {
    auto* q = static_cast<QuietDiskBanner*>(self);
    if (category == SDL_LOG_CATEGORY_AUDIO && priority == SDL_LOG_PRIORITY_CRITICAL) return;
    if (q->fn) q->fn(q->data, category, priority, message);
  }
  SDL_LogOutputFunction fn = nullptr;
  void* data = nullptr;
};

}  // namespace

Audio::Audio(AudioOutput mode, const Clock& clock)
    : mode_(mode == AudioOutput::Auto ? (clock.IsSimulated() ? AudioOutput::Simulated : AudioOutput::Device) : mode),
      clock_(clock),
      session_(std::make_shared<Session>()) {}

Audio::~Audio() { Close(); }

bool Audio::IsOpen() const { return session_->open; }
int Audio::rate() const { return session_->rate; }
int Audio::channels() const { return session_->channels; }

bool Audio::EnsureOpen() {
  if (session_->open) return true;
  if (tried_) return false;
  tried_ = true;
  return Open();
}

bool Audio::Open() {
  if (mode_ == AudioOutput::None) return false;
  std::string error;
  if (mode_ == AudioOutput::Simulated) {
    if (OpenDevice(true, false, error)) return true;
    LogError("audio: " + error + "; sound is off");
    return false;
  }
  if (OpenDevice(false, false, error)) return true;
  std::string dummyError;
  if (OpenDevice(false, true, dummyError)) {
    dummy_ = true;
    LogWarning("audio: no sound device (" + error + "); mixing into the dummy driver, nothing is heard");
    return true;
  }
  LogError("audio: " + error + "; " + dummyError + "; sound is off");
  return false;
}

void Audio::ClosePipe() {
  if (pipeFd_ >= 0) ::close(pipeFd_);
  pipeFd_ = -1;
  if (!pipeDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(pipeDir_, ec);
    pipeDir_.clear();
  }
}

bool Audio::OpenDevice(bool simulated, bool dummy, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = what;
    ClosePipe();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    return false;
  };
  if (simulated) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "kx-audio-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) return fail(std::string("no folder for the mixer's pipe: ") + std::strerror(errno));
    pipeDir_ = tmpl;
    std::string fifo = pipeDir_ + "/mix";
    if (::mkfifo(fifo.c_str(), 0600) != 0) return fail(std::string("no pipe for the mixer: ") + std::strerror(errno));
    // Opened first and without blocking, so the driver's open for writing finds a reader.
    pipeFd_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (pipeFd_ < 0) return fail(std::string("cannot read the mixer's pipe: ") + std::strerror(errno));
    // A small pipe keeps the mixer close behind the clock.
    ::fcntl(pipeFd_, F_SETPIPE_SZ, 4096);
    pipeCapacity_ = ::fcntl(pipeFd_, F_GETPIPE_SZ);
    ::setenv("SDL_DISKAUDIOFILE", fifo.c_str(), 1);
    ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "disk", SDL_HINT_OVERRIDE);
  } else if (dummy) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  }
  {
    QuietDiskBanner quiet;
    // The disk driver's thread sleeps SDL_Delay(0) between buffers, which the default timer
    // slack turns into about 80 us each, and the frame reading the pipe waited for those.
    // The thread takes its slack from the one that opens the device.
    const int slack = simulated ? ::prctl(PR_GET_TIMERSLACK) : -1;
    if (slack > 1) ::prctl(PR_SET_TIMERSLACK, 1UL);
    struct RestoreSlack {
      int slack;
      ~RestoreSlack() {
        if (slack > 1) ::prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(slack));
      }
    } restore{slack};
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the host takes them (plat::QuitSignals)
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("no audio driver: ") + SDL_GetError());
    Mix_Init(MIX_INIT_OGG);
    int allowed = simulated ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE;
    mixCount_.bytes = 0;
    mixCount_.seq = 0;
    mixCount_.pipeFd = pipeFd_;
    mixCount_.restAhead = INT64_MAX;
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, allowed) != 0) {
      std::string err = Mix_GetError();
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return fail("cannot open the mixer: " + err);
    }
    // Buffers mixed before this are not counted: the rest the waits learn includes them.
    if (simulated)
      Mix_SetPostMix(
          [](void* udata, Uint8*, int len) {
            auto& c = *static_cast<MixCounter*>(udata);
            c.bytes.fetch_add(len);
            c.seq.fetch_add(1);
            if (c.waiting.load() == 0) return;
            // Woken only where it may rest, not on each of the buffers before.
            const int64_t rest = c.restAhead.load();
            int queued = 0;
            if (rest != INT64_MAX && ::ioctl(c.pipeFd, FIONREAD, &queued) == 0 &&
                c.bytes.load() - (c.read.load() + queued) < rest)
              return;
            FutexWakeAll(c.seq);
          },
          &mixCount_);
  }
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  // The driver holds the pipe open now: its folder goes at once, so a run that is killed
  // leaves nothing in the temporary folder.
  if (simulated && !pipeDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(pipeDir_, ec);
    pipeDir_.clear();
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&rate, &format, &channels);
  session_->rate = rate;
  session_->channels = channels;
  session_->open = true;
  ++session_->generation;
  session_->owners.clear();
  session_->states.clear();
  Mix_AllocateChannels(0);
  Mix_MasterVolume(static_cast<int>(std::lround(listenerVolume_ * MIX_MAX_VOLUME)));
  openedAt_ = clock_.Now();
  pumped_ = 0;
  ForgetMixerThread();
  return true;
}

void Audio::ForgetMixerThread() {
  if (mixerSyscallFd_ >= 0) ::close(mixerSyscallFd_);
  mixerSyscallFd_ = -1;
  mixerThread_ = 0;
  heldAhead_ = 0;
  heldPending_ = 0;
  heldAgreed_ = 0;
  heldCounted_ = false;
}

void Audio::Close() {
  ForgetMixerThread();
  if (!session_->open) return;
  session_->open = false;
  Mix_HaltChannel(-1);
  // The counter outlives no open device: the hook is the mixer's, not this player's.
  Mix_SetPostMix(nullptr, nullptr);
  // The mixing thread may be blocked writing into the pipe: keep reading until the device
  // has closed its end, so it can finish.
  std::atomic<bool> closed{false};
  std::thread drain;
  if (pipeFd_ >= 0) {
    drain = std::thread([fd = pipeFd_, &closed] {
      char buf[4096];
      for (;;) {
        pollfd p{fd, POLLIN, 0};
        int r = ::poll(&p, 1, 50);
        if (r > 0) {
          ssize_t n = ::read(fd, buf, sizeof buf);
          if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
        } else if (closed.load()) {
          break;
        }
      }
    });
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  closed = true;
  if (drain.joinable()) drain.join();
  ClosePipe();
}

std::shared_ptr<AudioClip> Audio::LoadClip(const std::string& name, std::span<const uint8_t> bytes) {
  if (!EnsureOpen()) return nullptr;
  if (bytes.empty() || bytes.size() > kMaxClipBytes) {
    LogError("audio: clip " + name + " has " + std::to_string(bytes.size()) + " bytes; not loaded");
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (chunk == nullptr) {
    LogError("audio: clip " + name + " does not decode: " + Mix_GetError());
    return nullptr;
  }
  auto pcm = std::make_shared<const std::vector<uint8_t>>(chunk->abuf, chunk->abuf + chunk->alen);
  Mix_FreeChunk(chunk);
  return std::shared_ptr<AudioClip>(new AudioClip(name, std::move(pcm), session_->rate, session_->channels));
}

std::shared_ptr<AudioClip> Audio::Reissue(const AudioClip& clip) {
  if (!session_->open || clip.frequency() != session_->rate || clip.channels() != session_->channels) return nullptr;
  return std::shared_ptr<AudioClip>(new AudioClip(clip.name(), clip.pcm_, clip.frequency(), clip.channels()));
}

std::shared_ptr<AudioSource> Audio::CreateSource() {
  EnsureOpen();
  return std::shared_ptr<AudioSource>(new AudioSource(session_));
}

void Audio::SetListenerVolume(float volume) {
  listenerVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  session_->listener = listenerVolume_;
  if (session_->open) Mix_MasterVolume(static_cast<int>(std::lround(listenerVolume_ * MIX_MAX_VOLUME)));
}

void Audio::StartCapture() {
  capturing_ = true;
  captured_.rate = session_->rate;
  captured_.channels = session_->channels;
  captured_.samples.clear();
}

void Audio::Pump() {
  if (!session_->open || pipeFd_ < 0) return;
  int64_t target = static_cast<int64_t>(std::llround((clock_.Now() - openedAt_) * session_->rate));
  if (target > pumped_) ReadPipe(target - pumped_);
  WaitMixerHeld();
}

void Audio::WaitMixerHeld() {
  // Once the thread was not seen at rest the frames stop waiting for it: they go on as before.
  if (!session_->open || pipeFd_ < 0 || heldReported_) return;
  if (heldCounted_ && !countBroken_ && ++heldAgreed_ % kHeldCheckEvery != 0 &&
      WaitMixerHeldCounted(pumped_ * session_->BytesPerFrame()))
    return;
  const int capacity = pipeCapacity_;
  const auto deadline = std::chrono::steady_clock::now() + kHeldTimeout;
  for (;;) {
    if (mixerThread_ == 0) {
      mixerThread_ = FindMixerThread();
      if (mixerThread_ != 0)
        mixerSyscallFd_ = ::open(("/proc/self/task/" + std::to_string(mixerThread_) + "/syscall").c_str(),
                                 O_RDONLY | O_CLOEXEC);
    }
    if (mixerThread_ != 0) {
      const long long pending = PendingWrite(mixerSyscallFd_);
      int queued = 0;
      // Only this frame reads the pipe: a write that does not fit stays where it is.
      if (pending > 0 && ::ioctl(pipeFd_, FIONREAD, &queued) == 0 && queued + pending > capacity) {
        const int64_t ahead = mixCount_.bytes.load() - (pumped_ * session_->BytesPerFrame() + queued);
        if (heldCounted_) {
          if (ahead != heldAhead_ || pending != heldPending_) {
            LogWarning("audio: the mixer's thread came to rest elsewhere than counted; waiting on its /proc file from now on");
            countBroken_ = true;
          }
        } else if (heldAgreed_ > 0 && ahead == heldAhead_ && pending == heldPending_) {
          heldCounted_ = ++heldAgreed_ >= kHeldAgreeBeforeTrust;
        } else {
          heldAhead_ = ahead;
          heldPending_ = pending;
          heldAgreed_ = 1;
        }
        return;
      }
    }
    if (std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::yield();
  }
  LogWarning("audio: the mixer's thread did not come to rest on the pipe; positions may vary from run to run");
  heldReported_ = true;
}

bool Audio::WaitMixerHeldCounted(int64_t read) {
  const auto deadline = std::chrono::steady_clock::now() + kCountedTimeout;
  for (;;) {
    // The mixed count before the pipe's: a write between the two only makes the thread look
    // further from rest than it is.
    const uint32_t seen = mixCount_.seq.load();
    const int64_t mixed = mixCount_.bytes.load();
    int queued = 0;
    if (::ioctl(pipeFd_, FIONREAD, &queued) != 0) return false;
    const int64_t ahead = mixed - (read + queued);
    // Mixed as far as it can, and the write it is in (or about to be in) does not fit.
    if (ahead == heldAhead_ && queued + heldPending_ > pipeCapacity_) return true;
    if (ahead > heldAhead_) {
      LogWarning("audio: the mixer's thread went past its counted rest; waiting on its /proc file from now on");
      countBroken_ = true;
      return false;
    }
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= left.zero()) return false;
    mixCount_.read.store(read);
    mixCount_.restAhead.store(heldAhead_);
    mixCount_.waiting.store(1);
    if (mixCount_.seq.load() == seen) FutexWait(mixCount_.seq, seen, left);
    mixCount_.waiting.store(0);
  }
}

void Audio::ReadPipe(int64_t frames) {
  const size_t want = static_cast<size_t>(frames) * static_cast<size_t>(session_->BytesPerFrame());
  std::vector<uint8_t>& buf = readBuffer_;
  buf.resize(want);
  size_t got = 0;
  while (got < want) {
    // Read first: the mixer is held on a full pipe, so there is mostly something to read
    // and the wait for it is seldom needed.
    ssize_t n = ::read(pipeFd_, buf.data() + got, want - got);
    if (n > 0) {
      got += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The thread fills the pipe again on its way to rest: one sleep until it gets there,
      // not one for the write and another for the rest.
      if (heldCounted_ && !countBroken_ && !heldReported_ &&
          WaitMixerHeldCounted(pumped_ * session_->BytesPerFrame() + static_cast<int64_t>(got))) {
        n = ::read(pipeFd_, buf.data() + got, want - got);
        if (n > 0) {
          got += static_cast<size_t>(n);
          continue;
        }
      }
      pollfd p{pipeFd_, POLLIN, 0};
      if (::poll(&p, 1, kPumpTimeoutMs) > 0) continue;
    }
    LogError("audio: the mixer stopped producing output; sound is off");
    Close();
    return;
  }
  pumped_ += frames;
  if (capturing_) {
    size_t old = captured_.samples.size();
    captured_.samples.resize(old + want / 2);
    for (size_t i = 0; i < want / 2; ++i) {
      int16_t s;
      std::memcpy(&s, &buf[i * 2], 2);
      captured_.samples[old + i] = s / 32768.0f;
    }
  }
}

}  // namespace plat::audio
