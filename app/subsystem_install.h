#pragma once
// Every subsystem library fills its slots of a newly made engine; the core calls this right
// after it makes one.
class Korvex;

namespace kx {

void InstallSubsystems(Korvex& engine);
// What starts by itself once the application's boot has ended: the hidden code's watcher.
void StartAfterBoot();

}  // namespace kx
