// The strongbox keypad on an engine without screens: the keys' hit areas, the prefilled first
// visit, the power-on of later visits, typing, the check, the opening and both ways out.
#include <gtest/gtest.h>

#include "minigame/strongbox.h"
#include "minigame/strongbox_hit.h"
#include "tests/minigame/puzzle_engine.h"

namespace kxtest {
namespace {

using namespace kx::minigame;

// Tests the strongbox keypad from single hit points up to whole visits. The hit test calls
// KinkoKeyAt directly; the others open the box through the fixture, as a first or a later visit,
// and step frames while watching Rno_1 and Rno_2 of the top routine. Keys are taken only at step
// 1.4, so Key waits for that step before it taps. A visit ends either with the right code, which
// leaves two other windows on the stack, or by the back button, which empties it.
struct KeyPoint {
  int x, y, key;
  const char* what;
};

// Key 1 runs from x 48 to 73 at y 55. Its end circles leave out points exactly 14 away, so 34 and
// 87 miss. Its box leaves out the left and top edges but includes the right and bottom ones: (73,
// 69) hits while (48, 69) and (60, 41) miss. Indices 0 to 8 are the digits 1 to 9, index 9 is 0
// and index 10 is back-space.
TEST(StrongboxKeys, ThePointsOfTheKeypadHitTheirKeysAndRimsMiss) {
  const KeyPoint cases[] = {
      {60, 55, 0, "the segment of key 1"},
      {180, 125, 8, "the left end of key 9"},
      {48, 160, 9, "the 0 key"},
      {160, 159, 10, "the middle of back-space"},
      {34, 55, -1, "key 1's left rim circle, exactly 14 away"},
      {87, 55, -1, "key 1's right rim circle, exactly 14 away"},
      {48, 69, -1, "straight below the left end, on the rim"},
      {73, 69, 0, "the right edge and the bottom edge of key 1's box"},
      {60, 69, 0, "the bottom edge of key 1's box"},
      {60, 41, -1, "the top edge of key 1's box"},
      {93, 55, -1, "between keys 1 and 2"},
      {208, 173, 10, "back-space's right end, 14 down"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KinkoKeyAt({static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y)}), c.key) << c.what;
}

class StrongboxTest : public PuzzleTest {
 protected:
  // Valid only while the strongbox is open; sw_kin returns null after either way out.
  KINKO_DATA& work() { return *sw_kin(k()); }
  void Open(bool visited) {
    // This flag chooses the visit: clear gives the two prefilled digits, set gives an empty code
    // and the power-on.
    k().Flag_set(0, KINKO_FLAG_VISITED, visited ? 1 : 0);
    k().Reg.BRIGHT2 = -16;
    Korvex::SET_RNO_0123(k().Gwk, Korvex::RNO0_TANTEI, 10, 0, 0);
    Push(5, SW_STRONGBOX);
  }
  bool Reading() { return top().Rno_0 == SW_STRONGBOX && top().Rno_1 == 1 && top().Rno_2 == 4; }
  // A tap on key index `key` once the keypad reads keys, released the frame after.
  void Key(int key) {
    ASSERT_TRUE(Until([&] { return Reading(); })) << "step " << int(top().Rno_1) << "." << int(top().Rno_2);
    const auto& row = kKinkoKeys[static_cast<std::size_t>(key)];
    // Five to the right of the row's start and level with it lies inside the key, clear of the
    // rims.
    Touch(row.x + 5, row.y);
    Frame();
    Lift();
    Frame();
  }
};

TEST_F(StrongboxTest, TheFirstVisitShowsTheFirstTwoDigitsAndRunsNoPowerOn) {
  Open(false);
  Frames(3);
  EXPECT_EQ(work().Code[0], 3);
  EXPECT_EQ(work().Code[1], 1);
  EXPECT_EQ(work().Code[2], KINKO_DATA::EMPTY);
  EXPECT_EQ(work().InputIndex, 2);
  // The wait stops at the first step from 2 on, so it would catch a power-on at 2; finding 3
  // proves that the step was skipped.
  ASSERT_TRUE(Until([&] { return top().Rno_2 >= 2; }));
  EXPECT_EQ(top().Rno_2, 3) << "the power-on is passed over";
  EXPECT_EQ(work().DarwState, KINKO_DRAW_KEYS | KINKO_DRAW_POWER | KINKO_DRAW_INPUT);
}

TEST_F(StrongboxTest, TheRightCodeOpensTheSafeAndLeavesTheInspectWindowUnderTheTalkWindow) {
  Open(false);
  // With the prefilled 3 and 1 this makes the code 3 1 4 7.
  Key(3);  // 4
  Key(6);  // 7
  EXPECT_EQ(work().InputIndex, 4);
  // Level 1 is watched instead of the top because the opening puts another window above it, which
  // becomes the top.
  ASSERT_TRUE(Until([&] { return k().SwWk.Rtn[1].Rno_0 != SW_STRONGBOX; }));
  EXPECT_TRUE(Played(124) && Played(126) && Played(127));
  EXPECT_TRUE(k().Flag_check(0, KINKO_FLAG_OPENED));
  EXPECT_TRUE(k().Flag_check(0, KINKO_FLAG_VISITED));
  EXPECT_FALSE(k().Flag_check(0, KINKO_FLAG_LEFT));
  const auto& sw = k().SwWk;
  ASSERT_EQ(sw.stack, 2);
  EXPECT_EQ((std::array<int, 4>{sw.Rtn[1].Rno_0, sw.Rtn[1].Rno_1, sw.Rtn[1].Rno_2, sw.Rtn[1].Rno_3}),
            (std::array<int, 4>{6, 0, 0, 0}));
  EXPECT_EQ((std::array<int, 4>{sw.Rtn[2].Rno_0, sw.Rtn[2].Rno_1, sw.Rtn[2].Rno_2, sw.Rtn[2].Rno_3}),
            (std::array<int, 4>{10, 0, 0, 0}));
  const auto& g = k().Gwk;
  EXPECT_EQ((std::array<int, 4>{g.Rno_0, g.Rno_1, g.Rno_2, g.Rno_3}), (std::array<int, 4>{4, 1, 0, 0}));
  EXPECT_EQ(sw_kin(k()), nullptr) << "the work is freed";
}

TEST_F(StrongboxTest, ALaterVisitPowersOnWithItsTimings) {
  Open(true);
  ASSERT_TRUE(Until([&] { return top().Rno_2 == 2; }));
  EXPECT_EQ(work().InputIndex, 0);
  EXPECT_EQ(work().Code[0], KINKO_DATA::EMPTY);
  // Frame by frame from the first power-on frame: when each part turns on or off.
  std::vector<std::pair<int, std::uint32_t>> changes;
  std::uint32_t last = work().DarwState;
  int frame = 0;
  // The limit of 400 frames ends the loop if the power-on never finishes; the comparison below
  // then fails instead of the test hanging.
  while (top().Rno_2 == 2 && frame < 400) {
    Frame();
    ++frame;
    // The assignment inside the braces also updates last, so each change is recorded once, with
    // the frame it appeared in.
    if (work().DarwState != last) changes.push_back({frame, last = work().DarwState});
  }
  // The answer lamp comes on at 110 and changes every 50 frames up to 260. The keys and the input
  // places follow 51 frames later, at 311.
  const std::vector<std::pair<int, std::uint32_t>> expected = {
      {60, KINKO_DRAW_POWER},
      {110, KINKO_DRAW_POWER | KINKO_DRAW_ANSWER},
      {160, KINKO_DRAW_POWER},                      // 100 left
      {210, KINKO_DRAW_POWER | KINKO_DRAW_ANSWER},  // 50 left
      {260, KINKO_DRAW_POWER},                      // 0 left
      {311, KINKO_DRAW_POWER | KINKO_DRAW_KEYS | KINKO_DRAW_INPUT},
  };
  EXPECT_EQ(changes, expected);
  EXPECT_TRUE(Played(128));
}

TEST_F(StrongboxTest, AHeldTouchEntersOneDigit) {
  Open(true);
  ASSERT_TRUE(Until([&] { return Reading(); }));
  Touch(120, 90);  // 5
  // 60 frames are long enough for the key to return to rest with the finger still on it, which
  // would show up as a second digit if holding repeated.
  Frames(60);
  EXPECT_EQ(work().Code[0], 5);
  EXPECT_EQ(work().InputIndex, 1);
  EXPECT_EQ(StrongboxCheckKeyPltt(4, work()), 1) << "the key is back at rest";
}

TEST_F(StrongboxTest, TheRestingKeypadAsksToUnloadAssetsEvery300Frames) {
  Open(true);
  ASSERT_TRUE(Until([&] { return Reading(); }));
  // Requests made during the power-on are dropped, so only those of the resting keypad are
  // counted.
  k().unloadAt.clear();
  k().Gwk.System_timer = 1;
  Frames(900);
  EXPECT_EQ(k().unloadAt, (std::vector<std::uint32_t>{300, 600, 900}));
}

TEST_F(StrongboxTest, ASecondTouchOnTheSameKeyAtTheFirstReadingFrameIsIgnored) {
  Open(true);
  Key(4);
  ASSERT_TRUE(Until([&] { return Reading(); }));
  // The touch lands before any reading frame has passed without one, so the key is still
  // remembered and the index stays at 1.
  Touch(120, 90);  // 5 again, as the wait ends
  Frame();
  EXPECT_EQ(work().InputIndex, 1);
  Lift();
  ASSERT_TRUE(Until([&] { return Reading(); }));
  Frame();  // a reading frame without a touch forgets the key
  Key(4);
  EXPECT_EQ(work().InputIndex, 2) << "a later touch counts";
}

TEST_F(StrongboxTest, BackSpaceRemovesAPrefilledDigit) {
  Open(false);
  Key(10);
  // The index is the next place to fill: it falls from 2 to 1, and place 1 shows the empty cell
  // again.
  EXPECT_EQ(work().InputIndex, 1);
  EXPECT_EQ(work().InputObjList[1]->pCellAnim.info.cellIdx, KINKO_DATA::EMPTY);
}

TEST_F(StrongboxTest, TheBackButtonWorksOnlyWhileKeysAreRead) {
  Open(true);
  ASSERT_TRUE(Until([&] { return top().Rno_2 == 2; }));
  // The trigger is set again before each try, so that each of the steps 2, 3 and 4 meets a fresh
  // press.
  k().Joy.trg = Korvex::PAD_BUTTON_B;
  Frame();
  EXPECT_EQ(top().Rno_1, 1) << "ignored during the power-on";
  ASSERT_TRUE(Until([&] { return top().Rno_2 == 3; }));
  k().Joy.trg = Korvex::PAD_BUTTON_B;
  Frame();
  EXPECT_EQ(top().Rno_1, 1) << "ignored during the wait between readings";
  ASSERT_TRUE(Until([&] { return Reading(); }));
  k().Joy.trg = Korvex::PAD_BUTTON_B;
  Frame();
  EXPECT_EQ(top().Rno_1, 2);
  EXPECT_TRUE(k().Flag_check(0, KINKO_FLAG_LEFT));
  EXPECT_TRUE(Played(3));
}

TEST_F(StrongboxTest, AWrongCodeStartsInputAgainAndTheBackButtonLeavesToTheMenu) {
  Open(true);
  // These indices type 1 2 3 4, which differs from 3 1 4 7.
  for (int key : {0, 1, 2, 3}) Key(key);
  ASSERT_TRUE(Until([&] { return Played(125); }));
  EXPECT_EQ(work().AnswerObj->pCellAnim.info.cellIdx, 2) << "the wrong lamp";
  // After the wrong lamp, input resumes from the wait at step 3 with the index at 0 and all places
  // empty.
  ASSERT_TRUE(Until([&] { return top().Rno_2 == 3; }));
  EXPECT_EQ(work().InputIndex, 0);
  for (auto* place : work().InputObjList) EXPECT_EQ(place->pCellAnim.info.cellIdx, KINKO_DATA::EMPTY);
  EXPECT_FALSE(k().Flag_check(0, KINKO_FLAG_OPENED));
  ASSERT_TRUE(Until([&] { return Reading(); }));
  k().Joy.trg = Korvex::PAD_BUTTON_B;
  // One press is enough: the way out then runs by itself until the strongbox is popped and level 0
  // is left at 5, 2, 2, 0.
  ASSERT_TRUE(Until([&] { return k().SwWk.stack == 0; }));
  const auto& below = k().SwWk.Rtn[0];
  EXPECT_EQ((std::array<int, 4>{below.Rno_0, below.Rno_1, below.Rno_2, below.Rno_3}), (std::array<int, 4>{5, 2, 2, 0}));
  EXPECT_TRUE(k().Flag_check(0, KINKO_FLAG_LEFT));
  EXPECT_TRUE(k().Flag_check(0, KINKO_FLAG_VISITED));
  EXPECT_EQ(sw_kin(k()), nullptr);
}

}  // namespace
}  // namespace kxtest
