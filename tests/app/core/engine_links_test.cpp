// The screens' engine calls as the booted game binds them: a load reads the file into the
// save work, and a file gone since its preview was read fails the load instead of continuing
// from whatever the save work held.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>

#include "app/screens/screen_save_load.h"
#include "tests/app/core/booted_game.h"

namespace {

struct LoadCase {
  const char* name;
  const std::function<bool()>& (*load)();
  std::string (*path)();
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class BoundLoad : public kxtest::BootedGame, public testing::WithParamInterface<LoadCase> {};

TEST_P(BoundLoad, ReadsTheFileIntoTheSaveWorkAndFailsWhenItIsGone) {
  const auto& c = GetParam();
  ASSERT_TRUE(c.load());
  engine()->Gwk.Scenario = 12;
  engine()->CreateSaveWorkMain();
  engine()->CreateSaveWorkSub();
  engine()->WriteSaveWork(Korvex::SerializeSaveWork(engine()->Swk), c.path());
  engine()->Swk.Gwk.Scenario = 2;  // what the save work held before the load
  EXPECT_TRUE(c.load()());
  EXPECT_EQ(engine()->Swk.Gwk.Scenario, 12);
  std::filesystem::remove(c.path());
  std::filesystem::remove(c.path() + ".bak");
  engine()->Swk.Gwk.Scenario = 2;
  EXPECT_FALSE(c.load()());
  EXPECT_EQ(engine()->Swk.Gwk.Scenario, 2) << "the save work is left as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Slots, BoundLoad,
    testing::Values(LoadCase{"Common", []() -> const std::function<bool()>& { return ScreenSaveLoad::Calls().LoadCommon; },
                             &Korvex::FilePath_Data},
                    LoadCase{"Automatic", []() -> const std::function<bool()>& { return ScreenSaveLoad::Calls().LoadAuto; },
                             &Korvex::FilePath_Auto}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
