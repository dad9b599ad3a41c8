// The demo procedures run frame by frame: when each slot ends or lets the script go, and what
// it leaves in the registers and the works then.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cinema/cinema_links.h"
#include "engine/korvex.h"
#include "tests/support/game_engine.h"
#include "tests/support/log_capture.h"
#include "engine/demo_scene_links.h"

namespace {

using kx::cinema::DemoProcs;
using MESSAGE_WK = Korvex::MESSAGE_WK;

constexpr std::int32_t kOpcodeAt = 40;

class DemoProcsTest : public testing::Test {
 protected:
  void SetUp() override {
    kxtest::InstallLibraries(*k);
    k->MessageConstruction();
  }

  // The opcode's state as the script leaves it: entry 1, waiting on slot `slot`.
  void Start(std::uint8_t slot, std::uint16_t a0, std::uint16_t a1 = 0, std::uint16_t a2 = 0) {
    MESSAGE_WK& m = k->Mess;
    m.op_no = 1, m.op_workno = 98, m.op_para = slot, m.op_flg = 1;
    m.all_work = {a0, a1, a2};
    m.op_work.fill(0);
    m.index.num = kOpcodeAt;
    k->Reg.BLDY = 0;  // a new engine's story screen starts dark
  }

  // One logical frame: the fades step, then the window's demo entry.
  void Frame() {
    ++k->Gwk.System_timer;
    k->Fade.FadeControl();
    k->Fade.FadeControl2();
    k->Demo_proc_tbl[k->Mess.op_no](k->Mess);
  }

  struct Outcome {
    int ended = 0;     // frame of op_workno 99, 0 never
    int released = 0;  // frame the script passed the opcode, 0 never
  };
  Outcome Run(int frames, const std::function<void(int)>& each = {}) {
    Outcome o;
    for (int f = 1; f <= frames; ++f) {
      Frame();
      if (each) each(f);
      if (!o.released && k->Mess.index.num != kOpcodeAt) o.released = f;
      if (!o.ended && k->Mess.op_workno == DemoProcs::DONE) o.ended = f;
      if (o.ended) break;
    }
    return o;
  }

  std::unique_ptr<Korvex> k = kxtest::MakeEngine();
};

struct SlotCase {
  const char* name;
  std::uint8_t slot;
  std::uint16_t a0, a1, a2;
  int ended, released;
  std::function<void(Korvex&)> check;
};

TEST_F(DemoProcsTest, SlotsEndOrReleaseOnTheirFrame) {
  const std::vector<SlotCase> cases{
      {"StatusSwitchMinukuOn", 0x01, 0, 1, 0, 1, 0,
       [](Korvex& k) { EXPECT_EQ(k.Gwk.Status_flag[0] & (Korvex::STSF_MINUKU_UI | Korvex::STSF_MINUKU_ENABLE), Korvex::STSF_MINUKU_UI); }},
      {"StatusSwitchTalisman", 0x01, 4, 1, 0, 1, 0,
       [](Korvex& k) { EXPECT_TRUE(k.Gwk.Status_flag[0] & Korvex::STSF_TALISMAN_UI); }},
      {"StatusSwitchArmbandForced", 0x01, 2, 0, 0, 1, 0,
       [](Korvex& k) {
         EXPECT_EQ(k.SwWk.req, 89);
         EXPECT_TRUE(k.Gwk.Status_flag[0] & Korvex::STSF_NOTE_OFF);
       }},
      {"MoveNextScript", 0x0D, 0, 0, 0, 1, 1, {}},
      // 24 cross-fade frames after the first, then one frame setting up and one BLDY step of 32
      // that can never meet 16.
      {"StoryFadeSpeed32", 0x0F, 0, 32, 0, 27, 27,
       [](Korvex& k) {
         EXPECT_EQ(k.Reg.BLDY, 16);
         EXPECT_EQ(k.Gwk.Fade_timer, -1);
         EXPECT_EQ(k.Reg.BLDCNT, 0x00DF);
       }},
      {"StoryFadeTime3", 0x0F, 3, 32, 0, 29, 29, [](Korvex& k) { EXPECT_EQ(k.Reg.BLDY, 16); }},
      {"StoryFadeSpeed4", 0x0F, 0, 4, 0, 30, 30, {}},
      {"StoryFadeSpeed20Wraps", 0x0F, 0, 20, 0, 30, 30, {}},  // 20, 8, 28, 16
      {"StoryFadeSpeed0", 0x0F, 0, 0, 0, 27, 27, [](Korvex& k) { EXPECT_EQ(k.Reg.BLDY, 16); }},
      {"OneStrike", 0x11, 0, 0, 0, 23, 23,
       [](Korvex& k) {
         EXPECT_EQ(k.Reg.BLDCNT, 0x1946);
         EXPECT_EQ(k.Reg.BLDALPHA, 0x0F18);
         EXPECT_TRUE(k.Reg.DISPCNT & 0x400);
         EXPECT_EQ(k.Mess.op_work[7], DemoProcs::SIGNAL_MALLET);
         EXPECT_EQ(k.Gwk.Quake_timer, 10);
       }},
      {"ThreeStrikes", 0x13, 0, 0, 0, 68, 68, [](Korvex& k) { EXPECT_TRUE(k.Reg.DISPCNT & 0x400); }},
      {"GavelPictureOff", 0x12, 0, 0, 0, 1, 0,
       [](Korvex& k) {
         EXPECT_EQ(k.Reg.BLDALPHA, 0x071F);
         EXPECT_EQ(k.Reg.BG2HOFS, 8);
         EXPECT_FALSE(k.Reg.DISPCNT & 0x400);
       }},
      // One frame loading, five of noise, one stopping, one restoring.
      {"NoiseFiveFrames", 0x14, 0, 5, 0, 8, 8,
       [](Korvex& k) {
         EXPECT_EQ(k.Reg.BG3HOFS, 8);
         EXPECT_EQ(k.Reg.BG3VOFS, 8);
         EXPECT_EQ(k.Mess.all_work, (std::array<std::uint16_t, 3>{0, 0, 0}));
         EXPECT_EQ(k.Bgwk[0].Bg256_rno_0, 1) << "the room's picture is asked for again";
       }},
      {"LowerFadeOut", 0x72, 4, 1, 31, 1, 0, [](Korvex& k) { EXPECT_EQ(k.Gwk.Fade_status2, 2); }},
      {"LowerFadeIn", 0x73, 4, 1, 31, 1, 0, [](Korvex& k) { EXPECT_EQ(k.Gwk.Fade_status2, 1); }},
      {"SwirlCommandEnds", 0x78, 0, 0, 0, 1, 0, {}},
      {"SwirlStoppedReleases", 0x79, 0, 0, 0, 1, 1, {}},
      // Cut-in: 24 frames raising the window after the first, then the script goes on.
      {"CutInCourt", 0x65, 0, 0, 0, 26, 26,
       [](Korvex& k) {
         EXPECT_EQ(k.Mess.op_work[7], DemoProcs::SIGNAL_CUT_IN_END);
         EXPECT_EQ(k.Reg.BG1VOFS, 6);
         EXPECT_EQ(k.Gwk.Comeback_flag & 1u, 1u);
         EXPECT_FALSE(k.Reg.DISPCNT & 0x2000);
       }},
      {"CutInOther", 0x65, 0, 2, 0, 26, 26, [](Korvex& k) { EXPECT_EQ(k.Reg.BG1VOFS, 6); }},
      {"CutInNoMonochrome", 0x65, 0, 4, 0, 26, 26, [](Korvex& k) { EXPECT_EQ(k.Reg.BG1VOFS, 6); }},
      {"UnlistedSlotEnds", 0x10, 0, 0, 0, 1, 0, {}},
      {"EndOnly6E", 0x6E, 0, 0, 0, 1, 0, {}},
      {"StayActive00", 0x00, 0, 0, 0, 0, 0, {}},
      {"StayActive3A", 0x3A, 1, 0, 0, 0, 0, [](Korvex& k) { EXPECT_TRUE(k.Gwk.Status_flag[0] & Korvex::STSF_SAVE_OFF); }},
      {"StayActive7A", 0x7A, 2, 0, 0, 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    k = kxtest::MakeEngine();
    SetUp();
    Start(c.slot, c.a0, c.a1, c.a2);
    const Outcome o = Run(120);
    EXPECT_EQ(o.ended, c.ended);
    EXPECT_EQ(o.released, c.released);
    if (c.released) {
      EXPECT_EQ(k->Mess.op_flg & 0x0F, 0);
    }
    if (c.check) c.check(*k);
  }
}

TEST_F(DemoProcsTest, StoryFadeForcesTwentyFourCrossFadeFrames) {
  Start(0x0F, 5, 32);
  std::vector<std::uint16_t> alpha;
  Run(26, [&](int f) {
    if (f >= 2 && f <= 25) alpha.push_back(k->Reg.BLDALPHA);
  });
  ASSERT_EQ(alpha.size(), 24u);
  EXPECT_EQ(alpha.front(), 0x0F17);
  EXPECT_EQ(alpha.back(), 0x0F18 - 24);
  EXPECT_EQ(k->Mess.all_work[0], 1);  // whatever time the script gave
  EXPECT_EQ(k->Gwk.Fade_time, 5);
}

TEST_F(DemoProcsTest, StoryFadeStepsAtOnceFromATimerLeftHigh) {
  Start(0x0F, 3, 32);
  Run(1);
  k->Gwk.Fade_timer = 200;  // left by an earlier fade
  EXPECT_EQ(Run(200).released, 26);
}

TEST_F(DemoProcsTest, StoryFadeOddStartEvenSpeedEndsWhereItWouldWrap) {
  Start(0x0F, 0, 2);
  k->Reg.BLDY = 1;
  // 1, 3 … 31 in 15 steps; the 16th would wrap to 1.
  EXPECT_EQ(Run(200).released, 26 + 16);
  EXPECT_EQ(k->Reg.BLDY, 16);
}

TEST_F(DemoProcsTest, ThreeStrikesSoundOnFrames22_44_67OfTheirCount) {
  Start(0x13, 0);
  std::vector<int> quakes;
  Run(120, [&](int f) {
    if (k->Gwk.Quake_timer == 10) quakes.push_back(f - 1);
    k->Gwk.Quake_timer = 0;
  });
  EXPECT_EQ(quakes, (std::vector<int>{22, 44, 67}));
}

TEST(CutInObjId, ChecksItsTableAndTheSecondLawyer) {
  struct Case {
    std::uint16_t a1;
    bool brevan;
    std::uint16_t id;
  };
  for (const Case& c : {Case{0, false, 35}, Case{1, false, 35}, Case{2, false, 37}, Case{4, false, 35},
                        Case{200, false, 35}, Case{0, true, 50}, Case{2, true, 37}, Case{4, true, 50}}) {
    SCOPED_TRACE(c.a1);
    EXPECT_EQ(DemoProcs::CutInObjId(c.a1, c.brevan ? Korvex::STSF_BREVAN : 0), c.id);
  }
}

// The text plate rides up with the window and is put back by the next message, at the row of
// each language.
TEST_F(DemoProcsTest, CutInEndsOnTheNextMessage) {
  for (const auto& [language, rest] : {std::pair{0, 148}, std::pair{1, 134}}) {
    SCOPED_TRACE(language);
    k = kxtest::MakeEngine();
    SetUp();
    k->Gwk.Language_flag = static_cast<std::uint8_t>(language);
    Start(0x65, 0, 0);
    std::vector<int> plate;
    ASSERT_EQ(Run(30, [&](int) { plate.push_back(k->Mess.plate_pos_y); }).released, 26);
    EXPECT_EQ(plate[1], rest - 1) << "one row on the first raising frame";
    EXPECT_EQ(plate[24], rest - 24);
    // What the next message's start does on the signal.
    ASSERT_EQ(k->Mess.op_work[7], DemoProcs::SIGNAL_CUT_IN_END);
    k->Mess.op_para = 0x65;
    k->Mess.all_work[0] = 255;
    k->Mess.plate_pos_y = 0;
    k->Films().Demo_proc(k->Mess);
    EXPECT_EQ(k->Mess.op_workno, DemoProcs::DONE);
    EXPECT_EQ(k->Mess.plate_pos_y, rest);
    EXPECT_EQ(k->Reg.WININ, 0x1F1F);
    EXPECT_EQ(k->Reg.WINOUT, 0x3F3F);
    EXPECT_EQ(k->Reg.BG1VOFS, 0);
    EXPECT_EQ(k->Gwk.Comeback_flag & 1u, 0u);
  }
}

TEST_F(DemoProcsTest, TitleCardHoldsNinetyFramesAndRestoresTheWaitFlags) {
  for (std::uint16_t a0 : {0, 1, 2, 3}) {
    SCOPED_TRACE(a0);
    k = kxtest::MakeEngine();
    SetUp();
    Start(0x71, a0);
    k->Mess.op_flg = 0x22;  // runs beside the script, high nibble its own
    int held = 0;
    const Outcome o = Run(400, [&](int) {
      if (k->Mess.op_work[0] == 2) ++held;
      if (k->Mess.op_workno == 98) {
        EXPECT_EQ(k->Mess.op_flg, 0x21);
      }
    });
    EXPECT_GT(o.ended, 90);
    EXPECT_EQ(held, 90);
    EXPECT_EQ(o.released, 0);
    EXPECT_EQ(k->Mess.op_flg, 0x22);
  }
}

TEST_F(DemoProcsTest, SlotPastTheTableIsLoggedAndEnds) {
  kxtest::ErrorLogCapture log;
  Start(200, 0);
  EXPECT_EQ(Run(3).ended, 1);
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(DemoProcsTest, PictureAndWrapGoToTheScenarioBodies) {
  std::vector<std::string> calls;
  k->DemoScene().demo_proc08 = [&](Korvex&, std::uint16_t p) { calls.push_back("08 " + std::to_string(p)); };
  k->DemoScene().demo_proc0a = [&](Korvex&, std::uint16_t m, std::uint16_t p) {
    calls.push_back("0a " + std::to_string(m) + " " + std::to_string(p));
  };
  Start(0x08, 0x103);
  EXPECT_EQ(Run(2).ended, 1);
  Start(0x08, 255);
  Run(1);
  Start(0x0A, 6, 1);  // past the motions: the body logs it; the slot still ends
  EXPECT_EQ(Run(2).ended, 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"08 3", "08 255", "0a 6 1"}));
}

// The window waits at a page; the demo entry of the interpreter's step runs first.
TEST_F(DemoProcsTest, HoldingDemoTakesNoInput) {
  Start(0x00, 0);
  k->Mess.status |= Korvex::MES_ST_RT_WAIT;
  for (int f = 0; f < 5; ++f) {
    k->Joy.on = k->Joy.trg = Korvex::PAD_BUTTON_A;
    k->Message_move(k->Mess);
  }
  EXPECT_EQ(k->Mess.op_workno, 98);
  EXPECT_EQ(k->Mess.index.num, kOpcodeAt);
  EXPECT_TRUE(k->Mess.status & Korvex::MES_ST_RT_WAIT);
}

TEST_F(DemoProcsTest, ExitClearsTheWorkButNotTheParameters) {
  Start(0x11, 7, 8, 9);
  Run(5);
  k->Mess.op_workno = 0;
  Frame();
  EXPECT_EQ(k->Mess.op_workno, DemoProcs::DONE);
  EXPECT_EQ(k->Mess.op_work, (std::array<std::uint16_t, 8>{}));
  EXPECT_EQ(k->Mess.op_para, 0);
  EXPECT_EQ(k->Mess.all_work, (std::array<std::uint16_t, 3>{7, 8, 9}));
}

}  // namespace
