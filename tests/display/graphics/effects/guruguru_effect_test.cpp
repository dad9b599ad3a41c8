/*
 * Drives the swirling background and the heartbeat effect by command and by frame, with plain
 * fields in place of the game's globals. The fixture hands the effect pointers to those fields, so
 * a test gives GuruGuruBG_set a command, runs frames and reads the state, registers and globals
 * left behind. The fake links log fades, picture loads and sounds as text and mark a fade as
 * running; Frame clears that mark before it calls the effect. Tests of a steady swirl call
 * StartSwirl first, which ends in status 4.
 */
#include "display/graphics/guruguru_effect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kx::nitro {
namespace {

class FakeGuruguruLinks : public GuruguruLinks {
 public:
  // Fade_set writes through this pointer, so it must be set before the effect runs a frame; SetUp
  // points it at the fixture's fade_status.
  std::uint16_t* fade_status = nullptr;
  std::vector<std::string> log;
  std::string palette;
  bool mono = false;

  void Fade_set(std::uint32_t kind, std::uint32_t time, std::uint32_t speed, std::uint32_t object) override {
    log.push_back("fade " + std::to_string(kind) + "," + std::to_string(time) + "," + std::to_string(speed) + "," +
                  std::to_string(object));
    *fade_status = 1;
  }
  void LoadStoryPicture(const std::string& name, int type) override {
    log.push_back("load " + name + " " + std::to_string(type));
  }
  void SetIndexShader(int, bool m) override { mono = m; }
  void SetPaletteTexture(int, const std::string& name) override { palette = name; }
  void Se_play(std::uint32_t no) override { log.push_back("se " + std::to_string(no)); }
  bool Logged(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
};

class GuruguruTest : public ::testing::Test {
 protected:
  REG_WK reg;
  GURUGURU_WORK work;
  std::uint16_t spef = 0, spef_sw = 0, spef_timer = 0, fade_status = 0;
  std::uint8_t spef_time = 0, spef_speed = 0;
  std::int8_t bg_rno = 0;
  std::uint32_t timer = 0;
  FakeGuruguruLinks links;
  // Declared last because it takes references and pointers to the members above, which must be
  // built first. Several pointers share one type, so a swapped pair would still compile.
  KorvexGuruguru gg{reg, links,
                    {&work, &spef, &spef_sw, &spef_timer, &spef_time, &spef_speed, &fade_status, &timer, &bg_rno}};

  void SetUp() override { links.fade_status = &fade_status; }
  std::uint8_t Frame() {
    ++timer;
    fade_status = 0;  // fades end at once here
    return gg.GuruguruEffectBG_main();
  }
  void StartSwirl() {
    reg.DISPCNT = 0x1F03;
    gg.GuruGuruBG_set(1, 0);
    // The first frame asks for the fade, the second sets up BG3 and reaches status 3, and the
    // third reaches status 4.
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(work.status, 4);
  }
};

TEST_F(GuruguruTest, SwirlStartsBehindAFadeAndTakesBg3InMode5) {
  reg.DISPCNT = 0x1F03;
  gg.GuruGuruBG_set(1, 0);
  EXPECT_EQ(work.status, 1);
  Frame();
  EXPECT_TRUE(links.Logged("fade 2,1,1,12"));
  Frame();
  EXPECT_EQ(work.status, 3);
  EXPECT_EQ(work.DISPCNT, 0x1F03u);
  // Clearing the mode bits, BG1 and BG2 (0x607) leaves 0x1900; BG3 and mode 5 (0x805) then make it
  // 0x1905.
  EXPECT_EQ(reg.DISPCNT, (0x1F03u & ~0x607u) | 0x805u);
  EXPECT_TRUE(links.Logged("load u_00_TexIdxEx 14"));
  EXPECT_EQ(work.palette[15], "u_00_col15_ColorPlteEx");
  EXPECT_EQ(work.rotbg[0].rot_spd, -64);
  EXPECT_EQ(work.rotbg[1].rot_spd, 128);
}

TEST_F(GuruguruTest, PaletteCyclesEverySixFramesAndStaysWhilePaused) {
  StartSwirl();
  std::vector<int> pals;
  // 17 spans of six frames pass palette 15 and wrap, so the last 16 entries read 2 to 15, then 0
  // and 1.
  for (int i = 0; i < 6 * 17; ++i) {
    Frame();
    if (pals.empty() || pals.back() != work.pal) pals.push_back(work.pal);
  }
  std::vector<int> expect;
  for (int k = 0; k < 18; ++k) expect.push_back(k & 15);
  // The palette before the first change is the one left by the start frames.
  EXPECT_EQ(std::vector<int>(pals.end() - 16, pals.end()), std::vector<int>(expect.begin() + 2, expect.end()));
  EXPECT_EQ(links.palette, KorvexGuruguru::PaletteName(work.pal));

  gg.GuruGuruBG_set(8, 1);
  EXPECT_EQ(work.status, 7);
  const int pal = work.pal;
  const std::uint16_t rot = work.rotbg[1].rotation;
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(work.pal, pal);
  EXPECT_EQ(work.rotbg[1].rotation, rot);
  gg.GuruGuruBG_set(8, 0);
  EXPECT_EQ(work.status, 4);
  EXPECT_EQ(work.rotbg[1].rot_spd, 128);
}

TEST_F(GuruguruTest, TurningWritesTheAffineRegisters) {
  StartSwirl();
  Frame();
  EXPECT_EQ(work.rotbg[1].rotation, 128 * 3);  // the fade-in frames turned too
  EXPECT_EQ(static_cast<std::uint16_t>(work.rotbg[0].rotation), static_cast<std::uint16_t>(-64 * 3));
  EXPECT_GT(static_cast<std::int16_t>(reg.BG3PB), 0);
  // A plain rotation has opposite off-diagonal terms; the margin of 1 allows for rounding.
  EXPECT_NEAR(static_cast<std::int16_t>(reg.BG3PB), -static_cast<std::int16_t>(reg.BG3PC), 1);
  EXPECT_NEAR(static_cast<std::int16_t>(reg.BG2PB), -static_cast<std::int16_t>(reg.BG2PC), 1);
  EXPECT_LT(static_cast<std::int16_t>(reg.BG2PB), 0);  // BG2 turns the other way
}

TEST_F(GuruguruTest, SteadyMonochromeReTintsTheSwirlAndSepiaDoesNot) {
  StartSwirl();
  spef = 0xFFFC;
  Frame();
  EXPECT_EQ(work.effect_bak, 0xFFFC);
  EXPECT_FALSE(links.mono);
  spef = 0xFFFD;
  Frame();
  EXPECT_TRUE(links.mono);
}

TEST_F(GuruguruTest, CommandsOnlyWhereTheyApply) {
  gg.GuruGuruBG_set(6, 0);
  EXPECT_EQ(work.status, 0);
  gg.GuruGuruBG_set(0, 0);
  EXPECT_EQ(work.status, 0);
  gg.GuruGuruBG_set(99, 0);
  EXPECT_EQ(work.status, 0);
  StartSwirl();
  gg.GuruGuruBG_set(1, 0);
  EXPECT_EQ(work.status, 4);
}

TEST_F(GuruguruTest, FadingOutEndsAndGivesTheStoryPictureBack) {
  StartSwirl();
  gg.GuruGuruBG_set(0, 0);
  EXPECT_EQ(work.status, 5);
  EXPECT_EQ(reg.DISPCNT & 0x400, 0u);
  Frame();
  EXPECT_EQ(work.status, 6);
  EXPECT_EQ(bg_rno, 1);
  EXPECT_EQ(reg.DISPCNT, 0x1F03u & ~0x400u);
  EXPECT_TRUE(work.palette[0].empty());
  EXPECT_EQ(Frame(), 0);
}

TEST_F(GuruguruTest, EndingAtOnceSkipsTheFade) {
  StartSwirl();
  gg.GuruGuruBG_set(6, 0);
  EXPECT_EQ(work.status, 0);
  EXPECT_EQ(bg_rno, 1);
}

TEST_F(GuruguruTest, HeartbeatGrowsSixtyFourFramesThenShrinksBack) {
  reg.DISPCNT = 0x1F03;
  gg.GuruGuruBG_set(3, 3);
  EXPECT_TRUE(links.Logged("se 74"));
  EXPECT_EQ(Frame(), 11);
  EXPECT_TRUE(links.Logged("load bg_dokun03 13"));
  EXPECT_EQ(reg.BLDALPHA, 16);
  EXPECT_EQ(work.param, 12u);
  int grow = 0;
  // The scale grows by param, 12 a frame: 4096 + 64 * 12 = 4864. pal turns to 1 when the shrinking
  // phase begins.
  while (work.pal == 0 && grow < 200) {
    Frame();
    ++grow;
  }
  EXPECT_EQ(grow, 64);
  EXPECT_EQ(work.rotbg[0].scale, 4864);
  EXPECT_EQ(spef, 24);  // the negative ramps back in the growing phase
  int shrink = 0;
  while (work.status == 11 && shrink < 200) {
    Frame();
    ++shrink;
  }
  // 64 frames bring the scale back to 4096, but the effect ends on the step that would go below
  // it, hence one frame more.
  EXPECT_EQ(shrink, 65);
  EXPECT_EQ(work.rotbg[0].scale, 4096);
  EXPECT_EQ(reg.DISPCNT, 0x1F03u);
  EXPECT_EQ(reg.BLDCNT, 0x1D42);
  EXPECT_EQ(bg_rno, 1);
}

TEST_F(GuruguruTest, HeartbeatCrossFadesBg2IntoBg3EveryEighthFrame) {
  gg.GuruGuruBG_set(3, 0);
  timer = 7;
  Frame();  // set-up on frame 8
  Frame();
  Frame();
  EXPECT_EQ(reg.BLDALPHA, 16);
  for (int i = 0; i < 6; ++i) Frame();  // frame 16
  // The low byte weights BG2 and the high byte BG3: one step turns 16 and 0 into 15 and 1, keeping
  // the sum at 16.
  EXPECT_EQ(reg.BLDALPHA, 15 | 1 << 8);
}

TEST_F(GuruguruTest, SecondHeartbeatStartsShrinkingAtHalfSpeed) {
  gg.GuruGuruBG_set(4, 1);
  Frame();
  EXPECT_EQ(work.pal, 1);
  EXPECT_EQ(work.param, 6u);
  EXPECT_EQ(work.rotbg[0].scale, 4915);
  EXPECT_TRUE(links.Logged("fade 9,4,1,31"));
  int n = 0;
  while (work.status == 11 && n < 500) {
    Frame();
    ++n;
  }
  // This is 820 / 6 rounded up: 136 steps leave 4099, and the 137th would give 4093, the first
  // value below 4096.
  EXPECT_EQ(n, (4915 - 4095 + 5) / 6);
}

TEST_F(GuruguruTest, ADamagedStateGivesTheStoryPictureBack) {
  work.status = 200;
  EXPECT_EQ(Frame(), 0);
}

}  // namespace
}  // namespace kx::nitro
