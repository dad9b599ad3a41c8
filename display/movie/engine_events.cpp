/*
 * Keeps one set of engine events in the running host's local storage.
 */
#include "display/movie/engine_events.h"

#include "platform/host.h"

EngineEvents& EngineEvents::Current() { return plat::Host::Instance().Local<EngineEvents>(); }
