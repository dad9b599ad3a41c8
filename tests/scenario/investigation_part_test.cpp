// The investigation routine: entering the part and a room, the idle step's keys and scrolling,
// the scroll events and the steps the sub-windows hand over to.
#include "tests/scenario/investigation_fixture.h"
#include "engine/film_links.h"
#include "tests/cinema/fake_movie.h"
#include "engine/sub_window_req.h"
#include "tables/engine/engine_state.h"
#include "tables/generated/engine_investigation_data.h"

namespace kxtest {
namespace {

// The tests drive the investigation part frame by frame: they write the routine state, keys and
// message window state into the engine k, call Routine, and read back the four Rno numbers with
// the fields that frame changed. Rno_0 picks the part, Rno_1 its step, and Rno_2 and Rno_3 the
// stages inside it. A test can therefore jump to a step with SET_RNO_0123 instead of playing up to
// it. A message window state of 2 stands for running text, 1 for a window at rest and 0 for a
// closed one, and several steps wait for one of these.
constexpr std::uint16_t R = 0x100, L = 0x200, START = 0x8;
using Rnos = std::array<std::uint8_t, 4>;

TEST_F(InvestigationTest, EnteringThePartSetsUpTheScenario) {
  Enter(2);
  EXPECT_EQ(Rno(), (Rnos{4, 1, 0, 0}));
  EXPECT_EQ(k->Gwk.Room, 0);
  const auto& map = kx::tables::Sce1_0_map_init_data;
  // Compared over the table's own length, 7 rows here, because Map_data is longer and its later
  // entries are not this scenario's.
  for (std::size_t i = 0; i < map.size(); ++i) EXPECT_EQ(k->Gwk.Map_data[i].room_bg, map[i].room_bg) << i;
  EXPECT_EQ(k->Talk_data[0]->mess, kx::tables::Sce1_0_talk_data[0].mess);
  EXPECT_EQ(k->Talk_data[30]->room, 255);  // the terminator came along
  EXPECT_EQ(k->Gwk.gauge_hp, 10);
  EXPECT_NE(k->Gwk.Status_flag[0] & Korvex::STSF_TESMIR, 0u);
  // The rooms' messages are numbered from 128, so the first of them is already set when the part
  // starts.
  EXPECT_EQ(k->Mess.now_no, 128);
  EXPECT_EQ(k->Reg.DISPCNT & 0x200u, 0u);  // background 1 off in the first five scenarios
}

// Entering opens the scenario's move destinations; later chapters open more of them.
struct DestinationCase {
  std::uint8_t scenario;
  bool hall, lobby;  // entries 1 and 9
};

TEST_F(InvestigationTest, EnteringOpensTheScenariosMoveDestinations) {
  for (const DestinationCase c : {DestinationCase{2, false, false}, {7, true, false}, {12, true, true}}) {
    // Cleared for each scenario, since an entry opened for scenario 2 would otherwise still read 1
    // for 7 and 12 and hide a set-up that opened nothing.
    k->Gwk.sw_move_flag.fill(0);
    Enter(c.scenario);
    for (std::size_t e : {0, 2, 4, 8, 20, 21, 22}) EXPECT_EQ(k->Gwk.sw_move_flag[e], 1) << int(c.scenario) << " " << e;
    EXPECT_EQ(k->Gwk.sw_move_flag[1], c.hall ? 1 : 0) << int(c.scenario);
    EXPECT_EQ(k->Gwk.sw_move_flag[9], c.lobby ? 1 : 0) << int(c.scenario);
    // An entry outside the list stays shut, which shows that entering does not simply fill the
    // whole array with ones.
    EXPECT_EQ(k->Gwk.sw_move_flag[3], 0) << int(c.scenario);
  }
}

TEST_F(InvestigationTest, ThePartAndEachRoomLayOutTheLowerScreen) {
  k->Reg.DISPCNT2 = 0;
  Enter(2);
  EXPECT_NE(k->Reg.DISPCNT2 & 0x800u, 0u);  // the sub-window picture's layer on
  Resting();
  // Cleared a second time so that the bit found below comes from the room's own step and not from
  // Enter.
  k->Reg.DISPCNT2 = 0;
  k->Gwk.Room = 6;
  Korvex::SET_RNO_0123(k->Gwk, 4, 5, 0, 0);
  Routine();
  EXPECT_NE(k->Reg.DISPCNT2 & 0x800u, 0u);
}

// A film whose first picture arrives when the test says.
class HeldFilm : public kx::engine::FilmLinks {
 public:
  // The links keep a reference, so a test can still change the answer after SetFilmLinks has taken
  // ownership of the object.
  explicit HeldFilm(bool& shown) : shown_(shown) {}
  std::uint32_t Cinema_check_trans_end() override { return shown_ ? 1 : 0; }

 private:
  bool& shown_;
};

// After a restore into a cinema, the trial and the investigation both wait for its first
// picture, fade in on it, and start on the frame after.
TEST_F(InvestigationTest, ARestoredCinemaHoldsEitherPartUntilItsFirstPicture) {
  bool shown = false;
  k->SetFilmLinks(std::make_unique<HeldFilm>(shown));
  for (std::uint8_t part : {Korvex::RNO0_TANTEI, Korvex::RNO0_SAIBAN}) {
    shown = false;
    k->m_IsRestoreCinema = true;
    // Scenario 2 begins with an investigation and scenario 1 with a trial, so the part entered
    // here matches its scenario.
    k->Gwk.Scenario = part == Korvex::RNO0_TANTEI ? 2 : 1;
    Korvex::SET_RNO_0123(k->Gwk, part, 0, 0, 0);
    // Both fades start at 0, so a non-zero value later can only come from the restore's fade-in.
    k->Gwk.Fade_status = k->Gwk.Fade_status2 = 0;
    // Two frames without a picture show a wait that holds, not a start that is merely one frame
    // late.
    Routine();
    Routine();
    EXPECT_EQ(Rno(), (Rnos{part, 0, 0, 0})) << int(part);
    EXPECT_TRUE(k->m_IsRestoreCinema);
    EXPECT_EQ(k->Gwk.Fade_status, 0);
    shown = true;
    Routine();
    EXPECT_EQ(Rno(), (Rnos{part, 0, 0, 0})) << "the picture's frame runs nothing else";
    EXPECT_FALSE(k->m_IsRestoreCinema);
    EXPECT_NE(k->Gwk.Fade_status, 0);
    EXPECT_NE(k->Gwk.Fade_status2, 0);
    Routine();
    EXPECT_EQ(Rno(), (Rnos{part, 1, 0, 0})) << int(part);
  }
}

// A restored film still seeking to its frame keeps the part waiting even once a picture is up:
// the fade-in waits for the frame the save held.
TEST_F(InvestigationTest, ARestoredCinemaWaitsWhileItsMovieSeeks) {
  // The picture is up from the start, which leaves the seeking movie as the one thing that can
  // hold the part back.
  bool shown = true;
  k->SetFilmLinks(std::make_unique<HeldFilm>(shown));
  auto movie = std::make_unique<FakeMovie>(10000);
  // The engine takes ownership of the movie below, so this plain pointer is how the test ends the
  // seek; it is invalid after the reset at the end.
  FakeMovie* m = movie.get();
  m->seekingFor = 2;
  k->m_MovieTexture = std::move(movie);
  k->m_IsRestoreCinema = true;
  k->Gwk.Scenario = 2;
  Korvex::SET_RNO_0123(k->Gwk, Korvex::RNO0_TANTEI, 0, 0, 0);
  k->Gwk.Fade_status = k->Gwk.Fade_status2 = 0;
  Routine();
  EXPECT_TRUE(k->m_IsRestoreCinema);
  EXPECT_EQ(k->Gwk.Fade_status, 0);
  m->seekingFor = 0;
  Routine();
  EXPECT_FALSE(k->m_IsRestoreCinema);
  EXPECT_NE(k->Gwk.Fade_status, 0);
  EXPECT_EQ(Rno(), (Rnos{Korvex::RNO0_TANTEI, 0, 0, 0}));
  k->m_MovieTexture.reset();
}

TEST_F(InvestigationTest, ScenarioWithoutAnInvestigationRunsNothing) {
  // A marker value: copying any map table would overwrite row 0 with that table's own background.
  k->Gwk.Map_data[0].room_bg = 77;
  Enter(3);  // a trial scenario: its set-up slot does nothing
  EXPECT_EQ(k->Gwk.Map_data[0].room_bg, 77);
  Enter(40);  // past the list: logged, nothing runs, the part still starts
  EXPECT_EQ(Rno(), (Rnos{4, 1, 0, 0}));
}

// The idle step's court record and save keys.
struct KeyCase {
  const char* name;
  // The keys held down and the keys newly pressed in this frame. R held from before has on = R and
  // trg = 0, and must not open the record again.
  std::uint16_t on, trg;
  std::uint32_t status;  // Status_flag word 0
  Rnos after;
};

TEST_F(InvestigationTest, IdleKeysOpenTheCourtRecordOrTheSave) {
  const KeyCase cases[] = {
      {"R alone", R, R, 0, {7, 0, 0, 0}},
      {"START alone", START, START, 0, {Korvex::RNO0_SAVE, 0, 0, 0}},
      {"R held with L", R | L, R, 0, {4, 1, 0, 0}},
      {"R held, not pressed", R, 0, 0, {4, 1, 0, 0}},
      {"R with the record off", R, R, Korvex::STSF_NOTE_OFF, {4, 1, 0, 0}},
      {"START with the record off", START, START, Korvex::STSF_NOTE_OFF, {4, 1, 0, 0}},
  };
  for (const auto& c : cases) {
    // Some cases leave the investigation, so the next one starts from a new set-up instead of from
    // the record or the save.
    SetUp();
    Enter(2);
    Resting();
    // Assigned rather than or-ed in, which drops the bits entering has set and leaves just the
    // case's own flag to decide.
    k->Gwk.Status_flag[0] = c.status;
    Press(c.on, c.trg);
    Routine();
    EXPECT_EQ(Rno(), c.after) << c.name;
    // Leaving for the record or the save notes the part to come back to; a case that stays has
    // nothing to note.
    if (c.after[0] != 4) {
      EXPECT_EQ(k->Gwk.Rno_0_bk, 4) << c.name;
    }
  }
}

TEST_F(InvestigationTest, RWhileTextRunsNeedsTheWindowsStatus) {
  Enter(2);
  Resting();
  k->Mess.mess_win_rno = 2;  // text still running
  // The keys stay pressed for both frames below, so the window's status is all that differs: with
  // 0 the press is ignored, with 0x4 it opens the record although text still runs.
  Press(R, R);
  k->Mess.status = 0;
  Routine();
  EXPECT_EQ(Rno(), (Rnos{4, 1, 0, 0}));
  k->Mess.status = 0x4;
  Routine();
  EXPECT_EQ(Rno(), (Rnos{7, 0, 0, 0}));
}

TEST_F(InvestigationTest, SaveWaitIsCountedDownOnlyOnceTheWindowRests) {
  Enter(2);
  Resting();
  // Traced: the frame with running text leaves 2, the next two frames at rest count 2 to 1 to 0
  // and ignore R, and the frame after that finds 0 and takes the key.
  k->Gwk.save_wait = 2;
  k->Mess.status = 0;
  Press(R, R);
  k->Mess.mess_win_rno = 2;
  Routine();
  EXPECT_EQ(k->Gwk.save_wait, 2);
  k->Mess.mess_win_rno = 1;
  Routine();
  Routine();
  EXPECT_EQ(k->Gwk.save_wait, 0);
  EXPECT_EQ(Rno(), (Rnos{4, 1, 0, 0}));
  Routine();
  EXPECT_EQ(Rno(), (Rnos{7, 0, 0, 0}));
}

// L on a picture: whether it scrolls and which way.
struct ScrollCase {
  const char* name;
  std::uint32_t attr;
  // The picture's offset. A picture's far end is its width less the 256 of the screen: 512 gives
  // 256 and 384 gives 128.
  std::int16_t pos;
  bool scrolls;
  std::int8_t speed;
};

TEST_F(InvestigationTest, LScrollsAWidePictureFromAnEnd) {
  // A scroll starts only from an end: at 0 it runs forward with speed 6, at the far end back with
  // -6. At 100 of 256 the picture is between its ends and L does nothing.
  const ScrollCase cases[] = {
      {"narrow picture", 0, 0, false, 0},      {"512 wide at 0", 1, 0, true, 6},
      {"512 wide at 256", 1, 256, true, -6},   {"384 wide at 128", 2, 128, true, -6},
      {"512 wide half way", 1, 100, false, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    Enter(2);
    Resting();
    auto& bg = k->Bgwk[0];
    bg.Bg256_no = 226;
    // The width comes from the picture's table entry, so the case changes that entry and keeps the
    // same picture number.
    kx::tables::EngineTables().bgAttrBuff[226] = c.attr;
    bg.Bg256_pos_x = c.pos;
    bg.Bg256_scroll_speed_x = 0;
    Press(L, L);
    Routine();
    EXPECT_EQ(k->Gwk.Rno_1, c.scrolls ? 3 : 1) << c.name;
    EXPECT_EQ(bg.Bg256_scroll_speed_x, c.speed) << c.name;
    if (c.scrolls) {
      EXPECT_EQ(k->Tantei.menu_rno, 3) << c.name;
    }
  }
}

TEST_F(InvestigationTest, AScrollEndsAtTheFarEndAndPlaysTheHallsEvent) {
  Enter(2);
  Resting();
  auto& bg = k->Bgwk[0];
  bg.Bg256_no = 226;
  kx::tables::EngineTables().bgAttrBuff[226] = 1;
  Press(L, L);
  Routine();
  ASSERT_EQ(k->Gwk.Rno_1, 3);
  Press(0, 0);
  // The offset is set by hand instead of waiting for the speed to carry the picture. Between the
  // ends the step stays in stage 0, at 256 it moves to stage 1, and the frame after that plays the
  // event and goes back to idle.
  bg.Bg256_pos_x = 130;  // on its way
  Routine();
  EXPECT_EQ(k->Gwk.Rno_2, 0);
  bg.Bg256_pos_x = 256;
  Routine();
  EXPECT_EQ(k->Gwk.Rno_2, 1);
  Routine();
  EXPECT_EQ(Rno(), (Rnos{4, 1, 0, 0}));
  EXPECT_EQ(k->Mess.now_no, 129);
}

struct EventCase {
  const char* name;
  std::uint8_t scenario;
  std::uint16_t picture;
  std::vector<int> flags;  // of set 0
  bool inspectOnTop;
  std::uint16_t message;  // 0: none
};

TEST_F(InvestigationTest, ScrollEventsFollowTheirFlags) {
  // The hall's event needs scenario 2 and flag 45 still clear. The gallery's needs flag 138 set,
  // 151 clear and no inspect window on top, so {138} gives message 140 while {138, 151} gives
  // none.
  const EventCase cases[] = {
      {"hall in scenario 2", 2, 226, {}, false, 129},
      {"hall seen", 2, 226, {45}, false, 0},
      {"hall in another scenario", 5, 226, {}, false, 0},
      {"gallery", 5, 233, {138}, false, 140},
      {"gallery under the inspect window", 5, 233, {138}, true, 0},
      {"gallery done", 5, 233, {138, 151}, false, 0},
      {"gallery too early", 5, 233, {}, false, 0},
      {"other picture", 2, 223, {}, false, 0},
  };
  for (const auto& c : cases) {
    SetUp();
    k->Gwk.Scenario = c.scenario;
    k->Bgwk[0].Bg256_no = c.picture;
    for (int f : c.flags) k->Flag_set(0, f, 1);
    k->SwWk.Top().Rno_0 = c.inspectOnTop ? kx::engine::SW_INSPECT : kx::engine::SW_IDLE;
    k->Mess.now_no = 0;
    // Starts in the stage that follows a finished scroll, where the event is looked up; the backup
    // numbers set next are the idle state it returns to.
    Korvex::SET_RNO_0123(k->Gwk, 4, 3, 1, 0);
    k->Gwk.Rno_0_bk = 4, k->Gwk.Rno_1_bk = 1, k->Gwk.Rno_2_bk = 0;
    Routine();
    EXPECT_EQ(k->Mess.now_no, c.message) << c.name;
    if (c.message) {
      EXPECT_EQ(k->SwWk.Top().Rno_0, kx::engine::SW_TANTEI) << c.name;
    }
  }
}

TEST_F(InvestigationTest, ARoomIsEnteredOverTwoFramesOnceTheWindowRests) {
  Enter(2);
  Resting();
  k->Gwk.Room = 6;
  // This and the two status bits below are set beforehand so that the room's second frame can be
  // seen to clear them.
  k->Tantei.person_flag = 1;
  k->Gwk.Status_flag[0] |= Korvex::STSF_VERIR_HOOK | Korvex::STSF_BLACK_SLOCK;
  Korvex::SET_RNO_0123(k->Gwk, 4, 5, 0, 0);
  k->Mess.mess_win_rno = 2;
  Routine();
  EXPECT_EQ(Rno(), (Rnos{4, 5, 0, 0}));  // text still running
  k->Mess.mess_win_rno = 1;
  Routine();
  EXPECT_EQ(Rno(), (Rnos{4, 5, 1, 0}));
  EXPECT_EQ(k->Gwk.sound_status, 1);
  EXPECT_EQ(k->Gwk.sw_move_flag[0], 1);
  // The fade is marked as finished by hand, as the test does not run the frames it would take.
  k->Gwk.Fade_status = 0;
  Routine();
  EXPECT_EQ(Rno(), (Rnos{4, 1, 0, 0}));
  EXPECT_EQ(k->Tantei.person_flag, 0);
  EXPECT_EQ(k->Tantei.menu_pos_y, 224);
  EXPECT_EQ(k->Gwk.Status_flag[0] & (Korvex::STSF_VERIR_HOOK | Korvex::STSF_BLACK_SLOCK), 0u);
  EXPECT_EQ(k->Bgwk[0].Bg256_no, 223);
}

TEST_F(InvestigationTest, EveryRoomOfTheChronicleScenarioSetsItsHook) {
  Enter(17);
  EXPECT_NE(k->Gwk.Status_flag[0] & Korvex::STSF_VERIR_HOOK, 0u);
  Resting();
  k->Gwk.Room = 9;
  // Goes straight to the stage that sets the room up. In scenario 2 that stage leaves this bit
  // clear, so here the scenario's own room set-up has to provide it.
  Korvex::SET_RNO_0123(k->Gwk, 4, 5, 1, 0);
  Routine();
  EXPECT_NE(k->Gwk.Status_flag[0] & Korvex::STSF_VERIR_HOOK, 0u);
}

TEST_F(InvestigationTest, ARoomPastItsTableSetsNothingUp) {
  Enter(2);
  Resting();
  Spots({{140, 0, 255, 0, 0, 10, 0, 10, 10, 0, 10}});
  // Scenario 2 has rooms 0 to 6, so 30 has no set-up to run; the step must still finish and return
  // to idle.
  k->Gwk.Room = 30;
  Korvex::SET_RNO_0123(k->Gwk, 4, 5, 1, 0);
  Routine();
  EXPECT_EQ(Rno(), (Rnos{4, 1, 0, 0}));
  EXPECT_EQ(k->Inspect_wk[0]->message, 140);  // the spots of before stay
}

TEST_F(InvestigationTest, TalkStepHandsBackWhenTheTopicsTextIsOver) {
  Enter(2);
  Resting();
  Korvex::SET_RNO_0123(k->Gwk, 4, 8, 2, 1);
  Routine();
  EXPECT_EQ(Rno(), (Rnos{4, 8, 2, 1}));  // no topic set yet
  // Stage 3 is the one in which a topic's text runs: it holds while the window is at 2 and goes
  // back to stage 0 once the window rests, clearing Rno_3 too.
  k->Gwk.Rno_2 = 3;
  k->Mess.mess_win_rno = 2;
  Routine();
  EXPECT_EQ(Rno(), (Rnos{4, 8, 3, 1}));
  k->Mess.mess_win_rno = 1;
  Routine();
  EXPECT_EQ(Rno(), (Rnos{4, 8, 0, 0}));
  // The court record from a topic.
  k->Gwk.Rno_2 = 3;
  // The window still rests, which handed back to stage 0 a moment ago; with R pressed the court
  // record wins over that hand-back.
  k->Mess.status = 0x1;
  Press(R, R);
  Routine();
  EXPECT_EQ(Rno(), (Rnos{7, 0, 0, 0}));
}

TEST_F(InvestigationTest, ShowStepOpensTheRecordAndComesBack) {
  Enter(2);
  Resting();
  Korvex::SET_RNO_0123(k->Gwk, 4, 9, 0, 0);
  Routine();
  EXPECT_EQ(Rno(), (Rnos{7, 0, 1, 2}));
  EXPECT_EQ((Rnos{k->Gwk.Rno_0_bk, k->Gwk.Rno_1_bk, k->Gwk.Rno_2_bk, k->Gwk.Rno_3_bk}), (Rnos{4, 9, 0, 0}));
  // Back from the record, this stage waits for the window to close, so a resting window (1) is not
  // enough and 0 is needed.
  Korvex::SET_RNO_0123(k->Gwk, 4, 9, 1, 0);
  k->Mess.mess_win_rno = 1;
  Routine();
  EXPECT_EQ(Rno(), (Rnos{4, 9, 1, 0}));
  k->Mess.mess_win_rno = 0;
  Routine();
  EXPECT_EQ(Rno(), (Rnos{4, 1, 0, 0}));
  Korvex::SET_RNO_0123(k->Gwk, 4, 9, 3, 0);
  k->SwWk.Top().Rno_0 = kx::engine::SW_ATTACK;  // the show window asks to close
  Routine();
  EXPECT_EQ(Rno(), (Rnos{4, 1, 0, 0}));
  EXPECT_EQ(k->SwWk.req, kx::engine::SW_REQ_ATTACK_EXIT);
}

TEST_F(InvestigationTest, InspectStepTakesOnlyTheKeys) {
  Enter(2);
  Resting();
  Korvex::SET_RNO_0123(k->Gwk, 4, 6, 0, 0);
  // The wait is counted down here as in the idle step: the first frame takes 1 to 0 and ignores
  // START, the second opens the save.
  k->Gwk.save_wait = 1;
  Press(START, START);
  Routine();
  EXPECT_EQ(k->Gwk.save_wait, 0);
  EXPECT_EQ(Rno(), (Rnos{4, 6, 0, 0}));
  Routine();
  EXPECT_EQ(k->Gwk.Rno_0, Korvex::RNO0_SAVE);
}

TEST_F(InvestigationTest, MessageWindowWaitReturnsToIdle) {
  Enter(2);
  Korvex::SET_RNO_0123(k->Gwk, 4, 4, 0, 0);
  // A resting window still counts as open for this step; it goes back to idle at 0.
  k->Mess.mess_win_rno = 1;
  Routine();
  EXPECT_EQ(k->Gwk.Rno_1, 4);
  k->Mess.mess_win_rno = 0;
  Routine();
  EXPECT_EQ(Rno(), (Rnos{4, 1, 0, 0}));
}

TEST_F(InvestigationTest, AStepPastTheTableIdles) {
  Enter(2);
  Korvex::SET_RNO_0123(k->Gwk, 4, 12, 0, 0);
  // Two frames, to show that an unknown step stays where it is and does not drift into another
  // state.
  Routine();
  Routine();
  EXPECT_EQ(Rno(), (Rnos{4, 12, 0, 0}));
}

}  // namespace
}  // namespace kxtest
