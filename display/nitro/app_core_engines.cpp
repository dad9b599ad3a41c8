/*
 * Holds the engine pointers per host and passes a clear request on to them.
 */
#include "display/nitro/app_core_engines.h"

#include "display/nitro/nitro_graphic_2d.h"
#include "platform/host.h"

namespace kx::nitro {

AppCoreEngines& AppCoreEngines::Current() { return plat::Host::Instance().Local<AppCoreEngines>(); }

void AppCoreEngines::ClearMediaPlayerCtrl() {
  // Current needs a running host, so without one the call ends here.
  if (!plat::Host::HasInstance()) return;
  AppCoreEngines& e = Current();
  if (e.NitroGraphic2D_A != nullptr) e.NitroGraphic2D_A->ClearMediaPlayerCtrl();
  if (e.NitroGraphic2D_B != nullptr) e.NitroGraphic2D_B->ClearMediaPlayerCtrl();
}

}  // namespace kx::nitro
