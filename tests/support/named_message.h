#pragma once
// The number of a named message of a stand-in message source (assets/src/messages/FILE),
// wherever the messages before it in its block put it; 0 when it has none of that name.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "script/message_blocks.h"
#include "script/toolchain/mes_assembler.h"
#include "tests/support/test_dirs.h"

namespace kxtest {

inline std::uint32_t NamedMessage(const std::string& file, const std::string& name) {
  const auto path = std::filesystem::path(KX_TEST_SOURCE_DIR) / "assets/src/messages" / file;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  kx::script::MesAssembler a;
  a.AddSource(path.string(), text.str());
  const auto places = a.MessagesNamed(name);
  return places.empty() ? 0 : kx::script::MESSAGE_OFFSET + places.front().index;
}

}  // namespace kxtest
