#pragma once
// Stand-in for the managed platform's "force a full garbage collection": memory here is
// freed deterministically, so a collection runs the registered collectors (caches that
// drop what nothing references) and is counted, since callers' behaviour is defined by
// when it runs.
#include <functional>
#include <map>
#include <mutex>

namespace plat {

// The collectors and collections of one host.
class Collector {
 public:
  void Collect();
  unsigned long long Count() const;
  int Add(std::function<void()> f);
  void Remove(int id);

 private:
  mutable std::mutex mutex_;
  std::map<int, std::function<void()>> collectors_;
  int next_ = 1;
  unsigned long long count_ = 0;
};

// These act on the running host's collector. With no host running there is nothing to
// collect: CollectGarbage does nothing and CollectCount answers 0; AddCollector throws
// std::logic_error.
void CollectGarbage();
unsigned long long CollectCount();
int AddCollector(std::function<void()> f);
void RemoveCollector(int id);

}  // namespace plat
