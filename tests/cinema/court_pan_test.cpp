// The court pan's record as the script's pan command and the trial part set it up: its side and
// direction pick the speaker's start, the start resets the rest of the record, stops the story
// picture's scroll and any quake; a side past the six starts is logged. The trial's cut-in pan
// run through the court camera and the game step on the engine leaves the defence's picture.
#include <gtest/gtest.h>

#include <memory>

#include "engine/korvex.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"

namespace {

TEST(CourtPan, SideAndDirectionPickTheSpeakersStart) {
  struct Case {
    std::uint16_t movie, mode;
    std::uint8_t mov_no;
    std::int16_t pl_posX;
  };
  const Case cases[] = {{0, 0, 0, 128}, {0, 1, 1, 648}, {1, 0, 2, 1168}, {1, 3, 3, 128}, {2, 1, 5, 648}};
  for (const auto& c : cases) {
    auto k = kxtest::MakeEngine();
    k->ObjMovieInit(c.movie, c.mode, 21, 36);
    EXPECT_EQ(k->Movie.mov_no, c.mov_no) << c.movie << " " << c.mode;
    EXPECT_EQ(k->Movie.pl_posX, c.pl_posX) << c.movie << " " << c.mode;
    EXPECT_EQ(k->Movie.next_char, 21);
    EXPECT_EQ(k->Movie.next_addr, 36);
  }
}

TEST(CourtPan, ASidePastTheStartsIsLoggedAndKeepsTheLastStart) {
  auto k = kxtest::MakeEngine();
  k->Movie.pl_posX = 77;
  kxtest::ErrorLogCapture log;
  k->ObjMovieInit(3, 0, 0, 0);
  EXPECT_EQ(k->Movie.pl_posX, 77);
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST(CourtPan, TheStartResetsTheRecordAndStopsScrollAndQuake) {
  auto k = kxtest::MakeEngine();
  k->Movie.bg3No = "old";
  k->Movie.rno0 = 4;
  k->Movie.bg2No = 9;
  k->Bgwk[0].Bg256_scroll_flag = 1;
  k->Gwk.Status_flag[0] |= Korvex::STSF_QUAKE_ON;
  k->Movie_play_init(30, 31, 1);
  EXPECT_FALSE(k->Movie.bg3No.has_value());
  EXPECT_EQ(k->Movie.rno0, 0);
  EXPECT_EQ(k->Movie.status, 1);
  EXPECT_EQ(k->Movie.frame_now, 30);
  EXPECT_EQ(k->Movie.frame_max, 31);
  EXPECT_EQ(k->Movie.bg2No, 0);
  EXPECT_EQ(k->Bgwk[0].Bg256_scroll_flag, 0);
  EXPECT_EQ(k->Gwk.Status_flag[0] & Korvex::STSF_QUAKE_ON, 0u);
}

TEST(CourtPan, TheTrialsCutInEndsOnTheDefencesPictureWithTheNextSpeakersMotions) {
  struct Case {
    bool past;
    std::uint16_t picture;
  };
  for (const Case c : {Case{false, 24}, Case{true, 31}}) {
    auto k = kxtest::MakeEngine();
    if (c.past) k->Gwk.Status_flag[0] |= Korvex::STSF_BREVAN;
    k->Bgwk[0].Bg256_no = 40;
    k->Get_Active_Mess().status2 = 0x1600 | 0x1;
    k->ObjMovieInit(0, 1, 4, 36);
    k->Movie_play_init(30, 31, 1);
    int frames = 0;
    while (k->Movie.status != 0 && frames < 40) {
      EXPECT_NE(k->Court.houteiCameraMove(), 0);
      k->Movie_play_main(k->Movie);
      ++frames;
    }
    EXPECT_EQ(frames, 31) << c.past;
    EXPECT_EQ(k->Movie.pl_posX, 128);  // the defence's place, changed half-way
    EXPECT_EQ(k->Gwk.Def_wait_foa, 36);
    EXPECT_EQ(k->Gwk.Def_talk_foa, 36);
    EXPECT_EQ(k->Bgwk[0].Bg256_no_old, 40);
    EXPECT_EQ(k->Bgwk[0].Bg256_no, c.picture) << c.past;
    EXPECT_EQ(k->Reg.DISPCNT & 0x400u, 0u);  // BG2 off again
    EXPECT_EQ(k->Get_Active_Mess().status2, 0x1u);
    EXPECT_EQ(k->Court.houteiCameraMove(), 0);
  }
}

}  // namespace
