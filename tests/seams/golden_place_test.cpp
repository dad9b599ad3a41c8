// A test's golden pictures lie beside it (goldens/ in the test's own folder); one still in the
// shared folder is found there, the one beside the test winning; a new one is written beside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/image.h"
#include "tests/platform/render/golden.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// KX_SOURCE_DIR, KX_BINARY_DIR and KX_UPDATE_GOLDENS set for the scope, then put back.
class ScopedEnv {
 public:
  // The old value is copied into a string because the pointer from getenv may no longer hold after
  // setenv. The name is kept as a bare pointer, so it must outlive the object, as the literals
  // used here do.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // An optional keeps a variable that was set to nothing apart from one that was not set: the
    // first is put back as empty, the second is removed.
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }
  // A copy would put the old value back a second time, perhaps in the middle of another scope.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

enum class Held { None, Beside, Shared, Both };

struct PlaceCase {
  const char* name;
  Held held;
  bool besideSame;  // the golden beside the test is the picture made (the shared one is not)
  bool passes;
};
// googletest finds this overload by the argument's namespace and prints the case's name where it
// would otherwise dump the bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class GoldenFolders : public ::testing::Test {
 protected:
  // The folders must stay declared above the two variables, whose initialisers read their paths.
  // Destruction runs the other way round, so the environment is restored before the folders go.
  kxtest::TempDir src, bin;
  ScopedEnv source{"KX_SOURCE_DIR", src.path().string()};
  ScopedEnv binary{"KX_BINARY_DIR", bin.path().string()};
  // Follows this test's own place in the source tree, so moving the test to another folder means
  // changing this path.
  fs::path Beside() const { return src / "tests/seams/goldens/place.png"; }
  fs::path Shared() const { return src / "tests/platform/render/goldens/place.png"; }
  static void Write(const fs::path& p, const plat::Image& img) {
    fs::create_directories(p.parent_path());
    plat::WritePng(p, img);
  }
  // Both pictures are 4 by 3, so a mismatch between them comes from the pixels and not from the
  // size.
  const plat::Image made{4, 3, 0x336699FF};
  const plat::Image other{4, 3, 0xFFFFFFFF};
};

class GoldenPlace : public GoldenFolders, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(GoldenPlace, ComparesWithTheGoldenBesideTheTestFirst) {
  const PlaceCase& c = GetParam();
  if (c.held == Held::Beside || c.held == Held::Both) Write(Beside(), c.besideSame ? made : other);
  if (c.held == Held::Shared) Write(Shared(), made);
  // With two goldens, exactly one equals the picture made, so the result tells which was read. In
  // beside_wins_differing the shared one would match, yet the comparison must fail.
  if (c.held == Held::Both) Write(Shared(), c.besideSame ? other : made);
  const auto result = kxtest::MatchesGolden("place", made);
  EXPECT_EQ(static_cast<bool>(result), c.passes) << result.message();
  if (c.held == Held::None) {
    EXPECT_NE(std::string(result.message()).find(Beside().string()), std::string::npos)
        << "the missing golden is asked for beside the test: " << result.message();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenPlace,
                         ::testing::Values(PlaceCase{"beside", Held::Beside, true, true},
                                           PlaceCase{"beside_differs", Held::Beside, false, false},
                                           PlaceCase{"shared_only", Held::Shared, false, true},
                                           PlaceCase{"beside_wins", Held::Both, true, true},
                                           PlaceCase{"beside_wins_differing", Held::Both, false, false},
                                           PlaceCase{"none", Held::None, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GoldenFolders, ANewGoldenIsWrittenBesideTheTest) {
  ScopedEnv update("KX_UPDATE_GOLDENS", "1");
  EXPECT_TRUE(kxtest::MatchesGolden("place", made));
  EXPECT_TRUE(fs::exists(Beside()));
  EXPECT_FALSE(fs::exists(Shared()));
}

TEST_F(GoldenFolders, AGoldenStillSharedIsRewrittenWhereItLies) {
  // Starts with the other picture, so reading back the made one shows that the file was rewritten
  // and not just left there.
  Write(Shared(), other);
  ScopedEnv update("KX_UPDATE_GOLDENS", "1");
  EXPECT_TRUE(kxtest::MatchesGolden("place", made));
  EXPECT_FALSE(fs::exists(Beside()));
  const auto back = plat::ReadPng(Shared());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, made.rgba);
}

}  // namespace
