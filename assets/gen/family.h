#pragma once
// The asset families of the pack. Each family lives in a file of its own and registers one
// function that reads its key list and queues one job per asset; the jobs run on all cores
// and each writes its files through the pack writer.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "assets/gen/pack_writer.h"

namespace kxgen {

class BuildContext {
 public:
  BuildContext(std::filesystem::path source, PackWriter& pack) : source_(std::move(source)), pack_(pack) {}
  // assets/src
  const std::filesystem::path& Source() const { return source_; }
  // A file below assets/src as it stands; throws naming it when it is missing or empty.
  std::vector<uint8_t> ReadSource(const std::filesystem::path& relative) const;
  PackWriter& Pack() { return pack_; }
  void Queue(std::function<void()> job) { jobs_.push_back(std::move(job)); }
  // Runs every queued job; rethrows the first failure after all threads have stopped.
  void RunAll(unsigned threads);

 private:
  std::filesystem::path source_;
  PackWriter& pack_;
  std::vector<std::function<void()>> jobs_;
};

struct Family {
  const char* name;
  void (*queue)(BuildContext&);
};

// Families in name order, so a build always queues them alike.
std::vector<Family> Families();

struct FamilyRegistrar {
  FamilyRegistrar(const char* name, void (*queue)(BuildContext&));
};

#define KXGEN_FAMILY(name, fn) static ::kxgen::FamilyRegistrar kxgen_family_registrar_(name, fn)

}  // namespace kxgen
