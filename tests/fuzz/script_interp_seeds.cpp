// Writes the stand-in scripts' blocks as seeds of script_interp_fuzz into the folder given:
// each distinct non-empty block with the four bytes the target reads first (keys, window set-up, the
// block's first message), so fuzzing starts from scripts as long as the game's. Run once
// when the stand-in scripts change:
//   kx_script_interp_seeds FOLDER assets/src/messages/*.mes
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "script/toolchain/mes_assembler.h"
#include "script/toolchain/message_set.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER SOURCE...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  try {
    kx::script::MesAssembler assembler;
    for (int i = 2; i < argc; ++i) {
      std::ifstream in(argv[i], std::ios::binary);
      if (!in) throw std::runtime_error(std::string("cannot read ") + argv[i]);
      std::stringstream text;
      text << in.rdbuf();
      assembler.AddSource(argv[i], text.str());
    }
    const kx::script::MessageSet set = assembler.Build();
    std::set<std::vector<std::uint8_t>> written;  // the placeholder blocks are alike: one seed for them
    for (std::uint32_t b = 0; b < set.blocks.size(); ++b) {
      const auto& block = set.blocks[b];
      if (block.size() <= 4 || !written.insert(block).second) continue;
      const auto name = kx::script::BlockName(b, set.pac_num);
      const bool system = b + 1 == set.pac_num;
      const bool event = kx::script::BufferBytesOfBlock(b, set.pac_num) == 61440;  // the event buffer
      // Keys pressed in turn; the main window; the event buffer's flag where it is read from.
      const std::uint8_t keys = 0x5A, setup = event ? 0x02 : 0x00;
      const std::uint16_t first = system ? 0 : 128;
      std::string file = "standin_" + (name ? *name : "block_" + std::to_string(b)) + ".bin";
      for (char& c : file) if (c == ' ') c = '_';
      std::ofstream out(dir / file, std::ios::binary);
      const char head[4] = {static_cast<char>(keys), static_cast<char>(setup), static_cast<char>(first & 0xFF),
                            static_cast<char>(first >> 8)};
      out.write(head, 4);
      out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
      std::printf("%s: %zu bytes\n", file.c_str(), block.size() + 4);
    }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
