// The opcode table: names, handler slots and the two argument counts.
#include <gtest/gtest.h>

#include <set>

#include "script/opcode_info.h"

namespace {

using kx::script::kOpcodeInfo;

// Each row's index is the opcode itself, so looking up a row's name has to give back the row's own
// position. The set's insert reports false for a name it already holds, which is how a duplicate
// shows.
TEST(OpcodeInfo, NamesAreUniqueAndFindTheirCode) {
  std::set<std::string_view> names;
  for (int i = 0; i < kx::script::kOpcodeCount; ++i) {
    const auto& info = kOpcodeInfo[static_cast<size_t>(i)];
    EXPECT_TRUE(names.insert(info.name).second) << info.name;
    EXPECT_EQ(kx::script::OpcodeByName(info.name), i) << info.name;
  }
  EXPECT_FALSE(kx::script::OpcodeByName("end"));  // exact case
}

TEST(OpcodeInfo, SharedHandlersSitInTheirAliasSlots) {
  struct Alias {
    std::uint16_t code;
    std::string_view handler;
  };
  // Several codes may carry one handler name: 0x07, 0x0a and 0x2d all hold moji_code02. The
  // entries for 0x5e and 0x8f hold the handler named after their own code.
  for (auto a : {Alias{0x07, "moji_code02"}, Alias{0x0a, "moji_code02"}, Alias{0x2d, "moji_code02"},
                 Alias{0x45, "moji_code15"}, Alias{0x79, "moji_code15"}, Alias{0x78, "moji_code36"},
                 Alias{0x7c, "moji_code2c"}, Alias{0x5e, "moji_code5e"}, Alias{0x8f, "moji_code8f"}}) {
    EXPECT_EQ(kOpcodeInfo[a.code].handler, a.handler) << a.code;
  }
}

// The eight codes whose handler reads another number of words than the width scan steps.
TEST(OpcodeInfo, HandlerReadsDifferFromTheWidthTableForEightCodes) {
  struct Diff {
    std::uint16_t code, opt, args;
  };
  // Rows must stay in ascending code order, because they are compared by position with a list
  // gathered from index 0 upwards. For 0x16 the scan steps 0 argument words while the handler
  // reads 1.
  const Diff expected[] = {{0x16, 0, 1}, {0x2a, 3, 4}, {0x34, 1, 0}, {0x4b, 1, 2},
                           {0x58, 0, 3}, {0x75, 3, 4}, {0x7c, 0, 1}, {0x85, 0, 1}};
  std::vector<std::uint16_t> found;
  for (int i = 0; i < kx::script::kOpcodeCount; ++i) {
    if (kOpcodeInfo[static_cast<size_t>(i)].opt != kOpcodeInfo[static_cast<size_t>(i)].args) {
      found.push_back(static_cast<std::uint16_t>(i));
    }
  }
  // This has to stop the test on a mismatch, since the loop below indexes eight entries of found.
  ASSERT_EQ(found.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(found[i], expected[i].code);
    EXPECT_EQ(kOpcodeInfo[expected[i].code].opt, expected[i].opt);
    EXPECT_EQ(kOpcodeInfo[expected[i].code].args, expected[i].args);
  }
}

TEST(OpcodeInfo, WidthTableSamples) {
  const auto opt = kx::script::MakeOptTbl();
  EXPECT_EQ(opt[0x00], 0);
  EXPECT_EQ(opt[0x09], 3);
  EXPECT_EQ(opt[0x33], 5);
  EXPECT_EQ(opt[0x80], 7);
  EXPECT_EQ(opt[0x87], 3);
  EXPECT_EQ(opt[0x8a], 1);
}

}  // namespace
