// kx_tablegen: turns the data files of tables/data into the C++ headers of tables/generated.
//   kx_tablegen [--data DIR] --out DIR               write the headers (rewrite on purpose)
//   kx_tablegen [--data DIR] --out TMP --check DIR   also compare TMP with DIR, print the first difference
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "tables/gen/families.h"

namespace fs = std::filesystem;
using kx::tablegen::Families;
using kx::tablegen::GenContext;

namespace {

// Runs the table families over one GenContext, then writes the collected headers and, with
// --check, compares them with a committed folder. Families run in the order Families() gives and
// stop at the first that reports errors, in which case no file is written. The exit code tells the
// caller what happened: 0 for success, 1 for bad data or a failed write, 2 for a difference and 64
// for wrong arguments.
constexpr int kExitDataError = 1;
constexpr int kExitDifferent = 2;
constexpr int kExitUsage = 64;

std::string ReadAll(const fs::path& path, bool& found) {
  std::ifstream in(path, std::ios::binary);
  found = static_cast<bool>(in);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteAll(const fs::path& path, const std::string& text) {
  // Binary mode keeps the line ends as generated on every platform, which the exact comparison in
  // Compare needs.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a late write error shows in the state tested next.
  out.close();
  return static_cast<bool>(out);
}

// Prints the first line where the committed file differs from the generated one.
void PrintFirstDifference(const std::string& name, const std::string& want, const std::string& have) {
  std::istringstream a(want), b(have);
  std::string la, lb;
  for (std::size_t line = 1;; ++line) {
    bool ga = static_cast<bool>(std::getline(a, la));
    bool gb = static_cast<bool>(std::getline(b, lb));
    if (!ga && !gb) break;
    // The flags differ when one text ends first; that side is then printed as end of file.
    if (ga != gb || la != lb) {
      std::cerr << name << ":" << line << ": differs from the data files\n"
                << "  generated: " << (ga ? la : "<end of file>") << "\n"
                << "  committed: " << (gb ? lb : "<end of file>") << "\n";
      return;
    }
  }
  // Reached when the lines match but the texts do not, as when one ends in a newline and the other
  // lacks it.
  std::cerr << name << ": differs from the data files (line endings)\n";
}

// Takes the generated text from ctx, not from the files just written. The first loop finds missing
// or changed files; the second finds headers in the committed folder that have no matching output.
// Either way it stops at the first one.
int Compare(const GenContext& ctx, const fs::path& committed) {
  for (const auto& [name, text] : ctx.outputs()) {
    bool found = false;
    std::string have = ReadAll(committed / name, found);
    if (!found) {
      std::cerr << (committed / name).string() << ": missing; run kx_tablegen --out tables/generated\n";
      return kExitDifferent;
    }
    if (have != text) {
      PrintFirstDifference((committed / name).string(), text, have);
      std::cerr << "run kx_tablegen --out tables/generated to rewrite the generated files\n";
      return kExitDifferent;
    }
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(committed, ec)) {
    std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".h" && !ctx.outputs().count(name)) {
      std::cerr << entry.path().string() << ": no table family generates this file\n";
      return kExitDifferent;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path data = KX_TABLES_DATA_DIR;
  fs::path out, check;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // A flag given last has no value after it, so it falls through to the usage message.
    if ((arg == "--data" || arg == "--out" || arg == "--check") && i + 1 < argc) {
      (arg == "--data" ? data : arg == "--out" ? out : check) = argv[++i];
    } else {
      std::cerr << "usage: kx_tablegen [--data DIR] --out DIR [--check DIR]\n";
      return kExitUsage;
    }
  }
  if (out.empty()) {
    std::cerr << "usage: kx_tablegen [--data DIR] --out DIR [--check DIR]\n";
    return kExitUsage;
  }

  GenContext ctx(data);
  for (const auto& family : Families()) {
    std::size_t before = ctx.errors().size();
    family.generate(ctx);
    if (ctx.errors().size() != before) break;  // later families check against this one
  }
  if (!ctx.errors().empty()) {
    for (const auto& e : ctx.errors()) std::cerr << e << "\n";
    return kExitDataError;
  }

  std::error_code ec;
  // The error code keeps this call from throwing; a folder that could not be made shows up as a
  // failed write below.
  fs::create_directories(out, ec);
  for (const auto& [name, text] : ctx.outputs()) {
    if (!WriteAll(out / name, text)) {
      std::cerr << (out / name).string() << ": cannot write\n";
      return kExitDataError;
    }
  }
  if (!check.empty()) return Compare(ctx, check);
  std::cout << "kx_tablegen: wrote " << ctx.outputs().size() << " files to " << out.string() << "\n";
  return 0;
}
