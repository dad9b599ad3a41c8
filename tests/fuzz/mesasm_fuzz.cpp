// Arbitrary text as a script source through the assembler and the encoder that kx_scripttest
// uses: an assembly error, or a message file; nothing else may leave.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "script/toolchain/mes_assembler.h"
#include "script/toolchain/message_set.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    kx::script::MesAssembler assembler;
    assembler.AddSource("fuzz.mes", text);
    (void)kx::script::EncodeMessageFile(assembler.Build(), "fuzz-key");
  } catch (const kx::script::AsmError&) {
  } catch (const std::exception& e) {
    std::fprintf(stderr, "not an assembly error: %s\n", e.what());
    std::abort();
  }
  return 0;
}
