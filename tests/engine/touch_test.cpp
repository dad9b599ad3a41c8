// Touch-panel emulation: device sampling, the state machine, rectangles and injected keys.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/game_engine.h"

namespace {

using TPData = Korvex::TPData;
using TP_WK = Korvex::TP_WK;

// Builds a sample as it looks after calibration, so the state machine can be driven without a
// device. validity 0 goes with a usable touch. The full position equals the clamped one here; a
// test for points outside the screen changes full_x itself.
TPData Touch(int x, int y) {
  TPData p;
  p.touch = 1, p.validity = 0, p.x = static_cast<std::uint16_t>(x), p.y = static_cast<std::uint16_t>(y);
  p.full_x = x, p.full_y = y;
  return p;
}
TPData NoTouch() { return TPData{}; }

struct SampleCase {
  const char* name;
  // Window size and pointer in window pixels. py counts from the bottom edge: 0 gives the lowest
  // line, 191.
  int W, H, px, py;
  // x and y are clamped to the 256 by 192 screen, while full_x and full_y keep how far outside the
  // point lies.
  int x, y, full_x, full_y;  // calibrated
};

class DeviceSample : public ::testing::TestWithParam<SampleCase> {};

// The screen fills a centred 4:3 area. In a 1920 by 1080 window it is 1440 wide and starts at 240,
// so px 1900 gives (1900 - 240) * 256 / 1440 = 295, clamped to 255 in x. A point beside the area
// still counts as a valid touch.
TEST_P(DeviceSample, CalibratesToTheLowerScreen) {
  const auto& c = GetParam();
  TPData disp;
  Korvex::TP_Calibrate(disp, Korvex::TP_SampleDevice(c.W, c.H, true, c.px, c.py, false), c.H);
  EXPECT_EQ(disp.x, c.x);
  EXPECT_EQ(disp.y, c.y);
  EXPECT_EQ(disp.full_x, c.full_x);
  EXPECT_EQ(disp.full_y, c.full_y);
  EXPECT_EQ(disp.touch, 1);
  EXPECT_EQ(disp.validity, 0);
}

// WideJustLeftOfTheArea pins the rounding: -1 * 256 / 1440 is cut toward zero, so the full
// position is 0 and not -1. WideFarLeft gives -24.9 and so -24.
INSTANTIATE_TEST_SUITE_P(
    Points, DeviceSample,
    ::testing::Values(SampleCase{"WideJustLeftOfTheArea", 1920, 1080, 239, 540, 0, 95, 0, 95},
                      SampleCase{"WideFarLeft", 1920, 1080, 100, 540, 0, 95, -24, 95},
                      SampleCase{"WideAreaStart", 1920, 1080, 240, 540, 0, 95, 0, 95},
                      SampleCase{"WideRightEdge", 1920, 1080, 1679, 1079, 255, 0, 255, 0},
                      SampleCase{"WideBeyondRight", 1920, 1080, 1900, 0, 255, 191, 295, 191},
                      SampleCase{"TopEdge", 1024, 768, 512, 767, 128, 0, 128, 0},
                      SampleCase{"BottomEdge", 1024, 768, 512, 0, 128, 191, 128, 191}),
    [](const auto& info) { return std::string(info.param.name); });

// The pointer is down, yet the lock turns the sample into an untouched one with validity 3. The
// state machine then needs no knowledge of the lock.
TEST(DeviceSampleLock, ALockedTouchReadsUntouched) {
  const TPData raw = Korvex::TP_SampleDevice(1024, 768, true, 10, 10, true);
  EXPECT_EQ(raw.touch, 0);
  EXPECT_EQ(raw.validity, 3);
}

// Each step takes one sample and moves the state at most once. A tap seen in a single frame thus
// still passes through touched and released, and code that waits for either state gets to see it.
TEST(TouchState, AOneFrameTapGoesTouchedReleasedIdle) {
  auto k = kxtest::MakeEngine();
  k->TP_Step(Touch(50, 60));
  EXPECT_EQ(k->TpWk.state, TP_WK::TP_TOUCH);
  EXPECT_EQ(k->TpWk.click_x, 50);
  EXPECT_EQ(k->TpWk.click_y, 60);
  EXPECT_EQ(k->TpWk.touch_time, 1);
  k->TP_Step(NoTouch());
  EXPECT_EQ(k->TpWk.state, TP_WK::TP_RELEASE);
  // The release sample carries no position of its own, so the lift point is the last one touched.
  EXPECT_EQ(k->TpWk.off_x, 50);
  EXPECT_EQ(k->TpWk.off_y, 60);
  EXPECT_EQ(k->TpWk.touch_time, 0);
  k->TP_Step(NoTouch());
  EXPECT_EQ(k->TpWk.state, TP_WK::TP_IDLE);
}

TEST(TouchState, HeldAfterTheFirstFrameAndTouchedAgainAfterARelease) {
  auto k = kxtest::MakeEngine();
  k->TP_Step(Touch(10, 10));
  k->TP_Step(Touch(10, 10));
  EXPECT_EQ(k->TpWk.state, TP_WK::TP_HOLD);
  // One untouched frame is enough to end the hold; the next touch counts as new and sets its own
  // click point.
  k->TP_Step(NoTouch());
  k->TP_Step(Touch(90, 90));
  EXPECT_EQ(k->TpWk.state, TP_WK::TP_TOUCH);
  EXPECT_EQ(k->TpWk.click_x, 90);
}

// Where the touch before lifted must not count: a new touch moves from its own first point.
struct NewTouchCase {
  const char* name;
  bool touchedBefore;  // a drag from (100, 100) to (120, 100) lifted first
  int x, y;            // the new touch's first point
};

class NewTouch : public ::testing::TestWithParam<NewTouchCase> {};

// A movement is the difference to the point before. A new touch has no such point, so its first
// frame must report 0 and not the distance from an older touch.
TEST_P(NewTouch, StartsItsMovementFromItsFirstPoint) {
  auto k = kxtest::MakeEngine();
  const auto& c = GetParam();
  if (c.touchedBefore) {
    k->TP_Step(Touch(100, 100));
    k->TP_Step(Touch(120, 100));
    k->TP_Step(NoTouch());
  }
  k->TP_Step(Touch(c.x, c.y));
  EXPECT_EQ(k->TpWk.x, c.x);
  EXPECT_EQ(k->TpWk.y, c.y);
  // 99 is a value no check here expects, so a 0 found afterwards was really written by the call.
  std::int16_t vx = 99, vy = 99, dw = 99, dh = 99;
  EXPECT_TRUE(k->GetTpSamplingVector(vx, vy));
  EXPECT_EQ(vx, 0);
  EXPECT_EQ(vy, 0);
  EXPECT_TRUE(k->TP_Get_DragInfo(dw, dh));
  EXPECT_EQ(dw, 0);
  EXPECT_EQ(dh, 0);
  k->TP_Step(Touch(c.x + 10, c.y + 5));
  EXPECT_TRUE(k->GetTpSamplingVector(vx, vy));
  EXPECT_EQ(vx, 10);
  EXPECT_EQ(vy, 5);
}

// WithinJitterOfTheLastLift begins one unit from the lift at (120, 100). Were the jitter filter
// applied across the gap, x would stay at 120 instead of 121. TheFirstTouchOfAll would report (50,
// 60) as movement if it were measured from a zeroed position.
INSTANTIATE_TEST_SUITE_P(Points, NewTouch,
                         ::testing::Values(NewTouchCase{"FarFromTheLastLift", true, 40, 60},
                                           NewTouchCase{"WithinJitterOfTheLastLift", true, 121, 101},
                                           NewTouchCase{"TheFirstTouchOfAll", false, 50, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

struct JitterCase {
  const char* name;
  int dx, dy;
  bool moves;
};

class Jitter : public ::testing::TestWithParam<JitterCase> {};

// A held touch that wanders by up to two units keeps its old point, so an unsteady finger does not
// scroll or drag. The sample still counts as taken, hence sampling is 1 in both outcomes.
TEST_P(Jitter, MovesOfTwoUnitsAreIgnored) {
  auto k = kxtest::MakeEngine();
  const auto& c = GetParam();
  k->TP_Step(Touch(100, 100));
  k->TP_Step(Touch(100 + c.dx, 100 + c.dy));
  EXPECT_EQ(k->TpWk.x, c.moves ? 100 + c.dx : 100);
  EXPECT_EQ(k->TpWk.y, c.moves ? 100 + c.dy : 100);
  EXPECT_EQ(k->TpWk.sampling, 1);
}

// Both signs are tried, since the limit concerns the size of the move. Three units on one axis are
// enough to be followed.
INSTANTIATE_TEST_SUITE_P(Moves, Jitter,
                         ::testing::Values(JitterCase{"TwoBoth", 2, 2, false}, JitterCase{"MinusTwo", -2, -2, false},
                                           JitterCase{"ThreeAcross", 3, 0, true},
                                           JitterCase{"ThreeDown", 0, 3, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TouchState, TheLockMakesATouchInProgressARelease) {
  auto k = kxtest::MakeEngine();
  k->TP_Step(Touch(30, 40));
  k->IsBlockTouches(true);
  TPData disp;
  // The pointer is still down, at another place. The locked sample hides that, so the step sees a
  // lift and reports the last point touched before the lock, (30, 40).
  Korvex::TP_Calibrate(disp, Korvex::TP_SampleDevice(1024, 768, true, 500, 500, k->IsBlockTouches()), 768);
  k->TP_Step(disp);
  EXPECT_EQ(k->TpWk.state, TP_WK::TP_RELEASE);
  EXPECT_EQ(k->TpWk.off_x, 30);
  EXPECT_EQ(k->TpWk.off_y, 40);
}

struct HitCase {
  const char* name;
  int px, py;
  bool hit;
};

class RectEdge : public ::testing::TestWithParam<HitCase> {};

// The arguments are left, top, width and height, and the edges do not count: 10, 20, 30, 40 is hit
// for x from 11 to 39 and y from 21 to 59. In its first frame a touch satisfies both the click and
// the on check, and not the off check.
TEST_P(RectEdge, StrictlyInside) {
  auto k = kxtest::MakeEngine();
  const auto& c = GetParam();
  k->TP_Step(Touch(c.px, c.py));
  EXPECT_EQ(k->TP_Check_Click(10, 20, 30, 40), c.hit);
  EXPECT_EQ(k->TP_Check_On(10, 20, 30, 40), c.hit);
  EXPECT_FALSE(k->TP_Check_Off(10, 20, 30, 40));
  EXPECT_EQ(k->TP_Check(Korvex::RECT{10, 20, 30, 40}), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Points, RectEdge,
                         ::testing::Values(HitCase{"Inside", 11, 21, true}, HitCase{"LeftEdge", 10, 30, false},
                                           HitCase{"RightEdge", 40, 30, false}, HitCase{"TopEdge", 20, 20, false},
                                           HitCase{"BottomEdge", 20, 60, false}, HitCase{"LastInside", 39, 59, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TouchChecks, ACircleIncludesItsBoundary) {
  auto k = kxtest::MakeEngine();
  // The point is 3 across and 4 down from the centre: 9 + 16 = 25, equal to the square of radius 5
  // and above 16, the square of radius 4.
  k->TP_Step(Touch(13, 14));
  EXPECT_TRUE(k->TP_Check_Circle(10, 10, 5));
  EXPECT_FALSE(k->TP_Check_Circle(10, 10, 4));
}

TEST(TouchChecks, DragCountsFromWhereTheTouchBegan) {
  auto k = kxtest::MakeEngine();
  k->TP_Step(Touch(20, 20));
  k->TP_Step(Touch(60, 35));
  std::int16_t dw = 99, dh = 99;
  // The rectangle is tested against the start (20, 20), while the distance is taken to the present
  // point: 60 - 20 = 40 and 35 - 20 = 15.
  EXPECT_TRUE(k->TP_Check_Drag(10, 10, 20, 20, dw, dh));
  EXPECT_EQ(dw, 40);
  EXPECT_EQ(dh, 15);
  // Set back to 99 to show that a refused drag check leaves its outputs alone. TP_Get_DragInfo
  // differs: without a touch it writes 0.
  dw = dh = 99;
  EXPECT_FALSE(k->TP_Check_Drag(50, 30, 20, 20, dw, dh)) << "where it is now does not count";
  EXPECT_EQ(dw, 99);
  EXPECT_TRUE(k->TP_Get_DragInfo(dw, dh));
  EXPECT_EQ(dw, 40);
  std::int16_t vx = 0, vy = 0;
  EXPECT_TRUE(k->GetTpSamplingVector(vx, vy));
  EXPECT_EQ(vx, 40);
  EXPECT_EQ(vy, 15);
  k->TP_Step(NoTouch());
  EXPECT_FALSE(k->TP_Get_DragInfo(dw, dh));
  EXPECT_EQ(dw, 0);
}

TEST(TouchChecks, FullChecksSeeBeyondTheLowerScreen) {
  auto k = kxtest::MakeEngine();
  TPData p = Touch(0, 100);
  // The state of a finger left of the screen: x is clamped to 0 while the full position is -24,
  // inside the range from -40 to -10 that the FULL checks are given.
  p.full_x = -24;
  k->TP_Step(p);
  EXPECT_TRUE(k->TP_Check_Click_FULL(-40, 90, 30, 20));
  EXPECT_TRUE(k->TP_Check_On_FULL(-40, 90, 30, 20));
  EXPECT_FALSE(k->TP_Check_Click(0, 90, 30, 20)) << "the clamped point sits on the edge";
  // A second frame with the same point turns the touch into a hold, so the click check ends and
  // the on check goes on.
  k->TP_Step(p);
  EXPECT_FALSE(k->TP_Check_Click_FULL(-40, 90, 30, 20));
  EXPECT_TRUE(k->TP_Check_On_FULL(-40, 90, 30, 20));
}

TEST(TouchRects, RegistrationRefusesBadIndexUsedSlotAndUnknownName) {
  auto k = kxtest::MakeEngine();
  // The table has 32 slots, 0 to 31, so 32 is the first index refused. The result is 1 for a
  // registration and 0 for a refusal, and a refusal leaves the slot as it was.
  EXPECT_EQ(k->EntryTpCheckRect(32, 0, 0, 10, 10, "TpTouchButtonA", 0), 0);
  EXPECT_EQ(k->EntryTpCheckRect(3, 0, 0, 10, 10, "TpTouchButtonA", 0), 1);
  EXPECT_EQ(k->EntryTpCheckRect(3, 5, 5, 10, 10, "TpTouchButtonX", 0), 0);
  EXPECT_EQ(*k->TpWk.TpCheckInfo[3].func, "TpTouchButtonA");
  EXPECT_EQ(k->EntryTpCheckRect(4, 0, 0, 10, 10, "NoSuchHandler", 0), 0);
  EXPECT_EQ(k->TpWk.TpCheckInfo[4].flag, 0);
  EXPECT_FALSE(k->TpWk.TpCheckInfo[4].func);
}

// Returns the slot number, or -1 when the table is full. Slot 0 is a valid result, so a caller
// cannot test it as true or false.
TEST(TouchRects, AutoTakesTheLowestFreeSlotUntilAllAreUsed) {
  auto k = kxtest::MakeEngine();
  for (int i = 0; i < 32; ++i) EXPECT_EQ(k->EntryTpCheckRectAuto(0, 0, 1, 1, "TpTouchButtonA", 0), i);
  EXPECT_EQ(k->EntryTpCheckRectAuto(0, 0, 1, 1, "TpTouchButtonA", 0), -1);
  k->DeleteTpCheckRect(7);
  // Releasing clears the use mark and not the name. Whether a slot is free has to be read from
  // flag, as func may still be set.
  EXPECT_EQ(k->TpWk.TpCheckInfo[7].func.value_or(""), "TpTouchButtonA") << "a released slot keeps its name";
  EXPECT_EQ(k->EntryTpCheckRectAuto(0, 0, 1, 1, "TpTouchButtonX", 0), 7);
}

// A tap inside a rectangle: its handler runs in the touch step, so the pad shows the key.
TEST(TouchRects, TheLowerSlotWinsAndOnlyOneHandlerRuns) {
  auto k = kxtest::MakeEngine();
  // Slot 5 is registered first, so the win of slot 2 comes from its number and not from the order
  // of registration. A second handler would show as another bit in the pad.
  k->EntryTpCheckRect(5, 0, 0, 100, 100, "TpTouchButtonX", 0);
  k->EntryTpCheckRect(2, 0, 0, 100, 100, "TpTouchButtonA_3", 0);
  k->TP_Step(Touch(50, 50));
  EXPECT_EQ(k->Joy.on, Korvex::PAD_BUTTON_A);
  EXPECT_EQ(k->Gwk.Cursol, 3);
}

struct TypeCase {
  const char* name;
  std::uint8_t type;
  std::vector<bool> fires;  // in the frames touched, held, released, idle
};

class RectType : public ::testing::TestWithParam<TypeCase> {};

// The four frames take the touch through touched, held, released and idle, and type picks the
// states in which the handler runs.
TEST_P(RectType, FiresInItsStates) {
  auto k = kxtest::MakeEngine();
  k->EntryTpCheckRect(0, 0, 0, 100, 100, "TpTouchButtonR", GetParam().type);
  const TPData frames[] = {Touch(50, 50), Touch(50, 50), NoTouch(), NoTouch()};
  for (int f = 0; f < 4; ++f) {
    // Reads the pad anew before each step; otherwise a key from the frame before could still be
    // set and pass for a handler that fired.
    k->Nds_PadRead();
    k->TP_Step(frames[f]);
    EXPECT_EQ(k->Joy.on == Korvex::PAD_BUTTON_R, GetParam().fires[static_cast<std::size_t>(f)]) << "frame " << f;
  }
}

INSTANTIATE_TEST_SUITE_P(Types, RectType,
                         ::testing::Values(TypeCase{"Click", 0, {true, false, false, false}},
                                           TypeCase{"On", 1, {true, true, false, false}},
                                           TypeCase{"Off", 2, {false, false, true, false}},
                                           TypeCase{"Unknown", 7, {false, false, false, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Replaces the busy check with a constant yes, so no sub-window routine has to be brought into
// that state.
class BusyKorvex : public kxtest::BareKorvex {
 public:
  bool Sub_window_busy() const override { return true; }
};

TEST(TouchRects, ABusySubWindowStopsHandlersButNotFakeKeys) {
  BusyKorvex k;
  k.EntryTpCheckRect(0, 0, 0, 100, 100, "TpTouchButtonX", 0);
  // Set together with a touch inside the rectangle. The expected pad holds B alone, so the handler
  // for X did not run, and the injected key was used up in the same step.
  k.TpWk.fake_flag = 0x2;
  k.TP_Step(Touch(50, 50));
  EXPECT_EQ(k.Joy.on, Korvex::PAD_BUTTON_B);
  EXPECT_EQ(k.TpWk.fake_flag, 0);
}

struct FakeCase {
  const char* name;
  std::int32_t flag;
  std::uint16_t pad;
};

class FakeFlag : public ::testing::TestWithParam<FakeCase> {};

// Injected keys arrive both as held and as newly pressed. The flag is cleared by the step that
// uses it, so one setting gives one press.
TEST_P(FakeFlag, InjectsItsKeysOnce) {
  auto k = kxtest::MakeEngine();
  k->TpWk.fake_flag = GetParam().flag;
  k->TP_Step(NoTouch());
  EXPECT_EQ(k->Joy.on, GetParam().pad);
  EXPECT_EQ(k->Joy.trg, GetParam().pad);
  EXPECT_EQ(k->TpWk.fake_flag, 0);
}

// Bits 8 and 9 change places on the way to the pad: 0x100 becomes 0x200 and the reverse.
// BothShoulders cannot show this, which is why each has its own case. Bits 4 to 7 and 12 are
// dropped.
INSTANTIATE_TEST_SUITE_P(Bits, FakeFlag,
                         ::testing::Values(FakeCase{"A", 0x1, 0x1}, FakeCase{"BothShoulders", 0x300, 0x300},
                                           FakeCase{"Bit8IsL", 0x100, 0x200}, FakeCase{"Bit9IsR", 0x200, 0x100},
                                           FakeCase{"XY", 0xC00, 0xC00}, FakeCase{"OthersDropped", 0x10F0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TouchRects, ANameNotInTheTableFailsWhenTouched) {
  auto k = kxtest::MakeEngine();
  k->EntryTpCheckRect(0, 0, 0, 100, 100, "TpTouchButtonA", 0);
  // Written straight into the slot, past the name check of the registration. The name is looked up
  // when the touch arrives, so that is where the error appears.
  k->TpWk.TpCheckInfo[0].func = "FromADamagedSave";
  EXPECT_THROW(k->TP_Step(Touch(50, 50)), std::runtime_error);
}

TEST(TouchWork, CopyLeavesTheFullPositionAndDmy) {
  Korvex::TP_WK a, b;
  a.state = 1, a.x = 5, a.full_x = -7, a.fake_flag = 3;
  a.TpCheckInfo[31].func = "TpTouchKeyUp";
  a.TpCheckInfo[31].dmy = {1, 2};
  // A value of its own in the target, so that a copied -7 and an untouched 9 can be told apart.
  b.full_x = 9;
  a.CopyTo(b);
  EXPECT_EQ(b.state, 1);
  EXPECT_EQ(b.x, 5);
  EXPECT_EQ(b.fake_flag, 3);
  EXPECT_EQ(b.full_x, 9);
  EXPECT_EQ(b.TpCheckInfo[31].func.value_or(""), "TpTouchKeyUp");
  EXPECT_EQ(b.TpCheckInfo[31].dmy[0], 0);
}

TEST(TouchInit, ARebootReleasesEverySlotAndSamplesEveryFrame) {
  auto k = kxtest::MakeEngine();
  EXPECT_EQ(k->TpWk.sample_time, 1);
  k->EntryTpCheckRect(9, 0, 0, 10, 10, "TpTouchButtonA", 0);
  // Slot 9 is in use before the reboot, so a cleared bit 0 afterwards is the reboot's doing.
  k->Reboot();
  EXPECT_EQ(k->TpWk.TpCheckInfo[9].flag & 1, 0);
  EXPECT_EQ(k->TpWk.sample_time, 1);
}

}  // namespace
