// The reconstruction on an engine without screens: the turn and slide gestures, the success
// animations by puzzle, the wait and the exit, the light, and a puzzle the tables lack.
#include <gtest/gtest.h>

#include <string>

#include "minigame/saigen.h"
#include "tables/engine/minigame_tables.h"
#include "tests/minigame/puzzle_engine.h"
#include "tests/support/evidence_models.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

using namespace kx::minigame;
using kx::graphics::OBJ3D_WORK;

// Plays the reconstruction puzzles by feeding touches to an engine and stepping it frame by frame.
// The first tests read the puzzle tables and the direction rule directly. The rest go through
// StartPlaying, which must run first because it pushes the puzzle and waits for the gesture step
// before the models are replaced. From there the top routine carries the state: Rno_2 goes from 0
// to 1 when a gesture completes, and Rno_1 moves from main to success to exit. Which model is
// shown is read from its ownerDraw hook.
TEST(SaigenRows, AModelRowsScaleIsOneValueForAllThreeAxes) {
  const auto m = kx::tables::SAIGEN_MODEL_(3, 0, 0, 0, 0, 0, 0, 1.5f);
  EXPECT_EQ(m.scale, (kx::tables::Vec3f{1.5f, 1.5f, 1.5f}));
}

TEST(SaigenRows, NoPuzzleUsesTheTouchTypeWhichHasNoGesture) {
  for (const auto& row : kx::tables::saigeninfoTbl) EXPECT_NE(row.tptype, TP_TOUCH);
}

// The gesture tests below place their touches by these numbers: a grab within 24 of x 141 for the
// turn, and a slide that has to go past -16.
TEST(SaigenRows, TheCirclePuzzleGrabsWithR1AndTheSlideCompletesPastMinus16) {
  EXPECT_EQ(kx::tables::saigeninfoTbl[0].circle.r1, 24);
  EXPECT_EQ(kx::tables::saigeninfoTbl[0].circle.ox, 141);
  EXPECT_EQ(kx::tables::saigeninfoTbl[1].slide.smovex, -16);
  EXPECT_EQ(kx::tables::saigeninfoTbl[1].slide.smovey, 0);
}

// The centre line is y 102. Changing either the drag's sign or the half flips the direction; the
// last case pins the ties, where dx 0 counts as right and y 102 as lower.
TEST(SaigenTurn, TheDirectionGoesByTheDragAndTheHalfTheTouchBeganOn) {
  struct Case {
    int dx, click_y;
    std::uint8_t dir;
    const char* what;
  } cases[] = {
      {8, 90, DIR_LEFT, "right across the upper half"},
      {-8, 90, DIR_RIGHT, "left across the upper half"},
      {8, 110, DIR_RIGHT, "right across the lower half"},
      {-8, 110, DIR_LEFT, "left across the lower half"},
      {0, 102, DIR_RIGHT, "no drag on the centre line counts as right and lower"},
  };
  for (const auto& c : cases) EXPECT_EQ(SaigenTurnDir(c.dx, c.click_y, 102), c.dir) << c.what;
}

class SaigenTest : public PuzzleTest {
 protected:
  SUBW_SAIGEN_WORK& work() { return *sw_sai(k()); }
  // The puzzle pushed over the court window as the court window pushes it, played up to the
  // gesture wait, with stand-in models in place of the pack's.
  void StartPlaying(std::uint8_t id) {
    // The puzzle number is taken from Gwk.Rno_3, so it has to be set before the push.
    k().Gwk.Rno_3 = id;
    Push(2, SW_SAIGEN);
    // The models are replaced only once set-up has reached the gesture step and the work exists;
    // work() dereferences a pointer that is null again after the puzzle leaves.
    ASSERT_TRUE(Until([&] { return top().Rno_1 == RNO1_SAIGEN_MAIN; }));
    auto& w = work();
    scene = w.pModel[0] = AddStandInEvidenceModel(k());
    touch = w.pModelT = AddStandInEvidenceModel(k());
    // The touch model starts hidden, so a test that sees it shown knows that a grab did it.
    touch->ownerDraw = noDraw;
    Frame();
  }
  bool Shown(const OBJ3D_WORK* m) const { return m->ownerDraw == nullptr; }
  OBJ3D_WORK* scene = nullptr;
  OBJ3D_WORK* touch = nullptr;
};

TEST_F(SaigenTest, TheSetUpLightsTheSceneAndTurnsTheStoryScreenMonochrome) {
  StartPlaying(0);
  const auto* light = k().Model.SceneLight();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->name, "saigen_light");
  EXPECT_FLOAT_EQ(light->intensity, 0.75f);
  EXPECT_EQ(light->eulerDegrees, (plat::Vec3{70, 0, 0}));
  EXPECT_EQ(k().Gwk.SpEf_status, 3);
  // Bits 9 and 11 must both be on; the mask leaves the other bits of the register out of the
  // check.
  EXPECT_EQ(k().Reg.DISPCNT2 & 0x0A00u, 0x0A00u);
  EXPECT_EQ(work().tptype, TP_TURN);
}

TEST_F(SaigenTest, ADragUnder8ShowsOnlyTheTouchModelAnd8WithinTheBandTurns) {
  StartPlaying(0);
  Touch(141, 95);
  Frame();
  EXPECT_FALSE(Shown(scene));
  EXPECT_TRUE(Shown(touch));
  MoveTo(148, 95);
  Frames(5);
  EXPECT_EQ(top().Rno_2, 0) << "7 pixels do nothing yet";
  EXPECT_TRUE(Shown(touch));
  MoveTo(149, 95);
  Frame();
  EXPECT_EQ(top().Rno_2, 1);
  EXPECT_EQ(work().dir, DIR_LEFT);
  EXPECT_TRUE(Played(88));
}

TEST_F(SaigenTest, ADragOutOfTheBandLetsGoUntilTheFingerIsLifted) {
  StartPlaying(0);
  Touch(141, 95);
  Frame();
  // The band reaches 24 + 16 = 40 from the centre line, so y 142 is the first row outside it.
  MoveTo(141, 102 + 24 + 16);  // on the band's edge: outside
  Frame();
  EXPECT_TRUE(Shown(scene));
  EXPECT_FALSE(Shown(touch));
  // The finger is back inside the band and 19 to the right of its start, enough for a turn, but
  // the lost grab does not return while it stays down.
  MoveTo(160, 102);
  Frames(3);
  EXPECT_EQ(top().Rno_2, 0);
}

TEST_F(SaigenTest, ATouchBegunOutsideTheCircleNeverTurns) {
  StartPlaying(0);
  Touch(100, 102);  // 41 to the left of the centre
  Frame();
  // The sweep crosses the whole circle with the finger down, which shows that only the point where
  // the touch began decides the grab.
  for (int x = 100; x <= 200; x += 4) {
    MoveTo(x, 102);
    Frame();
  }
  EXPECT_EQ(top().Rno_2, 0);
  EXPECT_TRUE(Shown(scene));
  Lift();
  Frame();
  Touch(141 + 24, 102);  // the circle's border grabs
  Frame();
  EXPECT_TRUE(Shown(touch));
}

TEST_F(SaigenTest, TheSlideCompletesOnlyPastMinus16ToTheLeft) {
  StartPlaying(1);
  Touch(130, 60);
  Frame();
  EXPECT_TRUE(Shown(touch));
  MoveTo(130 - 16, 60);
  Frames(3);
  EXPECT_EQ(top().Rno_2, 0) << "-16 does nothing";
  // The finger stays down through the failed moves, so the last move also shows that the grab
  // outlives them.
  MoveTo(130 + 40, 60);
  Frames(3);
  EXPECT_EQ(top().Rno_2, 0) << "to the right never";
  MoveTo(130 - 17, 60);
  Frame();
  EXPECT_EQ(top().Rno_2, 1);
  EXPECT_TRUE(Played(89));
}

TEST_F(SaigenTest, ASlideBegunOnTheBoxEdgeIsNotAGrab) {
  StartPlaying(1);
  Touch(80, 60);  // the left edge: the box is strict
  Frame();
  // 40 to the left would be well past -16, so only the missing grab can hold the slide back.
  MoveTo(40, 60);
  Frames(3);
  EXPECT_EQ(top().Rno_2, 0);
  EXPECT_FALSE(Shown(touch));
}

TEST_F(SaigenTest, TheTurnPlaysFiftyOneFramesWaitsThirtyThenStartsTheMessageAndPops) {
  StartPlaying(0);
  Touch(141, 110);
  Frame();
  MoveTo(131, 110);  // left across the lower half: the y angle grows
  Frame();
  ASSERT_EQ(top().Rno_2, 1);
  // The frame that completes the gesture does not turn the model yet: the 51 steps all come after
  // it, and one more frame changes the state.
  Frames(51);
  EXPECT_FLOAT_EQ(touch->angle.y, 51 * SAIGEN_TURN_STEP);
  EXPECT_EQ(top().Rno_1, RNO1_SAIGEN_MAIN);
  Frame();
  EXPECT_EQ(top().Rno_1, RNO1_SAIGEN_SUCCESS);
  Lift();
  // The success state lasts 30 further frames, the 31st moves on to the exit, and the exit needs
  // one frame to start message 159 and pop the level.
  Frames(30);
  EXPECT_EQ(top().Rno_1, RNO1_SAIGEN_SUCCESS) << "the finished scene stays";
  Frame();
  EXPECT_EQ(top().Rno_1, RNO1_SAIGEN_EXIT);
  Frame();
  EXPECT_EQ(k().SwWk.stack, 0);
  EXPECT_EQ(k().Mess.now_no, 159);
  EXPECT_EQ(k().Gwk.SpEf_status, 4) << "the story screen back in colour";
  EXPECT_EQ(k().Model.SceneLight(), nullptr);
  EXPECT_EQ(sw_sai(k()), nullptr);
}

TEST_F(SaigenTest, TheAnimationGoesByThePuzzleNotByItsGesture) {
  for (std::uint8_t id : {0, 1}) {
    Renew();
    StartPlaying(id);
    // Both puzzles get the turn gesture and Rno_2 is set by hand, so a difference in the animation
    // can come only from the puzzle number.
    work().tptype = TP_TURN;
    top().Rno_2 = 1;
    Frames(10);
    if (id == 0) {
      EXPECT_NE(touch->angle.y, 0);
      EXPECT_EQ(touch->pos.x, scene->pos.x);
    } else {
      EXPECT_EQ(touch->angle.y, 0);
      EXPECT_FLOAT_EQ(touch->pos.x, scene->pos.x - 10 * SAIGEN_SLIDE_STEP);
    }
  }
}

TEST_F(SaigenTest, TheSlideRunsThirtyNineFrames) {
  StartPlaying(1);
  top().Rno_2 = 1;
  // The slide is still in the main state after 39 frames. The 40th switches to success and loads
  // the wait counter.
  Frames(39);
  EXPECT_EQ(top().Rno_1, RNO1_SAIGEN_MAIN);
  Frame();
  EXPECT_EQ(top().Rno_1, RNO1_SAIGEN_SUCCESS);
  EXPECT_EQ(work().count, SUCCESS_WAIT);
}

TEST_F(SaigenTest, APuzzlePastTheTablesIsLoggedAndTheLevelGoesWithoutAMessage) {
  ErrorLogCapture log;
  k().Gwk.Rno_3 = 2;
  // An arbitrary message number that must still be there afterwards, to prove that no message was
  // started.
  k().Mess.now_no = 7;
  Push(2, SW_SAIGEN);
  Frame();
  EXPECT_EQ(k().SwWk.stack, 0);
  EXPECT_EQ(k().Mess.now_no, 7);
  EXPECT_EQ(sw_sai(k()), nullptr);
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("reconstruction 2 does not exist"), std::string::npos);
}

TEST(SaigenDraw, NoDrawHidesTheModelFromTheDrawer) {
  auto k = kxtest::MakeEngine();
  OBJ3D_WORK* m = AddStandInEvidenceModel(*k);
  // The hook takes effect only when the models are drawn: KX_DrawModels switches the mesh off, and
  // on again once the hook is cleared.
  m->ownerDraw = noDraw;
  k->Model.KX_DrawModels();
  EXPECT_FALSE(m->mesh->active);
  m->ownerDraw = nullptr;
  k->Model.KX_DrawModels();
  EXPECT_TRUE(m->mesh->active);
}

}  // namespace
}  // namespace kxtest
