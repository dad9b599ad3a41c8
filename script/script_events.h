#pragma once
// A script run told as events, one line each, on the debug log's "events" channel: the script
// player prints them, and KX_TRACE=events logs them. Each line starts with its kind. Nothing is
// formatted while nobody takes the channel's lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/message_wk.h"

class Korvex;

namespace kx::script {

// The first word of every event line.
inline constexpr std::string_view kEventPage = "page", kEventWait = "wait", kEventChoice = "choice",
                                  kEventJump = "jump", kEventCall = "call", kEventFlag = "flag",
                                  kEventSubWindow = "sub-window", kEventHandOver = "hand-over",
                                  kEventEnd = "end", kEventStart = "start", kEventNext = "next",
                                  kEventAnswer = "answer", kEventPress = "press",
                                  kEventNextStatement = "next-statement", kEventPresent = "present",
                                  kEventError = "error", kEventLife = "life";

bool EventsTraced();
void TraceEvent(std::string_view kind, const std::string& detail);

// The block last loaded into a message buffer, so that a start can name it.
void NoteLoadedBlock(const std::vector<std::uint8_t>& buffer, std::uint32_t block, std::uint32_t pac_num);
// "start BLOCK message N": a message the game starts (not a script's jump, which is told as
// one, nor a start another event tells, which runs under a QuietStart).
void TraceStart(const std::vector<std::uint8_t>& buffer, std::uint32_t number);

// While one lives, a message started is not told as a start: an opcode's jump, an answer, a
// press, a step to the next statement or a present tells it.
class QuietStart {
 public:
  QuietStart();
  ~QuietStart();
  QuietStart(const QuietStart&) = delete;
  QuietStart& operator=(const QuietStart&) = delete;
  static bool Active();
};

// The glyphs shown on a window, line by line, each line quoted; empty when none is shown.
std::string PageText(const MESSAGE_WK& w);

// Where a window's cursor stood before an opcode ran, to tell a jump from the next opcode.
struct CursorMark {
  std::uint16_t message = 0;
  std::int32_t top = 0;
  std::int32_t at = 0;
  std::uint16_t code = 0;
};
CursorMark MarkCursor(const MESSAGE_WK& w);

// The cursor has reached an opcode (once, however often a waiting opcode runs again).
void TraceArrival(const MESSAGE_WK& w);
// The opcode has run: a cursor that went elsewhere than on is a jump or a call.
void TraceMove(const MESSAGE_WK& w, const CursorMark& before);

}  // namespace kx::script
