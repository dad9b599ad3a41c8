// The pointing opcodes on small scripts: arming a question, opening the point window once the
// finger stops, waiting while the player points, and putting the cursor away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sub_window_req.h"
#include "tests/script/room_ops_fixture.h"

namespace kxtest {
namespace {

using Calls = std::vector<std::string>;
// These bits carry the state of the question between opcodes. 0x3e sets START and FIRST; when the
// window opens, 0x3f drops both and sets POINT_TO and LOOP; 0x40 clears CURSOR.
constexpr std::uint32_t START = Korvex::MES_ST_POINT_TO_START, POINT_TO = Korvex::MES_ST_POINT_TO,
                        FIRST = Korvex::MES_ST_POINT_TO_1ST, CURSOR = Korvex::MES_ST_POINT_CURSOL_ON,
                        LOOP = Korvex::MES_ST_LOOP;

// Message 128 is the one whose mark 0x3e sets when it runs in these tests.
bool Read(Korvex& k) { return k.chkTalkEndFlg(k.Gwk, 128) != 0; }

TEST_F(RoomOpsTest, ArmingStoresTheQuestionStopsTheFingerAndMarksTheMessageRead) {
  e->Tantei.finger_speed_x = 6;
  Start({0x3e, 9});
  EXPECT_EQ(Step(), 0u);
  EXPECT_EQ(e->Tantei.siteki_no, 9);
  EXPECT_EQ(e->Tantei.finger_speed_x, 0);
  EXPECT_EQ(W().status & (START | FIRST), START | FIRST);
  EXPECT_TRUE(Read(*k));
  EXPECT_EQ(Stepped(), 2);
}

TEST_F(RoomOpsTest, ArmingLeavesTheMessageUnreadWhenMarksAreSuppressed) {
  Start({0x3e, 1});
  // The flag holds back only the read mark. The question is armed all the same, as the START check
  // shows.
  W().status |= Korvex::MES_ST_NO_TALKENDFLG;
  EXPECT_EQ(Step(), 0u);
  EXPECT_FALSE(Read(*k));
  EXPECT_EQ(W().status & START, START);
}

TEST_F(RoomOpsTest, PointWindowOpensOnTheModelOnlyForTwoQuestionsOfScenario20) {
  struct Case {
    const char* name;
    std::uint8_t scenario, question;
    std::uint8_t req, point3d;
  };
  using namespace kx::engine;
  // The model is used only when scenario and question both match. Question 10 of scenario 20 and
  // question 8 of scenario 19 each miss by one value and open the picture.
  const std::vector<Case> cases{
      {"Picture", 3, 9, SW_REQ_POINT, 0},          {"Scenario20Question8", 20, 8, SW_REQ_3D_POINT, 1},
      {"Scenario20Question9", 20, 9, SW_REQ_3D_POINT, 1}, {"Scenario20Question10", 20, 10, SW_REQ_POINT, 0},
      {"Scenario19Question8", 19, 8, SW_REQ_POINT, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The call log and the window state outlive a case, so both are emptied; otherwise an earlier
    // open sound or request would count in the next one.
    e->calls.clear();
    e->SwWk.Clear();
    e->SwWk.Rtn[0].Rno_0 = SW_HOUTEI;  // a window that lets the point request through
    e->Gwk.Scenario = c.scenario;
    Start({0x3e, c.question, 0x3f});
    EXPECT_EQ(Step(), 0u);
    // The first step arms and lets the script go on. The second opens the window and ends the
    // frame while the script stays on 0x3f, so later frames come back to the same code to wait for
    // the player.
    EXPECT_EQ(Step(), 1u);
    EXPECT_EQ(e->SwWk.req, c.req);
    EXPECT_EQ(e->SwWk.point_3d, c.point3d);
    EXPECT_EQ(W().status & (START | POINT_TO | FIRST | LOOP), POINT_TO | LOOP);
    EXPECT_EQ(e->calls, Calls{"se 8"});
    EXPECT_EQ(W().GetCode(0), 0x3f);
  }
}

TEST_F(RoomOpsTest, PointWindowWaitsForTheFingerToStop) {
  e->SwWk.Rtn[0].Rno_0 = kx::engine::SW_HOUTEI;
  Start({0x3f});
  W().status |= START | FIRST;
  // With the finger still moving, 0x3f only ends the frame and leaves START and FIRST set, so the
  // opening is tried again on the next frame.
  e->Tantei.finger_speed_x = 2;
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(e->SwWk.req, 0);
  EXPECT_EQ(W().status & (START | FIRST), START | FIRST);
  EXPECT_TRUE(e->calls.empty());
  e->Tantei.finger_speed_x = 0;
  EXPECT_EQ(Step(), 1u);
  EXPECT_EQ(e->SwWk.req, kx::engine::SW_REQ_POINT);
  EXPECT_EQ(e->calls, Calls{"se 8"});
}

TEST_F(RoomOpsTest, OpenSoundPlaysOnlyOnTheFirstOpening) {
  Start({0x3f});
  W().status |= START;  // armed again without the first-time bit
  EXPECT_EQ(Step(), 1u);
  EXPECT_TRUE(e->calls.empty());
}

TEST_F(RoomOpsTest, WhilePointingOnlyANewXPressAsksTheWindowToClose) {
  struct Case {
    const char* name;
    std::uint32_t status;
    bool busy;
    std::uint16_t trg;
    std::uint8_t point3d;
    std::uint8_t req;
    std::uint32_t result;
  };
  using namespace kx::engine;
  // A close request needs an open window (POINT_TO), a window that is not busy and X in the newly
  // pressed keys. LOOP makes no difference to the wait.
  const std::vector<Case> cases{
      {"NotOpenYet", LOOP, false, Korvex::PAD_BUTTON_X, 0, 0, 1},
      {"WindowBusy", POINT_TO | LOOP, true, Korvex::PAD_BUTTON_X, 0, 0, 1},
      {"NoPress", POINT_TO | LOOP, false, 0, 0, 0, 1},
      {"OtherKey", POINT_TO | LOOP, false, Korvex::PAD_BUTTON_A, 0, 0, 1},
      {"NoPressWithoutLoop", POINT_TO, false, 0, 0, 0, 1},
      {"XOnThePicture", POINT_TO | LOOP, false, Korvex::PAD_BUTTON_X, 0, SW_REQ_POINT_EXIT, 1},
      {"XOnTheModelGoesOn", POINT_TO | LOOP, false, Korvex::PAD_BUTTON_X, 1, SW_REQ_POINT_EXIT, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    e->SwWk.Clear();
    e->SwWk.busy = c.busy ? 1 : 0;
    e->SwWk.point_3d = c.point3d;
    e->Joy.trg = c.trg;
    Start({0x3f});
    W().status |= c.status;
    EXPECT_EQ(Step(), c.result);
    EXPECT_EQ(e->SwWk.req, c.req);
    // The code is never stepped over here, not even on the model, where X returns 0 instead of 1.
    EXPECT_EQ(Stepped(), 0);
  }
}

TEST_F(RoomOpsTest, PointScriptWaitsFrameByFrameWithoutRunningAwayAndClosesOnX) {
  ErrorCount errors;
  e->SwWk.Rtn[0].Rno_0 = kx::engine::SW_HOUTEI;
  LoadScenario({{0x3e, 4, 0x3f}});
  k->Message_set(128);
  Frame();
  EXPECT_EQ(e->SwWk.req, kx::engine::SW_REQ_POINT);
  e->SwWk.req = 0;  // the point window opened
  Frames(2);
  // The wait must keep ending the frame without LOOP too, or the interpreter would run the same
  // code again and again within one frame.
  W().status &= ~LOOP;
  Frames(2);
  EXPECT_EQ(Word(), 3);
  EXPECT_EQ(e->SwWk.req, 0);
  EXPECT_EQ(errors.count, 0);
  e->Joy.trg = Korvex::PAD_BUTTON_X;
  Frame();
  EXPECT_EQ(e->SwWk.req, kx::engine::SW_REQ_POINT_EXIT);
  EXPECT_EQ(Word(), 3);
}

TEST_F(RoomOpsTest, PointEndPutsTheCursorAway) {
  Start({0x40});
  W().status |= CURSOR | POINT_TO;
  EXPECT_EQ(Step(), 0u);
  // Only the cursor bit goes; POINT_TO is left as it was.
  EXPECT_EQ(W().status & (CURSOR | POINT_TO), POINT_TO);
  EXPECT_EQ(e->calls, Calls{"release point cursor"});
  EXPECT_EQ(Stepped(), 1);
}

}  // namespace
}  // namespace kxtest
