/*
 * Keeps the exit status in the host's local state, stored before the quit is requested, for
 * reading later.
 */
#include "app/app_quit.h"

#include "platform/host.h"

namespace kx {
namespace {
struct ExitState {
  int status = 0;
};
}  // namespace

void QuitApplication(int status) {
  auto& host = plat::Host::Instance();
  host.Local<ExitState>().status = status;
  host.Quit();
}

int ApplicationExitStatus() { return plat::Host::Instance().Local<ExitState>().status; }

}  // namespace kx
