#pragma once
// Runs a command line through the shell: its exit status and its output, stderr with stdout.
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <utility>

namespace kxtest {

inline std::pair<int, std::string> RunTool(const std::string& cmd) {
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  std::string out;
  char buf[256];
  while (p != nullptr && std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
  const int status = p != nullptr ? pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace kxtest
