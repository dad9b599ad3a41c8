// kx_tables: prints the static tables for debugging and review.
//   kx_tables list          the tables it knows
//   kx_tables dump NAME     one JSON line per row: the row index, then the row's fields
#include <iostream>
#include <string>

#include "tools/kx_tables/dump_table.h"

namespace {

constexpr int kExitUsage = 64;

int Usage() {
  std::cerr << "usage: kx_tables list | kx_tables dump NAME\n";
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
  if (command != "dump" || argc != 3) return Usage();
  for (const auto& t : tables) {
    if (t.name != argv[2]) continue;
    for (std::size_t i = 0, n = t.count(); i < n; ++i) std::cout << t.row(i).dump() << "\n";
    return 0;
  }
  std::cerr << "kx_tables: no table named " << argv[2] << "; kx_tables list names them\n";
  return 1;
}
