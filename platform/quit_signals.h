#pragma once
// SIGTERM and SIGINT as a request to quit: the host ends its run after the frame, with the
// quit hooks and the data written as on any quit, in a window or without one. SIGXFSZ is
// ignored meanwhile, so a file-size limit fails a write (EFBIG) rather than ending the run.
namespace plat {

class QuitSignals {
 public:
  // Takes both signals for its life; the handlers before it come back when it goes.
  QuitSignals();
  ~QuitSignals();
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // The first signal met since it was made, or 0.
  int Received() const;
};

}  // namespace plat
