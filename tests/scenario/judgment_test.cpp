// The verdict: the letters' flight, stamp and quake, the hold, the paper's fall and the return.
#include <gtest/gtest.h>

#include <algorithm>

#include "scenario/judgment.h"
#include "tables/generated/cell_objects_data.h"
#include "tests/scenario/verdict_fixture.h"

namespace {
using kx::scenario::Judgment;
using R = std::array<std::uint8_t, 4>;
constexpr std::uint32_t SE_STAMP = 29, SE_PAPER = 30;

// Each test calls Enter and then one Routine, which sets the letters up and moves from step 0 to
// step 1. From there FramesIn or further Routine calls run the flight (step 1) and the hold (step
// 2), and for a not guilty verdict the paper from step 7. What is checked is the installed
// Judgment's own vectors, the engine's object works, its Rno numbers and its list of sounds.
class JudgmentTest : public kxtest::VerdictTest {
 protected:
  JudgmentTest() {
    judgment = std::make_shared<Judgment>(*k);
    kx::scenario::InstallJudgment(*k, judgment);
  }
  // The verdict entered from the trial's main step, as the verdict opcode does.
  void Enter(bool notGuilty) {
    // The position is set before the backup because the backed-up numbers are what the verdict
    // returns to: the return tests expect exactly {RNO0_SAIBAN, 1, 0, 0}.
    At(Korvex::RNO0_SAIBAN, 1, 0, 0);
    k->SET_RNO_ToBackUp();
    At(Korvex::RNO0_DELIVER_JUDGMENT, 0, 0, notGuilty ? 1 : 0);
  }
  // The count runs over the whole sound list, so it is a total since the test began, not the
  // stamps of the last frame.
  int Stamps() const { return static_cast<int>(std::count(k->sounds.begin(), k->sounds.end(), SE_STAMP)); }
  // Frames until the routine leaves step `step`.
  int FramesIn(int step, int limit = 1000) {
    // The frame that leaves the step is counted too. The limit stops a routine that never leaves,
    // and the count of 1000 then fails the caller's comparison.
    int n = 0;
    while (k->Gwk.Rno_0 == Korvex::RNO0_DELIVER_JUDGMENT && k->Gwk.Rno_1 == step && n < limit) Routine(), ++n;
    return n;
  }
  std::shared_ptr<Judgment> judgment;
};

struct Verdict {
  const char* name;
  bool notGuilty;
  std::size_t letters;
  // Letter i is expected to use cell firstCell + i, so guilty covers cells 3 to 8 and not guilty
  // cells 0 to 8.
  std::uint16_t firstCell;
  int flightFrames;  // the longest wait, ten steps and the frame that sees them all landed
  int stamps;        // landings on distinct frames
};
class Verdicts : public JudgmentTest, public testing::WithParamInterface<Verdict> {};

TEST_P(Verdicts, FlyInLandAndHold) {
  const Verdict& c = GetParam();
  Enter(c.notGuilty);
  Routine();
  ASSERT_EQ(judgment->works.size(), c.letters);
  ASSERT_EQ(judgment->letters.size(), c.letters);
  for (std::size_t i = 0; i < c.letters; ++i) EXPECT_EQ(judgment->letters[i].cellIdx, c.firstCell + i);
  EXPECT_EQ(judgment->letters[0].rsMode, 3);
  kx::nitro::OBJ_WORK* obj = k->KX_FindObjWork(kx::tables::OBJID_ETC_014);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->be_flag & kx::nitro::OBJ_WORK::BE_TRANS, 0u) << "its cells are drawn by the routine";
  EXPECT_EQ(FramesIn(1), c.flightFrames);
  EXPECT_EQ(Stamps(), c.stamps);
  EXPECT_EQ(k->Gwk.Rno_1, 2);
  // Rno_2 starts at the hold's length on the frame that enters step 2.
  EXPECT_EQ(k->Gwk.Rno_2, kx::scenario::JUDG_HOLD_FRAMES);
  for (std::size_t i = 0; i < c.letters; ++i) EXPECT_EQ(judgment->letters[i].mtx.scaleX, 256 * 16);
}

// Both flights last 60 frames of wait, ten steps and one more frame, 71 in all. Six guilty letters
// land one by one for six stamps, while nine not guilty letters share two.
INSTANTIATE_TEST_SUITE_P(Cases, Verdicts,
                         testing::Values(Verdict{"guilty", false, 6, 3, 71, 6},
                                         Verdict{"not_guilty", true, 9, 0, 71, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(JudgmentTest, LettersLandingTogetherStampOnceAndRestartTheQuakeOnce) {
  Enter(true);
  Routine();
  k->Reg.BG3HOFS = 7;
  int landingFrame = -1;
  // Any new sound marks the landing. f counts from 0, so 8 is the ninth call, and if nothing
  // sounds in twelve calls landingFrame stays -1 and the assertion fails.
  for (int f = 0; f < 12 && landingFrame < 0; ++f) {
    const std::size_t before = k->sounds.size();
    Routine();
    if (k->sounds.size() != before) landingFrame = f;
  }
  ASSERT_EQ(landingFrame, 8) << "frame 9 of the flight is the landing";
  EXPECT_EQ(Stamps(), 1) << "three letters, one stamp";
  EXPECT_TRUE(k->Gwk.Status_flag[0] & Korvex::STSF_QUAKE_ON);
  EXPECT_EQ(k->Gwk.Quake_timer, 4);
  EXPECT_EQ(k->Gwk.Quake_power, 1);
  EXPECT_EQ(k->Mess.bg3_keep_h, 7);
  // A second landing while the quake still runs keeps the first landing's rest offsets.
  k->Reg.BG3HOFS = 9;
  // A timer of 1 lets the 4 read below prove that the second landing restarted the quake, and the
  // offset of 9 would show up in bg3_keep_h if it were saved again.
  k->Gwk.Quake_timer = 1;
  while (Stamps() < 2) Routine();
  EXPECT_EQ(k->Gwk.Quake_timer, 4);
  EXPECT_EQ(k->Mess.bg3_keep_h, 7);
}

TEST_F(JudgmentTest, RowFourSlidesFrom248To246WhileShrinking) {
  Enter(true);
  Routine();
  for (int i = 0; i < 60; ++i) Routine();  // row 4 waits 60 frames
  // Eleven samples cover steps 0 to 10. With whole-number division x is 248 - 2 * i / 10 and the
  // scale 512 - 256 * i / 10, so step 3 gives 248 and 512 - 76 = 436.
  std::vector<int> xs, scales;
  for (int f = 0; f < 10; ++f) {
    Routine();
    xs.push_back(judgment->letters[4].posX);
    scales.push_back(judgment->letters[4].mtx.scaleX / 16);
  }
  Routine();
  xs.push_back(judgment->letters[4].posX);
  scales.push_back(judgment->letters[4].mtx.scaleX / 16);
  EXPECT_EQ(xs, (std::vector<int>{248, 248, 248, 248, 248, 247, 247, 247, 247, 247, 246}));
  EXPECT_EQ(scales, (std::vector<int>{512, 487, 461, 436, 410, 384, 359, 333, 308, 282, 256}));
}

TEST_F(JudgmentTest, GuiltyReturnsRightAfterTheHold) {
  Enter(false);
  Routine();
  FramesIn(1);
  // The 61st call draws no held frame: it clears the letters and their object and restores the
  // saved numbers.
  EXPECT_EQ(FramesIn(2), 61) << "60 frames drawn, then the return";
  EXPECT_EQ(Rno(), (R{Korvex::RNO0_SAIBAN, 1, 0, 0}));
  EXPECT_TRUE(judgment->letters.empty());
  EXPECT_TRUE(judgment->works.empty());
  EXPECT_EQ(k->KX_FindObjWork(kx::tables::OBJID_ETC_014), nullptr);
  EXPECT_EQ(std::count(k->sounds.begin(), k->sounds.end(), SE_PAPER), 0);
}

TEST_F(JudgmentTest, NotGuiltyAddsThePapersFall) {
  Enter(true);
  Routine();
  FramesIn(1);
  FramesIn(2);
  EXPECT_EQ(k->Gwk.Rno_1, 7) << "the paper's object is set in the hold's last frame";
  EXPECT_EQ(k->KX_FindObjWork(kx::tables::OBJID_ETC_014), nullptr);
  ASSERT_NE(k->KX_FindObjWork(kx::tables::OBJID_ETC_017), nullptr);
  Routine();
  ASSERT_EQ(judgment->paper.size(), 30u);
  EXPECT_EQ(std::count(k->sounds.begin(), k->sounds.end(), SE_PAPER), 1);
  // The sheets start in eight columns 32 wide, so sheet 9 has its left limit at 288 % 256 = 32.
  for (std::size_t i = 0; i < 30; ++i) {
    EXPECT_GE(judgment->paper[i].posX, static_cast<int>(32 * i % 256));
    EXPECT_LT(judgment->paper[i].posY, 128);
  }
  int frames = 0;
  while (k->Gwk.Rno_0 == Korvex::RNO0_DELIVER_JUDGMENT && frames < 1000) {
    Routine(), ++frames;
    for (const auto& p : judgment->paper) {
      EXPECT_TRUE(p.posX >= 0 && p.posX < 256);
      EXPECT_TRUE(p.posY >= 0 && p.posY <= 195);
    }
  }
  EXPECT_EQ(frames, 241) << "240 frames of fall, then the end";
  EXPECT_EQ(Rno(), (R{Korvex::RNO0_SAIBAN, 1, 0, 0}));
  EXPECT_TRUE(judgment->paper.empty());
  EXPECT_EQ(k->KX_FindObjWork(kx::tables::OBJID_ETC_017), nullptr);
}

// Step 4 has no handler, so three frames must leave all four numbers as they were.
TEST_F(JudgmentTest, AStepThatDoesNotExistIdles) {
  Enter(false);
  k->Gwk.Rno_1 = 4;
  Routine(3);
  EXPECT_EQ(Rno(), (R{Korvex::RNO0_DELIVER_JUDGMENT, 4, 0, 0}));
}

}  // namespace
