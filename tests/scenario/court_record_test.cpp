// The court record's game side: the opening lists, the record routine's steps, presenting in
// the cross-examination and the take-that step, the evidence-added display and the entry faults.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sub_window_req.h"
#include "platform/random.h"
#include "scenario/court_record.h"
#include "tables/generated/engine_trial_data.h"
#include "tests/scenario/trial_fixture.h"
#include "tests/support/log_capture.h"

namespace kxtest {
namespace {

using kx::engine::STATUS_WK;
using kx::scenario::NOTE_EMPTY;
namespace sc = kx::scenario;

// The raw list has the profiles first, then 254, then the evidence, then 255. The other two
// vectors are what must come out of it.
struct InitCase {
  const char* name;
  std::vector<std::uint8_t> list;
  std::vector<std::uint8_t> profiles, evidence;
};
class StatusInit : public TrialTest, public testing::WithParamInterface<InitCase> {};

TEST_P(StatusInit, ProfilesUpTo254EvidenceUpTo255) {
  const auto& c = GetParam();
  // The scenario number picks the list, so the case's list has to be stored at the same index, 4.
  k->Gwk.Scenario = 4;
  k->Note_init_data[4] = c.list;
  k->St.item_file.fill(7), k->St.item_page_max = 9;  // left from an earlier scenario
  sc::Status_init(*k, k->Gwk, k->St);
  std::vector<std::uint8_t> names(k->St.name_file.begin(), k->St.name_file.begin() + k->St.name_page_max);
  std::vector<std::uint8_t> items(k->St.item_file.begin(), k->St.item_file.begin() + k->St.item_page_max);
  EXPECT_EQ(names, c.profiles);
  EXPECT_EQ(items, c.evidence);
  // Slots behind the last entry must read as empty. The 7s filled in beforehand would show here if
  // the set-up wrote only the entries it has.
  for (std::size_t i = items.size(); i < 32; ++i) EXPECT_EQ(k->St.item_file[i], NOTE_EMPTY);
  for (std::size_t i = names.size(); i < 32; ++i) EXPECT_EQ(k->St.name_file[i], NOTE_EMPTY);
}

// Gives n consecutive values beginning at from. The calls below stay under 254, so no value is
// mistaken for a separator.
std::vector<std::uint8_t> Run(std::uint8_t from, std::size_t n) {
  std::vector<std::uint8_t> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(static_cast<std::uint8_t>(from + i));
  return v;
}
std::vector<std::uint8_t> Cat(std::vector<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> v;
  for (auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

// In the last case each part is too long. Profile 32 is dropped, but reading must go on to the
// 254, or the evidence would not begin at 100; evidence 132 and 133 are dropped in turn.
INSTANTIATE_TEST_SUITE_P(
    Lists, StatusInit,
    testing::Values(InitCase{"Both", {1, 2, 254, 10, 11, 12, 255}, {1, 2}, {10, 11, 12}},
                    InitCase{"NoProfiles", {254, 21, 22, 255}, {}, {21, 22}},
                    InitCase{"NoEvidence", {3, 254, 255}, {3}, {}},
                    InitCase{"NoListAtAll", {}, {}, {}},
                    InitCase{"AFullListOfEach", Cat({Run(0, 32), {254}, Run(100, 32), {255}}), Run(0, 32), Run(100, 32)},
                    InitCase{"PastThirtyTwoIsLeftOut", Cat({Run(0, 33), {254}, Run(100, 34), {255}}), Run(0, 32),
                             Run(100, 32)}),
    [](const auto& info) { return info.param.name; });

// The chosen list is held as a selector, not as a pointer, so NowFile on the copy has to resolve
// to the copy's own arrays. The source is changed after the copy: a list that still led to the
// source would give 41 or 4 instead of 40 or 3.
TEST(StatusWork, ACopysListIsTheCopysOwn) {
  for (std::uint8_t which : {STATUS_WK::NOW_FILE_NONE, STATUS_WK::NOW_FILE_ITEM, STATUS_WK::NOW_FILE_NAME}) {
    SCOPED_TRACE(int(which));
    STATUS_WK src, dst;
    src.item_file[0] = 40, src.name_file[0] = 3, src.page_now = 0;
    src.now_file = which;
    src.CopyTo(dst);
    src.item_file[0] = 41, src.name_file[0] = 4;
    const auto list = dst.NowFile();
    if (which == STATUS_WK::NOW_FILE_NONE) {
      EXPECT_TRUE(list.empty());
    } else {
      ASSERT_FALSE(list.empty());
      EXPECT_EQ(list.data(), which == STATUS_WK::NOW_FILE_ITEM ? dst.item_file.data() : dst.name_file.data());
      EXPECT_EQ(list[0], which == STATUS_WK::NOW_FILE_ITEM ? 40 : 3) << "the source's later change does not show";
    }
  }
}

// The opening step ignores the old selection: page 3 becomes 0, and the page limit is taken from
// the evidence count, 5.
TEST_F(TrialTest, TheRecordOpensOnTheEvidenceAndAKeyPressLeavesForTheDetail) {
  k->St.item_page_max = 5, k->St.page_now = 3;
  At(Korvex::RNO0_STATUS, sc::ST_RNO1_INIT);
  Routine();
  EXPECT_EQ(k->St.now_file, STATUS_WK::NOW_FILE_ITEM);
  EXPECT_EQ(std::tie(k->St.page_now, k->St.page_now_max), std::make_tuple(std::uint8_t{0}, std::uint8_t{5}));
  EXPECT_EQ(k->Gwk.Rno_1, sc::ST_RNO1_MAIN);
  // A held touch on the screen keeps the A key from leaving.
  k->SwWk.req = 0;
  Keys(Korvex::PAD_BUTTON_A, Korvex::PAD_BUTTON_A);
  // The keys stay as they are for both passes that follow, so the touch state alone decides
  // between staying and leaving.
  k->TpWk.state = Korvex::TP_WK::TP_HOLD, k->TpWk.x = 100, k->TpWk.y = 100;
  Routine();
  EXPECT_EQ(k->Gwk.Rno_1, sc::ST_RNO1_MAIN);
  k->TpWk.state = Korvex::TP_WK::TP_IDLE;
  Routine();
  EXPECT_EQ(k->Gwk.Rno_1, sc::ST_RNO1_SUB_WINDOW_WAIT);
}

// A present in the cross-examination of the stand-in trial (scenario 3, first trial page): the
// second statement is message 130 and its contradicting entry is 7.
class Present : public TrialTest {
 protected:
  // The state is the one just before a present: the record is open in its wait step, with the mode
  // in the fourth step number, and the backup steps lead to the cross-examination. Tests that need
  // a second run call this again.
  void SetUp() override {
    TrialTest::SetUp();
    k->Gwk.Scenario = 3;
    k->Mess.houtei_page = 1;
    k->Mess.now_no = 130;
    k->St.item_file = {};
    // Slot 0 holds a wrong entry and slot 1 the contradicting one, so page_now alone chooses the
    // outcome. It starts on slot 1.
    k->St.item_file[0] = 53, k->St.item_file[1] = 7;
    k->St.now_file = STATUS_WK::NOW_FILE_ITEM;
    k->St.page_now = 1;
    At(Korvex::RNO0_STATUS, sc::ST_RNO1_WAIT, 0, sc::ST_MODE_PRESENT);
    k->Gwk.Rno_0_bk = Korvex::RNO0_QUESTIONING, k->Gwk.Rno_1_bk = 1;
    Keys(0x400, 0x400);  // X
  }
};

TEST_F(Present, TheContradictingEntryObjectsAndJumpsBackToTheTrial) {
  // The product is zero, so the whole flag word is cleared and the present takes the plain
  // objection path.
  k->Gwk.Status_flag[0] = Korvex::STSF_SITEKI2 * 0;  // no take-that
  sc::status_tukitukeru(*k);
  EXPECT_NE(Find(kx::tables::OBJID_IGIARI), nullptr);
  EXPECT_EQ(k->sounds, (std::vector<std::uint32_t>{32}));
  EXPECT_EQ(k->Mess.now_no, 136);
  EXPECT_EQ(Rno(), (std::array<std::uint8_t, 4>{Korvex::RNO0_QUESTIONING, sc::QUESTIONING_TUKITUKERU, 0, 0}));
  // The current steps play the present and the backup says where play goes afterwards. A
  // contradiction replaces the backup with the trial; a wrong entry leaves it on the
  // cross-examination.
  EXPECT_EQ(Backup(), (std::array<std::uint8_t, 4>{Korvex::RNO0_SAIBAN, 1, 0, 0}));
  EXPECT_EQ(k->Saiban.wait_timer, 10);
  EXPECT_EQ(std::tie(k->Gwk.Quake_timer, k->Gwk.Quake_power), std::make_tuple(std::uint16_t{30}, std::uint8_t{1}));
  EXPECT_NE(k->Gwk.Status_flag[0] & Korvex::STSF_QUAKE_ON, 0u);
  EXPECT_EQ(k->Mess.desk_attack, 0);
}

TEST_F(Present, AWrongEntryDrawsOneOfTheRepliesAndReturnsToTheStatement) {
  for (bool brevan : {false, true}) {
    // This generator starts in the same state as the one in the engine made on the next line, so
    // both give the same numbers. It holds only while a present draws exactly once: one more draw
    // in the engine would shift every later comparison.
    plat::Random same;  // the engine's own draws, without a host
    k = std::make_unique<TrialEngine>();
    SetUp();
    k->St.page_now = 0;  // entry 53
    for (int n = 0; n < 8; ++n) {
      SCOPED_TRACE(testing::Message() << "brevan " << brevan << " draw " << n);
      // A present changes the flags, the message and the steps, so each draw begins by putting
      // them back.
      k->Gwk.Status_flag[0] = brevan ? Korvex::STSF_BREVAN : 0;
      k->Mess.now_no = 130, k->Mess.desk_attack = 0;
      At(Korvex::RNO0_STATUS, sc::ST_RNO1_WAIT, 0, sc::ST_MODE_PRESENT);
      sc::status_tukitukeru(*k);
      const int r = same.Range(0, 255);
      // The low two bits pick one of four replies, and the flag moves the choice to the next four.
      // A draw of 6 gives index 2, or 6 with the flag. Bit 1 is also the desk attack's switch: 6
      // has it set and gives 0, while 5 gives index 1 and an attack.
      EXPECT_EQ(k->Mess.now_no, kx::tables::no_mujyun_mess_tbl[(r & 3) | (brevan ? 4 : 0)]);
      EXPECT_EQ(k->Mess.desk_attack, (r & 2) == 0 ? 1 : 0);
      EXPECT_EQ(k->Mess.next_no, 130) << "the statement plays again";
      EXPECT_EQ(Backup(), (std::array<std::uint8_t, 4>{Korvex::RNO0_QUESTIONING, 1, 0, 0}));
      EXPECT_EQ(Rno(), (std::array<std::uint8_t, 4>{Korvex::RNO0_QUESTIONING, sc::QUESTIONING_TUKITUKERU, 0, 0}));
      EXPECT_EQ(k->sounds.back(), brevan ? 37u : 32u);
    }
  }
}

// The selected entry is the wrong one, yet no reply is drawn: the flag sends play from 130 to 131
// and is used up by doing so.
TEST_F(Present, AStatementWithItsOwnAnswerPlaysItsNextMessage) {
  k->St.page_now = 0;
  k->Mess.status = Korvex::MES_ST_NEXT_PULS;
  sc::status_tukitukeru(*k);
  EXPECT_EQ(k->Mess.now_no, 131);
  EXPECT_EQ(k->Mess.status & Korvex::MES_ST_NEXT_PULS, 0u);
}

// The first flag keeps the normal present but changes its shout and sound. The second leaves the
// message alone and moves to the effect step. Each is cleared once taken, so it cannot act on a
// later present.
TEST_F(Present, TakeThatFlagsChooseTheShoutOrTheEffectStep) {
  k->Gwk.Status_flag[0] = Korvex::STSF_SITEKI;
  sc::status_tukitukeru(*k);
  EXPECT_NE(Find(kx::tables::OBJID_KURAE), nullptr);
  EXPECT_EQ(k->Gwk.SpEf_status, 4);
  EXPECT_EQ(k->sounds.front(), 34u);
  EXPECT_EQ(k->Gwk.Status_flag[0] & (Korvex::STSF_SITEKI | Korvex::STSF_SITEKI2), 0u);

  // The first present moved the steps and the message, so the state is built again before the
  // second flag is tried.
  SetUp();
  k->Gwk.Status_flag[0] = Korvex::STSF_SITEKI2;
  sc::status_tukitukeru(*k);
  EXPECT_EQ(Rno(), (std::array<std::uint8_t, 4>{Korvex::RNO0_STATUS, sc::ST_RNO1_EFFECT, 0, 0}));
  EXPECT_EQ(k->Mess.now_no, 130) << "the effect step answers later";
  EXPECT_EQ(k->Gwk.Status_flag[0] & Korvex::STSF_SITEKI2, 0u);
}

// The backup still names the cross-examination from the set-up, but this mode ignores it and goes
// to the investigation with its menu fields set.
TEST_F(Present, ShowingInTheInvestigationGoesBackToItsMainStep) {
  At(Korvex::RNO0_STATUS, sc::ST_RNO1_WAIT, 0, sc::ST_MODE_SHOW);
  sc::status_tukitukeru(*k);
  EXPECT_EQ(Rno(), (std::array<std::uint8_t, 4>{Korvex::RNO0_TANTEI, 1, 0, 0}));
  EXPECT_EQ(std::tie(k->Tantei.menu_rno, k->Tantei.menu_mv_be_flag, k->Tantei.menu_pos_y),
            std::make_tuple(std::uint8_t{3}, std::uint8_t{8}, std::uint8_t{240}));
  EXPECT_EQ(k->sounds, (std::vector<std::uint32_t>{2}));
}

// The steps are set anew between the two calls, so the step check speaks only for the viewing
// mode. The empty sound list covers both calls.
TEST_F(Present, NothingWithoutXOrInTheViewingMode) {
  Keys(0, 0);
  sc::status_tukitukeru(*k);
  At(Korvex::RNO0_STATUS, sc::ST_RNO1_WAIT, 0, sc::ST_MODE_VIEW);
  Keys(0x400, 0x400);
  sc::status_tukitukeru(*k);
  EXPECT_EQ(Rno(), (std::array<std::uint8_t, 4>{Korvex::RNO0_STATUS, sc::ST_RNO1_WAIT, 0, 0}));
  EXPECT_TRUE(k->sounds.empty());
}

struct EffectCase {
  const char* name;
  std::uint8_t entryIndex;  // 1 contradicts, 0 does not
  bool slock;
  std::uint16_t message;  // 0: a drawn reply
};
class TakeThatEffect : public Present, public testing::WithParamInterface<EffectCase> {};

TEST_P(TakeThatEffect, ShoutsFadesAndAnswersAfterItsFrames) {
  const auto& c = GetParam();
  k->St.page_now = c.entryIndex;
  if (c.slock) {
    // With this flag the lock's answers replace the trial's: entry 7 gives 140 and any other gives
    // 141, even where the trial itself would give 136.
    k->Gwk.Status_flag[0] |= Korvex::STSF_SITEKI_SLOCK;
    auto& lock = k->Gwk.slock[0];
    lock.item_num = 1, lock.item_no[0] = 7, lock.item_correct_mes[0] = 140, lock.wrong_mes = 141;
  }
  At(Korvex::RNO0_STATUS, sc::ST_RNO1_EFFECT, 0, 0);
  plat::Random same;
  int frames = 0;
  while (k->Gwk.Rno_0 == Korvex::RNO0_STATUS && frames < 200) Routine(), ++frames;
  // The effect takes 57 frames in all. The limit of 200 in the loop only keeps a stuck step from
  // hanging the test.
  EXPECT_EQ(frames, 1 + 8 + 8 + 40);
  EXPECT_NE(Find(kx::tables::OBJID_KURAE), nullptr);
  EXPECT_EQ(k->sounds.front(), 34u);
  EXPECT_EQ(Rno(), Backup()) << "back where the record was opened";
  // The drawn reply is one of messages 33 to 36; a draw of 6 gives 35. The matching generator must
  // not have been used before this point.
  const std::uint16_t want = c.message ? c.message : static_cast<std::uint16_t>(33 + same.Range(0, 255) % 4);
  EXPECT_EQ(k->Mess.now_no, want);
  EXPECT_EQ(k->Mess.desk_attack, 0) << "the effect never sets it";
  EXPECT_EQ(k->Gwk.Status_flag[0] & Korvex::STSF_SITEKI_SLOCK, 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, TakeThatEffect,
                         testing::Values(EffectCase{"Contradiction", 1, false, 136},
                                         EffectCase{"DrawnReply", 0, false, 0},
                                         EffectCase{"LockOpens", 1, true, 140}, EffectCase{"LockHolds", 0, true, 141}),
                         [](const auto& info) { return info.param.name; });

// Only the first item_num items are searched, and the first match wins: item 9 gives 60, not the
// 62 of its second place. A match is also kept in correct_mes, and a later failed search returns
// wrong_mes without changing it.
TEST_F(TrialTest, TheLocksAnswerIsItsFirstMatchingItem) {
  auto& lock = k->Gwk.slock[2];
  k->Gwk.slock_no = 2;
  lock.wrong_mes = 50;
  EXPECT_EQ(sc::SlockGetTukitukeMes(*k, k->Gwk, 9), 50) << "no answer items";
  lock.item_num = 3;
  lock.item_no = {9, 8, 9, 7};
  lock.item_correct_mes = {60, 61, 62, 63};
  EXPECT_EQ(sc::SlockGetTukitukeMes(*k, k->Gwk, 9), 60);
  EXPECT_EQ(lock.correct_mes, 60);
  EXPECT_EQ(sc::SlockGetTukitukeMes(*k, k->Gwk, 7), 50) << "item 7 lies past item_num";
  EXPECT_EQ(lock.correct_mes, 60);
}

TEST_F(TrialTest, TheAddedEntrySlidesInWaitsForATouchAndHandsBackToTheWindow) {
  k->Gwk.Get_note_id = 21;
  k->SwWk.Top().Rno_0 = kx::engine::SW_HOUTEI;
  k->Gwk.Rno_0_bk = Korvex::RNO0_SAIBAN, k->Gwk.Rno_1_bk = 1;
  At(Korvex::RNO0_NOTE_ADD_DISP, 0);
  Routine();
  EXPECT_NE(Find(kx::tables::OBJID_ICON), nullptr);
  // The icon exists from the first step but is not yet drawn.
  EXPECT_EQ(Find(kx::tables::OBJID_ICON)->be_flag & kx::nitro::OBJ_WORK::BE_TRANS, 0u);
  EXPECT_EQ(k->sounds, (std::vector<std::uint32_t>{12}));
  EXPECT_EQ(k->SwWk.Top().rtn3d[2].disp_off, 1);
  EXPECT_EQ(Rno(), (std::array<std::uint8_t, 4>{Korvex::RNO0_NOTE_ADD_DISP, 1, 0, 0}));
  int frames = 0;
  while (k->St.bg_x_speed != 0 && frames < 200) Routine(), ++frames;
  // A panel that never stops must end the test here, because the touch checks below mean something
  // only with the panel at rest.
  ASSERT_LT(frames, 200) << "the panel comes to rest";
  k->TpWk.state = Korvex::TP_WK::TP_TOUCH;
  Routine();
  // The touch stays set for the next pass too, so it is the message's wait flag alone that opens
  // the way to step 2.
  EXPECT_EQ(k->Gwk.Rno_1, 1) << "no page wait, no leaving";
  k->Mess.status = Korvex::MES_ST_RT_WAIT;
  Routine();
  EXPECT_EQ(k->Gwk.Rno_1, 2);
  EXPECT_EQ(k->St.bg_x_status, 3);
  EXPECT_EQ(k->sounds.back(), 2u);
  frames = 0;
  while (k->Gwk.Rno_0 == Korvex::RNO0_NOTE_ADD_DISP && frames < 200) Routine(), ++frames;
  ASSERT_LT(frames, 200);
  EXPECT_EQ(Find(kx::tables::OBJID_ICON), nullptr);
  EXPECT_EQ((std::array{k->Gwk.Rno_0, k->Gwk.Rno_1}), (std::array<std::uint8_t, 2>{Korvex::RNO0_SAIBAN, 1}));
  // Leaving also releases the message that was waiting for its page, and moves the lower window's
  // own steps on. Without the first, the text would stay at its wait.
  EXPECT_NE(k->Mess.status & Korvex::MES_ST_RT_GO, 0u);
  EXPECT_EQ(std::tie(k->SwWk.Top().Rno_1, k->SwWk.Top().Rno_3), std::make_tuple(std::uint8_t{4}, std::uint8_t{1}));
}

// A bad number is logged once each time: three for the entries, one for page 32, which is just
// past the 32 slots, and one for the unknown list. The valid read of 5 between them adds none.
TEST_F(TrialTest, EntriesWithoutARowAndSelectionsPastTheListReadNothing) {
  ErrorLogCapture log;
  for (std::uint16_t id : {244, 250, 255}) {
    sc::file_char_set(*k, id);
    EXPECT_EQ(Find(kx::tables::OBJID_ICON), nullptr) << id;
  }
  EXPECT_EQ(log.errors.size(), 3u);
  k->St.now_file = STATUS_WK::NOW_FILE_ITEM;
  k->St.item_file[0] = 5;
  k->St.page_now = 32;
  EXPECT_EQ(sc::SelectedEntry(*k), NOTE_EMPTY);
  k->St.page_now = 0;
  EXPECT_EQ(sc::SelectedEntry(*k), 5);
  k->St.now_file = 7;  // a damaged save
  EXPECT_EQ(sc::SelectedEntry(*k), NOTE_EMPTY);
  EXPECT_EQ(log.errors.size(), 5u);
}

}  // namespace
}  // namespace kxtest
