#pragma once
// The script player: a script source assembled into a message file that stands in for the
// pack's, one of its messages started in a new headless game, "next" tapped at every page wait
// and the choices answered in the order given, and every event of the run printed as one line
// with its frame. A script test case without a marked method: the command and the tests start
// its routine themselves, and the runner never finds it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/tests/script_test_case.h"

class Korvex;
namespace plat {
class Host;
}

namespace kx::harness {

// What a player does at a cross-examination's statement: presses it, steps on to the next one,
// or presents a court record entry.
struct TrialAction {
  enum Kind { Press, NextStatement, Present } kind = Press;
  int entry = 0;  // the entry presented
};

struct ScriptPlayOptions {
  std::filesystem::path script;
  std::string message;       // its name; empty: the source's first message
  std::vector<int> choices;  // the answers in order; past them the first answer
  std::vector<TrialAction> actions;  // taken in order, each at the next statement that waits
  unsigned long long frames = 3600;  // the cap, counted from the message's start
  std::uint64_t seed = 0x4B58;
};

// How a play ended; the command's exit code.
enum class PlayEnd : int { MessageEnd = 0, FrameCap = 1, Fatal = 2 };

// Reads `--script FILE.mes [--message LABEL] [--choices 0,2] [--press] [--next-statement]
// [--present ENTRY] [--input press,next-statement,present 21] [--frames N] [--seed N]`; false with
// the reason for anything else.
bool ParseScriptPlayOptions(const std::vector<std::string>& args, ScriptPlayOptions& out, std::string* error);

class ScriptPlayer : public ScriptTestCase {
  KX_TEST_CLASS(ScriptPlayer, ScriptTestCase)

 public:
  using Print = std::function<void(const std::string&)>;
  // The message file and the message to start (its block of that file, its place there).
  void Prepare(ScriptPlayOptions options, std::vector<std::uint8_t> messageFile, std::uint32_t pacNum,
               std::uint32_t block, std::uint32_t index, Print print, plat::Host* host = nullptr);
  // Waits for the game's boot, starts the message and plays it to its end, the frame cap or a
  // fatal error.
  plat::Routine Play();
  std::optional<PlayEnd> End() const { return end_; }

 private:
  void Line(const std::string& text) const;
  bool StartMessage();
  void Step();
  void Finish(PlayEnd end, const std::string& line);
  // The script has long been held by a routine or a window the player does not drive: the
  // scene has handed the game over and its play ends.
  bool HandedOver();
  // At a statement that waits for the player, the next action; then the court record's present.
  bool TrialStep(Korvex& k);

  ScriptPlayOptions options_;
  std::vector<std::uint8_t> file_;
  std::uint32_t pacNum_ = 0, block_ = 0, index_ = 0;
  Print print_;
  plat::Host* host_ = nullptr;  // takes the touches of the touch screen
  bool touchUp_ = false;        // a touch went down last frame
  std::optional<PlayEnd> end_;
  unsigned long long frame_ = 0;
  std::size_t nextChoice_ = 0;
  bool pressed_ = false;           // "next" went down last frame
  std::int64_t lastSeenAt_ = -1;   // the cursor's word at the last step
  int lastRoutine_ = -1;
  bool messageEnded_ = false;
  unsigned long long heldFrom_ = 0;  // the frame the cursor last moved
  std::size_t nextAction_ = 0;
  int presenting_ = -1;        // the entry to present once the court record is open
  bool presented_ = false;     // the present is made: its message is reported next
};

// The whole run of the command: assembles, boots the game on a new host with the build's
// stand-in pack ($KX_BINARY_DIR/pack when set), plays, and prints the lines to out and the reasons
// of a failure to err. Answers the exit code.
int PlayScript(const ScriptPlayOptions& options, const ScriptPlayer::Print& out, const ScriptPlayer::Print& err);

}  // namespace kx::harness
