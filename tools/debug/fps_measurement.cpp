/*
 * Turns samples of the frame clock into rates, as frames passed over seconds passed between two
 * samples. The first measurement() only starts the window; later ones append a sample, drop the
 * oldest once the window is full and work out the lowest rate again.
 */
#include "tools/debug/fps_measurement.h"

#include <algorithm>
#include <limits>

#include "platform/host.h"

namespace kx::tools {

void FPSMeasurement::Data::measurement(const FrameClock& clock) {
  const plat::FrameTime t = clock();
  m_Time = static_cast<float>(t.time);
  m_Count = static_cast<int>(t.frameCount);
  m_FPS = DEFAULT_FPS;
}

float FPSMeasurement::Data::fps(const Data* prev) {
  if (prev == nullptr) return DEFAULT_FPS;
  // Counts 100 and 130 at 2.0 s and 2.5 s give 30 / 0.5 = 60. Equal times would divide by zero.
  m_FPS = m_Time == prev->m_Time ? DEFAULT_FPS
                                 : static_cast<float>(m_Count - prev->m_Count) / (m_Time - prev->m_Time);
  return m_FPS;
}

// A window of fewer than one sample has no sample to give a rate.
FPSMeasurement::FPSMeasurement(int data_count, FrameClock clock)
    : MAX_DATACOUNT(std::max(1, data_count)), clock_(std::move(clock)) {
  if (!clock_) clock_ = [] { return plat::Host::Instance().time(); };
}

void FPSMeasurement::start() {
  m_Data = Data{};
  m_Data->measurement(clock_);
  m_DataQueue = {*m_Data};
  m_DataArray.assign(static_cast<size_t>(MAX_DATACOUNT), std::nullopt);
}

int FPSMeasurement::measurement() {
  if (!m_Data) {
    start();
    return 0;
  }
  // Dropping before the push keeps the queue within MAX_DATACOUNT, the size of m_DataArray, so the
  // copy below cannot run past its end.
  if (m_DataQueue.size() >= static_cast<size_t>(MAX_DATACOUNT)) m_DataQueue.pop_front();
  Data sample;
  sample.measurement(clock_);
  sample.fps(m_LastData ? &*m_LastData : nullptr);
  m_DataQueue.push_back(sample);
  m_LastData = sample;
  std::fill(m_DataArray.begin(), m_DataArray.end(), std::nullopt);
  std::copy(m_DataQueue.begin(), m_DataQueue.end(), m_DataArray.begin());
  m_MinFPS = std::numeric_limits<float>::max();
  for (const auto& slot : m_DataArray)
    if (slot) m_MinFPS = std::min(m_MinFPS, slot->m_FPS);
  return sample.m_Count - m_Data->m_Count;
}

float FPSMeasurement::fps(const Data* data) const {
  Data now;
  now.measurement(clock_);
  return data != nullptr ? now.fps(data) : Data::DEFAULT_FPS;
}

// Measured from the oldest queued sample to now, so long frames weigh by their duration, unlike in
// a mean of the stored rates.
float FPSMeasurement::fps() const { return m_DataQueue.empty() ? Data::DEFAULT_FPS : fps(&m_DataQueue.front()); }

void FPSMeasurement::reset() {
  m_Data.reset();
  m_DataQueue.clear();
  m_DataArray.clear();
  m_MinFPS = Data::DEFAULT_FPS;
}

}  // namespace kx::tools
