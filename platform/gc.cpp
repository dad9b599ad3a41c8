/*
 * Counts each collection and runs a snapshot of the registered callbacks; the free functions
 * forward to the running host's collector.
 */
#include "platform/gc.h"

#include "platform/host.h"

namespace plat {

void Collector::Collect() {
  std::map<int, std::function<void()>> copy;
  {
    std::lock_guard lock(mutex_);
    ++count_;
    copy = collectors_;  // a collector may add or remove collectors
  }
  // Run unlocked: mutex_ is not recursive, so a collector calling Add or Remove under it would
  // deadlock.
  for (auto& [id, f] : copy) f();
}

unsigned long long Collector::Count() const {
  std::lock_guard lock(mutex_);
  return count_;
}

int Collector::Add(std::function<void()> f) {
  std::lock_guard lock(mutex_);
  // Ids only grow, so the map runs collectors in the order they were added.
  int id = next_++;
  collectors_.emplace(id, std::move(f));
  return id;
}

void Collector::Remove(int id) {
  std::lock_guard lock(mutex_);
  collectors_.erase(id);
}

void CollectGarbage() {
  if (Host::HasInstance()) Host::Instance().collector().Collect();
}

unsigned long long CollectCount() { return Host::HasInstance() ? Host::Instance().collector().Count() : 0; }

int AddCollector(std::function<void()> f) { return Host::Instance().collector().Add(std::move(f)); }

void RemoveCollector(int id) {
  if (Host::HasInstance()) Host::Instance().collector().Remove(id);
}

}  // namespace plat
