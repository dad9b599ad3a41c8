// The fixed-point tuning constants of the demos, scene objects and mini-games are their real
// values in 20.12.
#include <gtest/gtest.h>

#include <string>

#include "cinema/opening_demo2.h"
#include "cinema/verir_opening.h"
#include "display/nitro/fx_math.h"
#include "minigame/minuku.h"
#include "minigame/verir_system/verir_folder.h"
#include "scenario/opening_park.h"

namespace {

// Pairs a constant as the code holds it with the number it stands for. The constants are raw
// integers in units of 1/4096, so a bare value such as 5376 tells little until it is set beside
// 1.3125.
struct ConstCase {
  const char* name;
  // Wider than 32 bits, so a constant of a smaller integer type is held here without loss.
  std::int64_t value;
  // Converted by the test and not by the table, which keeps the table readable in ordinary
  // numbers.
  float real;
};

class Tuning : public ::testing::TestWithParam<ConstCase> {};

// Compares raw integers, so there is no tolerance: 19 must be 19 * 4096 = 77824. The format itself
// is coarse, though. The speed 0.0015 is 6.144 units and is kept as 6, so a slightly different
// real number can give the same constant and pass.
TEST_P(Tuning, Value) { EXPECT_EQ(GetParam().value, kx::nitro::NitroFx::FX32_CONST(GetParam().real)); }

using kx::cinema::OpeningDemo2;
using kx::cinema::VerirOpening;

// A deliberate change to a constant needs the same change here. The name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores. For small speeds
// one unit matters: 0.001 is about 4 units, so a constant off by one would run about a quarter too
// fast or too slow.
INSTANTIATE_TEST_SUITE_P(
    Constants, Tuning,
    ::testing::Values(ConstCase{"Cut01PosX", OpeningDemo2::CUT01_WHEEL_POS_X, 0},
                      ConstCase{"Cut01PosZ", OpeningDemo2::CUT01_WHEEL_POS_Z, 19},
                      ConstCase{"Cut01Speed", OpeningDemo2::CUT01_WHEEL_TRS_Z_SPEED, 0.0015f},
                      ConstCase{"Cut03PosZ", OpeningDemo2::CUT03_WHEEL_POS_Z, 18},
                      ConstCase{"Cut03Speed", OpeningDemo2::CUT03_WHEEL_TRS_Z_SPEED, 0.003f},
                      ConstCase{"Cut03BgScale", OpeningDemo2::CUT03_BG_SCALE, 1.3125f},
                      ConstCase{"Cut03BgScaleSpeed", OpeningDemo2::CUT03_BG_SCALE_SDPEED, 0.00488f},
                      ConstCase{"Cut03EndSize", OpeningDemo2::CUT03_END_SIZE, 1},
                      ConstCase{"Cut05PosZ", OpeningDemo2::CUT05_WHEEL_POS_Z, 17.134033f},
                      ConstCase{"Cut05Speed", OpeningDemo2::CUT05_WHEEL_TRS_Z_SPEED, 0.003409f},
                      ConstCase{"Cut05Bg2Scale", OpeningDemo2::CUT05_BG2_SCALE, 2.207031f},
                      ConstCase{"Cut05Bg2Speed", OpeningDemo2::CUT05_BG2_SCALE_SPEED, 0.001877f},
                      ConstCase{"Cut05Bg3Scale", OpeningDemo2::CUT05_BG3_SCALE, 1.5f},
                      ConstCase{"Cut05Bg3Speed", OpeningDemo2::CUT05_BG3_SCALE_SPEED, 0.001f},
                      ConstCase{"Cut07InitScale", OpeningDemo2::CUT07_WHEEL_INIT_SCALE, 1.4f},
                      ConstCase{"Cut07ScaleSpeed", OpeningDemo2::CUT07_WHEEL_SCALE_SPEED, 0.001f},
                      ConstCase{"WheelScaleSpeed", kx::scenario::WHEEL_SCALE_SPEED, 0.0007f},
                      ConstCase{"WheelMinScale", kx::scenario::WHEEL_MIN_SCALE, 0.753174f},
                      ConstCase{"YataiScaleSpeed", kx::scenario::YATAI_SCALE_SPEED, 0.001221f},
                      ConstCase{"AllInitScale", kx::scenario::ALL_INIT_SCALE, 1.4f},
                      ConstCase{"FolderRotLimit", kx::minigame::FOLDER_ROT_LIMIT, 0.125f},
                      ConstCase{"FolderRotSpeed", kx::minigame::FOLDER_ROT_SPEED, 0.07f},
                      ConstCase{"MopScaleGoal", VerirOpening::MOP_SCALE_GOAL, 0.7f},
                      ConstCase{"MopScale1st", VerirOpening::MOP_SCALE_1ST, 1.175f},
                      ConstCase{"Bg3SpdH", kx::minigame::BG3_SPDH, 0.5333333f},
                      ConstCase{"Bg3SpdV", kx::minigame::BG3_SPDV, 0.36923072f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
