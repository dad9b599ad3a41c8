#pragma once
// A scene of docs/SCRIPTS.md: the fenced block after its marker line ("<!-- worked trial -->").
#include <fstream>
#include <string>

#include "tests/support/test_dirs.h"

namespace kxtest {

inline std::string GuideScene(const std::string& marker) {
  std::ifstream in(std::string(KX_TEST_SOURCE_DIR) + "/docs/SCRIPTS.md");
  std::string line, scene;
  bool marked = false, inside = false;
  while (std::getline(in, line)) {
    if (line == marker) marked = true;
    else if (marked && !inside && line.starts_with("```")) inside = true;
    else if (inside && line.starts_with("```")) break;
    else if (inside) scene += line + "\n";
  }
  return scene;
}

}  // namespace kxtest
