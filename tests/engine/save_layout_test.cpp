// The save format has no version: every stored save must still load. A field added, renamed
// or moved makes every older save a damaged file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/save/byte_pack.h"
#include "engine/save/save_option.h"
#include "engine/save/save_sys.h"
#include "engine/save/save_wk.h"
#include "engine/save/serial_reader.h"
#include "engine/save/serial_writer.h"
#include "platform/fs.h"
#include "tests/support/test_dirs.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const fs::path kCorpus = fs::path(KX_TEST_SOURCE_DIR) / "tests/fuzz/corpus/save_reader_fuzz";

// The record written again by today's writer: what today's game saves.
Bytes Rewritten(const std::string& name, const Bytes& serial) {
  if (name.starts_with("save_sys")) return kx::serial::Serialize(*kx::serial::Deserialize<kx::engine::SAVE_SYS>(serial));
  if (name.starts_with("save_option"))
    return kx::serial::Serialize(*kx::serial::Deserialize<kx::engine::SAVE_OPTION>(serial));
  return kx::serial::Serialize(*kx::serial::Deserialize<kx::engine::SAVE_WK>(serial));
}

Bytes Serial(const fs::path& file) {
  const Bytes b = plat::ReadFile(file);
  return file.extension() == ".packed" ? kx::save::UnpackBytes(b) : b;
}

std::vector<fs::path> CorpusFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kCorpus)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(SaveLayout, EveryStoredSaveStillLoads) {
  const auto files = CorpusFiles();
  ASSERT_GE(files.size(), 6u);
  for (const fs::path& f : files) {
    SCOPED_TRACE(f.filename().string());
    const Bytes s = Serial(f);
    EXPECT_NO_THROW({
      const Bytes again = Rewritten(f.filename().string(), s);
      EXPECT_EQ(again, s) << "read and written again, the save is the same bytes";
    });
  }
}

}  // namespace
