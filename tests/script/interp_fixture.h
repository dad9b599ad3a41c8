#pragma once
// An engine object whose message windows run small scripts built in memory. A block is laid out
// as the message file's blocks are: the message count at byte 0, the start of message k at byte
// 4k + 4, then each message's code words, the first of which every message start passes over.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/korvex.h"
#include "platform/log.h"
#include "tests/support/game_engine.h"

namespace kxtest {

constexpr std::uint16_t G(std::uint16_t fontCode) { return static_cast<std::uint16_t>(144 + fontCode); }

// Counts the demo procedure's runs.
class DemoCount : public kx::engine::FilmLinks {
 public:
  explicit DemoCount(int& runs) : runs_(runs) {}
  void Demo_proc(kx::engine::MESSAGE_WK&) override { ++runs_; }

 private:
  int& runs_;
};

// Messages given without their leading word; the builder puts one (0) before each.
inline std::vector<std::uint8_t> BuildBlock(const std::vector<std::vector<std::uint16_t>>& messages) {
  std::vector<std::uint8_t> out(4 + 4 * messages.size(), 0);
  out[0] = static_cast<std::uint8_t>(messages.size());
  out[1] = static_cast<std::uint8_t>(messages.size() >> 8);
  for (std::size_t k = 0; k < messages.size(); ++k) {
    const std::uint32_t start = static_cast<std::uint32_t>(out.size());
    for (int b = 0; b < 4; ++b) out[4 + 4 * k + b] = static_cast<std::uint8_t>(start >> (8 * b));
    auto put = [&](std::uint16_t w) {
      out.push_back(static_cast<std::uint8_t>(w));
      out.push_back(static_cast<std::uint8_t>(w >> 8));
    };
    put(0);
    for (std::uint16_t w : messages[k]) put(w);
  }
  return out;
}

// A block into one of the engine's message buffers, as a load leaves it: the rest cleared and
// the block's size known, so the message starts are checked against it.
inline void PutBlock(Korvex& k, std::vector<std::uint8_t>& buf, const std::vector<std::uint8_t>& block) {
  std::fill(buf.begin(), buf.end(), 0);
  std::copy(block.begin(), block.end(), buf.begin());
  if (&buf == &k.work_sys_mess_buff) k.work_sys_mess_bytes = block.size();
  else if (&buf == &k.work_mess_buff) k.work_mess_bytes = block.size();
  else if (&buf == &k.work_mess_buff2) k.work_mess_bytes2 = block.size();
}

class ScriptEngine : public kxtest::BareKorvex {
 public:
  ScriptEngine() { SetFilmLinks(std::make_unique<DemoCount>(demoRuns)); }
  void Se_play(std::uint32_t se_no) override { sounds.push_back({glyphs(), se_no}); }
  int glyphs() const {
    int n = 0;
    for (const auto& m : Get_Active_Mess().smoji) n += (m.code & 0x8000) != 0;
    return n;
  }
  struct Sound {
    int afterGlyphs;
    std::uint32_t se;
  };
  std::vector<Sound> sounds;
  int demoRuns = 0;
};

// Counts the errors the engine logs while it lives.
class ErrorCount {
 public:
  ErrorCount()
      : id_(plat::AddLogListener([this](std::string_view text, std::string_view, plat::LogLevel level) {
          if (level == plat::LogLevel::Error) {
            ++count;
            last = std::string(text);
          }
        })) {}
  ~ErrorCount() { plat::RemoveLogListener(id_); }
  int count = 0;
  std::string last;

 private:
  int id_;
};

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    k = std::make_unique<ScriptEngine>();
    k->MessageConstruction();
    k->Gwk.Mess_move_flag = 1;
  }
  // The block into the scenario buffer; message k is number 128 + k.
  void LoadScenario(const std::vector<std::vector<std::uint16_t>>& messages) { Load(k->work_mess_buff, messages); }
  void LoadSystem(const std::vector<std::vector<std::uint16_t>>& messages) { Load(k->work_sys_mess_buff, messages); }
  void LoadEvent(const std::vector<std::vector<std::uint16_t>>& messages) { Load(k->work_mess_buff2, messages); }
  void Load(std::vector<std::uint8_t>& buf, const std::vector<std::vector<std::uint16_t>>& messages) {
    PutBlock(*k, buf, BuildBlock(messages));
  }
  void Frame() { k->Message_main(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  Korvex::MESSAGE_WK& W() { return k->Get_Active_Mess(); }
  // Words of the cursor past the start of the current message (its leading word is word 0).
  int Word() { return (W().index.num - W().index_top) / 2; }

  std::unique_ptr<ScriptEngine> k;
};

}  // namespace kxtest
