/*
 * Runs the courtroom camera pan frame by frame against a recording fake and checks what it does to
 * characters, desk and backgrounds. A test prepares a pan with Start, then alternates the camera
 * step with the frame counter until movieTerminate clears the status. The camera, the fixture and
 * the fake share one movie record, and the fake notes the frame at which the speaker is changed.
 * Other tests check single camera steps, their layer positions and picture choices, and values
 * outside the tables.
 */
#include "display/graphics/court_camera.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kx::nitro {
namespace {

// Records what the camera asks for instead of drawing it. Loads are kept in order, while drawer
// positions keep the latest x per background; a setFrame of -1 means no speaker change has
// happened.
class FakeCourtLinks : public CourtCameraLinks {
 public:
  OBJ_WORK player, desk;
  bool hasDesk = true;
  std::vector<std::uint16_t> bg2Loads;
  std::vector<std::string> bg3Loads;
  std::map<int, int> drawerX;
  int setFrame = -1;
  std::int16_t setX = 0;
  std::uint16_t setChar = 0, deskSeq = 0, storyBg = 0;
  bool deskFlip = false;
  // Must point at the running pan before the camera changes the speaker, since CharSetPos reads
  // the frame from it; Start sets it.
  const MOVIE_WK* movie = nullptr;

  OBJ_WORK* Player() override { return &player; }
  OBJ_WORK* Desk() override { return hasDesk ? &desk : nullptr; }
  void LoadBgByNumber(std::uint16_t no, int) override { bg2Loads.push_back(no); }
  void LoadScenePicture(const std::string& key, int) override { bg3Loads.push_back(key); }
  void SetDrawerPos(int bg, int x, int) override { drawerX[bg] = x; }
  void CharSetPos(std::uint16_t cha, std::uint16_t, std::int16_t x, std::int16_t) override {
    setChar = cha, setX = x, setFrame = movie->frame_now;
    // A character with a non-zero low byte becomes visible again, which undoes the hiding the
    // camera does just before the change.
    if (cha & 0xFF) player.be_flag |= OBJ_WORK::BE_TRANS;
  }
  void SetDeskMotion(std::uint16_t seq, bool flip) override { deskSeq = seq, deskFlip = flip; }
  void SetStoryBackground(std::uint16_t no) override { storyBg = no; }
};

class CourtCameraTest : public ::testing::Test {
 protected:
  REG_WK reg;
  MOVIE_WK movie;
  std::uint8_t win_type = 0;
  std::uint32_t status0 = 0;
  FakeCourtLinks links;
  KorvexCourtCamera cam{reg, links, {&movie, &win_type, &status0}};
  // Speaker's starting x in court coordinates, indexed by mov_no, which is the side times two plus
  // one for a reversed pan.
  static constexpr std::array<std::int16_t, 6> kPlpos = {128, 648, 1168, 128, 1168, 648};

  void Start(int side, bool reverse) {
    links.movie = &movie;
    // The record is overwritten in place, so the addresses held by the camera and the fake stay
    // valid.
    movie = MOVIE_WK{};
    movie.next_char = 7;
    movie.next_addr = 300;
    movie.mov_no = static_cast<std::uint8_t>(side * 2 + (reverse ? 1 : 0));
    movie.pl_posX = kPlpos[movie.mov_no];
    // A reversed pan starts at 30 and counts down, and bit 0 of the status tells the counter which
    // way to go.
    movie.frame_now = reverse ? 30 : 0;
    movie.frame_max = 31;
    movie.status = MOVIE_WK::MOV_PLAY | (reverse ? 1 : 0);
    links.player.be_flag = OBJ_WORK::BE_TRANS;
  }
  // One logical frame: the background step, then the game step's frame counter.
  bool Frame() {
    // The camera has to see a frame before the counter leaves it, otherwise frame 0 or 30 would be
    // skipped. The pan ends when the counter reaches 31 going forward or -1 going back.
    cam.houteiCameraMove();
    if (movie.status == 0) return false;
    movie.frame_now = static_cast<std::int16_t>(movie.frame_now + ((movie.status & 1) ? -1 : 1));
    if (movie.frame_now >= movie.frame_max || movie.frame_now < 0) cam.movieTerminate();
    return movie.status != 0;
  }
};

// Frames 0 to 30 take the camera from step 0 to step 65, at 8 pixels a step. The old speaker is
// hidden at frame 13 and the new one placed at 14.
TEST_F(CourtCameraTest, DefencePanChangesTheSpeakerHalfWayAndEndsOnTheWitnessStand) {
  Start(0, false);
  std::vector<int> steps;
  bool hiddenAt13 = false;
  int guard = 0;
  do {
    const std::int16_t f = movie.frame_now;
    cam.houteiCameraMove();
    steps.push_back(movie.bg_posX / 8);
    if (f == 13) hiddenAt13 = (links.player.be_flag & OBJ_WORK::BE_TRANS) == 0;
    // Before the change the old speaker is moved against the camera from the defence bench.
    if (f < 14) {
      EXPECT_EQ(links.player.pos_x, 128 - movie.bg_posX) << f;
    }
    cam.houteiCameraMove();  // a second call in one frame changes nothing
    movie.frame_now = static_cast<std::int16_t>(movie.frame_now + 1);
    if (movie.frame_now >= movie.frame_max) cam.movieTerminate();
  } while (movie.status && ++guard < 100);
  EXPECT_EQ(steps.front(), 0);
  EXPECT_EQ(steps.back(), 65);
  EXPECT_TRUE(hiddenAt13);
  EXPECT_EQ(links.setFrame, 14);
  EXPECT_EQ(links.setChar, 7);
  EXPECT_EQ(movie.pl_posX, 648);
  EXPECT_EQ(links.deskSeq, 889);
  EXPECT_FALSE(links.deskFlip);
  EXPECT_EQ(links.storyBg, 26);
  EXPECT_EQ(reg.DISPCNT & 0x400, 0u);
  // The new speaker stands at 648 in the court and the camera has moved 520, so he ends at 128 on
  // the screen, where the old speaker began.
  EXPECT_EQ(links.player.pos_x, 648 - 8 * 65);
  EXPECT_EQ(links.desk.pos_x, links.player.pos_x);
}

// Frame 30 must give position 0 and the last frame step 130, which is 1040 pixels. The change
// falls on frame 15, again 15 frames from the start, and the desk is mirrored at this end.
TEST_F(CourtCameraTest, ReversedProsecutionPanRunsBackwardsToTheProsecutionBench) {
  Start(1, true);
  cam.houteiCameraMove();
  EXPECT_EQ(movie.bg_posX, 0);
  int guard = 0;
  while (Frame() && ++guard < 100) {
  }
  EXPECT_EQ(movie.bg_posX, 8 * 130);
  EXPECT_EQ(links.setFrame, 15);
  EXPECT_EQ(links.deskSeq, 885);
  EXPECT_TRUE(links.deskFlip);
  EXPECT_EQ(links.storyBg, 25);
}

TEST_F(CourtCameraTest, PastTimeUsesTheOldCourtroomPictures) {
  // Set before the pan begins and not reset by Start. The flag swaps the pictures loaded during
  // the pan and the one left at its end, 33 instead of 26.
  status0 = KorvexCourtCamera::STSF_BREVAN;
  reg.BG2CNT = 0xFF;
  Start(2, false);
  int guard = 0;
  while (Frame() && ++guard < 100) {
  }
  EXPECT_EQ(reg.BG2CNT & 0x80, 0);
  EXPECT_EQ(links.bg2Loads.front(), 32);  // the prosecution end, c 130
  EXPECT_EQ(links.bg3Loads.front(), "camera_eff04");
  EXPECT_EQ(links.deskSeq, 888);
  EXPECT_EQ(links.storyBg, 33);
}

// A camera step with the pictures and drawer positions it must lead to. Positions are in screen
// units, four to a pixel, so one step of 8 pixels is 32 units.
struct ScrollCase {
  const char* name;
  int c;
  std::uint16_t bg2;
  int bg2X, bg3X;
  const char* bg3;
};

class CourtScroll : public CourtCameraTest, public ::testing::WithParamInterface<ScrollCase> {};

// A pan whose table gives step c at some frame; walked there, the layers are placed for it.
TEST_P(CourtScroll, LayersArePlacedForTheCameraStep) {
  const ScrollCase& sc = GetParam();
  Start(0, false);
  // Build the layer positions straight from a step: pan 0 steps of table A reach only 65,
  // so the tested steps go through the placement by a pan that passes them.
  bool found = false;
  // Takes the first forward pan and frame that give the wanted step. The speaker's start is set
  // along with the pan number so the record stays consistent.
  for (std::uint8_t mov : {0, 2, 4})
    for (std::int16_t f = 0; f <= 30 && !found; ++f)
      if (KorvexCourtCamera::CameraStep(mov, f) == sc.c) {
        movie.mov_no = mov;
        movie.frame_now = f;
        movie.pl_posX = kPlpos[mov];
        found = true;
      }
  ASSERT_TRUE(found) << "no pan reaches step " << sc.c;
  cam.houteiCameraMove();
  EXPECT_EQ(links.bg2Loads.back(), sc.bg2);
  EXPECT_EQ(links.drawerX[2], sc.bg2X);
  EXPECT_EQ(links.drawerX[3], sc.bg3X);
  EXPECT_EQ(links.bg3Loads.back(), sc.bg3);
  // The drawer position carries the whole movement, so the register must stay at 0 or the layer
  // would be shifted twice.
  EXPECT_EQ(reg.BG2HOFS, 0);
}

// While camera_eff01 is shown, BG3 stands at 512 - 32 * c: 480 at step 1 and -544 at step 33. BG2
// changes to picture 26 in between and moves on from 512 at step 33 to 512 - 32 * 32 = -512 at
// step 65.
INSTANTIATE_TEST_SUITE_P(Steps, CourtScroll,
                         ::testing::Values(ScrollCase{"Step1", 1, 24, -512 - 32, 480, "camera_eff01"},
                                           ScrollCase{"Step33", 33, 26, 512, -512 - 4 * 8, "camera_eff01"},
                                           ScrollCase{"Step65", 65, 26, -512, -1536, "camera_eff02"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks both sides of each border, where being off by one would show the wrong part of the court
// for a step.
TEST_F(CourtCameraTest, Bg2PictureChangesAtSteps32And99) {
  EXPECT_EQ(KorvexCourtCamera::Bg2For(31, false), 24);
  EXPECT_EQ(KorvexCourtCamera::Bg2For(32, false), 26);
  EXPECT_EQ(KorvexCourtCamera::Bg2For(98, false), 26);
  EXPECT_EQ(KorvexCourtCamera::Bg2For(99, false), 25);
  EXPECT_EQ(KorvexCourtCamera::Bg2For(99, true), 32);
}

// Starts directly at frame 14, the frame of the speaker change, to show that the change still
// happens while neither background is loaded or placed.
TEST_F(CourtCameraTest, WithTheTouchScreenWorkOnlyTheCharactersMove) {
  Start(0, false);
  win_type = 1;
  movie.frame_now = 14;
  cam.houteiCameraMove();
  EXPECT_TRUE(links.bg2Loads.empty());
  EXPECT_TRUE(links.drawerX.empty());
  EXPECT_EQ(links.setFrame, 14);
}

// Without a pan the camera returns 0, and a pan number or frame outside the tables gives step 0.
TEST_F(CourtCameraTest, NoPanAndOutOfTableValuesAreSafe) {
  EXPECT_EQ(cam.houteiCameraMove(), 0);
  EXPECT_EQ(KorvexCourtCamera::CameraStep(9, 10), 0);
  EXPECT_EQ(KorvexCourtCamera::CameraStep(0, 32), 0);
  EXPECT_EQ(KorvexCourtCamera::CameraStep(0, -1), 0);
  links.hasDesk = false;
  Start(0, false);
  // Changed after Start, which would otherwise use 200 as an index into kPlpos. With the desk
  // missing too, the speaker change and the end must still go through, leaving background 26.
  movie.mov_no = 200;
  movie.frame_now = 14;
  cam.houteiCameraMove();
  cam.movieTerminate();
  EXPECT_EQ(links.storyBg, 26);
}

}  // namespace
}  // namespace kx::nitro
