#pragma once
// Damaging a copy of the table data files and running the table generator on it: the cases of
// the generator tests differ only in the file, the edit and what the generator must say.
// Needs KX_TABLEGEN (the generator's path) defined by the test binary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kxtest {

using Lines = std::vector<std::string>;

inline Lines ReadLines(const std::filesystem::path& p) {
  std::ifstream in(p);
  Lines out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

inline void WriteLines(const std::filesystem::path& p, const Lines& lines) {
  std::ofstream out(p, std::ios::trunc);
  for (const auto& l : lines) out << l << "\n";
}

inline std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Field `col` of line `line` (line 1 is the header, so data row n is line n + 2).
inline void SetField(Lines& lines, std::size_t line, std::size_t col, const std::string& value) {
  std::vector<std::string> f;
  std::stringstream s(lines[line - 1]);
  for (std::string x; std::getline(s, x, '\t');) f.push_back(x);
  f.resize(std::max(f.size(), col + 1));
  f[col] = value;
  std::string joined;
  for (std::size_t i = 0; i < f.size(); ++i) joined += (i ? "\t" : "") + f[i];
  lines[line - 1] = joined;
}

struct Damage {
  const char* name;
  const char* file;
  std::function<void(Lines&)> edit;
  const char* message;  // part of what the generator must say
};

struct RunResult {
  int exit_code;
  std::string output;
};

#ifdef KX_TABLEGEN
inline RunResult RunTablegen(const TempDir& dir) {
  std::string cmd = std::string(KX_TABLEGEN) + " --data " + (dir / "data").string() + " --out " +
                    (dir / "out").string() + " > " + (dir / "log.txt").string() + " 2>&1";
  int status = std::system(cmd.c_str());
  return {WEXITSTATUS(status), ReadText(dir / "log.txt")};
}

// Copies `tablesDir`/data, applies the case's edit, runs the generator: it must stop with
// exit 1, name the file and the fault, and write nothing.
inline void ExpectGeneratorRefuses(const std::filesystem::path& tablesDir, const Damage& d) {
  TempDir dir;
  std::filesystem::copy(tablesDir / "data", dir / "data");
  Lines lines = ReadLines(dir / "data" / d.file);
  d.edit(lines);
  WriteLines(dir / "data" / d.file, lines);
  RunResult r = RunTablegen(dir);
  EXPECT_EQ(r.exit_code, 1) << r.output;
  EXPECT_NE(r.output.find(d.message), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(d.file), std::string::npos) << r.output;
  EXPECT_FALSE(std::filesystem::exists(dir / "out")) << "nothing is written from damaged data";
}
#endif

inline std::string DamageName(const testing::TestParamInfo<Damage>& info) { return info.param.name; }

}  // namespace kxtest
