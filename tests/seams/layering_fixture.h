#pragma once
// Small source trees for the layering check and its exit status on them.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/test_dirs.h"

namespace kxtest {

namespace fs = std::filesystem;

inline std::string SourceDir() {
  const char* s = std::getenv("KX_SOURCE_DIR");
  return s ? s : KX_TEST_SOURCE_DIR;
}

inline void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// The exit status of the check run on root.
inline int CheckLayers(const fs::path& root) {
  const std::string cmd = "python3 '" + SourceDir() + "/scripts/check_layers' '" + root.string() + "' >/dev/null";
  const int rc = std::system(cmd.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// A tree with one file in each layer, each including what lies beneath it.
inline void WriteLayeredTree(const fs::path& root) {
  Write(root / "platform/log.h", "#pragma once\n");
  Write(root / "tables/rows.h", "#include \"platform/log.h\"\n");
  Write(root / "app/framework/app_error.h", "#include \"platform/log.h\"\n");
  Write(root / "app/app_core.cpp", "#include \"cinema/install.h\"\n#include \"engine/korvex.h\"\n");
  Write(root / "display/graphics/fade.h", "#include \"app/framework/app_error.h\"\n#include \"tables/rows.h\"\n");
  Write(root / "engine/korvex.h", "#include \"display/graphics/fade.h\"\n#include \"script/message_wk.h\"\n");
  Write(root / "script/message_wk.h", "#include <vector>\n#include \"engine/korvex.h\"\n");
  for (const char* sub : {"scenario", "subwindow", "cinema", "minigame", "tools/debug"})
    Write(root / sub / "install.cpp", std::string("#include \"") + sub + "/install.h\"\n#include \"engine/korvex.h\"\n");
  Write(root / "tests/seams/any_test.cpp", "#include \"scenario/install.h\"\n#include \"cinema/install.h\"\n");
}

}  // namespace kxtest
