// The fixed-point tuning constants come out at their 20.12 values.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_engine.h"

namespace {

struct ConstCase {
  const char* name;
  std::int32_t Korvex::*field;
  std::int32_t value;
};

class Tuning : public ::testing::TestWithParam<ConstCase> {};

TEST_P(Tuning, Value) {
  static const auto k = kxtest::MakeEngine();
  EXPECT_EQ((*k).*(GetParam().field), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Constants, Tuning,
    ::testing::Values(ConstCase{"Cut01PosX", &Korvex::CUT01_WHEEL_POS_X, 0},
                      ConstCase{"Cut01PosZ", &Korvex::CUT01_WHEEL_POS_Z, 19 * 4096},
                      ConstCase{"Cut01Speed", &Korvex::CUT01_WHEEL_TRS_Z_SPEED, 6},
                      ConstCase{"Cut03PosZ", &Korvex::CUT03_WHEEL_POS_Z, 18 * 4096},
                      ConstCase{"Cut03Speed", &Korvex::CUT03_WHEEL_TRS_Z_SPEED, 12},
                      ConstCase{"Cut03BgScale", &Korvex::CUT03_BG_SCALE, 5376},
                      ConstCase{"Cut03BgScaleSpeed", &Korvex::CUT03_BG_SCALE_SDPEED, 20},
                      ConstCase{"Cut03EndSize", &Korvex::CUT03_END_SIZE, 4096},
                      ConstCase{"Cut05PosZ", &Korvex::CUT05_WHEEL_POS_Z, 70181},
                      ConstCase{"Cut05Speed", &Korvex::CUT05_WHEEL_TRS_Z_SPEED, 14},
                      ConstCase{"Cut05Bg2Scale", &Korvex::CUT05_BG2_SCALE, 9040},
                      ConstCase{"Cut05Bg2Speed", &Korvex::CUT05_BG2_SCALE_SPEED, 8},
                      ConstCase{"Cut05Bg3Scale", &Korvex::CUT05_BG3_SCALE, 6144},
                      ConstCase{"Cut05Bg3Speed", &Korvex::CUT05_BG3_SCALE_SPEED, 4},
                      ConstCase{"Cut07InitScale", &Korvex::CUT07_WHEEL_INIT_SCALE, 5734},
                      ConstCase{"Cut07ScaleSpeed", &Korvex::CUT07_WHEEL_SCALE_SPEED, 4},
                      ConstCase{"WheelScaleSpeed", &Korvex::WHEEL_SCALE_SPEED, 3},
                      ConstCase{"WheelMinScale", &Korvex::WHEEL_MIN_SCALE, 3085},
                      ConstCase{"YataiScaleSpeed", &Korvex::YATAI_SCALE_SPEED, 5},
                      ConstCase{"AllInitScale", &Korvex::ALL_INIT_SCALE, 5734},
                      ConstCase{"FolderRotLimit", &Korvex::FOLDER_ROT_LIMIT, 512},
                      ConstCase{"FolderRotSpeed", &Korvex::FOLDER_ROT_SPEED, 287},
                      ConstCase{"MopScaleGoal", &Korvex::MOP_SCALE_GOAL, 2867},
                      ConstCase{"MopScale1st", &Korvex::MOP_SCALE_1ST, 4813},
                      ConstCase{"Bg3SpdH", &Korvex::BG3_SPDH, 2185},
                      ConstCase{"Bg3SpdV", &Korvex::BG3_SPDV, 1512}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
