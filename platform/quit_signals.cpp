#include "platform/quit_signals.h"

#include <signal.h>

#include <csignal>

namespace plat {
namespace {

volatile std::sig_atomic_t g_received = 0;
struct sigaction g_before[2];
struct sigaction g_fileSizeBefore;
constexpr int kSignals[2] = {SIGTERM, SIGINT};

void OnSignal(int sig) {
  if (g_received == 0) g_received = sig;
}

}  // namespace

QuitSignals::QuitSignals() {
  g_received = 0;
  struct sigaction a {};
  a.sa_handler = OnSignal;
  sigemptyset(&a.sa_mask);
  a.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &a, &g_before[i]);
  // A file-size limit fails the write with EFBIG instead of killing the run mid-save; the
  // save then takes the path of a full disk.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &g_fileSizeBefore);
}

QuitSignals::~QuitSignals() {
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &g_before[i], nullptr);
  sigaction(SIGXFSZ, &g_fileSizeBefore, nullptr);
}

int QuitSignals::Received() const { return g_received; }

}  // namespace plat
