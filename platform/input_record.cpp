/*
 * Writes and reads replay texts and captures a run's input through the host's filter slot.
 * FormatRecording and ParseRecording share kNames, so both agree on the event words. InputRecorder
 * installs a filter that appends the recordable events with their frame, until Finish or the
 * destructor empties the slot. ParseRecording insists on the order header, seed, events, end, and
 * hands over a result only when the whole text is good.
 */
#include "platform/input_record.h"

#include <charconv>
#include <sstream>

#include "platform/fs.h"
#include "platform/host.h"

namespace plat {

namespace {

constexpr std::string_view kHeader = "kx-replay 1";
// Positions beyond the window by more than this are not a touch the window could give.
constexpr float kPositionLimit = 100000.0f;

struct Name {
  InputEvent::Type type;
  std::string_view word;
};
// Listing a type here makes it recordable; one that IsTouch does not name is written and read with
// a key as its argument.
constexpr Name kNames[] = {
    {InputEvent::Type::TouchDown, "down"},   {InputEvent::Type::TouchMove, "move"},
    {InputEvent::Type::TouchUp, "up"},       {InputEvent::Type::KeyDown, "keydown"},
    {InputEvent::Type::KeyUp, "keyup"},
};

bool IsTouch(InputEvent::Type t) {
  return t == InputEvent::Type::TouchDown || t == InputEvent::Type::TouchMove || t == InputEvent::Type::TouchUp;
}

// to_chars without a precision gives the shortest text that reads back as the same float, so
// positions survive the round trip exactly.
std::string Number(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// The whole word must be used up: "12x" fails, as does "-1" for an unsigned value or a number too
// large for T.
template <class T>
bool Parse(std::string_view s, T& out) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The views point into line, so its text must outlive them. Only spaces separate words; a tab
// stays part of one.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

}  // namespace

bool InputRecording::Records(const InputEvent& e) {
  for (const Name& n : kNames)
    if (n.type == e.type) return true;
  return false;
}

std::string FormatRecording(const InputRecording& r) {
  std::ostringstream out;
  out << kHeader << "\nseed " << r.seed << "\n";
  for (const RecordedInput& e : r.events) {
    for (const Name& n : kNames) {
      if (n.type != e.event.type) continue;
      out << e.frame << ' ' << n.word;
      if (IsTouch(n.type)) out << ' ' << Number(e.event.pos.x) << ' ' << Number(e.event.pos.y);
      else out << ' ' << (e.event.key == Key::Back ? "back" : "other");
      out << "\n";
    }
  }
  out << "end " << r.endFrame << "\n";
  return out.str();
}

bool ParseRecording(std::string_view text, InputRecording& out, std::string* error) {
  // Filled aside, so that a failure leaves out as it was.
  InputRecording r;
  int lineNo = 0;
  bool seed = false, ended = false;
  auto fail = [&](const std::string& what) {
    *error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  size_t at = 0;
  while (at < text.size()) {
    size_t nl = text.find('\n', at);
    std::string_view line = text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
    at = nl == std::string_view::npos ? text.size() : nl + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNo == 1) {
      if (line != kHeader) return fail("not a replay file (expected \"" + std::string(kHeader) + "\")");
      continue;
    }
    const auto w = Words(line);
    // Blank lines pass anywhere after the header, even after the end line.
    if (w.empty()) continue;
    if (ended) return fail("text after the end line");
    if (!seed) {
      if (w.size() != 2 || w[0] != "seed" || !Parse(w[1], r.seed)) return fail("expected \"seed N\"");
      seed = true;
      continue;
    }
    if (w[0] == "end") {
      if (w.size() != 2 || !Parse(w[1], r.endFrame)) return fail("expected \"end FRAME\"");
      // endFrame is the first frame not recorded, so with "end 900" the last event may be at 899
      // but not at 900.
      if (!r.events.empty() && r.endFrame <= r.events.back().frame) return fail("the end comes before the last event");
      ended = true;
      continue;
    }
    RecordedInput e;
    if (!Parse(w[0], e.frame)) return fail("expected a frame number");
    // Equal frames are fine: several events in one frame keep their file order.
    if (!r.events.empty() && e.frame < r.events.back().frame) return fail("frames out of order");
    const Name* name = nullptr;
    for (const Name& n : kNames)
      if (w.size() > 1 && n.word == w[1]) name = &n;
    if (name == nullptr) return fail("unknown event");
    e.event.type = name->type;
    if (IsTouch(name->type)) {
      // The range test is a negated "inside", so that a NaN, which from_chars accepts, is refused
      // too.
      if (w.size() != 4 || !Parse(w[2], e.event.pos.x) || !Parse(w[3], e.event.pos.y) ||
          !(e.event.pos.x > -kPositionLimit && e.event.pos.x < kPositionLimit) ||
          !(e.event.pos.y > -kPositionLimit && e.event.pos.y < kPositionLimit))
        return fail("expected \"FRAME " + std::string(name->word) + " X Y\"");
    } else {
      if (w.size() != 3 || (w[2] != "back" && w[2] != "other"))
        return fail("expected \"FRAME " + std::string(name->word) + " back|other\"");
      e.event.key = w[2] == "back" ? Key::Back : Key::Other;
    }
    r.events.push_back(e);
  }
  if (lineNo == 0) {
    lineNo = 1;
    return fail("empty file, not a replay");
  }
  if (!seed) return fail("no seed line");
  if (!ended) return fail("no end line (the recording was cut short)");
  out = std::move(r);
  return true;
}

bool ReadRecording(const std::filesystem::path& file, InputRecording& out, std::string* error) {
  std::error_code ec;
  // The error_code overload keeps a missing file from throwing; a directory is refused here as
  // well.
  if (!std::filesystem::is_regular_file(file, ec)) {
    *error = "cannot read " + file.string();
    return false;
  }
  const Bytes bytes = ReadFile(file);
  std::string e;
  if (!ParseRecording(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), out, &e)) {
    *error = file.string() + ": " + e;
    return false;
  }
  return true;
}

namespace {

struct FilterSlot {
  InputFilter filter;
};

}  // namespace

// The slot holds one filter: a new one replaces the old, and an empty one turns filtering off.
void SetInputFilter(Host& host, InputFilter filter) { host.Local<FilterSlot>().filter = std::move(filter); }

void ApplyInputFilter(Host& host, unsigned long long frame, std::vector<InputEvent>& events) {
  if (const InputFilter& f = host.Local<FilterSlot>().filter) f(frame, events);
}

// The filter captures this, so it must leave the slot before the recorder is destroyed, and the
// host must outlive the recorder.
InputRecorder::InputRecorder(Host& host) : host_(host) {
  recording_.seed = host.config().seed;
  SetInputFilter(host, [this](unsigned long long frame, std::vector<InputEvent>& events) {
    for (const auto& e : events)
      if (InputRecording::Records(e)) recording_.events.push_back({frame, e});
  });
}

InputRecorder::~InputRecorder() { SetInputFilter(host_, {}); }

InputRecording InputRecorder::Finish() {
  SetInputFilter(host_, {});
  // Frames are numbered by those completed before them, so once frame 899 is done the count is
  // 900, past any event recorded in 899.
  recording_.endFrame = host_.time().frameCount;
  return recording_;
}

}  // namespace plat
