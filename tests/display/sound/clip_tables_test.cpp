// The clip tables: effect and music ids to file names and loop flags.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "display/sound/sound_clip_name_helper.h"
#include "display/sound/sound_ids.h"

namespace {

// Checks the effect and music clip tables in two ways: chosen rows are looked up by id, and each
// whole table is then walked or counted. A row holds an id with the file name and loop flag
// expected for it, and the parameterized suites run one test per row through the per-id lookups.
// The table tests read the maps directly, so they catch added, lost or duplicated entries that the
// chosen rows would miss. The tests share no state and can run in any order.
struct SeCase {
  const char* label;
  uint32_t id;
  const char* name;
  bool loop;
  // GoogleTest finds this by argument-dependent lookup and prints the label; without it a failing
  // row would be shown as raw bytes.
  friend void PrintTo(const SeCase& c, std::ostream* os) { *os << c.label; }
};

class SeRows : public ::testing::TestWithParam<SeCase> {};

TEST_P(SeRows, NameAndLoop) {
  const SeCase& c = GetParam();
  EXPECT_EQ(SoundClipNameHelper::GetSeFileName(c.id), c.name);
  EXPECT_EQ(SoundClipNameHelper::GetSeIsLoop(c.id), c.loop);
}

// The rows sit where the numbering breaks: id 12 gives SE_COM_017, while id 13 goes back to
// SE_COM_011. Ids from 207 up must give an empty name and no loop. The labels become test names,
// so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    TellingRows, SeRows,
    ::testing::Values(SeCase{"silent_clip", 0, "muon", false}, SeCase{"first_common", 1, "SE_COM_000", false},
                      SeCase{"com017_between_010_and_011", 12, "SE_COM_017", false},
                      SeCase{"com011_after_017", 13, "SE_COM_011", false},
                      SeCase{"first_court", 19, "SE_COURT_000", false},
                      SeCase{"court_before_the_loops", 22, "SE_COURT_003", false},
                      SeCase{"looping_court", 23, "SE_COURT_004", true},
                      SeCase{"looping_court_022", 42, "SE_COURT_022", true},
                      SeCase{"first_script", 43, "SE_SCRIPT_000", false},
                      SeCase{"com018_after_the_script_run", 74, "SE_COM_018", false},
                      SeCase{"looping_script_080", 151, "SE_SCRIPT_080", true},
                      SeCase{"last_loop", 200, "SE_SCRIPT_135", true}, SeCase{"last_row", 206, "SE_SCRIPT_150", false},
                      SeCase{"past_the_table", 207, "", false}, SeCase{"huge_id", 0xFFFFFFFFu, "", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SeTable, HoldsEveryIdWithNineteenLoopsAndUniqueNames) {
  const auto& t = SoundClipNameHelper::SOUND_SE_CLIP_FILE_NAME();
  ASSERT_EQ(t.size(), SE_REGIST_NUM);
  std::set<int32_t> loops;
  std::set<std::string> names;
  for (const auto& [id, info] : t) {
    if (info.isLoop) loops.insert(id);
    // The set drops repeats, so its size equals the table's only if no two ids share a file name.
    names.insert(info.fileName);
    // The per-id lookups read the same rows.
    EXPECT_EQ(SoundClipNameHelper::GetSeFileName(static_cast<uint32_t>(id)), info.fileName) << id;
    EXPECT_EQ(SoundClipNameHelper::GetSeIsLoop(static_cast<uint32_t>(id)), info.isLoop) << id;
    // Id 0 is "muon", which has none of the three prefixes; skipping it only here keeps it in the
    // lookup and uniqueness checks.
    if (id == 0) continue;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_TRUE(info.fileName.rfind("SE_COM_", 0) == 0 || info.fileName.rfind("SE_COURT_", 0) == 0 ||
                info.fileName.rfind("SE_SCRIPT_", 0) == 0)
        << id << " " << info.fileName;
  }
  EXPECT_EQ(names.size(), t.size());
  // Comparing the ids, not just their count, also catches a loop flag moved from one row to
  // another.
  EXPECT_EQ(loops, (std::set<int32_t>{23, 24, 42, 80, 83, 84, 85, 86, 87, 90, 91, 95, 98, 121, 129, 151, 198, 199, 200}));
  // The looping rows carry the names the table gives them.
  EXPECT_EQ(SoundClipNameHelper::GetSeFileName(80), "SE_COM_024");
  // In this run the file number is the id less 56: 80 gives 024 and 87 gives 031.
  EXPECT_EQ(SoundClipNameHelper::GetSeFileName(87), "SE_COM_031");
  EXPECT_EQ(SoundClipNameHelper::GetSeFileName(121), "SE_SCRIPT_057");
  EXPECT_EQ(SoundClipNameHelper::GetSeFileName(198), "SE_SCRIPT_133");
}

struct BgmCase {
  const char* label;
  uint32_t id;
  const char* name;
  bool loop;
  friend void PrintTo(const BgmCase& c, std::ostream* os) { *os << c.label; }
};

class BgmRows : public ::testing::TestWithParam<BgmCase> {};

TEST_P(BgmRows, NameAndLoop) {
  const BgmCase& c = GetParam();
  EXPECT_EQ(SoundClipNameHelper::GetBgmFileName(c.id), c.name);
  EXPECT_EQ(SoundClipNameHelper::GetBgmIsLoop(c.id), c.loop);
}

// The rows bracket the changes of loop flag (10 to 11, 14 to 15) and the gaps at 21, 58, 59 and
// 79, which must read like ids past the end.
INSTANTIATE_TEST_SUITE_P(
    TellingRows, BgmRows,
    ::testing::Values(BgmCase{"silence", 0, "BGM00DS", true}, BgmCase{"loops_10", 10, "BGM10DS", true},
                      BgmCase{"once_11", 11, "BGM11DS", false}, BgmCase{"once_14", 14, "BGM14DS", false},
                      BgmCase{"loops_15", 15, "BGM15DS", true}, BgmCase{"no_entry_21", 21, "", false},
                      BgmCase{"once_23", 23, "BGM23DS", false}, BgmCase{"once_43", 43, "BGM43DS", false},
                      BgmCase{"loops_57", 57, "BGM57DS", true}, BgmCase{"no_entry_58", 58, "", false},
                      BgmCase{"no_entry_59", 59, "", false}, BgmCase{"part_60", 60, "BGM60DS_M", false},
                      BgmCase{"part_71", 71, "BGM70DS_A_1", false}, BgmCase{"part_78", 78, "BGM60DS_E_5", false},
                      BgmCase{"no_entry_79", 79, "", false}, BgmCase{"part_80", 80, "BGM80DS_A", false},
                      BgmCase{"part_81", 81, "BGM60DS_M_0", false}, BgmCase{"last", 92, "BGM90DS_C", false},
                      BgmCase{"past_the_table", 93, "", false}, BgmCase{"regist_num", 96, "", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(BgmTable, HoldsEightyNineEntriesUpTo92) {
  const auto& t = SoundClipNameHelper::SOUND_BGM_CLIP_FILE_NAME();
  // Ids 0 to 92 make 93, less the four gaps, which leaves 89.
  EXPECT_EQ(t.size(), 89u);
  EXPECT_EQ(t.rbegin()->first, 92);
  int looping = 0;
  for (const auto& [id, info] : t) looping += info.isLoop;
  // That is 57 ids less 7, so 50; a looping part from 60 up would raise the count.
  EXPECT_EQ(looping, 57 - 7);  // 0..57 without 21, less the seven that play once
}

}  // namespace
