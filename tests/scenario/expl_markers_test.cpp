// Explanation markers: moves, glides, blinking and rotation, their screen positions, the
// pointers that hang off them, the touch-screen copies and the background-fixed markers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenario/scene_fixture.h"

namespace kxtest {
namespace {

namespace sc = kx::scenario;

// These are separate bits of one status byte and may be combined, as in MOVE | BLINK.
constexpr std::uint8_t MOVE = Korvex::EXPL_ST_MOVE, BLINK = Korvex::EXPL_ST_BLINK, HIDDEN = Korvex::EXPL_ST_NO_DISP;
// Numbers for set_expl2 and get_expl_work. The object numbers noted beside them are another
// numbering, which Find() takes.
constexpr std::uint16_t kMarkerExpl = 3;   // object 86
constexpr std::uint16_t kPointerExpl = 40;  // object 90, hung off 86

class ExplMarkers : public SceneObjectTest {
 protected:
  // Creates the marker as a script would and hands back the engine's own work, not a copy. The
  // reference is good until the marker is removed, which set_expl2 does when given 0.
  OBJ_WORK& Show(std::uint16_t expl) {
    k->set_expl2(expl, 1);
    OBJ_WORK* w = k->get_expl_work(expl);
    EXPECT_NE(w, nullptr);
    return *w;
  }
};

TEST_F(ExplMarkers, MovesAndGlides) {
  // Directions 0 to 3 are up, down, left and right, 4 is a glide and 5 only a turn. In a straight
  // move, speed is the pixels a frame and dot the distance left; in a glide, speed is the number
  // of frames.
  struct Case {
    const char* name;
    std::uint8_t dir, speed, dot;
    std::int16_t x, y;
    std::int16_t tx, ty;  // the script work's point, for a glide
    int frames;
    std::int16_t endX, endY;
    bool stillMoving;
  };
  // The distance is lowered first, and the frame that brings it to zero ends the move without a
  // step. Thus 2 over 10 moves in four frames, 8 pixels, and ends in the fifth. It is one byte and
  // must meet zero exactly: with 3 over 4 it wraps until 172 * 3 = 516 = 4 + 2 * 256, after 171
  // steps, so 600 - 513 = 87. A glide of zero frames likewise lasts 256.
  const std::vector<Case> cases{
      {"RightBy2Over10MovesEightPixelsInFiveFrames", 3, 2, 10, 40, 50, 0, 0, 5, 48, 50, false},
      {"RightBy2Over10IsStillMovingAfterFour", 3, 2, 10, 40, 50, 0, 0, 4, 48, 50, true},
      {"UpBy3Over9", 0, 3, 9, 40, 50, 0, 0, 3, 40, 44, false},
      {"DownBy1Over1EndsWithoutMoving", 1, 1, 1, 40, 50, 0, 0, 1, 40, 50, false},
      {"LeftWrapsUntilTheDistanceMeetsZero", 2, 3, 4, 600, 0, 0, 0, 171, 87, 0, true},
      {"LeftWrapsAndEndsInFrame172", 2, 3, 4, 600, 0, 0, 0, 172, 87, 0, false},
      {"TurnOnlyEndsAtOnce", 5, 0, 0, 40, 50, 0, 0, 1, 40, 50, false},
      {"UnknownDirectionEndsAtOnce", 9, 4, 8, 40, 50, 0, 0, 1, 40, 50, false},
      {"GlideHalfWay", 4, 10, 0, 0, 0, 100, -50, 5, 50, -25, true},
      {"GlideEndsOnTheTarget", 4, 10, 0, 0, 0, 100, -50, 10, 100, -50, false},
      {"GlideTruncatesItsStep", 4, 3, 0, 10, 10, 3, 3, 2, 5, 5, true},
      {"GlideOfZeroFramesStaysPut", 4, 0, 0, 20, 30, 100, 90, 255, 20, 30, true},
      {"GlideOfZeroFramesSnapsAfter256", 4, 0, 0, 20, 30, 100, 90, 256, 100, 90, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OBJ_WORK& w = Show(kMarkerExpl);
    auto e = w.expl();
    e.set_dir(c.dir);
    e.set_speed(c.speed);
    e.set_dot(c.dot);
    e.set_posX(c.x);
    e.set_posY(c.y);
    // The old position is set along with the current one, so that both agree on where the move
    // starts.
    e.set_posX_old(c.x);
    e.set_posY_old(c.y);
    e.set_status(MOVE);
    // The glide's target and frame count, in unsigned words. A target of -50 is stored as 65486
    // and must be read back as signed.
    k->Mess.all_work = {static_cast<std::uint16_t>(c.tx), static_cast<std::uint16_t>(c.ty), c.speed};
    Pass(c.frames);
    EXPECT_EQ(e.posX(), c.endX);
    EXPECT_EQ(e.posY(), c.endY);
    EXPECT_EQ((e.status() & MOVE) != 0, c.stillMoving);
    // Removing the marker and running one pass lets the next case begin with a new one.
    k->set_expl2(kMarkerExpl, 0);
    Pass();
  }
}

TEST_F(ExplMarkers, ABlinkingMarkerShowsSixteenFramesAndHidesSixteen) {
  OBJ_WORK& w = Show(kMarkerExpl);
  w.expl().set_status(BLINK);
  // Fixes the phase of the blinking. The marker shows while bit 16 of the timer is set, and the
  // timer advances before it is tested, so frames 1 to 15 are hidden, 16 to 31 shown, 32 to 47
  // hidden, and frame 48 shows again.
  w.timer = 0;
  std::string seen;
  for (int f = 1; f <= 48; ++f) {
    Pass();
    seen += Shown(w) ? '#' : '.';
  }
  EXPECT_EQ(seen, std::string(15, '.') + std::string(16, '#') + std::string(16, '.') + "#");
  w.expl().set_status(0);
  Pass();
  EXPECT_TRUE(Shown(w));
  w.expl().set_status(HIDDEN);
  Pass();
  EXPECT_FALSE(Shown(w));
}

TEST_F(ExplMarkers, ATurnedMarkerIsDrawnRotated) {
  OBJ_WORK& w = Show(kMarkerExpl);
  for (std::uint8_t angle : {std::uint8_t{64}, std::uint8_t{1}, std::uint8_t{255}}) {
    w.expl().set_angle(angle);
    Pass();
    const auto& info = w.pCellAnim.info;
    EXPECT_EQ(info.rsMode, 3) << int(angle);
    EXPECT_EQ(info.scaleX, 4096);
    EXPECT_EQ(info.scaleY, 4096);
    EXPECT_EQ(info.mtx.scaleX, 4096);
    // The byte angle becomes the high byte of the drawn angle: 64, a quarter turn, gives 16384.
    // The scale stays at 4096, which is 1.0, so turning does not resize the marker.
    EXPECT_EQ(info.mtx.theta, angle * 256);
  }
  w.expl().set_angle(0);
  Pass();
  EXPECT_EQ(w.pCellAnim.info.rsMode, 0);
}

TEST_F(ExplMarkers, TheScreenPositionFollowsTheActiveWindowsOffsetAndTheStoryScroll) {
  OBJ_WORK& w = Show(kMarkerExpl);
  w.expl().set_posX(100);
  w.expl().set_posY(60);
  k->Bgwk[0].Bg256_pos_x = 30;
  k->Bgwk[0].Bg256_pos_y = -4;
  k->Mess.Expl_ofs_y = 192;  // the picture scrolled down onto the touch screen
  k->Mess2.Expl_ofs_x = 7;
  Pass();
  // The background's scroll is subtracted and the window's offset added: 100 - 30 = 70 and 60 + 4
  // + 192 = 256.
  EXPECT_EQ(w.pos_x, 70);
  EXPECT_EQ(w.pos_y, 256);
  k->Gwk.Mess_active_win = 1;
  Pass();
  // Window 1 has its own offsets, 7 across and none down, giving 100 - 30 + 7 = 77 and 60 + 4 =
  // 64.
  EXPECT_EQ(w.pos_x, 77);
  EXPECT_EQ(w.pos_y, 64);
}

TEST_F(ExplMarkers, AChoiceOnTheActiveWindowFreezesEveryMarker) {
  OBJ_WORK& w = Show(kMarkerExpl);
  auto e = w.expl();
  e.set_dir(3), e.set_speed(2), e.set_dot(10), e.set_status(MOVE | BLINK);
  k->Mess.status |= Korvex::MES_ST_SELECT;
  const std::int16_t x = e.posX();
  const std::int16_t screenX = w.pos_x;
  // A marker whose screen position was still being worked out would shift by this scroll.
  k->Bgwk[0].Bg256_pos_x = 50;
  Pass(5);
  EXPECT_EQ(e.posX(), x);
  EXPECT_EQ(e.dot(), 10);
  // The blink timer stands still too, so the marker keeps the visibility it had when the choice
  // opened.
  EXPECT_EQ(w.timer, 0u);
  EXPECT_EQ(w.pos_x, screenX) << "not even the scroll moves it";
  EXPECT_TRUE(Shown(w)) << "and it is still drawn";
}

TEST_F(ExplMarkers, APointerHangsEightPixelsOffItsMarkerAQuarterTurnOn) {
  struct Case {
    std::uint8_t angle;
    int dx, dy;
  };
  OBJ_WORK& marker = Show(kMarkerExpl);
  marker.expl().set_posX(100);
  marker.expl().set_posY(80);
  OBJ_WORK& pointer = Show(kPointerExpl);
  // An exact circle of radius 8 would give (0, 8), (-8, 0), (0, -8) and (8, 0). Some expected
  // offsets are one pixel lower, and these are the values to keep when the rotation arithmetic is
  // changed.
  for (const Case& c : {Case{0, 0, 8}, Case{64, -9, 0}, Case{128, -1, -9}, Case{192, 8, -1}}) {
    SCOPED_TRACE(int(c.angle));
    pointer.expl().set_angle(c.angle);
    Pass();
    EXPECT_EQ(pointer.pos_x, marker.pos_x + c.dx);
    EXPECT_EQ(pointer.pos_y, marker.pos_y + c.dy);
    EXPECT_EQ(pointer.pPrt.Obj(), &marker);
    EXPECT_EQ(pointer.pCellAnim.info.rsMode, c.angle ? 3 : 0);
  }
  // It takes the marker's flags: a hidden marker hides it.
  marker.expl().set_status(HIDDEN);
  Pass();
  EXPECT_FALSE(Shown(pointer));
}

TEST_F(ExplMarkers, APointerWhoseMarkerIsGoneEndsInThatFrame) {
  Show(kMarkerExpl);
  Show(kPointerExpl);
  Pass();
  k->set_expl2(kMarkerExpl, 0);  // the script removes the marker before the object pass
  Pass();
  // The pointer must go in the same pass that finds its marker missing, both from the script's
  // lookup and from the objects, as its position comes from that marker.
  EXPECT_EQ(k->get_expl_work(kPointerExpl), nullptr);
  EXPECT_EQ(Find(90), nullptr);
}

TEST_F(ExplMarkers, TouchScreenCopiesAreMadeOfTheShownMarkersOnly) {
  OBJ_WORK& marker = Show(kMarkerExpl);  // 86
  marker.expl().set_posX(100);
  marker.expl().set_posY(250);
  marker.expl().set_angle(64);
  OBJ_WORK& hidden = Show(2);  // 87
  hidden.expl().set_status(HIDDEN);
  OBJ_WORK& pointer = Show(kPointerExpl);  // 90; 88, 89 and the rest do not exist
  pointer.expl().set_angle(0);
  // The pass works out the screen positions and visibility that ExplUnderSet then reads.
  Pass();
  ASSERT_FALSE(Shown(hidden));
  sc::ExplUnderSet(*k);
  const auto copies = All(kx::tables::OBJID_EXPL_UNDER);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0]->expl().posX(), 100);
  // The touch screen begins 192 lines below the top of the upper screen, so 250 becomes 58 in its
  // own coordinates.
  EXPECT_EQ(copies[0]->expl().posY(), 250 - 192);
  EXPECT_EQ(copies[0]->expl().angle(), 64);
  EXPECT_EQ(copies[0]->pCellAnim.seqId, marker.pCellAnim.seqId);
  // A pointer's copy starts from where the pointer is drawn.
  EXPECT_EQ(copies[1]->expl().posX(), pointer.pos_x);
  EXPECT_EQ(copies[1]->expl().posY(), pointer.pos_y - 192);
  EXPECT_EQ(copies[1]->pCellAnim.seqId, pointer.pCellAnim.seqId);

  // The copies stand on the touch screen without the story scroll.
  k->Mess.Expl_ofs_y = 192;
  k->Bgwk[0].Bg256_pos_x = 40;
  Pass();
  EXPECT_EQ(copies[0]->pos_x, 100);
  // The 192 lines are added back for drawing, 58 + 192 = 250. Had the story scroll counted, the
  // copy would stand at x = 60 and lower down.
  EXPECT_EQ(copies[0]->pos_y, 250);
  EXPECT_EQ(copies[0]->pCellAnim.info.rsMode, 3);

  sc::ExplUnderKillAll(*k);
  EXPECT_TRUE(All(kx::tables::OBJID_EXPL_UNDER).empty());
  EXPECT_NE(Find(86), nullptr) << "the markers stay";
}

TEST_F(ExplMarkers, CopiesStopWhenThePoolIsFull) {
  Show(kMarkerExpl);
  Show(kPointerExpl);
  Pass();
  // Takes works until none is left, so that ExplUnderSet finds no room for even its first copy and
  // must give up quietly.
  while (k->KX_GetObjWork()) {
  }
  sc::ExplUnderSet(*k);
  EXPECT_TRUE(All(kx::tables::OBJID_EXPL_UNDER).empty());
}

TEST_F(ExplMarkers, ABackgroundFixedMarkerScrollsWithTheTouchScreensBackground) {
  // Set directly as an object and not through set_expl2, so it belongs to no script marker number.
  OBJ_WORK* w = k->Obj.KX_ObjSet(138);
  ASSERT_NE(w, nullptr);
  w->expl().set_posX(200);
  w->expl().set_posY(100);
  k->Bgwk[1].Bg256_pos_x = 64;
  k->Bgwk[1].Bg256_pos_y = 10;
  k->Bgwk[0].Bg256_pos_x = 999;  // the story background does not move it
  Pass();
  // The second background's scroll is subtracted: 200 - 64 = 136 and 100 - 10 = 90.
  EXPECT_EQ(w->pos_x, 136);
  EXPECT_EQ(w->pos_y, 90);
}

}  // namespace
}  // namespace kxtest
