// The life-gauge opcodes on small scripts: the mode and parameter each starts, that each ends
// the frame, and the damage wait.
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

TEST_F(OpcodeTest, DamageWaitStartsThePendingDamageOnceTheGaugeHasAppeared) {
  Start({0x2b, 3});
  W().all_work[0] = 1;  // the work opcode asked for the damage
  e->Gwk.gauge_rno_0 = 3;  // still appearing
  EXPECT_EQ(Step(), 1u);
  e->Gwk.gauge_rno_0 = 9;
  EXPECT_EQ(Step(), 1u);
  EXPECT_TRUE(e->calls.empty());
  EXPECT_EQ(Stepped(), 0);

  e->Gwk.gauge_rno_0 = 0;
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(e->calls, Calls{"gauge 4 3"});
  EXPECT_EQ(W().all_work[0], 0);
  EXPECT_EQ(Stepped(), 0);

  e->Gwk.gauge_rno_0 = 4;  // the damage runs
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(Stepped(), 0);
  e->Gwk.gauge_rno_0 = 1;
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(e->calls, Calls{"gauge 4 3"});
  EXPECT_EQ(Stepped(), 2);
}

TEST_F(OpcodeTest, DamageWaitWithoutAPendingDamageOnlyWaitsForAnIdleGauge) {
  struct Case {
    const char* name;
    std::uint8_t mode;
    std::uint32_t ret;
    int stepped;
  };
  const std::vector<Case> cases{{"Idle", 0, 0, 2},      {"Shown", 1, 0, 2},        {"Disappearing", 2, 1, 0},
                                {"Healing", 5, 1, 0},   {"AppearingAgain", 9, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->Gwk.gauge_rno_0 = c.mode;
    EXPECT_EQ(Run({0x2b, 3}), c.ret);
    EXPECT_TRUE(e->calls.empty());
    EXPECT_EQ(Stepped(), c.stepped);
  }
}

// A damage as a trial script gives it: the work opcode asks for it, the wait starts it and holds
// the text until the gauge is idle again.
TEST_F(OpcodeTest, DamageScriptHoldsTheTextUntilTheDamageHasRun) {
  Start({0x6b, 1, 0, 0, 0x2b, 2, G(1)});
  e->Gwk.gauge_rno_0 = 0;
  Frame();
  EXPECT_EQ(e->calls, Calls{"gauge 4 2"});
  EXPECT_EQ(Word(), 5);
  e->Gwk.gauge_rno_0 = 4;
  Frame();
  EXPECT_EQ(Word(), 5);
  e->Gwk.gauge_rno_0 = 0;
  Frame();
  EXPECT_GE(Word(), 7);
}

}  // namespace
}  // namespace kxtest
