/*
 * Runs the five installers on the engine it is given, scenario first and tools last, and forwards
 * the end of boot to the tools library.
 */
#include "app/subsystem_install.h"

#include "cinema/install.h"
#include "minigame/install.h"
#include "scenario/install.h"
#include "subwindow/install.h"
#include "tools/debug/install.h"
#include "tools/debug/rom_exd_waiter.h"

namespace kx {

void InstallSubsystems(Korvex& engine) {
  scenario::Install(engine);
  subwindow::Install(engine);
  cinema::Install(engine);
  minigame::Install(engine);
  tools::Install(engine);
}

void StartAfterBoot() { tools::RomExdWaiter::CallWaiter(); }

}  // namespace kx
