#pragma once
// Every subsystem library fills its slots of a newly made engine; the core calls this right
// after it makes one.
class Korvex;

namespace kx {

void InstallSubsystems(Korvex& engine);

}  // namespace kx
