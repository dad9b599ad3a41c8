// Fuzz target: arbitrary bytes as the scenario block that the main window runs, with the keys,
// window and message number taken from the first bytes, for a few dozen frames. Nothing may read
// outside a buffer, hang or fail.
#include <cstddef>
#include <cstdint>

#include "engine/korvex.h"
#include "platform/log.h"
#include "tests/fuzz/script_interp_input.h"
#include "tests/support/game_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    plat::SetStderrLevel(plat::LogLevel::Exception);
    return true;
  }();
  (void)quiet;
  const auto kOwner = kxtest::MakeEngine();
  Korvex& k = *kOwner;
  kxfuzz::ScriptInput in;
  if (!kxfuzz::StartScriptInput(k, data, size, in)) return 0;
  for (int frame = 0; frame < 48; ++frame) kxfuzz::RunScriptFrame(k, in, frame);
  return 0;
}
