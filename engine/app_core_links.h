#pragma once
// What the engine asks of the application core that made it. The shell binds these; an
// unbound one does nothing, so the engine runs headless and in tests without a core.
#include <functional>

namespace kx::engine {

struct AppCoreLinks {
  // The core's release of assets no longer referenced, on its next displayed frame; the core
  // grants it only while no film's movie is open and the frame-timed movie has finished.
  std::function<void()> RequestUnloadAssets;
};

}  // namespace kx::engine
