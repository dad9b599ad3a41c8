// The opcode rows carry their number and name; the trace channel names each opcode a script
// runs, in order, once even when it waits.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/framework/tln_debug.h"
#include "script/opcode_info.h"
#include "tests/script/interp_fixture.h"

namespace kxtest {
namespace {

using TellunTln::TlnDebug;
using TellunTln::TlnTraceChannel;

TEST(OpcodeRows, EachRowSitsAtItsOwnNumber) {
  EXPECT_EQ(kx::script::FirstMisnumberedRow(kx::script::kOpcodeInfo), std::nullopt);
  EXPECT_EQ(kx::script::kOpcodeInfo[0x1d].code, 0x1d);
  EXPECT_EQ(kx::script::kOpcodeInfo[0x1d].name, "BG_SCROLL_SPEED");
}

TEST(OpcodeRows, ARowOutOfPlaceIsFound) {
  struct Row {
    std::uint16_t code;
  };
  EXPECT_EQ(kx::script::FirstMisnumberedRow(std::array<Row, 4>{{{0}, {1}, {3}, {2}}}), 2);
}

// The Info lines of the trace channel while it lives.
class TraceCapture {
 public:
  TraceCapture()
      : id_(plat::AddLogListener([this](std::string_view text, std::string_view, plat::LogLevel level) {
          if (level == plat::LogLevel::Info && text.starts_with("[opcodes] ")) lines.emplace_back(text);
        })) {}
  ~TraceCapture() { plat::RemoveLogListener(id_); }
  std::vector<std::string> lines;

 private:
  int id_;
};

class OpcodeTrace : public ScriptTest {
 protected:
  void TearDown() override { TlnDebug::SetTraceOn(TlnTraceChannel::Opcodes, false); }
  // SPEED 1, NOP, a glyph, PAGE_WAIT (which waits on for frames).
  void RunTinyScript() {
    LoadScenario({{0x0b, 1, 0x00, G(1), 0x02}});
    k->Message_set(128);
    W().time = 0;
    Frames(4);
  }
};

TEST_F(OpcodeTrace, NamesTheOpcodesInTheOrderTheyRun) {
  TlnDebug::SetTraceOn(TlnTraceChannel::Opcodes, true);
  TraceCapture trace;
  RunTinyScript();
  std::vector<std::string> names;
  for (const auto& l : trace.lines) names.push_back(l.substr(l.rfind(": ") + 2));
  EXPECT_EQ(names, (std::vector<std::string>{"SPEED", "NOP", "PAGE_WAIT"}));
  ASSERT_FALSE(trace.lines.empty());
  EXPECT_EQ(trace.lines[0], "[opcodes] window 0 message 128 byte " + std::to_string(W().index_top + 2) + ": SPEED");
}

TEST_F(OpcodeTrace, IsSilentWhileItsChannelIsOff) {
  TraceCapture trace;
  RunTinyScript();
  EXPECT_TRUE(trace.lines.empty());
}

}  // namespace
}  // namespace kxtest
