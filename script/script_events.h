#pragma once
// A script run told as events, one line each, on the debug log's "events" channel: the script
// player prints them, and KX_TRACE=events logs them. Each line starts with its kind. Nothing is
// formatted while nobody takes the channel's lines.
#include <cstdint>
#include <string>
#include <string_view>

#include "script/message_wk.h"

class Korvex;

namespace kx::script {

// The first word of every event line.
inline constexpr std::string_view kEventPage = "page", kEventWait = "wait", kEventChoice = "choice",
                                  kEventJump = "jump", kEventCall = "call", kEventFlag = "flag",
                                  kEventSubWindow = "sub-window", kEventHandOver = "hand-over",
                                  kEventEnd = "end";

bool EventsTraced();
void TraceEvent(std::string_view kind, const std::string& detail);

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
