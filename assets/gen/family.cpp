/*
 * Collects asset families during static initialisation and runs the jobs they queue on several
 * threads. Registrars fill one shared list, Families returns a sorted copy of it, and each
 * family's queue function adds jobs to a BuildContext. RunAll then drains those jobs, so queueing
 * must be finished before it starts.
 */
#include "assets/gen/family.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace kxgen {

namespace {

// A function-local static is built on first use, so registrars in other source files can run
// before this file's own statics exist.
std::vector<Family>& Registry() {
  static std::vector<Family> families;
  return families;
}

}  // namespace

FamilyRegistrar::FamilyRegistrar(const char* name, void (*queue)(BuildContext&)) {
  Registry().push_back(Family{name, queue});
}

std::vector<Family> Families() {
  auto families = Registry();
  std::sort(families.begin(), families.end(),
            [](const Family& a, const Family& b) { return std::string_view(a.name) < std::string_view(b.name); });
  return families;
}

std::vector<uint8_t> BuildContext::ReadSource(const std::filesystem::path& relative) const {
  const auto path = source_ / relative;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) throw std::runtime_error(path.string() + " is empty");
  return bytes;
}

void BuildContext::RunAll(unsigned threads) {
  std::atomic<size_t> next{0};
  std::mutex mu;
  std::exception_ptr first;
  auto worker = [&] {
    // fetch_add hands each index to one worker; after a failure the others finish their current
    // job and take no more.
    for (size_t i; (i = next.fetch_add(1)) < jobs_.size();) {
      {
        std::lock_guard lock(mu);
        if (first) return;
      }
      try {
        jobs_[i]();
      } catch (...) {
        std::lock_guard lock(mu);
        if (!first) first = std::current_exception();
      }
    }
  };
  std::vector<std::thread> pool;
  // The calling thread works too: threads = 4 starts 3, while 0 or 1 starts none.
  for (unsigned t = 1; t < std::max(1u, threads); ++t) pool.emplace_back(worker);
  worker();
  for (auto& t : pool) t.join();
  jobs_.clear();
  if (first) std::rethrow_exception(first);
}

}  // namespace kxgen
