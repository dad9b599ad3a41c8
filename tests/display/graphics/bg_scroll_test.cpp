// Scrolling of the story picture: counting in 8-pixel steps, the end by the stop line or by
// the picture's edge with its overshoot taken off the last frame, objects moving along; the
// court-record slide.
#include <gtest/gtest.h>

#include <stdexcept>

#include "display/graphics/bg_scroll.h"
#include "tests/display/graphics/bg_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using kx::nitro::BG_WK;
using kx::nitro::OBJ_WORK;

struct RecordingScrollLinks : kx::nitro::ScrollLinks {
  std::uint32_t vx = 0;
  int slock = 0, swirl = 0, camera = 0;
  std::uint32_t VxCtrlStat() override { return vx; }
  int SlockMain() override { return slock; }
  int GuruguruEffectBG_main() override { return swirl; }
  int houteiCameraMove(BG_WK&) override { return camera; }
};

// Storage for the slide's state, which the scroller reads and writes through the pointers handed
// out by Bind. The record has to stay at one address for as long as the scroller built from it is
// used.
struct SlideRecord {
  std::int8_t add = 0, speed = 0, level = 0;
  std::uint8_t status = 0;
  std::uint16_t pos = 0, posOld = 0;
  std::uint8_t winFlag = 0, winType = 0, page = 0xFF;
  std::uint16_t fade = 0;
  kx::nitro::StatusSlideFields Bind() {
    return {&add, &speed, &level, &status, &pos, &posOld, &winFlag, &winType, &page, &fade};
  }
};

// Member order matters here: scroll is built from scrollLinks and from pointers into st, so both
// are declared before it, and layer and bg come from the base class.
struct ScrollWorld : kxtest::BgWorld {
  RecordingScrollLinks scrollLinks;
  SlideRecord st;
  kx::nitro::KorvexBgScroll scroll{layer, *bg, scrollLinks, st.Bind()};
  kx::nitro::KorvexSystemLayer::ObjMoveTable moves{};
  ScrollWorld() { layer.KX_SetObjMoveFunc(&moves); }
  // Gives the work and its cell animation the same x, so a test can check that a scroll moves both
  // together. The y position is not set here, so a test that checks it sets it itself.
  OBJ_WORK* Object(std::int16_t x, std::uint32_t be = 0) {
    OBJ_WORK* w = layer.KX_GetObjWork();
    w->pos_x = x;
    w->pCellAnim.info.posX = x;
    w->be_flag = be;
    layer.KX_RegistObjWork(w, 2);
    return w;
  }
  // Frames until the scroll flag drops (at most limit).
  int Run(int limit = 400) {
    // The limit ends the loop for a scroll that never drops its flag; the frame count then comes
    // out as 400 and the caller's comparison fails instead of the test hanging.
    int frames = 0;
    while (story().Bg256_scroll_flag && frames < limit) {
      scroll.BG256_main(story());
      ++frames;
    }
    return frames;
  }
};

// The offset goes from 256 to 0 at 4 pixels a frame, 256 / 4 = 64 frames. The register holds the
// position plus 8, so it reads 8 at the left end and 264 at the right, and objects move against
// the offset by the same 256 pixels.
TEST(Scroll, Wide512FromTheRightEndReachesTheLeftEndAfter64Frames) {
  ScrollWorld w;
  BG_WK& p = w.story();
  w.bg->Bg256_set(p, 93);
  OBJ_WORK* obj = w.Object(100);
  p.Bg256_scroll_speed_x = -4;
  p.Bg256_scroll_flag = 1;
  EXPECT_EQ(w.Run(), 64);
  EXPECT_EQ(p.Bg256_pos_x, 0);
  EXPECT_EQ(p.Bg256_dir & 0x30, 0x20);
  EXPECT_EQ(p.Bg256_next_line, 33);
  EXPECT_EQ(p.Bg256_stop_line, 1);
  EXPECT_EQ(w.layer.Reg.BG3HOFS, 8);
  EXPECT_EQ(obj->pos_x, 100 + 256);
  EXPECT_EQ(obj->pCellAnim.info.posX, 100 + 256);

  // No new set is made before the way back, so this also checks that the first scroll left the
  // direction bits and line counters fit for a scroll the other way.
  p.Bg256_scroll_speed_x = 4;  // the same request, the other way, scrolls it back
  p.Bg256_scroll_flag = 1;
  EXPECT_EQ(w.Run(), 64);
  EXPECT_EQ(p.Bg256_pos_x, 256);
  EXPECT_EQ(w.layer.Reg.BG3HOFS, 264);
  EXPECT_EQ(obj->pos_x, 100);
}

TEST(Scroll, Wide384FromTheLeftEndsByItsCounterAndTakesTheOvershootOffTheLastFrame) {
  ScrollWorld w;
  BG_WK& p = w.story();
  w.bg->Bg256_set(p, 41);
  ASSERT_EQ(p.Bg256_dir & 0x30, 0x20);
  OBJ_WORK* obj = w.Object(0);
  p.Bg256_scroll_speed_x = 6;
  p.Bg256_scroll_flag = 1;
  // After 21 frames the picture stands at 126 and the 22nd would bring it to 132. The 4 pixels
  // beyond 128 come off that frame's speed, 6 - 4 = 2, so the picture and the objects both stop at
  // exactly 128.
  EXPECT_EQ(w.Run(), 22);  // 16 steps of 8 pixels after 132 pixels
  EXPECT_EQ(p.Bg256_pos_x, 128);
  EXPECT_EQ(p.Bg256_scroll_speed_x, 2);  // the last frame moved 2, not 6
  EXPECT_EQ(obj->pos_x, -128);
  EXPECT_EQ(p.Bg256_dir & 0x30, 0x10);
  EXPECT_EQ(p.Bg256_next_line, 14);
  EXPECT_EQ(p.Bg256_stop_line, 46);
  EXPECT_EQ(w.layer.Reg.BG3HOFS, 136);
}

// The 192 pixels take 192 / 4 = 48 frames, and one more is needed to notice the edge. That 49th
// frame has its whole movement removed, which is why the speed reads 0 and the object stands at
// 192, not 196.
TEST(Scroll, TallFromTheBottomEndsAtTheTopEdgeOneFrameLate) {
  ScrollWorld w;
  BG_WK& p = w.story();
  w.bg->Bg256_set(p, 199);
  OBJ_WORK* obj = w.Object(0);
  obj->pos_y = 0;
  p.Bg256_scroll_speed_y = -4;
  p.Bg256_scroll_flag = 1;
  // The counter's stop line lies past the edge: the edge ends it, on the frame after it is
  // reached, and that frame's movement is taken back.
  EXPECT_EQ(w.Run(), 49);
  EXPECT_EQ(p.Bg256_pos_y, 0);
  EXPECT_EQ(p.Bg256_scroll_speed_y, 0);
  EXPECT_EQ(obj->pos_y, 192);
  EXPECT_EQ(p.Bg256_dir & 0xC0, 0x80);
  EXPECT_EQ(p.Bg256_next_line, 25);
  EXPECT_EQ(w.layer.Reg.BG3VOFS, 8);
}

// Here the counter ends the scroll on the frame that reaches the end, 192 / 8 = 24, without the
// extra frame of the upward scroll. The register again holds the position plus 8, 192 + 8 = 200.
TEST(Scroll, TallFromTheTopEndsByItsCounter) {
  ScrollWorld w;
  BG_WK& p = w.story();
  w.bg->Bg256_set(p, 240);
  p.Bg256_scroll_speed_y = 8;
  p.Bg256_scroll_flag = 1;
  EXPECT_EQ(w.Run(), 24);
  EXPECT_EQ(p.Bg256_pos_y, 192);
  EXPECT_EQ(p.Bg256_dir & 0xC0, 0x40);
  EXPECT_EQ(p.Bg256_next_line, 22);
  EXPECT_EQ(p.Bg256_stop_line, 46);
  EXPECT_EQ(w.layer.Reg.BG3VOFS, 200);
}

// A picture that starts at one end can only scroll towards the other: 93 starts at the right, 40
// at the left, 240 at the top and 199 at the bottom. A speed pointing outwards must drop the flag
// in the first call and leave picture and objects where they were.
TEST(Scroll, ASpeedOfTheWrongSignStopsAtOnceWithoutMoving) {
  struct Case {
    std::uint32_t no;
    std::int8_t sx, sy;
  };
  for (Case c : {Case{93, 4, 0}, Case{40, -4, 0}, Case{240, -4, -3}, Case{199, 0, 2}}) {
    ScrollWorld w;
    BG_WK& p = w.story();
    w.bg->Bg256_set(p, c.no);
    OBJ_WORK* obj = w.Object(10);
    // The start position depends on the picture, 256 across for 93 but 0 for 40, so it is read
    // after the set and not written into the case.
    const auto x = p.Bg256_pos_x, y = p.Bg256_pos_y;
    p.Bg256_scroll_speed_x = c.sx;
    p.Bg256_scroll_speed_y = c.sy;
    p.Bg256_scroll_flag = 1;
    EXPECT_EQ(w.Run(), 1) << c.no;
    EXPECT_EQ(p.Bg256_pos_x, x);
    EXPECT_EQ(p.Bg256_pos_y, y);
    EXPECT_EQ(obj->pos_x, 10);
  }
}

// Both speeds are non-zero, yet one frame moves the tall picture 8 down and nothing across.
// Without this rule a speed remaining from an earlier horizontal scroll would shift a picture that
// has no width to spare.
TEST(Scroll, AVerticalScrollIgnoresAHorizontalSpeedLeftOver) {
  ScrollWorld w;
  BG_WK& p = w.story();
  w.bg->Bg256_set(p, 240);
  p.Bg256_scroll_speed_x = -6;
  p.Bg256_scroll_speed_y = 8;
  p.Bg256_scroll_flag = 1;
  w.scroll.BG256_main(p);
  EXPECT_EQ(p.Bg256_pos_y, 8);
  EXPECT_EQ(p.Bg256_pos_x, 0);
}

// The looping scroll works on the register alone and wraps it at 256: 200 + 100 gives 44, then 44
// + 100 gives 144, the same as 400 & 0xFF. It has no end, so the flag stays set and the frames are
// called one by one instead of through Run.
TEST(Scroll, LoopingPictureWrapsItsOffsetAndKeepsItsPosition) {
  ScrollWorld w;
  BG_WK& p = w.story();
  p.Bg256_no = 22;
  p.Bg256_SP_Flag = BG_WK::BG_FLAG_SP_SCROLL;
  p.Bg256_scroll_flag = 1;
  p.Bg256_scroll_speed_x = 100;
  w.layer.Reg.BG3HOFS = 200;
  OBJ_WORK* obj = w.Object(5);
  w.scroll.BG256_main(p);
  EXPECT_EQ(w.layer.Reg.BG3HOFS, (200 + 100) & 0xFF);
  w.scroll.BG256_main(p);
  EXPECT_EQ(w.layer.Reg.BG3HOFS, (300 + 100) & 0xFF);
  EXPECT_EQ(p.Bg256_pos_x, 0);
  EXPECT_EQ(p.Bg256_scroll_flag, 1);
  EXPECT_EQ(obj->pos_x, 5);
}

// Three frames at 8 pixels move the picture 24, and the ordinary object goes 24 the other way. The
// one flagged BE_FIXED keeps its place on the screen.
TEST(Scroll, FixedObjectsStayWhileOthersMove) {
  ScrollWorld w;
  BG_WK& p = w.story();
  w.bg->Bg256_set(p, 40);
  OBJ_WORK* window = w.Object(50, kx::nitro::ObjWorkConsts::BE_FIXED);
  OBJ_WORK* person = w.Object(50);
  p.Bg256_scroll_speed_x = 8;
  p.Bg256_scroll_flag = 1;
  for (int i = 0; i < 3; ++i) w.scroll.BG256_main(p);
  EXPECT_EQ(window->pos_x, 50);
  EXPECT_EQ(person->pos_x, 50 - 24);
}

// The touch picture has its own register, which gets 248 + 8 = 256 after one frame. Objects follow
// the story picture's scroll, so this one stays at 0.
TEST(Scroll, TheTouchPictureScrollsWithoutMovingObjects) {
  ScrollWorld w;
  BG_WK& t = w.touch();
  w.bg->Bg256_set(t, 93);
  OBJ_WORK* obj = w.Object(0);
  t.Bg256_scroll_speed_x = -8;
  t.Bg256_scroll_flag = 1;
  w.scroll.BG256_main(t);
  EXPECT_EQ(t.Bg256_pos_x, 248);
  EXPECT_EQ(w.layer.Reg.BG3HOFS2, 256);
  EXPECT_EQ(obj->pos_x, 0);
}

// Each owner gets a new world, since a single claim has to be enough to hold the scroll back. The
// request itself is valid: without an owner the first frame would move the picture by 8.
TEST(Scroll, OwnersOfTheStoryPictureAndLoadsComeFirst) {
  enum Owner { Loading, Movie, Slock, Swirl, Camera };
  for (Owner o : {Loading, Movie, Slock, Swirl, Camera}) {
    ScrollWorld w;
    BG_WK& p = w.story();
    w.bg->Bg256_set(p, 40);
    p.Bg256_scroll_speed_x = 8;
    p.Bg256_scroll_flag = 1;
    switch (o) {
      case Loading: p.Bg256_rno_0 = 1; break;
      case Movie: w.scrollLinks.vx = 1; break;
      case Slock: w.scrollLinks.slock = 1; break;
      case Swirl: w.scrollLinks.swirl = 1; break;
      case Camera: w.scrollLinks.camera = 1; break;
    }
    w.scroll.BG256_main(p);
    EXPECT_EQ(p.Bg256_pos_x, 0) << o;
    EXPECT_EQ(p.Bg_trans_flag & 8, 8);  // from the set, not from the scroll
  }
}

// --- the court-record slide -----------------------------------------------------------------

TEST(CourtRecordSlide, ModeOneCountsUpToItsEndAndStops) {
  // A level stands for 8 pixels, so at speed 8 each frame counts one: 33 frames give level 33 and
  // take the position from 272 to 272 - 33 * 8 = 8. The end is signalled by the speed going to 0,
  // which is what the loop waits for.
  ScrollWorld w;
  w.scroll.St_bg2_set(1, 8);
  EXPECT_EQ(w.st.pos, 272);
  EXPECT_EQ(w.st.page, 0xFB);
  EXPECT_EQ(w.st.winFlag, 0);
  int frames = 0;
  while (w.st.speed != 0 && frames < 100) {
    w.scroll.St_bg2_main();
    ++frames;
  }
  EXPECT_EQ(frames, 33);
  EXPECT_EQ(w.st.level, 33);
  EXPECT_EQ(w.st.pos, 8);
  EXPECT_EQ(w.st.add, 0);
  EXPECT_EQ(w.layer.Reg.BG2HOFS, 8);
  EXPECT_EQ(w.story().Bg_trans_flag & 4, 4);
}

// The speed is passed as a positive amount and stored as -4, because this mode counts down. At 4
// pixels a frame a level lasts two frames, so 33 levels take 66.
TEST(CourtRecordSlide, ModeTwoCountsDownAndTheWindowVariantMovesTouchBg1) {
  ScrollWorld w;
  w.st.winType = 1;
  w.scroll.St_bg2_set(6, 4);  // mode 2 of the window variant
  EXPECT_EQ(w.st.winFlag, 1);
  EXPECT_EQ(w.st.status, 2);
  EXPECT_EQ(w.st.speed, -4);
  EXPECT_EQ(w.st.level, 33);
  w.scroll.St_bg2_main();
  EXPECT_EQ(w.st.add, -4);
  // The register gets the running offset plus 8, here 4, while the position field has moved the
  // opposite way to 276. The cast gives the expected value the register's unsigned type.
  EXPECT_EQ(w.layer.Reg.BG1HOFS2, static_cast<std::uint16_t>(-4 + 8));
  EXPECT_EQ(w.st.pos, 276);
  int frames = 1;
  while (w.st.speed != 0 && frames < 200) {
    w.scroll.St_bg2_main();
    ++frames;
  }
  EXPECT_EQ(frames, 66);
  EXPECT_EQ(w.st.level, 0);
  EXPECT_EQ(w.st.pos, 8);
}

TEST(CourtRecordSlide, ModeThreeStopsAfterLevel31) {
  ScrollWorld w;
  // The level is put in before the set, so the test also relies on mode 3 going on from the level
  // it finds. The 16 pixels count two levels in one call, and the level comes to rest at 32.
  w.st.level = 30;
  w.scroll.St_bg2_set(3, 16);
  w.scroll.St_bg2_main();  // 16 pixels: 30 -> 31 -> stop
  EXPECT_EQ(w.st.speed, 0);
  EXPECT_EQ(w.st.level, 32);
  EXPECT_EQ(w.st.pos, 256);
}

TEST(CourtRecordSlide, WaitsWhileAStoryFadeRuns) {
  ScrollWorld w;
  w.scroll.St_bg2_set(1, 8);
  w.st.fade = 2;
  // The odd value 99 shows whether the register was written at all; a slide step would have
  // replaced it.
  w.layer.Reg.BG2HOFS = 99;
  w.scroll.St_bg2_main();
  EXPECT_EQ(w.st.level, 0);
  EXPECT_EQ(w.layer.Reg.BG2HOFS, 99);
}

// A refused mode logs one error and leaves the status at 0. The second count includes that first
// error, so the damaged status adds exactly one more.
TEST(CourtRecordSlide, AModePast8IsRefused) {
  ScrollWorld w;
  kxtest::ErrorLogCapture log;
  w.scroll.St_bg2_set(9, 8);
  EXPECT_EQ(w.st.status, 0);
  EXPECT_EQ(log.errors.size(), 1u);
  w.st.status = 7;  // a damaged status steps nothing
  w.scroll.St_bg2_main();
  EXPECT_EQ(log.errors.size(), 2u);
}

// One null pointer is enough for the constructor to throw, so a binding mistake shows up when the
// scroller is built and not in the middle of a slide.
TEST(CourtRecordSlide, AnUnboundFieldIsRefused) {
  ScrollWorld w;
  auto f = w.st.Bind();
  f.page_status = nullptr;
  EXPECT_THROW(kx::nitro::KorvexBgScroll(w.layer, *w.bg, w.scrollLinks, f), std::invalid_argument);
}

}  // namespace
