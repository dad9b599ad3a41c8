/*
 * Turns the interpreter's progress into lines on the Events trace channel. MarkCursor records the
 * position before an opcode runs, and TraceMove compares it with the window afterwards to tell a
 * jump or call from plain stepping. TraceArrival reports the opcode under the cursor, with the
 * page text where a page ends. NoteLoadedBlock remembers which block a buffer holds, so that
 * TraceStart can name it. The remembered blocks and the quiet count are shared state without a
 * lock.
 */
#include "script/script_events.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

#include "app/framework/tln_debug.h"
#include "script/glyph_codes.h"
#include "script/message_blocks.h"
#include "script/opcode_info.h"

namespace kx::script {

namespace {

using TellunTln::TlnDebug;
using TellunTln::TlnTraceChannel;

// What the arrival at an opcode tells.
enum class Arrival : std::uint8_t { None, Page, PageWait, Wait, Choice, End, HandOver, Effect };

struct ArrivalRow {
  std::uint16_t code;
  Arrival what;
  std::string_view target;  // the subsystem a hand-over goes to, the kind of an effect
};

// TraceArrival passes silently over opcodes that have no row here. The search takes the first
// match, so the order of rows is free but a second row for the same code would have no effect.
constexpr std::array kArrivals{
    ArrivalRow{0x02, Arrival::PageWait, {}},       ArrivalRow{0x04, Arrival::Wait, {}},
    ArrivalRow{0x07, Arrival::PageWait, {}},       ArrivalRow{0x08, Arrival::Choice, {}},
    ArrivalRow{0x09, Arrival::Choice, {}},         ArrivalRow{0x0a, Arrival::PageWait, {}},
    ArrivalRow{0x0c, Arrival::Wait, {}},           ArrivalRow{0x15, Arrival::End, {}},
    ArrivalRow{0x16, Arrival::HandOver, "trial"},  ArrivalRow{0x17, Arrival::HandOver, "court record"},
    ArrivalRow{0x18, Arrival::HandOver, "court record"}, ArrivalRow{0x19, Arrival::HandOver, "court record"},
    ArrivalRow{0x1a, Arrival::HandOver, "movie"},  ArrivalRow{0x21, Arrival::HandOver, "court record"},
    ArrivalRow{0x24, Arrival::HandOver, "game over"}, ArrivalRow{0x28, Arrival::HandOver, "testimony"},
    ArrivalRow{0x2c, Arrival::Page, {}},           ArrivalRow{0x2d, Arrival::PageWait, {}},
    ArrivalRow{0x2e, Arrival::Page, {}},           ArrivalRow{0x32, Arrival::HandOver, "map"},
    ArrivalRow{0x33, Arrival::HandOver, "map"},    ArrivalRow{0x3d, Arrival::Wait, {}},
    ArrivalRow{0x3e, Arrival::HandOver, "point"},  ArrivalRow{0x3f, Arrival::Wait, {}},
    ArrivalRow{0x41, Arrival::HandOver, "investigation"}, ArrivalRow{0x44, Arrival::HandOver, "judgment"},
    ArrivalRow{0x45, Arrival::End, {}},            ArrivalRow{0x4a, Arrival::Wait, {}},
    ArrivalRow{0x4c, Arrival::Wait, {}},           ArrivalRow{0x4e, Arrival::Wait, {}},
    ArrivalRow{0x60, Arrival::HandOver, "map"},    ArrivalRow{0x61, Arrival::HandOver, "map"},
    ArrivalRow{0x63, Arrival::Wait, {}},           ArrivalRow{0x69, Arrival::HandOver, "demo"},
    ArrivalRow{0x6a, Arrival::HandOver, "scenario"}, ArrivalRow{0x75, Arrival::HandOver, "film"},
    ArrivalRow{0x79, Arrival::End, {}},            ArrivalRow{0x7c, Arrival::Page, {}},
    ArrivalRow{0x7d, Arrival::HandOver, "investigation"}, ArrivalRow{0x7f, Arrival::HandOver, "movie"},
    ArrivalRow{0x80, Arrival::HandOver, "lock"},   ArrivalRow{0x81, Arrival::HandOver, "lock"},
    ArrivalRow{0x82, Arrival::HandOver, "lock"},   ArrivalRow{0x83, Arrival::HandOver, "lock"},
    ArrivalRow{0x84, Arrival::HandOver, "lock"},   ArrivalRow{0x85, Arrival::HandOver, "lock"},
    ArrivalRow{0x86, Arrival::HandOver, "lock"},
    // What is seen and heard besides the text: the music, the sounds, the shakes, the fades,
    // the damage and the life gauge, the name plates.
    ArrivalRow{0x05, Arrival::Effect, "music"},    ArrivalRow{0x22, Arrival::Effect, "music"},
    ArrivalRow{0x23, Arrival::Effect, "music"},    ArrivalRow{0x47, Arrival::Effect, "music"},
    ArrivalRow{0x06, Arrival::Effect, "sound"},    ArrivalRow{0x77, Arrival::Effect, "sound"},
    ArrivalRow{0x27, Arrival::Effect, "shake"},    ArrivalRow{0x12, Arrival::Effect, "fade"},
    ArrivalRow{0x31, Arrival::Effect, "fade"},     ArrivalRow{0x64, Arrival::Effect, "fade"},
    ArrivalRow{0x2b, Arrival::Effect, "damage"},   ArrivalRow{0x66, Arrival::Effect, "life gauge"},
    ArrivalRow{0x6c, Arrival::Effect, "life gauge"}, ArrivalRow{0x6d, Arrival::Effect, "life gauge"},
    ArrivalRow{0x6e, Arrival::Effect, "life gauge"}, ArrivalRow{0x70, Arrival::Effect, "life gauge"},
    ArrivalRow{0x73, Arrival::Effect, "life gauge"}, ArrivalRow{0x0e, Arrival::Effect, "plate"},
};

// A count rather than a flag, so nested QuietStart objects keep starts quiet until the outermost
// one ends.
int quietStarts = 0;

// The block each message buffer holds, by the buffer's address: three buffers per game. The
// bytes' hash goes with it: a later engine's buffer may come at the same address holding other
// words (written by hand, not loaded), and must not take the old block's name.
struct Loaded {
  const void* buffer = nullptr;
  std::size_t bytes = 0;
  std::string name;
};
std::array<Loaded, 8> loaded;

std::size_t HashOf(const std::vector<std::uint8_t>& buffer) {
  return std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
}

const ArrivalRow* ArrivalOf(std::uint16_t code) {
  const auto* row = std::find_if(kArrivals.begin(), kArrivals.end(), [code](const ArrivalRow& r) { return r.code == code; });
  return row == kArrivals.end() ? nullptr : row;
}

// The opcode's name and its argument words as they stand in the stream.
std::string OpcodeWithArgs(const MESSAGE_WK& w, std::uint16_t code) {
  // The code indexes the table directly, so it must be below kOpcodeCount; TraceArrival checks
  // this first.
  const auto& info = kOpcodeInfo[code];
  std::string s(info.name);
  // HasCode ends the loop at the end of the stream, so a cut-off opcode prints just the words it
  // has.
  for (int i = 1; i <= info.args && w.HasCode(i); ++i) s += " " + ArgumentText(code, i, w.GetCode(i));
  return s;
}

// Escapes quotes and backslashes so that the end of each quoted line can be found. Bytes of
// multi-byte UTF-8 characters never equal either sign, so going byte by byte is enough.
void AppendQuoted(std::string& out, const std::string& text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

void TracePageIfShown(const MESSAGE_WK& w) {
  const std::string text = PageText(w);
  if (!text.empty()) TraceEvent(kEventPage, text);
}

}  // namespace

QuietStart::QuietStart() { ++quietStarts; }
QuietStart::~QuietStart() { --quietStarts; }
bool QuietStart::Active() { return quietStarts > 0; }

// Call it once the buffer has its final contents, because the hash is taken here. Slots fill from
// the front and are never emptied, so the scan meets a buffer's existing entry before a free one
// and a reload reuses its slot. With all eight held by other buffers, the last is overwritten.
void NoteLoadedBlock(const std::vector<std::uint8_t>& buffer, std::uint32_t block, std::uint32_t pac_num) {
  std::string name = BlockName(block, pac_num).value_or("block " + std::to_string(block));
  Loaded* slot = &loaded.back();
  for (auto& l : loaded) {
    if (l.buffer == &buffer || l.buffer == nullptr) {
      slot = &l;
      break;
    }
  }
  *slot = {&buffer, HashOf(buffer), std::move(name)};
}

void TraceStart(const std::vector<std::uint8_t>& buffer, std::uint32_t number) {
  if (!EventsTraced() || QuietStart::Active()) return;
  std::string block = "message";
  // Address and size are compared first, so the buffer is hashed only for a slot that could match.
  // If its words have changed since loading, the plain word message stays.
  for (const auto& l : loaded)
    if (l.buffer == &buffer && l.bytes == HashOf(buffer)) block = l.name + " message";
  TraceEvent(kEventStart, block + " " + std::to_string(number));
}

bool EventsTraced() { return TlnDebug::IsTraceOn(TlnTraceChannel::Events); }

void TraceEvent(std::string_view kind, const std::string& detail) {
  std::string line(kind);
  if (!detail.empty()) line += " " + detail;
  TlnDebug::Trace(TlnTraceChannel::Events, line);
}

// Builds one quoted string per window line from the cells whose MOJI_BE_FLAG is set; unset cells
// are skipped without leaving a gap, and a glyph with no known character becomes a question mark.
// Trailing empty lines are dropped but an empty line between two others is kept: text on the first
// and third lines makes used 3 and yields three quoted strings, the middle one empty. A blank
// window yields an empty string, which TracePageIfShown takes as nothing to report.
std::string PageText(const MESSAGE_WK& w) {
  std::array<std::string, 3> lines;
  std::size_t used = 0;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    for (int c = 0; c < MESSAGE_WK::DEF_LINE_MOJI_MAX; ++c) {
      const auto& m = w.smoji[line * MESSAGE_WK::DEF_LINE_MOJI_MAX + static_cast<std::size_t>(c)];
      if ((m.code & MOJI_WK::MOJI_BE_FLAG) == 0) continue;
      const auto ch = GlyphChar(m.code & MOJI_WK::MOJI_CODE_MASK);
      lines[line] += ch ? Utf8(*ch) : "?";
    }
    if (!lines[line].empty()) used = line + 1;
  }
  std::string out;
  for (std::size_t line = 0; line < used; ++line) {
    if (line > 0) out += ' ';
    AppendQuoted(out, lines[line]);
  }
  return out;
}

// Has to be taken before the handler moves the index. Past the end of the stream the code is
// recorded as 0, which TraceMove treats as an opcode without arguments.
CursorMark MarkCursor(const MESSAGE_WK& w) {
  return {w.now_no, w.index_top, w.index.num, w.HasCode(0) ? w.GetCode(0) : std::uint16_t{0}};
}

void TraceArrival(const MESSAGE_WK& w) {
  const std::uint16_t code = w.GetCode(0);
  // Glyph words end here, which also keeps the later kOpcodeInfo lookups in range.
  if (code >= kOpcodeCount) return;
  const ArrivalRow* row = ArrivalOf(code);
  if (!row) return;
  switch (row->what) {
    case Arrival::Page: TracePageIfShown(w); break;
    case Arrival::PageWait:
      TracePageIfShown(w);
      TraceEvent(kEventWait, OpcodeWithArgs(w, code));
      break;
    case Arrival::Wait: TraceEvent(kEventWait, OpcodeWithArgs(w, code)); break;
    case Arrival::Choice: TraceEvent(kEventChoice, OpcodeWithArgs(w, code)); break;
    case Arrival::End:
      TracePageIfShown(w);
      TraceEvent(kEventEnd, std::string(kOpcodeInfo[code].name) + " message " + std::to_string(w.now_no));
      break;
    // A hand-over puts its target in the detail, before the opcode's name; an effect uses its
    // target as the event kind itself, so 0x05 is traced under music.
    case Arrival::HandOver: TraceEvent(kEventHandOver, std::string(row->target) + " " + OpcodeWithArgs(w, code)); break;
    case Arrival::Effect: TraceEvent(row->target, OpcodeWithArgs(w, code)); break;
    case Arrival::None: break;
  }
}

void TraceMove(const MESSAGE_WK& w, const CursorMark& before) {
  if (w.index.num == before.at) return;  // it waits
  const int args = before.code < kOpcodeCount ? kOpcodeInfo[before.code].args : 0;
  // Plain stepping: index.num counts bytes, two for the opcode and two for each argument its
  // handler reads. For 0x2a at byte 100 with args 4 that is 100 + 2 * 5 = 110; any other place
  // counts as a move. Using opt here would report a false jump for 0x2a.
  if (w.now_no == before.message && w.index_top == before.top && w.index.num == before.at + 2 * (1 + args)) return;
  // A message started again, or another, stands past its first word.
  const bool started = w.now_no != before.message || w.index_top != before.top || w.index.num == w.index_top + 2;
  // 0x35 can also jump within its own message, so it counts as a call only when the message number
  // has changed. The flag matters only if a message was started; otherwise the move is traced as a
  // jump to a byte counted from the message's top.
  const bool call = before.code == 0x36 || before.code == 0x78 ||
                    (before.code == 0x35 && w.now_no != before.message);
  if (started)
    TraceEvent(call ? kEventCall : kEventJump, "message " + std::to_string(w.now_no));
  else
    TraceEvent(kEventJump, "byte " + std::to_string(w.index.num - w.index_top));
}

}  // namespace kx::script
