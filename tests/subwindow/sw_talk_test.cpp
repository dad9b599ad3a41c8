// The talk-topic window: the record it finds, a record without topics, the layout and its
// shift under a lock, the marks, choosing by keys and touches, the talk-end flag, leaving, the
// court record, and the road from the talisman to the secret lock's first message.
#include <gtest/gtest.h>

#include <string>

#include "subwindow/sw_talk.h"
#include "tables/generated/cell_objects_data.h"
#include "tables/generated/engine_subwindow_data.h"
#include "tests/subwindow/sw_room_fixture.h"
#include "tests/support/log_capture.h"
#include "engine/bracelet_links.h"

namespace kxtest {
namespace {

using namespace kx::engine;
using namespace kx::subwindow;
using K = Korvex;

// The room number also fills the high byte of a lock word in Lock(), so room 4 with message 140 is
// stored as 0x048C.
constexpr std::uint8_t kTalkRoom = 4, kPerson = 12;
constexpr std::uint16_t kMess0 = 140, kMess1 = 141, kMess2 = 142, kMess3 = 143;
constexpr std::uint16_t kFlag0 = 20, kFlag1 = 21;

// Matches a fragment of any logged line, so a test depends on the part that identifies the error
// and not on the full wording.
bool Logged(const ErrorLogCapture& log, const std::string& part) {
  for (const auto& e : log.errors)
    if (e.find(part) != std::string::npos) return true;
  return false;
}

// Fixture that fills the talk table by hand and opens the window on it. The topics are read in the
// frames that follow, so a test may still edit rows, flags or locks after SetUp as long as it does
// so before ToMain() or Frame().
class TalkWindow : public RoomWindowTest {
 protected:
  void SetUp() override {
    RoomWindowTest::SetUp();
    k().Gwk.Room = kTalkRoom;
    // FindTalkData picks the row by this object's player_id, so the object has to exist before the
    // person can be set.
    k().Obj.pPlayerWk = k().Obj.KX_ObjSet(kx::tables::OBJID_PLAYER);
    ASSERT_NE(k().Obj.pPlayerWk, nullptr);
    k().Obj.pPlayerWk->player_id = kPerson;
    // Talk_data holds pointers, so this clears the rows themselves. Without it, rows left in the
    // table could match the room and person before the ones set below.
    for (auto& t : k().Talk_data) *t = {};
    // Another person's row, a switched-off row, the person's row, the end row.
    Row(0) = {kTalkRoom, 3, 0, 1, {9, 9, 0, 0}, {1, 2, 0, 0}, {1, 2, 0, 0}, 0};
    Row(1) = {kTalkRoom, kPerson, 0, 0, {9, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, 0};
    // Three tags and a 0 make a list of three topics. The same index links a topic's tag, flag and
    // message, and SW_TALK_NO_FLAG on the third means hearing it sets no talk-end flag.
    Row(2) = {kTalkRoom, kPerson, 0, 1, {501, 502, 503, 0}, {kFlag0, kFlag1, SW_TALK_NO_FLAG, 0}, {kMess0, kMess1, kMess2, 0}, 0};
    // Room 255 ends the search. The row's other fields stay zero, so a search that falls through
    // to it gets a record with no topics.
    Row(3).room = 255;
    Open(SW_TALK, 8);
  }
  TALK_DATA& Row(int i) { return *k().Talk_data[static_cast<std::size_t>(i)]; }
  RTN_3D& button(int i) { return top().rtn3d[static_cast<std::size_t>(i)]; }
  bool AtMain() { return top().Rno_0 == SW_TALK && top().Rno_1 == SW_TALK_MAIN && !k().Sub_window_busy(); }
  // Waits for the cursor as well as the window, so that a key or touch sent straight afterwards is
  // acted on.
  void ToMain() { ASSERT_TRUE(Until([&] { return AtMain() && sw().sw_cur.Rno_0 == SELECT_CURSOR_MAIN; }, 120)); }
  // A lock of this person in this room guarding the topic with message `mess`.
  void Lock(std::uint16_t mess) {
    // The lock word packs the room above the message: room 4 and message 142 give 0x048E. The
    // slots differ on purpose, 3 here and 2 for the lock itself, so a test can tell which index
    // ends up in slock_no.
    k().Gwk.slock_lockmes[3] = static_cast<std::uint16_t>((kTalkRoom << 8) | mess);
    auto& s = k().Gwk.slock[2];
    s.status = 1, s.room = kTalkRoom, s.pl_id = kPerson, s.start_mes = 777;
  }
};

// Row 0 has the right room but another person, and row 1 the right person but sw at 0, so the
// search must pass both to reach row 2.
TEST_F(TalkWindow, TheRecordIsThePersonsSwitchedOnRowElseTheEndRow) {
  EXPECT_EQ(&FindTalkData(k()), &Row(2));
  k().Obj.pPlayerWk->player_id = 99;
  EXPECT_EQ(&FindTalkData(k()), &Row(3)) << "nobody's row: the end row";
  k().Obj.pPlayerWk->player_id = kPerson;
  Row(1).sw = 1;
  EXPECT_EQ(&FindTalkData(k()), &Row(1)) << "the first in table order";
}

TEST_F(TalkWindow, ATableWithoutAnEndRowGivesAnEmptyRecord) {
  ErrorLogCapture log;
  // Fills every row with person 3 and leaves no room 255, so the search runs through the whole
  // table without a match or an end.
  for (auto& t : k().Talk_data) *t = {kTalkRoom, 3, 0, 1, {9, 0, 0, 0}, {}, {}, 0};
  const TALK_DATA& talk = FindTalkData(k());
  EXPECT_EQ(talk.tag, (std::array<std::uint16_t, 4>{}));
  EXPECT_TRUE(Logged(log, "no end row"));
  EXPECT_EQ(loadTopicTexture(k(), talk), 0);
}

TEST_F(TalkWindow, WithNoTopicTheKeysThatNeedOneDoNothingAndBStillLeaves) {
  Row(2).sw = 0;  // the end row, which has no tags
  ToMain();
  // Rno_3 holds the number of topics found.
  EXPECT_EQ(top().Rno_3, 0);
  // With a count of 0, up and down must not wrap to a slot that does not exist, and A must not
  // start the empty slot 0.
  for (std::uint16_t key : {K::PAD_KEY_UP, K::PAD_KEY_DOWN, K::PAD_BUTTON_A}) {
    Press(key);
    EXPECT_EQ(k().Tantei.sel_place, 0) << key;
    EXPECT_EQ(top().Rno_1, SW_TALK_MAIN) << key;
  }
  Press(K::PAD_BUTTON_B);
  EXPECT_EQ(top().Rno_1, SW_TALK_LEAVE);
  ASSERT_TRUE(Until([&] { return sw().stack == 0; }, 80));
  EXPECT_EQ(GameRno(), SwRno(K::RNO0_TANTEI, K::RNO1_TANTEI_MAIN));
}

TEST_F(TalkWindow, TheRowsMoveDownByEightOnlyWithFourTopicsAndALock) {
  struct Case {
    const char* name;
    bool four, lock;
    int offset;
  };
  for (const Case c : {Case{"FourLocked", true, true, 8}, Case{"FourOpen", true, false, 0},
                       Case{"ThreeLocked", false, true, 0}}) {
    // Each case starts from a rebuilt fixture, or the fourth topic and the lock of one case would
    // carry over into the next.
    Renew();
    SetUp();
    if (c.four) Row(2).tag[3] = 504, Row(2).mess[3] = kMess3, Row(2).flag[3] = SW_TALK_NO_FLAG;
    if (c.lock) Lock(kMess0);
    const int count = c.four ? 4 : 3;
    EXPECT_EQ(TalkOffsetY(k(), Row(2), count), c.offset) << c.name;
    Frame();
    // The layout table has four entries for each topic count, so three topics start at entry 8 and
    // four at entry 12.
    const auto& first = kx::tables::sw_talk_tp_tbl[static_cast<std::size_t>(4 * (count - 1))];
    EXPECT_EQ(button(0).y, first.y + c.offset) << c.name;
    EXPECT_EQ(button(0).x, 38) << c.name;
  }
}

TEST_F(TalkWindow, MarksShowOnlyWhileTheListWaitsForAChoice) {
  Lock(kMess1);
  // Topic 0 now counts as heard, while the lock guards the message of topic 1, so each topic has a
  // different reason for its mark.
  k().Flag_set(5, kFlag0, 1);
  EXPECT_EQ(TopicMarkOf(k(), top(), Row(2), 0), TopicMark::None) << "not in the list's first step";
  ToMain();
  EXPECT_EQ(TopicMarkOf(k(), top(), Row(2), 0), TopicMark::Check);
  EXPECT_EQ(TopicMarkOf(k(), top(), Row(2), 1), TopicMark::Lock);
  EXPECT_EQ(TopicMarkOf(k(), top(), Row(2), 2), TopicMark::None);
  // The lock is unchanged; this status bit alone turns its mark into the black one.
  k().Gwk.Status_flag[0] |= K::STSF_BLACK_SLOCK;
  EXPECT_EQ(TopicMarkOf(k(), top(), Row(2), 1), TopicMark::BlackLock);
  Press(K::PAD_BUTTON_A);
  EXPECT_EQ(TopicMarkOf(k(), top(), Row(2), 0), TopicMark::None) << "gone once a topic is chosen";
}

TEST_F(TalkWindow, TheTalkEndFlagIsSetWhenTheTopicIsChosenAndItsConversationRuns) {
  ToMain();
  Press(K::PAD_KEY_DOWN);
  EXPECT_EQ(k().Tantei.sel_place, 1);
  Press(K::PAD_BUTTON_A);
  EXPECT_EQ(top().Rno_1, SW_TALK_DECIDE);
  EXPECT_EQ(button(1).pallet, 1);
  ASSERT_TRUE(Until([&] { return top().Rno_0 == SW_KAIWA; }, 80));
  EXPECT_TRUE(k().Flag_check(5, kFlag1));
  EXPECT_FALSE(k().Flag_check(5, kFlag0));
  EXPECT_EQ(k().Mess.now_no, kMess1);
  // The level below the conversation holds the step at which the list resumes, so popping the
  // conversation is enough to bring the list back.
  EXPECT_EQ(RnoOf(sw().Rtn[1]), SwRno(SW_TALK, SW_TALK_RETURN));
  EXPECT_EQ(k().Gwk.Rno_2, 3);
  // The conversation ends: the list comes back, the heard topic with its check mark.
  SwPop(k(), sw(), false);
  ASSERT_TRUE(Until([&] { return AtMain(); }, 80)) << int{top().Rno_1} << "." << int{top().Rno_2};
  EXPECT_EQ(TopicMarkOf(k(), top(), Row(2), 1), TopicMark::Check);
  // The selection returns to the first topic, although the second was the one just heard.
  EXPECT_EQ(k().Tantei.sel_place, 0);
}

TEST_F(TalkWindow, ATalkEndFlagPastItsSetIsNotSetAndTheConversationStillRuns) {
  ErrorLogCapture log;
  // The number is too large for the flag set, so it must be logged and skipped without holding up
  // the message.
  Row(2).flag[0] = 60000;
  ToMain();
  Press(K::PAD_BUTTON_A);
  ASSERT_TRUE(Until([&] { return top().Rno_0 == SW_KAIWA; }, 80));
  EXPECT_EQ(k().Mess.now_no, kMess0);
  EXPECT_TRUE(Logged(log, "talk-end flag 60000"));
}

TEST_F(TalkWindow, ATouchOnARowChoosesItsTopicAndOnAnEmptySlotOnlySelects) {
  Row(2).tag[1] = 0;  // slot 1 empty: topics in slots 0 and 2, count 2
  ToMain();
  // The count is the number of tags that are set, not the highest slot in use: slots 0 and 2 give
  // 2.
  ASSERT_EQ(top().Rno_3, 2);
  // The empty slot keeps its place in the layout, so it can still be touched. The touch selects it
  // but must not start a conversation.
  const int y1 = button(1).y;
  TouchStart(100, static_cast<std::uint16_t>(y1 + 10));
  Frame();
  EXPECT_EQ(k().Tantei.sel_place, 1);
  EXPECT_EQ(button(1).pallet, 1);
  EXPECT_EQ(top().Rno_1, SW_TALK_MAIN);
  TouchStart(100, static_cast<std::uint16_t>(button(0).y + 10));
  Frame();
  EXPECT_EQ(top().Rno_1, SW_TALK_DECIDE);
  EXPECT_EQ(button(0).pallet, 1);
}

TEST_F(TalkWindow, RTurnsTheListAwayOpensTheCourtRecordAndComesBack) {
  ToMain();
  Press(K::PAD_BUTTON_R);
  ASSERT_TRUE(Until([&] { return sw().stack == 2; }, 60));
  EXPECT_EQ(top().Rno_0, SW_STATUS);
  EXPECT_EQ(k().Gwk.Rno_0, K::RNO0_STATUS);
  // The list's level keeps its topic count, 3, in the last number for when it comes back.
  EXPECT_EQ(RnoOf(sw().Rtn[1]), SwRno(SW_TALK, SW_TALK_BACK, 0, 3));
  SwPop(k(), sw(), false);
  // The pop removes the window alone; the game routine is put back by hand because the record's
  // own ending does not run here.
  k().Gwk.Rno_0 = K::RNO0_TANTEI;
  ASSERT_TRUE(Until([&] { return AtMain(); }, 80)) << int{top().Rno_1} << "." << int{top().Rno_2};
  EXPECT_EQ(top().Rno_3, 3);
}

TEST_F(TalkWindow, TheTalismanLeadsToTheSecretLockAndItsStartMessage) {
  Lock(kMess2);
  int touched = 0;
  // Replaces the talisman's touch test with a variable. It is raised for a single frame below,
  // which acts as one touch.
  k().Bracelet().TalismanClickCheck = [&touched](Korvex&) { return touched; };
  ToMain();
  EXPECT_NE(k().KX_FindObjWork(kx::tables::OBJID_TALISMAN), nullptr) << "the talisman hangs over a locked list";
  EXPECT_EQ(k().Gwk.slock_no, 2);
  touched = 1;
  Frame();
  touched = 0;
  EXPECT_EQ(top().Rno_1, SW_TALK_SLOCK);
  // Moves the room picture away from its start, so the next frame has something to scroll back.
  k().Bgwk[0].Bg256_pos_x = 128;
  Frame();
  EXPECT_EQ(k().Bgwk[0].Bg256_scroll_flag, 1) << "the room scrolls back to its start";
  ASSERT_TRUE(Until([&] { return top().Rno_2 == 2; }, 60));
  Frames(5);
  EXPECT_EQ(top().Rno_2, 2) << "waits for the talisman's throw";
  // Nothing in this test animates the throw, so the step the talisman would advance at its end is
  // advanced by hand. The window then waits for the scroll flag to clear.
  ++top().Rno_2;  // the talisman's end
  Frame();
  EXPECT_EQ(top().Rno_2, 3) << "waits for the scroll";
  k().Bgwk[0].Bg256_scroll_flag = 0;
  Frame();
  EXPECT_EQ(GameRno(), SwRno(K::RNO0_TANTEI, K::RNO1_TANTEI_SLOCK));
  EXPECT_EQ(sw().bg_return, 1);
  // A lock display that is still running holds back the message; the conversation opens in the
  // frame after its status returns to 0.
  k().Gwk.slockCtrl->status = 1;
  Frames(3);
  EXPECT_EQ(top().Rno_0, SW_TALK) << "waits for the lock display";
  k().Gwk.slockCtrl->status = 0;
  Frame();
  EXPECT_EQ(top().Rno_0, SW_KAIWA);
  EXPECT_EQ(k().Mess.now_no, 777);
  EXPECT_EQ(RnoOf(sw().Rtn[1]), SwRno(SW_TALK, SW_TALK_RETURN));
}

TEST_F(TalkWindow, NoTalismanWithoutALockOfThisPerson) {
  Lock(kMess2);
  // Changes the person in the lock but leaves the lock word alone. checkSlock depends on the
  // person and finds nothing, while chkSlockSelect still matches the room and message.
  k().Gwk.slock[2].pl_id = 3;
  ToMain();
  EXPECT_EQ(k().KX_FindObjWork(kx::tables::OBJID_TALISMAN), nullptr);
  EXPECT_EQ(checkSlock(k(), Row(2), 3), 0);
  EXPECT_EQ(chkSlockSelect(k(), kMess2), 1) << "the topic still shows its lock";
}

}  // namespace
}  // namespace kxtest
