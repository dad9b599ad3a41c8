// The layering check on the contracts between the libraries.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/seams/layering_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using kxtest::CheckLayers;
using kxtest::Write;
using kxtest::WriteLayeredTree;

// A contract header names its provider and callers; a library outside them that includes it
// fails, as does any library including the engine's holder of them all. Other folders may.
TEST(LayeringCheck, AContractIncludedOutsideItsLibrariesFails) {
  struct Case {
    const char* file;
    const char* include;
    int status;
  };
  const std::vector<Case> cases{
      {"scenario/install.cpp", "engine/bracelet_links.h", 0},       // the provider
      {"subwindow/sw_houtei.cpp", "engine/bracelet_links.h", 0},    // a caller
      {"minigame/finger/finger.cpp", "engine/bracelet_links.h", 1},        // neither
      {"cinema/film.cpp", "engine/bracelet_links.h", 1},
      {"tools/debug/viewer.cpp", "engine/bracelet_links.h", 1},
      {"engine/korvex_contracts.cpp", "engine/bracelet_links.h", 0},  // the engine holds them
      {"tests/subwindow/houtei_test.cpp", "engine/bracelet_links.h", 0},
      {"minigame/install.cpp", "engine/contracts.h", 1},
      {"engine/korvex.cpp", "engine/contracts.h", 0},
      {"minigame/finger/finger.cpp", "engine/plain_links.h", 0},  // no provider named: not a contract
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.include);
    kxtest::TempDir dir;
    WriteLayeredTree(dir.path());
    Write(dir.path() / "engine/bracelet_links.h",
          "#pragma once\n// The bracelet.\n// Provider: scenario/  Callers: subwindow/\n#include <functional>\n");
    Write(dir.path() / "engine/contracts.h", "#pragma once\n#include \"engine/bracelet_links.h\"\n");
    Write(dir.path() / "engine/plain_links.h", "#pragma once\n// Filled by the scenario library.\n");
    Write(dir.path() / c.file, std::string("#include \"") + c.include + "\"\n");
    EXPECT_EQ(CheckLayers(dir.path()), c.status);
  }
}

}  // namespace
