// Fuzz target: a message work restored with arbitrary demo state (entry, slot, flags, work
// words, parameters, opening demo and cut, the base timer record), then 120 frames of the
// script from the bytes that follow. Nothing may read outside a table, hang or fail.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "cinema/install.h"
#include "engine/korvex.h"
#include "platform/log.h"
#include "tests/fuzz/script_interp_input.h"
#include "tests/support/game_engine.h"

namespace {

struct Bytes {
  const std::uint8_t* p;
  std::size_t n;
  std::uint8_t u8() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  std::uint16_t u16() { return static_cast<std::uint16_t>(u8() | (u8() << 8)); }
};

constexpr std::size_t kDemoBytes = 1 + 1 + 1 + 1 + 16 + 6 + 1 + 2 + 2 + 3;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    plat::SetStderrLevel(plat::LogLevel::Exception);
    return true;
  }();
  (void)quiet;
  if (size < kDemoBytes) return 0;
  const auto engine = kxtest::MakeEngine();
  Korvex& k = *engine;
  kx::cinema::Install(k);
  kxfuzz::ScriptInput in;
  if (!kxfuzz::StartScriptInput(k, data + kDemoBytes, size - kDemoBytes, in)) return 0;
  Bytes b{data, kDemoBytes};
  Korvex::MESSAGE_WK& m = k.Get_Active_Mess();
  m.op_no = b.u8();
  m.op_workno = b.u8();
  m.op_flg = b.u8();
  m.op_para = b.u8();
  for (auto& w : m.op_work) w = b.u16();
  for (auto& w : m.all_work) w = b.u16();
  m.opdemo_no = b.u8();
  m.op_rno_0 = b.u16();
  m.op_rno_1 = b.u16();
  const std::uint8_t timer = b.u8();
  if (timer & 1) {
    m.pOpDemoWk = std::make_shared<kx::script::OPDEMO_WK_BASE>();
    m.pOpDemoWk->OldTimer = static_cast<float>(static_cast<std::int8_t>(b.u8()));
    m.pOpDemoWk->FTimer = static_cast<float>(static_cast<std::int8_t>(b.u8()));
  }
  for (int frame = 0; frame < 120; ++frame) {
    k.Gwk.System_timer = static_cast<std::uint32_t>(frame);
    k.Fade.FadeControl();
    k.Fade.FadeControl2();
    kxfuzz::RunScriptFrame(k, in, frame);
  }
  return 0;
}
