#include "platform/gc.h"

#include <atomic>
#include <map>
#include <mutex>

namespace plat {
namespace {
std::atomic<unsigned long long> g_count{0};
std::mutex g_mutex;
std::map<int, std::function<void()>>& Collectors() {
  static std::map<int, std::function<void()>> m;
  return m;
}
int g_next = 1;
}  // namespace

void CollectGarbage() {
  ++g_count;
  std::map<int, std::function<void()>> copy;
  {
    std::lock_guard lock(g_mutex);
    copy = Collectors();
  }
  for (auto& [id, f] : copy) f();
}

unsigned long long CollectCount() { return g_count.load(); }

int AddCollector(std::function<void()> f) {
  std::lock_guard lock(g_mutex);
  int id = g_next++;
  Collectors().emplace(id, std::move(f));
  return id;
}

void RemoveCollector(int id) {
  std::lock_guard lock(g_mutex);
  Collectors().erase(id);
}

}  // namespace plat
