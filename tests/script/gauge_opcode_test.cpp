// The life-gauge opcodes on small scripts: the mode and parameter each starts, and that each
// ends the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/script/opcode_fixture.h"

namespace kxtest {
namespace {

using Calls = std::vector<std::string>;

TEST_F(OpcodeTest, GaugeOpcodesStartTheirModeAndEndTheFrame) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;
    Calls calls;
  };
  const std::vector<Case> cases{
      {"BlinkOff", {0x66}, {"gauge 7 0"}},
      {"Appear", {0x6c, 0}, {"gauge 3 0"}},
      {"AppearAgain", {0x6c, 1}, {"gauge 9 0"}},
      {"Disappear", {0x6d, 0}, {"gauge 2 0"}},
      {"DisappearAgain", {0x6d, 5}, {"gauge 8 0"}},
      {"SetDamage", {0x6e, 30}, {"gauge 6 30"}},
      {"Heal", {0x70, 20}, {"gauge 5 20"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->calls.clear();
    EXPECT_EQ(Run(c.words), 1u);
    EXPECT_EQ(e->calls, c.calls);
    EXPECT_EQ(Stepped(), static_cast<int>(c.words.size()));
  }
}

TEST_F(OpcodeTest, GaugeRefillEndsTheGaugeFillsTheLifeAndStartsItAgain) {
  e->Gwk.gauge_hp = 3, e->Gwk.gauge_hp_disp = 4;
  EXPECT_EQ(Run({0x73}), 1u);
  EXPECT_EQ(e->calls, (Calls{"gauge end 3", "gauge init 10"}));
  EXPECT_EQ(e->Gwk.gauge_hp_disp, 10);
  EXPECT_EQ(Stepped(), 1);
}

}  // namespace
}  // namespace kxtest
