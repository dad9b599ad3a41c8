#pragma once
// The engine the tests build: bare, or with every library installed as the shell installs them.
#include <memory>

#include "app/subsystem_install.h"
#include "engine/korvex.h"

namespace kxtest {

// An engine object without screens or host: its frame runs every step, nothing is drawn. A
// test's own kind of engine (one that hears its sounds or traces its calls) derives from it.
class BareKorvex : public Korvex {
 public:
  BareKorvex() : Korvex(nullptr, nullptr, nullptr, nullptr) {}
};

inline std::unique_ptr<Korvex> MakeEngine() { return std::make_unique<BareKorvex>(); }

// Every library's Install in the shell's own order, on any engine (a test's own kind too).
// The binary links kx_subsystems.
inline void InstallLibraries(Korvex& k) { kx::InstallSubsystems(k); }

inline std::unique_ptr<Korvex> MakeGameEngine() {
  auto k = MakeEngine();
  InstallLibraries(*k);
  return k;
}

}  // namespace kxtest
