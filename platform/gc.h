#pragma once
// Stand-in for the managed platform's "force a full garbage collection": memory here is
// freed deterministically, so a collection runs the registered collectors (caches that
// drop what nothing references) and is counted, since callers' behaviour is defined by
// when it runs.
#include <functional>

namespace plat {

void CollectGarbage();
unsigned long long CollectCount();
int AddCollector(std::function<void()> f);
void RemoveCollector(int id);

}  // namespace plat
