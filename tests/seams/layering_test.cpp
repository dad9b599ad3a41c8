// The layering check on small trees: an include reaching upward fails it, one reaching
// downward (or the engine's include of the script) passes. The source tree's own check is the
// ctest entry check_layers.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/seams/layering_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_dirs.h"

namespace {

using kxtest::CheckLayers;
using kxtest::Write;
using kxtest::WriteLayeredTree;

TEST(LayeringCheck, ADownwardTreePasses) {
  kxtest::TempDir dir;
  WriteLayeredTree(dir.path());
  EXPECT_EQ(CheckLayers(dir.path()), 0);
}

TEST(LayeringCheck, APlantedUpwardIncludeFails) {
  struct Case {
    const char* name;
    const char* file;
    const char* include;
  };
  const std::vector<Case> cases{
      {"PlatformIncludesDisplay", "platform/clock.cpp", "display/graphics/fade.h"},
      {"FrameworkIncludesTheShell", "app/framework/tln_view.cpp", "app/app_core.h"},
      {"TablesIncludeTheEngine", "tables/display/cell_keys.cpp", "engine/korvex.h"},
      {"TablesIncludeTheFramework", "tables/engine/rows.cpp", "app/framework/app_error.h"},
      {"DisplayIncludesTheEngine", "display/cell/korvex_obj.h", "engine/korvex.h"},
      {"DisplayIncludesTheScript", "display/sound/sound_ids.h", "script/message_wk.h"},
      {"EngineIncludesASubsystem", "engine/korvex_frame.cpp", "scenario/install.h"},
      {"ScriptIncludesTheShell", "script/interpreter.cpp", "app/app_core.h"},
      {"ASubsystemIncludesAnother", "scenario/court.cpp", "subwindow/install.h"},
      {"CinemaIncludesTheMiniGames", "cinema/film.h", "minigame/install.h"},
      {"DebugToolsIncludeTheScenario", "tools/debug/viewer.cpp", "scenario/install.h"},
      {"ASubsystemIncludesTheShell", "minigame/luminol.cpp", "app/app_core.h"},
      {"AngleBrackets", "display/nitro/reg.h", "<engine/korvex.h>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::TempDir dir;
    WriteLayeredTree(dir.path());
    const std::string include = c.include[0] == '<' ? c.include : std::string("\"") + c.include + "\"";
    Write(dir.path() / c.file, "#pragma once\n  #  include " + include + "  // planted\n");
    EXPECT_EQ(CheckLayers(dir.path()), 1);
  }
}

// The slot table with two slots, then a copy of a slot number planted elsewhere: every copy
// fails, another name with a number (a step or a bar request) passes.
TEST(LayeringCheck, ASlotNumberDefinedOutsideTheSlotTableFails) {
  const std::string table =
      "// Sub-window slots: the one table; of these numbers.\n"
      "inline constexpr std::uint8_t SW_IDLE = 0, SW_HUMAN = 19,\n    SW_MAX_STATE = 34;\n";
  struct Case {
    const char* file;
    const char* line;
    int status;
  };
  const std::vector<Case> cases{
      {"minigame/ashiato.cpp", "constexpr std::uint8_t SW_HUMAN = 19;", 1},
      {"subwindow/sw_human.h", "inline constexpr std::uint8_t SW_HUMAN_DETAIL = 20, SW_HUMAN=19;", 1},
      {"tests/minigame/run_test.cpp", "  static constexpr std::uint8_t SW_MAX_STATE = 34;", 1},
      {"minigame/ashiato.cpp", "using kx::engine::SW_HUMAN;", 0},
      {"minigame/ashiato.cpp", "constexpr std::uint8_t SW_HUMAN_STEP = 19, SW_BAR_REQ_IDLE = 2;", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    kxtest::TempDir dir;
    WriteLayeredTree(dir.path());
    Write(dir.path() / "engine/sub_window_req.h", table);
    Write(dir.path() / c.file, std::string("#pragma once\n") + c.line + "\n");
    EXPECT_EQ(CheckLayers(dir.path()), c.status);
  }
}

}  // namespace
