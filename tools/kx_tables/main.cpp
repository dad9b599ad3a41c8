// kx_tables: prints the static tables for debugging and review.
//   kx_tables list          the tables it knows
//   kx_tables dump NAME     one JSON line per row: the row index, then the row's fields
//   kx_tables scenario N    the trial's and investigation's tables scenario N reads
#include <charconv>
#include <iostream>
#include <string>

#include "tools/kx_tables/dump_table.h"

namespace {

constexpr int kExitUsage = 64;

int Usage() {
  std::cerr << "usage: kx_tables list | kx_tables dump NAME | kx_tables scenario N\n";
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  const auto tables = kx::tools::AllDumpTables();
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "list" && argc == 2) {
    for (const auto& t : tables) std::cout << t.name << "\t" << t.count() << " rows\t" << t.what << "\n";
    return 0;
  }
  if (command == "scenario" && argc == 3) {
    std::size_t n = 0;
    const std::string_view v = argv[2];
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    const auto names = ec == std::errc() && end == v.data() + v.size() ? kx::tools::ScenarioTableNames(n)
                                                                        : std::vector<std::string>{};
    if (names.empty()) {
      std::cerr << "kx_tables: no scenario " << v << "; scenarios are 0 to 19\n";
      return 1;
    }
    for (const auto& name : names) std::cout << name << "\n";
    return 0;
  }
  if (command != "dump" || argc != 3) return Usage();
  for (const auto& t : tables) {
    if (t.name != argv[2]) continue;
    for (std::size_t i = 0, n = t.count(); i < n; ++i) std::cout << t.row(i).dump() << "\n";
    return 0;
  }
  std::cerr << "kx_tables: no table named " << argv[2] << "; kx_tables list names them\n";
  return 1;
}
