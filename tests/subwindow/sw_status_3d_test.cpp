// The court record's 3D examination, step by step on an engine without screens: the opening
// glide, the zoom, the dials and their marks, the cross-hair and its taps, the bar requests,
// the examination of a spot, the tutorials and the views that have no model.
#include "subwindow/sw_status_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "display/graphics/model3d_interp.h"
#include "engine/sub_window_req.h"
#include "platform/render/texture.h"
#include "scenario/evidence.h"
#include "subwindow/sw_obj_info.h"
#include "tests/subwindow/examination3d_fixture.h"
#include "tests/subwindow/sw_fixture.h"
#include "tests/support/evidence_models.h"
#include "tests/support/log_capture.h"
#include "engine/evidence_links.h"
#include "engine/finger_entry_links.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;

// --- opening ---

TEST_F(Examination3d, OpensOnTheChosenModelAndGlidesTheCrossHairHome) {
  // The opening is watched in two stages. INIT at step 5 is the last moment the cross-hair can be
  // seen at its starting place, 0, 40; by MAIN it has glided to its target at 128, 92, and busy is
  // back to 0 so that input is taken.
  Open();
  ASSERT_TRUE(Until([this] { return At(ST3D_RO1_INIT) && sw().Top().Rno_2 == 5; }));
  EXPECT_EQ(Cursor().disp_off, 0);
  EXPECT_EQ(Cursor().x, 0);
  EXPECT_EQ(Cursor().y, 40);
  ASSERT_TRUE(Until([this] { return At(ST3D_RO1_MAIN); }));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(st().pModel, model);
  EXPECT_EQ(st().model_id, 11);
  EXPECT_EQ(st().zoom, 105);
  EXPECT_FLOAT_EQ(model->pos.z, entry.i_pos.z);
  EXPECT_EQ(Cursor().x, 128);
  EXPECT_EQ(Cursor().y, 92);
  EXPECT_EQ(Target().x, 128);
  EXPECT_EQ(Target().y, 92);
  EXPECT_EQ(sw().busy, 0u);
  EXPECT_TRUE(Shown(SW_OBJ_BTN14)) << "back";
  EXPECT_FALSE(Shown(SW_OBJ_BTN0D)) << "nothing to examine yet";
  EXPECT_EQ(sw().Bar.prev_req, SW_BAR_REQ_STATUS_3D);
}

// --- zoom ---

struct ZoomCase {
  const char* name;
  std::vector<std::pair<std::uint8_t, std::uint16_t>> touches;  // (state, y) on the slider's column, a frame each
  std::uint16_t keys;
  // The touches are played first, then these frames, and the last touch state stays in force
  // during them. That is how a case can combine a held button on the screen with a held key.
  int frames;  // frames with the keys held
  int zoom;
  // Slot 0 lights for X or the upper button on the screen, slot 1 for Y, slot 2 while the knob is
  // being dragged.
  std::array<std::uint8_t, 3> pressed;  // in the last frame
};

class Zooms : public Examination3d, public ::testing::WithParamInterface<ZoomCase> {};

// Touch and pad both end in one zoom value from 43 to 105, and the model's depth must agree with
// it whichever way it was reached.
TEST_P(Zooms, TheZoomAndTheDepthOfTheModel) {
  const ZoomCase& c = GetParam();
  OpenToMain();
  for (const auto& [state, y] : c.touches) {
    Touch(state, 16, y);
    Frame();
  }
  for (int i = 0; i < c.frames; ++i) {
    // The key is set again before each frame, so it counts as held down throughout and not as a
    // single press.
    k().Joy.on = c.keys;
    Frame();
  }
  EXPECT_EQ(st().zoom, c.zoom);
  EXPECT_EQ(st().zoom_plt, c.pressed);
  // The whole range of 62 steps is 10 units of depth. At 105 the term is (1050 - 430) / 62 = 10,
  // which cancels the 10 and leaves the row's own depth; at 43 it is 0, so the model stands 10
  // units farther away.
  EXPECT_NEAR(model->pos.z, entry.i_pos.z + 10 - (c.zoom * 10 - 430) / 62.0f, 1e-5f);
}

// A dragged knob reads y - 22: y 65 gives 43, y 100 gives 78, y 127 gives 105. Once y 136 has
// ended the drag, the later hold at 70 does not take the knob up again, so 78 stays. Keys move the
// zoom by one a frame. In the last case the single touch frame comes before Y is held and takes
// 105 to 104; after that the two cancel.
INSTANTIATE_TEST_SUITE_P(
    Examination3d, Zooms,
    ::testing::Values(
        // The knob at 105 lies over y 118..135.
        ZoomCase{"KnobDraggedUpTo65Gives43", {{TP_WK::TP_TOUCH, 120}, {TP_WK::TP_HOLD, 90}, {TP_WK::TP_HOLD, 65}}, 0, 0, 43, {0, 0, 1}},
        ZoomCase{"KnobDraggedDownTo127Gives105", {{TP_WK::TP_TOUCH, 120}, {TP_WK::TP_HOLD, 70}, {TP_WK::TP_HOLD, 127}}, 0, 0, 105, {0, 0, 1}},
        ZoomCase{"KnobAbove65IsClamped", {{TP_WK::TP_TOUCH, 120}, {TP_WK::TP_HOLD, 60}}, 0, 0, 43, {0, 0, 1}},
        ZoomCase{"LeavingTheColumnEndsTheDrag", {{TP_WK::TP_TOUCH, 120}, {TP_WK::TP_HOLD, 100}, {TP_WK::TP_HOLD, 136}, {TP_WK::TP_HOLD, 70}}, 0, 0, 78, {0, 0, 0}},
        ZoomCase{"ATouchBesideTheKnobDoesNotDrag", {{TP_WK::TP_TOUCH, 80}, {TP_WK::TP_HOLD, 70}}, 0, 0, 105, {0, 0, 0}},
        ZoomCase{"XMovesAway", {}, Korvex::PAD_BUTTON_X, 10, 95, {1, 0, 0}},
        ZoomCase{"XStopsAt43", {}, Korvex::PAD_BUTTON_X, 100, 43, {1, 0, 0}},
        ZoomCase{"YStopsAt105", {}, Korvex::PAD_BUTTON_Y, 5, 105, {0, 1, 0}},
        ZoomCase{"XTwentyFrames", {}, Korvex::PAD_BUTTON_X, 20, 85, {1, 0, 0}},
        ZoomCase{"XAndYTogetherCancel", {{TP_WK::TP_IDLE, 0}}, Korvex::PAD_BUTTON_X | Korvex::PAD_BUTTON_Y, 10, 105, {1, 1, 0}},
        ZoomCase{"TheUpperButtonWithYHeldCancels", {{TP_WK::TP_HOLD, 40}}, Korvex::PAD_BUTTON_Y, 10, 104, {1, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct HoseiCase {
  const char* name;
  float depth;  // the model's z against the row's first depth (engine axes: + is away from the camera)
  int zoom;
};
class Hosei : public Examination3d, public ::testing::WithParamInterface<HoseiCase> {};

// zoomHosei works the other way round from the zoom controls: it reads the zoom out of the depth
// at which the model was found, then places the model by that zoom.
TEST_P(Hosei, TheZoomFromTheDepthAndTheModelPutBack) {
  const HoseiCase& c = GetParam();
  OpenToMain();
  // The x and y of 3 and 4 are just offsets from the row's place; they must be gone afterwards,
  // while the depth is taken into account first.
  model->pos = {3, 4, entry.i_pos.z + c.depth};
  zoomHosei(k(), st());
  EXPECT_EQ(st().zoom, c.zoom);
  EXPECT_FLOAT_EQ(model->pos.x, entry.i_pos.x);
  EXPECT_FLOAT_EQ(model->pos.y, entry.i_pos.y);
  EXPECT_NEAR(model->pos.z, ZoomDepth(st()), 1e-5f);
}

// z = 105 - (nearness) x 62 / 10, its integer part, clamped.
INSTANTIATE_TEST_SUITE_P(Examination3d, Hosei,
                         ::testing::Values(HoseiCase{"AtTheFirstDepth", 0, 105}, HoseiCase{"OneUnitNearer", -1, 98},
                                           HoseiCase{"FiveNearer", -5, 74}, HoseiCase{"TenNearer", -10, 43},
                                           HoseiCase{"PastTenNearerIsClamped", -15, 43},
                                           HoseiCase{"FurtherStays105", 2, 105}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Examination3d, HoseiResetsTheModelsClip) {
  OpenToMain();
  // The clip is started and moved on half a second, and the assertion makes sure it really runs;
  // otherwise the check after zoomHosei would pass on a clip that had never played.
  k().Model.KX_AnimateObj3d(*model, 0);
  model->mesh->Advance(0.5f);
  ASSERT_TRUE(model->mesh->IsPlaying());
  zoomHosei(k(), st());
  EXPECT_FALSE(model->mesh->IsPlaying());
}

// --- dials ---

struct DialCase {
  const char* name;
  bool horizontal;
  std::vector<int> moves;  // the finger's position along the dial, a frame each: the touch, then holds
  // Unsigned, so a turn below zero wraps round: five degrees backwards is 0u - 5u. The signed
  // degrees are kept apart for working out the expected rotation.
  std::uint32_t angle;     // dial_angY or dial_angX afterwards
  int degrees;             // the model's turn about the dial's axis
};
class Dials : public Examination3d, public ::testing::WithParamInterface<DialCase> {};

// The finger's move is turned into whole degrees frame by frame, and the remainder is dropped. On
// the horizontal dial one unit is 180 / 164, which gives 1, so twenty single steps make 20
// degrees, where one move of 20 units would make 21.
TEST_P(Dials, AMoveTurnsTheModelByItsDegrees) {
  const DialCase& c = GetParam();
  OpenToMain();
  const plat::Quat before = model->q;
  auto at = [&](int v) {
    return c.horizontal ? std::pair<std::uint16_t, std::uint16_t>(static_cast<std::uint16_t>(v), 160)
                        : std::pair<std::uint16_t, std::uint16_t>(240, static_cast<std::uint16_t>(v));
  };
  // The first position has to be a touch, since that is what takes hold of the dial; the following
  // holds are measured from the position of the frame before.
  for (std::size_t i = 0; i < c.moves.size(); ++i) {
    const auto [x, y] = at(c.moves[i]);
    Touch(i == 0 ? TP_WK::TP_TOUCH : TP_WK::TP_HOLD, x, y);
    Frame();
  }
  EXPECT_EQ(c.horizontal ? st().dial_angY : st().dial_angX, c.angle);
  EXPECT_EQ(c.horizontal ? st().dial_angX : st().dial_angY, 0u) << "the other dial stays";
  plat::Quat want = before;
  // A full turn is 65536 units, and the model turns against the sign of the dial's angle. For 20
  // degrees this is -(20 x 65536 / 360) = -3640, passed on as its unsigned wrap.
  const auto turn = static_cast<std::uint32_t>(-(c.degrees * 65536 / 360));
  if (c.horizontal) kx::graphics::KX_QuatRotY(want, turn);
  else kx::graphics::KX_QuatRotX(want, turn);
  // A quaternion and its negative are the same rotation, so the two are compared by the size of
  // their dot product, which is 1 when they agree, and not part by part.
  EXPECT_NEAR(std::abs(model->q.x * want.x + model->q.y * want.y + model->q.z * want.z + model->q.w * want.w), 1, 1e-4f);
  // The last state was a touch or hold inside the dial, so the drag is still on, even where the
  // finger never moved.
  EXPECT_EQ(st().drag[c.horizontal ? 1 : 2], 1);
}

// Gives n + 1 positions, the first being the touch, so Steps(47, 20, 1) runs from 47 to 67 and
// makes 20 moves.
std::vector<int> Steps(int from, int n, int by) {
  std::vector<int> v{from};
  for (int i = 1; i <= n; ++i) v.push_back(from + i * by);
  return v;
}

// The dials' rectangles are strictly inside: 46 < x < 210 and 42 < y < 142.
INSTANTIATE_TEST_SUITE_P(
    Examination3d, Dials,
    ::testing::Values(DialCase{"HorizontalAcrossTheWholeDial", true, {47, 209}, 177, 177},  // 162 x 180 / 164
                      DialCase{"OneUnitAFrameIsOneDegreeAFrame", true, Steps(47, 20, 1), 20, 20},
                      DialCase{"NoMoveTurnsNothing", true, {47, 47, 47, 47}, 0, 0},
                      DialCase{"BackwardsWrapsTheUnsignedTurn", true, {100, 95}, 0u - 5u, -5},
                      DialCase{"VerticalAcrossTheWholeDial", false, {43, 141}, 176, 176},  // 98 x 180 / 100
                      DialCase{"VerticalOneUnitAFrameIsOneDegree", false, Steps(43, 10, 1), 10, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// 164 units of the horizontal dial and 100 of the vertical one in one frame are half a turn.
TEST_F(Examination3d, AHalfTurnInOneFrame) {
  OpenToMain();
  plat::Quat want = model->q;
  // A real finger cannot make this move: inside the dial x runs from 47 to 209, which is 162 units
  // at most. The drag and its last position are therefore set by hand, and 209 - 45 = 164 gives
  // exactly 180 degrees.
  st().drag[1] = 1, st().prev_x = 45;
  Touch(TP_WK::TP_HOLD, 209, 160);
  Frame();
  EXPECT_EQ(st().dial_angY, 180u);
  kx::graphics::KX_QuatRotY(want, static_cast<std::uint32_t>(-32768));
  // The same for the vertical dial, where 141 - 41 = 100 units. The expected turn about X is added
  // after the one about Y, in the order the view made them, because rotations do not commute.
  st().drag[2] = 1, st().prev_y = 41;
  Touch(TP_WK::TP_HOLD, 240, 141);
  Frame();
  EXPECT_EQ(st().dial_angX, 180u);
  kx::graphics::KX_QuatRotX(want, static_cast<std::uint32_t>(-32768));
  EXPECT_NEAR(std::abs(model->q.x * want.x + model->q.y * want.y + model->q.z * want.z + model->q.w * want.w), 1, 1e-4f);
}

struct MarkCase {
  const char* name;
  bool horizontal;
  int idx;
  // The dial's angle in degrees as the view keeps it, unsigned, so a case may hand over a wrapped
  // negative turn.
  std::uint32_t ang;
  VecS16 want;
};
class Marks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(Marks, APlaceOnTheDialsRim) {
  const MarkCase& c = GetParam();
  VecS16 m;
  // Mark 8 at angle 0 stands at 88 - 90 = -2 degrees. The sine is about -143 in 4096ths, and times
  // 79 and shifted down it gives -3, since the shift rounds towards minus infinity. So x = (-3 +
  // 124) x 4 = 484. At angle 2 the sine is 0 and x is 496.
  if (c.horizontal) calcDial_H(m, c.idx, c.ang);
  else calcDial_V(m, c.idx, c.ang);
  EXPECT_EQ(m, c.want) << m.x << "," << m.y;
}

// Horizontal: s = sin(ang mod 11 + 11 idx - 90), b = s x 79 >> 12, x = (b + 124) x 4,
// y = rim[79 - |b|] x 4 + 64; vertical: s = sin(15 idx + ang mod 15 - 90), b = s x 47 >> 12,
// x = rim[47 - |b|] x 4, y = (b + 72) x 4 + 64.
INSTANTIATE_TEST_SUITE_P(
    Examination3d, Marks,
    ::testing::Values(MarkCase{"HorizontalFirstAtTheLeftEnd", true, 0, 0, {180, 652}},
                      MarkCase{"HorizontalNearTheMiddle", true, 8, 0, {484, 692}},  // -2 degrees: b = -3
                      MarkCase{"HorizontalDriftRepeatsEvery11", true, 8, 11, {484, 692}},
                      MarkCase{"HorizontalDrift2", true, 8, 2, {496, 692}},  // 0 degrees
                      // -1 as unsigned is 3 mod 11, not 10: the marks jump when a turn goes below 0.
                      MarkCase{"HorizontalBelowZeroJumps", true, 8, 0u - 1u, {500, 692}},
                      MarkCase{"VerticalFirstAtTheTop", false, 0, 0, {928, 164}},
                      MarkCase{"VerticalMiddle", false, 6, 0, {976, 352}},
                      MarkCase{"VerticalDriftRepeatsEvery15", false, 6, 15, {976, 352}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Examination3d, TheMarksFollowTheTurnOnlyWhenItChanges) {
  OpenToMain();
  const auto restH = st().dial_h;
  VecS16 first;
  calcDial_H(first, 0, 0);
  EXPECT_EQ(restH[0], first);
  Touch(TP_WK::TP_TOUCH, 100, 160);
  Frame();
  EXPECT_EQ(st().dial_h, restH) << "a touch without a move";
  // Three units are 3 x 180 / 164, in whole degrees 3, so the marks must now be those for an angle
  // of 3.
  Touch(TP_WK::TP_HOLD, 103, 160);
  Frame();
  VecS16 want;
  calcDial_H(want, 5, 3);
  EXPECT_EQ(st().dial_h[5], want);
}

// --- cross-hair ---

TEST_F(Examination3d, TheCrossHairSnapsWithin4AndGlidesAFifthFarther) {
  OpenToMain();
  struct Step {
    int target, before, after;
  };
  // The first two are exactly 4 away and are reached at once. Beyond that a fifth of the way is
  // taken, cut to a whole number towards zero: 5 / 5 = 1, 50 / 5 = 10, and -28 / 5 = -5, which
  // takes 128 to 123.
  for (const Step s : {Step{132, 128, 132}, Step{124, 128, 124}, Step{133, 128, 129}, Step{178, 128, 138}, Step{100, 128, 123}}) {
    Cursor().x = static_cast<std::int16_t>(s.before);
    Target().x = static_cast<std::int16_t>(s.target);
    NoTouch();
    // The cross-hair's step is called by itself, without a whole frame, so that one call is one
    // step of the glide. A touch in the view would replace the target, hence the NoTouch before
    // it.
    sw_status_3d_cursor(k(), sw());
    EXPECT_EQ(Cursor().x, s.after) << "target " << s.target;
  }
}

struct PadCase {
  const char* name;
  std::uint16_t key;
  int x, y;
};
class PadLimits : public Examination3d, public ::testing::WithParamInterface<PadCase> {};

TEST_P(PadLimits, ThePadStopsTheTargetAtTheViewsEdge) {
  const PadCase& c = GetParam();
  OpenToMain();
  // The target starts at 128, 92 and the farthest limit is 92 units away, so even at one unit a
  // call 150 calls go on pushing after it has been reached.
  for (int i = 0; i < 150; ++i) {
    k().Joy.on = c.key;
    sw_status_3d_cursor(k(), sw());
  }
  EXPECT_EQ(Target().x, c.x);
  EXPECT_EQ(Target().y, c.y);
}

INSTANTIATE_TEST_SUITE_P(Examination3d, PadLimits,
                         ::testing::Values(PadCase{"Left", Korvex::PAD_KEY_LEFT, 36, 92},
                                           PadCase{"Right", Korvex::PAD_KEY_RIGHT, 220, 92},
                                           PadCase{"Up", Korvex::PAD_KEY_UP, 128, 20},
                                           PadCase{"Down", Korvex::PAD_KEY_DOWN, 128, 132}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Examination3d, ATouchInTheViewIsTheTargetEvenPastThePadsLimits) {
  OpenToMain();
  // Both values lie outside what the pad can reach, x 33 below its 36 and y 150 below its lowest
  // line at 132. The pad's limits must not be applied to a touch.
  Touch(TP_WK::TP_HOLD, 33, 150);
  Frame();
  EXPECT_EQ(Target().x, 33);
  EXPECT_EQ(Target().y, 150);
  Touch(TP_WK::TP_HOLD, 30, 100);  // outside the view: the target stays
  Frame();
  EXPECT_EQ(Target().x, 33);
}

// The counter follows the taps on the cross-hair, not the frames between them. The first tap makes
// it 1 and only arms; taps 2 to 31 also press A. The tap after it has reached 31 starts again at
// 1, so after taps 32, 33 and 34 it stands at 3.
TEST_F(Examination3d, TheFirstTapArmsLaterTapsExamineUntilTheCounterPasses30) {
  OpenToMain();
  kx::subwindow::sw_status_3d_cursor_click_frame(k()) = 0;
  std::vector<int> pressedA;
  for (int tap = 1; tap <= 34; ++tap) {
    // Cleared before each tap so that an A found afterwards was pressed by this tap and is not
    // left over from the last one.
    k().TpWk.fake_flag = 0;
    Touch(TP_WK::TP_TOUCH, static_cast<std::uint16_t>(Cursor().x), static_cast<std::uint16_t>(Cursor().y));
    sw_status_3d_cursor(k(), sw());
    if (k().TpWk.fake_flag & Korvex::PAD_BUTTON_A) pressedA.push_back(tap);
    NoTouch();
    sw_status_3d_cursor(k(), sw());  // a frame between taps
  }
  std::vector<int> want;
  for (int tap = 2; tap <= 31; ++tap) want.push_back(tap);
  want.push_back(33), want.push_back(34);  // the 32nd only arms again
  EXPECT_EQ(pressedA, want);
  EXPECT_EQ(kx::subwindow::sw_status_3d_cursor_click_frame(k()), 3);
}

TEST_F(Examination3d, ATapBesideTheCrossHairNeitherArmsNorExamines) {
  OpenToMain();
  kx::subwindow::sw_status_3d_cursor_click_frame(k()) = 0;
  for (int i = 0; i < 2; ++i) {
    // Nine units to the side is already off the cross-hair. The place is worked out anew each
    // round, because a touch in the view is also a target and the cross-hair may have glided
    // towards it.
    Touch(TP_WK::TP_TOUCH, static_cast<std::uint16_t>(Cursor().x + 9), static_cast<std::uint16_t>(Cursor().y));
    sw_status_3d_cursor(k(), sw());
    EXPECT_EQ(k().TpWk.fake_flag & Korvex::PAD_BUTTON_A, 0);
    NoTouch();
    sw_status_3d_cursor(k(), sw());
  }
  EXPECT_EQ(kx::subwindow::sw_status_3d_cursor_click_frame(k()), 0);
}

// --- hit test and bar ---

struct BarCase {
  const char* name;
  std::uint8_t tutorial;
  bool backHidden, hit;
  std::uint8_t bar;
};
class Bars : public Examination3d, public ::testing::WithParamInterface<BarCase> {};

TEST_P(Bars, TheExamineButtonAndTheBarFollowTheHit) {
  const BarCase& c = GetParam();
  // With its explanation marked as seen, the first tutorial opens straight on MAIN, where the hit
  // is tested.
  k().Flag_set(0, ST3D_FLAG_TUTORIAL, 1);
  // Kind 3 is opened as a plain view and gets its number afterwards. The back button is then
  // hidden by the case itself, so the bar is tested against the number and the button alone.
  OpenToMain(c.tutorial == 3 ? 0 : c.tutorial);
  sw().tutorial = c.tutorial;
  if (c.backHidden) OBJ_DISP_OFF(sw(), SW_OBJ_BTN14);
  // The hit answers at the cross-hair's resting place and nowhere else, so the case also shows
  // that the view asks about that very point.
  hitAt = [&c](int x, int y) { return std::uint8_t{c.hit && x == 128 && y == 92}; };
  Frame();
  EXPECT_EQ(st().hit, c.hit ? 1 : 0);
  EXPECT_EQ(Shown(SW_OBJ_BTN0D), c.hit);
  EXPECT_EQ(sw().Bar.prev_req, c.bar);
}

// The plain bar is 44; a hit adds 2, and a tutorial whose back button is hidden adds 4. Both
// conditions are needed for the 4: with the button hidden but no tutorial, a hit still gives 46.
INSTANTIATE_TEST_SUITE_P(Examination3d, Bars,
                         ::testing::Values(BarCase{"NoHit", 0, false, false, 44}, BarCase{"Hit", 0, false, true, 46},
                                           BarCase{"TutorialWithBack", 1, false, true, 46},
                                           BarCase{"TutorialWithoutBackNoHit", 3, true, false, 48},
                                           BarCase{"TutorialWithoutBackHit", 3, true, true, 50},
                                           BarCase{"NoTutorialWithoutBack", 0, true, true, 46}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Examination3d, AWithoutAHitDoesNothing) {
  OpenToMain();
  Press(Korvex::PAD_BUTTON_A);
  EXPECT_TRUE(At(ST3D_RO1_MAIN));
}

TEST_F(Examination3d, AnExaminedSpotPlaysTheCloseUpShowsItsMessageAndComesBack) {
  OpenToMain();
  ExamineTheSpot();
  ASSERT_TRUE(At(ST3D_RO1_GETDEMO));
  EXPECT_EQ(sw().busy, 3u);
  EXPECT_EQ(Cursor().disp_off, 1);
  // Changed while the close-up is already playing. The remark must use the number as it stands
  // when the close-up ends, not the one from the moment of the press.
  entry.msgId = 129;  // the close-up's handler may change it
  ASSERT_TRUE(Until([this] { return At(ST3D_RO1_MESSAGE); }));
  EXPECT_EQ(k().Mess2.now_no, 129);
  EXPECT_EQ(k().Gwk.Mess_active_win, 1);
  EXPECT_NE(k().Reg.DISPCNT2 & 0x4000u, 0u) << "window 1 frames the text";
  // By zoomHosei's rule a model 8 units nearer would read 105 - 49.6, so 55. Coming back from a
  // remark must give the opening's zoom and depth instead.
  model->pos.z = entry.i_pos.z - 8;  // where the close-up left it
  ASSERT_TRUE(Until([this] { return At(ST3D_RO1_MAIN); }));
  EXPECT_EQ(st().zoom, 105);
  EXPECT_FLOAT_EQ(model->pos.z, entry.i_pos.z);
  EXPECT_EQ(starts, 1) << "the second pass sets the screen up again, not the model";
  EXPECT_EQ(sw().busy, 0u);
}

TEST_F(Examination3d, WithoutTheFingerprintGameItsRequestIsDroppedAndTheViewGoesOn) {
  OpenToMain();
  ExamineTheSpot();
  ASSERT_TRUE(Until([this] { return At(ST3D_RO1_MESSAGE); }));
  // The request is made by hand while the remark is up. No handler has been given for it here, so
  // it must be cleared; the view then goes on with the model it still owns.
  sw().req = SW_REQ_FINGER;
  ASSERT_TRUE(Until([this] { return At(ST3D_RO1_MAIN); }));
  EXPECT_EQ(sw().req, 0);
  EXPECT_EQ(st().pModel, model);
}

TEST_F(Examination3d, TheFingerprintRequestHandsTheModelAndTheCursorPointOver) {
  kx::graphics::OBJ3D_WORK* given = nullptr;
  int gx = -1, gy = -1;
  // With a handler in place the same request passes the model on. The view must let go of its
  // pointer then, or two owners would hold one model.
  k().FingerEntry().Sw_FingerReq = [&](Korvex&, kx::graphics::OBJ3D_WORK* m, int x, int y) { given = m, gx = x, gy = y; };
  OpenToMain();
  ExamineTheSpot();
  ASSERT_TRUE(Until([this] { return At(ST3D_RO1_MESSAGE); }));
  const int cx = sw().Top().rtn3d[2].x, cy = sw().Top().rtn3d[2].y;
  sw().req = SW_REQ_FINGER;
  ASSERT_TRUE(Until([&] { return given != nullptr; }));
  EXPECT_EQ(given, model);
  EXPECT_EQ((std::vector<int>{gx, gy}), (std::vector<int>{cx, cy}));
  EXPECT_EQ(st().pModel, nullptr) << "the game owns the model now";
}

// --- leaving ---

TEST_F(Examination3d, BackReleasesTheModelAndPops) {
  OpenToMain();
  // Back is a request that the next frame answers by going to EXIT. The release of the model and
  // the pop follow there, so the state below comes up only after the model is gone.
  sw().req = SW_REQ_STATUS_3D_EXIT;
  Frame();
  ASSERT_TRUE(At(ST3D_RO1_EXIT));
  EXPECT_EQ(sw().Top().Rno_3, 1);
  ASSERT_TRUE(Until([this] { return sw().Top().Rno_0 != SW_STATUS_3D; }));
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(sw().Top().Rno_0, kBelow);
  EXPECT_TRUE(k().Model.Obj3DWork.empty());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(st().pModel, nullptr);
}

struct LeaveCase {
  const char* name;
  std::uint8_t tutorial;
  std::uint16_t message;  // 0: none
  bool leaves;
};
class Leaves : public Examination3d, public ::testing::WithParamInterface<LeaveCase> {};

// Leaving a tutorial by B also starts its closing message in the main window and clears the
// tutorial number. The fourth kind ignores B, and a plain view leaves without a message.
TEST_P(Leaves, BInATutorial) {
  const LeaveCase& c = GetParam();
  // Both explanations are marked as seen, so that the kinds which have one reach MAIN without
  // showing it.
  k().Flag_set(0, ST3D_FLAG_TUTORIAL, 1);
  k().Flag_set(0, ST3D_FLAG_TUTORIAL4, 1);
  OpenToMain(c.tutorial);
  const auto before = k().Mess.now_no;
  Press(Korvex::PAD_BUTTON_B);
  EXPECT_EQ(At(ST3D_RO1_EXIT), c.leaves);
  EXPECT_EQ(k().Mess.now_no, c.message != 0 ? c.message : before);
  if (!c.leaves) return;
  ASSERT_TRUE(Until([this] { return sw().Top().Rno_0 != SW_STATUS_3D; }));
  EXPECT_EQ(sw().stack, 0);
  EXPECT_EQ(sw().tutorial, 0);
}

INSTANTIATE_TEST_SUITE_P(Examination3d, Leaves,
                         ::testing::Values(LeaveCase{"None", 0, 0, true}, LeaveCase{"First", 1, 151, true},
                                           LeaveCase{"Second", 2, 156, true}, LeaveCase{"FourthStays", 4, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- tutorials ---

struct LayoutCase {
  const char* name;
  std::uint8_t tutorial;
  std::vector<int> flagsSet;
  std::uint8_t step;  // where the opening ends
  int explained;      // the flag the opening set; -1 none
  // Compared only in the cases that open on MAIN; while an explanation is up the button is hidden
  // in any case.
  bool backShown;
  std::uint16_t noteRow;
};
class Layouts : public Examination3d, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(Layouts, TheKindsExplanationIsShownOnce) {
  const LayoutCase& c = GetParam();
  for (int f : c.flagsSet) k().Flag_set(0, f, 1);
  Open(c.tutorial);
  ASSERT_TRUE(Until([&] { return At(c.step); }));
  EXPECT_EQ(st().model_id, k().Note_data_tbl[c.noteRow].objid);
  EXPECT_EQ(chosen, k().Note_data_tbl[c.noteRow].objid) << "the evidence side is told";
  if (c.explained >= 0) {
    // The flag is already set while the text is still showing, so a view that is closed in the
    // middle of it will not explain again.
    EXPECT_TRUE(k().Flag_check(0, c.explained));
    EXPECT_EQ(sw().Top().rtn3d[ST3D_TEXT_SLOT].disp_off, 0) << "the text shows, the controls not";
    EXPECT_EQ(sw().Bar.prev_req, SW_BAR_REQ_IDLE);
    EXPECT_FALSE(Shown(SW_OBJ_BTN14));
    // Opened again, it is not explained again.
    sw().stack = 0;
    // The first opening never went through its exit, so its model is still in the list and has to
    // be taken out by hand before the view is opened a second time.
    k().Model.Obj3DWork.clear();
    Open(c.tutorial);
    ASSERT_TRUE(Until([&] { return At(ST3D_RO1_MAIN); }));
  } else {
    EXPECT_EQ(Shown(SW_OBJ_BTN14), c.backShown);
  }
}

// The first and second kinds share one flag, so seeing either explanation silences both. The
// fourth has its own and is explained even when the shared flag is set. The third has no
// explanation and opens without a back button.
INSTANTIATE_TEST_SUITE_P(
    Examination3d, Layouts,
    ::testing::Values(LayoutCase{"FirstExplained", 1, {}, ST3D_RO1_TUTORIAL, ST3D_FLAG_TUTORIAL, true, 16},
                      LayoutCase{"FirstSeen", 1, {ST3D_FLAG_TUTORIAL}, ST3D_RO1_MAIN, -1, true, 16},
                      LayoutCase{"SecondExplained", 2, {}, ST3D_RO1_TUTORIAL, ST3D_FLAG_TUTORIAL, true, 17},
                      LayoutCase{"ThirdWithoutBack", 3, {}, ST3D_RO1_MAIN, -1, false, 19},
                      LayoutCase{"FourthExplained", 4, {ST3D_FLAG_TUTORIAL}, ST3D_RO1_TUTORIAL, ST3D_FLAG_TUTORIAL4, true, 69},
                      LayoutCase{"FourthSeen", 4, {ST3D_FLAG_TUTORIAL4}, ST3D_RO1_MAIN, -1, true, 69}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Examination3d, TheFirstTutorialsTextEndsOnTheMessageExitRequest) {
  Open(1);
  ASSERT_TRUE(Until([this] { return At(ST3D_RO1_TUTORIAL) && sw().Top().Rno_2 == 1; }));
  EXPECT_EQ(k().Mess2.now_no, 149);
  EXPECT_EQ(k().Gwk.Mess_active_win, 1);
  EXPECT_EQ(sw().busy, 0u);
  Frames(5);
  EXPECT_TRUE(At(ST3D_RO1_TUTORIAL)) << "the text waits for its end";
  // Stands for the text reaching its end. One frame must both use up the request and hide the
  // text; the controls come back in the frames after it.
  sw().req = SW_REQ_MESS_EXIT;
  Frame();
  EXPECT_EQ(sw().req, 0);
  EXPECT_EQ(sw().Top().rtn3d[ST3D_TEXT_SLOT].disp_off, 1);
  ASSERT_TRUE(Until([this] { return At(ST3D_RO1_MAIN); }));
  EXPECT_TRUE(Shown(SW_OBJ_BTN14));
}

struct SpotCase {
  const char* name;
  std::uint32_t msgId;
  bool found;  // flag 15 set, 159 started and the view left
};
class SecondTutorialSpots : public Examination3d, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(SecondTutorialSpots, OnlyTheMarkedSpotEndsTheTutorial) {
  const SpotCase& c = GetParam();
  k().Flag_set(0, ST3D_FLAG_TUTORIAL, 1);
  OpenToMain(2);
  // Set before the spot is examined: 134 is the one number that ends this tutorial, and another
  // spot is an ordinary remark.
  entry.msgId = c.msgId;
  ExamineTheSpot();
  // Examining has already left MAIN for the close-up, so finding MAIN here means that the view
  // came back, not that it never moved.
  ASSERT_TRUE(Until([&] { return At(c.found ? ST3D_RO1_EXIT : ST3D_RO1_MAIN); }));
  EXPECT_EQ(k().Flag_check(0, ST3D_FLAG_TUTORIAL2_FOUND), c.found);
  if (!c.found) return;
  EXPECT_EQ(k().Mess.now_no, 159);
  EXPECT_EQ(k().Gwk.Mess_active_win, 0);
  ASSERT_TRUE(Until([this] { return sw().Top().Rno_0 != SW_STATUS_3D; }));
  EXPECT_EQ(sw().stack, 0);
}

INSTANTIATE_TEST_SUITE_P(Examination3d, SecondTutorialSpots,
                         ::testing::Values(SpotCase{"TheMark134", 134, true}, SpotCase{"AnotherSpot", 132, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Examination3d, KindThreePlaysItsDemoAndLeavesWith187) {
  // Gives the entry a demo of its own. After the spot is examined this kind must pass through DEMO
  // before it exits, which is why the two waits come in this order.
  entry.demoFunc = true;
  OpenToMain(3);
  ExamineTheSpot();
  ASSERT_TRUE(Until([this] { return At(ST3D_RO1_DEMO); }));
  ASSERT_TRUE(Until([this] { return At(ST3D_RO1_EXIT); }));
  EXPECT_EQ(skipOffs, 1);
  EXPECT_EQ(k().Mess.now_no, 187);
  ASSERT_TRUE(Until([this] { return sw().Top().Rno_0 != SW_STATUS_3D; }));
  EXPECT_EQ(sw().stack, 0) << "popped from level 1";
  EXPECT_EQ(k().Gwk.SpEf_status, 4);
}

TEST_F(Examination3d, KindFourExplainsPlaysItsDemoThenExamines) {
  k().Flag_set(0, ST3D_FLAG_TUTORIAL, 1);
  Open(4);
  ASSERT_TRUE(Until([this] { return At(ST3D_RO1_DEMO); }));
  EXPECT_EQ(k().Mess2.now_no, 135);
  // No message file here: the text has ended at once, and the demo runs.
  ASSERT_TRUE(Until([this] { return sw().Top().Rno_2 == 2; }));
  EXPECT_EQ(skipOffs, 1);
  EXPECT_EQ(Cursor().disp_off, 0);
  hitAt = [](int, int) { return std::uint8_t{1}; };
  Frame();
  EXPECT_EQ(sw().Bar.prev_req, SW_BAR_REQ_TUTORIAL_3D_1) << "its explanation took the buttons away";
  Press(Korvex::PAD_BUTTON_A);
  ASSERT_TRUE(At(ST3D_RO1_GETDEMO));
  ASSERT_TRUE(Until([this] { return At(ST3D_RO1_MESSAGE); }));
  EXPECT_EQ(sw().tutorial, 0) << "after its close-up it is a plain view";
}

// --- no model ---

struct NoModelCase {
  const char* name;
  std::uint8_t tutorial;
  bool modelThere;
  std::uint8_t id;
  const char* logged;
};
class NoModel : public Examination3d, public ::testing::WithParamInterface<NoModelCase> {};

TEST_P(NoModel, LoggedAndTheViewClosesWithoutTouchingIt) {
  const NoModelCase& c = GetParam();
  // No model is there in either case. The bad tutorial number is logged on its own account, and it
  // is the absent model that closes the view.
  modelThere = c.modelThere;
  chosen = c.id;
  ErrorLogCapture log;
  Open(c.tutorial);
  ASSERT_TRUE(Until([this] { return sw().Top().Rno_0 != SW_STATUS_3D; }));
  EXPECT_EQ(sw().Top().Rno_0, kBelow);
  EXPECT_EQ(st().pModel, nullptr);
  EXPECT_TRUE(Logged(log, c.logged)) << c.logged;
}

INSTANTIATE_TEST_SUITE_P(Examination3d, NoModel,
                         ::testing::Values(NoModelCase{"NoModelLoaded", 0, false, 11, "no model is loaded"},
                                           NoModelCase{"TutorialPastTheList", 7, false, 11, "tutorial 7 is past"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Examination3d, ATutorialPastTheListIsTakenAsNone) {
  ErrorLogCapture log;
  OpenToMain(7);
  EXPECT_EQ(sw().tutorial, 0);
  // A number past the list must not pick a row of the note table, so the model is the one chosen
  // on the detail page, as without a tutorial.
  EXPECT_EQ(st().model_id, 11) << "the detail's choice";
  ASSERT_FALSE(log.errors.empty());
}

TEST_F(Examination3d, AViewRestoredWithoutItsModelCloses) {
  OpenToMain();
  st().pModel = nullptr;  // as a level read back without the view's work
  ErrorLogCapture log;
  // A single frame in MAIN without a model must lead to EXIT, before anything in the view uses the
  // pointer.
  Frame();
  EXPECT_TRUE(At(ST3D_RO1_EXIT));
  ASSERT_TRUE(Until([this] { return sw().Top().Rno_0 != SW_STATUS_3D; }));
  EXPECT_EQ(k().Model.Obj3DWork.size(), 1u) << "the model it lost is not the view's to free";
}

TEST_F(Examination3d, PointingLoadsNoModelAndWaitsInItsStep) {
  sw().point_3d = 1;
  // Raised beforehand so that the 0 checked below shows the opening itself lowered it; the
  // pointing question could not be answered while it was up.
  sw().busy = 3;
  Open();
  ASSERT_TRUE(Until([this] { return At(ST3D_RO1_POINT); }));
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(st().pModel, nullptr);
  EXPECT_EQ(sw().busy, 0u);
  // Nothing in the view ends this step by itself. It waits until it is sent to EXIT from outside.
  Frames(10);
  EXPECT_TRUE(At(ST3D_RO1_POINT));
}

// The evidence side itself refuses a number past its table and a model the pack does not hold.
struct RealCase {
  const char* name;
  std::uint8_t id;
  const char* logged;
};
class RealEvidence : public Examination3d, public ::testing::WithParamInterface<RealCase> {};

TEST_P(RealEvidence, RefusesAndTheViewCloses) {
  const RealCase& c = GetParam();
  auto ev = kx::scenario::InstallEvidence(k());
  ErrorLogCapture log;
  ev->Set_evidence_id(c.id);
  Open();
  ASSERT_TRUE(Until([this] { return sw().Top().Rno_0 != SW_STATUS_3D; }));
  EXPECT_TRUE(Logged(log, c.logged)) << c.logged;
  // With no model set up the hit test must answer 0 even at the cross-hair's resting place, where
  // a spot is most easily met.
  EXPECT_EQ(k().Evidence().EvidenceHitCheck(128, 92), 0) << "nothing is examined";
}

INSTANTIATE_TEST_SUITE_P(Examination3d, RealEvidence,
                         ::testing::Values(RealCase{"PastThe59Rows", 59, "no entry in the evidence table"},
                                           RealCase{"NoModelInThePack", 11, "no model is loaded"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kxtest
