/*
 * Sets the interface language at start and manages one cached text file per language. Constructing
 * the manager switches the language to English. Load creates the cache folder, after which the
 * presence of a file under the language's hashed name decides whether that language counts as
 * cached.
 */
#include "app/framework/localize_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/framework/toolkit_localization.h"
#include "platform/fs.h"
#include "tests/support/frame_host.h"

namespace {

namespace fs = std::filesystem;

TEST(LocalizeManager, StartsInEnglishAndAnswersTheBootLoadAtOnce) {
  kxtest::FrameHost fh;
  // Set to something else first, so that English can only come from the manager's constructor.
  ToolkitLocalization::SetLanguage("Japanese");
  Net::LocalizeManager manager;
  EXPECT_EQ(ToolkitLocalization::Language(), "English");
  int calls = 0;
  // Starts as true, so that false must have been passed by the callback.
  bool answer = true;
  manager.BootLoad([&](bool failed) { ++calls, answer = failed; });
  // Checked with no waiting in between: the callback has to run before BootLoad returns.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(answer);
}

TEST(LocalizeManager, EachLanguageHasItsFileInTheLocalisationFolder) {
  kxtest::FrameHost fh;
  Net::LocalizeManager manager;
  const fs::path dir = fh.dataDir() / "Caches" / "003";
  manager.Load();
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_FALSE(manager.IsExistsCache(NCLanguage::English));
  // The names are the hashes of "English" and "Japanese".
  const std::pair<NCLanguage, const char*> files[] = {{NCLanguage::English, "6487268130c1d53a4ed16cf0cdafa6fe"},
                                                      {NCLanguage::Japanese, "dc4876276b11b3505ef0f07e0b0f2339"}};
  for (auto [language, name] : files) {
    plat::WriteFileAtomic(dir / name, std::string("texts"));
    EXPECT_TRUE(manager.IsExistsCache(language)) << name;
  }
  // Clearing must go by the known names. Emptying the folder would take this file too.
  plat::WriteFileAtomic(dir / "other", std::string("kept"));
  manager.ClearLocalCache();
  for (auto [language, name] : files) EXPECT_FALSE(manager.IsExistsCache(language)) << name;
  EXPECT_TRUE(fs::exists(dir / "other"));
}

}  // namespace
