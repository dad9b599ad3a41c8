// The preference store holds the keychain items: nothing in its file may be lost.
#include "platform/data_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "platform/fs.h"
#include "tests/support/temp_dir.h"
#include "tests/support/log_capture.h"

namespace {

namespace fs = std::filesystem;

// Gives the file's bytes unchanged as a string, so a kept copy can be compared exactly with what
// was written.
std::string Text(const fs::path& file) {
  auto b = plat::ReadFile(file);
  return std::string(b.begin(), b.end());
}

// A store whose file could not be read must refuse to save, yet keep its pending change. The same
// store object is used before and after the file becomes readable, so the second Save has to
// combine the two sources.
TEST(PrefStore, AFileThatCannotBeReadIsNeverSavedOver) {
  kxtest::TempDir dir;
  const auto file = dir / "prefs.json";
  // A folder in the file's place: open succeeds, reading fails (as for a denied file).
  fs::create_directories(file);
  // This entry shows whether the failed Save left the folder alone, since a folder made anew would
  // be empty.
  plat::WriteFileAtomic(file / "inside", std::string("x"));
  plat::PrefStore p(file);
  p.SetString("876E1CC8", "new item");
  EXPECT_THROW(p.Save(), plat::IoError);
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_TRUE(fs::exists(file / "inside"));

  // Once it reads, its items stay and this run's change goes over them.
  fs::remove_all(file);
  // One key was never set through the store and the other was, so both sides of the merge are
  // tested: the first can only come from the file, the second must come from memory.
  plat::WriteFileAtomic(file, std::string(R"({"keychain": "old item", "876E1CC8": "old"})"));
  p.Save();
  // A second store reads from disk, so the checks see what was saved and not what the first one
  // holds in memory.
  plat::PrefStore again(file);
  EXPECT_EQ(again.GetString("keychain"), "old item");
  EXPECT_EQ(again.GetString("876E1CC8"), "new item");
}

// JSON has no form for NaN or infinity, and its text must be UTF-8. The setter drops such a value
// without throwing and the earlier value stays, so a later Save still writes a file that reads
// whole.
TEST(PrefStore, ValuesTheFileCannotHoldAreRefusedWhenSet) {
  const float kNan = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    float f;
    const char* text;
  };
  // A null text selects the float branch below. The byte 0xff never occurs in UTF-8, and 0xc3
  // opens a two-byte character whose second byte is absent here.
  const Case cases[] = {
      {"nan", kNan, nullptr}, {"infinity", kInf, nullptr}, {"minus infinity", -kInf, nullptr},
      {"text not utf-8", 0, "\xff\xfe"}, {"text cut inside a character", 0, "\xc3"},
  };
  for (const Case& c : cases) {
    kxtest::TempDir dir;
    {
      plat::PrefStore p(dir / "prefs.json");
      p.SetString("keychain", "item");
      p.SetFloat("volume", 0.5f);
      p.SetString("name", "before");
      if (c.text) p.SetString("name", c.text);
      else p.SetFloat("volume", c.f);
      // Both values are checked in each case, so a refused float must not disturb the text, nor a
      // refused text the float.
      EXPECT_EQ(p.GetString("name"), "before") << c.name;
      EXPECT_EQ(p.GetFloat("volume"), 0.5f) << c.name;
      p.Save();
    }
    plat::PrefStore p(dir / "prefs.json");
    EXPECT_EQ(p.GetString("keychain"), "item") << c.name;
    EXPECT_EQ(p.GetFloat("volume"), 0.5f) << c.name;
    EXPECT_FALSE(fs::exists(dir / "prefs.json.damaged")) << c.name;
  }
}

// An item of an unusable type or range is dropped alone. The whole original is copied aside while
// the store is being built, before any Save can rewrite the file without that item.
TEST(PrefStore, OneItemThatCannotBeReadKeepsTheOthers) {
  struct Case {
    const char* name;
    const char* bad;
  };
  // Each value is valid JSON, so only the item is at fault and not the file. 4294967295 exceeds
  // the int maximum of 2147483647, -2147483649 is one below the minimum, and 1e39 is beyond the
  // largest float, about 3.4e38.
  const Case cases[] = {
      {"unsigned above int", "4294967295"}, {"integer below int", "-2147483649"},
      {"float beyond float", "1e39"},       {"null", "null"},
      {"true", "true"},                     {"list", "[1]"},
      {"object", "{}"},
  };
  for (const Case& c : cases) {
    kxtest::TempDir dir;
    const auto file = dir / "prefs.json";
    const std::string original = std::string(R"({"keychain": "item", "count": 3, "bad": )") + c.bad + "}";
    plat::WriteFileAtomic(file, original);
    {
      plat::PrefStore p(file);
      EXPECT_EQ(p.GetString("keychain"), "item") << c.name;
      EXPECT_EQ(p.GetInt("count"), 3) << c.name;
      EXPECT_FALSE(p.HasKey("bad")) << c.name;
      // A fatal check, because the next line reads this file.
      ASSERT_TRUE(fs::exists(dir / "prefs.json.damaged")) << c.name;
      EXPECT_EQ(Text(dir / "prefs.json.damaged"), original) << c.name;
      p.Save();
    }
    plat::PrefStore p(file);
    EXPECT_EQ(p.GetString("keychain"), "item") << c.name;
    EXPECT_FALSE(p.HasKey("bad")) << c.name;
    // The first copy already holds the plain name, so a second damaged load would have shown up
    // under this one.
    EXPECT_FALSE(fs::exists(dir / "prefs.json.damaged.2")) << c.name << ": the saved file reads whole";
  }
}

TEST(PrefStore, EachDamagedFileKeepsItsOwnCopy) {
  kxtest::TempDir dir;
  const auto file = dir / "prefs.json";
  // Three kinds of damage: JSON cut short, text that is no JSON, and valid JSON whose top level is
  // a list and not an object.
  const std::string damaged[] = {R"({"a": [1, 2)", "not json", "[1, 2]"};
  for (const auto& d : damaged) {
    plat::WriteFileAtomic(file, d);
    plat::PrefStore p(file);
    EXPECT_FALSE(p.HasKey("a"));
  }
  // The first copy takes the plain name and later ones count from 2, so no copy replaces an
  // earlier one.
  EXPECT_EQ(Text(dir / "prefs.json.damaged"), damaged[0]);
  EXPECT_EQ(Text(dir / "prefs.json.damaged.2"), damaged[1]);
  EXPECT_EQ(Text(dir / "prefs.json.damaged.3"), damaged[2]);
}

TEST(PrefStore, ADamagedFileThatCannotBeKeptAsideIsReportedAndNotSavedOver) {
  kxtest::TempDir dir;
  const auto file = dir / "prefs.json";
  // Every name a copy could take is held by an earlier copy.
  plat::WriteFileAtomic(dir / "prefs.json.damaged", std::string("earlier"));
  // Together with the plain name this fills .2 to .100, a hundred names in all.
  for (int n = 2; n <= 100; ++n) plat::WriteFileAtomic(dir / ("prefs.json.damaged." + std::to_string(n)), std::string("earlier"));
  const std::string damaged = R"({"keychain": "item", "a": [1, 2)";
  plat::WriteFileAtomic(file, damaged);
  // The capture must exist before the store, which reports the problem while it is being built.
  kxtest::ErrorLogCapture log;
  plat::PrefStore p(file);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("could not be kept aside"), std::string::npos) << log.errors[0];
  p.SetInt("count", 1);
  // With no copy made, the damaged file is the only place its items still exist, so Save has to
  // throw and leave it as it is.
  EXPECT_THROW(p.Save(), plat::IoError);
  EXPECT_EQ(Text(file), damaged);
  EXPECT_EQ(Text(dir / "prefs.json.damaged"), "earlier");
}

}  // namespace
