#pragma once
// A small asset pack written into a temporary folder, and a host running on it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/host.h"
#include "platform/image.h"
#include "tests/support/temp_dir.h"

namespace kxtest {

class FixturePack {
 public:
  // A picture of w x h filled with one colour.
  FixturePack& Picture(const std::string& path, int w, int h, uint32_t rgba) {
    std::filesystem::create_directories((dir_ / path).parent_path());
    plat::WritePng(dir_ / (path + ".png"), plat::Image(w, h, rgba));
    return Entry(path, "texture", path + ".png");
  }
  FixturePack& Bytes(const std::string& path, const std::string& kind, const std::vector<uint8_t>& bytes) {
    auto file = dir_ / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return Entry(path, kind, path);
  }
  // Writes the manifest and answers the pack's folder (for a frame host of its own).
  std::filesystem::path Finish() {
    nlohmann::json m{{"version", 1}, {"entries", entries_}};
    std::ofstream(dir_ / "manifest.json") << m.dump();
    return dir_.path();
  }
  // Writes the manifest and starts a host on the pack.
  std::unique_ptr<plat::Host> Start() {
    Finish();
    plat::HostConfig c;
    c.headless = true;
    c.gl = false;
    c.dataDir = data_.path();
    c.assetsDir = dir_.path();
    return std::make_unique<plat::Host>(c);
  }

 private:
  FixturePack& Entry(const std::string& path, const std::string& kind, const std::string& file) {
    std::filesystem::create_directories((dir_ / file).parent_path());
    entries_.push_back({{"path", path}, {"kind", kind}, {"file", file}});
    return *this;
  }
  TempDir dir_, data_;
  nlohmann::json entries_ = nlohmann::json::array();
};

}  // namespace kxtest
