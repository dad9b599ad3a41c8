// The bytes as a message file through the game's checked loader (with this build's message
// key), every block that loads through the message selection and the disassembler; the same
// bytes as one plaintext block too. Whatever disassembles must assemble to the same blocks.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "app/framework/client_define.h"
#include "script/message_file.h"
#include "script/toolchain/mes_assembler.h"
#include "script/toolchain/mes_disassembler.h"

namespace {

using namespace kx::script;

void Select(const std::vector<std::uint8_t>& buffer, std::size_t bytes) {
  for (std::uint32_t k : {0u, 1u, 127u, 16383u, 16384u, 0xFFFFFF80u}) {
    try {
      const auto e = SelectEntry(buffer, bytes, k);
      if (std::size_t{e.index_top} + 2 > bytes) std::abort();  // a start the check let through
      (void)ReadU16(buffer, e.index_top);
    } catch (const MessageFileError&) {
    }
  }
}

void RoundTrip(const MessageSet& set) {
  std::string text;
  try {
    text = Disassemble(set);
  } catch (const DisasmError&) {
    return;
  }
  const MessageSet again = AssembleSource("fuzz.mes", text);  // throws, and so fails, on a mismatch
  if (again.pac_num != set.pac_num || again.blocks != set.blocks) {
    std::fprintf(stderr, "round trip changed the blocks\n%s", text.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file(data, data + size);
  static const std::string key = ClientDefine::KeyMessage();
  static std::vector<std::uint8_t> sys(10240), mess(122880), mess2(61440);

  try {
    const auto header = ReadPacHeader(file);
    const auto list = ReadPacList(file, header.pac_num);
    MessageSet set;
    set.pac_num = header.pac_num;
    bool all = true;
    for (std::uint32_t k = 0; k < header.pac_num; ++k) {
      auto& dst = BufferBytesOfBlock(k, header.pac_num) == sys.size()     ? sys
                  : BufferBytesOfBlock(k, header.pac_num) == mess2.size() ? mess2
                                                                          : mess;
      try {
        const std::size_t n = LoadBlock(file, list[k], key, dst);
        Select(dst, n);
        set.blocks.emplace_back(dst.begin(), dst.begin() + static_cast<std::ptrdiff_t>(n));
      } catch (const MessageFileError&) {
        all = false;
      }
    }
    if (all) RoundTrip(set);
  } catch (const MessageFileError&) {
  }

  // The bytes as the plaintext of a one-block file.
  if (size <= sys.size()) {
    Select(file, size);
    MessageSet one;
    one.pac_num = 1;
    one.blocks.push_back(file);
    RoundTrip(one);
  }
  return 0;
}
