#pragma once
// The meeting of the engine object and the shell: the logo, title and save routines reach the
// shell's screens, the scene navigator and the preference store through the engine's title
// links, the engine's requests to release assets reach the core through its core links, and
// the title, option and save/load screens reach the engine through their call sets.
// Bound once the core has made the engine; unbound when the core goes.
class Korvex;

namespace kx {

void BindEngineLinks(Korvex& engine);
void UnbindEngineLinks(Korvex& engine);

}  // namespace kx
