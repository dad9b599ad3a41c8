/*
 * Collects log lines through a listener that lives as long as the object, stamping each with the
 * caller's frame counter so tests can look them up by level or exact text and compare when they
 * were written.
 */
#pragma once
// The log lines a harness run writes, with the frame each was written in.
#include <string>
#include <vector>

#include "platform/log.h"

namespace kxtest {

class HarnessLog {
 public:
  struct Line {
    plat::LogLevel level;
    std::string text;
    unsigned long long frame;
  };
  // The counter is read anew for each line, so it must outlive this object.
  explicit HarnessLog(const unsigned long long* frame)
      : id_(plat::AddLogListener([this, frame](std::string_view text, std::string_view, plat::LogLevel level) {
          lines.push_back({level, std::string(text), *frame});
        })) {}
  ~HarnessLog() { plat::RemoveLogListener(id_); }
  // The listener captures this: a copy would receive no lines, yet its destructor would remove the
  // original's listener.
  HarnessLog(const HarnessLog&) = delete;
  HarnessLog& operator=(const HarnessLog&) = delete;

  std::vector<std::string> At(plat::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
      if (l.level == level) out.push_back(l.text);
    return out;
  }
  // The pointer goes into the vector and may dangle once another line is logged.
  const Line* Find(const std::string& text) const {
    for (const auto& l : lines)
      if (l.text == text) return &l;
    return nullptr;
  }

  std::vector<Line> lines;

 private:
  int id_;
};

}  // namespace kxtest
