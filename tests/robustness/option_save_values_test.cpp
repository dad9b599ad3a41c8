// An option save holding a rate or volume the game cannot use is read with a log line naming
// the field, what it held and what is used instead; such a volume is replaced by its default.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "tests/support/frame_host.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"

namespace {

struct Stored {
  const char* name;
  std::int32_t fps;
  float bgm, se;
  std::vector<std::string> logged;  // the fields named in the log, in order
};

class OptionSaveValues : public testing::TestWithParam<Stored> {
 protected:
  static kxtest::FrameHost::Options NoGame() {
    kxtest::FrameHost::Options o;
    o.installGame = false;
    return o;
  }
  kxtest::FrameHost fh{NoGame()};
  std::unique_ptr<Korvex> k = kxtest::MakeEngine();
};

TEST_P(OptionSaveValues, UnusableOnesAreReplacedByTheirDefaultsWithALogLine) {
  const Stored& c = GetParam();
  k->CreateDirectory();
  k->Save_option.fps = c.fps;
  k->Save_option.bgm_volume = c.bgm;
  k->Save_option.se_volume = c.se;
  k->Save_option.skip_flag = true;
  ASSERT_TRUE(k->WriteSaveOption());
  k->Save_option.Clear();
  kxtest::ErrorLogCapture log;
  ASSERT_TRUE(k->ReadSaveOption());
  const Korvex::SAVE_OPTION defaults;
  const auto usable = [](float v) { return v >= 0.0f && v <= 1.0f; };
  EXPECT_EQ(k->Save_option.fps, c.fps) << "kept: the boot runs any other rate at 60";
  EXPECT_EQ(k->Save_option.bgm_volume, usable(c.bgm) ? c.bgm : defaults.bgm_volume);
  EXPECT_EQ(k->Save_option.se_volume, usable(c.se) ? c.se : defaults.se_volume);
  EXPECT_TRUE(k->Save_option.skip_flag) << "the usable fields are kept";
  ASSERT_EQ(log.errors.size(), c.logged.size());
  for (std::size_t i = 0; i < c.logged.size(); ++i) {
    EXPECT_NE(log.errors[i].find(c.logged[i]), std::string::npos) << log.errors[i];
  }
}

const float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionSaveValues,
    testing::Values(Stored{"usable", 30, 0.0f, 1.0f, {}},
                    Stored{"fps_45", 45, 0.7f, 0.7f, {"fps 45"}},
                    Stored{"fps_int_min", INT_MIN, 0.7f, 0.7f, {"fps -2147483648"}},
                    Stored{"nan_volume", 60, kNaN, 0.5f, {"bgm_volume nan"}},
                    Stored{"huge_volumes", 60, 1e30f, -1e30f, {"bgm_volume 1e+30", "se_volume -1e+30"}}),
    [](const testing::TestParamInfo<Stored>& i) { return std::string(i.param.name); });

}  // namespace
