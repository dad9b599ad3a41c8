// Fuzz target: a save work read through the save reader from arbitrary bytes and resumed with
// ContinueFromBreakPoint, then 300 logical frames of the game. Two leading bytes put the resumed
// game into a routine and step of the game over, the verdict or the scenario end (or leave it
// where the save holds it), give it a retry snapshot and say how the retry dialog is answered,
// so that each of them runs on damaged state. A refused save is no finding; nothing may read
// outside a buffer, overflow, hang or fail other than with a logged error.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "app/framework/corrupt_data_error.h"
#include "engine/korvex.h"
#include "platform/log.h"
#include "scenario/install.h"
#include "subwindow/install.h"
#include "tables/engine/engine_state.h"
#include "tests/support/game_engine.h"

namespace {

constexpr int kFrames = 300;

// The routine the first byte's low bits put the resumed game into (0: the saved one).
constexpr std::uint8_t kRoutines[] = {0, Korvex::RNO0_GAME_OVER, Korvex::RNO0_DELIVER_JUDGMENT, Korvex::RNO0_SAIBAN,
                                      Korvex::RNO0_TANTEI};

// The dialogs of the shell, answered by the fuzzer's choice a few frames after they open.
struct Dialogs {
  std::function<void()> retry, giveUp, right, left;
  int openedAt = -1;
  std::uint8_t how = 0;
  void Bind(Korvex& k, const int& frame) {
    k.titleLinks.DispRetry = [this, &frame](std::function<void()> r, std::function<void()> g) {
      retry = std::move(r), giveUp = std::move(g), openedAt = frame;
      return (how & 1) == 0;
    };
    k.titleLinks.DestroyRetry = [this] { retry = giveUp = nullptr; };
    k.titleLinks.DialogDouble = [this](const std::string&, std::function<void()> r, std::function<void()> l) {
      right = std::move(r), left = std::move(l);
    };
  }
  // A copy runs: an answer may drop the dialog it came from.
  static void Call(const std::function<void()>& f) {
    if (auto copy = f) copy();
  }
  void Answer(int frame) {
    if (openedAt < 0 || frame != openedAt + 3) return;
    switch ((how >> 1) & 3) {
      case 0: Call(retry); break;
      case 1: Call(giveUp), Call(left), Call(retry); break;
      case 2: Call(giveUp), Call(right); break;
      default: Call(retry), Call(giveUp), Call(right); break;  // late answers after the first
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    plat::SetStderrLevel(plat::LogLevel::Exception);
    return true;
  }();
  (void)quiet;
  if (size < 2) return 0;
  const std::uint8_t mode = data[0], step = data[1];
  const std::span<const std::uint8_t> save(data + 2, size - 2);
  kx::tables::ResetEngineTableState();
  const auto engine = kxtest::MakeEngine();
  Korvex& k = *engine;
  kx::scenario::Install(k);
  kx::subwindow::Install(k);
  int frame = 0;
  Dialogs dialogs;
  dialogs.how = static_cast<std::uint8_t>(mode >> 4);
  dialogs.Bind(k, frame);
  try {
    k.DeserializeSaveWork(save);
  } catch (const TellunTln::IO::CorruptDataError&) {
    return 0;  // refused as a damaged save: the reader's answer
  }
  if (mode & 0x08) {
    k.SwkGameOver = std::make_unique<Korvex::SAVE_WK>();
    k.Swk.CopyTo(*k.SwkGameOver);
  }
  try {
    k.ContinueFromBreakPoint();
    if (const std::uint8_t r0 = kRoutines[(mode & 7) % std::size(kRoutines)]; r0 != 0)
      Korvex::SET_RNO_0123(k.Gwk, r0, static_cast<std::uint8_t>(step & 15), static_cast<std::uint8_t>((step >> 4) & 7),
                           static_cast<std::uint8_t>(step >> 7));
    for (; frame < kFrames; ++frame) {
      dialogs.Answer(frame);
      k.NitroMain();
    }
  } catch (const std::exception& e) {
    // Outside the routine's guard a failure stops the frames with a fatal error in the shell:
    // a clear error, no finding.
    plat::LogError(std::string("frames stopped: ") + e.what());
  }
  return 0;
}
