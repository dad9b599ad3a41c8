#pragma once
// The trial and investigation logic: Install fills the engine's tables with this library's handlers.
class Korvex;

namespace kx::scenario {

// Called by the shell right after it makes the engine; a slot left unfilled keeps idling.
void Install(Korvex& k);

}  // namespace kx::scenario
