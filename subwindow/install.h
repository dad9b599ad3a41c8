#pragma once
// The touch-screen sub-windows: Install fills the engine's tables with this library's handlers.
class Korvex;

namespace kx::subwindow {

// Called by the shell right after it makes the engine; a slot left unfilled keeps idling.
void Install(Korvex& k);

}  // namespace kx::subwindow
