// The court pan's record as the script's pan command and the trial part set it up: its side and
// direction pick the speaker's start, the start resets the rest of the record, stops the story
// picture's scroll and any quake; a side past the six starts is logged.
#include <gtest/gtest.h>

#include <memory>

#include "engine/korvex.h"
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
    auto k = std::make_unique<Korvex>(nullptr, nullptr, nullptr, nullptr);
    k->ObjMovieInit(c.movie, c.mode, 21, 36);
    EXPECT_EQ(k->Movie.mov_no, c.mov_no) << c.movie << " " << c.mode;
    EXPECT_EQ(k->Movie.pl_posX, c.pl_posX) << c.movie << " " << c.mode;
    EXPECT_EQ(k->Movie.next_char, 21);
    EXPECT_EQ(k->Movie.next_addr, 36);
  }
}

TEST(CourtPan, ASidePastTheStartsIsLoggedAndKeepsTheLastStart) {
  auto k = std::make_unique<Korvex>(nullptr, nullptr, nullptr, nullptr);
  k->Movie.pl_posX = 77;
  kxtest::ErrorLogCapture log;
  k->ObjMovieInit(3, 0, 0, 0);
  EXPECT_EQ(k->Movie.pl_posX, 77);
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST(CourtPan, TheStartResetsTheRecordAndStopsScrollAndQuake) {
  auto k = std::make_unique<Korvex>(nullptr, nullptr, nullptr, nullptr);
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

}  // namespace
