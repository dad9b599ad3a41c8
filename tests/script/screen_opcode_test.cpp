// The screen opcodes on small scripts: fades of either screen and the asset release, story
// background changes and their scrolling, the shake and the special effects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/script/opcode_fixture.h"

namespace kxtest {
namespace {

using Calls = std::vector<std::string>;

// The window picks the screen: 0 fades the story screen and 1 the touch screen. The release needs
// the main window, a nonzero speed and target 31 together; the cases drop one of these at a time.
TEST_F(OpcodeTest, FadeGoesToTheWindowsScreenAndOnlyTheMainWindowReleasesAssets) {
  struct Case {
    const char* name;
    int window;
    std::uint16_t speed, target;
    bool upper;
    Calls calls;
  };
  const std::vector<Case> cases{
      {"MainWindowFadesTheStoryScreen", 0, 1, 0, true, {}},
      {"MainWindowAllTargetsReleases", 0, 1, 31, true, {"unload"}},
      {"MainWindowNoSpeedKeeps", 0, 0, 31, true, {}},
      {"EventWindowFadesTheTouchScreen", 1, 1, 0, false, {}},
      {"EventWindowNeverReleases", 1, 1, 31, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->calls.clear();
    e->Gwk.Fade_status = e->Gwk.Fade_status2 = 0;
    // The first operand packs two values, 2 in the high byte and 16 in the low one. Opcode 0x64
    // below takes them as two words, hence its 5 steps against 4 here.
    EXPECT_EQ(Run({0x12, (2 << 8) | 16, c.speed, c.target}, c.window), 0u);
    EXPECT_EQ(e->Gwk.Fade_status != 0, c.upper);
    EXPECT_EQ(e->Gwk.Fade_status2 != 0, !c.upper);
    EXPECT_EQ(e->calls, c.calls);
    EXPECT_EQ(Stepped(), 4);
  }
}

// Unlike 0x12, this opcode fades both screens and releases the assets whichever window runs it.
TEST_F(OpcodeTest, FadeOfBothScreensReleasesFromEitherWindow) {
  for (int window : {0, 1}) {
    SCOPED_TRACE(window);
    e->calls.clear();
    e->Gwk.Fade_status = e->Gwk.Fade_status2 = 0;
    EXPECT_EQ(Run({0x64, 2, 16, 1, 31}, window), 0u);
    EXPECT_NE(e->Gwk.Fade_status, 0);
    EXPECT_NE(e->Gwk.Fade_status2, 0);
    EXPECT_EQ(e->calls, Calls{"unload"});
    EXPECT_EQ(Stepped(), 5);
  }
}

TEST_F(OpcodeTest, BackgroundChangesRememberThePreviousOneAndEndTheFrame) {
  auto& bg = e->Bgwk[0];
  bg.Bg256_no = 4;
  EXPECT_EQ(Run({0x1b, 9}), 1u);
  EXPECT_EQ(bg.Bg256_no, 9);
  EXPECT_EQ(bg.Bg256_no_old, 4);
  EXPECT_EQ(bg.Bg256_rno_0, 1);
  EXPECT_EQ(Stepped(), 2);

  // Plays the end of the first change, so the next opcode meets an idle background.
  bg.Bg256_rno_0 = 0;
  EXPECT_EQ(Run({0x4d, 11, 0}), 1u);
  EXPECT_EQ(bg.Bg256_no, 11);
  // The operand works in reverse: 0 sets bit 0 of the flag and 1 clears it.
  EXPECT_EQ(bg.Bg256_SP_Flag & 1, 1);
  EXPECT_EQ(Run({0x4d, 12, 1}), 1u);
  EXPECT_EQ(bg.Bg256_SP_Flag & 1, 0);
  EXPECT_EQ(Stepped(), 3);
}

// An out-of-range number must be caught before the old picture is forgotten or a change is begun.
// The cursor still moves over the full length of each opcode, so the script stays in step.
TEST_F(OpcodeTest, BackgroundNumbersThatNameNoPictureChangeNothing) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> words;
    int stepped;
  };
  const std::vector<Case> cases{{"Change", {0x1b, 295}, 2},
                                {"ChangeWithFlag", {0x4d, 0xffff, 0}, 3},
                                {"Temporary", {0x55, 400, 2}, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ErrorCount errors;
    auto& bg = e->Bgwk[0];
    // Wiped first and then numbered, so that 4 is the only nonzero field checked and a stray write
    // cannot hide behind an earlier case.
    bg = {};
    bg.Bg256_no = 4;
    Run(c.words);
    EXPECT_EQ(bg.Bg256_no, 4);
    EXPECT_EQ(bg.Bg256_rno_0, 0);
    EXPECT_EQ(bg.Bg256_SP_Flag, 0);
    EXPECT_EQ(errors.count, 1);
    EXPECT_EQ(Stepped(), c.stepped);
  }
}

// The opcode is spread over several frames. The first step starts the change and keeps both
// operands in Z_Code, further steps hold the cursor while Bg256_rno_0 is nonzero, and the last one
// puts number 4 back and steps over all three words.
TEST_F(OpcodeTest, TemporaryBackgroundWaitsForTheLoadThenNamesThePreviousOneAgain) {
  auto& bg = e->Bgwk[0];
  bg.Bg256_no = 4;
  Start({0x55, 9, 0x0102});
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(bg.Bg256_no, 9);
  EXPECT_EQ(bg.u_work[0], 3);
  EXPECT_EQ(W().Z_Code[0], 9);
  EXPECT_EQ(W().Z_Code[1], 0x0102);
  EXPECT_EQ(Stepped(), 0);
  EXPECT_EQ(Step(), 1u);  // still loading
  EXPECT_EQ(Stepped(), 0);
  // Stands in for the finished load, which is what the wait looks at.
  bg.Bg256_rno_0 = 0;
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(bg.Bg256_no, 4);
  EXPECT_EQ(W().meswk & 0xff, 0);
  EXPECT_EQ(Stepped(), 3);
}

// Argument 0 only notes the current number in the window and starts no change; argument 1 starts a
// change back to it. Both return 1.
TEST_F(OpcodeTest, RememberedBackgroundIsKeptAndBroughtBack) {
  auto& bg = e->Bgwk[0];
  bg.Bg256_no = 6;
  EXPECT_EQ(Run({0x72, 0}), 1u);
  EXPECT_EQ(W().mess_ins_bg, 6);
  EXPECT_EQ(bg.Bg256_rno_0, 0);
  // Carried over Start by hand, so the second half does not depend on what Start does to the
  // window.
  const std::uint16_t kept = W().mess_ins_bg;
  bg.Bg256_no = 8;
  Start({0x72, 1});
  W().mess_ins_bg = kept;
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(bg.Bg256_no, 6);
  EXPECT_EQ(bg.Bg256_no_old, 8);
  EXPECT_EQ(bg.Bg256_rno_0, 1);
  EXPECT_EQ(Stepped(), 2);
}

// The high byte chooses axis and sign, from 0 to 3, and the low byte is a signed speed: 0x0205
// gives y -5, and 0x01fe gives x -2 although its direction is the positive one. From 1024, which
// is 0x0400, no direction matches and the speeds stay as they were.
TEST_F(OpcodeTest, ScrollSpeedTakesDirectionFromTheHighByte) {
  struct Case {
    const char* name;
    std::uint16_t a;
    std::int8_t x, y;
  };
  const std::vector<Case> cases{{"LeftIsNegativeX", 0x0003, -3, 0},   {"RightIsX", 0x0103, 3, 0},
                                {"UpIsNegativeY", 0x0205, 0, -5},     {"DownIsY", 0x0305, 0, 5},
                                {"SignedLowByte", 0x01fe, -2, 0},     {"AtLimitOnlyRefreshesTheFlag", 1024, 0, 0},
                                {"FarAboveOnlyRefreshesTheFlag", 0xffff, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& bg = e->Bgwk[0];
    bg.Bg256_scroll_speed_x = bg.Bg256_scroll_speed_y = 0;
    // 9 is a value the opcode must replace, so a result of at most 1 proves that the flag was
    // worked out again, even when the speed was ignored.
    bg.Bg256_scroll_flag = 9;
    EXPECT_EQ(Run({0x1d, c.a}), 0u);
    EXPECT_EQ(bg.Bg256_scroll_speed_x, c.x);
    EXPECT_EQ(bg.Bg256_scroll_speed_y, c.y);
    EXPECT_LE(bg.Bg256_scroll_flag, 1);
    EXPECT_EQ(Stepped(), 2);
  }
}

TEST_F(OpcodeTest, ScrollWaitHoldsWhileTheBackgroundScrolls) {
  e->Bgwk[0].Bg256_scroll_flag = 1;
  Start({0x4c});
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(Stepped(), 0);
  e->Bgwk[0].Bg256_scroll_flag = 0;
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(Stepped(), 1);
}

// The kept offsets are those from before the shaking. Taking them again during a shake would store
// a shifted position as the resting one.
TEST_F(OpcodeTest, ShakeKeepsTheOffsetsOfItsStartOnly) {
  e->Reg.BG3HOFS = 8, e->Reg.BG3VOFS = 5, e->Reg.BG1HOFS = 2;
  EXPECT_EQ(Run({0x27, 30, 4}), 0u);
  EXPECT_EQ(W().bg3_keep_h, 8);
  EXPECT_EQ(W().bg3_keep_v, 5);
  EXPECT_EQ(W().bg1_keep_h, 2);
  EXPECT_EQ(e->Gwk.Quake_timer, 30);
  EXPECT_EQ(e->Gwk.Quake_power, 4);
  EXPECT_NE(e->Gwk.Status_flag[0] & Korvex::STSF_QUAKE_ON, 0u);
  EXPECT_EQ(Stepped(), 3);

  // A second shake while the first runs: new timer and power, the first offsets stay.
  e->Reg.BG3HOFS = 11;
  // STSF_QUAKE_ON is still set from the first run. The register now holds 11 and the kept value is
  // put back to 8, so a second copy would turn the 8 into 11.
  Start({0x27, 12, 2});
  W().bg3_keep_h = 8;
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(W().bg3_keep_h, 8);
  EXPECT_EQ(e->Gwk.Quake_timer, 12);
  EXPECT_EQ(e->Gwk.Quake_power, 2);
}

TEST_F(OpcodeTest, ShakeInTheEventWindowKeepsTheTouchScreenOffsets) {
  // The two screens get different values, so the kept 7 can only come from BG3HOFS2 and not from
  // BG3HOFS.
  e->Reg.BG3HOFS = 1, e->Reg.BG3HOFS2 = 7, e->Reg.BG0VOFS2 = 3;
  EXPECT_EQ(Run({0x27, 30, 4}, 1), 0u);
  EXPECT_EQ(W().bg3_keep_h, 7);
  EXPECT_EQ(W().bg0_keep_v, 3);
}

// The switch and the timer start nonzero so that their reset shows. Leftovers would let a new
// effect begin partway through.
TEST_F(OpcodeTest, SpecialEffectWordsAreSetAndItsCountersCleared) {
  e->Gwk.SpEf_sw = 5, e->Gwk.SpEf_timer = 9;
  EXPECT_EQ(Run({0x5f, 15, 20, 2}), 0u);
  EXPECT_EQ(e->Gwk.SpEf_status, 15);
  EXPECT_EQ(e->Gwk.SpEf_time, 20);
  EXPECT_EQ(e->Gwk.SpEf_speed, 2);
  EXPECT_EQ(e->Gwk.SpEf_sw, 0);
  EXPECT_EQ(e->Gwk.SpEf_timer, 0);
  EXPECT_EQ(Stepped(), 4);
}

// The first step marks its start in bit 0 of meswk and returns 1. Later steps only look at
// SpEf_status: 2 holds the cursor, while 0xffff lets it go, clears the mark and steps over all
// four words.
TEST_F(OpcodeTest, MosaicWaitsUntilTheEffectIsIdleOrHeld) {
  Start({0x5c, 2, 10, 1});
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(W().meswk & 1, 1);
  EXPECT_EQ(Stepped(), 0);
  e->Gwk.SpEf_status = 2;  // running
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(Stepped(), 0);
  e->Gwk.SpEf_status = 0xffff;  // held
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(W().meswk, 0);
  EXPECT_EQ(Stepped(), 4);
}

// The low four bits name the face, 0x10 stops the scroll and 0x20 hides background 3. So 0x22 is
// face 2 with background 3 hidden, still scrolling at -14.
TEST_F(OpcodeTest, CloseUpFaceShowsBackgroundTwoAndTakesTheRowsScrollSpeed) {
  struct Case {
    const char* name;
    std::uint16_t a;
    std::int8_t speed;
    bool scrolling, bg3Shown;
  };
  // Face 0 scrolls 14 a frame, face 2 scrolls -14.
  const std::vector<Case> cases{{"FaceScrolls", 0x00, 14, true, true},
                                {"OtherFaceScrollsBack", 0x02, -14, true, true},
                                {"StillBitStopsTheScroll", 0x10, 0, false, true},
                                {"HideBitHidesBackgroundThree", 0x22, -14, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& bg = e->Bgwk[0];
    bg.Bg256_SP_Flag = 0;
    // Background 3 is shown and background 2 is not, so the opcode has to turn on 0x400 itself and
    // drop 0x800 only for the hide bit.
    e->Reg.DISPCNT = 0x800;
    e->Reg.BG2HOFS = e->Reg.BG2VOFS = 5;
    // Set in each pass because the opcode is expected to end a running shake.
    e->Gwk.Status_flag[0] |= Korvex::STSF_QUAKE_ON;
    EXPECT_EQ(Run({0x46, c.a}), 0u);
    EXPECT_EQ(bg.Bg256_scroll_speed_x, c.speed);
    EXPECT_EQ((bg.Bg256_SP_Flag & 2) != 0, c.scrolling);
    EXPECT_NE(bg.Bg256_SP_Flag & 4, 0);
    EXPECT_NE(e->Reg.DISPCNT & 0x400, 0u);
    EXPECT_EQ((e->Reg.DISPCNT & 0x800) != 0, c.bg3Shown);
    EXPECT_EQ(e->Reg.BG2HOFS, 0);
    EXPECT_EQ(e->Reg.BG2VOFS, 0);
    EXPECT_NE(e->Reg.BG2CNT & 0x80, 0);
    EXPECT_EQ(e->Gwk.Status_flag[0] & Korvex::STSF_QUAKE_ON, 0u);
    EXPECT_EQ(Stepped(), 2);
  }
}

// Face 15 has no row. The check has to come before the display bits change, otherwise the close-up
// layer would be shown without a face.
TEST_F(OpcodeTest, CloseUpFaceOutsideTheTableChangesNothing) {
  ErrorCount errors;
  auto& bg = e->Bgwk[0];
  e->Reg.DISPCNT = 0x800;
  EXPECT_EQ(Run({0x46, 0x0f}), 0u);
  EXPECT_EQ(bg.Bg256_SP_Flag, 0);
  EXPECT_EQ(e->Reg.DISPCNT, 0x800u);
  EXPECT_EQ(errors.count, 1);
  EXPECT_EQ(Stepped(), 2);
}

TEST_F(OpcodeTest, CloseUpEndPutsBackgroundThreeBackAndClearsTheCloseUp) {
  auto& bg = e->Bgwk[0];
  EXPECT_EQ(Run({0x46, 0x01}), 0u);
  // Marks the first and last entries to be cleared and the one just past them. The clearing covers
  // 1344 entries, 0 to 1343, and must leave entry 1344 at 7.
  e->Bg2_buff[0] = e->Bg2_buff[1343] = e->Bg2_buff[1344] = 7;
  EXPECT_EQ(Run({0x1f}), 0u);
  // The mask covers backgrounds 2 and 3 together, so 0x800 means that 3 is on and 2 is off.
  EXPECT_EQ(e->Reg.DISPCNT & 0xc00, 0x800u);
  EXPECT_EQ(e->Bg2_buff[0], 0);
  EXPECT_EQ(e->Bg2_buff[1343], 0);
  EXPECT_EQ(e->Bg2_buff[1344], 7);
  EXPECT_EQ(bg.Bg256_scroll_speed_x, 0);
  // Both bits the close-up uses, 2 for scrolling and 4 for being shown, have to be gone.
  EXPECT_EQ(bg.Bg256_SP_Flag & 6, 0);
  EXPECT_EQ(e->Reg.BG3HOFS, 8);
  EXPECT_EQ(e->Reg.BG3VOFS, 8);
  EXPECT_EQ(e->Reg.BG2HOFS, 8);
  EXPECT_EQ(e->Reg.BG2VOFS, 0);
  EXPECT_EQ(Stepped(), 1);
}

// The first step only returns 1 and leaves the log empty. The second one sets the movie up and
// then plays it, in that order, and steps over all five words. Mode 0 plays from frame 0 and mode
// 3 from frame 30, both with 31 as the second number.
TEST_F(OpcodeTest, CharacterMovieStartsOnTheFrameAfterTheOpcode) {
  struct Case {
    const char* name;
    std::uint16_t mode;
    std::string play;
  };
  const std::vector<Case> cases{{"FromTheStart", 0, "play 0 31 0"}, {"FromTheLoopFrame", 3, "play 30 31 3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->calls.clear();
    Start({0x1a, 4, c.mode, 2, 0x40});
    EXPECT_EQ(Step(), 1u);
    EXPECT_TRUE(e->calls.empty());
    EXPECT_EQ(Stepped(), 0);
    EXPECT_EQ(Step(), 0u);
    EXPECT_EQ(e->calls, (Calls{"movie 4 " + std::to_string(c.mode) + " 2 64", c.play}));
    EXPECT_EQ(W().meswk & 0xff, 0);
    EXPECT_EQ(Stepped(), 5);
  }
}

}  // namespace
}  // namespace kxtest
