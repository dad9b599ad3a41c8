#pragma once
// A frame-rate meter over a sliding window of samples of the frame clock. Its owner calls
// measurement() once a frame and reads the average (fps), the newest interval's rate
// (fps_last) and the lowest rate in the window (fps_min).
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/clock.h"

namespace kx::tools {

class FPSMeasurement {
 public:
  // The frame clock read by every sample: the running host's unless a test gives another.
  using FrameClock = std::function<plat::FrameTime()>;

  // One sample. Kept by value: a sample taken again later is a new one, so the first sample
  // of a measurement and the window's old samples keep the frames they were taken in.
  struct Data {
    static constexpr float DEFAULT_FPS = 60;
    float m_Time = 0;   // seconds of the sampled frame
    int m_Count = 0;    // frame count at the sample
    float m_FPS = DEFAULT_FPS;  // rate from the previous sample to this one

    void measurement(const FrameClock& clock);
    // The rate since prev, stored in m_FPS; 60 without prev (m_FPS unchanged) or when no
    // time has passed.
    float fps(const Data* prev);
  };

  explicit FPSMeasurement(int data_count, FrameClock clock = {});

  // Takes a sample; the frames since the measurement's first sample (0 when this call only
  // starts the measurement).
  int measurement();
  // The average rate over the window; 60 while there is no window (before the first
  // measurement and after reset).
  float fps() const;
  // A fresh sample's rate against data; 60 for none.
  float fps(const Data* data) const;
  float fps_last() const { return m_LastData ? m_LastData->m_FPS : Data::DEFAULT_FPS; }
  float fps_min() const { return m_MinFPS; }
  void reset();
  void start();

  const int MAX_DATACOUNT;

 private:
  FrameClock clock_;
  std::optional<Data> m_Data;
  std::optional<Data> m_LastData;
  std::deque<Data> m_DataQueue;
  std::vector<std::optional<Data>> m_DataArray;
  float m_MinFPS = Data::DEFAULT_FPS;
};

}  // namespace kx::tools
