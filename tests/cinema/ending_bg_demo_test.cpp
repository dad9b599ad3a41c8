// Demo slot 6 run frame by frame: the darkening that ends the story movie, the ending set's
// pictures cross-faded over its base, the character's slide, and the sets and steps it cannot
// run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cinema/cinema_links.h"
#include "cinema/demo_procs.h"
#include "engine/korvex.h"
#include "tables/generated/engine_demo_data.h"
#include "tests/cinema/fake_movie.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"
#include "tests/support/touch_frames.h"

namespace {

using kx::cinema::DemoProcs;
using kx::cinema::VX_CTRL;
using kxtest::FakeMovie;
using MESSAGE_WK = Korvex::MESSAGE_WK;

class EndingDemoTest : public testing::Test {
 protected:
  void SetUp() override {
    kxtest::InstallLibraries(*k);
    links().vxm.SetOpener([](std::uint32_t, int) -> std::unique_ptr<IMovieTexture> {
      return std::make_unique<FakeMovie>(100000);
    });
    k->Obj.pPlayerWk = &player;
    player.pos_x = 128;
  }
  kx::cinema::CinemaLinks& links() { return static_cast<kx::cinema::CinemaLinks&>(k->Films()); }
  void Begin(std::uint16_t step, std::uint16_t set) {
    m.op_workno = 98;
    m.op_para = 6;
    m.all_work = {step, set, 0};
    m.index.num = 100;
  }
  bool Running() const { return m.op_workno != DemoProcs::DONE; }
  // One frame: the demo, then the movie control, as the engine orders them.
  void Frame() {
    k->Films().Demo_proc(m);
    k->VxMovieControl();
    ++k->Gwk.System_timer;
  }
  // Frames until the demo reaches step (or ends); -1 when it never does.
  int Until(std::uint16_t step, int n = 2000) {
    int f = 0;
    const auto there = [&] { return !Running() || m.all_work[0] == step; };
    const bool reached = kxtest::RunUntil([&] { Frame(), ++f; }, there, n);
    return reached && f < n ? f : -1;
  }
  void StoryMovieAtItsEnd() {
    k->Films().KX_VxMovieStart(7);
    for (int i = 0; i < 5 && links().vxCtrl.vxCtrl().stat != VX_CTRL::VXSTAT_PLAY; ++i) k->VxMovieControl();
    ASSERT_EQ(links().vxCtrl.vxCtrl().stat, VX_CTRL::VXSTAT_PLAY);
  }

  std::unique_ptr<Korvex> k = kxtest::MakeEngine();
  MESSAGE_WK m;
  kx::nitro::OBJ_WORK player;
};

TEST_F(EndingDemoTest, StepZeroDarkensTheMovieOverSixtyFramesThenEndsItWithTheSetsBase) {
  StoryMovieAtItsEnd();
  Begin(0, 3);
  Frame();
  EXPECT_EQ(k->Reg.BLDCNT, 0xC8);
  auto* sub = static_cast<FakeMovie*>(links().vxm.pVx().subHandle.get());
  EXPECT_TRUE(sub->delayDestroy);
  const int frames = Until(99);
  EXPECT_EQ(frames, 70);  // six steps of ten frames, then the frame that ends it
  EXPECT_FALSE(Running());
  EXPECT_EQ(m.index.num, 106);  // three code words on
  EXPECT_EQ(k->Reg.BLDY, 0);
  EXPECT_TRUE(k->Films().VXM_IsFinishedMovie());
  // The control's exit in the same frame loads the set's base as the story background.
  EXPECT_EQ(k->Bgwk[0].Bg256_no, 283);
  EXPECT_EQ(k->Bgwk[0].Bg256_rno_0, 1);
  EXPECT_EQ(links().vxCtrl.vxCtrl().stat, VX_CTRL::VXSTAT_IDLE);
}

TEST_F(EndingDemoTest, SetsAndStepsPastTheirTablesAreLoggedAndEndTheDemo) {
  struct Case {
    std::uint16_t step, set;
  };
  for (const Case c : {Case{3, 13}, Case{0, 200}, Case{14, 0}}) {
    kxtest::ErrorLogCapture log;
    Begin(c.step, c.set);
    Frame();
    EXPECT_FALSE(Running()) << c.step << " " << c.set;
    EXPECT_EQ(m.index.num, 106);  // three code words on
    EXPECT_FALSE(log.errors.empty());
  }
}

TEST_F(EndingDemoTest, StepThreeWaitsForTheMovieControlToBeIdle) {
  StoryMovieAtItsEnd();
  k->Films().KX_VxMovieTerminate();  // exiting
  links().vxCtrl.vxCtrl().seqId = 67;  // the character comes back two frames later
  Begin(3, 0);
  EXPECT_EQ(Until(4), 4);  // exit, two frames of the character, then idle is seen
}

TEST_F(EndingDemoTest, OnePictureShowsForItsWaitsAndBothFadesThenTheCharacterSlidesIn) {
  struct Case {
    std::uint16_t set;
    std::int16_t startX;  // the character after step 4
    std::uint16_t bg1hofs;
  };
  for (const Case c : {Case{0, 128 + 256, 0xFF00}, Case{1, 128 - 256, 256}}) {
    player.pos_x = 128;
    k->Reg.BLDY2 = 9;
    const auto& row = kx::tables::EndingBgSetTbl[c.set];
    Begin(3, c.set);
    ASSERT_EQ(Until(5), 2);  // step 3 sees the idle control, step 4 sets the set up
    EXPECT_EQ(player.pos_x, c.startX);
    EXPECT_EQ(k->Reg.BG1HOFS, c.bg1hofs);
    EXPECT_EQ(k->Reg.BLDY2, c.set == 0 ? 0 : 9);  // only the first set resets the lower screen
    EXPECT_EQ(k->Reg.BG3CNT, c.set == 0 ? 0x1E43 : 0x1EC3);  // black base, or its own
    const int shown = Until(10);
    const int least = row.Wait2 + 48 + row.Wait + 48;
    EXPECT_GE(shown, least) << c.set;
    EXPECT_LE(shown, least + 8) << c.set;
    EXPECT_EQ(k->Reg.BLDALPHA, 0x1000);
    EXPECT_EQ(k->Reg.DISPCNT & 0x400, 0u);
    Frame();  // step 10
    EXPECT_EQ(k->Reg.BG1CNT, 0x5A93);
    EXPECT_EQ(Until(12), 32) << c.set;  // 256 pixels at 8 a frame
    EXPECT_EQ(player.pos_x, 128);
    Frame();
    EXPECT_EQ(k->Reg.BLDCNT, 0x1D42);
    EXPECT_EQ(k->Reg.BLDALPHA, 0x071F);
    Frame();
    EXPECT_FALSE(Running());
  }
}

TEST_F(EndingDemoTest, ASetOfSeveralPicturesFadesEachInTurnAndEndsByItsLast) {
  const auto& row = kx::tables::EndingBgSetTbl[3];
  Begin(3, 3);
  Until(5);
  int pictures = 0;
  for (int guard = 0; guard < 20 && m.all_work[0] != 10; ++guard) {
    ASSERT_EQ(m.all_work[0], 5);
    EXPECT_EQ(m.all_work[2], row.StartNo + pictures);
    Until(6);
    EXPECT_EQ(k->Reg.BLDALPHA, 0x1000);  // each starts unseen
    EXPECT_EQ(k->Reg.BG2CNT, 0x1C13);
    Until(9);
    Frame();
    ++pictures;
  }
  EXPECT_EQ(pictures, static_cast<int>(row.EndNo - row.StartNo + 1));
}

TEST(EndingTables, EverySetEndsByTheLastPicture) {
  for (const auto& row : kx::tables::EndingBgSetTbl) {
    EXPECT_LE(row.StartNo, row.EndNo);
    EXPECT_LT(row.EndNo, kx::tables::EndingBgDataTbl.size());
  }
}

}  // namespace
