// Scenario flags: bit n mod 32 of word n / 32 of the chosen set; outside a set nothing changes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/support/game_engine.h"

namespace {

// Sets scenario flags through Flag_set, reads them back through Flag_check and compares the raw
// words from get_flag_addr_tbl. FlagLayout takes numbers inside the sets, FlagOutside numbers
// beyond them, which must throw out_of_range. The last tests cover the guard around the game
// routine and the clearing of the global work.
struct BitCase {
  const char* name;
  int set, flag;
  std::size_t word;
  std::uint32_t mask;
};

class FlagLayout : public ::testing::TestWithParam<BitCase> {};

TEST_P(FlagLayout, SetsOnlyItsBitAndClearsItAgain) {
  auto k = kxtest::MakeEngine();
  const auto& c = GetParam();
  k->Flag_set(c.set, c.flag, 2);  // any non-zero value sets
  auto words = k->get_flag_addr_tbl(c.set);
  // Every word is compared, not only the target, so a stray write shows too. Flag 383 of set 5
  // gives word 383 / 32 = 11 and bit 383 mod 32 = 31, mask 0x80000000.
  for (std::size_t w = 0; w < words.size(); ++w) EXPECT_EQ(words[w], w == c.word ? c.mask : 0u) << "word " << w;
  EXPECT_TRUE(k->Flag_check(c.set, c.flag));
  EXPECT_TRUE(k->Flag_check(static_cast<std::uint32_t>(c.set), static_cast<std::uint32_t>(c.flag)));
  k->Flag_set(static_cast<std::uint32_t>(c.set), static_cast<std::uint32_t>(c.flag), 0u);
  EXPECT_FALSE(k->Flag_check(c.set, c.flag));
  // words was taken before the clear. It reads zero only because it views the live storage; a copy
  // would still hold the mask.
  for (auto w : words) EXPECT_EQ(w, 0u);
}

INSTANTIATE_TEST_SUITE_P(Sets, FlagLayout,
                         ::testing::Values(BitCase{"SceneFirst", 0, 0, 0, 1u},
                                           BitCase{"SceneBit31", 0, 31, 0, 0x80000000u},
                                           BitCase{"SceneWord1", 0, 32, 1, 1u},
                                           BitCase{"Scene1Last", 1, 255, 7, 0x80000000u},
                                           BitCase{"Scene2", 2, 100, 3, 1u << 4},
                                           BitCase{"Scene3", 3, 64, 2, 1u},
                                           BitCase{"StatusQuake", 4, 0, 0, 1u},
                                           BitCase{"StatusLast", 4, 31, 0, 0x80000000u},
                                           BitCase{"TalkEndLast", 5, 383, 11, 0x80000000u}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OutsideCase {
  const char* name;
  int set, flag;
};

class FlagOutside : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(FlagOutside, FailsAndChangesNothing) {
  auto k = kxtest::MakeEngine();
  const auto& c = GetParam();
  EXPECT_THROW(k->Flag_set(c.set, c.flag, 1), std::out_of_range);
  EXPECT_THROW(k->Flag_check(c.set, c.flag), std::out_of_range);
  // All six sets are walked, since a write past the end of one could land in another.
  for (int s = 0; s < 6; ++s)
    for (auto w : k->get_flag_addr_tbl(s)) EXPECT_EQ(w, 0u);
}

INSTANTIATE_TEST_SUITE_P(Limits, FlagOutside,
                         ::testing::Values(OutsideCase{"SetSix", 6, 0}, OutsideCase{"NegativeSet", -1, 0},
                                           OutsideCase{"PastScene", 0, 256}, OutsideCase{"PastStatus", 4, 32},
                                           OutsideCase{"PastTalkEnd", 5, 384},
                                           OutsideCase{"NegativeFlag", 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Flags, AnUnsignedHugeFlagFailsToo) {
  auto k = kxtest::MakeEngine();
  // Taken as a signed number this flag would be -1; unsigned it would point at word 134217727.
  EXPECT_THROW(k->Flag_set(0u, 0xFFFFFFFFu, 1u), std::out_of_range);
}

TEST(Flags, AFlagSetInsideARoutineOutsideItsSetIsDroppedByTheGuard) {
  auto k = kxtest::MakeEngine();
  // Flag_set throws here as in FlagOutside, but inside a routine the exception must not leave
  // NitroMain.
  k->game_proc_tbl[Korvex::RNO0_LOGO] = [&](Korvex::GLOBAL_WK&) { k->Flag_set(0, 999, 1); };
  EXPECT_NO_THROW(k->NitroMain());
}

TEST(Flags, GlobalClearClearsEverySet) {
  auto k = kxtest::MakeEngine();
  // Flag 5 fits every set, even set 4 with its 32 flags.
  for (int s = 0; s < 6; ++s) k->Flag_set(s, 5, 1);
  k->Gwk.Clear();
  for (int s = 0; s < 6; ++s) EXPECT_FALSE(k->Flag_check(s, 5)) << s;
}

}  // namespace
