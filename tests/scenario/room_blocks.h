#pragma once
// The message counts of the investigation room blocks, assembled from the pack's script sources.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>

#include "script/message_file.h"
#include "script/toolchain/mes_assembler.h"
#include "tests/support/test_dirs.h"

namespace kxtest {

// (scenario, room) -> messages in the block, for the rooms 0-23 of the scenarios given.
inline std::map<std::pair<int, int>, int> RoomBlockSizes(std::initializer_list<int> scenarios) {
  kx::script::MesAssembler asmr;
  const auto dir = std::filesystem::path(KX_TEST_SOURCE_DIR) / "assets/src/messages";
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".mes") continue;
    std::ifstream in(e.path());
    std::stringstream s;
    s << in.rdbuf();
    asmr.AddSource(e.path().filename().string(), s.str());
  }
  const auto set = asmr.Build();
  std::map<std::pair<int, int>, int> out;
  for (int sce : scenarios) {
    for (int room = 0; room < 24; ++room) {
      std::string err;
      const auto b = kx::script::BlockByName({"investigation", std::to_string(room), std::to_string(sce)},
                                             set.pac_num, &err);
      if (b && *b < set.blocks.size() && set.blocks[*b].size() >= 2)
        out[{sce, room}] = kx::script::ReadU16(set.blocks[*b], 0);
    }
  }
  return out;
}

}  // namespace kxtest
