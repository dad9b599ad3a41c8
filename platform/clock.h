#pragma once
// The one clock the host reads. Tests use the simulated one, so N frames are exactly reproducible.
#include <chrono>
#include <ctime>

namespace plat {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since an arbitrary origin, never decreasing.
  virtual double Now() const = 0;
  virtual bool IsSimulated() const = 0;
};

class SystemClock final : public Clock {
 public:
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
  }
  bool IsSimulated() const override { return false; }

 private:
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

class SimulatedClock final : public Clock {
 public:
  double Now() const override { return now_; }
  bool IsSimulated() const override { return true; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0.0;
};

// The date and time of day, for what the game stores and shows.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual std::chrono::system_clock::time_point Now() const = 0;
  // t in the time zone of the run.
  virtual std::tm ToLocal(std::time_t t) const = 0;
};

// The system's time in the machine's time zone.
class SystemWallClock final : public WallClock {
 public:
  std::chrono::system_clock::time_point Now() const override { return std::chrono::system_clock::now(); }
  std::tm ToLocal(std::time_t t) const override {
    std::tm out{};
    localtime_r(&t, &out);
    return out;
  }
};

// A fixed start moved on by a clock, in UTC: a run on a simulated clock stores the same dates
// on every machine.
class SimulatedWallClock final : public WallClock {
 public:
  SimulatedWallClock(const Clock& clock, std::chrono::system_clock::time_point start) : clock_(&clock), start_(start) {}
  std::chrono::system_clock::time_point Now() const override {
    // Rounded to the microsecond: sixty steps of 1/60 s make exactly one second.
    return start_ + std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(clock_->Now()));
  }
  std::tm ToLocal(std::time_t t) const override {
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
  }

 private:
  const Clock* clock_;
  std::chrono::system_clock::time_point start_;
};

// Per displayed frame, as game code sees it.
struct FrameTime {
  double time = 0.0;               // scaled seconds since start
  double deltaTime = 0.0;          // scaled seconds of this frame
  double unscaledTime = 0.0;       // real seconds since start
  double unscaledDeltaTime = 0.0;
  double timeScale = 1.0;
  unsigned long long frameCount = 0;  // displayed frames completed before this one
};

// Measures real seconds on the host's clock.
class Stopwatch {
 public:
  explicit Stopwatch(const Clock& clock) : clock_(&clock) {}
  void Start() { start_ = clock_->Now(); running_ = true; }
  void Stop() { if (running_) { acc_ += clock_->Now() - start_; running_ = false; } }
  void Reset() { acc_ = 0.0; running_ = false; }
  double ElapsedSeconds() const { return acc_ + (running_ ? clock_->Now() - start_ : 0.0); }
  bool IsRunning() const { return running_; }

 private:
  const Clock* clock_;
  double start_ = 0.0;
  double acc_ = 0.0;
  bool running_ = false;
};

}  // namespace plat
